#include "engine/render/texture.h"

#include "engine/render/image.h"

namespace eng {

Texture* Texture::fromImage(const Image* img, const std::string& name) {
  if (!img) return nullptr;
  return fromRgba(img->pixels().data(), img->width(), img->height(), name);
}
Texture* Texture::fromRgba(const uint8_t* rgba, int w, int h, const std::string& name) {
  auto* t = new Texture();
  t->w_ = w;
  t->h_ = h;
  t->name_ = name;
  t->px_.assign(size_t(w) * h * 4, 0);
  t->autorelease();
  return t;
}
Texture::~Texture() = default;
unsigned Texture::glHandle() { return gl_; }
void Texture::setGlHandle(unsigned h, bool owned) { gl_ = h; ownsGl_ = owned; }

RawTexture* RawTexture::create(const uint8_t* rgba, int pixelW, int pixelH, Size contentSize) {
  auto* t = new RawTexture();
  t->w_ = pixelW;
  t->h_ = pixelH;
  t->content_ = contentSize;
  t->px_.assign(size_t(pixelW) * pixelH * 4, 0);
  t->autorelease();
  return t;
}
void RawTexture::upload(const uint8_t* rgba) { ++uploads_; }

TextureCache& TextureCache::get() { static TextureCache c; return c; }
Texture* TextureCache::load(const std::string& name) { return Texture::fromRgba(nullptr, 32, 32, name); }
Texture* TextureCache::loadAbsolute(const std::string& path) { return load(path); }
bool TextureCache::canLoad(const std::string& name) const { return false; }
Texture* TextureCache::find(const std::string& name) const { return nullptr; }
void TextureCache::add(const std::string& name, Texture* t) {}
void TextureCache::removeAll() {}
void TextureCache::removeUnused() {}
void TextureCache::purge() {}
std::vector<std::string> TextureCache::keys() const { return {}; }
int TextureCache::diskReads(const std::string& name) const { return 0; }
void TextureCache::reset() {}
void TextureCache::loadCatalogue(const std::string& path) {}
const TextureCache::StandIn* TextureCache::standIn(const std::string& name) const { return nullptr; }

}  // namespace eng
