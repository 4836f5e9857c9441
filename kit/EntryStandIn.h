#pragma once
// The minimal scene that stands in for a level not built yet: its class reports its screen
// name, hides the cross-promotion button, shows the background "StandIn_Level_bg.png" and a
// working Level button. Input comes on 1.0 s after the build, like every level scene; the back
// key does nothing. Each level's own scene replaces it.
//
// `ReturnsTo{scene}` makes it a stand-in inside a room (a hub's task, or the next hub): its one
// button is the back arrow "Setting_SubPrevious.png" in the Level button's place, and both the
// arrow (after its squash) and the release of any key go back to `scene()` without a transition.
// It touches no flag, so the room finds the task as it left it.
#include <string>

#include "engine/core/types.h"
#include "engine/scene/node.h"
#include "kit/SceneInput.h"

namespace eng {
class Sprite;
struct Touch;
}  // namespace eng

class EntryStandIn : public eng::Layer {
 public:
  struct ReturnsTo {
    eng::Scene* (*scene)();
  };
  // Where the Level button sits (design units, unsqueezed layer).
  static constexpr eng::Vec2 kLevelButtonPlace{80, 690};

  bool onTouchesBegan(eng::Touch& touch);
  void onTouchesMoved(eng::Touch&) {}
  void onTouchesEnded(eng::Touch&) {}
  void onKeyReleased(int keyCode);
  void EnableTouch(float dt);
  void EnabledKeyBack(float dt);
  void DisableTouch();
  void DisableKeyBack();

  eng::Sprite* levelButton = nullptr;

 protected:
  // The common build; className is the scene's own class name for the screen name.
  bool initStandIn(const std::string& className);
  bool initStandIn(const std::string& className, ReturnsTo back);

 private:
  SceneInput input;
  eng::Scene* (*back_)() = nullptr;
};

// Builds a scene with a new T (allocation, init(), release to the engine).
template <class T>
eng::Scene* standInScene() {
  eng::Scene* sc = eng::Scene::create();
  if (T* layer = eng::makeObject<T>()) sc->addChild(layer);
  return sc;
}
