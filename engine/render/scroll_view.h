#pragma once
// A scroll view: a container node clipped to the view rectangle. Touch scrolling can be off (the
// game moves the container with actions); the view does not filter touches.
#include "engine/scene/node.h"

namespace eng {

class ScrollView : public Node {
 public:
  static ScrollView* create(Size viewSize, Node* container = nullptr);
  bool init(Size viewSize, Node* container);
  using Node::init;
  Node* container() const { return container_; }
  void setViewSize(Size s) { view_ = s; setContentSize(s); }
  Size viewSize() const { return view_; }
  void setInnerSize(Size s);
  void setTouchScrolling(bool on) { touchScroll_ = on; }
  void draw(class DrawContext& ctx, const Affine& world) override;

 private:
  Node* container_ = nullptr;
  Size view_;
  bool touchScroll_ = false;
};

}  // namespace eng
