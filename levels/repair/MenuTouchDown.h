#pragma once
// A menu that presses its item as soon as the finger comes down and lets the touch go on to
// every other listener (the colouring book's palettes sit in scroll views the same touch may
// move); a still release presses the item again: within 10 points of the touch-down in x and y
// (bounds included) and inside the height band H × 100 / 1024 < y < H × 935 / 1024 (75 and
// 701.25 for a window 768 high). Moving never presses. While it tracks a finger, other fingers
// are refused. Callers' call-backs must take a second run a moment after the first.
#include <vector>

#include "engine/ui/menu.h"

class MenuTouchDown : public eng::Menu {
 public:
  static MenuTouchDown* createWithArray(const std::vector<eng::MenuItem*>& items);
  bool initWithArray(const std::vector<eng::MenuItem*>& items);

  bool touchBegan(eng::Touch& t) override;
  void touchMoved(eng::Touch& t) override;
  void touchEnded(eng::Touch& t) override;
  void touchCancelled(eng::Touch& t) override;

  eng::Vec2 touchStart;   // the latest touch-down, world space
};
