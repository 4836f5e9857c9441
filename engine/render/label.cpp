// Labels: FreeType text drawn as one texture, tinted by the text colour.
#include "engine/render/label.h"

#include "engine/render/font.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace eng {

// Created on first need by init, setText or setBold, and deleted with the label.
struct Label::Impl {
  std::string fontPath;
  Texture* texture = nullptr;   // retained; rebuilt when the text or font changes
  bool dirty = true;
  ~Impl() {
    if (texture) texture->release();
  }
};

Label* Label::createSystem(const std::string& text, const std::string& fontName, float size) {
  return makeObject<Label>(text, fontName, size, false);
}

Label* Label::createTTF(const std::string& text, const std::string& fontFile, float size) {
  return makeObject<Label>(text, fontFile, size, true);
}

bool Label::init(const std::string& text, const std::string& font, float size, bool ttf) {
  if (!impl_) impl_ = new Impl();
  text_ = text;
  font_ = font;
  // A zero, negative or NaN size fails the comparison and becomes 12.
  size_ = size > 0 ? size : 12;
  impl_->fontPath = font::resolve(font_, bold_);
  setText(text);
  return true;
}

Label::~Label() { delete impl_; }

// The content size is the laid-out text's box, known at once (no GL needed).
void Label::setText(const std::string& t) {
  // t may be text_ itself, as setBold passes it; self-assignment leaves the string unchanged.
  text_ = t;
  if (!impl_) impl_ = new Impl();
  font::Bitmap box = font::layout(text_, impl_->fontPath, size_, false);
  setContentSize({box.width, box.height});
  impl_->dirty = true;
}

// Another weight can mean another font file, so the path is resolved anew, and setText then
// measures the same text again and marks the texture stale.
void Label::setBold(bool on) {
  if (bold_ == on) return;
  bold_ = on;
  if (!impl_) impl_ = new Impl();
  impl_->fontPath = font::resolve(font_, bold_);
  setText(text_);
}

// Needs no rebuild: the texture holds white glyphs and draw() multiplies this colour in.
void Label::setTextColor(Color4B c) { textColour_ = c; }

void Label::draw(DrawContext& ctx, const Affine& world) {
  if (!impl_ || text_.empty()) return;
  if (impl_->dirty) {
    font::Bitmap bm = font::layout(text_, impl_->fontPath, size_, true);
    // Every byte starts at 255, so the pixels are white and the loop has only the alpha to fill
    // in.
    std::vector<uint8_t> px(size_t(bm.w) * bm.h * 4, 255);
    for (size_t i = 0; i < bm.alpha.size(); ++i) px[i * 4 + 3] = bm.alpha[i];
    Texture* t = Texture::fromRgba(px.data(), bm.w, bm.h, text_);
    t->retain();
    if (impl_->texture) impl_->texture->release();
    impl_->texture = t;
    impl_->dirty = false;
  }
  Size s = contentSize();
  Color4B tc = textColour_;
  DrawContext tinted = ctx;
  // Inherited colour times text colour, computed in int before narrowing: 128 and 128 give 128 *
  // 128 / 255 = 64. The text's alpha goes in through tint().
  tinted.colour = {uint8_t(ctx.colour.r * tc.r / 255), uint8_t(ctx.colour.g * tc.g / 255),
                   uint8_t(ctx.colour.b * tc.b / 255)};
  ctx.quad(impl_->texture, world, s, Rect(0, 0, 1, 1), tinted.tint(tc.a), BlendFunc::normal(),
           false, false);
}

}  // namespace eng
