// The bathroom scenes' own rules, each shown the way a child meets it: when touch comes on, what
// finishes a cleaning step (all of 88, at least 15 of 17, exactly five points left), a move of
// no length, and the girl's sponge riding her bone.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/input.h"
#include "engine/render/render_target.h"
#include "engine/render/sprite.h"
#include "engine/skeleton/skeleton.h"
#include "kit/SkeletonSprite.h"
#include "levels/bathroom/BathRoom_Object1.h"
#include "levels/bathroom/BathRoom_Object2.h"
#include "levels/bathroom/Phase1_BathroomClean.h"
#include "levels/bathroom/Phase1_ToiletView.h"
#include "tests/bathroom/scene_fixture.h"

namespace bathroom_test {
namespace {

// --- touch comes on when the scheduler says --------------------------------------------------------

// Seconds after the build until the listener comes on (the first frame that finds it on).
template <class Listener>
double secondsUntilOn(eng::testing::Driver& d, double start, Listener* l) {
  while (!l->isEnabled() && d.time() - start < 5) d.frames(1);
  return d.time() - start;
}

TEST(BathroomTouchOn, TheTubsOpeningVoiceMovesTouchToTwoSeconds) {
  Built<BathRoom_Object1> tub;
  EXPECT_NEAR(secondsUntilOn(tub.d, tub.start, tub.view->keyListenerObject()), 1.0, 0.02);
  EXPECT_FALSE(tub.view->touchListenerObject()->isEnabled()) << "not at 1.0 s: StartVocal set it again";
  EXPECT_NEAR(secondsUntilOn(tub.d, tub.start, tub.view->touchListenerObject()), 2.0, 0.02);
}

TEST(BathroomTouchOn, TheBasinsOpeningVoiceMovesTouchToOneAndAHalfSeconds) {
  Built<BathRoom_Object2> basin;
  EXPECT_NEAR(secondsUntilOn(basin.d, basin.start, basin.view->keyListenerObject()), 1.0, 0.02);
  EXPECT_FALSE(basin.view->touchListenerObject()->isEnabled());
  EXPECT_NEAR(secondsUntilOn(basin.d, basin.start, basin.view->touchListenerObject()), 1.5, 0.02);
}

// --- the bath tub needs every one of its 88 checkpoints, in each step -------------------------------

// Plays the gel step and takes the sponge.
void toSpongeInHand(Built<BathRoom_Object1>& tub) {
  playTubGel(tub.d);
  ASSERT_EQ(tub.view->currentStep(), 2);
  tub.d.advance(2.3);
  Finger(tub.d, true).down(kTubSpongePick);
}

TEST(BathroomTub, TheSpongeStepEndsOnlyWithAllEightyEightAndClearsTheFlags) {
  Built<BathRoom_Object1> tub;
  toSpongeInHand(tub);
  ASSERT_FALSE(testing::Test::HasFailure());
  Finger f(tub.d, true);
  // Every point but (256, 726), which no other point's stamp reaches.
  constexpr size_t kLeftOut = 84;
  std::vector<Vec2> path;
  for (size_t i = 0; i < 88; ++i)
    if (i != kLeftOut) path.push_back(kTubPoints[i]);
  path.push_back(kTubPoints[0]);
  f.moveThrough(path);
  EXPECT_EQ(tub.view->checkpointSet().flaggedCount(), 87u);
  EXPECT_FALSE(tub.view->checkpointSet().isFlagged(kLeftOut));
  EXPECT_EQ(tub.view->spongeDirtLayer()->clearCount(), 0);
  tub.d.advance(0.5);
  EXPECT_EQ(tub.view->currentStep(), 2) << "87 of 88 does not end the step";

  f.moveThrough({kTubPoints[kLeftOut], kTubPoints[0]});
  EXPECT_EQ(tub.view->spongeDirtLayer()->clearCount(), 1);
  EXPECT_EQ(tub.view->checkpointSet().flaggedCount(), 0u) << "the shower needs all 88 again";
  // The drag is over: the release that follows runs no sponge code.
  tub.d.clearEvents();
  f.up(kTubPoints[0]);
  EXPECT_TRUE(tub.d.events("sound").empty());
  tub.d.advance(0.3);
  EXPECT_EQ(tub.view->currentStep(), 3);
}

TEST(BathroomTub, AShortMoveDrawsNothingAndTestsWhereTheStampWasLast) {
  Built<BathRoom_Object1> tub;
  toSpongeInHand(tub);
  ASSERT_FALSE(testing::Test::HasFailure());
  Finger f(tub.d, true);
  // The first moves are shorter than one unit: no stamp, and the stamp is still parked.
  f.move(kTubSpongePick + Vec2(0.5f, 0));
  f.move(kTubSpongePick + Vec2(0.5f, 0));
  EXPECT_EQ(tub.view->checkpointSet().flaggedCount(), 0u);
  EXPECT_FALSE(tub.d.played("sponge rub.mp3"));
}

TEST(BathroomTub, ABottleLetGoAwayFromTheSpongeComesBackAndPoursNothing) {
  Built<BathRoom_Object1> tub;
  Finger f(tub.d, true);
  tub.d.advance(2.5);
  f.down(kTubBottle);
  ASSERT_NE(tub.d.findPicture("img_bottle_move.png"), nullptr) << "the moving bottle's picture";
  f.move({400, 400});
  f.up({400, 400});
  tub.d.advance(0.45);
  eng::Node* bottle = tub.d.findPicture("BVObj1_shampoo.png");
  ASSERT_NE(bottle, nullptr);
  EXPECT_EQ(bottle->position(), kTubBottle);
  EXPECT_EQ(tub.view->currentStep(), 1);
  EXPECT_FALSE(tub.d.played("shampoo  drop.mp3"));
  // Once poured, the bottle cannot be taken again.
  tub.d.advance(0.2);
  f.down(kTubBottle);
  for (int i = 1; i <= 12; ++i) f.move(kTubBottle + (kTubDropFinger - kTubBottle) * (i / 12.0f));
  f.up(kTubDropFinger);
  ASSERT_EQ(tub.view->currentStep(), 2);
  tub.d.clearEvents();
  const Vec2 pouredAt = bottle->position();
  f.down(pouredAt);
  f.move(pouredAt + Vec2(-100, -100));
  f.up(pouredAt + Vec2(-100, -100));
  EXPECT_FALSE(tub.d.played("Tap Button.mp3"));
}

TEST(BathroomTub, TheShowerHeadStopsAtX434RightOfIt) {
  Built<BathRoom_Object1> tub;
  playTubGel(tub.d);
  playTubSponge(tub.d);
  ASSERT_EQ(tub.view->checkpointSet().flaggedCount(), 0u);
  Finger f(tub.d, true);
  tub.d.advance(1.0);
  f.down(kShowerGrip);
  // Right of 434 the head waits at (434, finger y).
  f.move({600, 300});
  f.move({610, 300});
  eng::Node* shower = tub.d.findPicture("BVObj1_shower.png");
  ASSERT_NE(shower, nullptr);
  EXPECT_NEAR(shower->position().x, 434, 1e-3);
  EXPECT_NEAR(shower->position().y, 300, 1e-3);
  // Left of it the head hangs at finger − (70, 50).
  f.move({100, 300});
  EXPECT_NEAR(shower->position().x, 30, 1e-3);
  EXPECT_NEAR(shower->position().y, 250, 1e-3);
}

// --- the toilet counts at least 15 of 17 and at least 39 of 42 -------------------------------------

struct ThresholdCase {
  const char* name;
  std::vector<Vec2> before;   // stamp places that leave the step short of its threshold
  int countBefore;
  Vec2 last;                  // the stamp place that ends it
};

class BathroomToiletThreshold : public testing::TestWithParam<ThresholdCase> {};

TEST_P(BathroomToiletThreshold, PouringEndsWhenTheCountReachesFifteen) {
  const ThresholdCase& c = GetParam();
  Built<Phase1_ToiletView> toilet;
  Finger f(toilet.d, false);
  toilet.d.advance(2.2);
  f.down(kToiletBottle);
  for (Vec2 stamp : c.before) f.move(stamp - kPourOffset);
  EXPECT_EQ(toilet.view->checkpointCount(), c.countBefore);
  EXPECT_EQ(toilet.view->toiletStep(), Phase1_ToiletView::kPouring);
  f.move(c.last - kPourOffset);
  EXPECT_EQ(toilet.view->toiletStep(), Phase1_ToiletView::kPoured);
  // The touch is cut: the rest of it is not received, and the bottle leaves downwards.
  f.move(kPourPoints[16] - kPourOffset);
  f.up(kPourPoints[16] - kPourOffset);
  EXPECT_EQ(toilet.view->toiletStep(), Phase1_ToiletView::kPoured);
  toilet.d.advance(1.1);
  EXPECT_EQ(toilet.view->toiletStep(), Phase1_ToiletView::kBrushResting) << "the brush comes in";
}

std::vector<Vec2> pourPoints(std::initializer_list<int> indices) {
  std::vector<Vec2> out;
  for (int i : indices) out.push_back(kPourPoints[i]);
  return out;
}

INSTANTIATE_TEST_SUITE_P(
    Counts, BathroomToiletThreshold,
    testing::Values(
        ThresholdCase{"OneAtATime", pourPoints({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}), 14,
                      kPourPoints[14]},
        // One stamp over (818, 410) and (805, 460) carries the count from 14 to 16.
        ThresholdCase{"TwoInOneMove", pourPoints({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 15}),
                      14, {811, 435}},
        // A point counts once, however often the stamp comes back.
        ThresholdCase{"RepeatsCountOnce",
                      pourPoints({0, 0, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 13}), 14,
                      kPourPoints[14]}),
    [](const testing::TestParamInfo<ThresholdCase>& i) { return std::string(i.param.name); });

TEST(BathroomToilet, BrushingEndsAtThirtyNineOfFortyTwoAndTheSubNextArrowPulses) {
  Built<Phase1_ToiletView> toilet;
  Finger f(toilet.d, false);
  playToiletPour(toilet.d);
  ASSERT_EQ(toilet.view->toiletStep(), Phase1_ToiletView::kPoured);
  // Set_Touch_On runs the brush entry, which schedules Set_Touch_On again from inside it: that
  // new one-shot stays scheduled.
  toilet.d.advance(1.05);
  EXPECT_EQ(toilet.view->toiletStep(), Phase1_ToiletView::kBrushResting);
  EXPECT_TRUE(toilet.view->isScheduled(&Phase1_ToiletView::Set_Touch_On));
  toilet.d.advance(1.15);
  EXPECT_FALSE(toilet.view->isScheduled(&Phase1_ToiletView::Set_Touch_On));
  f.down(kToiletBrush);
  // Stamps overlap: the first 30 brush places count 38 points.
  f.moveThrough(fingersFor(kBrushPoints, 30, kBrushOffset));
  EXPECT_EQ(toilet.view->checkpointCount(), 38);
  EXPECT_EQ(toilet.view->toiletStep(), Phase1_ToiletView::kBrushing);
  // Let go and take it again: the count stays, and the brush voice is not repeated.
  f.up(kBrushPoints[29] - kBrushOffset);
  EXPECT_EQ(toilet.view->toiletStep(), Phase1_ToiletView::kBrushResting);
  toilet.d.advance(0.3);
  toilet.d.clearEvents();
  f.down(kToiletBrush);
  EXPECT_TRUE(toilet.d.played("Tap Button.mp3"));
  EXPECT_FALSE(toilet.d.played("CLEAN IT WITH THE BRUSH .mp3"));
  EXPECT_EQ(toilet.view->checkpointCount(), 38);
  f.move(kBrushPoints[31] - kBrushOffset);
  EXPECT_EQ(toilet.view->toiletStep(), Phase1_ToiletView::kClean);
  EXPECT_TRUE(toilet.d.played("VERY NCIE .mp3"));
  EXPECT_EQ(toilet.view->scrubLayer()->clearCount(), 1);
  toilet.d.advance(1.1);
  EXPECT_TRUE(toilet.d.played("PARTICLE.mp3"));
}

// --- the floor ends on the move that finds exactly five points left --------------------------------

TEST(BathroomFloor, TheMoveThatFindsFiveLeftFinishesTheFloorEvenAfterLettingGo) {
  Built<Phase1_BathroomClean> floor;
  Finger f(floor.d, false);
  floor.d.advance(2.1);
  f.down(kMop);
  f.moveThrough(fingersFor(kFloorPoints, 42, kWipeOffset));
  ASSERT_EQ(floor.view->dirtPoints().size(), 5u);
  EXPECT_EQ(floor.view->floorStep(), Phase1_BathroomClean::kMopping) << "tested before the removal";
  f.up({500, 500});
  EXPECT_EQ(floor.view->floorStep(), Phase1_BathroomClean::kMopResting);
  floor.d.advance(0.3);
  f.down(kMop);
  EXPECT_FALSE(floor.d.played("WELL DONE .mp3"));
  // Wherever the mop is then, the first move finishes the floor and removes nothing.
  f.move({900, 700});
  EXPECT_EQ(floor.view->floorStep(), Phase1_BathroomClean::kClean);
  EXPECT_EQ(floor.view->dirtPoints().size(), 5u) << "the last five go with the dirt layer";
  EXPECT_EQ(floor.view->dirtLayer()->clearCount(), 1);
  EXPECT_TRUE(floor.d.played("completion particle.mp3"));
  EXPECT_TRUE(floor.d.played("WELL DONE .mp3"));
  floor.d.advance(2.0);
  EXPECT_FALSE(floor.d.played("YOU DID A GREAT JOB .mp3"));
  floor.d.advance(1.1);
  EXPECT_TRUE(floor.d.played("YOU DID A GREAT JOB .mp3"));
}

TEST(BathroomFloor, AMoveOverSeveralPointsWipesOnlyTheFirstInListOrder) {
  Built<Phase1_BathroomClean> floor;
  Finger f(floor.d, false);
  floor.d.advance(2.1);
  f.down(kMop);
  // The stamp centred between (423, 438) and (493, 423) covers both.
  f.move(Vec2(458, 430) - kWipeOffset);
  const auto& left = floor.view->dirtPoints().points();
  ASSERT_EQ(left.size(), 46u);
  EXPECT_EQ(left.front(), kFloorPoints[1]);
  f.move(Vec2(458, 430) - kWipeOffset + Vec2(2, 0));
  EXPECT_EQ(floor.view->dirtPoints().size(), 45u);
}

// --- a move of no length (decision 2) --------------------------------------------------------------

TEST(BathroomZeroLengthMove, TheToiletStampsOnceAtTheFingerPlusItsOffset) {
  Built<Phase1_ToiletView> toilet;
  Finger f(toilet.d, false);
  toilet.d.advance(2.2);
  const Vec2 stampAt = kToiletBottle + kPourOffset;   // over the dust, left of the bowl
  const int passes = toilet.view->coverLayer()->passCount();
  EXPECT_GT(toilet.view->coverLayer()->pixelAt(int(stampAt.x), int(stampAt.y)).a, 0);
  f.down(kToiletBottle);
  f.move(kToiletBottle);  // no length: began and moved at the same point
  EXPECT_EQ(toilet.view->coverLayer()->passCount(), passes + 1);
  EXPECT_EQ(toilet.view->coverLayer()->pixelAt(int(stampAt.x), int(stampAt.y)).a, 0);
  EXPECT_EQ(toilet.view->toiletStep(), Phase1_ToiletView::kPouring);
}

TEST(BathroomZeroLengthMove, TheFloorStampsOnceAndStillWipesThePointUnderIt) {
  Built<Phase1_BathroomClean> floor;
  Finger f(floor.d, false);
  floor.d.advance(2.1);
  f.down(kMop);
  f.move(kMop);  // the stamp lands on (631, 213), over the point (675, 256)
  const auto& left = floor.view->dirtPoints().points();
  EXPECT_EQ(left.size(), 46u);
  EXPECT_EQ(std::count(left.begin(), left.end(), kFloorPoints[18]), 0);
  const Vec2 stampAt = kMop + kWipeOffset;
  EXPECT_EQ(floor.view->dirtLayer()->pixelAt(int(stampAt.x), int(stampAt.y)).a, 0);
}

// --- the mirrored girl holds the sponge on bone "21" ------------------------------------------------

TEST(BathroomGirl, TheSpongeRidesBone21OfTheMirroredGirl) {
  Built<BathRoom_Object1> tub;
  eng::SkeletonNode* girl = tub.view->girlNode();
  ASSERT_NE(girl, nullptr);
  eng::SkeletonBone* bone = girl->findBone("21");
  ASSERT_NE(bone, nullptr) << "Girl.json needs the bone \"21\"";
  SkeletonSprite* hand = tub.view->girlHandSprite();
  ASSERT_NE(hand, nullptr);
  EXPECT_LT(girl->scaleX(), 0) << "mirrored";
  EXPECT_EQ(hand->opacity(), 0);
  EXPECT_EQ(tub.view->handSpriteSponge()->parent(), hand);
  auto* goggle = girl->findSlot("Goggle");
  ASSERT_NE(goggle, nullptr);
  EXPECT_EQ(goggle->colour().a, 0);

  // Through the girl's lift of the sponge and her loop, the hand copies the bone every frame:
  // its world position, its own rotation (negated) and its own scales, crossed. (An animation
  // set by a timer poses the bone after the copy; the hand catches up in the next frame.)
  std::vector<Vec2> spongeOnScreen;
  int compared = 0;
  for (int frame = 0; frame < 150; ++frame) {
    tub.d.frames(1);
    if (girl->currentEntry(1).start > tub.d.time() - 1.5 / 60) continue;
    ++compared;
    ASSERT_NEAR(hand->position().x, bone->worldX(), 1e-3) << "frame " << frame;
    ASSERT_NEAR(hand->position().y, bone->worldY(), 1e-3);
    ASSERT_NEAR(hand->rotation(), -bone->rotation(), 1e-3);
    ASSERT_NEAR(hand->scaleX(), bone->scaleY(), 1e-4);
    ASSERT_NEAR(hand->scaleY(), bone->scaleX(), 1e-4);
    if (frame % 30 == 0) spongeOnScreen.push_back(tub.d.worldBox(tub.view->handSpriteSponge()).centre());
  }
  EXPECT_GT(compared, 140);
  // Mirrored: the bone's place lies left of the girl's origin on screen, as her arm reaches left.
  const Vec2 boneOnScreen = girl->toWorldSpace({bone->worldX(), bone->worldY()});
  EXPECT_LT(boneOnScreen.x, girl->toWorldSpace({0, 0}).x);
  EXPECT_NEAR(tub.d.worldBox(hand).centre().x, boneOnScreen.x, 1e-2);
  EXPECT_NEAR(tub.d.worldBox(hand).centre().y, boneOnScreen.y, 1e-2);
  // The sponge moves with the animations.
  bool moved = false;
  for (size_t i = 1; i < spongeOnScreen.size(); ++i)
    moved = moved || spongeOnScreen[i].distance(spongeOnScreen[0]) > 1;
  EXPECT_TRUE(moved);
}

}  // namespace
}  // namespace bathroom_test
