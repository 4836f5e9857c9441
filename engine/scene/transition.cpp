/*
 * Runs the change from one scene to another as a scene of its own, which holds both scenes as
 * members and not as children. The base class switches input off on entry and on again on exit,
 * and starts the incoming scene. Each concrete transition then runs a timed action sequence on
 * itself that ends in finish(), which hands over to the director. The drawing values are computed
 * separately from the clock and the recorded start time.
 */
#include "engine/scene/transition.h"

#include <algorithm>

#include "engine/actions/action.h"
#include "engine/core/clock.h"
#include "engine/core/director.h"
#include "engine/input/input.h"

namespace eng {

bool Transition::initTransition(double duration, Scene* incoming) {
  // Failing before in_ is set leaves nothing for the destructor to release.
  if (!incoming || !Scene::init()) return false;
  duration_ = duration;
  in_ = incoming;
  in_->retain();
  return true;
}

Transition::~Transition() {
  if (in_) in_->release();
  if (out_) out_->release();
}

// The incoming scene enters at once, so its build's timers count from the transition's start.
void Transition::onEnter() {
  Scene::onEnter();
  EventDispatcher::get().setEnabled(false);
  if (out_) out_->onExitTransitionDidStart();
  // The incoming scene is not a child, so Scene::onEnter() does not reach it and it has to be
  // entered here.
  if (in_ && !in_->isRunning()) in_->onEnter();
}

void Transition::onExit() {
  Scene::onExit();
  EventDispatcher::get().setEnabled(true);
}

void Transition::hideOutShowIn() {
  if (in_) in_->setVisible(true);
  if (out_) out_->setVisible(false);
}

void Transition::finish() {
  if (finished_) return;
  // Set before the director is called, so a nested or repeated finish() does nothing.
  finished_ = true;
  Director::get().transitionFinished(this);
}

// --- colour fade ----------------------------------------------------------------------------------

FadeTransition* FadeTransition::create(double duration, Scene* incoming, Color3B colour) {
  auto* t = new FadeTransition();
  if (!t->init(duration, incoming, colour)) {
    delete t;
    return nullptr;
  }
  t->autorelease();
  return t;
}

bool FadeTransition::init(double duration, Scene* incoming, Color3B colour) {
  colour_ = colour;
  return initTransition(duration, incoming);
}

namespace {
// Share of the transition's time gone, from the clock (the transition starts when it enters).
float shareGone(const Node* t, double start, double duration) {
  // A zero duration counts as complete and avoids dividing by zero.
  if (duration <= 0) return 1;
  return float(std::clamp((Clock::now() - start) / duration, 0.0, 1.0));
}
}  // namespace

void FadeTransition::onEnter() {
  Transition::onEnter();
  // The incoming scene already runs but stays unseen until the swap at half time. For a duration
  // of 1, the swap comes at 0.5 and finish() at 1.
  if (in_) in_->setVisible(false);
  startTime_ = Clock::now();
  double half = duration_ / 2;
  runAction(sequence({delay(half), call([this] { hideOutShowIn(); }), delay(half),
                      call([this] { finish(); })}));
}

// Up to fully covered at half time, then back to clear.
float FadeTransition::fadeAmount() const {
  // For a duration of 2, the result is 0.5 at time 0.5, 1 at time 1 and 0.5 again at time 1.5.
  if (finished_) return 0;
  float p = shareGone(this, startTime_, duration_);
  return p < 0.5f ? p * 2 : (1 - p) * 2;
}

// --- vertical wipe --------------------------------------------------------------------------------

WipeVerticalTransition* WipeVerticalTransition::create(double duration, Scene* incoming) {
  auto* t = new WipeVerticalTransition();
  if (!t->init(duration, incoming)) {
    delete t;
    return nullptr;
  }
  t->autorelease();
  return t;
}

bool WipeVerticalTransition::init(double duration, Scene* incoming) {
  return initTransition(duration, incoming);
}

// Neither scene is hidden here, since both are partly in view during the wipe.
void WipeVerticalTransition::onEnter() {
  Transition::onEnter();
  startTime_ = Clock::now();
  runAction(sequence({delay(duration_), call([this] { finish(); })}));
}

float WipeVerticalTransition::progress() const {
  if (finished_) return 1;
  return shareGone(this, startTime_, duration_);
}

}  // namespace eng
