// The kit's erasing options the bedroom brought: the whole-rectangle erase blend, the stamp walk
// that turns each stamp and shows a hidden stamp only for its own draw, the first-meeting
// checkpoint test, a dirt picture parked after baking, and a piece held off the finger. And the
// book room's: the clearing blend, the walk that piles its stamps on the current point, the
// first unflagged meeting, a narrower dirt layer and a second bake of hidden pictures.
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/random.h"
#include "engine/render/render_target.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/testing/driver.h"
#include "kit/CheckpointSet.h"
#include "kit/DirtLayer.h"
#include "kit/DragDrop.h"
#include "kit/StampWalk.h"

namespace {

using eng::Color4B;
using eng::Vec2;

eng::Sprite* block(Color4B straight, int w, int h, Vec2 lowerLeft) {
  std::vector<uint8_t> px(size_t(w) * h * 4);
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = straight.r;
    px[i + 1] = straight.g;
    px[i + 2] = straight.b;
    px[i + 3] = straight.a;
  }
  eng::Texture* t = eng::Texture::fromRgba(px.data(), w, h, "block");
  t->setNearest(true);
  auto* s = eng::Sprite::createWithTexture(t);
  s->setAnchorPoint({0, 0});
  s->setPosition(lowerLeft);
  return s;
}

void paint(eng::RenderTarget* rt, eng::Node* n) {
  rt->begin();
  rt->visit(n);
  rt->end();
}

// Dirt of two kinds side by side (opaque left, half transparent right), then a stamp whose own
// picture is fully transparent over the middle of both.
struct ErasedDirt {
  eng::RenderTarget* rt = nullptr;
  explicit ErasedDirt(eng::BlendFunc blend) {
    rt = eng::RenderTarget::create(40, 20);
    paint(rt, block({200, 120, 40, 255}, 20, 20, {0, 0}));
    paint(rt, block({200, 120, 40, 128}, 20, 20, {20, 0}));
    eng::Sprite* stamp = block({255, 255, 255, 0}, 20, 10, {10, 5});
    stamp->setBlend(blend);
    paint(rt, stamp);
  }
};

TEST(EraseBlend, TheWholeRectangleBlendClearsOpaqueDirtWhateverTheStampPictureIs) {
  eng::testing::Driver d;
  ErasedDirt whole(kEraseWholeRectBlend);
  EXPECT_EQ(whole.rt->pixelAt(15, 10).a, 0) << "opaque dirt under the rectangle is gone";
  EXPECT_NEAR(whole.rt->pixelAt(25, 10).a, 128 * (255 - 128) / 255.0, 2)
      << "half transparent dirt keeps one minus its alpha of itself";
  EXPECT_EQ(whole.rt->pixelAt(5, 10).a, 255) << "outside the stamp nothing changes";
  EXPECT_EQ(whole.rt->pixelAt(15, 2).a, 255);
  EXPECT_NEAR(whole.rt->pixelAt(35, 10).a, 128, 1);

  // The clearing blend takes both kinds off under the rectangle.
  ErasedDirt cleared(kEraseClearBlend);
  EXPECT_EQ(cleared.rt->pixelAt(15, 10).a, 0);
  EXPECT_EQ(cleared.rt->pixelAt(25, 10).a, 0) << "whatever the dirt's alpha";
  EXPECT_EQ(cleared.rt->pixelAt(5, 10).a, 255);
  EXPECT_NEAR(cleared.rt->pixelAt(35, 10).a, 128, 1);

  // The usual blend erases only as much as the stamp picture is opaque: here nothing.
  ErasedDirt usual(kEraseBlend);
  EXPECT_EQ(usual.rt->pixelAt(15, 10).a, 255);
  EXPECT_NEAR(usual.rt->pixelAt(25, 10).a, 128, 1);
}

