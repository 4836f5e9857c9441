#pragma once
// The scene graph node.
//
// Geometry: position, anchor (default (0.5, 0.5) for most nodes), X/Y scale (negative mirrors),
// rotation in degrees clockwise positive, content size. Local transform
//   M = T(position) · R(rotation) · S(scaleX, scaleY) · T(−anchor·size)
// and for nodes that ignore the anchor for position (layers, scenes, menus) the first factor is
// T(position + anchor·size): position is the lower-left corner at scale 1 while scaling and
// rotation still pivot on the anchor. A layer (window-sized, anchor centre, at (0, 0)) scaled to
// X 0.8 therefore squeezes about the window centre.
//
// Draw order: children with z < 0, the node, children with z ≥ 0; equal z in arrival order;
// every setLocalZOrder (even to the same value) makes the node the last among equal siblings.
//
// Bounding box: the content rect (0, 0, w, h) under the local transform, as an axis-aligned box
// in the parent's space. It excludes children and ignores visibility and opacity; a scale-0
// node's box is the zero-size rect at its position.
//
// Opacity is a byte read back exactly; it does not pass down to children unless a node asks
// (menus do). Visibility does pass down in drawing.
//
// Actions and timers of a node only run while the node is on the running scene's tree; a node
// built but not yet entered, or removed without clean-up, keeps them waiting with their remaining
// times. removeChild(child, cleanup = true) stops the subtree's actions and timers without stop
// steps.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/types.h"
#include "engine/schedule/timer_key.h"

namespace eng {

class Action;
class Scene;

constexpr int kNoTag = -1;
constexpr uint32_t kRepeatForever = 0xFFFFFFFFu;

class Node : public Object {
 public:
  static Node* create();
  virtual bool init() { return true; }
  ~Node() override;

  // --- tree -----------------------------------------------------------------------------------
  virtual void addChild(Node* child, int localZ = 0, int tag = kNoTag);
  void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  void removeFromParent(bool cleanup = true);
  void removeAllChildren(bool cleanup = true);
  Node* childByTag(int tag) const;          // first child with that tag, or nullptr
  Node* childByName(const std::string& name) const;
  Node* parent() const { return parent_; }
  const std::vector<Node*>& children() const { return children_; }  // in arrival order
  std::vector<Node*> childrenInDrawOrder() const;
  Scene* scene() const;                     // the scene this node hangs under, or nullptr
  bool isRunning() const { return running_; }  // on the running tree (entered, not exited)
  uint64_t creationSerial() const { return serial_; }  // creation order, for the timer phase

