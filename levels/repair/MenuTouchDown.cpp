/*
 * Runs an item's call-back at touch-down and, if the release qualifies, once more at the end.
 * touchBegan picks the item and starts tracking, and touchMoved follows the finger from item to
 * item. touchEnded or touchCancelled then clears the state so that another finger can be accepted.
 */
#include "levels/repair/MenuTouchDown.h"

#include <utility>

#include "engine/core/director.h"
#include "engine/input/input.h"

MenuTouchDown* MenuTouchDown::createWithArray(const std::vector<eng::MenuItem*>& items) {
  auto* m = new MenuTouchDown();
  if (!m->initWithArray(items)) {
    delete m;
    return nullptr;
  }
  m->autorelease();
  return m;
}

bool MenuTouchDown::initWithArray(const std::vector<eng::MenuItem*>& items) {
  if (!eng::Menu::init(items)) return false;
  setSwallowTouches(false);
  return true;
}

bool MenuTouchDown::touchBegan(eng::Touch& t) {
  touchStart = t.location;
  const eng::Camera* camera = eng::Camera::visiting();
  if (tracking_ || !isVisible() || !enabled_) return false;
  for (const eng::Node* n = parent(); n; n = n->parent())
    if (!n->isVisible()) return false;
  eng::MenuItem* item = itemForTouch(t, camera);
  if (!item) return false;
  tracking_ = true;
  camera_ = camera;
  selected_ = item;
  // The call-back run by activate() may remove the item from the menu, so this reference keeps it
  // alive until both calls return.
  eng::Retained<eng::MenuItem> keep(item);
  item->selected();
  item->activate();
  return true;
}

void MenuTouchDown::touchMoved(eng::Touch& t) {
  eng::MenuItem* item = itemForTouch(t, camera_);
  if (item == selected_) return;
  if (selected_) selected_->unselected();
  selected_ = item;
  if (selected_) selected_->selected();
}

void MenuTouchDown::touchEnded(eng::Touch& t) {
  float h = eng::Director::get().windowSize().height;
  eng::Vec2 p = t.location;
  // Selection and tracking are cleared before the call-back runs, and the local reference holds
  // the item through unselected() and activate().
  eng::Retained<eng::MenuItem> item(std::exchange(selected_, nullptr));
  tracking_ = false;
  camera_ = nullptr;
  if (!item) return;
  item->unselected();
  eng::Vec2 d = p - touchStart;
  bool still = d.x >= -10 && d.x <= 10 && d.y >= -10 && d.y <= 10;
  bool inBand = p.y > h * 100 / 1024 && p.y < h * 935 / 1024;
  if (still && inBand) item->activate();
}

void MenuTouchDown::touchCancelled(eng::Touch&) {
  if (selected_) selected_->unselected();
  selected_ = nullptr;
  tracking_ = false;
  camera_ = nullptr;
}
