#pragma once
// Playing level 7 the way a child does: touches at layer points and whole frames of time. Every
// layer of the level is squeezed to X 0.8 about the window centre, so layer points go to the
// screen through squeezed().
//
// The places come from the scenes' tables and the stand-in sizes of assets/standins/tools.tsv.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "engine/core/types.h"
#include "engine/platform/trace.h"
#include "engine/testing/driver.h"
#include "levels/tools/Phase3_BulbView.h"
#include "levels/tools/Phase3_Jigsaw.h"
#include "levels/tools/Phase3_ToolCleanerView.h"
#include "tests/support/shots.h"
#include "tests/support/waiting.h"

namespace tools_test {

using eng::Vec2;
using eng::testing::squeezed;
using testsupport::whenTrue;

// --- the tool wall (layer points) -----------------------------------------------------------------
inline constexpr Vec2 kOutlines[6] = {{294, 476}, {366, 476}, {325, 568}, {662, 486}, {723, 486}, {687, 384}};
inline constexpr Vec2 kFloor[6] = {{344, 199}, {263, 247}, {445, 205}, {381, 304}, {542, 202}, {790, 130}};
inline constexpr Vec2 kToolLift{0, 100};     // a held tool rides 100 above the finger
inline constexpr Vec2 kTowelRest{813, 348};  // the wall's and the cleaner's towel, the bottle
inline constexpr Vec2 kShelfLift{0, 30};     // the wall's towel above the finger
inline constexpr Vec2 kLevelButton{45 - 127.6f, 723};
// --- the tool cleaner --------------------------------------------------------------------------
inline constexpr Vec2 kCleanerSpray{-234, 270};   // the spray lands there from the bottle
// --- the bulbs and the mirror --------------------------------------------------------------------
inline constexpr Vec2 kBinFinger{842, 70};        // the picked bulb (100 above) over the bin's ring
inline constexpr Vec2 kBulbBottle{813, 348};
inline constexpr Vec2 kBulbTowel{813, 650};
inline constexpr Vec2 kBulbLift{0, 100};
inline constexpr Vec2 kMirrorSpray{-150, 60};
// The level screen's seventh icon and its next arrow (layer points of the squeezed screen).
inline constexpr Vec2 kLevel7Icon{487, 672};
inline constexpr Vec2 kNextArrow{961 + 127.6f, 571};

// Points that went through the view and back differ from the design point in the last bits.
inline bool near(Vec2 a, Vec2 b, float tolerance = 1e-2f) { return a.distance(b) <= tolerance; }

// Where tray bulb i waits once it has slid in.
inline Vec2 trayArrived(int i) { return {1032 - 62.5f * float(i), 282}; }

// A finger over a layer of the level: squeezed (the wall, the cleaner, the bulbs) or flat (the
// floor and its bucket).
inline constexpr float kSqueezed = 0.8f, kFlat = 1.0f;
class Finger {
 public:
  explicit Finger(eng::testing::Driver& d, int id = 0, float squeeze = kSqueezed)
      : d_(d), id_(id), squeeze_(squeeze) {}
  void down(Vec2 p) { d_.down(screen(p), id_); last_ = p; }
  void move(Vec2 p) { d_.move(screen(p), id_); last_ = p; }
  void up(Vec2 p) { d_.up(screen(p), id_); last_ = p; }
  void up() { up(last_); }
  void cancel() { d_.cancel(screen(last_), id_); }
  // Moves in `steps` even moves from where the finger is to `to`.
  void glide(Vec2 to, int steps = 6) {
    const Vec2 from = last_;
    for (int i = 1; i <= steps; ++i) move(from + (to - from) * (float(i) / float(steps)));
  }
  // A move to `p`, then one of 1.5 screen units: that second move draws a single stamp where the
  // tool stands and tests the checkpoints there.
  void visit(Vec2 p) {
    move(p);
    d_.move(screen(p) + Vec2(1.5f, 0), id_);
    last_ = p;
  }
  // Visits each target through the finger place that puts the tool's stamp on it, while
  // `going` says the stroke is still received (the scene switches touch off when a stage ends).
  void visitAll(std::span<const Vec2> targets, Vec2 fingerFromTarget,
                const std::function<bool()>& going = {}) {
    for (Vec2 t : targets) {
      if (going && !going()) return;
      visit(t + fingerFromTarget);
    }
  }
  Vec2 at() const { return last_; }