  // --- properties -----------------------------------------------------------------------------
  void setPosition(Vec2 p);
  void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
  void setPositionX(float x) { setPosition(x, position_.y); }
  void setPositionY(float y) { setPosition(position_.x, y); }
  Vec2 position() const { return position_; }
  void setScale(float s) { setScale(s, s); }
  void setScale(float sx, float sy);
  void setScaleX(float sx) { setScale(sx, scaleY_); }
  void setScaleY(float sy) { setScale(scaleX_, sy); }
  float scale() const { return scaleX_; }
  float scaleX() const { return scaleX_; }
  float scaleY() const { return scaleY_; }
  void setRotation(float degrees);
  float rotation() const { return rotation_; }
  // Relative actions write through these: their sums are kept in double while nobody else sets
  // the value, so stacked moves end exactly (five moves by 512 end at 2560).
  void offsetPosition(double dx, double dy);
  void offsetRotation(double degrees);
  void setAnchorPoint(Vec2 a);
  Vec2 anchorPoint() const { return anchor_; }
  virtual void setContentSize(Size s);
  Size contentSize() const { return contentSize_; }
  void setIgnoreAnchorForPosition(bool on);
  bool ignoresAnchorForPosition() const { return ignoreAnchor_; }
  virtual void setVisible(bool v) { visible_ = v; }
  bool isVisible() const { return visible_; }
  virtual void setOpacity(uint8_t o);
  uint8_t opacity() const { return opacity_; }
  uint8_t displayedOpacity() const;         // own × cascading ancestors', for drawing
  void setCascadeOpacity(bool on) { cascadeOpacity_ = on; }
  bool cascadesOpacity() const { return cascadeOpacity_; }
  virtual void setColor(Color3B c) { color_ = c; }
  Color3B color() const { return color_; }
  Color3B displayedColor() const;
  void setCascadeColor(bool on) { cascadeColor_ = on; }
  void setLocalZOrder(int z);
  int localZOrder() const { return localZ_; }
  uint64_t arrivalOrder() const { return arrival_; }  // renewed by every setLocalZOrder
  void setGlobalZOrder(float z) { globalZ_ = z; }
  float globalZOrder() const { return globalZ_; }
  void setTag(int t) { tag_ = t; }
  int tag() const { return tag_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& name() const { return name_; }
  void setUserValue(int v) { userValue_ = v; }  // an integer apart from the tag
  int userValue() const { return userValue_; }

  // The dynamic class name without namespace ("Sprite", "KitchenView"), from the type itself,
  // for dumps, the event log and test lookups; and the file the node shows, if any.
  std::string className() const;
  virtual std::string resourceName() const { return {}; }  // picture, plist or skeleton file
  virtual bool isLayer() const { return false; }

  // --- geometry -------------------------------------------------------------------------------
  Affine localTransform() const;            // node space -> parent space
  Affine worldTransform() const;            // node space -> world (design) space
  virtual Rect boundingBox() const;         // in the parent's space
  Vec2 toNodeSpace(Vec2 world) const;
  Vec2 toWorldSpace(Vec2 local) const;
  // Like toNodeSpace but relative to the anchor point of this node.
  Vec2 toNodeSpaceAR(Vec2 world) const;

  // --- actions --------------------------------------------------------------------------------
  Action* runAction(Action* a);
  void stopAllActions();                    // this node only; no stop steps
  void stopAction(Action* a);               // runs the stop step
  void stopActionByTag(int tag);            // runs the stop step
  Action* actionByTag(int tag) const;
  int runningActionCount() const;           // unfinished top-level actions
  std::vector<Action*> runningActions() const;  // the same, in order of starting (dumps, tests)

  // --- timers ---------------------------------------------------------------------------------
  // Scheduling an existing key sets it up again (new delay and interval, the wait counted from
  // now), never a second entry. repeat r means r + 1 calls; kRepeatForever runs forever.
  void schedule(const TimerKey& key, std::function<void(float)> fn, float interval,
                uint32_t repeat = kRepeatForever, float delay = 0);
  void scheduleOnce(const TimerKey& key, std::function<void(float)> fn, float delay);
  void unschedule(const TimerKey& key);
  void unscheduleAll();                     // timers and update of this node only
  bool isScheduled(const TimerKey& key) const;
  void scheduleUpdate();                    // calls update(dt) once per frame
  void unscheduleUpdate();
  virtual void update(float dt) {}
  // Skeletons and emitters: advanced at the start of the timer phase once registered with
  // Scheduler::addAnimated (before per-frame updates and timers).
  virtual void advance(float dt) {}

  template <class T>
  void scheduleOnce(void (T::*m)(float), float delay) {
    T* self = static_cast<T*>(this);
    scheduleOnce(TimerKey::member(m), [self, m](float dt) { (self->*m)(dt); }, delay);
  }
  template <class T>
  void schedule(void (T::*m)(float), float interval, uint32_t repeat = kRepeatForever,
                float delay = 0) {
    T* self = static_cast<T*>(this);
    schedule(TimerKey::member(m), [self, m](float dt) { (self->*m)(dt); }, interval, repeat, delay);
  }
  template <class T>
  void unschedule(void (T::*m)(float)) { unschedule(TimerKey::member(m)); }
  template <class T>
  bool isScheduled(void (T::*m)(float)) const { return isScheduled(TimerKey::member(m)); }

  // --- life cycle -----------------------------------------------------------------------------
  virtual void onEnter();                   // joins the running tree: timers and actions resume
  virtual void onEnterTransitionDidFinish();  // passed down the subtree, like onEnter
  virtual void onExitTransitionDidStart();
  virtual void onExit();                    // leaves the running tree: timers and actions pause
  void cleanup();                           // stops actions and timers of the subtree

  // Drawing hook for the renderer (sprites, labels, emitters override it).
  virtual void draw(class DrawContext& ctx, const Affine& world) {}

 protected:
  Node();

 private:
  friend class DrawWalker;
  Vec2 position_;
  float scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
  Vec2 anchor_{0.5f, 0.5f};
  Size contentSize_;
  bool ignoreAnchor_ = false;
  bool visible_ = true;
  uint8_t opacity_ = 255;
  bool cascadeOpacity_ = false, cascadeColor_ = false;
  Color3B color_;
  int localZ_ = 0;
  uint64_t arrival_ = 0;
  uint64_t serial_ = 0;
  double sumX_ = 0, sumY_ = 0, sumRotation_ = 0;  // see offsetPosition()
  float globalZ_ = 0;
  int tag_ = kNoTag;
  int userValue_ = 0;
  std::string name_;
  Node* parent_ = nullptr;
  std::vector<Node*> children_;
  bool running_ = false;
};

// A window-sized node that ignores its anchor for position: the base of every scene layer.
class Layer : public Node {
 public:
  static Layer* create();
  bool init() override;
  bool isLayer() const override { return true; }
};

// A colour-filled layer.
class ColorLayer : public Layer {
 public:
  static ColorLayer* create(Color4B c);
  bool init(Color4B c);
  using Layer::init;
  Color4B fill() const { return fill_; }
  void draw(class DrawContext& ctx, const Affine& world) override;
 private:
  Color4B fill_;
};

// The root of a tree the director runs. A scene is window-sized and ignores its anchor.
class Scene : public Node {
 public:
  static Scene* create();
  bool init() override;
  // The first child that is a layer (the scene's own layer), for tests and the event log.
  Node* mainLayer() const;
};

}  // namespace eng
