#include "engine/render/sprite.h"

#include "engine/render/texture.h"

namespace eng {

Sprite* Sprite::create() { return makeObject<Sprite>(); }
Sprite* Sprite::create(const std::string& file) {
  auto* s = new Sprite();
  if (!s->initWithFile(file)) { delete s; return nullptr; }
  s->autorelease();
  return s;
}
Sprite* Sprite::createWithTexture(Texture* t) {
  auto* s = new Sprite();
  if (!s->initWithTexture(t)) { delete s; return nullptr; }
  s->autorelease();
  return s;
}
bool Sprite::init() { return true; }
bool Sprite::initWithFile(const std::string& file) { setPicture(file); return true; }
bool Sprite::initWithTexture(Texture* t) { setTexture(t); return true; }
Sprite::~Sprite() { if (texture_) texture_->release(); }
void Sprite::setPicture(const std::string& file) {
  picture_ = file;
  setTexture(TextureCache::get().load(file));
}
void Sprite::setPictureAbsolute(const std::string& path) {
  picture_ = path;
  setTexture(TextureCache::get().loadAbsolute(path));
}
void Sprite::setTexture(Texture* t) {
  setTextureKeepingSize(t);
  setContentSize(t ? t->size() : Size{});
}
void Sprite::setTextureKeepingSize(Texture* t) {
  if (t) t->retain();
  if (texture_) texture_->release();
  texture_ = t;
}
void Sprite::draw(DrawContext& ctx, const Affine& world) {}

}  // namespace eng
