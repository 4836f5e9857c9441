/*
 * Keeps a writable copy of a texture's pixels beside the uploaded one. pixelAt and setPixelAt work
 * on the copy alone, and apply() sends all of it, so many edits can share one upload. Without that
 * call they stay unseen.
 */
#include "levels/repair/MutableTexture.h"

#include <utility>

MutableTexture* MutableTexture::create(std::unique_ptr<eng::Color4B[]> data, int pixelWidth,
                                       int pixelHeight, eng::Size contentSize) {
  auto* t = new MutableTexture();
  if (!t->initWithData(std::move(data), pixelWidth, pixelHeight, contentSize)) {
    delete t;
    return nullptr;
  }
  t->autorelease();
  return t;
}

bool MutableTexture::initWithData(std::unique_ptr<eng::Color4B[]> data, int pixelWidth,
                                  int pixelHeight, eng::Size contentSize) {
  static_assert(sizeof(eng::Color4B) == 4);
  // initRaw gets a borrowed pointer, so ownership moves to texData only after it has succeeded.
  if (!initRaw(reinterpret_cast<const uint8_t*>(data.get()), pixelWidth, pixelHeight, contentSize))
    return false;   // `data` goes with this frame
  texData = std::move(data);
  return true;
}

bool MutableTexture::inside(eng::Vec2 p) const {
  eng::Size content = contentSize();
  return p.x >= 0 && p.y >= 0 && p.x < content.width && p.y < content.height;
}

eng::Color4B MutableTexture::pixelAt(eng::Vec2 p) const {
  if (!texData || !inside(p)) return {0, 0, 0, 0};
  // Fractions are truncated: (3.7, 2) in a texture 1030 wide reads entry 2 × 1030 + 3 = 2063.
  return texData[size_t(int(p.y)) * pixelWidth() + int(p.x)];
}

bool MutableTexture::setPixelAt(eng::Vec2 p, eng::Color4B c) {
  if (!texData || !inside(p)) return false;
  texData[size_t(int(p.y)) * pixelWidth() + int(p.x)] = c;
  return true;
}

void MutableTexture::apply() {
  if (texData) upload(reinterpret_cast<const uint8_t*>(texData.get()));
}
