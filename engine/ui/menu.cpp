/*
 * Builds image menus and turns a touch into a press on one of their items. Once the menu has
 * entered the tree, its listener feeds the four touch methods: touchBegan() opens a press,
 * touchMoved() shifts the selection, and touchEnded() or touchCancelled() closes it. They share
 * tracking_, selected_ and camera_, which must be cleared together when a press closes. Items only
 * keep their flags, show the matching picture and run their call-back.
 */
#include "engine/ui/menu.h"

#include <utility>

#include "engine/core/director.h"
#include "engine/core/internal.h"
#include "engine/input/input.h"

namespace eng {

// --- items ----------------------------------------------------------------------------------------

MenuItem::MenuItem() {
  setCascadeOpacity(true);
  setCascadeColor(true);
}

void MenuItem::activate() {
  if (!enabled_ || !onActivate) return;
  detail::CallbackScope scope(this);  // the call-back may remove the item or its menu
  // A copy is run, so a call-back that assigns a new onActivate does not destroy the function
  // being executed.
  auto fn = onActivate;
  fn(this);
}

MenuImageItem* MenuImageItem::create(const std::string& normal, const std::string& selected,
                                     std::function<void(MenuItem*)> onActivate) {
  return create(normal, selected, "", std::move(onActivate));
}

// The returned item is autoreleased: add it to a parent or retain it before the pool drains.
MenuImageItem* MenuImageItem::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled,
                                     std::function<void(MenuItem*)> onActivate) {
  auto* i = new MenuImageItem();
  if (!i->init(normal, selected, disabled, std::move(onActivate))) {
    delete i;
    return nullptr;
  }
  i->autorelease();
  return i;
}

// Gives null for an empty name or a sprite that could not be created, so users of the state
// sprites test for null. The zero anchor and position line the picture up with the item's own
// corner.
static Sprite* stateSprite(Node* item, const std::string& file) {
  if (file.empty()) return nullptr;
  Sprite* s = Sprite::create(file);
  if (!s) return nullptr;
  s->setAnchorPoint({0, 0});
  s->setPosition(0, 0);
  item->addChild(s);
  return s;
}

bool MenuImageItem::init(const std::string& normal, const std::string& selected,
                         const std::string& disabled, std::function<void(MenuItem*)> onActivate_) {
  normalFile_ = normal;
  onActivate = std::move(onActivate_);
  normal_ = stateSprite(this, normal);
  if (!normal_) {
    // An empty sprite stands in, so that setNormalImage() still has something to put a picture on.
    normal_ = Sprite::create();
    if (normal_) addChild(normal_);
  }
  selected_sprite_ = stateSprite(this, selected);
  disabled_ = stateSprite(this, disabled);
  // Only the normal picture sets the size, so the touch area stays the same when another state is
  // shown.
  if (normal_) setContentSize(normal_->contentSize());
  showState();
  return true;
}

void MenuImageItem::setNormalImage(const std::string& file) {
  normalFile_ = file;
  if (normal_) {
    normal_->setPicture(file);
    setContentSize(normal_->contentSize());
  }
}

// The base call comes first because showState() reads the flag it sets.
void MenuImageItem::selected() {
  MenuItem::selected();
  showState();
}

void MenuImageItem::unselected() {
  MenuItem::unselected();
  showState();
}

void MenuImageItem::setEnabled(bool on) {
  MenuItem::setEnabled(on);
  showState();
}

// One picture at a time: disabled (if given) when off, selected (if given) while pressed.
void MenuImageItem::showState() {
  // The normal picture is the fallback for a state without its own; a disabled item never shows
  // the selected one, even if its flag is still set.
  Sprite* shown = normal_;
  if (!enabled_ && disabled_) shown = disabled_;
  else if (enabled_ && isSelected() && selected_sprite_) shown = selected_sprite_;
  for (Sprite* s : {normal_, selected_sprite_, disabled_})
    if (s) s->setVisible(s == shown);
}

// --- the menu -------------------------------------------------------------------------------------

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
  return createWithItems(std::vector<MenuItem*>(items));
}

Menu* Menu::createWithItems(const std::vector<MenuItem*>& items) {
  auto* m = new Menu();
  if (!m->init(items)) {
    delete m;
    return nullptr;
  }
  m->autorelease();
  return m;
}

bool Menu::init(const std::vector<MenuItem*>& items) {
  if (!Layer::init()) return false;
  setCascadeOpacity(true);
  setCascadeColor(true);
  setPosition(Director::get().windowCentre());
  for (MenuItem* i : items) addItem(i);
  return true;
}

