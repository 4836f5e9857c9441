// Thousands of random inputs (the testing module's random child, aimed at each scene's tools,
// the places that put their stamps on the dirt, and the buttons) over the four bathroom scenes
// from fixed seeds: taps, strokes, several fingers at once (other fingers while one carries a
// tool), cancels, back keys, background and foreground, in every step. Nothing may crash (the sanitizer build runs the
// same), each scene's progress only moves forward, and no loop plays on once its scene is gone.
#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/platform/random.h"
#include "levels/bathroom/BathRoom_Object1.h"
#include "levels/bathroom/BathRoom_Object2.h"
#include "levels/bathroom/Phase1_BathroomClean.h"
#include "levels/bathroom/Phase1_ToiletView.h"
#include "state/globals.h"
#include "tests/bathroom/bathroom_play.h"
#include "tests/support/random_run.h"
#include "tests/support/scene_sounds.h"

namespace bathroom_test {
namespace {

// Places worth touching more often than chance would, per scene (screen points): the tools, the
// finger places that put each tool's stamp on the dirt, the buttons and arrows.
std::vector<Vec2> hotSpots(const std::string& cls) {
  std::vector<Vec2> out;
  auto add = [&](Vec2 p, bool sq) { out.push_back(sq ? squeezed(p) : p); };
  if (cls == "BathRoom_Object1") {
    for (Vec2 p : {kTubBottle, kTubDropFinger, kTubSpongePick, kShowerGrip, kSubNextSqueezed, kLevelSqueezed})
      add(p, true);
    for (size_t i = 0; i < 88; i += 4) add(kTubPoints[i], true);
    for (Vec2 p : fingersFor(kTubPoints, 88, kTubWaterOffset, -120)) add(p, true);
  } else if (cls == "BathRoom_Object2") {
    for (Vec2 p : {kBasinSponge, kShowerGrip, kSubNextSqueezed, kSubPreviousSqueezed, kLevelSqueezed})
      add(p, true);
    for (size_t i = 0; i < 76; i += 3) add(kBasinPoints[i], true);
    for (Vec2 p : fingersFor(kBasinPoints, 76, kBasinWaterOffset)) add(p, true);
  } else if (cls == "Phase1_ToiletView") {
    for (Vec2 p : {kToiletBottle, kToiletBrush, kToiletSubNext, kToiletSubPrevious, kFixedLevel})
      add(p, false);
    for (Vec2 p : fingersFor(kPourPoints, 17, kPourOffset)) add(p, false);
    for (Vec2 p : fingersFor(kBrushPoints, 42, kBrushOffset)) add(p, false);
  } else {
    for (Vec2 p : {kMop, kToiletSubPrevious, kFixedLevel}) add(p, false);
    for (Vec2 p : fingersFor(kFloorPoints, 47, kWipeOffset)) add(p, false);
  }
  return out;
}

// Progress a player would notice, as one number that may only grow within a visit.
int progressOf(eng::Node* layer) {
  if (auto* tub = dynamic_cast<BathRoom_Object1*>(layer)) return tub->currentStep();
  if (auto* basin = dynamic_cast<BathRoom_Object2*>(layer)) return basin->currentStep();
  if (auto* toilet = dynamic_cast<Phase1_ToiletView*>(layer)) {
    switch (toilet->toiletStep()) {  // a tool let go goes back to resting: same stage
      case 0: return 0;
      case 1: case 2: return 1;
      case 3: return 2;
      case 4: case 5: return 3;
      default: return 4;
    }
  }
  if (auto* floor = dynamic_cast<Phase1_BathroomClean*>(layer))
    return floor->floorStep() == 100 ? 100 : 47 - int(floor->dirtPoints().size());
  return -1;
}

eng::Scene* buildScene(int which) {
  switch (which % 4) {
    case 0: return BathRoom_Object1::scene();
    case 1: return BathRoom_Object2::scene();
    case 2: return Phase1_ToiletView::scene();
    default: return Phase1_BathroomClean::scene();
  }
}

// Where the child starts playing at random: a scene, and the chores already played in it.
enum class Start {
  TubGel, TubSponge, TubShower, TubClean, BasinSponge, BasinShower, ToiletPour, ToiletBrush,
  ToiletClean, FloorDirty, FloorFiveLeft, FloorClean
};

int sceneOf(Start s) {
  switch (s) {
    case Start::TubGel: case Start::TubSponge: case Start::TubShower: case Start::TubClean: return 0;
    case Start::BasinSponge: case Start::BasinShower: return 1;
    case Start::ToiletPour: case Start::ToiletBrush: case Start::ToiletClean: return 2;
    default: return 3;
  }
}

void playUpTo(eng::testing::Driver& d, Start s) {
  switch (s) {
    case Start::TubClean: playTubGel(d); playTubSponge(d); playTubShower(d); break;
    case Start::TubShower: playTubGel(d); playTubSponge(d); break;
    case Start::TubSponge: playTubGel(d); break;
    case Start::BasinShower: playBasinSponge(d); break;
    case Start::ToiletBrush: playToiletPour(d); break;
    case Start::ToiletClean: playToiletPour(d); playToiletBrush(d); break;
    case Start::FloorFiveLeft: playFloorWipe(d, 42); break;
    case Start::FloorClean: playFloorWipe(d, 43); break;
    default: break;
  }
}

struct RandomRun {
  uint32_t seed;
  Start start;
  uint64_t events;
};

class BathroomRandomInput : public ::testing::TestWithParam<RandomRun> {
 protected:
  eng::testing::Driver driver{eng::testing::logicOnly()};
};

TEST_P(BathroomRandomInput, NeverCrashesAndProgressOnlyMovesForward) {
  const RandomRun run = GetParam();
  isIphone5 = true;
  I5_Width = 44;
  eng::RandomControl::seedAll(run.seed);
  int next = sceneOf(run.start);
  driver.runScene(buildScene(next++));
  playUpTo(driver, run.start);
  testsupport::LoopWatch loops;
  eng::testing::MonkeyAim aim;
  aim.hotSpots = [](eng::testing::Driver& d) { return hotSpots(d.layerClass()); };
  aim.hotPercent = 67;
  aim.jitter = 10;
  eng::testing::Monkey child(driver, run.seed, aim);

  // Each visit's layer is marked, so a new one (along the chain or rebuilt) is told apart.
  int visit = 1;
  driver.layer()->setUserValue(visit);
  int last = progressOf(driver.layer());
  for (int i = 0; child.events() < run.events; ++i) {
    child.act();
    ASSERT_TRUE(loops.outlived().empty()) << "a loop outlived its scene: " << loops.outlived().front();
    eng::Node* layer = driver.layer();
    const int progress = layer ? progressOf(layer) : -1;
    if (progress >= 0 && !eng::Director::get().isTransitionRunning()) {
      if (layer->userValue() != visit) {
        layer->setUserValue(++visit);
        last = progress;
      }
      ASSERT_GE(progress, last) << driver.layerClass() << " input " << i;
      last = progress;
      if (auto* floor = dynamic_cast<Phase1_BathroomClean*>(layer)) {
        ASSERT_GE(floor->dirtPoints().size(), 5u);
      }
    } else if (progress < 0 && !eng::Director::get().isTransitionRunning()) {
      // The Level button led away: start the next bathroom scene afresh.
      driver.frames(30);
      driver.runScene(buildScene(next++));
      driver.layer()->setUserValue(++visit);
      last = progressOf(driver.layer());
    }
  }
  testsupport::reportEvents(child);
}

INSTANTIATE_TEST_SUITE_P(Bathroom, BathroomRandomInput,
                         ::testing::Values(RandomRun{11, Start::TubGel, 5000},
                                           RandomRun{12, Start::TubSponge, 5000},
                                           RandomRun{13, Start::TubShower, 5000},
                                           RandomRun{14, Start::TubClean, 2500},
                                           RandomRun{15, Start::BasinSponge, 5000},
                                           RandomRun{16, Start::BasinShower, 5000},
                                           RandomRun{17, Start::ToiletPour, 5000},
                                           RandomRun{18, Start::ToiletBrush, 5000},
                                           RandomRun{19, Start::ToiletClean, 2500},
                                           RandomRun{20, Start::FloorDirty, 5000},
                                           RandomRun{21, Start::FloorFiveLeft, 2500},
                                           RandomRun{22, Start::FloorClean, 2500}));

}  // namespace
}  // namespace bathroom_test
