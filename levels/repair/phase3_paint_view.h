#pragma once
// The colouring book of the room's photo step. The room builds one with itself, keeps it in the
// global `paint`, parks it and its container layer at (100000, 100000) and adds it at z 10000;
// Phase3::paintView opens it by moving both to (0, 0) and switching its touch handling on, and
// from the second opening on calls reuse() first. The book ends by scheduling the room's
// photo_join (after writing "Image_Save.png" to the writable folder) or, from its close button,
// phase3_TouchOn one second later.
//
// For now the minimal book: its screen name, an all-at-once touch listener on the book, and its
// close button; the picture picker, painting, stickers and saving come with the full book.
#include <vector>

#include "engine/scene/node.h"

namespace eng {
class Menu;
class MultiTouchListener;
struct Touch;
}  // namespace eng

class phase3_paint_view : public eng::Layer {
 public:
  static phase3_paint_view* create();
  bool init() override;
  ~phase3_paint_view() override;

  void onTouchesBegan(std::vector<eng::Touch*>& touches) {}
  void onTouchesMoved(std::vector<eng::Touch*>& touches) {}
  void onTouchesEnded(std::vector<eng::Touch*>& touches) {}

  // The layer's own touch switch (an all-at-once listener bound to the three handlers).
  void setTouchEnabled(bool on);
  // Called by the room before every opening after the first.
  void reuse();
  // The close button: the book parks, the room's input comes back one second later.
  void close_Action();

  eng::Layer* containerLayer() const { return container; }

 private:
  eng::MultiTouchListener* bindTouches();

  eng::Layer* container = nullptr;       // holds the book's buttons; moves with the book
  eng::Menu* close_menu = nullptr;
  eng::MultiTouchListener* own_touches = nullptr;
};