TEST(StampWalkOptions, EachStampIsTurnedByTheStandardGeneratorAndShownOnlyForItsDraw) {
  eng::testing::Driver d;
  auto* layer = eng::Layer::create();
  auto* dirt = eng::RenderTarget::create(64, 64);
  paint(dirt, block({90, 60, 30, 255}, 64, 64, {0, 0}));
  auto* stamp = eng::Sprite::create("DummyPoint.png");   // 10 × 10
  stamp->setBlend(kEraseWholeRectBlend);
  stamp->setVisible(false);
  layer->addChild(dirt);
  layer->addChild(stamp);
  eng::RandomControl::scriptCrand({725, 10, 359, 361});

  const StampWalk walk{.order = StampWalkOrder::ForwardSkippingShortMoves,
                       .turn = StampTurn::RandomEach, .shownForEachStamp = true};
  EXPECT_EQ(walkStamp(dirt, stamp, {20, 20}, {23.5f, 20}, walk), 3);
  EXPECT_FLOAT_EQ(stamp->rotation(), 359) << "turned to 725, 10, 359 % 360 in turn: the last stays";
  EXPECT_FALSE(stamp->isVisible()) << "hidden again after its draws";
  EXPECT_EQ(dirt->pixelAt(21, 20).a, 0) << "yet drawn, though hidden before and after";

  // A short move draws nothing and turns nothing: the next value waits for the next stamp.
  EXPECT_EQ(walkStamp(dirt, stamp, {40, 40}, {40.5f, 40}, walk), 0);
  EXPECT_FLOAT_EQ(stamp->rotation(), 359);
  EXPECT_EQ(dirt->pixelAt(40, 40).a, 255);

  // Without the options the stamp keeps its angle and a hidden stamp erases nothing.
  stamp->setRotation(0);
  EXPECT_EQ(walkStamp(dirt, stamp, {50, 50}, {53, 50}, {StampWalkOrder::ForwardSkippingShortMoves}), 3);
  EXPECT_FLOAT_EQ(stamp->rotation(), 0);
  EXPECT_EQ(dirt->pixelAt(51, 50).a, 255);
}

TEST(CheckpointFirstMeeting, FindsOnlyTheFirstInOrderAndCanSkipShownOnes) {
  eng::testing::Driver d;
  auto* layer = eng::Layer::create();
  const Vec2 places[3] = {{100, 100}, {108, 100}, {300, 300}};
  CheckpointSet set;
  set.build(layer, "DummyPoint.png", places, 3, 1, 0);   // 10 × 10 boxes
  const eng::Rect stamp{100, 95, 10, 10};                // meets the first two
  EXPECT_EQ(set.firstMeeting(stamp), 0);
  EXPECT_EQ(set.firstMeeting({95, 105, 0, 0}), 0) << "touching a corner meets";
  EXPECT_EQ(set.firstMeeting({0, 0, 5, 5}), -1);
  set.at(0)->setVisible(true);
  EXPECT_EQ(set.firstMeeting(stamp), 0) << "all of them by default";
  EXPECT_EQ(set.firstMeeting(stamp, CheckpointSet::Among::Hidden), 1);
  set.at(1)->setPosition({1e13f, 1e6f});                 // wiped far away
  EXPECT_EQ(set.firstMeeting(stamp, CheckpointSet::Among::Hidden), -1);
  EXPECT_EQ(set.flaggedCount(), 0u) << "it flags nothing";
}

TEST(BakeDirtParked, ThePictureIsParkedAfterItIsDrawn) {
  eng::testing::Driver d;
  auto* layer = eng::Layer::create();
  auto* dust = eng::Sprite::create("DummyPoint.png");
  dust->setPosition({30, 30});
  layer->addChild(dust);
  auto* dirt = bakeDirt(layer, 0, {dust}, BakedPicture::Parked);
  EXPECT_EQ(dust->position(), kStampParked);
  EXPECT_TRUE(dust->isVisible());
  EXPECT_GT(dirt->pixelAt(30, 30).a, 0) << "drawn where it stood before it left";
}

TEST(DragDropGrip, APieceCanBeHeldAtAFixedLiftFromTheFinger) {
  eng::testing::Driver d;
  auto* layer = eng::Layer::create();
  auto* piece = eng::Sprite::create("DummyPoint.png");
  piece->setPosition({50, 50});
  layer->addChild(piece);
  DragDrop drag(layer);
  drag.add(piece, 7);
  ASSERT_EQ(drag.pick({52, 48}, {}, PickOrder::AsAdded, Grip::Centre), 7);
  drag.setGrip({-30, 20});
  drag.follow({100, 100});
  EXPECT_EQ(piece->position(), Vec2(70, 120));
  drag.returnHome(0);
  EXPECT_EQ(piece->position(), Vec2(50, 50));
}

