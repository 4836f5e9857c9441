// Thousands of random inputs over the pool from fixed seeds, from each stage: taps, strokes,
// rubs, several fingers at once, cancels, back keys (code 6 among others), background and
// foreground. Nothing may crash (the sanitizer build runs the same), no count goes back or past
// its targets, no target counts twice, the lock between takes always opens once the fingers are
// up, and no loop of the pool outlives it.
#include <gtest/gtest.h>

#include <random>

#include "engine/core/director.h"
#include "engine/platform/random.h"
#include "engine/render/sprite.h"
#include "tests/pool/pool_play.h"
#include "tests/support/fingers.h"
#include "tests/support/scene_sounds.h"

namespace pool_test {
namespace {

constexpr Vec2 kPark{100000, 100000};

// Layer places worth touching more often than chance would: the panel, every place where a tool
// works on a target or drops, and the trimmer waiting at a branch.
std::vector<Vec2> hotSpots() {
  std::vector<Vec2> out;
  for (int t = 1; t <= 6; ++t) out.push_back(iconAt(t));
  for (Vec2 s : pool::kTowelSpots) out.push_back(pickerOver(s));
  for (Vec2 s : pool::kTrashSpots) out.push_back(pickerOver(s));
  out.push_back(pickerOver(kBasketZone));
  out.push_back(pickerOver(kBinZone));
  for (Vec2 s : pool::kLeafSpots) out.push_back(netOver(s));
  for (Vec2 s : pool::kBranchSpots) out.push_back(trimmerOver(s));
  for (int k = 1; k <= 4; ++k) out.push_back(onWaitingTrimmer(k));
  for (Vec2 s : pool::kAlgaeSpots) out.push_back(spongeOver(s));
  for (Vec2 s : pool::kDirtSpots) out.push_back(mopOver(s));
  return out;
}

class RandomChild {
 public:
  RandomChild(eng::testing::Driver& d, uint32_t seed) : d_(d), rng_(seed), spots_(hotSpots()) {}

  // A screen point: mostly near a hot spot, else anywhere (a little beyond the edges too).
  Vec2 point() {
    if (!chance(4)) return squeezed(spots_[pick(spots_.size())]) + jitter(8);
    return {float(pick(1100)) - 38, float(pick(820)) - 26};
  }

  void act() {
    switch (pick(16)) {
      case 0: case 1: d_.tap(point(), int(pick(3))); break;
      case 2: case 3: case 4:
        testsupport::strokeThrough(d_, int(pick(2)), 4, 3, [this] { return point(); }, pickFn());
        break;
      case 5: case 6: chore(int(pick(2))); break;
      case 7: testsupport::twoFingersTogether(d_, [this] { return point(); }, pickFn()); break;
      case 8:   // other fingers come and go around a carried tool
        testsupport::carryWithOtherFingers(d_, point(), [this] { return point(); }, pickFn());
        break;
      case 9: d_.key(chance(30) ? 6 : int(pick(100))); break;
      case 10: if (chance(2)) { d_.background(); d_.frames(int(pick(5))); d_.foreground(); } break;
      case 11: d_.down(point(), 2 + int(pick(3))); break;   // a finger that may stay down
      case 12: d_.up(point(), 2 + int(pick(3))); break;     // ... and one that comes up
      case 13: d_.frames(int(pick(50))); break;             // the child waits
      default: break;
    }
    d_.frames(int(pick(3)));
  }

  // Every finger up, as at the end of a play.
  void liftAll() {
    for (int id = 0; id <= 5; ++id) d_.up(point(), id);
  }

 private:
  // A tool from the panel straight to one of its targets, rubbed there a while; a picker then
  // goes on to its drop zone. The tool may not be the stage's, and the finger may be cancelled.
  void chore(int id) {
    const int tool = 1 + int(pick(6));
    d_.down(squeezed(iconAt(tool)), id);
    Vec2 at;
    switch (tool) {
      case View::kLaundryPicker: at = pickerOver(pool::kTowelSpots[pick(4)]); break;
      case View::kGarbagePicker: at = pickerOver(pool::kTrashSpots[pick(5)]); break;
      case View::kNet: at = netOver(pool::kLeafSpots[pick(3)]); break;
      case View::kTrimmer: at = trimmerOver(pool::kBranchSpots[pick(4)]); break;
      case View::kSponge: at = spongeOver(pool::kAlgaeSpots[pick(3)]); break;
      default: at = mopOver(pool::kDirtSpots[pick(3)]); break;
    }
    at = squeezed(at) + jitter(10);
    for (int i = int(pick(40)); i >= 0; --i) d_.move(at + Vec2(float(i % 2), 0), id);
    if (tool <= View::kGarbagePicker && !chance(4)) {
      at = squeezed(pickerOver(tool == View::kLaundryPicker ? kBasketZone : kBinZone));
      d_.move(at, id);
      d_.frames(int(pick(60)));
    }
    if (chance(7)) d_.cancel(at, id); else d_.up(at, id);
  }

