// Thousands of random inputs over the park from fixed seeds: taps, drags, pieces carried while
// other fingers come and go, several fingers at once, cancels, back keys, background and
// foreground, from the drop-in on and after the level's end. Nothing may crash (the sanitizer
// build runs the same), a piece in its bin stays there within a visit, a piece let go ends on
// its spot or in its bin, and no loop of the park outlives it.
#include <gtest/gtest.h>

#include <random>

#include "engine/core/director.h"
#include "tests/park/park_play.h"
#include "tests/support/fingers.h"
#include "tests/support/scene_sounds.h"

namespace park_test {
namespace {

class RandomChild {
 public:
  RandomChild(eng::testing::Driver& d, uint32_t seed) : d_(d), rng_(seed) {}

  // Screen points: the pieces, the bins' mouths and the Level button more often than chance.
  Vec2 point() {
    auto* park = dynamic_cast<Park*>(d_.layer());
    if (park && !chance(3)) {
      std::vector<Vec2> spots = {kLevelButton};
      for (int n = 1; n <= Park::kItems; ++n) spots.push_back(park->spot(n));
      for (int b = 0; b < 3; ++b) spots.push_back(dropFinger(*park, b));
      const Vec2 p = spots[pick(spots.size())] + Vec2(float(pick(31)) - 15, float(pick(31)) - 15);
      return squeezed(p);
    }
    return {float(pick(1025)), float(pick(769))};
  }

  void act() {
    switch (pick(13)) {
      case 0: case 1: d_.tap(point(), int(pick(3))); break;
      case 2: case 3: case 4: chore(); break;
      case 5: testsupport::strokeThrough(d_, int(pick(2)), 3, 0, point_, pick_); break;
      case 6: testsupport::twoFingersTogether(d_, point_, pick_); break;
      case 7:   // other fingers come and go around a carried piece
        testsupport::carryWithOtherFingers(d_, point(), point_, pick_);
        break;
      case 8: d_.backKey(); break;
      case 9: if (chance(3)) { d_.background(); d_.frames(int(pick(5))); d_.foreground(); } break;
      case 10: d_.down(point(), int(pick(3)) + 2); break;   // a finger that may never come up
      case 11: d_.frames(int(pick(40))); break;             // the child waits
      default: break;
    }
    d_.frames(int(pick(2)));
  }

 private:
  // A piece towards a bin's mouth (its own or another) in a few moves.
  void chore() {
    auto* park = dynamic_cast<Park*>(d_.layer());
    if (!park) return;
    const int n = 1 + int(pick(Park::kItems));
    const Vec2 from = squeezed(park->spot(n));
    const int bin = chance(4) ? int(pick(3)) : Park::binOf(n);
    const Vec2 to = squeezed(dropFinger(*park, bin));
    const int id = int(pick(2));
    d_.down(from, id);
    const int steps = 1 + int(pick(5));
    for (int i = 1; i <= steps; ++i) d_.move(from + (to - from) * (float(i) / float(steps)), id);
    if (chance(8)) d_.cancel(to, id); else d_.up(to, id);
  }
  uint32_t pick(size_t n) { return uint32_t(rng_() % n); }
  bool chance(int oneIn) { return pick(size_t(oneIn)) == 0; }
  eng::testing::Driver& d_;
  std::mt19937 rng_;
  const std::function<Vec2()> point_ = [this] { return point(); };
  const std::function<uint32_t(uint32_t)> pick_ = [this](uint32_t n) { return pick(n); };
};

// When nothing is held and nothing moves, every piece is on its spot or swallowed by its bin
// (once the Level button is pressed everything stops where it is: the key listener is off then,
// as in the first second).
void expectSettled(Park& park, int input) {
  if (park.held() != 0 || !park.sceneInput().key->isEnabled()) return;
  for (int n = 1; n <= Park::kItems; ++n) {
    eng::Sprite* piece = park.item(n);
    if (piece->runningActionCount() > 0) continue;
    if (park.isPlaced(n)) {
      EXPECT_EQ(piece->scaleX(), 0) << "piece " << n << " input " << input;
      EXPECT_EQ(piece->position(), Park::kBins[Park::binOf(n)].placed) << "piece " << n;
    } else {
      EXPECT_EQ(piece->position(), park.spot(n)) << "piece " << n << " input " << input;
      EXPECT_FLOAT_EQ(piece->scaleX(), 1) << "piece " << n << " input " << input;
    }
  }
}

struct RandomRun {
  uint32_t seed;
  int placedFirst;   // pieces binned by hand before the child starts
  int inputs;
};

class ParkRandomInput : public testing::TestWithParam<RandomRun> {};

TEST_P(ParkRandomInput, NeverCrashesKeepsWhatIsBinnedAndLeavesNoLoopBehind) {
  const RandomRun run = GetParam();
  testsupport::LoopWatch watch;
  eng::testing::Driver d(Built::options());
  isIphone5 = true;   // as the launch would
  I5_Width = 44;
  auto start = [&] {   // a visit with the shuffle the run's seed draws
    eng::RandomControl::seedAll(run.seed);
    d.runScene(Park::createScene());
    Park& park = *dynamic_cast<Park*>(d.layer());
    d.advance(run.placedFirst ? 2.2 : 0.5);
    for (int n = 1; n <= run.placedFirst; ++n) binPiece(d, park, n);
  };
  start();
  RandomChild child(d, run.seed);
  int last = dynamic_cast<Park*>(d.layer())->placed();
  for (int i = 0; i < run.inputs; ++i) {
    child.act();
    if (eng::Director::get().isTransitionRunning()) continue;
    auto* park = dynamic_cast<Park*>(d.layer());
    if (!park) {   // the Level button led away: a new visit
      d.frames(30);
      start();
      last = dynamic_cast<Park*>(d.layer())->placed();
      continue;
    }
    ASSERT_GE(park->placed(), last) << "input " << i;
    last = park->placed();
    expectSettled(*park, i);
    if (HasFailure()) return;
  }
  EXPECT_TRUE(watch.outlived().empty()) << watch.outlived().front();
}

INSTANTIATE_TEST_SUITE_P(Park, ParkRandomInput,
                         testing::Values(RandomRun{81, 0, 1500}, RandomRun{82, 0, 1500},
                                         RandomRun{83, 6, 1500}, RandomRun{84, 11, 1200}));

}  // namespace
}  // namespace park_test
