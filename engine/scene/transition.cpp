#include "engine/scene/transition.h"

namespace eng {

bool Transition::initTransition(double duration, Scene* incoming) {
  if (!Scene::init()) return false;
  duration_ = duration;
  in_ = incoming;
  if (in_) in_->retain();
  return true;
}
Transition::~Transition() {
  if (in_) in_->release();
  if (out_) out_->release();
}
void Transition::onEnter() { Scene::onEnter(); }
void Transition::onExit() { Scene::onExit(); }
void Transition::hideOutShowIn() {}
void Transition::finish() { finished_ = true; }

FadeTransition* FadeTransition::create(double d, Scene* in, Color3B c) {
  auto* t = new FadeTransition();
  if (!t->init(d, in, c)) { delete t; return nullptr; }
  t->autorelease();
  return t;
}
bool FadeTransition::init(double d, Scene* in, Color3B c) {
  colour_ = c;
  return initTransition(d, in);
}
void FadeTransition::onEnter() { Transition::onEnter(); }
float FadeTransition::fadeAmount() const { return 0; }

WipeVerticalTransition* WipeVerticalTransition::create(double d, Scene* in) {
  auto* t = new WipeVerticalTransition();
  if (!t->init(d, in)) { delete t; return nullptr; }
  t->autorelease();
  return t;
}
bool WipeVerticalTransition::init(double d, Scene* in) { return initTransition(d, in); }
void WipeVerticalTransition::onEnter() { Transition::onEnter(); }
float WipeVerticalTransition::progress() const { return 1; }

}  // namespace eng
