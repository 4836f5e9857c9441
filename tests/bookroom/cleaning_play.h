#pragma once
// Playing the book room's two cleaning tasks the way a child does: the mop over the floor, the
// bottle and then the cloth over the window. Layer points; every task layer is squeezed to X 0.8
// about the window centre, so the fingers go through squeezed() (tests/support/task_room.h).
// The places come from the scenes' tables and the stand-in sizes of assets/standins/bookroom.tsv.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/types.h"
#include "engine/render/render_target.h"
#include "engine/testing/driver.h"
#include "levels/bookroom/floor_cleanview.h"
#include "levels/bookroom/window_cleanview.h"
#include "state/book_room_flags.h"
#include "tests/support/task_room.h"
#include "tests/support/waiting.h"

namespace book_room_test {

using eng::Vec2;
using testsupport::Finger;
using testsupport::pathThrough;

inline constexpr Vec2 kFloorBack{45 - 127.6f, 706};    // the floor task's back arrow
inline constexpr Vec2 kWindowBack{45 - 127.6f, 678};   // the window task's
inline constexpr Vec2 kBottleHome{858, 190};
inline constexpr Vec2 kClothHome{671, 160};

inline int flagsSet(bool* const* flags, size_t n) {
  int k = 0;
  for (size_t i = 0; i < n; ++i) k += *flags[i] ? 1 : 0;
  return k;
}
inline int floorFlagsSet() { return flagsSet(kFloorFlags, floor_cleanview::kCheckpoints); }
inline int windowFlagsSet() { return flagsSet(kWindowFlags, window_cleanview::kMarkers); }

// --- the floor -----------------------------------------------------------------------------------
// Where the finger (and the mop) stands when the probe lies on checkpoint k.
inline Vec2 onCheckpoint(int k) {
  return floor_cleanview::checkpoint(k) - floor_cleanview::probeOffset();
}

// The mop from its home over the fourteen checkpoints, column by column, up and down.
inline std::vector<Vec2> mopPath() {
  std::vector<Vec2> corners{floor_cleanview::mopHome()};
  for (int k : {1, 2, 3, 6, 5, 4, 7, 8, 9, 12, 11, 10, 13, 14}) corners.push_back(onCheckpoint(k));
  return pathThrough(corners, 15);
}

// Picks the mop and mops until the floor is clean (the move that counts the last checkpoint
// switches input off, so the finger's later moves and lift reach nothing). Returns the time the
// scene's timers count that move from.
inline double mopTheFloor(eng::testing::Driver& d) {
  Finger f(d);
  f.down(floor_cleanview::mopHome());
  double cleaned = -1;
  for (Vec2 p : mopPath()) {
    f.move(p);
    if (cleaned < 0 && floorFlagsSet() == floor_cleanview::kCheckpoints)
      cleaned = d.time() - 1.0 / 60;
  }
  f.up(mopPath().back());
  EXPECT_GE(cleaned, 0) << "the mop missed a checkpoint";
  return cleaned;
}

// --- the window ----------------------------------------------------------------------------------
// Where the finger stands when the spray probe lies on target k, or the wipe probe on marker k.
inline Vec2 onTarget(int k) {
  return window_cleanview::target(k) - window_cleanview::sprayProbeOffset();
}
inline Vec2 onMarker(int k) {
  return window_cleanview::marker(k) - window_cleanview::wipeProbeOffset();
}

// From the bottle's home over the ten targets, row by row.
inline std::vector<Vec2> sprayPath() {
  std::vector<Vec2> corners{kBottleHome};
  for (int k : {1, 2, 3, 7, 6, 5, 4, 8, 9, 10}) corners.push_back(onTarget(k));
  return pathThrough(corners, 15);
}

// From the cloth's home over the nine markers, row by row.
inline std::vector<Vec2> wipePath() {
  std::vector<Vec2> corners{kClothHome};
  for (int k : {6, 7, 8, 5, 4, 3, 1, 9, 2}) corners.push_back(onMarker(k));
  return pathThrough(corners, 15);
}

// The bottle over every target, lifted at the last; then the wait for the stage change (0.5 s
// after the last move over the window). Returns the time the last move counts from.
inline double sprayTheWindow(eng::testing::Driver& d) {
  Finger f(d);
  f.down(kBottleHome);
  for (Vec2 p : sprayPath()) f.move(p);
  const double last = d.time() - 1.0 / 60;
  f.up(sprayPath().back());
  return last;
}

// The cloth over every marker, lifted at the last: the lift finishes the window. Returns the time
// the lift counts from.
inline double wipeTheWindow(eng::testing::Driver& d) {
  Finger f(d);
  f.down(kClothHome);
  for (Vec2 p : wipePath()) f.move(p);
  f.up(wipePath().back());
  return d.time() - 1.0 / 60;
}

// Frames until the hub is back (at most `limit` seconds); the clock then, −1 when it never came.
inline double whenInTheHub(eng::testing::Driver& d, double limit = 3) {
  return testsupport::whenTrue(d, [&] { return d.layerClass() == "book_backview"; }, limit);
}

// When `file` started, since the last clearEvents().
inline std::vector<double> playTimes(const eng::testing::Driver& d, const std::string& file) {
  std::vector<double> at;
  for (const auto& e : d.events("sound"))
    if (e.fields.size() >= 3 && e.fields[0] == "play" && e.fields[2] == file) at.push_back(e.time);
  return at;
}

// Share of the dirt layer's pixels that still hold dirt, over the dirt picture's box (the
// layer's own frame: a node drawn into it lands at its layer position).
inline float dirtLeft(eng::RenderTarget* layer, const eng::Rect& box) {
  return layer->alphaCoverage(box);
}

}  // namespace book_room_test
