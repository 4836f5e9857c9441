#pragma once
// Touch and key input.
//
// Listeners hang on a node and are served while that node is on the running tree, visible or
// not. Per event: first every single-touch listener, then every multi-touch listener. Within a
// kind, scene-graph priority: the reverse of draw order over the whole tree (topmost first); one
// node's listeners in registration order.
//
// Single-touch: began returns whether the listener claims the touch; moved / ended / cancelled
// come only for claimed touches. A swallowing listener's claimed touch reaches no lower
// listener of either kind. Multi-touch listeners get the event's unswallowed touches as a list.
//
// Cancels go to the claiming single-touch listener and to multi-touch listeners, but only to
// those with an onCancelled handler; nobody gets a made-up "ended". Switching a listener off, or
// the dispatcher off, forgets every claim of the listeners concerned (a cancel to those with a
// handler); a forgotten touch is never delivered again. Such a cancel is sent with the switch
// already off (the listener's or the dispatcher's isEnabled() reads false), so a handler tells a
// claim its own side ended from a cancel the host sent (delivered while both read on).
//
// While the dispatcher is off every touch and key event is dropped.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/types.h"

namespace eng {

class Node;

struct Touch {
  int id = 0;
  Vec2 location;          // design space, y up
  Vec2 previousLocation;  // the began point for the first move
  Vec2 startLocation;
  Vec2 viewLocation;      // view pixels, y down
};

class Listener : public Object {
 public:
  void setEnabled(bool on);
  bool isEnabled() const { return enabled_; }
  Node* node() const { return node_; }

 protected:
  friend class EventDispatcher;
  bool enabled_ = true;
  bool registered_ = false;
  Node* node_ = nullptr;
  uint64_t order_ = 0;              // registration order, the tie-break within one node
  std::vector<int> forgotten_;      // touches switched off for this listener: never again
};

class SingleTouchListener : public Listener {
 public:
  static SingleTouchListener* create();
  bool init() { return true; }
  std::function<bool(Touch&)> onBegan;
  std::function<void(Touch&)> onMoved;
  std::function<void(Touch&)> onEnded;
  std::function<void(Touch&)> onCancelled;   // optional
  void setSwallowTouches(bool on) { swallow_ = on; }
  bool swallowsTouches() const { return swallow_; }
  bool isClaiming(int touchId) const;

 private:
  friend class EventDispatcher;
  bool swallow_ = false;
  std::vector<int> claimed_;
};

class MultiTouchListener : public Listener {
 public:
  static MultiTouchListener* create();
  bool init() { return true; }
  std::function<void(std::vector<Touch*>&)> onBegan;
  std::function<void(std::vector<Touch*>&)> onMoved;
  std::function<void(std::vector<Touch*>&)> onEnded;
  std::function<void(std::vector<Touch*>&)> onCancelled;  // optional
};

class KeyListener : public Listener {
 public:
  static KeyListener* create();
  bool init() { return true; }
  std::function<void(int keyCode)> onPressed;
  std::function<void(int keyCode)> onReleased;
};

constexpr int kKeyBack = 6;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

struct TouchPoint {      // one finger of a raw event, in view pixels (y down)
  int id = 0;
  Vec2 view;
};

class EventDispatcher {
 public:
  static EventDispatcher& get();

  // Registers with scene-graph priority; the dispatcher retains the listener until removed.
  void add(Listener* l, Node* node);
  void remove(Listener* l);
  void removeAllFor(Node* node);            // on clean-up
  void setEnabled(bool on);
  bool isEnabled() const { return enabled_; }

  // Raw input from the host, queued and delivered in the input phase of the next frame.
  void queueTouches(TouchPhase phase, std::vector<TouchPoint> points);
  void queueKey(int keyCode, bool released);
  void deliverQueued();                     // the input phase

  std::vector<Listener*> listenersFor(const Node* node) const;  // for tests
  void reset();

 private:
  friend class Listener;
  EventDispatcher() = default;
  struct Impl;
  Impl* impl() const;
  void forget(Listener* l);           // a listener switched off: its claims end (with a cancel)
  bool enabled_ = true;
};

}  // namespace eng
