// Thousands of random inputs over the road from fixed seeds: taps, held and dragged fingers, a
// steering finger with others coming and going, several fingers at once, cancels, back keys,
// background and foreground, from the start, with most patches gone, and after the end.
// Nothing may crash (the sanitizer build runs the same), a clean patch stays clean within a
// visit, the truck stays somewhere sane, and the truck's sound never outlives the road (the
// road starts its loop at its build, so the check is made on the level screen it led to).
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/core/director.h"
#include "engine/platform/random.h"
#include "tests/road/road_play.h"
#include "tests/support/fingers.h"
#include "tests/support/scene_sounds.h"

namespace road_test {
namespace {

class RandomChild {
 public:
  RandomChild(eng::testing::Driver& d, uint32_t seed) : d_(d), rng_(seed) {}

  // Screen points: the patches, the truck and the Level button more often than chance.
  Vec2 point() {
    auto* road = dynamic_cast<Road*>(d_.layer());
    if (road && !chance(3)) {
      std::vector<Vec2> spots = {kLevelButton, road->truck()->position()};
      for (int n = 1; n <= Road::kPatches; ++n) spots.push_back(patchPlace(n));
      const Vec2 p = spots[pick(spots.size())] + Vec2(float(pick(61)) - 30, float(pick(61)) - 30);
      return squeezed(p);
    }
    return {float(pick(1025)), float(pick(769))};
  }

  void act() {
    switch (pick(13)) {
      case 0: case 1: d_.tap(point(), int(pick(3))); break;
      case 2: case 3: case 4:   // steering in legs, with pauses the truck drives in
        testsupport::strokeThrough(d_, int(pick(2)), 4, 60, point_, pick_);
        break;
      case 5: {   // a finger held still for a while
        const Vec2 p = point();
        d_.down(p, 0);
        d_.frames(int(pick(120)));
        if (chance(5)) d_.cancel(p, 0); else d_.up(p, 0);
        break;
      }
      case 6: testsupport::twoFingersTogether(d_, point_, pick_); break;
      case 7:   // other fingers come and go while one steers
        testsupport::carryWithOtherFingers(d_, point(), point_, pick_);
        break;
      case 8: d_.backKey(); break;
      case 9: if (chance(3)) { d_.background(); d_.frames(int(pick(5))); d_.foreground(); } break;
      case 10: d_.down(point(), int(pick(3)) + 2); break;   // a finger that may never come up
      case 11: d_.frames(int(pick(90))); break;             // the child watches the truck
      default: break;
    }
    d_.frames(int(pick(2)));
  }

 private:
  uint32_t pick(size_t n) { return uint32_t(rng_() % n); }
  bool chance(int oneIn) { return pick(size_t(oneIn)) == 0; }
  eng::testing::Driver& d_;
  std::mt19937 rng_;
  const std::function<Vec2()> point_ = [this] { return point(); };
  const std::function<uint32_t(uint32_t)> pick_ = [this](uint32_t n) { return pick(n); };
};

enum class Start { Dirty, AlmostClean, Clean };

struct RandomRun {
  uint32_t seed;
  Start start;
  int inputs;
};

class RoadRandomInput : public testing::TestWithParam<RandomRun> {};

TEST_P(RoadRandomInput, NeverCrashesKeepsCleanPatchesCleanAndLeavesNoLoopBehind) {
  const RandomRun run = GetParam();
  eng::testing::Driver d(Built::logicOnly());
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
  RandomChild child(d, run.seed);
  std::vector<bool> clean;
  auto cleanOf = [](const Road& road) {
    std::vector<bool> out;
    for (int n = 1; n <= Road::kPatches; ++n) out.push_back(road.patchLeft(n) == 0);
    return out;
  };
  clean = cleanOf(*dynamic_cast<Road*>(d.layer()));
  int visits = 1;
  for (int i = 0; i < run.inputs; ++i) {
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
}

INSTANTIATE_TEST_SUITE_P(Road, RoadRandomInput,
                         testing::Values(RandomRun{111, Start::Dirty, 1200},
                                         RandomRun{112, Start::Dirty, 1200},
                                         RandomRun{113, Start::AlmostClean, 800},
                                         RandomRun{114, Start::Clean, 600}));

}  // namespace
}  // namespace road_test
