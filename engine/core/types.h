#pragma once
// Plain value types shared by every engine module: points, sizes, rectangles, colours,
// affine transforms and blend factors. Geometry is 32-bit float, y up, in design units.
#include <cmath>
#include <cstdint>

namespace eng {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
  float distance(Vec2 o) const { return (*this - o).length(); }
};

struct Size {
  float width = 0, height = 0;
  constexpr Size() = default;
  constexpr Size(float w, float h) : width(w), height(h) {}
  constexpr bool operator==(const Size&) const = default;
};

// A rectangle as origin and size. contains() needs a positive width and height (a zero-size
// box holds no tap); intersects() works for any size, zero included (a point box meets every
// box that contains or touches it).
struct Rect {
  Vec2 origin;
  Size size;
  constexpr Rect() = default;
  constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
  constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
  constexpr float minX() const { return origin.x; }
  constexpr float minY() const { return origin.y; }
  constexpr float maxX() const { return origin.x + size.width; }
  constexpr float maxY() const { return origin.y + size.height; }
  constexpr float midX() const { return origin.x + size.width * 0.5f; }
  constexpr float midY() const { return origin.y + size.height * 0.5f; }
  constexpr Vec2 centre() const { return {midX(), midY()}; }
  constexpr bool contains(Vec2 p) const {
    return size.width > 0 && size.height > 0 && minX() <= p.x && p.x <= maxX() && minY() <= p.y &&
           p.y <= maxY();
  }
  constexpr bool intersects(const Rect& b) const {
    return minX() <= b.maxX() && b.minX() <= maxX() && minY() <= b.maxY() && b.minY() <= maxY();
  }
  constexpr bool operator==(const Rect&) const = default;
};

struct Color3B {
  uint8_t r = 255, g = 255, b = 255;
  constexpr bool operator==(const Color3B&) const = default;
  static constexpr Color3B white() { return {255, 255, 255}; }
  static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr bool operator==(const Color4B&) const = default;
};

struct Color4F {
  float r = 0, g = 0, b = 0, a = 0;
  constexpr bool operator==(const Color4F&) const = default;
};

// 2-D affine transform: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // this ∘ o: apply o first, then this.
  constexpr Affine operator*(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Affine inverse() const {
    float det = a * d - b * c;
    if (det == 0) return {0, 0, 0, 0, 0, 0};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
  Rect applyToRect(const Rect& r) const;  // axis-aligned box of the four transformed corners
  static constexpr Affine identity() { return {}; }
  static constexpr Affine translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
  static constexpr Affine scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
  // Clockwise positive in y-up space: (x, y) -> (x cos + y sin, -x sin + y cos).
  static Affine rotateClockwise(float degrees);
};

// Blend factors, passed to the graphics library's blend function as they are.
enum class BlendFactor : uint8_t {
  Zero, One, SrcColor, OneMinusSrcColor, SrcAlpha, OneMinusSrcAlpha, DstAlpha, OneMinusDstAlpha,
  DstColor, OneMinusDstColor
};
struct BlendFunc {
  BlendFactor src = BlendFactor::One;
  BlendFactor dst = BlendFactor::OneMinusSrcAlpha;
  constexpr bool operator==(const BlendFunc&) const = default;
  static constexpr BlendFunc normal() { return {BlendFactor::One, BlendFactor::OneMinusSrcAlpha}; }
};

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

}  // namespace eng
