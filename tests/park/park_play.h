#pragma once
// Playing the park the way a child does: touches at layer points and whole frames of time. The
// layer is squeezed to X 0.8 about the window centre, so layer points go to the screen through
// squeezed(). A held piece rides 70 above the finger; the places come from the scene's tables
// and the stand-in sizes of assets/standins/park.tsv.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/types.h"
#include "engine/platform/random.h"
#include "engine/platform/trace.h"
#include "engine/render/sprite.h"
#include "engine/testing/driver.h"
#include "levels/park/phase_3_clean_view.h"
#include "state/globals.h"
#include "tests/support/scene_sounds.h"
#include "tests/support/level_screen.h"
#include "tests/support/shots.h"

namespace park_test {

using eng::Vec2;
using eng::testing::squeezed;
using Park = phase_3_clean_view;

inline constexpr Vec2 kLevelButton{45 - 127.6f, 723};
inline constexpr Vec2 kLift{0, Park::kHeldLift};
inline constexpr double kFrame = 1.0 / 60;
// The build draws six values per cloud (scale, start, crossing time, way back) before the shuffle.
inline constexpr int kCloudDraws = 24;

// Where the finger holds a piece whose centre should be at `centre`.
inline Vec2 fingerFor(Vec2 centre) { return centre - kLift; }

// Where the finger drops a piece onto the middle of bin b's drop rectangle.
inline Vec2 dropFinger(const Park& park, int b) {
  return fingerFor(park.dropRect(b).centre());
}

class Finger {
 public:
  explicit Finger(eng::testing::Driver& d, int id = 0) : d_(d), id_(id) {}
  void down(Vec2 p) { d_.down(squeezed(p), id_); at_ = p; }
  void move(Vec2 p) { d_.move(squeezed(p), id_); at_ = p; }
  void up() { d_.up(squeezed(at_), id_); }
  void cancel() { d_.cancel(squeezed(at_), id_); }
  void tap(Vec2 p) { d_.tap(squeezed(p), id_); at_ = p; }
  // Even moves from where the finger is to `to`.
  void glide(Vec2 to, int steps = 8) {
    const Vec2 from = at_;
    for (int i = 1; i <= steps; ++i) move(from + (to - from) * (float(i) / float(steps)));
  }
  Vec2 at() const { return at_; }

 private:
  eng::testing::Driver& d_;
  int id_;
  Vec2 at_;
};

// Takes piece n where it lies and drags it so the finger ends at `to`; the finger stays down.
inline void dragPiece(eng::testing::Driver& d, const Park& park, int n, Vec2 to, int id = 0) {
  Finger f(d, id);
  f.down(park.spot(n));
  f.glide(to);
}

// Drags piece n into its own bin and lets go, then waits for touch to come back.
inline void binPiece(eng::testing::Driver& d, const Park& park, int n) {
  Finger f(d);
  f.down(park.spot(n));
  f.glide(dropFinger(park, Park::binOf(n)));
  f.up();
  d.advance(0.3);
}

// The park built directly (no launch) with the phone layout the launch would set, and the
// game's draws scripted before the build: the clouds', then `shuffleDraws` (empty: none
// scripted). Its entry is createScene(), and the draws come first, so testsupport::Built, which
// builds through scene() at once, does not serve.
struct Built {
  eng::testing::Driver d;
  Park* park = nullptr;
  double start = 0;
  explicit Built(std::vector<uint32_t> shuffleDraws = {0}) : d(eng::testing::logicOnly()) {
    isIphone5 = true;
    I5_Width = 44;
    if (!shuffleDraws.empty()) {
      std::vector<uint32_t> draws(kCloudDraws, 0);
      draws.insert(draws.end(), shuffleDraws.begin(), shuffleDraws.end());
      eng::RandomControl::scriptRandom32(draws);
    }
    d.runScene(Park::createScene());
    park = dynamic_cast<Park*>(d.layer());
    start = d.time() - kFrame;   // runScene has run the first frame
  }
  double elapsed() const { return d.time() - start; }
  void until(double seconds) {
    while (elapsed() < seconds - 1e-9) d.frames(1);
  }
  // Every piece has landed and touch is on.
  void landed() { until(2.2); }
};

inline bool isPraise(const std::string& f) {
  return std::find(std::begin(Park::kPraise), std::end(Park::kPraise), f) != std::end(Park::kPraise);
}
inline bool isWrong(const std::string& f) {
  return std::find(std::begin(Park::kWrong), std::end(Park::kWrong), f) != std::end(Park::kWrong);
}

}  // namespace park_test
