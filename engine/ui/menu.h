#pragma once
// Image menus. A menu ignores its anchor, is window-sized, and an item at (0, 0) appears at the
// menu's position; a new menu sits at the window centre (items at z = their index). Opacity and colour cascade from the menu to its items and their children.
//
// A menu has its own swallowing single-touch listener at its place in the scene graph. Began is
// refused when the menu is disabled, hidden (itself or an ancestor) or already tracking a
// touch; otherwise the visible, enabled item under the touch (its box contains the point) is
// selected and the touch claimed. Moved: the selection follows. Ended: unselect, and run the
// item's call-back when released on the selected, enabled item. Cancelled: unselect only.
// setSwallowTouches(false) lets a menu's touches go on to the listeners below it.
//
// Cameras: a touch is hit-tested as the camera drawing the scene sees it. The engine draws every
// scene through one default camera, for which design space is world space; a menu that takes a
// touch keeps the camera it began under (trackedCamera()) and tests the touch's moves and release
// through that one, so a menu with its own touch rules asks Camera::visiting() at its began.
#include <functional>
#include <string>
#include <vector>

#include "engine/render/sprite.h"

namespace eng {

class SingleTouchListener;

class Camera {
 public:
  static const Camera* visiting();          // the camera drawing now: the default one
  Vec2 toWorld(Vec2 design) const { return design; }
};

class MenuItem : public Node {
 public:
  std::function<void(MenuItem*)> onActivate;
  virtual void setEnabled(bool on) { enabled_ = on; }
  bool isEnabled() const { return enabled_; }
  virtual void selected() { selected_ = true; }
  virtual void unselected() { selected_ = false; }
  bool isSelected() const { return selected_; }
  virtual void activate();
  Rect hitBox() const { return boundingBox(); }

 protected:
  MenuItem();
  bool enabled_ = true, selected_ = false;
};

class MenuImageItem : public MenuItem {
 public:
  static MenuImageItem* create(const std::string& normal, const std::string& selected,
                               std::function<void(MenuItem*)> onActivate);
  static MenuImageItem* create(const std::string& normal, const std::string& selected,
                               const std::string& disabled, std::function<void(MenuItem*)> onActivate);
  bool init(const std::string& normal, const std::string& selected, const std::string& disabled,
            std::function<void(MenuItem*)> onActivate);
  using Node::init;
  void setNormalImage(const std::string& file);   // content size follows
  void selected() override;
  void unselected() override;
  void setEnabled(bool on) override;
  Sprite* normalSprite() const { return normal_; }
  std::string resourceName() const override { return normalFile_; }

 private:
  void showState();
  Sprite* normal_ = nullptr;
  Sprite* selected_sprite_ = nullptr;
  Sprite* disabled_ = nullptr;
  std::string normalFile_;
};

class Menu : public Layer {
 public:
  static Menu* create(std::initializer_list<MenuItem*> items);
  static Menu* createWithItems(const std::vector<MenuItem*>& items);
  bool init(const std::vector<MenuItem*>& items);
  using Layer::init;
  void addItem(MenuItem* item);
  void setEnabled(bool on) { enabled_ = on; }
  bool isEnabled() const { return enabled_; }
  void alignHorizontally(float padding = 5);
  MenuItem* selectedItem() const { return selected_; }
  bool isTracking() const { return tracking_; }
  bool isLayer() const override { return false; }

  void setSwallowTouches(bool on);
  bool swallowsTouches() const { return swallow_; }
  const Camera* trackedCamera() const { return camera_; }   // null while waiting

  // Hooks for menus with their own touch rules.
  virtual MenuItem* itemForTouch(Vec2 world) const;
  MenuItem* itemForTouch(const struct Touch& t, const Camera* camera) const;
  virtual bool touchBegan(struct Touch& t);
  virtual void touchMoved(struct Touch& t);
  virtual void touchEnded(struct Touch& t);
  virtual void touchCancelled(struct Touch& t);
  void onEnter() override;
  void onExit() override;                  // a press in progress is dropped (no call-back)
  ~Menu() override;

 protected:
  bool enabled_ = true, tracking_ = false, swallow_ = true;
  MenuItem* selected_ = nullptr;
  const Camera* camera_ = nullptr;
  SingleTouchListener* listener_ = nullptr;  // retained; registered again on every enter
};

}  // namespace eng
