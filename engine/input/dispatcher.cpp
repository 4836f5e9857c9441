// Touch and key delivery: scene-graph priority, claims, swallowing and the switches.
#include <algorithm>
#include <map>
#include <memory>

#include "engine/core/director.h"
#include "engine/core/internal.h"
#include "engine/input/input.h"
#include "engine/scene/node.h"
#include "engine/scene/transition.h"

namespace eng {

namespace {
bool contains(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }
void erase(std::vector<int>& v, int x) { v.erase(std::remove(v.begin(), v.end(), x), v.end()); }
}  // namespace

struct EventDispatcher::Impl {
  struct Queued {
    bool key = false;
    TouchPhase phase = TouchPhase::Began;
    std::vector<TouchPoint> points;
    int code = 0;
    bool released = false;
  };
  std::vector<Listener*> listeners;   // retained, in registration order
  std::vector<Queued> queue;
  // The fingers down, by id. Shared, so a handler that switches the dispatcher off (which drops
  // them all) still reads the touch it was handed until it returns.
  std::map<int, std::shared_ptr<Touch>> touches;
  uint64_t order = 0;
};

EventDispatcher& EventDispatcher::get() {
  static EventDispatcher* d = new EventDispatcher();  // outlives every node
  return *d;
}

EventDispatcher::Impl* EventDispatcher::impl() const {
  static Impl* i = new Impl();
  return i;
}

// --- listeners --------------------------------------------------------------------------------

void Listener::setEnabled(bool on) {
  if (enabled_ && !on) {
    enabled_ = false;
    EventDispatcher::get().forget(this);
    return;
  }
  enabled_ = on;
}

SingleTouchListener* SingleTouchListener::create() {
  auto* l = new SingleTouchListener();
  l->autorelease();
  return l;
}

bool SingleTouchListener::isClaiming(int touchId) const { return contains(claimed_, touchId); }

MultiTouchListener* MultiTouchListener::create() {
  auto* l = new MultiTouchListener();
  l->autorelease();
  return l;
}

KeyListener* KeyListener::create() {
  auto* l = new KeyListener();
  l->autorelease();
  return l;
}

void EventDispatcher::add(Listener* l, Node* node) {
  if (!l || !node || l->registered_) return;
  l->retain();
  l->registered_ = true;
  l->node_ = node;
  l->order_ = ++impl()->order;
  impl()->listeners.push_back(l);
}

void EventDispatcher::remove(Listener* l) {
  if (!l || !l->registered_) return;
  auto& v = impl()->listeners;
  auto it = std::find(v.begin(), v.end(), l);
  if (it == v.end()) return;
  v.erase(it);
  l->registered_ = false;
  if (auto* s = dynamic_cast<SingleTouchListener*>(l)) s->claimed_.clear();
  l->release();
}

void EventDispatcher::removeAllFor(Node* node) {
  std::vector<Listener*> mine;
  for (Listener* l : impl()->listeners)
    if (l->node_ == node) mine.push_back(l);
  for (Listener* l : mine) remove(l);
}

std::vector<Listener*> EventDispatcher::listenersFor(const Node* node) const {
  std::vector<Listener*> out;
  for (Listener* l : impl()->listeners)
    if (l->node_ == node) out.push_back(l);
  return out;
}

// Claims end with a cancel to the listeners that handle one; the touches are never delivered to
// this listener again, even if it is switched back on while the finger is still down.
void EventDispatcher::forget(Listener* l) {
  Impl* m = impl();
  if (!l->registered_) return;
  Retained<Listener> keep(l);
  if (auto* s = dynamic_cast<SingleTouchListener*>(l)) {
    std::vector<int> claimed;
    claimed.swap(s->claimed_);
    for (int id : claimed) {
      auto it = m->touches.find(id);
      if (it == m->touches.end()) continue;
      s->forgotten_.push_back(id);
      if (s->onCancelled) {
        detail::CallbackScope scope(s->node_);
        auto fn = s->onCancelled;
        std::shared_ptr<Touch> t = it->second;
        fn(*t);
      }
    }
  } else if (auto* mt = dynamic_cast<MultiTouchListener*>(l)) {
    std::vector<std::shared_ptr<Touch>> held;
    std::vector<Touch*> list;
    for (auto& [id, t] : m->touches)
      if (!contains(mt->forgotten_, id)) {
        mt->forgotten_.push_back(id);
        held.push_back(t);
        list.push_back(t.get());
      }
    if (!list.empty() && mt->onCancelled) {
      detail::CallbackScope scope(mt->node_);
      auto fn = mt->onCancelled;
      fn(list);
    }
  }
}

void EventDispatcher::setEnabled(bool on) {
  if (enabled_ && !on) {
    enabled_ = false;
    std::vector<Retained<Listener>> all(impl()->listeners.begin(), impl()->listeners.end());
    for (auto& l : all) forget(l);
    impl()->touches.clear();  // later events of these fingers are unknown and dropped
    return;
  }
  enabled_ = on;
}

// --- delivery ---------------------------------------------------------------------------------

void EventDispatcher::queueTouches(TouchPhase phase, std::vector<TouchPoint> points) {
  Impl::Queued q;
  q.phase = phase;
  q.points = std::move(points);
  impl()->queue.push_back(std::move(q));
}

void EventDispatcher::queueKey(int keyCode, bool released) {
  Impl::Queued q;
  q.key = true;
  q.code = keyCode;
  q.released = released;
  impl()->queue.push_back(std::move(q));
}

namespace {

// A node's place in the draw order as a path from the root: one step per descent (children with
// z < 0 come before their parent, the rest after it, ties by arrival) and a last step for the
// node itself. Comparing two paths lexicographically compares where the two nodes are drawn, so
// ranking the few listener nodes needs no walk over the whole tree.
struct DrawStep {
  int side;        // 0: drawn before the parent, 1: the node itself, 2: after the parent
  int z;
  uint64_t arrival;
  auto operator<=>(const DrawStep&) const = default;
};
using DrawPath = std::vector<DrawStep>;

// A transition draws its outgoing scene, its incoming scene, itself, then its own children.
bool drawPath(const Node* n, DrawPath& path) {
  Scene* running = Director::get().runningScene();
  std::vector<const Node*> chain;
  for (const Node* p = n; p; p = p->parent()) chain.push_back(p);
  const Node* root = chain.back();
  auto* transition = dynamic_cast<Transition*>(running);
  if (root == running) {
    path.clear();
  } else if (transition && root == transition->outgoing()) {
    path = {{-2, 0, 0}};
  } else if (transition && root == transition->incoming()) {
    path = {{-1, 0, 0}};
  } else {
    return false;
  }
  bool underTransition = root == running && transition;
  for (size_t i = chain.size() - 1; i-- > 0;) {
    const Node* c = chain[i];
    int side = (underTransition && i == chain.size() - 2) ? 2 : (c->localZOrder() < 0 ? 0 : 2);
    path.push_back({side, c->localZOrder(), c->arrivalOrder()});
  }
  path.push_back({1, 0, 0});
  return true;
}

}  // namespace

// Listeners of running nodes, topmost node first; one node's listeners in registration order.
template <class L>
static std::vector<Retained<L>> ordered(const std::vector<Listener*>& all) {
  std::vector<std::pair<Listener*, DrawPath>> v;
  DrawPath path;
  for (Listener* l : all) {
    if (!dynamic_cast<L*>(l) || !l->isEnabled() || !l->node() || !l->node()->isRunning()) continue;
    if (!drawPath(l->node(), path)) continue;
    v.push_back({l, path});
  }
  std::stable_sort(v.begin(), v.end(), [](auto& a, auto& b) { return a.second > b.second; });
  std::vector<Retained<L>> out;
  for (auto& [l, p] : v) out.emplace_back(static_cast<L*>(l));
  return out;
}

void EventDispatcher::deliverQueued() {
  Impl* m = impl();
  std::vector<Impl::Queued> queue;
  queue.swap(m->queue);
  for (auto& q : queue) {
    if (!enabled_) continue;  // dropped while the dispatcher is off
    if (q.key) {
      for (auto& l : ordered<KeyListener>(m->listeners)) {
        if (!l->registered_ || !l->isEnabled()) continue;
        auto fn = q.released ? l->onReleased : l->onPressed;
        if (!fn) continue;
        detail::CallbackScope scope(l->node());
        fn(q.code);
      }
      continue;
    }

    // The fingers of this event, known ones only (a forgotten touch never comes back).
    std::vector<int> ids;
    for (const TouchPoint& p : q.points) {
      Vec2 design = Director::get().viewToDesign(p.view);
      if (q.phase == TouchPhase::Began) {
        Touch t;
        t.id = p.id;
        t.location = t.previousLocation = t.startLocation = design;
        t.viewLocation = p.view;
        m->touches[p.id] = std::make_shared<Touch>(t);
        for (Listener* l : m->listeners) {
          erase(l->forgotten_, p.id);
          if (auto* s = dynamic_cast<SingleTouchListener*>(l)) erase(s->claimed_, p.id);
        }
      } else {
        auto it = m->touches.find(p.id);
        if (it == m->touches.end()) continue;
        Touch& t = *it->second;
        t.previousLocation = t.location;
        t.location = design;
        t.viewLocation = p.view;
      }
      if (!contains(ids, p.id)) ids.push_back(p.id);
    }
    if (ids.empty()) continue;

    // Single-touch listeners first, one touch at a time.
    std::vector<int> swallowed;
    auto singles = ordered<SingleTouchListener>(m->listeners);
    for (int id : ids) {
      for (auto& l : singles) {
        auto it = m->touches.find(id);
        if (it == m->touches.end()) break;
        if (!l->registered_ || !l->isEnabled()) continue;
        std::shared_ptr<Touch> held = it->second;
        Touch& t = *held;
        detail::CallbackScope scope(l->node());
        if (q.phase == TouchPhase::Began) {
          if (contains(l->forgotten_, id) || !l->onBegan) continue;
          auto fn = l->onBegan;
          if (fn(t) && l->registered_ && l->isEnabled()) {
            l->claimed_.push_back(id);
            if (l->swallowsTouches()) {
              swallowed.push_back(id);
              break;
            }
          }
          continue;
        }
        if (!l->isClaiming(id)) continue;
        bool swallow = l->swallowsTouches();
        if (q.phase == TouchPhase::Moved) {
          if (auto fn = l->onMoved) fn(t);
        } else {
          erase(l->claimed_, id);
          auto fn = q.phase == TouchPhase::Ended ? l->onEnded : l->onCancelled;
          if (fn) fn(t);
        }
        if (swallow) {
          swallowed.push_back(id);
          break;
        }
      }
    }

    // Then multi-touch listeners, with the touches nobody swallowed.
    for (auto& l : ordered<MultiTouchListener>(m->listeners)) {
      if (!l->registered_ || !l->isEnabled()) continue;
      std::vector<std::shared_ptr<Touch>> held;
      std::vector<Touch*> list;
      for (int id : ids) {
        auto it = m->touches.find(id);
        if (it != m->touches.end() && !contains(swallowed, id) && !contains(l->forgotten_, id)) {
          held.push_back(it->second);
          list.push_back(it->second.get());
        }
      }
      if (list.empty()) continue;
      std::function<void(std::vector<Touch*>&)> fn;
      switch (q.phase) {
        case TouchPhase::Began: fn = l->onBegan; break;
        case TouchPhase::Moved: fn = l->onMoved; break;
        case TouchPhase::Ended: fn = l->onEnded; break;
        case TouchPhase::Cancelled: fn = l->onCancelled; break;
      }
      if (!fn) continue;
      detail::CallbackScope scope(l->node());
      fn(list);
    }

    if (q.phase == TouchPhase::Ended || q.phase == TouchPhase::Cancelled) {
      for (int id : ids) {
        m->touches.erase(id);
        for (Listener* l : m->listeners) {
          erase(l->forgotten_, id);
          if (auto* s = dynamic_cast<SingleTouchListener*>(l)) erase(s->claimed_, id);
        }
      }
    }
  }
}

void EventDispatcher::reset() {
  Impl* m = impl();
  std::vector<Listener*> all;
  all.swap(m->listeners);
  for (Listener* l : all) {
    l->registered_ = false;
    l->release();
  }
  m->queue.clear();
  m->touches.clear();
  m->order = 0;
  enabled_ = true;
}

}  // namespace eng
