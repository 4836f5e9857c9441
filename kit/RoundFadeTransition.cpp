/*
 * Changes scenes behind a mask sprite that closes and opens again. onEnter adds the mask and
 * starts a single sequence that times the whole change, and onExit takes the mask away.
 */
#include "kit/RoundFadeTransition.h"

#include "engine/actions/action.h"
#include "engine/core/director.h"
#include "engine/render/sprite.h"

using namespace eng;

RoundFadeTransition* RoundFadeTransition::create(double duration, Scene* incoming) {
  return create(duration, incoming, Color3B::black());
}

RoundFadeTransition* RoundFadeTransition::create(double duration, Scene* incoming, Color3B c) {
  auto* t = new RoundFadeTransition();
  if (!t->initWithDuration(duration, incoming, c)) {
    delete t;
    return nullptr;
  }
  t->autorelease();
  return t;
}

bool RoundFadeTransition::initWithDuration(double duration, Scene* incoming, Color3B c) {
  if (!initTransition(duration, incoming)) return false;
  colour_ = {c.r, c.g, c.b, 0};
  return true;
}

bool RoundFadeTransition::initWithDuration(double duration, Scene* incoming) {
  return initWithDuration(duration, incoming, Color3B::black());
}

void RoundFadeTransition::onEnter() {
  Transition::onEnter();
  auto* mask = Sprite::create(kIrisMask);
  Vec2 centre = Director::get().windowCentre();
  mask->setPosition(centre);
  mask->setScale(17);
  // The incoming scene stays hidden until hideOutShowIn at the midpoint; otherwise it would show
  // while the mask is still closing.
  if (in_) in_->setVisible(false);
  addChild(mask, 2, kMaskTag);
  // A duration of 1.5 s gives 0.75 s of closing, the swap, then 0.75 s of opening before finish.
  const double half = duration_ * 0.5;
  childByTag(kMaskTag)->runAction(sequence({scaleTo(half, 1.0f), call([this] { hideOutShowIn(); }),
                                            scaleTo(half, 17.0f), call([this] { finish(); })}));
}

void RoundFadeTransition::onExit() {
  Transition::onExit();
  removeChildByTag(kMaskTag, false);
}

void replaceWithIris(Scene* next, double duration) {
  if (!next) return;
  // If the transition cannot be built, the running scene simply stays.
  if (auto* t = RoundFadeTransition::create(duration, next)) Director::get().replaceScene(t);
}
