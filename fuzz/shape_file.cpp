// The shape-definition reader on arbitrary bytes: no crash, no hang, and what it accepts holds
// only usable shapes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "kit/ShapeFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  ShapeFile file;
  std::string why;
  if (!parseShapeFile(text, file, why)) return 0;
  for (const auto& [name, body] : file.bodies)
    for (const auto& f : body.fixtures) {
      if (f.kind == ShapeFixture::Kind::Circle && !(f.radius > 0)) std::abort();
      for (const auto& polygon : f.polygons)
        if (polygon.size() < 3 || polygon.size() > 8) std::abort();
    }
  return 0;
}