void Menu::addItem(MenuItem* item) {
  // The count is read before the add, so three items get 0, 1 and 2.
  if (item) addChild(item, int(children().size()));
}

// A row centred on the menu's origin.
void Menu::alignHorizontally(float padding) {
  // Starting at -padding cancels the one gap too many. Widths 40 and 60 with padding 5 give 105,
  // so x starts at -52.5 and the positions are -32.5 and 22.5; these are centres, which suits
  // items anchored in the middle.
  float width = -padding;
  for (Node* c : children()) width += c->contentSize().width * c->scaleX() + padding;
  float x = -width / 2;
  for (Node* c : children()) {
    float w = c->contentSize().width * c->scaleX();
    c->setPosition(x + w / 2, 0);
    x += w + padding;
  }
}

// The static object lasts until the program ends, so a menu can hold this pointer through a whole
// press.
const Camera* Camera::visiting() {
  static const Camera standard;
  return &standard;
}

// Before the first onEnter() there is no listener; the stored flag is applied when it is made.
void Menu::setSwallowTouches(bool on) {
  swallow_ = on;
  if (listener_) listener_->setSwallowTouches(on);
}

MenuItem* Menu::itemForTouch(const Touch& t, const Camera* camera) const {
  return itemForTouch((camera ? camera : Camera::visiting())->toWorld(t.location));
}

// Hit boxes are in the menu's space, hence the conversion. Children are searched from last to
// first, so where two items overlap the later one wins; children that are not menu items are
// skipped.
MenuItem* Menu::itemForTouch(Vec2 world) const {
  Vec2 p = toNodeSpace(world);
  const auto& kids = children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    auto* item = dynamic_cast<MenuItem*>(*it);
    if (item && item->isVisible() && item->isEnabled() && item->hitBox().contains(p)) return item;
  }
  return nullptr;
}

bool Menu::touchBegan(Touch& t) {
  if (!enabled_ || tracking_) return false;
  for (const Node* n = this; n; n = n->parent())
    if (!n->isVisible()) return false;
  const Camera* camera = Camera::visiting();
  selected_ = itemForTouch(t, camera);
  if (!selected_) return false;
  selected_->selected();
  tracking_ = true;
  camera_ = camera;
  return true;
}

// Sliding off every item leaves the selection null but the press open, so the finger can slide
// back or onto another item. Going from A to B and lifting there activates B.
void Menu::touchMoved(Touch& t) {
  MenuItem* item = itemForTouch(t, camera_);
  if (item == selected_) return;
  if (selected_) selected_->unselected();
  selected_ = item;
  if (selected_) selected_->selected();
}

void Menu::touchEnded(Touch& t) {
  tracking_ = false;
  // The field is cleared before any call-back runs, but the camera is still needed for the hit
  // test below.
  const Camera* camera = std::exchange(camera_, nullptr);
  // Keeps the item alive through unselected() and activate(), whatever those calls remove.
  Retained<MenuItem> item(selected_);
  selected_ = nullptr;
  if (!item) return;
  // Unselected before activation, so the call-back sees the item and menu already at rest and may
  // remove the menu without onExit() finding a press to cancel.
  item->unselected();
  // A finger that slid off the item before lifting, even with no move event between, does not
  // press it.
  if (itemForTouch(t, camera) == item) item->activate();
}

void Menu::touchCancelled(Touch&) {
  tracking_ = false;
  camera_ = nullptr;
  if (selected_) selected_->unselected();
  selected_ = nullptr;
}

void Menu::onEnter() {
  Layer::onEnter();
  if (!listener_) {
    // Made once and kept across exits; the retain is balanced in the destructor. Its lambdas call
    // the virtual touch methods, so a subclass's overrides are used.
    listener_ = SingleTouchListener::create();
    listener_->retain();
    listener_->setSwallowTouches(swallow_);
    listener_->onBegan = [this](Touch& t) { return touchBegan(t); };
    listener_->onMoved = [this](Touch& t) { touchMoved(t); };
    listener_->onEnded = [this](Touch& t) { touchEnded(t); };
    listener_->onCancelled = [this](Touch& t) { touchCancelled(t); };
  }
  EventDispatcher::get().add(listener_, this);  // no-op while registered
}

// A menu leaving the tree gets no more events for its press: drop it, or it would refuse every
// later touch as "already tracking".
void Menu::onExit() {
  if (tracking_) {
    // A blank touch will do because touchCancelled() here ignores it; an override must not depend
    // on its location.
    Touch none;
    touchCancelled(none);
  }
  Layer::onExit();
}

Menu::~Menu() {
  if (listener_) listener_->release();
}

}  // namespace eng
