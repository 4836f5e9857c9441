#include "engine/render/image.h"

namespace eng {

Image* Image::create(int width, int height) { return makeObject<Image>(width, height); }
Image* Image::fromPng(const std::string& path) { return nullptr; }
Image* Image::fromPngBytes(const std::vector<uint8_t>& bytes, const std::string& nameForLog) {
  return nullptr;
}
bool Image::init(int width, int height) {
  if (width < 0 || height < 0) return false;
  w_ = width;
  h_ = height;
  px_.assign(size_t(w_) * h_ * 4, 0);
  return true;
}
Color4B Image::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return {};
  const uint8_t* p = &px_[(size_t(y) * w_ + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}
void Image::setPixel(int x, int y, Color4B c) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  uint8_t* p = &px_[(size_t(y) * w_ + x) * 4];
  p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = c.a;
}
bool Image::savePng(const std::string& path, bool withAlpha) const { return false; }

}  // namespace eng
