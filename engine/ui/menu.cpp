#include "engine/ui/menu.h"

#include "engine/input/input.h"

namespace eng {

MenuItem::MenuItem() = default;
void MenuItem::activate() {
  if (enabled_ && onActivate) onActivate(this);
}

MenuImageItem* MenuImageItem::create(const std::string& n, const std::string& s,
                                     std::function<void(MenuItem*)> f) {
  return create(n, s, "", std::move(f));
}
MenuImageItem* MenuImageItem::create(const std::string& n, const std::string& s,
                                     const std::string& d, std::function<void(MenuItem*)> f) {
  auto* i = new MenuImageItem();
  if (!i->init(n, s, d, std::move(f))) { delete i; return nullptr; }
  i->autorelease();
  return i;
}
bool MenuImageItem::init(const std::string& n, const std::string&, const std::string&,
                         std::function<void(MenuItem*)> f) {
  normalFile_ = n;
  onActivate = std::move(f);
  return true;
}
void MenuImageItem::setNormalImage(const std::string& file) { normalFile_ = file; }
void MenuImageItem::selected() { MenuItem::selected(); }
void MenuImageItem::unselected() { MenuItem::unselected(); }
void MenuImageItem::setEnabled(bool on) { MenuItem::setEnabled(on); }
void MenuImageItem::showState() {}

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
  return createWithItems(std::vector<MenuItem*>(items));
}
Menu* Menu::createWithItems(const std::vector<MenuItem*>& items) {
  auto* m = new Menu();
  if (!m->init(items)) { delete m; return nullptr; }
  m->autorelease();
  return m;
}
bool Menu::init(const std::vector<MenuItem*>& items) {
  if (!Layer::init()) return false;
  for (auto* i : items) addItem(i);
  return true;
}
void Menu::addItem(MenuItem* item) { if (item) addChild(item); }
void Menu::alignHorizontally(float) {}
MenuItem* Menu::itemForTouch(Vec2) const { return nullptr; }
bool Menu::touchBegan(Touch&) { return false; }
void Menu::touchMoved(Touch&) {}
void Menu::touchEnded(Touch&) {}
void Menu::touchCancelled(Touch&) {}
void Menu::onEnter() { Layer::onEnter(); }

}  // namespace eng
