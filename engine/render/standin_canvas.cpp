/*
 * Draws signed-distance shapes, gradients and text into a float buffer and hands it out as bytes.
 * The shape functions return closures with a bounding box, and the combining ones copy their
 * operands into a new closure, so a result outlives its parts. Canvas::fill samples such a closure
 * per pixel and passes the coverage to blend, which lays paint over what is already there, so the
 * order of calls is the stacking order. The buffer stays premultiplied until straight() converts
 * it. Dice supplies the repeatable numbers that painters scatter details with.
 */
#include "engine/render/standin_canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/render/font.h"

namespace eng::standin {

Paint paintOf(Color4B c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

// Below 1 the channels are scaled, above 1 they are mixed towards white: 0.5 becomes 0.31 at k =
// 0.62 and 0.6 at k = 1.2. Alpha is kept.
Paint shade(Paint c, float k) {
  if (k <= 1) return {c.r * k, c.g * k, c.b * k, c.a};
  float t = std::min(k - 1, 1.0f);
  return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

// Replaces the alpha instead of scaling it, so a caller that wants to fade a translucent colour
// multiplies by its old alpha first.
Paint withAlpha(Paint c, float a) { return {c.r, c.g, c.b, std::clamp(a, 0.0f, 1.0f)}; }

// --- shapes -----------------------------------------------------------------------------------

Shape roundBox(float x0, float y0, float x1, float y1, float radius) {
  float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  float hw = std::max((x1 - x0) / 2, 0.0f), hh = std::max((y1 - y0) / 2, 0.0f);
  // A radius beyond half the shorter side gives a pill: a 40 × 20 box asked for 50 gets 10. The
  // half sizes are never negative, which keeps the clamp's limits in order.
  float r = std::clamp(radius, 0.0f, std::min(hw, hh));
  return {[=](float x, float y) {
            // Measures to the box shrunk by r and then takes r off, which rounds the corners. At
            // the centre of a 40 × 20 box with r = 5: qx = -15, qy = -5, result -5 - 5 = -10, the
            // distance to the long sides.
            float qx = std::abs(x - cx) - (hw - r), qy = std::abs(y - cy) - (hh - r);
            float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
            return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
          },
          x0, y0, x1, y1};
}

// Not the exact distance: close to it near the outline, and never more than it, so a tile of
// pixels judged wholly inside or outside by it is (see Canvas::fill).
Shape ellipse(float cx, float cy, float rx, float ry) {
  // Margins can eat up a tiny picture's radii; the lower limit keeps the divisions below finite.
  rx = std::max(rx, 0.5f);
  ry = std::max(ry, 0.5f);
  const float rmin = std::min(rx, ry);
  return {[=](float x, float y) {
            float nx = (x - cx) / rx, ny = (y - cy) / ry;
            float k = std::sqrt(nx * nx + ny * ny);
            // At the centre the gradient has no direction and g would be 0 / 0.
            if (k < 1e-6f) return -rmin;
            float gx = nx / rx, gy = ny / ry;  // the gradient of k, times k
            float g = std::sqrt(gx * gx + gy * gy) / k;
            float near = (k - 1) / std::max(g, 1e-6f), bound = (k - 1) * rmin;
            // Takes whichever estimate is nearer zero. With radii 20 and 10 and a point 30 to the
            // right of the centre, near is 10 and bound is 5, so 5 is returned.
            return k < 1 ? std::max(near, bound) : std::min(near, bound);
          },
          cx - rx, cy - ry, cx + rx, cy + ry};
}

Shape circle(float cx, float cy, float r) {
  return {[=](float x, float y) { return std::hypot(x - cx, y - cy) - r; }, cx - r, cy - r, cx + r,
          cy + r};
}

Shape capsule(Vec2 a, Vec2 b, float r) {
  return {[=](float x, float y) {
            float px = x - a.x, py = y - a.y, bx = b.x - a.x, by = b.y - a.y;
            float len2 = bx * bx + by * by;
            // The nearest point on the segment, as a share of its length. Equal ends make the
            // length 0 and the capsule a circle.
            float t = len2 > 0 ? std::clamp((px * bx + py * by) / len2, 0.0f, 1.0f) : 0.0f;
            return std::hypot(px - bx * t, py - by * t) - r;
          },
          std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r,
          std::max(a.y, b.y) + r};
}

Shape polygon(std::vector<Vec2> p) {
  // Too few points give a shape that is far outside everywhere, so filling it draws nothing.
  if (p.size() < 3) return {[](float, float) { return 1e9f; }, 0, 0, 0, 0};
  float area = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Vec2 &a = p[i], &b = p[(i + 1) % p.size()];
    area += a.x * b.y - b.x * a.y;
  }
  // The sign of the area tells the winding. Reversing one of the two directions puts the inside on
  // the same side of every edge, which the distance below relies on.
  if (area < 0) std::reverse(p.begin(), p.end());
  float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (const Vec2& v : p) {
    x0 = std::min(x0, v.x);
    x1 = std::max(x1, v.x);
    y0 = std::min(y0, v.y);
    y1 = std::max(y1, v.y);
  }
  return {[p](float x, float y) {
            // The largest edge distance wins, which describes the overlap of half planes: right
            // for convex outlines only. A concave one has to be united from convex pieces.
            float d = -1e9f;
            for (size_t i = 0; i < p.size(); ++i) {
              const Vec2 &a = p[i], &b = p[(i + 1) % p.size()];
              float ex = b.x - a.x, ey = b.y - a.y, len = std::hypot(ex, ey);
              if (len <= 0) continue;
              // Distance outward of this edge's line (inside is left of every edge).
              d = std::max(d, ((x - a.x) * ey - (y - a.y) * ex) / len);
            }
            return d;
          },
          x0, y0, x1, y1};
}

Shape unite(const Shape& a, const Shape& b) {
  return {[a, b](float x, float y) { return std::min(a.at(x, y), b.at(x, y)); },
          std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

Shape intersect(const Shape& a, const Shape& b) {
  // When the two boxes lie apart the bounds cross over, and fill finds few or no pixels to visit.
  return {[a, b](float x, float y) { return std::max(a.at(x, y), b.at(x, y)); },
          std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

Shape subtract(const Shape& a, const Shape& b) {
  // Cutting away adds nothing, so the bounds of a still hold.
  return {[a, b](float x, float y) { return std::max(a.at(x, y), -b.at(x, y)); }, a.x0, a.y0, a.x1,
          a.y1};
}

Shape grow(const Shape& s, float by) {
  // Shrinking keeps the old bounds: larger than needed, but never cutting the shape.
  return {[s, by](float x, float y) { return s.at(x, y) - by; }, s.x0 - std::max(by, 0.0f),
          s.y0 - std::max(by, 0.0f), s.x1 + std::max(by, 0.0f), s.y1 + std::max(by, 0.0f)};
}

// Keeps distances from -thickness to 0. A thickness beyond the shape's depth leaves the whole
// shape.
Shape ring(const Shape& s, float thickness) { return subtract(s, grow(s, -thickness)); }

// --- the canvas -------------------------------------------------------------------------------

Canvas::Canvas(int w, int h)
    : w_(std::max(w, 1)), h_(std::max(h, 1)), px_(size_t(w_) * h_ * 4, 0.0f) {}

// Source-over with a straight colour onto premultiplied pixels. x and y are not checked, so
// callers must clip them to the canvas first.
void Canvas::blend(int x, int y, Paint c, float coverage) {
  float a = c.a * coverage;
  if (a <= 0) return;
  float* p = &px_[(size_t(y) * w_ + x) * 4];
  p[0] = c.r * a + p[0] * (1 - a);
  p[1] = c.g * a + p[1] * (1 - a);
  p[2] = c.b * a + p[2] * (1 - a);
  p[3] = a + p[3] * (1 - a);
}

// Pixels are visited in tiles: a tile whose centre lies further from the outline than its
// corners are from its centre is wholly inside (coverage 1) or outside (skipped). Every shape's
// distance is at most the true one, so the test never errs.
void Canvas::fill(const Shape& s, Paint c) { fill(s, c, nullptr); }

void Canvas::fill(const Shape& s, Paint c, const Shape& clip) { fill(s, c, &clip); }

void Canvas::fill(const Shape& s, Paint c, const Shape* clip) {
  constexpr int kTile = 8;
  // Half a tile's diagonal, 8 × 0.7071 = 5.66, plus the half pixel by which the soft edge reaches
  // past the outline.
  constexpr float kReach = kTile * 0.7072f + 0.5f;
  float bx0 = s.x0, by0 = s.y0, bx1 = s.x1, by1 = s.y1;
  if (clip) {
    bx0 = std::max(bx0, clip->x0);
    by0 = std::max(by0, clip->y0);
    bx1 = std::min(bx1, clip->x1);
    by1 = std::min(by1, clip->y1);
  }
  // One pixel more on each side leaves room for the soft edge; the limits to the canvas are what
  // keeps blend within the buffer.
  int x0 = std::max(0, int(std::floor(bx0)) - 1), x1 = std::min(w_, int(std::ceil(bx1)) + 1);
  int y0 = std::max(0, int(std::floor(by0)) - 1), y1 = std::min(h_, int(std::ceil(by1)) + 1);
  for (int ty = y0; ty < y1; ty += kTile)
    for (int tx = x0; tx < x1; tx += kTile) {
      int ex = std::min(tx + kTile, x1), ey = std::min(ty + kTile, y1);
      float cx = (tx + ex) * 0.5f, cy = (ty + ey) * 0.5f;
      float d = s.at(cx, cy), dc = clip ? clip->at(cx, cy) : -1e9f;
      if (d > kReach || dc > kReach) continue;
      bool solid = d < -kReach && dc < -kReach;
      for (int y = ty; y < ey; ++y)
        for (int x = tx; x < ex; ++x) {
          float cov = 1;
          if (!solid) {
            // Coverage runs from 1 at half a pixel inside to 0 at half a pixel outside, so a pixel
            // centred on the outline gets 0.5.
            cov = std::clamp(0.5f - s.at(x + 0.5f, y + 0.5f), 0.0f, 1.0f);
            if (cov > 0 && clip) cov *= std::clamp(0.5f - clip->at(x + 0.5f, y + 0.5f), 0.0f, 1.0f);
          }
          if (cov > 0) blend(x, y, c, cov);
        }
    }
}

void Canvas::outlined(const Shape& s, Paint c, float edge) {
  // The dark layer covers the whole shape, not just its rim. Under a translucent colour it shows
  // through: alpha 0.5 twice gives 0.75 inside.
  fill(s, shade(c, 0.62f));
  fill(grow(s, -edge), c);
}

void Canvas::gradient(float y0, float y1, Paint top, Paint bottom) {
  for (int y = 0; y < h_; ++y) {
    // Rows above y0 and below y1 take the end colours; with y1 not above y0 every row takes the
    // top one.
    float t = y1 > y0 ? std::clamp((y + 0.5f - y0) / (y1 - y0), 0.0f, 1.0f) : 0.0f;
    Paint c{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
            top.b + (bottom.b - top.b) * t, top.a + (bottom.a - top.a) * t};
    for (int x = 0; x < w_; ++x) blend(x, y, c, 1);
  }
}

namespace {
const std::string& fontFile(bool bold) {
  // Resolved once, at the first text, and kept for the life of the process.
  static const std::string regular = font::resolve("", false), heavy = font::resolve("", true);
  return bold ? heavy : regular;
}
}  // namespace

int Canvas::textWidth(const std::string& utf8, float size, bool bold) {
  return int(std::ceil(font::layout(utf8, fontFile(bold), size, false).width));
}

void Canvas::text(const std::string& utf8, float x, float y, float size, bool bold, Paint c) {
  font::Bitmap b = font::layout(utf8, fontFile(bold), size, true);
  int ox = int(std::lround(x)), oy = int(std::lround(y));
  for (int j = 0; j < b.h; ++j)
    for (int i = 0; i < b.w; ++i) {
      int px = ox + i, py = oy + j;
      if (px < 0 || py < 0 || px >= w_ || py >= h_) continue;
      float cov = b.alpha[size_t(j) * b.w + i] / 255.0f;
      if (cov > 0) blend(px, py, c, cov);
    }
}

void Canvas::clearRect(int x0, int y0, int x1, int y1) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, w_);
  y1 = std::min(y1, h_);
  for (int y = y0; y < y1; ++y)
    std::fill_n(&px_[(size_t(y) * w_ + x0) * 4], size_t(std::max(x1 - x0, 0)) * 4, 0.0f);
}

void Canvas::draw(const Canvas& o, int x, int y) {
  for (int j = 0; j < o.h_; ++j)
    for (int i = 0; i < o.w_; ++i) {
      int px = x + i, py = y + j;
      if (px < 0 || py < 0 || px >= w_ || py >= h_) continue;
      const float* s = &o.px_[(size_t(j) * o.w_ + i) * 4];
      float* d = &px_[(size_t(py) * w_ + px) * 4];
      // The source is premultiplied already, so it is added without another multiplication by its
      // alpha.
      for (int c = 0; c < 4; ++c) d[c] = s[c] + d[c] * (1 - s[3]);
    }
}

std::vector<uint8_t> Canvas::straight() const {
  std::vector<uint8_t> out(px_.size());
  for (size_t i = 0; i < px_.size(); i += 4) {
    float a = std::min(px_[i + 3], 1.0f);
    if (a <= 0) continue;
    // Undoes the premultiplication: red 0.25 at alpha 0.5 becomes 128 with alpha 128. Pixels
    // without alpha were skipped above and stay all zero.
    float k = 255 / a;
    for (int c = 0; c < 3; ++c) out[i + c] = uint8_t(std::min(px_[i + c] * k, 255.0f) + 0.5f);
    out[i + 3] = uint8_t(a * 255 + 0.5f);
  }
  return out;
}

// --- dice -------------------------------------------------------------------------------------

Dice::Dice(const std::string& seed) : state_(2166136261u) {
  // A 32-bit FNV-1a hash of the seed's bytes.
  for (unsigned char c : seed) state_ = (state_ ^ c) * 16777619u;
  // Xorshift never leaves zero, so a zero state would repeat 0 for ever.
  if (state_ == 0) state_ = 1;
}

float Dice::next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // The upper 24 bits fit a float exactly, so the largest result is still below 1.
  return (state_ >> 8) / float(1u << 24);
}

}  // namespace eng::standin
