#include "engine/render/progress_bar.h"

#include "engine/render/sprite.h"

namespace eng {

ProgressBar* ProgressBar::create(Sprite* picture) { return makeObject<ProgressBar>(picture); }
bool ProgressBar::init(Sprite* picture) {
  if (!picture) return false;
  sprite_ = picture;
  sprite_->retain();
  setContentSize(picture->contentSize());
  return true;
}
ProgressBar::~ProgressBar() { if (sprite_) sprite_->release(); }
void ProgressBar::setPercentage(float p) { percent_ = p < 0 ? 0 : (p > 100 ? 100 : p); }
std::string ProgressBar::resourceName() const { return sprite_ ? sprite_->pictureName() : ""; }
void ProgressBar::draw(DrawContext& ctx, const Affine& world) {}

}  // namespace eng
