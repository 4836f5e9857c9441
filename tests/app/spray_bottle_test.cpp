// The spray bottle the window and the mirror tasks share: its trigger rocks from the start and
// shows only while spraying, in front of the bottle or behind it; the spray waits far off until
// the bottle is aimed; the bottle's two pictures; the tools' squash pulse and the hint hand's loop.
#include <gtest/gtest.h>

#include "engine/actions/action.h"
#include "engine/render/particles.h"
#include "engine/render/sprite.h"
#include "kit/SprayBottle.h"
#include "kit/TaskScene.h"
#include "kit_fixture.h"

using namespace apptest;
using eng::Vec2;

namespace {

TEST(SprayBottle, RestsWithItsTriggerHiddenAndSpraysFromItsNozzleOnceAimed) {
  for (SprayBottle::Trigger t : {SprayBottle::Trigger::InFront, SprayBottle::Trigger::Behind}) {
    KitScene k;
    SprayBottle b = SprayBottle::build(k.layer, {775, 250}, 25, {-3000, 500});
    EXPECT_EQ(b.bottle->pictureName(), "sprey_fix.png");
    EXPECT_EQ(b.bottle->position(), Vec2(775, 250));
    EXPECT_EQ(b.bottle->localZOrder(), 25);
    EXPECT_EQ(b.spray->parent(), b.bottle);
    EXPECT_EQ(b.spray->position(), Vec2(-3000, 500));
    EXPECT_TRUE(b.spray->isActive()) << "it emits, out of sight";
    EXPECT_FALSE(b.trigger->isVisible());
    EXPECT_EQ(b.trigger->anchorPoint(), Vec2(0.5f, 1));
    k.driver.advance(0.3);
    EXPECT_NEAR(b.trigger->rotation(), -10, 0.5f) << "it rocks from the start";

    b.aim(t);
    EXPECT_EQ(b.bottle->pictureName(), "clin_botal_use.png");
    EXPECT_TRUE(b.trigger->isVisible());
    EXPECT_EQ(b.trigger->position(), Vec2(35, 176));
    EXPECT_EQ(b.trigger->localZOrder(), t == SprayBottle::Trigger::Behind ? -1 : 0);
    EXPECT_EQ(b.spray->position(), Vec2(9, 207));
    EXPECT_TRUE(b.spray->isVisible());

    b.rest();
    EXPECT_EQ(b.bottle->pictureName(), "sprey_fix.png");
    EXPECT_FALSE(b.trigger->isVisible());
    k.driver.advance(0.3);
    EXPECT_NEAR(b.trigger->rotation(), 0, 0.5f) << "and rocks on unseen";
  }
}

TEST(SprayBottle, ToolsBreatheInWidthAndTheHintHandGlidesFadesAndComesBack) {
  KitScene k;
  auto* towel = eng::Sprite::create("Setting_Level.png");
  auto* hand = eng::Sprite::create("Setting_Level.png");
  hand->setPosition(890, 106);
  k.layer->addChild(towel);
  k.layer->addChild(hand);
  towel->runAction(squashPulse());
  hand->runAction(hintLoop({511, 458}, {800, 130}));
  k.driver.advance(0.2);
  EXPECT_NEAR(towel->scaleX(), 0.9f, 0.01f);
  EXPECT_FLOAT_EQ(towel->scaleY(), 1);
  k.driver.advance(0.8);
  EXPECT_NEAR(hand->position().x, 511, 0.5f);
  EXPECT_NEAR(hand->position().y, 458, 0.5f);
  k.driver.advance(0.2);
  EXPECT_EQ(hand->opacity(), 0);
  k.driver.advance(0.2);
  EXPECT_EQ(hand->position(), Vec2(800, 130)) << "back while unseen";
  k.driver.advance(0.2);
  EXPECT_EQ(hand->opacity(), 255);
  k.driver.advance(1.0);
  EXPECT_NEAR(hand->position().x, 511, 0.5f) << "round again";
  EXPECT_EQ(towel->runningActionCount(), 1) << "the breathing goes on";
}

}  // namespace