  Vec2 jitter(int r) { return {float(pick(2 * r + 1)) - r, float(pick(2 * r + 1)) - r}; }
  uint32_t pick(size_t n) { return uint32_t(rng_() % n); }
  std::function<uint32_t(uint32_t)> pickFn() {
    return [this](uint32_t n) { return pick(n); };
  }
  bool chance(int oneIn) { return pick(size_t(oneIn)) == 0; }

  eng::testing::Driver& d_;
  std::mt19937 rng_;
  std::vector<Vec2> spots_;
};

// What a visit has done: the counts, and how many targets of each kind have left their spots.
struct Progress {
  int counts[6] = {};
  int parked[6] = {};
  int finished = 0;
};
Progress progressOf(const View* v) {
  Progress p;
  const int made[6] = {v->towelCount(), v->trashCount(), v->leafCount(),
                       v->branchCount(), v->algaeCount(), v->dirtCount()};
  std::copy(std::begin(made), std::end(made), p.counts);
  for (int k = 1; k <= 4; ++k) p.parked[0] += v->towelSpot(k) == kPark;
  for (int k = 1; k <= 5; ++k) p.parked[1] += v->trashSpot(k) == kPark;
  for (int k = 1; k <= 3; ++k) p.parked[2] += v->leafSpot(k) == kPark;
  for (int k = 1; k <= 4; ++k) p.parked[3] += v->branchSpot(k) == kPark;
  for (int k = 1; k <= 3; ++k) p.parked[4] += v->algaeSpot(k) == kPark;
  for (int k = 1; k <= 3; ++k) p.parked[5] += v->dirtSpot(k) == kPark;
  p.finished = v->finished();
  return p;
}

void checkProgress(const Progress& now, const Progress& last, int input) {
  const int most[6] = {4, 5, 3, 4, 3, 3};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE("kind " + std::to_string(i) + " input " + std::to_string(input));
    ASSERT_GE(now.counts[i], last.counts[i]);
    ASSERT_LE(now.counts[i], most[i]);
    // A leaf's and a branch's spots leave a little after the count (their follow-ups).
    const bool later = i == 2 || i == 3;
    ASSERT_TRUE(now.parked[i] == now.counts[i] || (later && now.parked[i] == now.counts[i] - 1))
        << now.parked[i] << " spots gone for " << now.counts[i] << " counted";
  }
  ASSERT_GE(now.finished, last.finished);
  ASSERT_LE(now.finished, 6);
}

struct RandomRun {
  uint32_t seed;
  int stage;
  int inputs;
};

class PoolRandomInput : public testing::TestWithParam<RandomRun> {
 protected:
  eng::testing::Driver driver{logicOnly()};
};

TEST_P(PoolRandomInput, NeverCrashesNeverCountsTwiceAndLeavesNoLoopBehind) {
  const RandomRun run = GetParam();
  isIphone5 = true;
  I5_Width = 44;
  eng::RandomControl::seedAll(run.seed);
  testsupport::LoopWatch watch;
  auto start = [&] {
    driver.runScene(View::scene());
    driver.advance(1.0 + kFrame);
    if (run.stage >= 2) playStageOne(driver);
    if (run.stage >= 3) playStageTwo(driver);
  };
  start();
  RandomChild child(driver, run.seed);
  auto* view = dynamic_cast<View*>(driver.layer());
  Progress last = progressOf(view);
  int visits = 1;
  for (int i = 0; i < run.inputs; ++i) {
    child.act();
    if (eng::Director::get().isTransitionRunning()) continue;
    auto* now = dynamic_cast<View*>(driver.layer());
    if (now == view) {
      const Progress p = progressOf(view);
      checkProgress(p, last, i);
      last = p;
      continue;
    }
    // The Level button or the back key led away: back to the run's stage.
    child.liftAll();
    driver.frames(20);
    start();
    view = dynamic_cast<View*>(driver.layer());
    ASSERT_NE(view, nullptr);
    last = progressOf(view);
    ++visits;
  }
  child.liftAll();
  driver.advance(0.3);
  if (auto* now = dynamic_cast<View*>(driver.layer())) {
    EXPECT_FALSE(now->holdsTool());
    EXPECT_FALSE(now->pickLocked()) << "the lock opens once every finger is up";
  }
  EXPECT_TRUE(watch.outlived().empty()) << watch.outlived().front();
  RecordProperty("visits", visits);
}

INSTANTIATE_TEST_SUITE_P(Pool, PoolRandomInput,
                         testing::Values(RandomRun{91, 1, 1500}, RandomRun{92, 1, 1500},
                                         RandomRun{93, 2, 1500}, RandomRun{94, 2, 1500},
                                         RandomRun{95, 3, 1200}, RandomRun{96, 3, 1200}));

}  // namespace
}  // namespace pool_test
