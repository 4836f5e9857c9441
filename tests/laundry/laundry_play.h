#pragma once
// Playing level 10 the way a child does: touches at layer points and whole frames of time. The
// washing and drying layers are squeezed to X 0.8 about the window centre, so their points go to
// the screen through squeezed(); the ironing layer is not squeezed (its points are screen points).
//
// The places come from the scenes' tables and the stand-in sizes of assets/standins/laundry.tsv.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "engine/core/types.h"
#include "engine/platform/trace.h"
#include "engine/testing/driver.h"
#include "levels/laundry/Phase3_DryCloth.h"
#include "levels/laundry/Phase3_IronView.h"
#include "levels/laundry/Phase3_WashView.h"
#include "state/globals.h"
#include "tests/support/built_scene.h"
#include "tests/support/scene_sounds.h"
#include "tests/support/waiting.h"

namespace laundry_test {

using eng::Vec2;
using eng::testing::squeezed;
using testsupport::whenTrue;

constexpr double kFrame = 1.0 / 60 + 1e-6;

// --- the washing scene (layer points)
// -------------------------------------------------------------
inline constexpr Vec2 kWashLevel{50 - 127.6f, 720};
inline constexpr Vec2 kWashSubNext{980 + 44, 630};
inline constexpr Vec2 kPileGrip{800, 190};  // every cloth of the pile holds this point
inline constexpr Vec2 kColourMarker{454, 143}, kWhiteMarker{165, 143};
inline constexpr Vec2 kClothLift{0, 30};        // a dragged cloth rides 30 above the finger
inline constexpr Vec2 kAboveBaskets{450, 400};  // the way round the colour basket
inline constexpr Vec2 kClosedDoor{300, 369};
inline constexpr Vec2 kOpenDoor{175, 341};  // the ring on the open door
inline constexpr Vec2 kLoadRest{444, 143};
inline constexpr Vec2 kLoadRing{303, 344};
inline constexpr Vec2 kSwitch{241, 481};
inline constexpr Vec2 kPile[13] = {{859, 195}, {759, 215}, {818, 208}, {754, 212}, {792, 207},
                                   {795, 189}, {792, 175}, {810, 190}, {805, 181}, {811, 190},
                                   {862, 170}, {738, 215}, {753, 168}};
inline Vec2 markerOf(int n) { return n % 2 == 1 ? kColourMarker : kWhiteMarker; }
inline Vec2 otherMarkerOf(int n) { return n % 2 == 1 ? kWhiteMarker : kColourMarker; }

// --- the drying scene ---------------------------------------------------------------------------
inline constexpr Vec2 kDryLevel{980 + 127.6f, 720};
inline constexpr Vec2 kDrySubNext{980 + 44, 160};
inline constexpr Vec2 kDrySubPrevious{50 - 44, 160};
inline constexpr Vec2 kDryHome{302, 343};
inline constexpr Vec2 kDryTargets[7] = {{442, 677}, {536, 674}, {81, 691}, {223, 679},
                                        {350, 676}, {818, 684}, {673, 677}};
inline constexpr Vec2 kDryOutlines[7] = {{437, 636}, {536, 608}, {81, 628}, {223, 628},
                                         {354, 635}, {818, 627}, {673, 603}};

// --- the ironing scene (screen points)
// ------------------------------------------------------------
inline constexpr Vec2 kIronLevel{50, 720};
inline constexpr Vec2 kIronSubPrevious{45, 630};
inline constexpr Vec2 kIronGrip{900, 300};  // on the iron resting at (952, 83)
inline constexpr Vec2 kStampLift{0, 60};    // the erase point above the finger

// The level screen's second page and its tenth icon (layer points of the squeezed screen).
inline constexpr Vec2 kNextArrow{961 + 127.6f, 571};
inline constexpr Vec2 kLevel10Icon{863, 486};

// A finger over a squeezed layer (squeeze 0.8) or an unsqueezed one (1).
class Finger {
 public:
  explicit Finger(eng::testing::Driver& d, float squeeze = 0.8f, int id = 0)
      : d_(d), squeeze_(squeeze), id_(id) {}
  void down(Vec2 p) {
    d_.down(screen(p), id_);
    last_ = p;
  }
  void move(Vec2 p) {
    d_.move(screen(p), id_);
    last_ = p;
  }
  void up(Vec2 p) {
    d_.up(screen(p), id_);
    last_ = p;
  }
  void up() { up(last_); }
  void cancel() { d_.cancel(screen(last_), id_); }
  void tap(Vec2 p) {
    d_.tap(screen(p), id_);
    last_ = p;
  }
  // Moves in `steps` even moves from where the finger is to `to`.
  void glide(Vec2 to, int steps = 8) {
    const Vec2 from = last_;
    for (int i = 1; i <= steps; ++i) move(from + (to - from) * (float(i) / float(steps)));
  }
  // A move to `p`, then one of 1.5 units: the second move draws a single stamp on the finger's
  // own erase point and tests the checkpoints there.
  void visit(Vec2 p) {
    move(p);
    move(p + Vec2(1.5f, 0));
  }
  Vec2 at() const { return last_; }
  Vec2 screen(Vec2 p) const { return squeeze_ == 1 ? p : squeezed(p, squeeze_); }

