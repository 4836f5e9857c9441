#pragma once
// The input of a scene: one key listener and one single-touch listener hung on the scene's layer.
// - install registers both with the dispatcher and switches the dispatcher on (a Level press in
//   the previous scene may have switched the whole dispatcher off). The listeners then start off
//   (the scene switches them on from its own timed call-backs) or on, as the scene asks.
// - install(scene) binds the game's handler names: onTouchesBegan / onTouchesMoved /
//   onTouchesEnded and onKeyReleased.
// - installTouch hangs the touch listener alone (panels and buttons that take no back key): it
//   comes on at once, and the dispatcher too; `key` stays null.
// - The switches are safe before install (they do nothing then). Switching a listener off
//   forgets its claimed touches, so the rest of a stroke is not received.
#include <functional>

namespace eng {
class KeyListener;
class Node;
class SingleTouchListener;
struct Touch;
}  // namespace eng

struct SceneInput {
  enum class Start { Off, On };
  struct Touches {
    std::function<bool(eng::Touch&)> began;
    std::function<void(eng::Touch&)> moved;
    std::function<void(eng::Touch&)> ended;
  };

  eng::KeyListener* key = nullptr;
  eng::SingleTouchListener* touch = nullptr;

  void install(eng::Node* owner, Touches touches, std::function<void(int)> keyReleased,
               Start start = Start::Off);
  template <class Scene>
  void install(Scene* scene, Start start = Start::Off) {
    install(scene,
            {[scene](eng::Touch& t) { return scene->onTouchesBegan(t); },
             [scene](eng::Touch& t) { scene->onTouchesMoved(t); },
             [scene](eng::Touch& t) { scene->onTouchesEnded(t); }},
            [scene](int code) { scene->onKeyReleased(code); }, start);
  }

  void installTouch(eng::Node* owner, Touches touches);
  template <class Scene>
  void installTouch(Scene* scene) {
    installTouch(scene, {[scene](eng::Touch& t) { return scene->onTouchesBegan(t); },
                         [scene](eng::Touch& t) { scene->onTouchesMoved(t); },
                         [scene](eng::Touch& t) { scene->onTouchesEnded(t); }});
  }

  void touchOn();
  void touchOff();
  void keyOn();
  void keyOff();
  void off();   // both, as every navigation press does first
};
