// Whole frames as a player sees them: draw order, opacity that does not pass down, the fade and
// the vertical wipe between two scenes, and the exact-fit stretch onto another window size.
#include "engine/core/director.h"
#include "engine/render/image.h"
#include "engine/scene/transition.h"
#include "render_fixture.h"

using namespace eng;
using render_test::block;
using render_test::RenderTest;

namespace {

Scene* filled(Color3B c) {
  Scene* s = Scene::create();
  Layer* layer = Layer::create();
  layer->addChild(block({c.r, c.g, c.b, 255}, 1024, 768, {0, 0}));
  s->addChild(layer);
  return s;
}

// The screenshot's pixel under a design point (y up).
Color4B at(Image* img, Vec2 design) {
  int x = int(design.x * img->width() / 1024), y = int((768 - design.y) * img->height() / 768);
  return img->pixel(std::min(x, img->width() - 1), std::min(y, img->height() - 1));
}

}  // namespace

TEST_F(RenderTest, DrawOrderAndOpacityOnScreen) {
  Scene* s = Scene::create();
  Layer* layer = Layer::create();
  s->addChild(layer);
  Sprite* back = block({255, 0, 0, 255}, 100, 100, {100, 100});
  back->setOpacity(0);   // a transparent parent: its children still show
  layer->addChild(back, 5);
  back->addChild(block({0, 255, 0, 255}, 50, 50, {0, 0}), -1);
  layer->addChild(block({0, 0, 255, 255}, 100, 100, {150, 100}), 5);   // same z, later: on top
  layer->addChild(block({255, 255, 0, 255}, 40, 40, {160, 110}), 1);   // lower z: under blue
  driver_.runScene(s);
  Image* img = driver_.screenshot();
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(at(img, {110, 110}), (Color4B{0, 255, 0, 255}));
  EXPECT_EQ(at(img, {120, 180}), (Color4B{0, 0, 0, 255}));
  EXPECT_EQ(at(img, {170, 120}), (Color4B{0, 0, 255, 255}));
}

TEST_F(RenderTest, FadeGoesThroughBlack) {
  driver_.runScene(filled({255, 0, 0}));
  Director::get().replaceScene(FadeTransition::create(1.0, filled({0, 0, 255})));
  driver_.frames(1);
  driver_.advance(0.25);
  Color4B quarter = at(driver_.screenshot(), {512, 384});
  EXPECT_NEAR(quarter.r, 128, 20);
  EXPECT_EQ(quarter.b, 0);
  driver_.advance(0.25);
  Color4B half = at(driver_.screenshot(), {512, 384});
  EXPECT_LT(half.r + half.b, 20);
  driver_.advance(0.25);
  Color4B later = at(driver_.screenshot(), {512, 384});
  EXPECT_EQ(later.r, 0);
  EXPECT_NEAR(later.b, 128, 20);
  driver_.advance(0.5);
  EXPECT_EQ(at(driver_.screenshot(), {512, 384}), (Color4B{0, 0, 255, 255}));
}

TEST_F(RenderTest, WipeRevealsFromTheBottomUp) {
  driver_.runScene(filled({255, 0, 0}));
  Director::get().replaceScene(WipeVerticalTransition::create(0.5, filled({0, 0, 255})));
  driver_.frames(1);
  driver_.advance(0.25);
  Image* img = driver_.screenshot();
  EXPECT_EQ(at(img, {512, 100}), (Color4B{0, 0, 255, 255}));
  EXPECT_EQ(at(img, {512, 700}), (Color4B{255, 0, 0, 255}));
  driver_.advance(0.5);
  EXPECT_EQ(at(driver_.screenshot(), {512, 700}), (Color4B{0, 0, 255, 255}));
}

// The design layout stretches onto the window, each axis on its own.
TEST_F(RenderTest, ExactFitStretchesEachAxis) {
  Scene* s = Scene::create();
  Layer* layer = Layer::create();
  s->addChild(layer);
  layer->addChild(block({255, 255, 255, 255}, 512, 384, {0, 0}));   // the lower-left quarter
  driver_.runScene(s);
  Image* img = Renderer::get().screenshot(s, 400, 600);
  ASSERT_EQ(img->width(), 400);
  EXPECT_EQ(img->pixel(50, 550).r, 255);    // lower left
  EXPECT_EQ(img->pixel(199, 301).r, 255);
  EXPECT_EQ(img->pixel(201, 301).r, 0);
  EXPECT_EQ(img->pixel(199, 299).r, 0);
}

// The transition's own children (the iris mask) draw above both scenes and the fade.
TEST_F(RenderTest, TransitionChildrenDrawAboveBothScenes) {
  driver_.runScene(filled({255, 0, 0}));
  FadeTransition* fade = FadeTransition::create(1.0, filled({0, 0, 255}));
  fade->addChild(block({0, 255, 0, 255}, 100, 100, {0, 0}));
  Director::get().replaceScene(fade);
  driver_.frames(1);
  driver_.advance(0.5);
  Image* img = driver_.screenshot();
  EXPECT_EQ(at(img, {50, 50}), (Color4B{0, 255, 0, 255}));
  EXPECT_LT(at(img, {512, 384}).r + at(img, {512, 384}).b, 20);
}
