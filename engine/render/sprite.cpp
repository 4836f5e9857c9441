/*
 * Draws one reference-counted texture as a quad over the node's content size. The picture setters
 * go through setTexture() to setTextureKeepingSize(), which swaps the held reference; setTexture()
 * then makes the content size follow. draw() skips a null texture or a zero side.
 */
#include "engine/render/sprite.h"

#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace eng {

Sprite* Sprite::create() { return makeObject<Sprite>(); }

Sprite* Sprite::create(const std::string& file) {
  auto* s = new Sprite();
  if (!s->initWithFile(file)) {
    delete s;
    return nullptr;
  }
  s->autorelease();
  return s;
}

Sprite* Sprite::createWithTexture(Texture* t) {
  auto* s = new Sprite();
  if (!s->initWithTexture(t)) {
    delete s;
    return nullptr;
  }
  s->autorelease();
  return s;
}

bool Sprite::init() { return true; }

bool Sprite::initWithFile(const std::string& file) {
  if (!file.empty()) setPicture(file);
  return true;
}

bool Sprite::initWithTexture(Texture* t) {
  setTexture(t);
  return true;
}

Sprite::~Sprite() {
  if (texture_) texture_->release();
}

void Sprite::setPicture(const std::string& file) {
  setTexture(TextureCache::get().load(file));
  // Must come after setTexture(), which overwrites picture_ with the texture's own name, or
  // empties it for null.
  picture_ = file;
}

void Sprite::setPictureAbsolute(const std::string& path) {
  setTexture(TextureCache::get().loadAbsolute(path));
  picture_ = path;
}

void Sprite::setTexture(Texture* t) {
  setTextureKeepingSize(t);
  Size s = t ? t->size() : Size{};
  // A null t fails the cast, so the size stays zero.
  if (auto* raw = dynamic_cast<RawTexture*>(t); raw && raw->contentSize().width > 0)
    s = raw->contentSize();
  setContentSize(s);
}

void Sprite::setTextureKeepingSize(Texture* t) {
  // Retaining first keeps the texture alive when t is the one already held.
  if (t) t->retain();
  if (texture_) texture_->release();
  texture_ = t;
  picture_ = t ? t->name() : std::string();
}

void Sprite::draw(DrawContext& ctx, const Affine& world) {
  Size s = contentSize();
  if (!texture_ || s.width == 0 || s.height == 0) return;
  ctx.quad(texture_, world, s, Rect(0, 0, 1, 1), ctx.tint(), blend_, flipX_, flipY_);
}

}  // namespace eng