// A soft stamp (a quarter opaque) piled on one point: int(d) stamps there and none between the
// points, each taking a quarter of what is left; a move of one unit or less draws nothing, in a
// pass of its own all the same.
TEST(StampWalkOptions, PiledStampsAllFallOnTheCurrentPoint) {
  eng::testing::Driver d;
  auto* dirt = eng::RenderTarget::create(64, 64);
  paint(dirt, block({90, 60, 30, 255}, 64, 64, {0, 0}));
  eng::Sprite* stamp = block({255, 255, 255, 64}, 2, 2, {0, 0});
  stamp->setAnchorPoint({0.5f, 0.5f});
  stamp->setBlend(kEraseBlend);
  const StampWalk walk{.order = StampWalkOrder::PiledOnCurrent, .offset = {-5, 2},
                       .draw = StampDraw::FreshCopy};
  const int passes = dirt->passCount();
  EXPECT_EQ(walkStamp(dirt, stamp, {20, 20}, {23.5f, 20}, walk), 3);
  const double left = 255 * (1 - 64 / 255.0) * (1 - 64 / 255.0) * (1 - 64 / 255.0);
  EXPECT_NEAR(dirt->pixelAt(15, 22).a, left, 3) << "three stamps on (20, 20) + (-5, 2)";
  EXPECT_EQ(dirt->pixelAt(17, 22).a, 255) << "none along the stroke";
  EXPECT_EQ(dirt->passCount(), passes + 1);

  EXPECT_EQ(walkStamp(dirt, stamp, {40, 40}, {41, 40}, walk), 0);
  EXPECT_EQ(dirt->pixelAt(35, 42).a, 255);
  EXPECT_EQ(dirt->passCount(), passes + 2) << "an empty pass";
}

TEST(CheckpointFirstMeeting, FlagsTheFirstUnflaggedOneOnlyOncePerCall) {
  eng::testing::Driver d;
  auto* layer = eng::Layer::create();
  const Vec2 places[3] = {{100, 100}, {108, 100}, {300, 300}};
  CheckpointSet set;
  set.build(layer, "DummyPoint.png", places, 3, 1, 0);
  const eng::Rect stamp{100, 95, 10, 10};   // meets the first two
  EXPECT_EQ(set.flagFirstMeeting(stamp), 0);
  EXPECT_EQ(set.flaggedCount(), 1u);
  EXPECT_EQ(set.flagFirstMeeting(stamp), 1) << "the flagged one no longer stands in the way";
  EXPECT_EQ(set.flagFirstMeeting(stamp), -1);
  EXPECT_EQ(set.flagFirstMeeting({295, 295, 1, 1}), 2);
  EXPECT_TRUE(set.allFlagged());
}

// A layer 1021 units wide, centred: what is drawn into it lands at its place from the layer's own
// lower-left corner. Baking pictures again once they are hidden adds nothing.
TEST(BakeDirtNarrower, TheLayerIsNarrowerAndASecondBakeOfHiddenPicturesAddsNothing) {
  eng::testing::Driver d;
  auto* layer = eng::Layer::create();
  eng::Sprite* dust = block({120, 90, 60, 128}, 20, 20, {600, 300});
  layer->addChild(dust);
  eng::RenderTarget* dirt = bakeDirt(layer, 0, {dust}, BakedPicture::Hidden, 1021);
  EXPECT_EQ(dirt->pixelWidth(), 1021);
  EXPECT_EQ(dirt->pixelHeight(), 768);
  EXPECT_EQ(dirt->position(), Vec2(512, 384));
  EXPECT_NEAR(dirt->pixelAt(610, 310).a, 128, 1);
  EXPECT_FALSE(dust->isVisible());

  drawOnce(dirt, {dust});
  EXPECT_NEAR(dirt->pixelAt(610, 310).a, 128, 1) << "the hidden picture drew nothing";
  dust->setVisible(true);
  drawOnce(dirt, {dust});
  EXPECT_GT(dirt->pixelAt(610, 310).a, 180) << "shown, it would have thickened the dirt";
}

}  // namespace
