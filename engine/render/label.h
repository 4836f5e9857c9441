#pragma once
// Text labels laid out with FreeType. A font is a file on the search paths ("arial.ttf") or a
// system font name; anything not found falls back to DejaVu Sans with one log line. The content
// size is the laid-out text's box.
#include <string>

#include "engine/scene/node.h"

namespace eng {

class Label : public Node {
 public:
  static Label* createSystem(const std::string& text, const std::string& fontName, float size);
  static Label* createTTF(const std::string& text, const std::string& fontFile, float size);
  bool init(const std::string& text, const std::string& font, float size, bool ttf);
  using Node::init;
  ~Label() override;
  void setText(const std::string& t);
  const std::string& text() const { return text_; }
  void setBold(bool on);
  void setTextColor(Color4B c);
  Color4B textColor() const { return textColour_; }
  std::string resourceName() const override { return text_; }
  void draw(class DrawContext& ctx, const Affine& world) override;

 private:
  std::string text_, font_;
  float size_ = 12;
  bool bold_ = false;
  Color4B textColour_{255, 255, 255, 255};
  struct Impl;
  Impl* impl_ = nullptr;
};

}  // namespace eng
