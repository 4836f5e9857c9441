/*
 * Wraps a scene's handlers so that only the touches it should see get through, then registers them
 * with the dispatcher. Both install paths build the touch listener in hang, so one carrier check
 * and one cancel rule serve either. cancelIsRelease applies that cancel rule to listeners made
 * elsewhere, without the carrier.
 */
#include "kit/SceneInput.h"

#include <utility>

#include "engine/input/input.h"

namespace {
bool endedByUs(const eng::Listener* l) {
  return !l->isEnabled() || !eng::EventDispatcher::get().isEnabled();
}
// Works on a copy, so the caller's touch keeps its own location.
eng::Touch atLastPoint(const eng::Touch& t) {
  eng::Touch last = t;
  last.location = t.previousLocation;
  return last;
}
}  // namespace

void SceneInput::hang(eng::Node* owner, Touches touches) {
  touch = eng::SingleTouchListener::create();
  touch->onBegan = std::move(touches.began);
  touch->onMoved = [this, moved = std::move(touches.moved)](eng::Touch& t) {
    if (carrier.admits(t) && moved) moved(t);
  };
  // The release and the cancel of the carrying finger put the tool down once the scene is done.
  auto release = [this](const std::function<void(eng::Touch&)>& handler, eng::Touch& t) {
    if (!carrier.admits(t)) return;
    // Asked before the handler runs, because the handler may drop the tool itself or give it to
    // another finger; the second check then avoids a drop that is no longer due.
    const bool carried = carrier.carries(t);
    if (handler) handler(t);
    if (carried && carrier.carries(t)) carrier.drop();
  };
  // Has to be copied before the next statement moves touches.ended away.
  auto cancelled = touches.cancelled ? touches.cancelled : touches.ended;
  touch->onEnded = [release, ended = std::move(touches.ended)](eng::Touch& t) { release(ended, t); };
  touch->onCancelled = [this, release, cancelled = std::move(cancelled)](eng::Touch& t) {
    if (endedByUs(touch)) {
      if (carrier.carries(t)) carrier.drop();   // the scene ended this claim itself
      return;
    }
    eng::Touch last = atLastPoint(t);
    release(cancelled, last);
  };
  eng::EventDispatcher::get().add(touch, owner);
}

void SceneInput::install(eng::Node* owner, Touches touches, std::function<void(int)> keyReleased,
                         Start start) {
  auto& dispatcher = eng::EventDispatcher::get();
  key = eng::KeyListener::create();
  key->onReleased = std::move(keyReleased);
  dispatcher.add(key, owner);
  hang(owner, std::move(touches));
  dispatcher.setEnabled(true);
  // Must follow hang, as touchOff does nothing while touch is null.
  if (start == Start::Off) off();
}

void SceneInput::installTouch(eng::Node* owner, Touches touches) {
  hang(owner, std::move(touches));
  eng::EventDispatcher::get().setEnabled(true);
}

void cancelIsRelease(eng::SingleTouchListener* l, std::function<void(eng::Touch&)> released) {
  l->onCancelled = [l, released = std::move(released)](eng::Touch& t) {
    if (endedByUs(l) || !released) return;
    eng::Touch last = atLastPoint(t);
    released(last);
  };
}

void cancelIsRelease(eng::MultiTouchListener* l,
                     std::function<void(std::vector<eng::Touch*>&)> released) {
  l->onCancelled = [l, released = std::move(released)](std::vector<eng::Touch*>& ts) {
    if (endedByUs(l) || !released) return;
    std::vector<eng::Touch> last;
    last.reserve(ts.size());
    for (eng::Touch* t : ts) last.push_back(atLastPoint(*t));
    // Pointers are taken once `last` is full, since a growing vector may move its elements. They
    // die with this call, so released must not keep them.
    std::vector<eng::Touch*> list;
    for (eng::Touch& t : last) list.push_back(&t);
    released(list);
  };
}

void SceneInput::touchOn() {
  if (touch) touch->setEnabled(true);
}

void SceneInput::touchOff() {
  if (touch) touch->setEnabled(false);
  // The forgotten stroke brings no release to put the tool down, so it is dropped here.
  carrier.drop();
}

void SceneInput::keyOn() {
  if (key) key->setEnabled(true);
}

void SceneInput::keyOff() {
  if (key) key->setEnabled(false);
}

void SceneInput::off() {
  touchOff();
  keyOff();
}
