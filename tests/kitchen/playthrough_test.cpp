// Level 1 from the level screen's first icon to the pulsing Level button and back: nine vessels
// into the sink, seven vessels scrubbed and rinsed, the counter and the table wiped.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/game_app.h"
#include "engine/ui/menu.h"
#include "tests/kitchen/kitchen_play.h"

namespace kitchen_test {
namespace {

// The title and level screens are squeezed to X 0.8 about the window centre.
constexpr Vec2 kPlay{294, 243};
constexpr Vec2 kLevelOneIcon{321, 657};

// Changes of one kind, an event reported twice in one frame counted once.
std::vector<eng::TraceEvent> changes(const eng::testing::Driver& d, const std::string& kind) {
  std::vector<eng::TraceEvent> out;
  for (const auto& e : d.events(kind))
    if (out.empty() || out.back().frame != e.frame || out.back().details != e.details)
      out.push_back(e);
  return out;
}

std::vector<std::string> sceneOrder(const eng::testing::Driver& d) {
  std::vector<std::string> out;
  for (const auto& e : changes(d, "scene"))
    if (out.empty() || out.back() != e.fields.at(0)) out.push_back(e.fields.at(0));
  return out;
}

// Whether `wanted` occurs in `heard` in this order (other sounds may come between).
bool inOrder(const std::vector<std::string>& heard, const std::vector<std::string>& wanted) {
  auto it = heard.begin();
  for (const auto& w : wanted) {
    it = std::find(it, heard.end(), w);
    if (it == heard.end()) return false;
    ++it;
  }
  return true;
}

bool queued(eng::SkeletonNode* girl, int track, const std::string& name) {
  if (girl->currentEntry(track).animation == name) return true;
  for (auto& e : girl->queuedEntries(track))
    if (e.animation == name) return true;
  return false;
}

TEST(KitchenPlaythrough, LevelOneFromTheLevelScreenIconToThePulsingLevelButtonAndBack) {
  eng::testing::Driver d;
  KitchenPlay play(d);
  d.boot(makeGameApp);
  d.advance(1.1);
  ASSERT_EQ(d.layerClass(), "MainScreen");
  d.advance(2.5);
  d.tap(squeezed(kPlay));
  d.advance(1.5);
  ASSERT_EQ(d.layerClass(), "LevelScreen");
  d.advance(2.2);

  // The first icon: a burst, then the kitchen through the iris 0.5 s later.
  d.tap(squeezed(kLevelOneIcon));
  d.advance(1.6);
  ASSERT_EQ(d.layerClass(), "KitchenView");
  EXPECT_FALSE(isDishWash);
  EXPECT_EQ(kitchenLevelNo, 1);
  d.advance(0.2);

  // First view: the nine vessels, the girl glancing left at each drop.
  play.dropInSink(0);
  EXPECT_TRUE(queued(play.kitchen()->girl, 2, "Left"));
  d.advance(1.1);
  for (int i = 1; i < 9; ++i) {
    play.dropInSink(i);
    d.advance(1.1);
  }
  ASSERT_TRUE(play.kitchen()->vesselsDone);
  EXPECT_EQ(play.count("put sound.mp3"), 9);
  EXPECT_EQ(play.count("perfect.mp3") + play.count("nice .mp3"), 9);
  EXPECT_GT(play.kitchen()->subNextItem->runningActionCount(), 0);

  // The pulsing sub-next arrow: the dish washing.
  d.tap(kSubNext);
  d.advance(1.6);
  ASSERT_EQ(d.layerClass(), "DishWashView");
  d.advance(0.2);
  play.washAll();
  EXPECT_EQ(play.dish()->washStep, 14);
  for (int k = 0; k < 7; ++k) EXPECT_TRUE(play.dish()->scrubbed[k]) << k;
  d.advance(2.2);
  EXPECT_TRUE(d.played("LOOK ALL THE VESSELS ARE SO CLEAN NOW .mp3"));

  // Its pulsing sub-next arrow: the kitchen's second view.
  play.dishDown(kDishSubNext);
  play.dishUp(kDishSubNext);
  d.advance(1.6);
  ASSERT_EQ(d.layerClass(), "KitchenView");
  ASSERT_TRUE(isDishWash);
  d.advance(1.6);
  play.down(play.towelPoint());
  ASSERT_TRUE(play.kitchen()->towelHeld);
  EXPECT_TRUE(queued(play.kitchen()->girl, 1, "Thing_On_Hand_Step_3"));
  play.wipeOver(kStandPoints);
  play.wipeOver(kTablePoints);
  play.up({500, 100});
  EXPECT_TRUE(play.kitchen()->standClean);
  EXPECT_TRUE(play.kitchen()->tableClean);
  ASSERT_TRUE(play.kitchen()->wipingDone);
  d.advance(1.6);
  EXPECT_TRUE(queued(play.kitchen()->girl, 1, "Happy"));
  EXPECT_GT(play.kitchen()->levelButton->runningActionCount(), 0);
  d.advance(3.0);

  // The pulsing Level button: back to the level screen.
  d.tap(kLevelButton);
  d.advance(0.6);
  ASSERT_EQ(d.layerClass(), "LevelScreen");
  EXPECT_EQ(kitchenLevelNo, 1);
  EXPECT_FALSE(isDishWash);

  EXPECT_EQ(sceneOrder(d), (std::vector<std::string>{"SplashScreen", "MainScreen", "LevelScreen",
                                                      "KitchenView", "DishWashView", "KitchenView",
                                                      "LevelScreen"}));
  std::vector<std::string> transitions;
  for (const auto& e : changes(d, "transition"))
    transitions.push_back(e.fields.at(0) + " " + e.fields.at(1) + " " + e.fields.at(2));
  ASSERT_EQ(transitions.size(), 5u);
  EXPECT_EQ(transitions[1].substr(0, 4), "iris");
  EXPECT_NE(transitions[1].find("KitchenView"), std::string::npos);
  EXPECT_NE(transitions[2].find("1.5"), std::string::npos);
  EXPECT_NE(transitions[2].find("DishWashView"), std::string::npos);
  EXPECT_NE(transitions[3].find("1.5"), std::string::npos);
  EXPECT_NE(transitions[3].find("KitchenView"), std::string::npos);
  EXPECT_EQ(transitions[4].substr(0, 4), "fade");

  EXPECT_TRUE(inOrder(d.soundsPlayed(),
                      {"PUT ALL THE VESSELS FOR WASHING.mp3", "LET'S WASH ALL THE VESSELS.mp3",
                       "CLEAN IT WITH THE SPONGE .mp3", "TIME TO WASH THEM WITH WATER  .mp3",
                       "LOOK ALL THE VESSELS ARE SO CLEAN NOW .mp3",
                       "TIME TO CLEAN THE KITCHEN ARE AND THE TABLE .mp3", "WELL DONE .mp3",
                       "completion particle.mp3", "THE KITCHEN AREA IS CLEAN .mp3",
                       "YIPPIEE THE TABLE IS CLEAN NOW .mp3", "Other button.mp3"}));
  auto analytics = d.analytics();
  EXPECT_TRUE(inOrder(analytics, {"Snugloft :: LevelScreen", "Snugloft :: KitchenView",
                                  "Snugloft :: DishWashView", "Snugloft :: KitchenView",
                                  "Snugloft :: LevelScreen"}));
}

}  // namespace
}  // namespace kitchen_test
