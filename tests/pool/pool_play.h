#pragma once
// Playing level 9 the way a child does: touches at layer points and whole frames of time. The
// pool's layer is squeezed to X 0.8 about the window centre, so layer points go to the screen
// through squeezed() (testsupport::Finger does it).
//
// Where a finger must be for a tool's working point to stand on a target follows from the
// scene's offsets (levels/pool/pool_points.h); the hit boxes come from the stand-in sizes of
// assets/standins/pool.tsv (working points 40, 80, 80 × 100 and 100 × 40 wide, marks 40..60).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "engine/audio/audio.h"
#include "engine/core/types.h"
#include "engine/platform/trace.h"
#include "engine/testing/driver.h"
#include "levels/pool/Swiming_Pool_Clening_View_part_2.h"
#include "levels/pool/pool_points.h"
#include "tests/support/shots.h"
#include "tests/support/task_room.h"
#include "tests/support/waiting.h"

namespace pool_test {

using eng::Vec2;
using eng::testing::squeezed;
using testsupport::Finger;
using testsupport::timesPlayed;
using testsupport::whenTrue;
using View = Swiming_Pool_Clening_View_part_2;

constexpr double kFrame = 1.0 / 60 + 1e-6;
constexpr float kEdge = 127.6f;   // 2.9 × I5_Width

inline constexpr Vec2 kLevelButton{225 - kEdge, 723};

// Where the finger takes tool t (1..6) from the panel.
inline Vec2 iconAt(int tool) {
  const Vec2 p = pool::kIconPoints[tool - 1];
  return {p.x - kEdge, p.y};
}
// The finger that puts each tool's working point on `target`.
inline Vec2 pickerOver(Vec2 target) { return target + pool::kPickerGrip - pool::kTipOffset[0]; }
inline Vec2 netOver(Vec2 target) { return target - pool::kTipOffset[2]; }
inline Vec2 trimmerOver(Vec2 target) { return target - pool::kTipOffset[3]; }
inline Vec2 spongeOver(Vec2 target) { return target - pool::kTipOffset[4]; }
inline Vec2 mopOver(Vec2 target) { return target - pool::kTipOffset[5]; }
// The drop zones: the basket's once it has slid in, the bin's where it always is.
inline constexpr Vec2 kBasketZone{943 - 30, 500};
inline constexpr Vec2 kBinZone{943, 533};
// Where the trimmer waits after cutting into branch k, and a point on it (it hangs left of
// that point, 220 wide).
inline Vec2 cuttingPoint(int k) {
  constexpr Vec2 kCuts[4] = {{830, 557}, {445, 541}, {961, 519}, {598, 542}};
  return kCuts[k - 1];
}
inline Vec2 onWaitingTrimmer(int k) { return cuttingPoint(k) - Vec2(60, 0); }

// The scene built directly with the phone layout the launch would set; no pixels unless asked.
struct Pool : testsupport::Built<View> {
  explicit Pool(eng::testing::DriverOptions o = eng::testing::logicOnly()) : Built({}, o) {}
  // Input comes on 1.0 s after the build.
  void ready() { until(1.0 + kFrame); }
};

// --- the chores ---------------------------------------------------------------------------------

// A picker from the panel takes every item of its kind in order and drops each in the basket
// or the bin, waiting out the 0.9 s drop lock in between; the finger comes up at the end.
inline void deliverAll(eng::testing::Driver& d, int tool) {
  const bool laundry = tool == View::kLaundryPicker;
  Finger f(d);
  f.down(iconAt(tool));
  const int items = laundry ? View::kTowels : View::kTrash;
  for (int k = 1; k <= items; ++k) {
    f.move(pickerOver(laundry ? pool::kTowelSpots[k - 1] : pool::kTrashSpots[k - 1]));
    f.move(pickerOver(laundry ? kBasketZone : kBinZone));
    if (k < items) d.advance(0.9);
  }
  f.up(pickerOver(laundry ? kBasketZone : kBinZone));
}

// The net from the panel to leaf k; it leaves the hand there and is back on the panel 1.0 s on.
inline void collectLeaf(eng::testing::Driver& d, int k) {
  Finger f(d);
  f.down(iconAt(View::kNet));
  f.move(netOver(pool::kLeafSpots[k - 1]));
  f.up(netOver(pool::kLeafSpots[k - 1]));
  d.advance(1.0);
}

// The trimmer, from the panel (`from` 0) or from the branch it waits at, to branch k; the cut is
// done 0.7 s later.
inline void cutBranch(eng::testing::Driver& d, int k, int from) {
  Finger f(d);
  f.down(from == 0 ? iconAt(View::kTrimmer) : onWaitingTrimmer(from));
  f.move(trimmerOver(pool::kBranchSpots[k - 1]));
  f.up(trimmerOver(pool::kBranchSpots[k - 1]));
  d.advance(0.75);
}

// Rubs `moves` times over a point: one move event each, a unit apart.
inline void rubOver(Finger& f, Vec2 p, int moves) {
  for (int i = 0; i < moves; ++i) f.move(p + Vec2(i % 2 ? 1.0f : 0.0f, 0));
}

// The sponge over every algae patch until it clears (25 fading moves and the 26th), then up.
inline void scrubAll(eng::testing::Driver& d) {
  Finger f(d);
  f.down(iconAt(View::kSponge));
  for (Vec2 spot : pool::kAlgaeSpots) rubOver(f, spongeOver(spot), 26);
  f.up(spongeOver(pool::kAlgaeSpots[2]));
}

// The mop over every dirt patch until it clears (10 shrinking moves and the 11th), then up.
inline void mopAll(eng::testing::Driver& d) {
  Finger f(d);
  f.down(iconAt(View::kMop));
  for (Vec2 spot : pool::kDirtSpots) rubOver(f, mopOver(spot), 11);
  f.up(mopOver(pool::kDirtSpots[2]));
}

// The stages, each ending when its call-back has changed the panel.
inline void playStageOne(eng::testing::Driver& d) {
  deliverAll(d, View::kLaundryPicker);
  d.advance(0.3);
  deliverAll(d, View::kGarbagePicker);
  d.advance(1.1);
}
inline void playStageTwo(eng::testing::Driver& d) {
  for (int k = 1; k <= 3; ++k) collectLeaf(d, k);
  for (int k = 1; k <= 4; ++k) cutBranch(d, k, k - 1);
  d.advance(1.1);
}
inline void playStageThree(eng::testing::Driver& d) {
  scrubAll(d);
  d.advance(0.3);
  mopAll(d);
  d.advance(0.6);
}

// The pool at the start of stage 1, 2 or 3, input on.
inline void toStage(Pool& p, int stage) {
  p.ready();
  if (stage >= 2) playStageOne(p.d);
  if (stage >= 3) playStageTwo(p.d);
}

// A finger that has come down on tool t's icon.
inline Finger takeFromPanel(eng::testing::Driver& d, int tool, int id = 0) {
  Finger f(d, id);
  f.down(iconAt(tool));
  return f;
}

// --- what was heard -----------------------------------------------------------------------------

inline const std::vector<std::string>& praiseVoices() {
  static const std::vector<std::string> v = {"AHA .mp3",         "GOOD JOB .mp3",
                                             "GREAT JOB .mp3",   "PERFECT .mp3",
                                             "SUPERB .mp3",      "VERY GOOD .mp3",
                                             "THAT'S NICE .mp3", "THAT'S BEAUTIFUL.mp3"};
  return v;
}
inline bool isPraise(const std::string& f) {
  return std::find(praiseVoices().begin(), praiseVoices().end(), f) != praiseVoices().end();
}
// The voice lines (names in capitals, not the leaves' noises) in the order they started.
inline std::vector<std::string> voices(const eng::testing::Driver& d, bool withPraise = false) {
  std::vector<std::string> out;
  for (const std::string& f : d.soundsPlayed()) {
    const std::string name = f.substr(0, f.size() - 4);
    if (f.rfind("LEAVES ", 0) == 0) continue;
    if (!withPraise && isPraise(f)) continue;
    if (std::none_of(name.begin(), name.end(), [](char c) { return std::islower(c); }))
      out.push_back(f);
  }
  return out;
}
inline bool playingNow(const std::string& file) {
  for (uint32_t id : eng::Audio::get().playing())
    if (eng::Audio::get().fileOf(id) == file && eng::Audio::get().isPlaying(id)) return true;
  return false;
}

// With SNUG_SHOTS_DIR set, saves the running scene as <dir>/pool-<name>.png, for checking by eye.
inline void shot(eng::testing::Driver& d, const std::string& name) {
  EXPECT_TRUE(testsupport::shotForEyes(d, "pool-" + name));
}

}  // namespace pool_test