 private:
  eng::testing::Driver& d_;
  float squeeze_;
  int id_;
  Vec2 last_;
};

// --- the road -----------------------------------------------------------------------------------

// Boots, opens the level screen's second page and taps the tenth icon; returns when the iris to
// the washing scene starts (its build timers start then).
inline double openLevel10(eng::testing::Driver& d) {
  d.boot(makeGameApp);
  d.advance(1.1);
  d.advance(2.5);
  d.tap(squeezed({294, 243}));  // Play
  d.advance(3.5);
  d.tap(squeezed(kNextArrow));
  d.advance(0.3);
  d.tap(squeezed(kLevel10Icon));
  double start = -1;
  for (int i = 0; i < 60 && start < 0; ++i) {
    d.frames(1);
    for (const auto& e : d.events("transition"))
      if (e.fields.size() >= 3 && e.fields[2] == "Phase3_WashView") start = e.time;
  }
  return start;
}

using testsupport::Built;
using testsupport::timesPlayed;


// The lowest unsorted cloth from the pile to its own marker; the finger ends 30 below it.
inline void sortNext(eng::testing::Driver& d, Vec2 to) {
  Finger f(d);
  f.down(kPileGrip);
  f.glide(to - kClothLift);
  f.up();
}

// All thirteen clothes, in number order, a child's pace apart (touch is back 0.6 s after each).
inline void sortAll(eng::testing::Driver& d) {
  for (int n = 1; n <= 13; ++n) {
    sortNext(d, markerOf(n));
    d.advance(0.65);
  }
}

// From the thirteenth sort: the door's voice sets machineStep 1, the door is tapped, and touch
// is back 3.5 s later.
inline void openTheDoor(eng::testing::Driver& d) {
  d.advance(3.2);
  Finger(d).tap(kClosedDoor);
  d.advance(3.6);
}

// The load from the colour basket onto the ring in the open door.
inline void loadTheDrum(eng::testing::Driver& d) {
  Finger f(d);
  f.down(kLoadRest);
  f.glide(kLoadRing - kClothLift);
  f.up();
}

// From the thirteenth sort to the machine's stop: door, load, door, start, stop.
inline void washLoad(eng::testing::Driver& d) {
  openTheDoor(d);
  loadTheDrum(d);
  d.advance(1.1);
  Finger f(d);
  f.tap(kOpenDoor);
  d.advance(1.1);
  f.tap(kSwitch);
  d.advance(3.1);
  f.tap(kSwitch);
  d.advance(1.1);
}

// The door, then the seven clothes onto their places, highest number first.
inline void hangAll(eng::testing::Driver& d) {
  Finger f(d);
  f.tap(kClosedDoor);
  d.advance(1.1);
  for (int k = 7; k >= 1; --k) {
    f.down(kDryHome);
    f.glide(kDryTargets[k - 1] - kClothLift);
    f.up();
    d.advance(0.7);
  }
}

// Strokes the iron over every checkpoint, in order, until the cloth is done (the scene switches
// touch off then), and lifts the finger; returns the time the cloth was done (the input phase of
// that move's frame), -1 when it was not.
inline double ironCloth(eng::testing::Driver& d, const Phase3_IronView* view) {
  Finger f(d, 1);
  f.down(kIronGrip);
  double done = -1;
  for (int i = 0; i < Phase3_IronView::kCheckpoints && done < 0; ++i) {
    const Vec2 erase = Phase3_IronView::checkpointPoints()[i] + Vec2(30, 0);
    f.move(erase - kStampLift);
    if (view->clothFinished == 1) done = d.time() - 1.0 / 60;
    f.move(erase - kStampLift + Vec2(1.5f, 0));
    if (done < 0 && view->clothFinished == 1) done = d.time() - 1.0 / 60;
  }
  f.up();
  return done;
}

// --- what was heard -----------------------------------------------------------------------------

// The voice lines (names in capitals, the particle sound aside) in the order they started, each
// of `praise` written as "<praise>".
inline std::vector<std::string> voices(const eng::testing::Driver& d,
                                       const std::set<std::string>& praise = {}) {
  std::vector<std::string> out;
  for (const std::string& f : d.soundsPlayed()) {
    const std::string name = f.substr(0, f.size() - 4);
    if (f == "PARTICLE.mp3" ||
        std::any_of(name.begin(), name.end(), [](char c) { return std::islower(c); }))
      continue;
    out.push_back(praise.count(f) ? "<praise>" : f);
  }
  return out;
}

}  // namespace laundry_test
