/*
 * Assembles a spray bottle from a sprite with a trigger and a particle emitter as its children,
 * and switches it between resting and spraying. build must come first, because aim and rest use
 * the three node pointers it fills without checking them. A separate helper makes the looping hand
 * hint.
 */
#include "kit/SprayBottle.h"

#include "engine/actions/action.h"
#include "engine/render/particles.h"
#include "engine/render/sprite.h"
#include "kit/helpers.h"

using eng::Vec2;

namespace {

constexpr const char* kAtRest = "sprey_fix.png";
constexpr const char* kSpraying = "clin_botal_use.png";
constexpr Vec2 kTriggerRest{100, 200};
constexpr Vec2 kTriggerAimed{35, 176};
constexpr Vec2 kNozzle{9, 207};

Vec2 design(Vec2 p) { return {p.x * sx(), p.y * sy()}; }

}  // namespace

SprayBottle SprayBottle::build(eng::Node* parent, Vec2 at, int z, Vec2 sprayParked) {
  SprayBottle b;
  b.bottle = eng::Sprite::create(kAtRest);
  b.bottle->setPosition(design(at));
  b.bottle->setScale(sx(), sy());
  parent->addChild(b.bottle, z);

  b.spray = eng::ParticleEmitter::create("cleaningSpray (2).plist");
  // Child positions skip design(), since the bottle's own scale already applies to them.
  b.spray->setPosition(sprayParked);
  b.bottle->addChild(b.spray, -10);

  b.trigger = eng::Sprite::create("handel_use.png");
  b.trigger->setAnchorPoint({0.5f, 1});
  b.trigger->setPosition(kTriggerRest);
  b.trigger->setVisible(false);
  b.bottle->addChild(b.trigger, 0);
  // The rocking is started once here; aim and rest only switch the trigger's visibility.
  b.trigger->runAction(
      eng::repeatForever(eng::sequence({eng::rotateTo(0.3, -10), eng::rotateTo(0.3, 0)})));
  return b;
}

void SprayBottle::aim(Trigger t) {
  bottle->setPicture(kSpraying);
  // InFront needs no change after build, which added the trigger at z 0.
  if (t == Trigger::Behind) trigger->setLocalZOrder(-1);
  trigger->setPosition(kTriggerAimed);
  trigger->setVisible(true);
  spray->setPosition(kNozzle);
  spray->setVisible(true);
}

void SprayBottle::rest() {
  bottle->setPicture(kAtRest);
  trigger->setVisible(false);
}

// One round takes 1.6 s; the return move falls between the two fades, so the hand travels back
// unseen.
eng::Action* hintLoop(Vec2 to, Vec2 back) {
  return eng::repeatForever(eng::sequence({eng::moveTo(1.0, design(to)), eng::fadeOut(0.2),
                                           eng::moveTo(0.2, design(back)), eng::fadeIn(0.2)}));
}
