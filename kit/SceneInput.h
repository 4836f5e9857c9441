#pragma once
// The input of a scene: one key listener and one single-touch listener hung on the scene's layer.
// - install registers both with the dispatcher and switches the dispatcher on (a Level press in
//   the previous scene may have switched the whole dispatcher off). The listeners then start off
//   (the scene switches them on from its own timed call-backs) or on, as the scene asks.
// - install(scene) binds the game's handler names: onTouchesBegan / onTouchesMoved /
//   onTouchesEnded and onKeyReleased, and onTouchesCancelled when the scene declares one.
// - installTouch hangs the touch listener alone (panels and buttons that take no back key): it
//   comes on at once, and the dispatcher too; `key` stays null.
// - The switches are safe before install (they do nothing then). Switching a listener off
//   forgets its claimed touches, so the rest of a stroke is not received.
//
// A cancel is a release. A touch the host cancels reaches the scene's cancel handler, or its
// release handler when it has none, at the finger's last point before the cancel (location and
// previous location both). A claim the scene ended itself (its touch listener or the whole
// dispatcher switched off: a navigation press, a step that locks the scene) runs nothing.
//
// One finger carries one tool: `carrier` (kit/Carrier.h) remembers the finger the scene's pick
// gave the tool to; while it carries, the other fingers' moves, releases and cancels are passed
// by, and the tool is put down after its finger's release or cancel and when touch goes off.
#include <functional>

#include "kit/Carrier.h"

#include <vector>

namespace eng {
class KeyListener;
class MultiTouchListener;
class Node;
class SingleTouchListener;
struct Touch;
}  // namespace eng

// The same rule for listeners a scene or layer hangs itself (a layer inside a scene, a book that
// takes several fingers at once): a touch the host cancels reaches `released` at the finger's last
// point before the cancel; a claim ended by switching the listener or the dispatcher off runs
// nothing.
void cancelIsRelease(eng::SingleTouchListener* l, std::function<void(eng::Touch&)> released);
void cancelIsRelease(eng::MultiTouchListener* l,
                     std::function<void(std::vector<eng::Touch*>&)> released);

struct SceneInput {
  enum class Start { Off, On };
  struct Touches {
    std::function<bool(eng::Touch&)> began;
    std::function<void(eng::Touch&)> moved;
    std::function<void(eng::Touch&)> ended;
    std::function<void(eng::Touch&)> cancelled;   // empty: a cancel goes to `ended`
  };

  SceneInput() = default;
  SceneInput(const SceneInput&) = delete;   // the listeners' handlers hold this object
  SceneInput& operator=(const SceneInput&) = delete;

  eng::KeyListener* key = nullptr;
  eng::SingleTouchListener* touch = nullptr;
  Carrier carrier;

  void install(eng::Node* owner, Touches touches, std::function<void(int)> keyReleased,
               Start start = Start::Off);
  template <class Scene>
  void install(Scene* scene, Start start = Start::Off) {
    install(scene, touchesOf(scene), [scene](int code) { scene->onKeyReleased(code); }, start);
  }

  void installTouch(eng::Node* owner, Touches touches);
  template <class Scene>
  void installTouch(Scene* scene) {
    installTouch(scene, touchesOf(scene));
  }

  void touchOn();
  void touchOff();
  void keyOn();
  void keyOff();
  void off();   // both, as every navigation press does first

 private:
  template <class Scene>
  static Touches touchesOf(Scene* scene) {
    Touches t{[scene](eng::Touch& t) { return scene->onTouchesBegan(t); },
              [scene](eng::Touch& t) { scene->onTouchesMoved(t); },
              [scene](eng::Touch& t) { scene->onTouchesEnded(t); },
              {}};
    if constexpr (requires(eng::Touch& touch) { scene->onTouchesCancelled(touch); })
      t.cancelled = [scene](eng::Touch& t) { scene->onTouchesCancelled(t); };
    return t;
  }
  void hang(eng::Node* owner, Touches touches);
};
