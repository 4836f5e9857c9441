#pragma once
// The hint hand: a transparent layer with a pointing hand ("Indication_Hand.png") and a ring
// ("Indication.png"), both parked at (1000000, 1000000) until first used and sent to
// (10000, 100000) when hidden. Points passed in are screen points (design × (sx, sy)).
//
// Every hint on the hand stops what the hand did before (same for the ring), so a new hint
// replaces the old one. HideHint changes neither the hand's visibility nor its scale: a
// BlinkHint hidden before its delay leaves the hand at scale 0 until the next BlinkHint.
// One-way glides run 50 × sx to the right of the points; the other hints use them unchanged.
#include "engine/core/types.h"
#include "engine/scene/node.h"

namespace eng { class Sprite; }

class HintAnimation : public eng::Layer {
 public:
  static HintAnimation* create();
  static eng::Scene* scene();
  bool init() override;

  // The count is taken as unsigned 32-bit: −1 repeats for as long as any scene lasts.
  void OneWayHintAnimation(float delay, float fromX, float fromY, float toX, float toY,
                           int repeatCount, int moveSeconds);
  void TwoWayHintAnimation(float delay, float fromX, float fromY, float toX, float toY,
                           int repeatCount, int moveSeconds);
  void BlinkHint(eng::Vec2 p, float delay);
  void BlinkHint(eng::Vec2 p);       // blinks at once, scale untouched
  void HideHint();
  void RoundHint(eng::Vec2 p, float delay);
  void HideRoundHint();

  // Breathing on another node: between s and 1.1 × s, 0.3 s each way.
  void setScalingEffect(eng::Node* node);
  void StopScalingEffect(eng::Node* node);

  eng::Sprite* hand = nullptr;
  eng::Sprite* ring = nullptr;

  static constexpr eng::Vec2 kParked{1000000, 1000000};
  static constexpr eng::Vec2 kHidden{10000, 100000};
};
