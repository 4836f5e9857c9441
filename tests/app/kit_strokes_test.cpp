// The cleaning-stroke variants of the tools and laundry levels in the kit: the forward walk that
// skips only still moves, stamps drawn as fresh copies (with or without the stamp itself, upright
// or turned at random), checkpoints counted by parking them and laid out again or by shrinking
// them, and the rub sound spaced by a guard node.
#include <gtest/gtest.h>

#include "engine/actions/action.h"
#include "engine/platform/random.h"
#include "engine/render/render_target.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/testing/driver.h"
#include "kit/CheckpointSet.h"
#include "kit/DirtLayer.h"
#include "kit/RubSound.h"
#include "kit/StampWalk.h"

namespace {

using eng::Vec2;

// A dirt layer filled opaque and a stamp of the given alpha, both on a bare layer.
struct Dirt {
  eng::testing::Driver d;
  eng::Layer* layer = eng::Layer::create();
  eng::RenderTarget* dirt = nullptr;
  eng::Sprite* stamp = nullptr;
  explicit Dirt(const char* stampRow) {
    eng::TextureCache::get().loadCatalogueText(stampRow, "kit_strokes_test");
    dirt = eng::RenderTarget::create(64, 64);
    layer->addChild(dirt);
    dirt->clear(1, 1, 1, 1);
    stamp = makeEraserStamp(layer, "KitStrokeStamp.png", 1, -1);
  }
  int alphaAt(int x, int y) { return dirt->pixelAt(x, y).a; }
};

constexpr const char* kOpaqueStamp = "KitStrokeStamp.png\t8\t8\t#ffffff\n";
constexpr const char* kHalfStamp = "KitStrokeStamp.png\t8\t8\t#ffffff80\n";

TEST(StampWalkVariants, TheStillMoveWalkDrawsAMoveOfExactlyOneUnit) {
  Dirt dirt(kOpaqueStamp);
  const StampWalk still{StampWalkOrder::ForwardSkippingStillMoves, {}, false};
  const StampWalk shortMoves{StampWalkOrder::ForwardSkippingShortMoves, {}, false};
  EXPECT_EQ(walkStamp(dirt.dirt, dirt.stamp, {20, 20}, {21, 20}, shortMoves), 0);
  EXPECT_EQ(walkStamp(dirt.dirt, dirt.stamp, {20, 20}, {21, 20}, still), 1);
  EXPECT_EQ(dirt.stamp->position(), Vec2(20, 20)) << "drawn on the current point";
  EXPECT_EQ(walkStamp(dirt.dirt, dirt.stamp, {30, 30}, {30, 30}, still), 0) << "no length";
  EXPECT_EQ(walkStamp(dirt.dirt, dirt.stamp, {30, 30}, {30.5f, 30}, still), 0) << "int(d) = 0";
  EXPECT_EQ(walkStamp(dirt.dirt, dirt.stamp, {40, 20}, {44, 20}, still), 4);
  EXPECT_EQ(dirt.stamp->position(), Vec2(43, 20)) << "next to the previous point, as forward walks end";
  EXPECT_EQ(dirt.dirt->renderNowCount(), 0) << "no immediate render asked";
}

struct DrawCase {
  const char* name;
  StampDraw draw;
  bool stampShown;
  const char* stampRow;
  int alphaLeft;   // at the stamp's place, of 255; one half-alpha stamp leaves about 127
};

class StampDrawTest : public testing::TestWithParam<DrawCase> {};

TEST_P(StampDrawTest, WhatEachStepDraws) {
  const DrawCase& c = GetParam();
  Dirt dirt(c.stampRow);
  dirt.stamp->setVisible(c.stampShown);
  dirt.stamp->setScale(2, 1);   // copies keep the stamp's scale: 16 × 8
  // One step (a move of 1.5 units) on (32, 32).
  EXPECT_EQ(walkStamp(dirt.dirt, dirt.stamp, {32, 32}, {33.5f, 32},
                      {StampWalkOrder::ForwardSkippingShortMoves, {}, true, c.draw}),
            1);
  EXPECT_NEAR(dirt.alphaAt(32, 32), c.alphaLeft, 2);
  EXPECT_NEAR(dirt.alphaAt(39, 32), c.alphaLeft, 2) << "8 right of the place: inside 16 wide";
  EXPECT_EQ(dirt.alphaAt(42, 32), 255) << "outside the stamp";
  EXPECT_EQ(dirt.alphaAt(32, 38), 255);
}

INSTANTIATE_TEST_SUITE_P(
    Draws, StampDrawTest,
    testing::Values(
        DrawCase{"ShownStampErases", StampDraw::Stamp, true, kOpaqueStamp, 0},
        DrawCase{"HiddenStampDrawsNothing", StampDraw::Stamp, false, kOpaqueStamp, 255},
        DrawCase{"FreshCopyOfAHiddenStamp", StampDraw::FreshCopy, false, kOpaqueStamp, 0},
        DrawCase{"FreshCopyOnce", StampDraw::FreshCopy, false, kHalfStamp, 127},
        DrawCase{"FreshCopyThenStampTwice", StampDraw::FreshCopyThenStamp, true, kHalfStamp, 63}),
    [](const testing::TestParamInfo<DrawCase>& i) { return std::string(i.param.name); });

TEST(StampWalkVariants, ARandomTurnTurnsEachCopyByItsOwnDrawAndNeverTheStamp) {
  Dirt dirt(kOpaqueStamp);
  dirt.stamp->setVisible(false);
  dirt.stamp->setScale(2, 1);   // 16 wide, 8 tall; a copy turned by 90 degrees is 8 by 16
  const StampWalk turned{.order = StampWalkOrder::ForwardSkippingShortMoves,
                         .draw = StampDraw::FreshCopy,
                         .copyTurn = CopyTurn::RandomDegrees};
  eng::RandomControl::scriptRandom32({450, 7});   // 450 % 360: a quarter turn
  EXPECT_EQ(walkStamp(dirt.dirt, dirt.stamp, {32, 32}, {33.5f, 32}, turned), 1);
  EXPECT_EQ(dirt.alphaAt(32, 38), 0) << "6 above the place: inside the turned copy";
  EXPECT_EQ(dirt.alphaAt(38, 32), 255) << "6 right of it: outside";
  EXPECT_EQ(dirt.stamp->rotation(), 0) << "the stamp stays upright, and so does its box";
  // An upright walk draws nothing from the random source.
  const StampWalk upright{StampWalkOrder::ForwardSkippingShortMoves, {}, true, StampDraw::FreshCopy};
  EXPECT_EQ(walkStamp(dirt.dirt, dirt.stamp, {12, 12}, {13.5f, 12}, upright), 1);
  EXPECT_EQ(dirt.alphaAt(18, 12), 0) << "6 right: inside the upright copy";
  EXPECT_EQ(eng::random32(), 7u) << "the next scripted value is still there";
}

TEST(CheckpointParking, CountsByPlaceParksAndIsLaidOutAgain) {
  eng::testing::Driver d;
  auto* layer = eng::Layer::create();
  const Vec2 places[4] = {{100, 100}, {100, 100}, {140, 100}, {300, 300}};
  CheckpointSet set;
  set.build(layer, "RtHiddenPoint.png", places, 4, 1, 0);
  const Vec2 park{10000, 100000};
  std::vector<size_t> counted;
  // Two checkpoints on one point count 2; a box that only touches the third does not count it.
  EXPECT_EQ(set.countAndPark({90, 90, 20, 20}, park, [&](size_t i) { counted.push_back(i); }), 2);
  EXPECT_EQ(counted, (std::vector<size_t>{0, 1}));
  EXPECT_EQ(set.at(0)->position(), park);
  EXPECT_FALSE(set.at(0)->isVisible()) << "the place is the record, not the visibility";
  EXPECT_EQ(set.countAndPark({90, 90, 20, 20}, park), 0) << "counted once";
  // Laid out again with only the first three in use: the fourth waits away.
  const Vec2 again[3] = {{100, 100}, {120, 100}, {140, 100}};
  set.layOut(again, 3, {10000, 10000});
  EXPECT_EQ(set.at(3)->position(), Vec2(10000, 10000));
  EXPECT_EQ(set.countAndPark({95, 95, 50, 10}, park), 3);
  EXPECT_EQ(set.countAndPark({0, 0, 1000, 1000}, park), 0) << "the waiting one is out of reach";
}

// The ironing rule: boxes meet, the scale is the record, and the stamp is read afresh for each
// checkpoint, so a count that ends the step by parking the stamp leaves the rest uncounted.
TEST(CheckpointShrinking, CountsMeetingBoxesOnceAndStopsWhenTheStampIsParked) {
  eng::testing::Driver d;
  auto* layer = eng::Layer::create();
  eng::TextureCache::get().loadCatalogueText(kOpaqueStamp, "kit_strokes_test");
  // RtHiddenPoint.png is 10 x 10: boxes x 95 .. 105, 107 .. 117, 121 .. 131, 135 .. 145.
  const Vec2 places[4] = {{100, 100}, {112, 100}, {126, 100}, {140, 100}};
  CheckpointSet set;
  set.build(layer, "RtHiddenPoint.png", places, 4, 1, 0);
  auto* stamp = makeEraserStamp(layer, "KitStrokeStamp.png", 1, -1);   // 8 x 8
  stamp->setPosition({106, 100});   // box x 102 .. 110: meets the first two boxes, not the third
  std::vector<size_t> counted;
  EXPECT_EQ(set.countAndShrink(*stamp, [&](size_t i) { counted.push_back(i); }), 2);
  EXPECT_EQ(counted, (std::vector<size_t>{0, 1}));
  EXPECT_EQ(set.at(0)->scaleX(), 0) << "shrunk: its scale is the record";
  EXPECT_EQ(set.at(0)->position(), Vec2(100, 100)) << "it stays where it was";
  EXPECT_EQ(set.countAndShrink(*stamp), 0) << "counted once";

  // The stamp parked inside a count: the checkpoints after it are not counted in that call.
  set.restoreScale(1);
  stamp->setPosition({119, 100});   // box x 115 .. 123: meets the second and the third
  counted.clear();
  EXPECT_EQ(set.countAndShrink(*stamp, [&](size_t i) {
    counted.push_back(i);
    stamp->setPosition(kStampParked);
  }), 1);
  EXPECT_EQ(counted, (std::vector<size_t>{1}));
  EXPECT_EQ(set.at(2)->scaleX(), 1);
  EXPECT_EQ(set.at(0)->scaleX(), 1) << "restoreScale armed every checkpoint again";
}

TEST(RubGuard, TheSoundWaitsWhileTheGuardRunsAnyAction) {
  eng::testing::Driver d;
  auto* scene = eng::Scene::create();
  auto* guard = eng::Sprite::create("RtHiddenPoint.png");
  scene->addChild(guard);
  d.runScene(scene);
  auto rubs = [&] {
    int n = 0;
    for (const auto& e : d.events("sound")) n += e.details.find("\"rub.mp3\"") != std::string::npos;
    return n;
  };
  EXPECT_TRUE(rubWhenIdle(guard, 0.7f, "rub.mp3"));
  EXPECT_FALSE(rubWhenIdle(guard, 0.7f, "rub.mp3"));
  d.advance(0.65);
  EXPECT_FALSE(rubWhenIdle(guard, 0.7f, "rub.mp3")) << "still inside the 0.7 s";
  d.advance(0.1);
  EXPECT_TRUE(rubWhenIdle(guard, 0.7f, "rub.mp3"));
  EXPECT_EQ(rubs(), 2);
  // Any action of the guard holds it back, a glide home as well as the wait; stopping opens it.
  guard->stopAllActions();
  guard->runAction(eng::moveTo(0.5, {10, 10}));
  EXPECT_FALSE(rubWhenIdle(guard, 0.7f, "rub.mp3"));
  guard->stopAllActions();
  EXPECT_TRUE(rubWhenIdle(guard, 0.7f, "rub.mp3"));
}

}  // namespace
