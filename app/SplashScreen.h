#pragma once
// The splash: "Splash.png" for 1.0 s (a transparent "Loading..." label on it), then the title
// screen replaces it without a transition. No touch or key handlers.
#include "engine/scene/node.h"

namespace eng { class Sprite; }

class SplashScreen : public eng::Layer {
 public:
  static eng::Scene* createScene();
  static SplashScreen* create();
  bool init() override;
  void RunMyScene(float dt);
  void CheckOBB(float dt);   // unused: waits for the expansion file

 private:
  eng::Sprite* splash = nullptr;
};
