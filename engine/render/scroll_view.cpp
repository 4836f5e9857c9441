#include "engine/render/scroll_view.h"

namespace eng {

ScrollView* ScrollView::create(Size viewSize, Node* container) {
  return makeObject<ScrollView>(viewSize, container);
}
bool ScrollView::init(Size viewSize, Node* container) {
  container_ = container ? container : Node::create();
  addChild(container_);
  setViewSize(viewSize);
  return true;
}
void ScrollView::setInnerSize(Size s) { if (container_) container_->setContentSize(s); }
void ScrollView::draw(DrawContext& ctx, const Affine& world) {}

}  // namespace eng
