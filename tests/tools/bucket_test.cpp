// The bucket layer's steps as a child meets them: the pour (let go and taken again, a move of no
// length), the dip (moves outside the water, the 83rd event inside), the bubbles (only when fully
// shown, one a tap, the lower number first where they overlap, nothing after the fourth) and
// their drift under scripted randomness.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/actions/action.h"
#include "engine/input/input.h"
#include "engine/platform/random.h"
#include "engine/render/particles.h"
#include "tests/tools/scene_fixture.h"

namespace tools_test {
namespace {

int count(const eng::testing::Driver& d, const std::string& file) {
  const auto sounds = d.soundsPlayed();
  return int(std::count(sounds.begin(), sounds.end(), file));
}

// The floor swept, then `draws` handed to the bucket's build (its bubbles' drifts draw first);
// returns when the bucket's touch is on.
Phase3_BucketView* openBucket(eng::testing::Driver& d, std::vector<uint32_t> draws = {}) {
  d.advance(1.1);
  sweepFloor(d);
  if (!draws.empty()) eng::RandomControl::scriptRandom32(std::move(draws));
  d.advance(2.3);
  return bucketOf(d);
}

TEST(BucketPour, ALetGoSendsTheBottleHomeKeepsWhatWasPouredAndEveryMoveCounts) {
  Built<Floor_Cleaning> floor;
  eng::testing::Driver& d = floor.d;
  Phase3_BucketView* bucket = openBucket(d);
  ASSERT_NE(bucket, nullptr);
  d.clearEvents();
  d.backKey();
  EXPECT_TRUE(d.soundsPlayed().empty()) << "the back key does nothing here";

  // A first move of no length counts the spots under the stamp where it waits, over the water.
  Finger f(d, 0, kFlat);
  f.down(Phase3_BucketView::kBottleHome);
  EXPECT_EQ(d.soundsPlayed(), std::vector<std::string>{"Tap Button.mp3"});
  EXPECT_FALSE(floor.view->buttons().level->isVisible()) << "the floor's buttons hide while a tool is held";
  f.move(Phase3_BucketView::kBottleHome);
  EXPECT_GT(bucket->poured(), 0);
  EXPECT_EQ(bucket->stream()->position(), Vec2(10000, 10000)) << "no stream without a move";

  const auto spots = Phase3_BucketView::pourPoints();
  for (size_t i = 0; i < 10; ++i) f.visit(spots[i] - Phase3_BucketView::kPourOffset);
  const int poured = bucket->poured();
  EXPECT_NE(bucket->stream()->position(), Vec2(10000, 10000)) << "the stream follows the pour";
  f.up();
  EXPECT_TRUE(floor.view->buttons().level->isVisible());
  EXPECT_EQ(bucket->stream()->position(), Vec2(10000, 10000));
  d.advance(0.55);
  EXPECT_EQ(bucket->bottleSprite()->position(), Phase3_BucketView::kBottleHome);
  EXPECT_EQ(bucket->poured(), poured) << "what was poured stays";
  EXPECT_NE(bucket->dirt(), nullptr);
}

TEST(BucketDip, MovesOutsideTheWaterChangeNothingAndThe83rdEventInsideEndsTheDip) {
  Built<Floor_Cleaning> floor;
  eng::testing::Driver& d = floor.d;
  openBucket(d);
  pourCleaner(d);
  d.advance(1.3);
  Phase3_BucketView* bucket = bucketOf(d);
  Finger f(d, 0, kFlat);
  f.down(Phase3_BucketView::kMopHome);
  ASSERT_TRUE(bucket->dipping());
  f.glide(Phase3_BucketView::kMopHome + Vec2(-200, 150), 10);   // the head above the water
  EXPECT_EQ(bucket->foamSprite()->opacity(), 0);
  // 82 events in the water, however small: 246, and the mop still in hand; the water sound is
  // spaced by the background, one each 0.42 s.
  d.clearEvents();
  f.move(dipFinger());
  for (int i = 1; i < 82; ++i) f.move(dipFinger() + Vec2(float(i % 2) * 0.2f, 0));
  EXPECT_EQ(bucket->foamSprite()->opacity(), 246);
  EXPECT_TRUE(bucket->dipping());
  EXPECT_EQ(count(d, "Mop dip in water.mp3"), 4) << "82 frames: at 0, 0.43, 0.87 and 1.3 s";
  EXPECT_EQ(playedAt(d, "POP THE BUBBLE .mp3"), -1);
  // Out of the water and back: nothing; the 83rd event inside ends it.
  f.move(dipFinger() + Vec2(0, 200));
  EXPECT_EQ(bucket->foamSprite()->opacity(), 246);
  EXPECT_TRUE(bucket->dipping());
  d.clearEvents();
  f.move(dipFinger());
  EXPECT_FALSE(bucket->dipping());
  EXPECT_EQ(d.soundsPlayed(), (std::vector<std::string>{"POP THE BUBBLE .mp3", "particle 1.mp3"}));
  EXPECT_GT(bucket->mopSprite()->runningActionCount(), 0) << "the mop slides away";
  const Vec2 before = bucket->mopSprite()->position();
  f.move(dipFinger() + Vec2(-50, 0));
  EXPECT_EQ(bucket->mopSprite()->position().y, before.y) << "no longer the finger's";
  d.advance(0.55);
  EXPECT_EQ(bucket->foamSprite()->opacity(), 255);
}

// Bubbles 1 and 2 sent to the same place in the same time, so that they overlap once shown.
const std::vector<uint32_t> kOverlapping = {0xFFFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 0x80000000u,
                                            0, 0, 0, 0};

eng::Rect overlap(const eng::Rect& a, const eng::Rect& b) {
  const float x0 = std::max(a.origin.x, b.origin.x), y0 = std::max(a.origin.y, b.origin.y);
  const float x1 = std::min(a.origin.x + a.size.width, b.origin.x + b.size.width);
  const float y1 = std::min(a.origin.y + a.size.height, b.origin.y + b.size.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

TEST(BucketBubbles, PopOnlyWhenFullyShownOneATapTheLowerNumberFirstAndNothingAfterTheFourth) {
  Built<Floor_Cleaning> floor;
  eng::testing::Driver& d = floor.d;
  Phase3_BucketView* bucket = openBucket(d, kOverlapping);
  // Not yet shown (opacity 0): a tap on a bubble does nothing, though the bucket's touch is on.
  d.clearEvents();
  eng::Sprite* second = bucket->bubble(1);
  ASSERT_FALSE(second->boundingBox().intersects(bucket->bottleSprite()->boundingBox()));
  d.tap(onBubble(second));
  EXPECT_TRUE(d.soundsPlayed().empty());
  pourCleaner(d);
  d.advance(1.3);
  dipMop(d, 83);
  whenTrue(d, [&] { return bucket->bubble(3)->opacity() == 255; });
  EXPECT_TRUE(bucket->sceneInput().touch->isEnabled());

  // Bubbles 1 and 2 overlap: each tap there pops one, bubble 1 first.
  const eng::Rect both = overlap(bucket->bubble(0)->boundingBox(), bucket->bubble(1)->boundingBox());
  ASSERT_GT(both.size.width, 20);
  ASSERT_GT(both.size.height, 20);
  const Vec2 middle{both.origin.x + both.size.width / 2, both.origin.y + both.size.height / 2};
  d.clearEvents();
  d.tap(middle);
  EXPECT_EQ(bucket->bubble(0)->opacity(), 0);
  EXPECT_EQ(bucket->bubble(1)->opacity(), 255);
  d.tap(middle);
  EXPECT_EQ(bucket->bubble(1)->opacity(), 0);
  EXPECT_EQ(count(d, "Bubble pop.mp3"), 2);
  const auto poppedBursts = d.findAll([](eng::Node* n) { return n->resourceName() == "BubbleParticle.plist"; });
  EXPECT_EQ(poppedBursts.size(), 2u);
  d.tap(middle);
  EXPECT_EQ(count(d, "Bubble pop.mp3"), 2) << "a popped bubble stays popped";

  d.tap(onBubble(bucket->bubble(2)));
  d.tap(onBubble(bucket->bubble(3)));
  EXPECT_EQ(count(d, "Bubble pop.mp3"), 4);
  const double fourth = d.time() - 2.0 / 60;
  for (int i = 0; i < 4; ++i) d.tap(onBubble(bucket->bubble(i)));
  EXPECT_EQ(count(d, "Bubble pop.mp3"), 4) << "nothing after the fourth";
  EXPECT_GT(whenTrue(d, [&] { return bucketOf(d) == nullptr; }), 0);
  EXPECT_NEAR(playedAt(d, "CLEAN THE FLOOR .mp3", fourth) - fourth, 2.5, 1.0 / 60 + 1e-6);
  d.advance(3);
  EXPECT_EQ(count(d, "CLEAN THE FLOOR .mp3"), 1) << "one closing";
}

// The drift's duration t = v · 4.0 / 4294967295.0 + 6.0 is kept in double (a float would round
// 6.0000000009 to 6); the target is the other edge, at a height r = v / 2^32 of the way up, whose
// lowest point is 112 + my going left and 112 − my going right.
double driftTime(eng::Sprite* bubble) {
  const auto actions = bubble->runningActions();
  return actions.size() == 1 ? actions[0]->duration() : -1;
}

TEST(BucketBubbles, DriftToTheOtherEdgeInDoublePrecisionUnderScriptedRandomness) {
  Built<Floor_Cleaning> floor;
  eng::testing::Driver& d = floor.d;
  const uint32_t quarter = 0x40000000u;
  // The build's four drifts (t, r) in bubble order, then the second drifts as they come: bubble 1
  // (after about 6 s), bubble 3 (7 s); the others draw from the generator.
  Phase3_BucketView* bucket = openBucket(
      d, {1, 2 * quarter, 0xFFFFFFFFu, quarter, quarter, 0, 3 * quarter, 0xFFFFFFFFu, 0, 0, 0, 0});
  ASSERT_NE(bucket, nullptr);
  const double opened = playedAt(d, "ADD SOME FLOOR CLEANER .mp3");
  const float edge = 127.6f;   // 2.9 × I5_Width
  struct Drift {
    double t;
    Vec2 target;
  };
  const Drift first[4] = {
      {1 * 4.0 / 4294967295.0 + 6.0, {112 - edge, 112 + 0.5f * 544}},   // from the right half: left
      {10.0, {112 - edge, 112 + 0.25f * 544}},
      {quarter * 4.0 / 4294967295.0 + 6.0, {edge + 912 + 56, 112 - 56}},   // from the left: right
      {3.0 * quarter * 4.0 / 4294967295.0 + 6.0,
       {edge + 912 + 28, (112 - 28) + float(4294967295.0 / 4294967296.0) * (656 + 28 - (112 - 28))}},
  };
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(driftTime(bucket->bubble(i)), first[i].t) << "bubble " << i + 1;
    EXPECT_EQ(bucket->bubble(i)->opacity(), 0);
  }
  EXPECT_NE(driftTime(bucket->bubble(0)), 6.0) << "not rounded through a float";

  // Each drift ends on its target; the next starts from there, towards the other edge.
  eng::Sprite* one = bucket->bubble(0);
  eng::Sprite* three = bucket->bubble(2);
  EXPECT_NEAR(whenTrue(d, [&] { return driftTime(one) == 6.0; }) - opened, 6.0, 1.0 / 60 + 1e-6);
  EXPECT_TRUE(near(one->position(), first[0].target)) << one->position().x << ", " << one->position().y;
  whenTrue(d, [&] { return driftTime(three) == 6.0; });
  EXPECT_TRUE(near(three->position(), first[2].target)) << three->position().x << ", " << three->position().y;
  // Bubble 1 now goes right with r = 0: its lowest point 112; bubble 3 (scale 0.5) goes left,
  // 56 beyond the edge, with its lowest point 112 + 56.
  whenTrue(d, [&] { return driftTime(one) != 6.0; });
  EXPECT_TRUE(near(one->position(), {edge + 912, 112})) << one->position().x << ", " << one->position().y;
  whenTrue(d, [&] { return driftTime(three) != 6.0; });
  EXPECT_TRUE(near(three->position(), {112 - edge - 56, 112 + 56}))
      << three->position().x << ", " << three->position().y;
  EXPECT_EQ(one->opacity(), 0) << "drifting unseen all along";
}

}  // namespace
}  // namespace tools_test
