#pragma once
// Inside the render module: the small vector canvas the stand-in painter draws with. Shapes are
// signed distance functions (negative inside, in pixels), so every edge is anti-aliased by one
// pixel and outlines are the same shape grown. Coordinates are pixels, y down from the top row.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/types.h"

namespace eng::standin {

struct Paint {  // a straight colour, channels 0..1
  float r = 0, g = 0, b = 0, a = 1;
};

Paint paintOf(Color4B c);
Paint shade(Paint c, float k);  // k < 1 darker, k > 1 towards white (2: white)
Paint withAlpha(Paint c, float a);

struct Shape {
  std::function<float(float, float)> distance;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // where it can be inside (plus the anti-aliasing pixel)
  float at(float x, float y) const { return distance(x, y); }
};

Shape roundBox(float x0, float y0, float x1, float y1, float radius);
Shape ellipse(float cx, float cy, float rx, float ry);
Shape circle(float cx, float cy, float r);
Shape capsule(Vec2 a, Vec2 b, float r);         // a thick line with round ends
Shape polygon(std::vector<Vec2> convexPoints);  // clockwise or not
Shape unite(const Shape& a, const Shape& b);
Shape intersect(const Shape& a, const Shape& b);
Shape subtract(const Shape& a, const Shape& b);
Shape grow(const Shape& s, float by);         // negative shrinks
Shape ring(const Shape& s, float thickness);  // the band just inside the outline

class Canvas {
 public:
  Canvas(int w, int h);
  int width() const { return w_; }
  int height() const { return h_; }
  void fill(const Shape& s, Paint c);
  void fill(const Shape& s, Paint c, const Shape& clip);  // only inside clip
  // The shape in its colour with a darker soft outline of `edge` pixels.
  void outlined(const Shape& s, Paint c, float edge);
  // Every pixel: c at the top blending to `bottom` at the bottom (backgrounds).
  void gradient(float y0, float y1, Paint top, Paint bottom);
  // UTF-8 text, its top-left corner at (x, y).
  void text(const std::string& utf8, float x, float y, float size, bool bold, Paint c);
  static int textWidth(const std::string& utf8, float size, bool bold);
  void clearRect(int x0, int y0, int x1, int y1);  // fully transparent
  void draw(const Canvas& other, int x, int y);    // over this, its top left at (x, y)
  std::vector<uint8_t> straight() const;

 private:
  void blend(int x, int y, Paint c, float coverage);
  void fill(const Shape& s, Paint c, const Shape* clip);
  int w_, h_;
  std::vector<float> px_;  // premultiplied r, g, b, a
};

// A repeatable sequence of numbers from a name, so a picture is the same every time.
class Dice {
 public:
  explicit Dice(const std::string& seed);
  float next();  // 0 ≤ x < 1
  float between(float lo, float hi) { return lo + (hi - lo) * next(); }

 private:
  uint32_t state_;
};

}  // namespace eng::standin
