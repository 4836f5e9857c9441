// A child with no plan (the testing module's random child, aimed at each scene's clothes,
// baskets, door, line and checkpoints) over the three laundry scenes: thousands of random taps,
// strokes, several fingers at once (other fingers while one carries a cloth, the load or the
// iron), cancels, back keys and background switches, from fixed seeds, starting in each scene
// and in the machine's steps. Nothing may crash (this also runs in the sanitizer build), the
// scenes' counts stay within what they can be, and no looped sound plays once its scene has gone.
#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/platform/random.h"
#include "tests/laundry/laundry_play.h"
#include "tests/support/random_run.h"
#include "tests/support/scene_sounds.h"

namespace laundry_test {
namespace {

const std::set<std::string> kReachable = {"", "Phase3_WashView", "Phase3_DryCloth",
                                          "Phase3_IronView", "LevelScreen"};

// Where a child's fingers go in each scene (layer points); the ways out come rarely.
std::vector<Vec2> hotSpots(const std::string& scene) {
  if (scene == "Phase3_WashView") {
    std::vector<Vec2> out(std::begin(kPile), std::end(kPile));
    for (Vec2 p : {kPileGrip, kColourMarker, kWhiteMarker, kClosedDoor, kOpenDoor, kLoadRest,
                   kLoadRing, kSwitch, kAboveBaskets})
      out.push_back(p);
    return out;
  }
  if (scene == "Phase3_DryCloth") {
    std::vector<Vec2> out(std::begin(kDryTargets), std::end(kDryTargets));
    for (Vec2 p : {kDryHome, kClosedDoor}) out.push_back(p);
    return out;
  }
  std::vector<Vec2> out;
  for (int n = 1; n <= Phase3_IronView::kCheckpoints; n += 3)
    out.push_back(Phase3_IronView::checkpointPoints()[n - 1] + Vec2(30, 0) - kStampLift);
  for (Vec2 p : {kIronGrip, Vec2(300, 620)}) out.push_back(p);
  return out;
}

float squeezeOf(const std::string& cls) { return cls == "Phase3_IronView" ? 1.0f : 0.8f; }
Vec2 onScreen(const std::string& cls, Vec2 layerPoint) {
  return squeezeOf(cls) == 1 ? layerPoint : squeezed(layerPoint, squeezeOf(cls));
}

// Now and then, the Level button or a chain arrow of the scene.
void pressAWayOut(eng::testing::Monkey& child) {
  const std::string cls = child.driver().layerClass();
  const bool wash = cls == "Phase3_WashView", dry = cls == "Phase3_DryCloth";
  if (child.chance(3))
    child.tap(onScreen(cls, wash ? kWashLevel : dry ? kDryLevel : kIronLevel));
  else
    child.tap(onScreen(cls, wash  ? kWashSubNext
                            : dry ? (child.pick(2) ? kDrySubNext : kDrySubPrevious)
                                  : kIronSubPrevious));
}

// What a child who has watched the hints does: a cloth from the pile to a basket or a place on
// the line (the door opened first now and then), the load into the door, a stroke of the iron
// over a run of checkpoints.
void withPurpose(eng::testing::Monkey& child) {
  const std::string cls = child.driver().layerClass();
  auto jitter = [&] { return float(child.pick(9)) - 4; };
  Vec2 at;
  if (cls == "Phase3_IronView") {
    child.down(onScreen(cls, kIronGrip), 0);
    const int first = int(child.pick(Phase3_IronView::kCheckpoints));
    for (int n = first, end = first + 5 + int(child.pick(25)); n < end; ++n) {
      const Vec2 cp = Phase3_IronView::checkpointPoints()[n % Phase3_IronView::kCheckpoints];
      child.move(at = cp + Vec2(30 + jitter(), jitter()) - kStampLift, 0);
      child.move(at = at + Vec2(1.5f, 0), 0);
    }
  } else {
    Vec2 from, to;
    if (cls == "Phase3_WashView") {
      from = child.chance(3) ? kLoadRest : kPileGrip;
      to = from == kLoadRest ? kLoadRing : (child.pick(2) ? kColourMarker : kWhiteMarker);
    } else if (cls == "Phase3_DryCloth") {
      if (child.chance(4)) child.tap(onScreen(cls, kClosedDoor), 0);
      from = kDryHome;
      to = kDryTargets[child.pick(7)];
    } else {
      return;
    }
    child.down(onScreen(cls, from), 0);
    const int steps = 3 + int(child.pick(8));
    for (int i = 1; i <= steps; ++i) {
      const Vec2 p = from + (to - kClothLift - from) * (float(i) / float(steps));
      child.move(at = onScreen(cls, {p.x + jitter(), p.y + jitter()}), 0);
    }
  }
  if (child.chance(5)) child.cancel(at, 0);
  else child.up(at, 0);
}

// What each scene counts stays within what it can be.
void checkCounts(eng::testing::Driver& d, uint64_t events) {
  if (auto* wash = dynamic_cast<Phase3_WashView*>(d.layer())) {
    int placed = 0;
    for (bool p : wash->placed) placed += p ? 1 : 0;
    ASSERT_EQ(wash->sortedCount, placed) << "event " << events;
    ASSERT_GE(wash->machineStep, -1);
    ASSERT_LE(wash->machineStep, 5);
  } else if (auto* dry = dynamic_cast<Phase3_DryCloth*>(d.layer())) {
    ASSERT_LE(dry->hungCount, 7);
    ASSERT_LE(dry->idleTicks, 10);
  } else if (auto* iron = dynamic_cast<Phase3_IronView*>(d.layer())) {
    ASSERT_LE(iron->clothIndex, 5);
    ASSERT_LT(iron->ironedCount, Phase3_IronView::kCheckpoints);
  }
}

// The level screen is another test's business: a child who lands there comes back to one of
// the three scenes.
void comeBack(eng::testing::Monkey& child) {
  auto& director = eng::Director::get();
  if (child.driver().layerClass() != "LevelScreen" || director.isTransitionRunning() ||
      director.pendingScene())
    return;
  eng::Scene* (*scenes[])() = {&Phase3_WashView::scene, &Phase3_DryCloth::scene,
                               &Phase3_IronView::scene};
  director.replaceScene(scenes[child.pick(3)]());
  child.driver().advance(1.05);
}

enum class Where { Washing, Machine, Drying, Ironing };

struct RandomRun {
  const char* name;
  Where where;
  uint32_t seed;
};

class LaundryRandomInput : public ::testing::TestWithParam<RandomRun> {};

TEST_P(LaundryRandomInput, NothingBreaksAndNoLoopOutlivesItsScene) {
  const RandomRun& run = GetParam();
  eng::testing::Driver d({.graphics = false});
  isIphone5 = true;
  I5_Width = 44;
  eng::RandomControl::seedAll(run.seed);
  switch (run.where) {
    case Where::Washing:
    case Where::Machine:
      d.runScene(Phase3_WashView::scene());
      d.advance(1.05);
      if (run.where == Where::Machine) {
        sortAll(d);
        d.advance(3.2);
      }
      break;
    case Where::Drying:
      d.runScene(Phase3_DryCloth::scene());
      d.advance(5.2);
      break;
    case Where::Ironing:
      d.runScene(Phase3_IronView::scene());
      d.advance(2.6);
      break;
  }
  testsupport::LoopWatch loops;
  eng::testing::MonkeyAim aim;
  aim.hotSpots = [](eng::testing::Driver& d) {
    const std::string cls = d.layerClass();
    std::vector<Vec2> out;
    for (Vec2 p : hotSpots(cls)) out.push_back(onScreen(cls, p));
    return out;
  };
  aim.hotPercent = 80;
  eng::testing::Monkey child(d, run.seed, aim);
  child.addGesture(withPurpose, 10);
  child.addGesture(pressAWayOut, 1);
  while (child.events() < 6000) {
    child.act();
    ASSERT_TRUE(kReachable.count(d.layerClass())) << d.layerClass();
    checkCounts(d, child.events());
    if (HasFatalFailure()) return;
    comeBack(child);
  }
  testsupport::reportEvents(child);
  EXPECT_TRUE(loops.outlived().empty())
      << "a loop outlived its scene: " << loops.outlived().front();
  EXPECT_TRUE(d.played("Tap Button.mp3")) << "the child did take things";
}

INSTANTIATE_TEST_SUITE_P(LaundrySeeds, LaundryRandomInput,
                         ::testing::Values(RandomRun{"Washing1", Where::Washing, 10},
                                           RandomRun{"Washing2", Where::Washing, 1010},
                                           RandomRun{"Machine", Where::Machine, 11},
                                           RandomRun{"Drying1", Where::Drying, 12},
                                           RandomRun{"Drying2", Where::Drying, 512},
                                           RandomRun{"Ironing1", Where::Ironing, 13},
                                           RandomRun{"Ironing2", Where::Ironing, 913}),
                         [](const ::testing::TestParamInfo<RandomRun>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace laundry_test
