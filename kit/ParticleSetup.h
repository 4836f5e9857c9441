#pragma once
// The celebration layer: a scene adds one and fires a burst through it a little later, either
// the step burst at a point ("eventPartical1.plist", z 10000, "particleSound.mp3" when asked) or
// the level burst at the window centre ("PhaseCompleteParticle.plist", z 9990, always with
// "completion particle.mp3"). One burst is pending at a time: a call while one is pending
// replaces it and restarts the wait from the new call. Finished emitters stay on the layer.
#include "engine/core/types.h"
#include "engine/scene/node.h"

class ParticleSetup : public eng::Layer {
 public:
  static ParticleSetup* create();
  static eng::Scene* scene();
  bool init() override;

  // position is a screen point; a level burst ignores it.
  void ResetParticle(bool final, eng::Vec2 position, float delay, bool withSound);
  void ResetTimer(float dt);
  void CongressScreen(float dt);
  void CallConclusion();

  bool isFinal = false;
  bool withSound = false;
  eng::Vec2 burstPosition;
};
