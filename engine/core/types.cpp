#include "engine/core/types.h"

#include <algorithm>

namespace eng {

Rect Affine::applyToRect(const Rect& r) const {
  Vec2 p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}),
               apply({r.minX(), r.maxY()}), apply({r.maxX(), r.maxY()})};
  float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
  for (const Vec2& q : p) {
    minX = std::min(minX, q.x);
    maxX = std::max(maxX, q.x);
    minY = std::min(minY, q.y);
    maxY = std::max(maxY, q.y);
  }
  return Rect(minX, minY, maxX - minX, maxY - minY);
}

Affine Affine::rotateClockwise(float degrees) {
  // Exact values for the right angles, so 90° turns keep integer boxes.
  double r = std::fmod(static_cast<double>(degrees), 360.0);
  if (r < 0) r += 360.0;
  float c, s;
  if (r == 0) { c = 1; s = 0; }
  else if (r == 90) { c = 0; s = 1; }
  else if (r == 180) { c = -1; s = 0; }
  else if (r == 270) { c = 0; s = -1; }
  else {
    double rad = r * 3.14159265358979323846 / 180.0;
    c = static_cast<float>(std::cos(rad));
    s = static_cast<float>(std::sin(rad));
  }
  // (x, y) -> (x cos + y sin, -x sin + y cos)
  return {c, -s, s, c, 0, 0};
}

}  // namespace eng
