#pragma once
// Sprites: a node that draws a texture (its content size is the picture size).
#include <string>

#include "engine/scene/node.h"

namespace eng {

class Texture;

class Sprite : public Node {
 public:
  static Sprite* create();                               // no picture, size 0
  static Sprite* create(const std::string& pictureFile); // through the texture cache
  static Sprite* createWithTexture(Texture* t);
  bool init() override;
  bool initWithFile(const std::string& pictureFile);
  bool initWithTexture(Texture* t);
  ~Sprite() override;

  // "Show picture": texture and content size follow the new picture's full size.
  void setPicture(const std::string& pictureFile);
  void setPictureAbsolute(const std::string& path);
  void setTexture(Texture* t);                           // size follows too
  // Replaces the texture but keeps the content size: the new picture is stretched into it.
  void setTextureKeepingSize(Texture* t);
  Texture* texture() const { return texture_; }
  const std::string& pictureName() const { return picture_; }
  std::string resourceName() const override { return picture_; }

  void setFlippedX(bool on) { flipX_ = on; }
  void setFlippedY(bool on) { flipY_ = on; }
  bool isFlippedX() const { return flipX_; }
  bool isFlippedY() const { return flipY_; }
  void setBlend(BlendFunc b) { blend_ = b; }
  BlendFunc blend() const { return blend_; }

  void draw(class DrawContext& ctx, const Affine& world) override;

 protected:
  Texture* texture_ = nullptr;
  std::string picture_;
  bool flipX_ = false, flipY_ = false;
  BlendFunc blend_ = BlendFunc::normal();
};

}  // namespace eng
