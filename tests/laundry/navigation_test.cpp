// The ways out of the laundry scenes: the chain arrows at any time (the iris of 1.5 s starts at
// the press while the arrow squashes), the sub-previous arrows back along the chain, and the
// Level button's advertisement and fade. After a press nothing of the scene sounds and no loop
// of it plays on.
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/render/sprite.h"
#include "tests/laundry/laundry_play.h"
#include "tests/support/scene_sounds.h"

namespace laundry_test {
namespace {

struct Press {
  const char* name;
  eng::Scene* (*scene)();
  float squeeze;
  double at;  // seconds after the build (touch is on)
  Vec2 button;
  const char* how;  // the transition it starts
  bool dispatcherOff;
};

class LaundryPress : public testing::TestWithParam<Press> {};

TEST_P(LaundryPress, LeadsOnAndTheSceneFallsSilent) {
  const Press& c = GetParam();
  eng::testing::Driver d;  // a fresh process: the launch's phone layout is set after it
  isIphone5 = true;
  I5_Width = 44;
  d.runScene(c.scene());
  d.advance(c.at);
  testsupport::LoopWatch loops;
  const double pressed = d.time() + 1.0 / 60;
  // Until the next scene speaks (its opening voice comes 1.0 s after its build) or the level
  // screen is up, only the button's sound is heard.
  const auto after = testsupport::soundsAfterPress(
      d,
      [&] {
        Finger(d, c.squeeze, 1).tap(c.button);
        if (c.how[0] == 'f') {  // (an iris switches input off while it runs)
          EXPECT_EQ(eng::EventDispatcher::get().isEnabled(), !c.dispatcherOff);
        }
      },
      0.25);
  EXPECT_EQ(after, std::vector<std::string>{"Other button.mp3"});
  d.advance(1.5);
  double started = -1;
  std::string how;
  for (const auto& e : d.events("transition"))
    if (e.time >= pressed - 1e-9 && started < 0) {
      started = e.time;
      how = e.details;
    }
  EXPECT_EQ(how, c.how);
  if (std::string(c.how).rfind("iris", 0) == 0) {
    EXPECT_NEAR(started, pressed, kFrame) << "the iris starts at the press";
  }
  EXPECT_TRUE(loops.outlived().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LaundryPress,
    testing::Values(Press{"WashSubNextBeforeSorting", &Phase3_WashView::scene, 0.8f, 1.1,
                          kWashSubNext, "iris 1.5 Phase3_DryCloth", false},
                    Press{"WashLevel", &Phase3_WashView::scene, 0.8f, 1.1, kWashLevel,
                          "fade 0.1 LevelScreen", true},
                    Press{"DrySubNextBeforeTheDoor", &Phase3_DryCloth::scene, 0.8f, 5.2,
                          kDrySubNext, "iris 1.5 Phase3_IronView", false},
                    Press{"DrySubPrevious", &Phase3_DryCloth::scene, 0.8f, 5.2, kDrySubPrevious,
                          "iris 1.5 Phase3_WashView", false},
                    Press{"DryLevel", &Phase3_DryCloth::scene, 0.8f, 5.2, kDryLevel,
                          "fade 0.1 LevelScreen", false},
                    Press{"IronSubPreviousAtOnce", &Phase3_IronView::scene, 1, 0.1,
                          kIronSubPrevious, "iris 1.5 Phase3_DryCloth", false},
                    Press{"IronLevel", &Phase3_IronView::scene, 1, 0.1, kIronLevel,
                          "fade 0.1 LevelScreen", true}),
    [](const testing::TestParamInfo<Press>& i) { return std::string(i.param.name); });

TEST(LaundryWaysOut, TheMachinesLoopStopsWithTheArrowsPress) {
  Built<Phase3_WashView> w;
  w.until(1.05);
  sortAll(w.d);
  openTheDoor(w.d);
  loadTheDrum(w.d);
  w.d.advance(1.05);
  Finger f(w.d);
  f.tap(kOpenDoor);
  w.d.advance(1.05);
  f.tap(kSwitch);
  ASSERT_TRUE(testsupport::anyLoopPlaying());
  testsupport::LoopWatch loops;
  f.tap(kWashSubNext);
  EXPECT_FALSE(eng::Audio::get().isPlaying(w.view->runSoundId));
  w.d.advance(1.6);
  EXPECT_EQ(w.d.layerClass(), "Phase3_DryCloth");
  EXPECT_TRUE(loops.outlived().empty());
}

// The drying scene's Level press switches its own listeners off, not the whole dispatcher.
TEST(LaundryWaysOut, TheDryingLevelPressLeavesTheDispatcherOn) {
  Built<Phase3_DryCloth> w;
  w.until(5.2);
  Finger(w.d).tap(kDryLevel);
  EXPECT_TRUE(eng::EventDispatcher::get().isEnabled());
  EXPECT_FALSE(w.view->input.touch->isEnabled());
  EXPECT_FALSE(w.view->input.key->isEnabled());
  const int ticks = w.view->idleTicks;
  w.d.advance(0.25);
  ASSERT_EQ(w.d.layerClass(), "Phase3_DryCloth") << "the fade comes after the squash";
  EXPECT_EQ(w.view->idleTicks, ticks);
  EXPECT_FALSE(w.view->isScheduled(&Phase3_DryCloth::IdelAnimation))
      << "the idle ticks have stopped";
}

}  // namespace
}  // namespace laundry_test
