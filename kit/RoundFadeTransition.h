#pragma once
// The iris transition: a mask centred on the window shrinks from scale 17 to 1 over half the
// duration, the outgoing scene is swapped for the incoming one, and the mask grows back to 17
// over the other half; then the incoming scene runs. No touch or key reaches either scene while
// it runs (the dispatcher is off from enter to exit). The mask picture is kIrisMask.
#include <string>

#include "engine/scene/transition.h"

class RoundFadeTransition : public eng::Transition {
 public:
  static constexpr const char* kIrisMask = "RoundFade_Mask.png";
  static constexpr int kMaskTag = static_cast<int>(0xFADEFADE);

  static RoundFadeTransition* create(double duration, eng::Scene* incoming);
  static RoundFadeTransition* create(double duration, eng::Scene* incoming, eng::Color3B colour);
  virtual bool initWithDuration(double duration, eng::Scene* incoming, eng::Color3B colour);
  virtual bool initWithDuration(double duration, eng::Scene* incoming);
  std::string kind() const override { return "iris"; }
  void onEnter() override;
  void onExit() override;
  eng::Color4B colour() const { return colour_; }

 private:
  eng::Color4B colour_{0, 0, 0, 0};
};

// Replaces the running scene with `next` through the iris of `duration` seconds.
void replaceWithIris(eng::Scene* next, double duration = 1.0);
