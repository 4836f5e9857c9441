// A child with no plan (the testing module's random child, aimed at the kitchen's tools, dirt and
// buttons) over the kitchen level: thousands of random taps, strokes, several fingers at once
// (other fingers while one carries a tool), cancels, back keys and background switches, from
// fixed seeds, over both kitchen views and the dish washing. Nothing may crash
// (this also runs in the sanitizer build), the game must always be on one of the level's scenes
// or the screens its buttons lead to, and no looped sound of a scene plays once it has gone.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/director.h"
#include "engine/platform/random.h"
#include "engine/audio/audio.h"
#include "tests/kitchen/kitchen_play.h"
#include "tests/support/random_run.h"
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

// The level screen and the aquarium are other tests' business: a child who lands there is
// carried back into a kitchen scene, chosen by the child.
void comeBack(eng::testing::Monkey& child) {
  const std::string cls = child.driver().layerClass();
  auto& director = eng::Director::get();
  if (cls != "LevelScreen" && cls != "AquariumCleanView") return;
  if (director.isTransitionRunning() || director.pendingScene()) return;
  const uint32_t which = child.pick(3);
  isDishWash = which == 1;
  kitchenLevelNo = which == 1 ? 2 : 1;
  eng::Audio::get().stopAll();   // not a press of the game's: nothing of the old scene plays on
  director.replaceScene(which == 2 ? DishWashView::scene() : KitchenView::scene());
  child.frames(1);
}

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
  eng::testing::MonkeyAim aim;
  aim.hotSpots = [](eng::testing::Driver&) { return hotSpots(); };
  aim.hotPercent = 67;
  aim.rareSpots.assign(std::begin(kButtons), std::end(kButtons));
  eng::testing::Monkey child(d, start.seed, aim);
  std::set<std::string> seen;
  child.play(3500, [&] {
    const std::string cls = d.layerClass();
    if (!kReachable.count(cls)) {
      ADD_FAILURE() << "unexpected screen " << cls;
      return false;
    }
    seen.insert(cls);
    comeBack(child);
    return true;
  });
  testsupport::reportEvents(child);
  EXPECT_TRUE(loops.outlived().empty()) << "a loop outlived its scene: " << loops.outlived().front();
  EXPECT_TRUE(seen.count("KitchenView") || seen.count("DishWashView"));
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