 private:
  Vec2 screen(Vec2 p) const { return squeezed(p, squeeze_); }
  eng::testing::Driver& d_;
  int id_;
  float squeeze_;
  Vec2 last_;
};

// --- the road -----------------------------------------------------------------------------------

// Boots, opens the level screen's second page and taps the seventh icon; returns when the iris
// to the tool wall starts (the wall's build timers start then).
inline double openLevel7(eng::testing::Driver& d) {
  d.boot(makeGameApp);
  d.advance(1.1);
  d.advance(2.5);
  d.tap(squeezed({294, 243}));   // Play
  d.advance(1.4);
  d.advance(2.1);
  d.tap(squeezed(kNextArrow));
  d.advance(0.3);
  d.tap(squeezed(kLevel7Icon));
  double start = -1;
  for (int i = 0; i < 60 && start < 0; ++i) {
    d.frames(1);
    for (const auto& e : d.events("transition"))
      if (e.fields.size() >= 3 && e.fields[2] == "Phase3_Jigsaw") start = e.time;
  }
  return start;
}

// The tool from the floor onto its outline: the finger ends 100 below the outline.
inline void placeTool(eng::testing::Driver& d, int i) {
  Finger f(d);
  f.down(kFloor[i]);
  f.glide(kOutlines[i] - kToolLift);
  f.up();
}

// The cleaner's bottle from its rest over every point of the stage until the stage ends, then
// the finger comes up.
inline Phase3_ToolCleanerView* cleanerOf(eng::testing::Driver& d) {
  auto* wall = dynamic_cast<Phase3_Jigsaw*>(d.layer());
  return wall ? wall->cleaner() : nullptr;
}
inline void strokeCleaner(eng::testing::Driver& d, std::span<const Vec2> points, Vec2 fingerFromTarget) {
  Phase3_ToolCleanerView* cleaner = cleanerOf(d);
  Finger f(d);
  f.down(kTowelRest);
  f.visitAll(points, fingerFromTarget, [cleaner] { return cleaner->isDragging(); });
  f.up();
}
inline void sprayCleaner(eng::testing::Driver& d, std::span<const Vec2> points) {
  strokeCleaner(d, points, Vec2() - kCleanerSpray);
}
inline void wipeCleaner(eng::testing::Driver& d, std::span<const Vec2> points) {
  strokeCleaner(d, points, {});
}
inline void wipeShelf(eng::testing::Driver& d) {
  auto* wall = dynamic_cast<Phase3_Jigsaw*>(d.layer());
  Finger f(d);
  f.down(kTowelRest);
  f.visitAll(Phase3_Jigsaw::shelfPoints(), Vec2() - kShelfLift, [wall] { return wall->isDragging(); });
  f.up();
}

// The cleaner's first `stages` stages (scissors spray and towel, comb spray and towel), each
// started once its touch is back (2.3 s after the one before).
inline void playCleanerStages(eng::testing::Driver& d, int stages) {
  const std::span<const Vec2> points[4] = {
      Phase3_ToolCleanerView::scissorsPoints(), Phase3_ToolCleanerView::scissorsPoints(),
      Phase3_ToolCleanerView::combPoints(), Phase3_ToolCleanerView::combPoints()};
  for (int i = 0; i < stages; ++i) {
    if (i > 0) d.advance(2.3);
    if (i % 2 == 0) sprayCleaner(d, points[i]);
    else wipeCleaner(d, points[i]);
  }
}

// --- the bulbs ----------------------------------------------------------------------------------

inline void binBulb(eng::testing::Driver& d, int i, int id = 0) {
  Finger f(d, id);
  f.down(Phase3_BulbView::kSockets[i]);
  f.glide(kBinFinger);
  f.up();
}
inline void placeTrayBulb(eng::testing::Driver& d, int i, int socket, int id = 0) {
  Finger f(d, id);
  f.down(trayArrived(i));
  f.glide(Phase3_BulbView::kSockets[socket] - kBulbLift, 1);   // straight in: a ring on the way would take it
  f.up();
}
inline void sprayMirror(eng::testing::Driver& d) {
  auto* bulbs = dynamic_cast<Phase3_BulbView*>(d.layer());
  Finger f(d);
  f.down(kBulbBottle);
  f.visitAll(Phase3_BulbView::mirrorPoints(), Vec2() - kMirrorSpray - kBulbLift,
             [bulbs] { return bulbs->spraying(); });
  f.up();
}
inline void wipeMirror(eng::testing::Driver& d) {
  auto* bulbs = dynamic_cast<Phase3_BulbView*>(d.layer());
  Finger f(d);
  f.down(kBulbTowel);
  f.visitAll(Phase3_BulbView::mirrorPoints(), Vec2() - kBulbLift, [bulbs] { return bulbs->wiping(); });
  f.up();
}

// At a child's pace: each bulb has landed before the next is dropped or placed.
inline void dropAllBulbs(eng::testing::Driver& d) {
  for (int i = 0; i < 5; ++i) {
    if (i > 0) d.advance(0.8);
    binBulb(d, i);
  }
}
inline void placeAllBulbs(eng::testing::Driver& d) {
  for (int i = 0; i < 5; ++i) {
    if (i > 0) d.advance(0.4);
    placeTrayBulb(d, i, i);
  }
}

// With SNUG_SHOTS_DIR set, saves the running scene as <dir>/tools-<name>.png, for checking by eye.
inline void shot(eng::testing::Driver& d, const std::string& name) {
  EXPECT_TRUE(testsupport::shotForEyes(d, "tools-" + name));
}

// The first time `file` started playing at or after `since`; −1 when it did not.
inline double playedAt(const eng::testing::Driver& d, const std::string& file, double since = 0) {
  for (const auto& e : d.events("sound"))
    if (e.time >= since - 1e-9 && e.fields.size() >= 3 && e.fields[0] == "play" && e.fields[2] == file)
      return e.time;
  return -1;
}

}  // namespace tools_test
