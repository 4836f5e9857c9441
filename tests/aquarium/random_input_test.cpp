// Tens of thousands of random inputs over the aquarium from fixed seeds: taps, drags, several
// fingers at once (other fingers while one carries a tool or item), cancels, back keys,
// background and foreground, at any step. Nothing may crash (the sanitizer build runs the
// same), the step machine only ever moves forward, and no loop plays on once the scene is gone.
#include <gtest/gtest.h>

#include <random>

#include "engine/platform/random.h"
#include "tests/aquarium/aquarium_play.h"
#include "tests/support/fingers.h"
#include "tests/support/scene_sounds.h"

namespace aquarium_test {
namespace {

// Places worth touching more often than chance would: the tools, the panel, the tank.
constexpr Vec2 kHotSpots[] = {kBrushGrip, kPipeGrip, kCanGrip, kOverWater, kCanOverTank,
                              kDoneButton, kPageDown, kPageUp, {500, 590}, {400, 300},
                              kDecorationHomes[0], kDecorationHomes[3], kFishHomes[1],
                              kFishHomes[4], {1000, 590}, {20, 400}};

class RandomChild {
 public:
  RandomChild(eng::testing::Driver& d, uint32_t seed) : d_(d), rng_(seed) {}

  Vec2 point() {
    if (chance(2)) {
      Vec2 p = kHotSpots[pick(std::size(kHotSpots))];
      return squeezed(p) + Vec2(float(pick(41)) - 20, float(pick(41)) - 20);
    }
    // anywhere on the screen, edges included
    return {float(pick(1025)), float(pick(769))};
  }

  void act() {
    switch (pick(11)) {
      case 0: case 1: d_.tap(point(), int(pick(3))); break;
      case 2: case 3: case 4: {
        Vec2 from = point(), to = point();
        int id = int(pick(2));
        d_.down(from, id);
        int steps = 1 + int(pick(12));
        for (int i = 1; i <= steps; ++i) {
          d_.move(from + (to - from) * (float(i) / steps), id);
          d_.frames(1);
        }
        if (chance(8)) d_.cancel(to, id); else d_.up(to, id);
        break;
      }
      case 5: {  // two fingers, ended in any order
        Vec2 a = point(), b = point();
        d_.touches(0, {{0, a}, {1, b}});
        d_.frames(1);
        d_.touches(1, {{0, a + Vec2(5, 3)}, {1, point()}});
        d_.frames(int(pick(3)));
        if (chance(2)) { d_.up(a, 1); d_.up(a, 0); } else d_.touches(2, {{0, a}, {1, b}});
        break;
      }
      case 6: d_.backKey(); break;
      case 7: if (chance(4)) { d_.background(); d_.frames(int(pick(5))); d_.foreground(); } break;
      case 8: d_.down(point(), int(pick(3))); break;   // a finger that may never come up
      case 9: carryWithOtherFingers(); break;
      default: break;
    }
    d_.frames(int(pick(3)));
  }

 private:
  // A tool or item taken at a hot spot while other fingers come and go.
  void carryWithOtherFingers() {
    testsupport::carryWithOtherFingers(d_, squeezed(kHotSpots[pick(std::size(kHotSpots))]),
                                       [this] { return point(); }, [this](uint32_t n) { return pick(n); });
  }

  uint32_t pick(size_t n) { return uint32_t(rng_() % n); }
  bool chance(int oneIn) { return pick(size_t(oneIn)) == 0; }
  eng::testing::Driver& d_;
  std::mt19937 rng_;
};

struct RandomRun {
  uint32_t seed;
  int startStep;  // where the child starts playing at random
  int inputs;
};

// Without pictures drawn: the logic is the same, and tens of thousands of inputs stay quick.
eng::testing::DriverOptions logicOnly() {
  eng::testing::DriverOptions o;
  o.graphics = false;
  return o;
}

class AquariumRandomInput : public ::testing::TestWithParam<RandomRun> {
 protected:
  void SetUp() override {
    isIphone5 = true;
    I5_Width = 44;
    driver.runScene(AquariumCleanView::scene());
  }
  AquariumCleanView* view() const { return play.view(); }
  eng::testing::Driver driver{logicOnly()};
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
  RandomChild child(driver, run.seed);
  // Each visit's layer is marked, so a new one (back through the level screen) is told apart.
  int visit = 1;
  view()->setUserValue(visit);
  int lastStep = view()->aquariumStep();
  for (int i = 0; i < run.inputs; ++i) {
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
}

INSTANTIATE_TEST_SUITE_P(Aquarium, AquariumRandomInput,
                         ::testing::Values(RandomRun{1, 1, 5000}, RandomRun{2, 3, 5000},
                                           RandomRun{3, 4, 5000}, RandomRun{4, 5, 5000}));

}  // namespace
}  // namespace aquarium_test
