// A child with no plan over the kitchen level: tens of thousands of random taps, drags, several
// fingers at once (other fingers while one carries a tool), cancels, back keys and background
// switches, from fixed seeds, over both kitchen views and the dish washing. Nothing may crash
// (this also runs in the sanitizer build), the game must always be on one of the level's scenes
// or the screens its buttons lead to, and no looped sound of a scene plays once it has gone.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "engine/core/director.h"
#include "engine/platform/random.h"
#include "engine/audio/audio.h"
#include "tests/kitchen/kitchen_play.h"
#include "tests/support/fingers.h"
#include "tests/support/scene_sounds.h"

namespace kitchen_test {
namespace {

const std::set<std::string> kReachable = {"KitchenView", "DishWashView", "LevelScreen",
                                          "AquariumCleanView", ""};

// Where a child's fingers go: the vessels, the sink, the towel, the tools, the dirt.
std::vector<Vec2> hotSpots() {
  std::vector<Vec2> out(std::begin(kVesselHomes), std::end(kVesselHomes));
  for (Vec2 p : {kSink, Vec2{263, 386}, Vec2{500, 450}, Vec2{500, 250}}) out.push_back(p);
  for (Vec2 p : {kHandGrip, kShowerOverSink, Vec2{450, 300}, Vec2{380, 260}})
    out.push_back(squeezed(p));
  return out;
}

// The buttons that leave a scene: pressed now and then, not all the time.
const Vec2 kButtons[] = {kLevelButton, kSubNext, kSubPrevious, squeezed(kDishLevelButton),
                         squeezed(kDishSubNext), squeezed(kDishSubPrevious)};

class Child {
 public:
  Child(eng::testing::Driver& d, uint32_t seed) : d_(d), rng_(seed), spots_(hotSpots()) {}

  // Queues a few inputs, then lets one frame (or a short wait) pass.
  void play(int inputs) {
    while (inputs_ < inputs) {
      for (int n = 1 + pick(6); n > 0; --n) queueInput();
      d_.frames(pick(16) == 0 ? 1 + pick(12) : 1);
      const std::string cls = d_.layerClass();
      ASSERT_TRUE(kReachable.count(cls)) << "unexpected screen " << cls;
      seen.insert(cls);
      comeBack();
    }
  }

  std::set<std::string> seen;

 private:
  int pick(int n) { return int(rng_() % uint32_t(n)); }
  Vec2 point() {
    if (pick(150) == 0) return kButtons[pick(int(std::size(kButtons)))];
    if (pick(3) != 0) {
      Vec2 p = spots_[pick(int(spots_.size()))];
      return {p.x + float(pick(41) - 20), p.y + float(pick(41) - 20)};
    }
    return {float(pick(1200)) - 88, float(pick(900)) - 66};   // a little beyond the edges too
  }

  void queueInput() {
    ++inputs_;
    const int finger = pick(8) == 0 ? 1 + pick(3) : 0;
    switch (pick(26)) {
      case 0: case 1: case 2: case 3:
        d_.down(point(), finger);
        break;
      case 4: case 5: case 6: case 7: case 8: case 9: case 10: case 11: case 12: {
        Vec2& at = fingers_[finger];
        at = at + Vec2(float(pick(61) - 30), float(pick(61) - 30));
        if (pick(6) == 0) at = point();
        d_.move(at, finger);
        break;
      }
      case 13: case 14: case 15:
        d_.up(point(), finger);
        break;
      case 16:
        d_.cancel(point(), finger);
        break;
      case 17: {   // several fingers in one event
        std::vector<std::pair<int, Vec2>> touches;
        for (int id = 0, n = 2 + pick(3); id < n; ++id) touches.emplace_back(id, point());
        d_.touches(pick(4), touches);
        break;
      }
      case 18:
        d_.backKey();
        break;
      case 19:
        if (pick(4) == 0) {
          d_.background();
          d_.frames(1 + pick(3));
          d_.foreground();
        }
        break;
      case 24: case 25:
        carryWithOtherFingers();
        break;
      default: {   // a stroke from somewhere to somewhere
        const Vec2 from = point();
        d_.down(from, finger);
        fingers_[finger] = from;
        break;
      }
    }
  }

  // A tool taken at a hot spot while other fingers come and go.
  void carryWithOtherFingers() {
    testsupport::carryWithOtherFingers(d_, spots_[pick(int(spots_.size()))], [this] { return point(); },
                                       [this](uint32_t n) { return uint32_t(pick(int(n))); });
  }

  // The level screen and the aquarium are other tests' business: a child who lands there is
  // carried back into a kitchen scene, chosen at random.
  void comeBack() {
    const std::string cls = d_.layerClass();
    auto& director = eng::Director::get();
    if (cls != "LevelScreen" && cls != "AquariumCleanView") return;
    if (director.isTransitionRunning() || director.pendingScene()) return;
    const int which = pick(3);
    isDishWash = which == 1;
    kitchenLevelNo = which == 1 ? 2 : 1;
    eng::Audio::get().stopAll();   // not a press of the game's: nothing of the old scene plays on
    director.replaceScene(which == 2 ? DishWashView::scene() : KitchenView::scene());
    d_.frames(1);
  }

  eng::testing::Driver& d_;
  std::mt19937 rng_;
  std::vector<Vec2> spots_;
  Vec2 fingers_[4];
  int inputs_ = 0;
};

struct Start {
  const char* name;
  int scene;   // 0 first view, 1 second view, 2 dish washing, 3 dish washing at the first rinse
  uint32_t seed;
};

class RandomInputTest : public ::testing::TestWithParam<Start> {};

TEST_P(RandomInputTest, NothingBreaks) {
  const Start& start = GetParam();
  eng::testing::DriverOptions options;
  options.graphics = false;   // the erasing is not what this run looks at
  eng::testing::Driver d(options);
  eng::RandomControl::seedAll(start.seed);
  isIphone5 = true;
  I5_Width = 44;
  isDishWash = start.scene == 1;
  kitchenLevelNo = start.scene == 1 ? 2 : 1;
  d.runScene(start.scene >= 2 ? DishWashView::scene() : KitchenView::scene());
  if (start.scene == 3) {   // the pan scrubbed: the shower and its rinse timers are in play
    d.advance(1.1);
    KitchenPlay(d).scrub(0);
  }
  testsupport::LoopWatch loops;
  Child child(d, start.seed);
  child.play(3500);
  EXPECT_TRUE(loops.outlived().empty()) << "a loop outlived its scene: " << loops.outlived().front();
  EXPECT_TRUE(child.seen.count("KitchenView") || child.seen.count("DishWashView"));
  EXPECT_TRUE(d.played("Tap Button.mp3"));   // the child did take things
}

INSTANTIATE_TEST_SUITE_P(
    KitchenSeeds, RandomInputTest,
    ::testing::Values(Start{"FirstView1", 0, 1}, Start{"FirstView2", 0, 77},
                      Start{"SecondView1", 1, 2}, Start{"SecondView2", 1, 1234},
                      Start{"DishWash1", 2, 3}, Start{"DishWash2", 2, 4242},
                      Start{"DishWashRinse1", 3, 5}, Start{"DishWashRinse2", 3, 99}),
    [](const ::testing::TestParamInfo<Start>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kitchen_test
