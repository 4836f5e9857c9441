#pragma once
// Playing the kitchen level the way a child does: touches at design points, whole frames of time.
// The kitchen's layer is not squeezed, so its points are screen points; the dish washing is
// squeezed to X 0.8 about the window centre, so its layer points go through squeezed().
// The places come from the scenes' tables and the stand-in sizes of assets/standins/kitchen.tsv.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/render/sprite.h"
#include "engine/scene/node.h"
#include "engine/skeleton/skeleton.h"
#include "engine/testing/driver.h"
#include "levels/kitchen/DishWashView.h"
#include "levels/kitchen/KitchenView.h"
#include "state/globals.h"

namespace kitchen_test {

using eng::Vec2;
using eng::testing::squeezed;

// --- the kitchen (screen points) -------------------------------------------------------------
constexpr Vec2 kLevelButton{45, 723};
constexpr Vec2 kSubNext{980, 630};
constexpr Vec2 kSubPrevious{50, 630};
constexpr Vec2 kSink{815, 548};
// Home points and lifts of the nine vessels, in scan order.
constexpr Vec2 kVesselHomes[9] = {{183, 293}, {653, 346}, {365, 349}, {739, 212}, {873, 330},
                                  {889, 243}, {729, 139}, {172, 203}, {396, 601}};
constexpr float kLifts[9] = {50, 50, 50, 50, 80, 50, 50, 50, 50};
constexpr Vec2 kDropPoints[9] = {{767, 564}, {845, 553}, {774, 569}, {830, 532}, {827, 605},
                                 {851, 538}, {755, 571}, {841, 570}, {822, 562}};
// Counter checkpoints 1..28, table checkpoints 29..47 (design points; the squares sit 50 below).
const std::vector<Vec2> kStandPoints = {
    {963, 448}, {870, 491}, {935, 538}, {869, 576}, {788, 543}, {788, 543}, {789, 611},
    {711, 597}, {653, 676}, {622, 613}, {547, 693}, {554, 609}, {423, 653}, {480, 607},
    {395, 567}, {338, 632}, {260, 613}, {288, 527}, {24, 452},  {30, 507},  {338, 649},
    {409, 575}, {502, 675}, {612, 643}, {706, 662}, {824, 609}, {914, 538}, {758, 527}};
const std::vector<Vec2> kTablePoints = {
    {88, 271},  {154, 312}, {262, 338}, {361, 374}, {500, 376}, {619, 381}, {751, 360},
    {855, 331}, {935, 292}, {915, 220}, {737, 245}, {523, 281}, {376, 293}, {366, 225},
    {245, 179}, {408, 136}, {581, 178}, {605, 112}, {766, 114}};

// The finger that puts the towel's tested stamp (10 right of and 50 above the finger) on the
// middle of a checkpoint square (lower left corner 50 below the design point).
inline Vec2 towelOver(Vec2 checkpoint) { return {checkpoint.x + 2.5f - 10, checkpoint.y - 47.5f - 50}; }

// --- the dish washing (layer points) ---------------------------------------------------------
constexpr Vec2 kHandGrip{850, 300};                    // inside the left hand's box
constexpr Vec2 kDishLevelButton{50 - 2.9f * 44, 720};
constexpr Vec2 kDishSubPrevious{50 - 2.9f * 44, 630};
constexpr Vec2 kDishSubNext{980 + 2.9f * 44, 630};
constexpr Vec2 kShowerOverSink{700, 700};              // the hit box then lies on every foam
// The finger that puts the sponge's stamp (110 left of and 190 above the finger) on the middle
// of a checkpoint square whose lower left corner is the point.
inline Vec2 spongeOver(Vec2 corner) { return {corner.x + 2.5f + 110, corner.y + 2.5f - 190}; }

inline std::vector<Vec2> dishPoints(const DishWashView* v, int k) {
  std::vector<Vec2> out;
  const CheckpointSet& set = v->checkpoints[k];
  for (size_t i = 0; i < set.size(); ++i) out.push_back(set.box(i).origin);
  return out;
}

class KitchenPlay {
 public:
  explicit KitchenPlay(eng::testing::Driver& d) : d_(d) {}

  KitchenView* kitchen() const { return dynamic_cast<KitchenView*>(d_.layer()); }
  DishWashView* dish() const { return dynamic_cast<DishWashView*>(d_.layer()); }

  // Screen-point touches, one frame each.
  void down(Vec2 p, int id = 0) { d_.down(p, id); d_.frames(1); }
  void move(Vec2 p, int id = 0) { d_.move(p, id); d_.frames(1); }
  void up(Vec2 p, int id = 0) { d_.up(p, id); d_.frames(1); }

