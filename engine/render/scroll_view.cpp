#include "engine/render/scroll_view.h"

namespace eng {

ScrollView* ScrollView::create(Size viewSize, Node* container) {
  return makeObject<ScrollView>(viewSize, container);
}

bool ScrollView::init(Size viewSize, Node* container) {
  container_ = container ? container : Node::create();
  container_->setAnchorPoint({0, 0});
  addChild(container_);
  setViewSize(viewSize);
  return true;
}

void ScrollView::setInnerSize(Size s) {
  if (container_) container_->setContentSize(s);
}

// The clipping itself is done by the scene walk, around the children.
void ScrollView::draw(DrawContext& ctx, const Affine& world) {}

}  // namespace eng
