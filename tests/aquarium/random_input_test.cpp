// Thousands of random inputs (the testing module's random child, aimed at the aquarium's tools,
// panel and tank) over the aquarium from fixed seeds: taps, strokes, several fingers at once
// (other fingers while one carries a tool or item), cancels, back keys, background and
// foreground, at any step. Nothing may crash (the sanitizer build runs the same), the step
// machine only ever moves forward, and no loop plays on once the scene is gone.
#include <gtest/gtest.h>

#include "engine/platform/random.h"
#include "tests/aquarium/aquarium_play.h"
#include "tests/support/random_run.h"
#include "tests/support/scene_sounds.h"

namespace aquarium_test {
namespace {

// Places worth touching more often than chance would: the tools, the panel, the tank.
constexpr Vec2 kHotSpots[] = {kBrushGrip, kPipeGrip, kCanGrip, kOverWater, kCanOverTank,
                              kDoneButton, kPageDown, kPageUp, {500, 590}, {400, 300},
                              kDecorationHomes[0], kDecorationHomes[3], kFishHomes[1],
                              kFishHomes[4], {1000, 590}, {20, 400}};

// The child aims at the hot spots, squeezed onto the screen as the aquarium's layer is.
eng::testing::MonkeyAim aimAtTheTank() {
  eng::testing::MonkeyAim aim;
  aim.hotSpots = [](eng::testing::Driver&) {
    std::vector<Vec2> out;
    for (Vec2 p : kHotSpots) out.push_back(squeezed(p));
    return out;
  };
  return aim;
}

struct RandomRun {
  uint32_t seed;
  int startStep;  // where the child starts playing at random
  uint64_t events;
};

class AquariumRandomInput : public ::testing::TestWithParam<RandomRun> {
 protected:
  void SetUp() override {
    isIphone5 = true;
    I5_Width = 44;
    driver.runScene(AquariumCleanView::scene());
  }
  AquariumCleanView* view() const { return play.view(); }
  eng::testing::Driver driver{eng::testing::logicOnly()};
  AquariumPlay play{driver};
};

TEST_P(AquariumRandomInput, NeverCrashesAndStepsOnlyMoveForward) {
  const RandomRun run = GetParam();
  eng::RandomControl::seedAll(run.seed);
  if (run.startStep >= 2) { play.waitForStep(1); play.brushAll(); }
  if (run.startStep >= 3) { play.waitForStep(2); play.refill(); }
  if (run.startStep >= 4) { play.waitForStep(3); play.decorate(1); play.tap(kDoneButton); }
  if (run.startStep >= 5) { play.waitForStep(4); play.chooseFish(1); play.tap(kDoneButton); }
  if (run.startStep > 1) play.waitForStep(run.startStep);

  testsupport::LoopWatch loops;
  eng::testing::Monkey child(driver, run.seed, aimAtTheTank());
  // Each visit's layer is marked, so a new one (back through the level screen) is told apart.
  int visit = 1;
  view()->setUserValue(visit);
  int lastStep = view()->aquariumStep();
  for (int i = 0; child.events() < run.events; ++i) {
    child.act();
    if (driver.layerClass() == "AquariumCleanView" && view()) {
      if (view()->userValue() != visit) {
        view()->setUserValue(++visit);
        lastStep = 0;
      }
      ASSERT_GE(view()->aquariumStep(), lastStep) << "input " << i;
      ASSERT_LE(view()->aquariumStep(), 5);
      ASSERT_LE(view()->fishCount(), 11);
      lastStep = view()->aquariumStep();
    } else if (!loops.outlived().empty()) {
      FAIL() << "a loop outlived the aquarium: " << loops.outlived().front();
    } else if (!eng::Director::get().isTransitionRunning() && i % 50 == 0) {
      // Level (or the parked buttons) led away: a new visit starts dirty and empty.
      driver.frames(90);
      ASSERT_TRUE(loops.outlived().empty()) << "a loop outlived the aquarium: " << loops.outlived().front();
      driver.runScene(AquariumCleanView::scene());
      ASSERT_EQ(view()->aquariumStep(), 0);
      view()->setUserValue(++visit);
      lastStep = 0;
    }
  }
  testsupport::reportEvents(child);
}

INSTANTIATE_TEST_SUITE_P(Aquarium, AquariumRandomInput,
                         ::testing::Values(RandomRun{1, 1, 12000}, RandomRun{2, 3, 12000},
                                           RandomRun{3, 4, 12000}, RandomRun{4, 5, 12000}));

}  // namespace
}  // namespace aquarium_test
