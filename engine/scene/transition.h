#pragma once
// Scene transitions. A transition is a scene that holds the incoming scene (retained) and the
// outgoing one (the running scene, or a new empty scene when none runs). It draws the outgoing
// scene, the incoming scene above it, then its own children above both.
//
// Entering: the dispatcher is switched off, the outgoing scene is told its exit transition
// starts, and the incoming scene enters at once (its timers and actions start counting now).
// hideOutShowIn() swaps which of the two is seen; finish() makes the incoming scene the running
// scene (the outgoing one exits and is torn down). Exiting: the dispatcher is switched on.
// The outgoing scene keeps running (timers, actions) until finish().
#include "engine/scene/node.h"

namespace eng {

class Transition : public Scene {
 public:
  bool initTransition(double duration, Scene* incoming);
  ~Transition() override;
  double duration() const { return duration_; }
  Scene* incoming() const { return in_; }
  Scene* outgoing() const { return out_; }
  virtual std::string kind() const { return "transition"; }   // for the event log

  void onEnter() override;
  void onExit() override;
  void hideOutShowIn();
  void finish();
  bool isFinished() const { return finished_; }

 protected:
  friend class Director;
  double duration_ = 0;
  Scene* in_ = nullptr;
  Scene* out_ = nullptr;
  bool finished_ = false;
};

// Fades to a colour over half the duration, swaps, fades back.
class FadeTransition : public Transition {
 public:
  static FadeTransition* create(double duration, Scene* incoming, Color3B colour = Color3B::black());
  bool init(double duration, Scene* incoming, Color3B colour);
  using Scene::init;
  std::string kind() const override { return "fade"; }
  void onEnter() override;
  Color3B colour() const { return colour_; }
  float fadeAmount() const;               // 0..1, for drawing

 private:
  Color3B colour_;
  double startTime_ = 0;
};

// Reveals the incoming scene with a vertical wipe from the bottom edge up.
class WipeVerticalTransition : public Transition {
 public:
  static WipeVerticalTransition* create(double duration, Scene* incoming);
  bool init(double duration, Scene* incoming);
  using Scene::init;
  std::string kind() const override { return "wipe"; }
  void onEnter() override;
  float progress() const;                 // 0..1 share of the height revealed

 private:
  double startTime_ = 0;
};

}  // namespace eng
