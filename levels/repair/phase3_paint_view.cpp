#include "levels/repair/phase3_paint_view.h"

#include "bridge/GoogleAnalytics.h"
#include "bridge/demoClass.h"
#include "engine/input/input.h"
#include "engine/ui/menu.h"
#include "kit/Navigation.h"
#include "kit/helpers.h"
#include "levels/repair/Phase3.h"
#include "levels/repair/repair_globals.h"
#include "state/globals.h"

phase3_paint_view* phase3_paint_view::create() { return eng::makeObject<phase3_paint_view>(); }

phase3_paint_view::~phase3_paint_view() {
  if (paint == this) paint = nullptr;
}

bool phase3_paint_view::init() {
  if (!eng::Layer::init()) return false;
  reportScreen("phase3_paint_view");
  demoClass::ZorbPromotion_ShowHomeScreenPopup(false);
  demoClass::ZorbPromotion_HideMoreButton();

  container = eng::Layer::create();
  addChild(container);
  auto* close = eng::MenuImageItem::create("phase3_close.png", "phase3_close.png",
                                           [this](eng::MenuItem*) { close_Action(); });
  close->setTag(501);
  close_menu = eng::Menu::create({close});
  close_menu->setPosition(867, 696);
  container->addChild(close_menu);

  eng::EventDispatcher::get().add(bindTouches(), this);
  eng::EventDispatcher::get().setEnabled(true);
  return true;
}

eng::MultiTouchListener* phase3_paint_view::bindTouches() {
  auto* l = eng::MultiTouchListener::create();
  l->onBegan = [this](std::vector<eng::Touch*>& t) { onTouchesBegan(t); };
  l->onMoved = [this](std::vector<eng::Touch*>& t) { onTouchesMoved(t); };
  l->onEnded = [this](std::vector<eng::Touch*>& t) { onTouchesEnded(t); };
  return l;
}

void phase3_paint_view::setTouchEnabled(bool on) {
  if (!own_touches && on) {
    own_touches = bindTouches();
    eng::EventDispatcher::get().add(own_touches, this);
  }
  if (own_touches) own_touches->setEnabled(on);
}

void phase3_paint_view::reuse() {}

void phase3_paint_view::close_Action() {
  isPopupopen = false;
  if (auto* room = dynamic_cast<Phase3*>(parent())) room->scheduleOnce(&Phase3::phase3_TouchOn, 1.0f);
  TapSound();
  setPosition(kParkedPlace);
}
