// The aquarium's details a child notices along the way: where the hands point, when the brush
// is heard, where the pipe and the can are held, how the level ends.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/particles.h"
#include "engine/render/render_target.h"
#include "engine/render/sprite.h"
#include "engine/ui/menu.h"
#include "tests/aquarium/aquarium_play.h"

namespace aquarium_test {
namespace {

// Plays the aquarium's five steps by touches and, at chosen moments, checks where pictures stand,
// what shows and what is heard. Touches and waits go through play, time through driver; the nodes
// are then looked up by picture file name or through view(). A step opens only once the one before
// it is finished, so tests of later steps play the earlier ones first, in their own body or in
// SetUp. This constant is the presenting hand's place while it is drawn back; otherwise it stands
// 160 further left.
constexpr Vec2 kPresentingHandOut{1108 + kOffset, 416};

// --- the build ------------------------------------------------------------------------------------

TEST_F(AquariumTest, BuildShowsTheDirtyTankWithEverythingWaitingRightOfItsPlace) {
  auto screens = driver.analytics();
  ASSERT_FALSE(screens.empty());
  EXPECT_EQ(screens.back(), "Snugloft :: AquariumCleanView");
  EXPECT_FLOAT_EQ(view()->scaleX(), 0.8f);
  EXPECT_FLOAT_EQ(picture("AquariumClean_Ipad.png")->scaleX(), 1.25f);
  EXPECT_EQ(picture("Setting_Level.png")->position(), Vec2(50 - 0.9f * kOffset, 720));
  EXPECT_EQ(picture("Setting_Next.png")->position(), Vec2(100000, 100000));
  EXPECT_EQ(picture("GardenViewHand.png")->position(), kPresentingHandOut);
  // Tools and decorations start to the right of their homes, by amounts of their own: the can by
  // 160, the pipe by 220, the decorations by 180. The homes are the places they return to after a
  // release.
  EXPECT_EQ(picture("AquariumClean_penal.png")->position(), Vec2(1200 + kOffset, 423));
  EXPECT_EQ(picture("AquariumClean_Fish_Food_can.png")->position(),
            Vec2(980.23f + kOffset + 160, 381.89f));
  EXPECT_EQ(picture("AquariumClean_Pipe.png")->position(), Vec2(1022.22f + kOffset + 220, 407.91f));
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(view()->decoration(i)->position(), kDecorationHomes[i] + Vec2(180, 0)) << i;
  EXPECT_EQ(picture("AquariumClean_fishbowl_5.png")->localZOrder(), 25);
  EXPECT_EQ(picture("AquariumClean_fishbowl_3.png")->opacity(), 0);
  EXPECT_EQ(picture("AquariumClean_fishbowl_4.png")->opacity(), 0);
  EXPECT_EQ(view()->dirtLayer()->localZOrder(), 25);
  for (const char* e : {"bubble.plist", "waterPipe.plist", "foodFromCan.plist"})
    EXPECT_FALSE(static_cast<eng::ParticleEmitter*>(picture(e))->isActive()) << e;
  // Two nodes share this picture file, so the index tells them apart: 0 is the pointer towards the
  // drop zone, 1 the tap hand.
  EXPECT_EQ(picture("Indication_Hand.png", 0)->opacity(), 0);
  EXPECT_EQ(picture("Indication_Hand.png", 1)->opacity(), 0);
}

// --- step 1 ---------------------------------------------------------------------------------------

TEST_F(AquariumTest, TakingTheBrushPointsAtTheTankAndItIsHeardAtMostOnceInOneAndAHalfSeconds) {
  play.waitForStep(1);
  play.down(kBrushGrip);
  auto* pointer = picture("Indication_Hand.png", 0);
  EXPECT_EQ(pointer->opacity(), 255);
  EXPECT_EQ(picture("Indication_Hand.png", 1)->opacity(), 0);  // the tap hand
  EXPECT_FALSE(picture("Setting_Level.png")->isVisible());
  driver.advance(0.6);
  EXPECT_EQ(picture("GardenViewHand.png")->position(), kPresentingHandOut);

  // Rubbing on and on over the glass: one brush sound, then the next 1.5 s later.
  const Vec2 a{300, 200}, b{340, 200};
  for (int i = 0; i < 15; ++i) play.move(i % 2 ? a : b);   // half a second, two frames a move
  EXPECT_EQ(play.count("brush.mp3"), 1);
  EXPECT_EQ(pointer->opacity(), 0);
  // 36 moves of two frames are 72 frames, or 1.2 s. With the first half second that makes 1.7 s:
  // past the second sound at 1.5 s but short of a third at 3.0 s, so the count must be exactly 2.
  for (int i = 0; i < 36; ++i) play.move(i % 2 ? a : b);   // past 1.5 s
  EXPECT_EQ(play.count("brush.mp3"), 2);

  play.up(b);
  driver.advance(0.5);
  EXPECT_EQ(picture("AquariumClean_Brush.png")->position(), Vec2(924.29f + kOffset, 492.71f));
  EXPECT_EQ(picture("GardenViewHand.png")->position(), kPresentingHandOut - Vec2(160, 0));
  // Now 0.7 s after the release, the 0.6 s in which no tool can be taken are over: the tap hand
  // invites again, and Level is back after being hidden during the drag.
  driver.advance(0.2);
  EXPECT_EQ(picture("Indication_Hand.png", 1)->opacity(), 255);
  EXPECT_TRUE(picture("Setting_Level.png")->isVisible());
}

// --- step 2 ---------------------------------------------------------------------------------------

TEST_F(AquariumTest, ThePipeHangsAtHeightFiveNinetyAndTankLayerFiveComesInFrontWhilePouring) {
  play.waitForStep(1);
  play.brushAll();
  play.waitForStep(2);
  play.down(kPipeGrip);
  auto* pipe = picture("AquariumClean_Pipe.png");
  auto* water = picture("waterPipe.plist");
  // Only the finger's x moves the pipe, its y stays at 590. The stream keeps 200 to the left and
  // 10 above, so a pipe at x 600 pours from (400, 600).
  EXPECT_EQ(pipe->position(), Vec2(kPipeGrip.x, 590));
  EXPECT_EQ(water->position(), Vec2(kPipeGrip.x - 200, 600));
  auto* pointer = picture("Indication_Hand.png", 0);  // sways about the drop zone
  EXPECT_FLOAT_EQ(pointer->position().y, 600.55f);
  EXPECT_LE(std::abs(pointer->position().x - 422), 100);
  auto* front = picture("AquariumClean_fishbowl_5.png");
  EXPECT_EQ(front->localZOrder(), 25);
  play.move({600, 300});
  EXPECT_EQ(pipe->position(), Vec2(600, 590));
  EXPECT_EQ(water->position(), Vec2(400, 600));
  // At x 600 the pipe is over the tank and the front picture rises from 25 to 46. At 960 it must
  // drop back at once, with the finger still down.
  EXPECT_EQ(front->localZOrder(), 46);
  play.move({960, 300});
  EXPECT_EQ(front->localZOrder(), 25);
  play.up({960, 300});
}

// --- step 3 ---------------------------------------------------------------------------------------

TEST_F(AquariumTest, TheHiddenDoneButtonTakesNoTapWhileADecorationIsCarried) {
  play.waitForStep(1);
  play.brushAll();
  play.waitForStep(2);
  play.refill();
  play.waitForStep(3);
  play.decorate(0);
  // Done ignores taps until one decoration is in the tank, so without this check the refused tap
  // below would prove nothing.
  ASSERT_EQ(view()->doneItem()->opacity(), 255);
  play.down(kDecorationHomes[1]);
  play.move(kDecorationHomes[1] + Vec2(-100, 0));
  ASSERT_EQ(view()->toolInHand(), AquariumCleanView::kPanelDecoration);
  play.down(kDoneButton, 1);  // a second finger on the hidden Done
  play.up(kDoneButton, 1);
  EXPECT_FALSE(view()->decorationDone());
  EXPECT_FALSE(driver.played("WOW THIS LOOKS SO NICE .mp3"));
  play.up(kDecorationHomes[1] + Vec2(-100, 0));
}

// --- step 4 ---------------------------------------------------------------------------------------

class FishSwim : public AquariumTest {
 protected:
  void SetUp() override {
    AquariumTest::SetUp();
    play.waitForStep(1);
    play.brushAll();
    play.waitForStep(2);
    play.refill();
    play.waitForStep(3);
    play.decorate(0);
    play.tap(kDoneButton);
    play.waitForStep(4);
  }
};

TEST_F(FishSwim, ADroppedFishJumpsIntoTheWaterCrossesOnceThenSwimsWallToWall) {
  play.carry(kFishHomes[0], kOverWater);
  auto* fish = view()->swimmer(0);
  ASSERT_NE(fish, nullptr);
  EXPECT_GE(fish->localZOrder(), 10);
  EXPECT_LE(fish->localZOrder(), 14);
  EXPECT_FLOAT_EQ(fish->scaleY(), 0.7f);
  // The jump ends at a depth between 201.23 and 404 and leaves x alone; the crossing to the wall
  // starts only after it.
  driver.advance(0.45);
  EXPECT_GE(fish->position().y, 201.23f - 0.01f);
  EXPECT_LE(fish->position().y, 404 + 0.01f);
  EXPECT_FLOAT_EQ(fish->position().x, kOverWater.x);
  driver.advance(1.65);  // the first crossing to the left wall, then it turns
  EXPECT_FLOAT_EQ(fish->position().x, 120);
  EXPECT_FLOAT_EQ(fish->scaleX(), -0.7f);
  // One leg of 7 to 9 s to the far wall, then it turns back.
  int frames = 0;
  // The sign of the x scale shows the turn, as the picture is mirrored while the fish swims right.
  // The limit of 552 frames ends the loop if the fish never turns; the scale check below then
  // fails.
  while (fish->scaleX() < 0 && frames < 60 * 9.2) { driver.frames(1); ++frames; }
  EXPECT_GT(frames, 60 * 7);
  driver.advance(0.1);  // the turn takes 0.1 s
  EXPECT_FLOAT_EQ(fish->scaleX(), 0.7f);
  // The leg from 120 to 708 is 588 points in 7 to 9 s, on average at most 84 a second. In the 0.1
  // s after the flip the fish may already be some 8 points on its way back, hence the tolerance of
  // 10.
  EXPECT_NEAR(fish->position().x, 708, 10);
  EXPECT_GE(fish->position().y, 201.23f - 0.01f);
  EXPECT_LE(fish->position().y, 404 + 0.01f);
}

// --- step 5 ---------------------------------------------------------------------------------------

class FeedingStep : public AquariumTest {
 protected:
  // The fifth fish ends step 4 by itself, so Done is tapped only for the decorations. The fish are
  // dropped 40 apart, from 0 to 160 right of kOverWater.
  void SetUp() override {
    AquariumTest::SetUp();
    play.waitForStep(1);
    play.brushAll();
    play.waitForStep(2);
    play.refill();
    play.waitForStep(3);
    play.decorate(0);
    play.tap(kDoneButton);
    play.waitForStep(4);
    for (int i = 0; i < 5; ++i) play.chooseFish(i, kOverWater + Vec2(40.0f * i, 0));
    play.waitForStep(5);
  }
};

// A finger place and where it must put the can and the food. Over the tank the can stays within x
// 283 to 744 and no lower than y 680; the food is 123 to its left and 71 below, but no lower than
// 610. A finger at y 650 therefore gives 680 and 610, not 609.
struct HoldCase { Vec2 finger; Vec2 can; Vec2 food; };

TEST_F(FeedingStep, TheTippedCanIsHeldOverTheTank) {
  const HoldCase cases[] = {
      {{500, 650}, {500, 680}, {377, 610}},
      {{500, 700}, {500, 700}, {377, 629}},
      {{290, 600}, {290, 680}, {167, 610}},
      {{200, 700}, {283, 700}, {160, 629}},
      {{800, 700}, {744, 700}, {621, 629}},
  };
  play.down(kCanGrip);
  auto* can = picture("AquariumClean_Fish_Food_can.png");
  auto* food = picture("foodFromCan.plist");
  play.move({700, 500});  // not over the tank yet: the can follows the finger
  EXPECT_EQ(can->position(), Vec2(700, 500));
  EXPECT_EQ(food->position(), Vec2(577, 429));
  EXPECT_FLOAT_EQ(can->rotation(), -90);
  for (const auto& c : cases) {
    play.move(c.finger);
    EXPECT_EQ(can->position(), c.can) << c.finger.x << "," << c.finger.y;
    EXPECT_EQ(food->position(), c.food) << c.finger.x << "," << c.finger.y;
  }
  EXPECT_TRUE(driver.played("seed put in aquarium.mp3"));
  play.up({800, 700});
  driver.advance(0.5);
  EXPECT_FLOAT_EQ(can->rotation(), 0);
  EXPECT_EQ(can->position(), Vec2(980.23f + kOffset, 381.89f));
}

TEST_F(FeedingStep, TheLevelEndsWithTheCanLeavingABurstAndAPulsingLevelButton) {
  play.feed(5.5, false);
  auto* level = picture("Setting_Level.png");
  EXPECT_FALSE(level->isVisible());
  // Pellets fall from the stream into the tank and sink to the floor.
  for (int n = 0; n < 5; ++n) {
    auto* pellet = view()->pellet(n);
    ASSERT_NE(pellet, nullptr);
    EXPECT_GE(pellet->localZOrder(), 5);
    EXPECT_LE(pellet->localZOrder(), 10);
  }
  // The finger is still down, as feed was told not to lift it, so 5.5 s and 6.0 s add up to 11.5 s
  // of feeding. That covers ten pellets and the tick that ends the level; the end itself, not a
  // release, sends the can away and shows Level again.
  driver.advance(6.0);
  ASSERT_TRUE(view()->feedingDone());
  EXPECT_TRUE(level->isVisible());
  EXPECT_FALSE(static_cast<eng::ParticleEmitter*>(picture("foodFromCan.plist"))->isActive());
  EXPECT_EQ(picture("foodFromCan.plist")->position(), Vec2(100000, 100000));
  driver.advance(0.6);
  EXPECT_EQ(picture("AquariumClean_Fish_Food_can.png")->position(),
            Vec2(980.23f + kOffset + 200, 381.89f));
  EXPECT_GT(level->runningActionCount(), 0);
  // A tick still running would raise the count within these two seconds.
  driver.advance(2.0);
  EXPECT_EQ(view()->fishCount(), 11);  // later ticks do nothing
}

}  // namespace
}  // namespace aquarium_test
