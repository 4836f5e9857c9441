#pragma once
// Playing the dressing room the way a child does (tests/support/task_room.h): touches at layer
// points and whole frames of time. The hub, the bed, the mirror and the frames are squeezed to
// X 0.8 about the window centre, so their layer points go to the screen through squeezed(); the
// cupboard's layer is not (its Finger takes squeeze 1).
//
// The places come from the scenes' tables and the stand-in sizes of
// assets/standins/dressingroom.tsv and spray_tools.tsv.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/types.h"
#include "engine/testing/driver.h"
#include "levels/dressingroom/bed_cloth_view.h"
#include "levels/dressingroom/cloth_view.h"
#include "levels/dressingroom/mirror_cleanview.h"
#include "levels/dressingroom/mirror_view.h"
#include "state/dressing_room_flags.h"
#include "tests/support/task_room.h"
#include "tests/support/waiting.h"

namespace dressing_room_test {

using eng::Vec2;
using eng::testing::squeezed;
using testsupport::bars;
using testsupport::Built;
using testsupport::changes;
using testsupport::Finger;
using testsupport::pathThrough;
using testsupport::playedAt;
using testsupport::sceneOrder;
using testsupport::timesPlayed;
using testsupport::whenTrue;

inline constexpr float kShift = 127.6f;   // 2.9 × I5_Width

// --- the hub (layer points) ----------------------------------------------------------------------
inline constexpr Vec2 kCupboardArea{200, 470};
inline constexpr Vec2 kCupboardPictureOnly{100, 470};   // on the picture, outside the hidden area
inline constexpr Vec2 kBedArea{730, 375};               // the hidden "bed.png"
inline constexpr Vec2 kBedPictureOnly{800, 120};        // on the untidy bed, outside every area
inline constexpr Vec2 kGiftArea{144, 240};              // "cloth10.png", under the cupboard
inline constexpr Vec2 kCadyBoxArea{1100, 234};          // the eighth bed area
inline constexpr Vec2 kMirrorSpot{690, 635};
inline constexpr Vec2 kFrameSpot{850, 565};
inline constexpr Vec2 kHubLevel{45 - kShift, 723};        // on screen at x 36.3
inline constexpr Vec2 kHubSubPrevious{45 - kShift, 644};
// The way in: the book room's sub-next arrow, the shoe room's, the level screen's sixth icon.
inline constexpr Vec2 kBookRoomSubNext{979 + kShift, 644};
inline constexpr Vec2 kShoeRoomSubNext{979 + kShift, 644};

inline constexpr const char* kRoomVoice = "a aw the room is so dirty and messy let's clean it.mp3";
inline constexpr const char* kFinishVoice = "wow it's so clean.mp3";

// --- the tasks' back arrows ----------------------------------------------------------------------
inline constexpr Vec2 kBackArrow{45 - kShift, 723};   // the bed, the mirror and the frames
inline constexpr Vec2 kCupboardBack{45, 723};         // the cupboard's layer is not squeezed

// --- the task flags as a child's progress would leave them ---------------------------------------
template <size_t N>
void setAll(bool* const (&flags)[N], bool v) {
  for (bool* f : flags) *f = v;
}
template <size_t N>
bool allAre(bool* const (&flags)[N], bool v) {
  for (bool* f : flags)
    if (*f != v) return false;
  return true;
}
inline void cupboardDone() { setAll(kCupboardFlags, false); }
inline void bedDone() { setAll(kBedFlags, false); }
inline void mirrorDone() { setAll(kMirrorFlags, true); }
inline void framesDone() { setAll(kFrameFlags, false); }
inline void everyTaskDone() {
  cupboardDone();
  bedDone();
  mirrorDone();
  framesDone();
}
inline void everyTaskCelebrated() { cup_partical = bed_partical = mirror_partical = frame_partical = true; }

// Every task flag and mark at its load value (a fresh process has them so already).
inline bool roomAtLoad() {
  return allAre(kCupboardFlags, true) && allAre(kBedFlags, true) && allAre(kMirrorFlags, false) &&
         allAre(kMirrorSpareFlags, false) && allAre(kFrameFlags, true) &&
         !(cup_sound || bed_sound || mirror_sound || frame_sound) &&
         !(cup_partical || bed_partical || mirror_partical || frame_partical);
}

// --- the bed task --------------------------------------------------------------------------------
// Where the finger goes so that thing k, 50 above it, lies on its target.
inline Vec2 bedDropPoint(int k) {
  const eng::Rect t = bed_cloth_view::targetOf(k);
  return {t.midX(), t.midY() - 50};
}
// Puts thing k away from wherever it rests, along a straight path.
inline void putAway(eng::testing::Driver& d, const bed_cloth_view* view, int k) {
  Finger f(d);
  const auto path = pathThrough({view->home(k), bedDropPoint(k)});
  f.down(view->home(k));
  f.moveThrough(path);
  f.up(path.back());
}

// --- the cupboard task (not squeezed) ------------------------------------------------------------
// The finger's way from an item on the panel to a target of its kind: garments straight to their
// hanger; shoes and diapers out to the side first, up level with the slot and in, so that a box
// bound for the upper slot never meets the lower one on the way.
inline std::vector<Vec2> cupboardPath(int item, int target) {
  const cloth_view::Kind kind = cloth_view::kindOf(item);
  const eng::Rect r = cloth_view::targetRect(kind, target);
  const Vec2 to{r.midX(), r.midY() - 50};
  const Vec2 from = cloth_view::startPointOf(item);
  if (kind == cloth_view::kGarment) return pathThrough({from, to});
  const float side = kind == cloth_view::kShoes ? 250 : 480;
  return pathThrough({from, {side, from.y}, {side, to.y}, to});
}
inline void placeItem(eng::testing::Driver& d, int item, int target) {
  Finger f(d, 0, 1);
  const auto path = cupboardPath(item, target);
  f.down(cloth_view::startPointOf(item));
  f.moveThrough(path);
  f.up(path.back());
}

// --- the mirror task -----------------------------------------------------------------------------
inline constexpr Vec2 kBottle{775, 250};
inline constexpr Vec2 kTowel{925, 270};   // its anchor is its top edge while it waits
// Where the finger holds the bottle so that the probe lies on spot k; and the towel.
inline Vec2 sprayFinger(int k) { return mirror_cleanview::spotPoint(k) + Vec2(65, -105); }
inline Vec2 wipeFinger(int k) { return mirror_cleanview::spotPoint(k) + Vec2(0, -50); }
// `events` move events on the spot, within one stroke (the finger stirs by a unit).
inline void rubOn(Finger& f, Vec2 at, int events) {
  for (int i = 0; i < events; ++i) f.move(at + Vec2(float(i % 2), 0));
}
// One stroke of the bottle over the spots, `events` each, then lifted; the tool is back at rest
// 0.25 s later.
inline void sprayStroke(eng::testing::Driver& d, const std::vector<int>& spots, int events = 11) {
  Finger f(d);
  f.down(kBottle);
  Vec2 at = kBottle;
  for (int k : spots) {
    for (Vec2 p : pathThrough({at, sprayFinger(k)})) f.move(p);
    at = sprayFinger(k);
    rubOn(f, at, events);
  }
  f.up(at);
  d.advance(0.25);
}
inline void wipeStroke(eng::testing::Driver& d, const std::vector<int>& spots, int events = 16) {
  Finger f(d);
  f.down(kTowel);
  for (int k : spots) {
    f.move(wipeFinger(k));
    rubOn(f, wipeFinger(k), events - 1);
  }
  f.up(wipeFinger(spots.back()));
  d.advance(0.25);
}

// --- the frames task -----------------------------------------------------------------------------
// Where the finger goes so that frame f, 65 above it, lies on its shape's marker.
inline Vec2 frameDropPoint(int f) { return mirror_view::markerPoint(f) + Vec2(0, -65); }
inline void hangFrame(eng::testing::Driver& d, const mirror_view* view, int f) {
  Finger finger(d);
  const auto path = pathThrough({view->home(f), frameDropPoint(f)});
  finger.down(view->home(f));
  finger.moveThrough(path);
  finger.up(path.back());
}

}  // namespace dressing_room_test
