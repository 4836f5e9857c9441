// Thousands of random inputs (the testing module's random child, aimed at the panel and every
// place where a tool works or drops, with the tools' chores) over the pool from fixed seeds, from
// each stage: taps, strokes, rubs, several fingers at once, cancels, back keys (code 6 among
// others), background and foreground. Nothing may crash (the sanitizer build runs the same), no
// count goes back or past its targets, no target counts twice, the lock between takes always
// opens once the fingers are up, and no loop of the pool outlives it.
#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/platform/random.h"
#include "engine/render/sprite.h"
#include "tests/pool/pool_play.h"
#include "tests/support/random_run.h"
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

// A tool from the panel straight to one of its targets, rubbed there a while; a picker then goes
// on to its drop zone. The tool may not be the stage's, and the finger may be cancelled.
void chore(eng::testing::Monkey& child) {
  auto pick = [&](uint32_t n) { return child.pick(n); };
  auto jitter = [&](int r) {
    const uint32_t span = uint32_t(2 * r + 1);
    return Vec2(float(pick(span)) - float(r), float(pick(span)) - float(r));
  };
  const int id = int(pick(2));
  const int tool = 1 + int(pick(6));
  child.down(squeezed(iconAt(tool)), id);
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
  for (int i = int(pick(40)); i >= 0; --i) child.move(at + Vec2(float(i % 2), 0), id);
  if (tool <= View::kGarbagePicker && !child.chance(4)) {
    at = squeezed(pickerOver(tool == View::kLaundryPicker ? kBasketZone : kBinZone));
    child.move(at, id);
    child.frames(int(pick(60)));
  }
  if (child.chance(7)) child.cancel(at, id);
  else child.up(at, id);
}

// Any key, the back key (code 6) among the others.
void anyKey(eng::testing::Monkey& child) { child.key(int(child.pick(100))); }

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
  uint64_t events;
};

class PoolRandomInput : public testing::TestWithParam<RandomRun> {
 protected:
  eng::testing::Driver driver{eng::testing::logicOnly()};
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
  eng::testing::MonkeyAim aim;
  aim.hotSpots = [](eng::testing::Driver&) {
    std::vector<Vec2> out;
    for (Vec2 p : hotSpots()) out.push_back(squeezed(p));
    return out;
  };
  aim.hotPercent = 75;
  aim.jitter = 8;
  eng::testing::Monkey child(driver, run.seed, aim);
  child.addGesture(chore, 15);
  child.addGesture(anyKey, 5);
  auto* view = dynamic_cast<View*>(driver.layer());
  Progress last = progressOf(view);
  int visits = 1;
  for (int i = 0; child.events() < run.events; ++i) {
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
  testsupport::reportEvents(child);
}

INSTANTIATE_TEST_SUITE_P(Pool, PoolRandomInput,
                         testing::Values(RandomRun{91, 1, 3750}, RandomRun{92, 1, 3750},
                                         RandomRun{93, 2, 3750}, RandomRun{94, 2, 3750},
                                         RandomRun{95, 3, 3000}, RandomRun{96, 3, 3000}));

}  // namespace
}  // namespace pool_test