  int count(const std::string& file) const {
    auto s = d_.soundsPlayed();
    return int(std::count(s.begin(), s.end(), file));
  }

  // --- first view ---------------------------------------------------------------------------
  // Waits out a wobble (a busy vessel cannot be picked), then puts the finger on vessel i.
  bool pick(int i) {
    for (int n = 0; n < 60 && kitchen()->vessels[i]->runningActionCount() > 0; ++n) d_.frames(1);
    down(kVesselHomes[i]);
    return kitchen()->vesselPicked[i];
  }
  // Drags vessel i over the sink marker; it drops during the drag. The finger lifts at the end.
  void dropInSink(int i) {
    ASSERT_TRUE(pick(i)) << "vessel " << i;
    dragUntilDropped(i);
    up({kSink.x, kSink.y - kLifts[i]});
  }
  // Moves the held vessel i towards the sink until it drops; the finger stays down.
  void dragUntilDropped(int i) {
    const Vec2 from = kVesselHomes[i];
    const Vec2 to{kSink.x, kSink.y - kLifts[i]};
    for (int step = 1; step <= 8 && !kitchen()->vesselPlaced[i]; ++step)
      move(from + (to - from) * (step / 8.0f));
    ASSERT_TRUE(kitchen()->vesselPlaced[i]) << "vessel " << i;
  }
  void dropAll() {
    for (int i = 0; i < 9; ++i) {
      dropInSink(i);
      d_.advance(1.1);   // the drop sequence sets objectEnable 1.0 s after the drop
    }
  }

  // --- second view ----------------------------------------------------------------------------
  Vec2 towelPoint() const {
    eng::Rect box = d_.worldBox(kitchen()->handTowel);
    return box.centre();
  }
  // Rubs the towel over each checkpoint: a move onto it, then a short move past it, so the last
  // stamp of the walk stands on it.
  void wipeOver(const std::vector<Vec2>& points) {
    for (Vec2 p : points) {
      move(towelOver(p));
      move(towelOver(p) + Vec2(3, 0));
    }
  }
  void wipeAll() {
    down(towelPoint());
    ASSERT_TRUE(kitchen()->towelHeld);
    wipeOver(kStandPoints);
    wipeOver(kTablePoints);
    up({500, 100});
  }

  // --- dish washing ----------------------------------------------------------------------------
  void dishDown(Vec2 p, int id = 0) { down(squeezed(p), id); }
  void dishMove(Vec2 p, int id = 0) { move(squeezed(p), id); }
  void dishUp(Vec2 p, int id = 0) { up(squeezed(p), id); }
  void scrub(int k) {
    dishDown(kHandGrip);
    ASSERT_TRUE(dish()->spongeHeld);
    for (Vec2 c : dishPoints(dish(), k)) {
      dishMove(spongeOver(c));
      dishMove(spongeOver(c) + Vec2(3, 0));
      if (dish()->scrubbed[k]) break;
    }
    dishUp(kHandGrip);
    ASSERT_TRUE(dish()->scrubbed[k]) << "vessel " << k;
  }
  void rinse(int k) {
    dishDown(kHandGrip);
    ASSERT_TRUE(dish()->showerHeld);
    for (int n = 0; n < 400 && !dish()->rinseDone; ++n)
      dishMove(kShowerOverSink + Vec2(float(n % 2) * 2, 0));
    dishUp(kShowerOverSink);
    ASSERT_TRUE(dish()->rinseDone) << "vessel " << k;
  }
  void washAll() {
    for (int k = 0; k < 7; ++k) {
      scrub(k);
      d_.advance(0.2);
      rinse(k);
      d_.advance(1.2);   // the next vessel comes 1.0 s after a rinse, its dirt a frame later
    }
  }

 private:
  eng::testing::Driver& d_;
};

// Builds one of the kitchen scenes directly, as the level screen or the dish washing would
// leave the globals, and waits until its input is on.
class KitchenTest : public ::testing::Test {
 protected:
  void start(bool secondView) {
    isIphone5 = true;
    I5_Width = 44;
    isDishWash = secondView;
    kitchenLevelNo = secondView ? 2 : 1;
    driver.runScene(KitchenView::scene());
    driver.advance(1.1);
  }
  void startDishWash() {
    isIphone5 = true;
    I5_Width = 44;
    driver.runScene(DishWashView::scene());
    driver.advance(1.1);
  }
  KitchenView* kitchen() const { return play.kitchen(); }
  DishWashView* dish() const { return play.dish(); }

  eng::testing::Driver driver;
  KitchenPlay play{driver};
};

}  // namespace kitchen_test
