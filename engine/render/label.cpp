#include "engine/render/label.h"

namespace eng {

struct Label::Impl {};

Label* Label::createSystem(const std::string& text, const std::string& font, float size) {
  return makeObject<Label>(text, font, size, false);
}
Label* Label::createTTF(const std::string& text, const std::string& font, float size) {
  return makeObject<Label>(text, font, size, true);
}
bool Label::init(const std::string& text, const std::string& font, float size, bool ttf) {
  text_ = text; font_ = font; size_ = size;
  return true;
}
void Label::setText(const std::string& t) { text_ = t; }
void Label::setBold(bool on) { bold_ = on; }
void Label::setTextColor(Color4B c) { textColour_ = c; }
void Label::draw(DrawContext& ctx, const Affine& world) {}

}  // namespace eng
