// The cleaning mechanics the bathroom added to the kit (and the kitchen and aquarium share): the
// two stamp walks, the checkpoint rules and the point list, on a bare layer.
#include <gtest/gtest.h>

#include "engine/render/render_target.h"
#include "engine/render/sprite.h"
#include "engine/testing/driver.h"
#include "kit/CheckpointSet.h"
#include "kit/DirtLayer.h"
#include "kit/StampWalk.h"

namespace {

using eng::Vec2;

struct WalkCase {
  const char* name;
  StampWalkOrder order;
  Vec2 previous, current;
  int stamps;          // how many the walk draws
  Vec2 lastAt;         // where the stamp stands afterwards (offset (5, 7) included)
};

class StampWalkTest : public testing::TestWithParam<WalkCase> {};

TEST_P(StampWalkTest, DrawsOneStampPerUnitAndLeavesTheStampWhereItDrewLast) {
  const WalkCase& c = GetParam();
  eng::testing::Driver d;
  auto* layer = eng::Layer::create();
  auto* dirt = eng::RenderTarget::create(64, 64);
  auto* stamp = eng::Sprite::create("DummyPoint.png");
  layer->addChild(dirt);
  layer->addChild(stamp);
  stamp->setPosition({-1, -1});
  const int passes = dirt->passCount();
  EXPECT_EQ(walkStamp(dirt, stamp, c.current, c.previous, {c.order, {5, 7}, true}), c.stamps);
  EXPECT_EQ(dirt->passCount(), passes + 1) << "one pass, stamps or not";
  EXPECT_NEAR(stamp->position().x, c.lastAt.x, 1e-4);
  EXPECT_NEAR(stamp->position().y, c.lastAt.y, 1e-4);
}

constexpr auto kForward = StampWalkOrder::ForwardSkippingShortMoves;
constexpr auto kBackward = StampWalkOrder::BackwardEndingOnCurrent;

INSTANTIATE_TEST_SUITE_P(
    Walks, StampWalkTest,
    testing::Values(
        // Forward, i = 0 .. int(d) − 1 from the current point: the last stamp sits next to the
        // previous point; one unit or less draws nothing.
        WalkCase{"ForwardTen", kForward, {10, 0}, {0, 0}, 10, {9 + 5, 7}},
        WalkCase{"ForwardOneAndAHalf", kForward, {1.5f, 0}, {0, 0}, 1, {5, 7}},
        WalkCase{"ForwardOne", kForward, {1, 0}, {0, 0}, 0, {-1, -1}},
        WalkCase{"ForwardNone", kForward, {3, 3}, {3, 3}, 0, {-1, -1}},
        // Backward, i = n .. 0: it ends on the current point; no length gives one stamp there.
        WalkCase{"BackwardTen", kBackward, {10, 0}, {0, 0}, 11, {5, 7}},
        WalkCase{"BackwardHalf", kBackward, {0.5f, 0}, {0, 0}, 1, {5, 7}},
        WalkCase{"BackwardNone", kBackward, {3, 3}, {3, 3}, 1, {8, 10}}),
    [](const testing::TestParamInfo<WalkCase>& i) { return std::string(i.param.name); });

TEST(CheckpointSetTest, FlagsMeetBoxesAndCountsHeldPositionsOnce) {
  eng::testing::Driver d;
  auto* layer = eng::Layer::create();
  const Vec2 places[3] = {{100, 100}, {120, 100}, {300, 300}};
  CheckpointSet set;
  set.build(layer, "DummyPoint.png", places, 3, 1, 0);   // 10 × 10 stand-ins
  // A box that touches the first checkpoint's edge meets it; the position rule needs the centre.
  const eng::Rect stamp{85, 90, 10, 20};                  // x 85..95 meets 95..105
  int met = 0;
  EXPECT_EQ(set.flagMeeting(stamp, [&](size_t) { ++met; }), 1u);
  EXPECT_TRUE(set.isFlagged(0));
  EXPECT_EQ(set.flagMeeting(stamp, [&](size_t) { ++met; }), 1u);
  EXPECT_EQ(met, 2) << "a flagged checkpoint still reports the meeting";
  EXPECT_EQ(set.countHeld(stamp), 0);
  EXPECT_EQ(set.countHeld({95, 95, 30, 10}), 2);
  EXPECT_TRUE(set.at(0)->isVisible());
  EXPECT_EQ(set.at(0)->position(), CheckpointSet::kParked);
  EXPECT_EQ(set.countHeld({95, 95, 30, 10}), 0) << "counted once: shown and parked";
  set.clearFlags();
  EXPECT_EQ(set.flaggedCount(), 0u);
}

TEST(CheckpointSetTest, TheRectangleFormFlagsItsSquaresWithoutAnyPicture) {
  eng::testing::Driver d;
  const Vec2 corners[3] = {{100, 100}, {120, 100}, {300, 300}};
  CheckpointSet set;
  set.buildBoxes(corners, 3, {5, 5});
  ASSERT_EQ(set.size(), 3u);
  EXPECT_EQ(set.box(1), (eng::Rect{120, 100, 5, 5})) << "the corner is the lower left one";
  // Touching an edge meets; every square is needed before the set is done.
  EXPECT_EQ(set.flagMeeting({90, 90, 10, 10}), 1u);
  EXPECT_EQ(set.flagMeeting({104, 104, 17, 2}), 2u) << "one box meets two squares";
  EXPECT_FALSE(set.allFlagged());
  EXPECT_EQ(set.countHeld({0, 0, 1000, 1000}), 0) << "no visibility to keep a record in";
  EXPECT_EQ(set.flagMeeting({305, 305, 1, 1}), 3u);
  EXPECT_TRUE(set.allFlagged());
  set.clearFlags();
  EXPECT_EQ(set.flaggedCount(), 0u);
}

TEST(BakeDirtTest, DrawsThePicturesOnceThenPutsThemOutOfSightAsAsked) {
  eng::testing::Driver d;
  struct Case {
    BakedPicture after;
    float scale;
    int z;
    bool visible;
  };
  const Case cases[] = {{BakedPicture::Shrunk, 0, 4, true},
                        {BakedPicture::SentBehind, 1, -20, true},
                        {BakedPicture::Hidden, 1, 4, false}};
  for (const Case& c : cases) {
    auto* layer = eng::Layer::create();
    auto* dust = eng::Sprite::create("DummyPoint.png");
    layer->addChild(dust, 4);
    auto* dirt = bakeDirt(layer, 7, {dust}, c.after);
    EXPECT_EQ(dirt->parent(), layer);
    EXPECT_EQ(dirt->localZOrder(), 7);
    EXPECT_EQ(dirt->passCount(), 1) << "drawn once";
    EXPECT_EQ(dust->scaleX(), c.scale);
    EXPECT_EQ(dust->localZOrder(), c.z);
    EXPECT_EQ(dust->isVisible(), c.visible);
  }
}

TEST(DirtPointsTest, WipesOnlyTheFirstCoveredPointInListOrder) {
  DirtPoints points;
  points.assign({{10, 10}, {50, 50}, {12, 12}});
  EXPECT_TRUE(points.wipeFirstInside({0, 0, 20, 20}));
  EXPECT_EQ(points.points(), (std::vector<Vec2>{{50, 50}, {12, 12}}));
  EXPECT_FALSE(points.wipeFirstInside({200, 200, 5, 5}));
  EXPECT_EQ(points.size(), 2u);
}

}  // namespace
