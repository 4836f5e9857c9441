// Fuzzes the PNG reader: any bytes either decode into an image of the size the header gave, or
// are refused with a log line, never a crash.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/platform/log.h"
#include "engine/platform/trace.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  eng::setLogQuiet(true);
  std::vector<uint8_t> bytes(data, data + size);
  if (eng::Image* img = eng::Image::fromPngBytes(bytes, "fuzz.png")) {
    if (img->pixels().size() != size_t(img->width()) * img->height() * 4) __builtin_trap();
    eng::Texture* t = eng::Texture::fromImage(img, "fuzz.png");
    if (t->pixelWidth() != img->width()) __builtin_trap();
  }
  eng::AutoreleasePool::current().drain();
  eng::Trace::get().clear();
  eng::resetLogOnce();
  return 0;
}
