#include "engine/input/input.h"

namespace eng {

void Listener::setEnabled(bool on) { enabled_ = on; }
SingleTouchListener* SingleTouchListener::create() {
  auto* l = new SingleTouchListener();
  l->autorelease();
  return l;
}
bool SingleTouchListener::isClaiming(int) const { return false; }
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

EventDispatcher& EventDispatcher::get() {
  static EventDispatcher* d = new EventDispatcher();
  return *d;
}
void EventDispatcher::add(Listener*, Node*) {}
void EventDispatcher::remove(Listener*) {}
void EventDispatcher::removeAllFor(Node*) {}
void EventDispatcher::setEnabled(bool on) { enabled_ = on; }
void EventDispatcher::queueTouches(TouchPhase, std::vector<TouchPoint>) {}
void EventDispatcher::queueKey(int, bool) {}
void EventDispatcher::deliverQueued() {}
std::vector<Listener*> EventDispatcher::listenersFor(const Node*) const { return {}; }
void EventDispatcher::reset() { enabled_ = true; }

}  // namespace eng
