// Thousands of random inputs (the testing module's random child, aimed at the pieces, the bins
// and the Level button) over the park from fixed seeds: taps, strokes, pieces carried while
// other fingers come and go, several fingers at once, cancels, back keys, background and
// foreground, from the drop-in on and after the level's end. Nothing may crash (the sanitizer
// build runs the same), a piece in its bin stays there within a visit, a piece let go ends on
// its spot or in its bin, and no loop of the park outlives it.
#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "tests/park/park_play.h"
#include "tests/support/random_run.h"
#include "tests/support/scene_sounds.h"

namespace park_test {
namespace {

// Screen points worth touching more often than chance: the pieces, the bins' mouths and the
// Level button.
std::vector<Vec2> hotSpots(eng::testing::Driver& d) {
  auto* park = dynamic_cast<Park*>(d.layer());
  if (!park) return {};
  std::vector<Vec2> spots = {squeezed(kLevelButton)};
  for (int n = 1; n <= Park::kItems; ++n) spots.push_back(squeezed(park->spot(n)));
  for (int b = 0; b < 3; ++b) spots.push_back(squeezed(dropFinger(*park, b)));
  return spots;
}

// A piece towards a bin's mouth (its own or another) in a few moves.
void chore(eng::testing::Monkey& child) {
  auto* park = dynamic_cast<Park*>(child.driver().layer());
  if (!park) return;
  const int n = 1 + int(child.pick(Park::kItems));
  const Vec2 from = squeezed(park->spot(n));
  const int bin = child.chance(4) ? int(child.pick(3)) : Park::binOf(n);
  const Vec2 to = squeezed(dropFinger(*park, bin));
  const int id = int(child.pick(2));
  child.down(from, id);
  const int steps = 1 + int(child.pick(5));
  for (int i = 1; i <= steps; ++i) child.move(from + (to - from) * (float(i) / float(steps)), id);
  if (child.chance(8)) child.cancel(to, id);
  else child.up(to, id);
}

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
  uint64_t events;
};

class ParkRandomInput : public testing::TestWithParam<RandomRun> {};

TEST_P(ParkRandomInput, NeverCrashesKeepsWhatIsBinnedAndLeavesNoLoopBehind) {
  const RandomRun run = GetParam();
  testsupport::LoopWatch watch;
  eng::testing::Driver d(eng::testing::logicOnly());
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
  eng::testing::MonkeyAim aim;
  aim.hotSpots = hotSpots;
  aim.hotPercent = 67;
  aim.jitter = 15;
  eng::testing::Monkey child(d, run.seed, aim);
  child.addGesture(chore, 30);
  int last = dynamic_cast<Park*>(d.layer())->placed();
  for (int i = 0; child.events() < run.events; ++i) {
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
  testsupport::reportEvents(child);
}

INSTANTIATE_TEST_SUITE_P(Park, ParkRandomInput,
                         testing::Values(RandomRun{81, 0, 3750}, RandomRun{82, 0, 3750},
                                         RandomRun{83, 6, 3750}, RandomRun{84, 11, 3000}));

}  // namespace
}  // namespace park_test
