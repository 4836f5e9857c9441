// Thousands of random inputs (the testing module's random child, aimed at the patches, the truck
// and the Level button) over the road from fixed seeds: taps, held and dragged fingers, a
// steering finger with others coming and going, several fingers at once, cancels, back keys,
// background and foreground, from the start, with most patches gone, and after the end.
// Nothing may crash (the sanitizer build runs the same), a clean patch stays clean within a
// visit, the truck stays somewhere sane, and the truck's sound never outlives the road (the
// road starts its loop at its build, so the check is made on the level screen it led to).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/director.h"
#include "engine/platform/random.h"
#include "tests/road/road_play.h"
#include "tests/support/random_run.h"
#include "tests/support/scene_sounds.h"

namespace road_test {
namespace {

// Screen points worth touching more often than chance: the patches, the truck (wherever it has
// driven to) and the Level button.
std::vector<Vec2> hotSpots(eng::testing::Driver& d) {
  auto* road = dynamic_cast<Road*>(d.layer());
  if (!road) return {};
  std::vector<Vec2> spots = {squeezed(kLevelButton), squeezed(road->truck()->position())};
  for (int n = 1; n <= Road::kPatches; ++n) spots.push_back(squeezed(patchPlace(n)));
  return spots;
}

// Steering in legs, with pauses the truck drives in.
void steer(eng::testing::Monkey& child) {
  const int id = int(child.pick(2));
  Vec2 at = child.point();
  child.down(at, id);
  for (uint32_t leg = 1 + child.pick(4); leg > 0; --leg) {
    const Vec2 to = child.point();
    const uint32_t steps = 1 + child.pick(5);
    for (uint32_t i = 1; i <= steps; ++i) child.move(at + (to - at) * (float(i) / float(steps)), id);
    child.frames(int(child.pick(60)));
    at = to;
  }
  if (child.chance(6)) child.cancel(at, id);
  else child.up(at, id);
}

// A finger held still for a while.
void holdStill(eng::testing::Monkey& child) {
  const Vec2 p = child.point();
  child.down(p, 0);
  child.frames(int(child.pick(120)));
  if (child.chance(5)) child.cancel(p, 0);
  else child.up(p, 0);
}

enum class Start { Dirty, AlmostClean, Clean };

struct RandomRun {
  uint32_t seed;
  Start start;
  uint64_t events;
};

class RoadRandomInput : public testing::TestWithParam<RandomRun> {};

TEST_P(RoadRandomInput, NeverCrashesKeepsCleanPatchesCleanAndLeavesNoLoopBehind) {
  const RandomRun run = GetParam();
  eng::testing::Driver d(eng::testing::logicOnly());
  isIphone5 = true;   // as the launch would
  I5_Width = 44;
  // The first visit is brought to the run's start by a steering finger; later ones start afresh.
  auto start = [&](Start from) {
    eng::RandomControl::seedAll(run.seed);
    d.runScene(Road::scene());
    auto& road = *dynamic_cast<Road*>(d.layer());
    d.advance(1.1);
    if (from == Start::Dirty) return;
    SteeringFinger f(d, 0);
    f.down(road.truck()->position());
    const int last = from == Start::Clean ? Road::kPatches : Road::kPatches - 3;
    for (int n = 1; n <= last; ++n) f.clean(road, n);
    f.up();
  };
  start(run.start);
  eng::testing::MonkeyAim aim;
  aim.hotSpots = hotSpots;
  aim.spotsMove = true;
  aim.hotPercent = 67;
  aim.jitter = 30;
  eng::testing::Monkey child(d, run.seed, aim);
  child.addGesture(steer, 25);
  child.addGesture(holdStill, 8);
  std::vector<bool> clean;
  auto cleanOf = [](const Road& road) {
    std::vector<bool> out;
    for (int n = 1; n <= Road::kPatches; ++n) out.push_back(road.patchLeft(n) == 0);
    return out;
  };
  clean = cleanOf(*dynamic_cast<Road*>(d.layer()));
  int visits = 1;
  for (int i = 0; child.events() < run.events; ++i) {
    child.act();
    if (eng::Director::get().isTransitionRunning()) continue;
    auto* road = dynamic_cast<Road*>(d.layer());
    if (!road) {   // the Level button led away: a new visit
      ASSERT_FALSE(testsupport::anyLoopPlaying()) << "on " << d.layerClass() << ", input " << i;
      d.frames(30);
      start(Start::Dirty);
      ++visits;
      clean = cleanOf(*dynamic_cast<Road*>(d.layer()));
      continue;
    }
    const std::vector<bool> now = cleanOf(*road);
    for (int n = 0; n < Road::kPatches; ++n)
      ASSERT_TRUE(now[size_t(n)] || !clean[size_t(n)]) << "patch " << n + 1 << " input " << i;
    clean = now;
    ASSERT_EQ(road->isRoadCleaned(), std::all_of(now.begin(), now.end(), [](bool c) { return c; }))
        << "input " << i;
    const Vec2 at = road->truck()->position();
    ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y)) << "input " << i;
    ASSERT_TRUE(std::isfinite(road->truck()->rotation())) << "input " << i;
  }
  RecordProperty("visits", visits);
  testsupport::reportEvents(child);
}

INSTANTIATE_TEST_SUITE_P(Road, RoadRandomInput,
                         testing::Values(RandomRun{111, Start::Dirty, 3600},
                                         RandomRun{112, Start::Dirty, 3600},
                                         RandomRun{113, Start::AlmostClean, 2400},
                                         RandomRun{114, Start::Clean, 1800}));

}  // namespace
}  // namespace road_test
