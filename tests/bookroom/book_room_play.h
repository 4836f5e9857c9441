#pragma once
// Playing the book and living room the way a child does (tests/support/task_room.h): touches at
// layer points and whole frames of time; the hub and its tasks are squeezed to X 0.8 about the
// window centre, so every layer point goes to the screen through squeezed().
//
// The places come from the scenes' tables and the stand-in sizes of assets/standins/bookroom.tsv.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/types.h"
#include "engine/render/sprite.h"
#include "engine/testing/driver.h"
#include "levels/bookroom/Book_area.h"
#include "levels/bookroom/dust_view.h"
#include "levels/bookroom/dvd_view.h"
#include "state/book_room_flags.h"
#include "tests/support/task_room.h"

namespace book_room_test {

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

inline constexpr float kShift = 127.6f;   // 2.9 × I5_Width

// --- the hub (layer points) ----------------------------------------------------------------------
inline constexpr Vec2 kBookSpot{150 - kShift, 410};   // anchored at its left edge
inline constexpr Vec2 kDvdSpot{344, 444};
inline constexpr Vec2 kRubbishSpot{220, 160};
inline constexpr Vec2 kWindowSpot{755, 610};
inline constexpr Vec2 kFloorSpot{700, 185};
inline constexpr Vec2 kHubLevel{45 - kShift, 723};          // on screen at x 36.3
inline constexpr Vec2 kHubSubPrevious{45 - kShift, 644};
inline constexpr Vec2 kHubSubNext{979 + kShift, 644};       // on screen at x 987.7
// The shoe room's sub-next arrow and the level screen's sixth icon.
inline constexpr Vec2 kShoeRoomSubNext{979 + kShift, 644};
inline constexpr Vec2 kShoeRoomShoes{852, 300};
inline constexpr Vec2 kLevel6Icon{855, 208};

inline constexpr const char* kRoomVoice = "a aw the room seems to be messy let's clean the room.mp3";
inline constexpr const char* kFinishVoice = "i'm very happy with your work.mp3";

// --- the tasks -----------------------------------------------------------------------------------
inline constexpr Vec2 kBackArrow{45 - kShift, 706};   // the rubbish and DVD tasks' back arrow

// --- the book shelving task (not squeezed) -------------------------------------------------------
inline Finger bookFinger(eng::testing::Driver& d, int id = 0) { return Finger(d, id, 1.0f); }

// The finger's way from a table book at `from` (on the row, y 190) to its colour's strip, along
// the row, then up a column clear of the other strips (pink and yellow come in from the side,
// past the blue and red strips below them). The box meets the strip at the path's end or before.
inline std::vector<Vec2> shelvingPath(Vec2 from, int colour) {
  const eng::Rect r = Book_area::strip(colour);
  const Vec2 target{r.midX(), r.midY()};
  const float column = colour == Book_area::kPink     ? 560
                       : colour == Book_area::kYellow ? 290
                                                      : target.x;
  return pathThrough({from, {column, from.y}, {column, target.y}, target});
}

// Waits until the colour's book stands still and opaque at its place, then shelves it: the moves
// stop at the one that drops it, and the finger lifts there. Returns the time the drop's timers
// count from (input is handled at the previous frame's time).
inline double shelve(eng::testing::Driver& d, const Book_area* view, int colour) {
  eng::Sprite* book = view->tableBook(colour);
  for (int i = 0; i < 120 && (book->opacity() != 255 || book->runningActionCount() > 0); ++i)
    d.frames(1);
  Finger f = bookFinger(d);
  const Vec2 from = book->position();
  const auto path = shelvingPath(from, colour);
  f.down(from);
  double dropped = -1;
  for (Vec2 p : path) {
    f.move(p);
    if (!view->held(colour)) {
      dropped = d.time() - 1.0 / 60;
      f.up(p);
      break;
    }
  }
  EXPECT_GE(dropped, 0) << "colour " << colour << " never met its strip";
  return dropped;
}

// Twenty drops, five rounds of blue, red, pink, yellow.
inline void shelveAll(eng::testing::Driver& d, const Book_area* view) {
  for (int round = 0; round < 5; ++round)
    for (int c = Book_area::kBlue; c <= Book_area::kYellow; ++c) shelve(d, view, c);
}

// --- the rubbish task ----------------------------------------------------------------------------
inline constexpr Vec2 kOverTheBin{900, 330};   // the carried piece's centre at (900, 430)

// Down on piece k at its home, along to the bin until it is thrown in, lifted there.
inline void binPiece(eng::testing::Driver& d, const dust_view* view, int k) {
  Finger f(d);
  f.down(view->home(k));
  Vec2 last = view->home(k);
  for (Vec2 p : pathThrough({view->home(k), kOverTheBin})) {
    f.move(last = p);
    if (!*kDustFlags[k - 1]) break;
  }
  EXPECT_FALSE(*kDustFlags[k - 1]) << "piece " << k << " never met the bin";
  f.up(last);
}

// --- the DVD task --------------------------------------------------------------------------------
// The finger point that puts a carried DVD's centre on the slot's 1 x 1 rectangle.
inline Vec2 onSlot(int slot) {
  const eng::Rect r = dvd_view::slotRect(slot);
  return {r.midX(), r.midY() - 50};
}

// DVD k from where it rests, in one move straight onto the slot, and lifted.
inline void placeDvd(eng::testing::Driver& d, const dvd_view* view, int k, int slot) {
  eng::Sprite* disc = view->dvd(k);
  for (int i = 0; i < 60 && disc->position() != view->startPoint(k); ++i) d.frames(1);
  Finger f(d);
  f.down(view->startPoint(k));
  f.move(onSlot(slot));
  f.up(onSlot(slot));
}

// --- the task flags as a child's progress would leave them ---------------------------------------
inline void setAll(bool* const* flags, size_t n, bool v) {
  for (size_t i = 0; i < n; ++i) *flags[i] = v;
}
template <size_t N>
void setAll(bool* const (&flags)[N], bool v) {
  setAll(flags, N, v);
}
inline void booksDone() { setAll(kBookFlags, true); }
inline void dvdDone() {
  setAll(kDvdFlags, false);
  tv_on = false;
}
inline void rubbishDone() { setAll(kDustFlags, false); }
inline void floorDone() { setAll(kFloorFlags, true); }
inline void windowDone() { setAll(kWindowFlags, true); }

// Every task flag and mark at its load value (a fresh process has them so already).
inline bool roomAtLoad() {
  auto all = [](bool* const* f, size_t n, bool v) {
    for (size_t i = 0; i < n; ++i)
      if (*f[i] != v) return false;
    return true;
  };
  return all(kBookFlags, 4, false) && all(kDvdFlags, 7, true) && tv_on &&
         all(kDustFlags, 8, true) && all(kFloorFlags, 14, false) && !touch_dumy_15 &&
         all(kWindowFlags, 9, false) && !touch_dumy_window10 &&
         !(book_sound || dvd_sound || dust_sound || floor_sound || window_sound) &&
         !(book_partical || dvd_partical || dust_partical || floor_partical || window_partical);
}

}  // namespace book_room_test
