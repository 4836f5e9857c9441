#pragma once
// A progress bar over a sprite's picture (bar type): midpoint and change rate as usual, so
// midpoint (0, 0) with rate (0, 1) fills from the bottom and rate (1, 0) from the left. The
// percentage is a float clamped to [0, 100] on set and stored exactly.
#include "engine/scene/node.h"

namespace eng {

class Sprite;

class ProgressBar : public Node {
 public:
  static ProgressBar* create(Sprite* picture);   // nullptr when the sprite or its picture is missing
  bool init(Sprite* picture);
  using Node::init;
  ~ProgressBar() override;
  void setMidpoint(Vec2 m) { midpoint_ = m; }
  Vec2 midpoint() const { return midpoint_; }
  void setChangeRate(Vec2 r) { rate_ = r; }
  Vec2 changeRate() const { return rate_; }
  void setPercentage(float p);
  float percentage() const { return percent_; }
  Sprite* picture() const { return sprite_; }
  std::string resourceName() const override;
  void draw(class DrawContext& ctx, const Affine& world) override;

 private:
  Sprite* sprite_ = nullptr;
  Vec2 midpoint_{0.5f, 0.5f}, rate_{1, 1};
  float percent_ = 0;
};

}  // namespace eng
