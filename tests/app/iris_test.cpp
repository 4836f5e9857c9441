// The iris transition: the mask's scales, the swap at half time, input off while it runs.
#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/input/input.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "kit/RoundFadeTransition.h"
#include "kit_fixture.h"

using namespace apptest;
using namespace eng;

namespace {

// Counts the touches its layer receives. The listener is registered against the layer itself and
// returns true, so it claims the touch. One Counter goes into the outgoing scene and one into the
// incoming scene, so their sum shows a touch reaching either.
struct Counter : Layer {
  static Counter* create() { return makeObject<Counter>(); }
  int touches = 0;
  bool init() override {
    if (!Layer::init()) return false;
    auto* l = SingleTouchListener::create();
    l->onBegan = [this](Touch&) {
      ++touches;
      return true;
    };
    EventDispatcher::get().add(l, this);
    return true;
  }
};

}  // namespace

TEST(Iris, SwapsAtHalfTimeAndRunsTheIncomingSceneAtTheEnd) {
  KitScene k;
  Counter* before = Counter::create();
  k.layer->addChild(before);
  Scene* next = Scene::create();
  Counter* after = Counter::create();
  next->addChild(after);
  // The whole transition lasts 1.5 s, so the mask shuts for 0.75 s and opens for the other 0.75 s.
  // The time steps below are chosen around those two moments.
  auto* iris = RoundFadeTransition::create(1.5, next);
  Director::get().replaceScene(iris);
  k.driver.frames(1);
  ASSERT_EQ(Director::get().runningScene(), iris);
  Node* mask = iris->childByTag(RoundFadeTransition::kMaskTag);
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->position(), Director::get().windowCentre());
  EXPECT_EQ(mask->localZOrder(), 2);
  EXPECT_FALSE(next->isVisible());
  EXPECT_EQ(static_cast<Sprite*>(mask)->pictureName(), RoundFadeTransition::kIrisMask);
  // The shipped mask covers the window when shut (scale 1) and opens past its corners at 17.
  Texture* picture = static_cast<Sprite*>(mask)->texture();
  ASSERT_NE(picture, nullptr);
  EXPECT_FALSE(picture->isMissing());
  EXPECT_GE(picture->pixelWidth(), 1024);
  EXPECT_GE(picture->pixelHeight(), 1024);

  k.driver.tap({512, 384});
  EXPECT_EQ(before->touches + after->touches, 0) << "no touch reaches either scene";

  k.driver.advance(0.70);
  EXPECT_FALSE(next->isVisible());
  EXPECT_LT(mask->scaleX(), 1.6f);
  k.driver.advance(0.07);
  EXPECT_TRUE(next->isVisible()) << "swapped at 0.75 s";
  k.driver.advance(0.6);   // 1.42 s since the start
  EXPECT_EQ(Director::get().runningScene(), iris);
  // An even opening from 1 to 17 would give 1 + 16 × 0.67 / 0.75, about 15.3, at 1.42 s, so the
  // bound of 15 sits just below it.
  EXPECT_GT(mask->scaleX(), 15.0f);
  k.driver.advance(0.1);
  EXPECT_EQ(Director::get().runningScene(), next) << "the incoming scene runs from 1.5 s on";
  EXPECT_TRUE(EventDispatcher::get().isEnabled());
  // The same tap that was swallowed during the transition now counts once, which shows that input
  // was switched on again for the incoming scene's own listener.
  k.driver.tap({512, 384});
  EXPECT_EQ(after->touches, 1);
}
