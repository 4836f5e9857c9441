#include "engine/render/progress_bar.h"

#include <algorithm>

#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace eng {

ProgressBar* ProgressBar::create(Sprite* picture) { return makeObject<ProgressBar>(picture); }

// A bar over a picture found nowhere is not made (the caller gets none), as for a missing file.
bool ProgressBar::init(Sprite* picture) {
  if (!picture || !picture->texture() || picture->texture()->isMissing()) return false;
  sprite_ = picture;
  sprite_->retain();
  setContentSize(picture->contentSize());
  return true;
}

ProgressBar::~ProgressBar() {
  if (sprite_) sprite_->release();
}

// Clamped on set; values inside the range are kept exactly as given.
void ProgressBar::setPercentage(float p) {
  if (!(p >= 0)) p = 0;  // NaN too
  if (p > 100) p = 100;
  percent_ = p;
}

std::string ProgressBar::resourceName() const { return sprite_ ? sprite_->pictureName() : ""; }

// Bar type: along each axis the shown share is 1 − rate·(1 − p); the midpoint says where the
// shown part sits, so midpoint 0 fills from the left (or bottom), 1 from the right (or top).
void ProgressBar::draw(DrawContext& ctx, const Affine& world) {
  Texture* t = sprite_ ? sprite_->texture() : nullptr;
  Size size = contentSize();
  if (!t || size.width <= 0 || size.height <= 0) return;
  float p = percent_ / 100.0f;
  float fx = 1 - std::clamp(rate_.x, 0.0f, 1.0f) * (1 - p);
  float fy = 1 - std::clamp(rate_.y, 0.0f, 1.0f) * (1 - p);
  if (fx <= 0 || fy <= 0) return;
  float mx = std::clamp(midpoint_.x, 0.0f, 1.0f) * (1 - fx);
  float my = std::clamp(midpoint_.y, 0.0f, 1.0f) * (1 - fy);
  Affine at = world * Affine::translate(mx * size.width, my * size.height);
  Rect uv(mx, 1 - my - fy, fx, fy);
  ctx.quad(t, at, {fx * size.width, fy * size.height}, uv, ctx.tint(sprite_->opacity()),
           sprite_->blend(), false, false);
}

}  // namespace eng
