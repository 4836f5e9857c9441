// The aquarium's wrong moves: a touch the system cancels, a second finger while something is
// carried, Level pressed just before a step's tick ends it, and the panel fish after the fifth.
#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/audio.h"
#include "engine/render/progress_bar.h"
#include "engine/ui/menu.h"
#include "tests/aquarium/aquarium_play.h"
#include "tests/support/scene_sounds.h"

namespace aquarium_test {
namespace {

using testsupport::anyLoopPlaying;
using testsupport::soundsAfterPress;

const std::vector<std::string> kOnlyTheButton = {"Other button.mp3"};

// The aquarium brought to the start of a step, its helpers open to the table-driven cases.
class AquariumRig : public AquariumTest {
 public:
  void TestBody() override {}
  using AquariumTest::SetUp;
  using AquariumTest::driver;
  using AquariumTest::play;
  using AquariumTest::view;
  Vec2 finger;   // where the carrying finger is (layer point)

  void toStep(int step) {
    play.waitForStep(1);
    if (step == 1) return;
    play.brushAll();
    play.waitForStep(2);
    if (step == 2) return;
    play.refill();
    play.waitForStep(3);
    if (step == 3) return;
    play.decorate(0);
    play.tap(kDoneButton);
    play.waitForStep(4);
    if (step == 4) return;
    play.chooseFish(0);
    play.tap(kDoneButton);
    play.waitForStep(5);
  }
  void moveTo(Vec2 p) {
    play.move(p);
    finger = p;
  }
  int loopsPlaying() const {
    int n = 0;
    for (uint32_t id : eng::Audio::get().playing()) {
      eng::EffectInfo info;
      if (eng::Audio::get().effect(id, info) && info.loop && info.file != "aquarium sound1.mp3") ++n;
    }
    return n;
  }
};

// One carried thing of each kind: the step, where the finger takes it and where it goes, what
// the finger holds, and what a release there must have done.
struct Carried {
  const char* thing;
  int step;
  Vec2 grip;
  std::vector<Vec2> path;
  int tool;
  std::function<void(AquariumRig&)> released;
};

const std::vector<Carried>& carriedThings() {
  using V = AquariumCleanView;
  static const std::vector<Carried> cases = {
      {"brush", 1, kBrushGrip, {{600, 400}, {500, 400}}, V::kBrush,
       [](AquariumRig& t) { EXPECT_TRUE(t.view()->isBusy()) << "the tool's release ran"; }},
      {"pipe", 2, kPipeGrip, {{600, 590}, {500, 590}}, V::kPipe,
       [](AquariumRig& t) {
         const float bar = t.view()->waterBar()->percentage();
         t.driver.advance(2.0);
         EXPECT_EQ(t.view()->waterBar()->percentage(), bar) << "no pouring with no finger";
       }},
      {"decoration", 3, kDecorationHomes[1], {{700, 600}, kOverWater}, V::kPanelDecoration,
       [](AquariumRig& t) {
         EXPECT_LT(t.view()->decoration(1)->localZOrder(), 21) << "dropped into the tank";
       }},
      {"fish", 4, kFishHomes[2], {{700, 600}, kOverWater}, V::kPanelFish,
       [](AquariumRig& t) {
         EXPECT_NE(t.view()->swimmer(0), nullptr) << "dropped into the tank";
         EXPECT_EQ(t.view()->fishCount(), 1);
       }},
      {"can", 5, kCanGrip, {{700, 600}, kCanOverTank}, V::kFoodCan,
       [](AquariumRig& t) {
         const int pellets = t.view()->fishCount();
         t.driver.advance(3.0);
         EXPECT_EQ(t.view()->fishCount(), pellets) << "no feeding with no finger";
       }},
  };
  return cases;
}

void takeAndCarry(AquariumRig& t, const Carried& c) {
  t.toStep(c.step);
  t.play.down(c.grip);
  for (Vec2 p : c.path) t.moveTo(p);
  t.driver.advance(1.2);   // a tick or two of the pipe or the can
  ASSERT_EQ(t.view()->toolInHand(), c.tool);
}

TEST(AquariumCancel, ACancelledTouchIsTheReleaseWhereTheFingerWas) {
  for (const Carried& c : carriedThings()) {
    SCOPED_TRACE(c.thing);
    AquariumRig t;
    t.SetUp();
    takeAndCarry(t, c);
    if (::testing::Test::HasFatalFailure()) return;
    t.driver.cancel({20, 20});   // wherever the system reports it
    t.driver.frames(1);
    EXPECT_EQ(t.view()->toolInHand(), AquariumCleanView::kNothing);
    EXPECT_EQ(t.loopsPlaying(), 0) << "the pouring and the feeding stop";
    c.released(t);
  }
}

TEST(AquariumSecondFinger, AnotherFingerNeitherMovesNorDropsWhatIsCarried) {
  for (const Carried& c : carriedThings()) {
    SCOPED_TRACE(c.thing);
    AquariumRig t;
    t.SetUp();
    takeAndCarry(t, c);
    if (::testing::Test::HasFatalFailure()) return;
    const int loops = t.loopsPlaying();
    for (Vec2 p : {kBrushGrip, kPipeGrip, kDecorationHomes[4], kFishHomes[0], kCanGrip,
                   Vec2{300, 300}}) {
      t.play.down(p, 1);
      t.play.move(p + Vec2(-200, 0), 1);
      t.play.up(p + Vec2(-200, 0), 1);
      t.play.down(p, 2);
      t.driver.cancel(squeezed(p), 2);
      t.driver.frames(1);
    }
    EXPECT_EQ(t.view()->toolInHand(), c.tool) << "still under the first finger";
    EXPECT_EQ(t.view()->touchPoint(), t.finger) << "nothing followed the other fingers";
    EXPECT_EQ(t.loopsPlaying(), loops) << "no second loop";
    t.play.up(t.finger);
    EXPECT_EQ(t.view()->toolInHand(), AquariumCleanView::kNothing);
  }
}

// A page pressed by another finger leaves the dragged fish in sight.
TEST_F(AquariumRig, APagePressWithAnotherFingerLeavesTheDraggedFish) {
  toStep(4);
  play.down(kFishHomes[1]);
  moveTo({700, 500});
  play.tap(kPageDown);
  EXPECT_EQ(view()->panelFish(1)->opacity(), 255);
  EXPECT_EQ(view()->pageDownItem()->opacity(), 255) << "the page did not turn";
  play.up(finger);
}

// --- Level just before a tick ends the step -------------------------------------------------------

TEST_F(AquariumRig, LevelBeforeTheTankIsFullLeavesNoPraiseAndNoLoop) {
  toStep(2);
  play.down(kPipeGrip);
  moveTo({500, 590});
  while (view()->waterBar()->percentage() < 99) driver.frames(1);
  const auto sounds = soundsAfterPress(driver, [&] { play.tap(kLevelButton); }, 1.0);
  EXPECT_EQ(sounds, kOnlyTheButton);
  EXPECT_EQ(driver.layerClass(), "LevelScreen");
  EXPECT_FALSE(anyLoopPlaying());
}

TEST_F(AquariumRig, LevelWhileFeedingLeavesNoPelletSound) {
  toStep(5);
  play.down(kCanGrip);
  moveTo({700, 600});
  moveTo(kCanOverTank);
  driver.advance(1.5);
  ASSERT_GT(view()->fishCount(), 0);
  const auto sounds = soundsAfterPress(driver, [&] { play.tap(kLevelButton); }, 2.0);
  EXPECT_EQ(sounds, kOnlyTheButton);
  EXPECT_FALSE(anyLoopPlaying());
}

// Done tapped during Level's squash does nothing.
TEST_F(AquariumRig, DoneAfterLevelDoesNothing) {
  toStep(3);
  play.decorate(0);
  ASSERT_EQ(view()->doneItem()->opacity(), 255);
  const auto sounds = soundsAfterPress(driver,
                                       [&] {
                                         play.tap(kLevelButton);
                                         driver.advance(0.1);
                                         play.tap(kDoneButton);
                                       },
                                       1.0);
  EXPECT_EQ(sounds, kOnlyTheButton);
  EXPECT_FALSE(view() && view()->decorationDone());
  EXPECT_EQ(driver.layerClass(), "LevelScreen");
}

// --- the panel fish after the choice --------------------------------------------------------------

// After the fifth fish (or Done) the panel may show fish again for a moment, or after a page
// press: none of them is a sixth fish.
TEST(AquariumFishChoice, NoFishIsPickedOnceTheChoiceIsOver) {
  enum class Ending { FifthFish, Done };
  for (Ending ending : {Ending::FifthFish, Ending::Done}) {
    SCOPED_TRACE(ending == Ending::FifthFish ? "fifth fish" : "done");
    AquariumRig t;
    t.SetUp();
    t.toStep(4);
    if (ending == Ending::FifthFish) {
      for (int i = 0; i < 4; ++i) t.play.chooseFish(i);
      t.play.carry(kFishHomes[4], kOverWater);
      t.driver.advance(0.55);   // the dropped fish is back at 255, the panel not yet parked
    } else {
      t.play.chooseFish(0);
      t.play.tap(kDoneButton);
    }
    ASSERT_TRUE(t.view()->fishDone());
    t.play.tap(kPageDown);
    t.play.tap(kPageUp);
    t.play.down(kFishHomes[4]);
    EXPECT_EQ(t.view()->toolInHand(), AquariumCleanView::kNothing);
    t.play.up(kOverWater);
    EXPECT_EQ(t.view()->fishCount(), 0) << "the pellet count starts at 0";
    t.driver.advance(3.0);
    t.play.waitForStep(5);
    EXPECT_EQ(t.play.count("THEY ARE SO SWEET .mp3"), ending == Ending::FifthFish ? 1 : 0);
  }
}

}  // namespace
}  // namespace aquarium_test
