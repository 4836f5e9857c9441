// Fuzzes the ".atlas" reader: any text either reads or is refused with a reason, and every
// region it reads names a page that exists.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/skeleton/skeleton_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  eng::Atlas atlas;
  std::string error;
  std::string text(reinterpret_cast<const char*>(data), size);
  if (!eng::readAtlas(text, atlas, error)) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  for (const auto& r : atlas.regions) {
    if (r.page < 0 || size_t(r.page) >= atlas.pages.size()) __builtin_trap();
    if (atlas.find(r.name) == nullptr) __builtin_trap();
  }
  return 0;
}
