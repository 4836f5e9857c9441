#pragma once
// Playing the aquarium the way a child does: touches at layer points (converted to the screen
// through the 0.8 squeeze), whole frames of time. Each step helper plays one chore and leaves the
// scene waiting for the next step.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/render/sprite.h"
#include "engine/scene/node.h"
#include "engine/testing/driver.h"
#include "levels/aquarium/AquariumCleanView.h"
#include "state/globals.h"

namespace aquarium_test {

using eng::Vec2;
using eng::testing::squeezed;

constexpr float kOffset = 120;
// Where a finger takes hold of each thing, in layer space, with the stand-in sizes of
// assets/standins/aquarium.tsv.
constexpr Vec2 kBrushGrip{924.29f + kOffset, 400};
constexpr Vec2 kPipeGrip{1110, 400};
constexpr Vec2 kCanGrip{1050, 450};
constexpr Vec2 kLevelButton{50 - 0.9f * kOffset, 720};
constexpr Vec2 kDecorationHomes[6] = {{925 + kOffset, 661}, {929 + kOffset, 546},
                                      {932 + kOffset, 444}, {930 + kOffset, 350},
                                      {928 + kOffset, 254}, {925 + kOffset, 173}};
constexpr Vec2 kFishHomes[5] = {{925 + kOffset, 647}, {932 + kOffset, 522}, {929 + kOffset, 418},
                                {927 + kOffset, 299}, {934 + kOffset, 188}};
constexpr Vec2 kOverWater{400, 600};          // inside the drop zone
constexpr Vec2 kCanOverTank{500, 650};        // (x, y − 71) inside the drop zone
constexpr Vec2 kDoneButton{760 + 0.9f * kOffset, 730};
constexpr Vec2 kPageDown{1040, 423 - 330};    // panel at its working place, 680 high
constexpr Vec2 kPageUp{1040, 423 + 330};

// The touch point that puts the eraser stamp's middle on a checkpoint square: the stamp hangs
// 200 above the finger, 100 high.
inline Vec2 stampOver(const eng::Rect& square) {
  return {square.midX(), square.midY() - 150};
}

class AquariumPlay {
 public:
  explicit AquariumPlay(eng::testing::Driver& d) : d_(d) {}

  AquariumCleanView* view() const { return dynamic_cast<AquariumCleanView*>(d_.layer()); }

  void down(Vec2 p, int id = 0) { d_.down(squeezed(p), id); d_.frames(1); }
  void move(Vec2 p, int id = 0) { d_.move(squeezed(p), id); d_.frames(1); }
  void up(Vec2 p, int id = 0) { d_.up(squeezed(p), id); d_.frames(1); }
  void tap(Vec2 p) { d_.tap(squeezed(p)); }
  // Down on `from`, a few moves towards `to`, up on `to`.
  void carry(Vec2 from, Vec2 to) {
    down(from);
    for (int i = 1; i <= 4; ++i) move(from + (to - from) * (i / 4.0f));
    up(to);
  }

  // Advances until the step machine has brought in `step` and its tool has arrived.
  void waitForStep(int step, double limit = 10) {
    double waited = 0;
    while (view() && view()->aquariumStep() < step && waited < limit) {
      d_.frames(1);
      waited += 1.0 / 60;
    }
    ASSERT_TRUE(view());
    ASSERT_EQ(view()->aquariumStep(), step);
    d_.advance(0.6);
  }

  // Rubs over the given checkpoints (indices), each twice, so the stamp is tested on each.
  void brush(const std::vector<int>& which, bool release = true) {
    down(kBrushGrip);
    for (int i : which) {
      Vec2 p = stampOver(view()->checkpoint(i));
      move(p);
      move(p + Vec2(2, 0));
    }
    if (release) up(stampOver(view()->checkpoint(which.back())));
  }
  void brushAll() {
    std::vector<int> all(AquariumCleanView::kCheckpoints);
    for (int i = 0; i < int(all.size()); ++i) all[i] = i;
    brush(all, false);
    up({400, 300});
  }

  // Holds the pipe over the tank until the bar is full.
  void refill() {
    down(kPipeGrip);
    move({600, 590});
    move({500, 590});
    for (int i = 0; i < 60 * 12 && !view()->pipeDone(); ++i) d_.frames(1);
    up({500, 590});
  }

  void decorate(int i, Vec2 at = kOverWater) {
    carry(kDecorationHomes[i], at);
    d_.advance(0.7);  // the busy time after a release
  }

  void chooseFish(int placeOnPanel, Vec2 at = kOverWater) {
    carry(kFishHomes[placeOnPanel], at);
    d_.advance(0.7);
  }

  // Holds the tipped can over the tank for `seconds`.
  void feed(double seconds, bool release = true) {
    down(kCanGrip);
    move({700, 600});
    move(kCanOverTank);
    d_.advance(seconds);
    if (release) up(kCanOverTank);
  }

  int count(const std::string& file) const {
    auto played = d_.soundsPlayed();
    return int(std::count(played.begin(), played.end(), file));
  }

 private:
  eng::testing::Driver& d_;
};

// A scene built directly, with the phone layout the launch handler sets on every device.
class AquariumTest : public ::testing::Test {
 protected:
  void SetUp() override {
    isIphone5 = true;
    I5_Width = 44;
    driver.runScene(AquariumCleanView::scene());
  }
  AquariumCleanView* view() const { return play.view(); }
  eng::Node* picture(const std::string& file, int index = 0) const {
    return driver.findPicture(file, index);
  }

  eng::testing::Driver driver;
  AquariumPlay play{driver};
};

}  // namespace aquarium_test
