/*
 * Implements the scene graph: a node owns its children by reference count and works out its
 * placement, displayed colour and displayed opacity by walking up its parent links. Being attached
 * and running are separate states: addChild() links a child and enters it at once if the parent
 * already runs, while removeChild() runs the exit hooks before it unlinks. Entering and leaving
 * flip running_ and then resume or pause the node's timers and actions, which live in the shared
 * scheduler and action runner. Hooks may change the tree, so the life-cycle passes walk retained
 * copies of the child list.
 */
#include "engine/scene/node.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <typeinfo>

#include "engine/actions/action.h"
#include "engine/actions/runner.h"
#include "engine/core/internal.h"
#include "engine/core/director.h"
#include "engine/input/input.h"
#include "engine/platform/log.h"
#include "engine/schedule/scheduler.h"

namespace eng {

namespace {
// One counter serves the whole program, so any two siblings can be compared; addChild() and
// setLocalZOrder() both draw from it.
uint64_t gArrival = 0;
uint64_t gSerial = 0;
}  // namespace

Node::Node() : serial_(++gSerial) {}

Node* Node::create() {
  Node* n = new Node();
  n->init();
  n->autorelease();
  return n;
}

Node::~Node() {
  // A child that someone else still retains outlives this node, so its parent link is cleared
  // before the release. No exit hooks run here.
  for (Node* c : children_) {
    c->parent_ = nullptr;
    c->release();
  }
  children_.clear();
  detail::ActionRunner::get().removeTarget(this);
  // The scheduler keeps plain Node pointers, so its entries must go before this memory does.
  Scheduler::get().unscheduleAll(this);
  Scheduler::get().removeAnimated(this);
  EventDispatcher::get().removeAllFor(this);
}

// --- tree ---------------------------------------------------------------------------------------

void Node::addChild(Node* child, int localZ, int tag) {
  if (!child || child == this) return;
  // A child is never moved between parents implicitly: it stays where it is until it has been
  // removed there.
  if (child->parent_) {
    logEngine("addChild: %s already has a parent; ignored", child->className().c_str());
    return;
  }
  child->retain();
  children_.push_back(child);
  child->parent_ = this;
  child->localZ_ = localZ;
  child->arrival_ = ++gArrival;
  // Without a tag argument the child keeps the tag it already had.
  if (tag != kNoTag) child->tag_ = tag;
  // The links, order and tag are set before the hooks run, so the child's onEnter() can already
  // use parent() and scene(). Under a parent that is not running, the child waits for the parent's
  // own onEnter().
  if (running_) {
    child->onEnter();
    child->onEnterTransitionDidFinish();
  }
}

void Node::removeChild(Node* child, bool cleanup) {
  if (!child) return;
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  // The hooks below may drop the list's reference to the child; this one keeps it alive to the end
  // of the function.
  Retained<Node> keep(child);
  if (child->running_) {
    child->onExitTransitionDidStart();
    child->onExit();
  }
  if (cleanup) child->cleanup();
  // The exit hooks may have changed the list.
  it = std::find(children_.begin(), children_.end(), child);
  // A hook that removed the child itself has already released it, and a second release would take
  // away a reference held by someone else.
  if (it == children_.end()) return;
  children_.erase(it);
  child->parent_ = nullptr;
  child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) { removeChild(childByTag(tag), cleanup); }

void Node::removeFromParent(bool cleanup) {
  if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
  // removeChild() edits children_, so the loop needs a copy. A child that a sibling's exit hook
  // has already taken out is no longer found and is skipped.
  std::vector<Node*> copy = children_;
  for (Node* c : copy) removeChild(c, cleanup);
}

Node* Node::childByTag(int tag) const {
  for (Node* c : children_)
    if (c->tag_ == tag) return c;
  return nullptr;
}

Node* Node::childByName(const std::string& name) const {
  for (Node* c : children_)
    if (c->name_ == name) return c;
  return nullptr;
}

// setLocalZOrder() renews the arrival number but does not move the node inside children_, so the
// order has to be sorted out here. With siblings at z 0 and arrivals 1, 2, 3, setting the first to
// z 0 again gives it 4, and it now sorts last.
std::vector<Node*> Node::childrenInDrawOrder() const {
  std::vector<Node*> v = children_;
  std::stable_sort(v.begin(), v.end(), [](const Node* a, const Node* b) {
    if (a->localZ_ != b->localZ_) return a->localZ_ < b->localZ_;
    return a->arrival_ < b->arrival_;
  });
  return v;
}

Scene* Node::scene() const {
  const Node* n = this;
  while (n->parent_) n = n->parent_;
  // The root may be a plain node that hangs under no scene; the cast then gives nullptr. Called on
  // a scene without a parent, this returns the scene itself.
  return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

// --- properties ---------------------------------------------------------------------------------

void Node::setPosition(Vec2 p) { position_ = p; }
void Node::setScale(float sx, float sy) {
  scaleX_ = sx;
  scaleY_ = sy;
}
void Node::setRotation(float degrees) { rotation_ = degrees; }

void Node::offsetPosition(double dx, double dy) {
  // The double sums are current as long as they round to the stored floats. From x = 16777216, two
  // moves by 1 give sums 16777217 and 16777218: the first still rounds to 16777216, so the sum is
  // kept, and the second lands exactly, where plain float adding would stay stuck. A change on one
  // axis restarts both sums.
  if (float(sumX_) != position_.x || float(sumY_) != position_.y) {
    sumX_ = position_.x;  // someone set the position: count from what it holds now
    sumY_ = position_.y;
  }
  sumX_ += dx;
  sumY_ += dy;
  setPosition(float(sumX_), float(sumY_));
}

void Node::offsetRotation(double degrees) {
  if (float(sumRotation_) != rotation_) sumRotation_ = rotation_;
  sumRotation_ += degrees;
  setRotation(float(sumRotation_));
}
void Node::setAnchorPoint(Vec2 a) { anchor_ = a; }
void Node::setContentSize(Size s) { contentSize_ = s; }
void Node::setIgnoreAnchorForPosition(bool on) { ignoreAnchor_ = on; }
void Node::setOpacity(uint8_t o) { opacity_ = o; }

// Recurses upwards while each parent cascades, and stops at the first that does not, even if a
// node above it does. The product is computed in int and truncated: 128 under a parent displayed
// at 128 gives 16384 / 255 = 64.
uint8_t Node::displayedOpacity() const {
  if (parent_ && parent_->cascadeOpacity_)
    return static_cast<uint8_t>(opacity_ * parent_->displayedOpacity() / 255);
  return opacity_;
}

// Follows the same chain as displayedOpacity(), but by the separate cascadeColor_ flag and per
// channel: 200 under 128 gives 100.
Color3B Node::displayedColor() const {
  if (parent_ && parent_->cascadeColor_) {
    Color3B p = parent_->displayedColor();
    return {static_cast<uint8_t>(color_.r * p.r / 255), static_cast<uint8_t>(color_.g * p.g / 255),
            static_cast<uint8_t>(color_.b * p.b / 255)};
  }
  return color_;
}

void Node::setLocalZOrder(int z) {
  localZ_ = z;
  arrival_ = ++gArrival;  // even the same value moves the node last among its equals
}

// The type is the one the object has at this moment, so a call from a base constructor or
// destructor gives the base class's name.
std::string Node::className() const { return detail::shortTypeName(typeid(*this)); }

// --- geometry -----------------------------------------------------------------------------------

Affine Node::localTransform() const {
  Vec2 ap{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
  // For a 100 x 50 node with a centred anchor at position (10, 20), the anchor offset is (50, 25).
  // Ignoring the anchor, t is (60, 45) and the unscaled lower-left corner lands on (10, 20);
  // otherwise t is (10, 20) and that corner lands on (-40, -5).
  Vec2 t = ignoreAnchor_ ? position_ + ap : position_;
  // The rightmost factor acts first: the anchor goes to the origin, then scale and rotation pivot
  // on it, then the result is placed.
  return Affine::translate(t.x, t.y) * Affine::rotateClockwise(rotation_) *
         Affine::scale(scaleX_, scaleY_) * Affine::translate(-ap.x, -ap.y);
}

Affine Node::worldTransform() const {
  Affine m = localTransform();
  // Each ancestor multiplies from the left, because its transform applies after those below it.
  // The root's own transform is included.
  for (const Node* p = parent_; p; p = p->parent_) m = p->localTransform() * m;
  return m;
}

Rect Node::boundingBox() const {
  // Collapsed on the position itself, also for nodes that scale about an anchor they ignore.
  if (scaleX_ == 0 && scaleY_ == 0) return Rect(position_, Size{0, 0});
  return localTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// A node collapsed to scale 0 (itself or an ancestor) has no inside: no point maps into it, so a
// test against its own rectangle never hits, as a scale-0 node holds no tap.
Vec2 Node::toNodeSpace(Vec2 world) const {
  Affine m = worldTransform();
  // The determinant is also zero when just one axis is collapsed, as with scale (0, 1). Ordered
  // comparisons with NaN are false, which is what makes a containment test miss.
  if (m.a * m.d - m.b * m.c == 0) return {std::nanf(""), std::nanf("")};
  return m.inverse().apply(world);
}
Vec2 Node::toWorldSpace(Vec2 local) const { return worldTransform().apply(local); }
Vec2 Node::toNodeSpaceAR(Vec2 world) const {
  // The anchor offset is in unscaled content units, the same space toNodeSpace() returns; a NaN
  // point stays NaN.
  return toNodeSpace(world) - Vec2(anchor_.x * contentSize_.width, anchor_.y * contentSize_.height);
}

// --- actions ------------------------------------------------------------------------------------

Action* Node::runAction(Action* a) {
  if (!a) return nullptr;
  detail::ActionRunner::get().add(this, a);
  return a;
}
void Node::stopAllActions() { detail::ActionRunner::get().stopAll(this); }
void Node::stopAction(Action* a) { detail::ActionRunner::get().stop(this, a); }
void Node::stopActionByTag(int tag) { detail::ActionRunner::get().stopByTag(this, tag); }
Action* Node::actionByTag(int tag) const { return detail::ActionRunner::get().byTag(this, tag); }
int Node::runningActionCount() const { return detail::ActionRunner::get().count(this); }
std::vector<Action*> Node::runningActions() const { return detail::ActionRunner::get().of(this); }

// --- timers -------------------------------------------------------------------------------------

void Node::schedule(const TimerKey& key, std::function<void(float)> fn, float interval,
                    uint32_t repeat, float delay) {
  Scheduler::get().schedule(this, key, std::move(fn), interval, repeat, delay);
}
void Node::scheduleOnce(const TimerKey& key, std::function<void(float)> fn, float delay) {
  Scheduler::get().scheduleOnce(this, key, std::move(fn), delay);
}
void Node::unschedule(const TimerKey& key) { Scheduler::get().unschedule(this, key); }
void Node::unscheduleAll() { Scheduler::get().unscheduleAll(this); }
bool Node::isScheduled(const TimerKey& key) const { return Scheduler::get().isScheduled(this, key); }
void Node::scheduleUpdate() { Scheduler::get().scheduleUpdate(this); }
void Node::unscheduleUpdate() { Scheduler::get().unscheduleUpdate(this); }

// --- life cycle ---------------------------------------------------------------------------------

void Node::onEnter() {
  // A repeated call does nothing, so a child that a hook has already entered is not entered twice.
  if (running_) return;
  // Set before anything else, so that timers armed and children added from the hooks below see a
  // running node.
  running_ = true;
  Scheduler::get().resumeTarget(this);
  detail::ActionRunner::get().resumeTarget(this);
  // The copy keeps the children alive while hooks run; the parent_ test skips one that a sibling's
  // hook has removed meanwhile.
  std::vector<Retained<Node>> copy(children_.begin(), children_.end());
  for (auto& c : copy)
    if (c->parent_ == this) c->onEnter();
}

void Node::onExit() {
  if (!running_) return;
  // Cleared first, so a timer set on this node from a child's exit hook is stored as paused
  // instead of counting down.
  running_ = false;
  Scheduler::get().pauseTarget(this);
  detail::ActionRunner::get().pauseTarget(this);
  std::vector<Retained<Node>> copy(children_.begin(), children_.end());
  for (auto& c : copy)
    if (c->parent_ == this) c->onExit();
}

// The transition hooks reach every node of the subtree, so a scene's layer hears them.
void Node::onEnterTransitionDidFinish() {
  // There is no running_ guard, so each call passes through the subtree again. An override has to
  // call this version, or its children do not hear the hook.
  std::vector<Retained<Node>> copy(children_.begin(), children_.end());
  for (auto& c : copy)
    if (c->parent_ == this) c->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
  std::vector<Retained<Node>> copy(children_.begin(), children_.end());
  for (auto& c : copy)
    if (c->parent_ == this) c->onExitTransitionDidStart();
}

// Works whether or not the node is running. Registration with Scheduler::addAnimated() is not
// touched here; the destructor ends it.
void Node::cleanup() {
  stopAllActions();
  unscheduleAll();
  std::vector<Retained<Node>> copy(children_.begin(), children_.end());
  for (auto& c : copy) c->cleanup();
}

// --- layers and scenes --------------------------------------------------------------------------

Layer* Layer::create() {
  Layer* l = new Layer();
  if (!l->init()) {
    // The object has not been autoreleased yet, so it is deleted directly.
    delete l;
    return nullptr;
  }
  l->autorelease();
  return l;
}

bool Layer::init() {
  setContentSize(Director::get().windowSize());
  setAnchorPoint({0.5f, 0.5f});
  setIgnoreAnchorForPosition(true);
  setPosition(0, 0);
  return true;
}

ColorLayer* ColorLayer::create(Color4B c) {
  ColorLayer* l = new ColorLayer();
  if (!l->init(c)) {
    delete l;
    return nullptr;
  }
  l->autorelease();
  return l;
}

bool ColorLayer::init(Color4B c) {
  if (!Layer::init()) return false;
  fill_ = c;
  // The fill is split into colour and opacity, so the ordinary property setters work on it. A
  // later setColor() or setOpacity() leaves fill() at the creation value.
  setColor({c.r, c.g, c.b});
  setOpacity(c.a);
  return true;
}

Scene* Scene::create() {
  Scene* s = new Scene();
  if (!s->init()) {
    delete s;
    return nullptr;
  }
  s->autorelease();
  return s;
}

bool Scene::init() {
  setContentSize(Director::get().windowSize());
  setAnchorPoint({0.5f, 0.5f});
  setIgnoreAnchorForPosition(true);
  return true;
}

// Searches in the order of the child list, not in draw order, so z values do not matter.
Node* Scene::mainLayer() const {
  for (Node* c : children())
    if (c->isLayer()) return c;
  return nullptr;
}

}  // namespace eng

#include "engine/render/renderer.h"

namespace eng {

void ColorLayer::draw(DrawContext& ctx, const Affine& world) {
  // Colour and alpha come from the context and not from fill_. The channels are multiplied by
  // alpha before they are handed over: 200 at alpha 128 becomes 100.
  uint8_t a = ctx.opacity;
  Color3B c = ctx.colour;
  ctx.colouredQuad(world, contentSize(),
                   {uint8_t(c.r * a / 255), uint8_t(c.g * a / 255), uint8_t(c.b * a / 255), a},
                   BlendFunc::normal());
}

}  // namespace eng
