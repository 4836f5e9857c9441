#include "kit/SceneInput.h"

#include <utility>

#include "engine/input/input.h"

namespace {

eng::SingleTouchListener* makeTouchListener(SceneInput::Touches touches) {
  auto* touch = eng::SingleTouchListener::create();
  touch->onBegan = std::move(touches.began);
  touch->onMoved = std::move(touches.moved);
  touch->onEnded = std::move(touches.ended);
  return touch;
}

}  // namespace

void SceneInput::install(eng::Node* owner, Touches touches, std::function<void(int)> keyReleased,
                         Start start) {
  auto& dispatcher = eng::EventDispatcher::get();
  key = eng::KeyListener::create();
  key->onReleased = std::move(keyReleased);
  touch = makeTouchListener(std::move(touches));
  dispatcher.add(key, owner);
  dispatcher.add(touch, owner);
  dispatcher.setEnabled(true);
  if (start == Start::Off) off();
}

void SceneInput::installTouch(eng::Node* owner, Touches touches) {
  touch = makeTouchListener(std::move(touches));
  eng::EventDispatcher::get().add(touch, owner);
  eng::EventDispatcher::get().setEnabled(true);
}

void SceneInput::touchOn() {
  if (touch) touch->setEnabled(true);
}

void SceneInput::touchOff() {
  if (touch) touch->setEnabled(false);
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
