// Fuzzes the stand-in catalogue reader: any text is taken row by row (bad rows logged and
// skipped), and a picture it names is generated at its size.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/object.h"
#include "engine/platform/log.h"
#include "engine/platform/trace.h"
#include "engine/render/texture.h"
#include "engine/storage/files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  eng::setLogQuiet(true);
  eng::Files::get().setDefaultSearchPaths({"/nonexistent"});   // only the fuzzed text is read
  auto& cache = eng::TextureCache::get();
  cache.reset();
  std::string text(reinterpret_cast<const char*>(data), size);
  cache.loadCatalogueText(text, "fuzz.tsv");
  std::string first = text.substr(0, text.find_first_of("\t\n"));
  if (const auto* row = cache.standIn(first)) {
    eng::Texture* t = row->width * row->height <= 256 * 256 ? cache.load(first) : nullptr;
    if (t && (t->pixelWidth() != row->width || t->pixelHeight() != row->height)) __builtin_trap();
  }
  cache.reset();
  eng::AutoreleasePool::current().drain();
  eng::Trace::get().clear();
  eng::resetLogOnce();
  return 0;
}
