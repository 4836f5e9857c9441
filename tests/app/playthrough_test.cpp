// The main road a child plays: launch, splash, title, Play, level screen through the iris, both
// pages, an icon of each page into its entry scene, the Level button back, home, back key.
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "engine/audio/audio.h"
#include "engine/storage/store.h"
#include "state/globals.h"

using namespace apptest;
using eng::testing::Driver;

namespace {

// The times at which each layer class became the running scene, in order.
std::vector<std::pair<std::string, double>> scenesShown(const Driver& d) {
  std::vector<std::pair<std::string, double>> out;
  for (const auto& e : once(d, "scene"))
    if (out.empty() || out.back().first != e.fields.at(0)) out.emplace_back(e.fields.at(0), e.time);
  return out;
}

}  // namespace

TEST(Playthrough, LaunchTitleLevelScreenEntriesAndBack) {
  Booted game;
  Driver& d = game.driver;

  // Launch keys and the screen class.
  auto& kv = eng::KeyValueStore::get();
  EXPECT_FLOAT_EQ(kv.getFloat("AdScaleRatio", -1), 1.0f);
  EXPECT_FLOAT_EQ(kv.getFloat("Scale_Ratio", -1), 1.0f);
  EXPECT_TRUE(kv.has("Ad_Gravity_Bottom"));
  EXPECT_FALSE(kv.getBool("Ad_Gravity_Bottom", true));
  EXPECT_FALSE(kv.getBool("IsAppOpenFirsTime_Spine", true));
  EXPECT_TRUE(isIphone5);
  EXPECT_EQ(I5_Width, 44);

  d.frames(1);
  EXPECT_EQ(d.layerClass(), "SplashScreen");
  d.tap({512, 384});   // the splash takes no input
  d.backKey();
  d.advance(0.9);
  EXPECT_EQ(d.layerClass(), "SplashScreen");
  d.advance(0.2);
  ASSERT_EQ(d.layerClass(), "MainScreen");
  EXPECT_TRUE(once(d, "transition").empty()) << "the splash leaves without a transition";
  auto shown = scenesShown(d);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].first, "MainScreen");
  EXPECT_NEAR(shown[1].second - shown[0].second, 1.0, 1.5 / 60);

  // Title music and the spoken title 1.0 s after the title's build.
  d.advance(1.1);
  EXPECT_EQ(eng::Audio::get().music(), "main screen.mp3");
  EXPECT_TRUE(d.played("Snugloft.mp3"));

  // Play: input off, burst, the iris 0.3 s later, the level screen after 1.0 s more.
  d.advance(1.0);
  d.clearEvents();
  d.tap(onScreen(kPlay));
  EXPECT_TRUE(d.played("Other button.mp3"));
  EXPECT_TRUE(d.played("particle 1.mp3"));
  d.advance(0.35);
  auto iris = once(d, "transition");
  ASSERT_EQ(iris.size(), 1u);
  EXPECT_EQ(iris[0].fields.at(0), "iris");
  EXPECT_EQ(iris[0].fields.at(2), "LevelScreen");
  d.advance(1.0);
  ASSERT_EQ(d.layerClass(), "LevelScreen");
  EXPECT_NEAR(once(d, "scene").back().time - iris[0].time, 1.0, 1.5 / 60);
  EXPECT_EQ(eng::Audio::get().music(), "level screen.mp3");

  // Ready 2.0 s after the transition's start: page 2, then level 7 (tools) opens.
  d.advance(1.0);
  d.tap(onScreen(kNextArrow));
  EXPECT_EQ(nextPrevCount, 1);
  d.advance(0.3);
  d.clearEvents();
  d.tap(onScreen(kIcons[6]));
  d.advance(0.6);
  ASSERT_EQ(once(d, "transition").size(), 1u);
  EXPECT_EQ(once(d, "transition")[0].fields.at(2), "Phase3_Jigsaw");
  d.advance(1.0);
  ASSERT_EQ(d.layerClass(), "Phase3_Jigsaw");
  EXPECT_EQ(nextPrevCount, 1);

  // The Level button: advertisement, then a 0.1 s fade back to the level screen, on page 2.
  d.clearEvents();
  d.tap(onScreen(kToolsLevelButton));
  d.advance(0.8);
  ASSERT_EQ(d.layerClass(), "LevelScreen");
  EXPECT_EQ(once(d, "transition").at(0).fields.at(0), "fade");
  auto hosts = d.hostMethods();
  ASSERT_FALSE(hosts.empty());
  EXPECT_EQ(hosts.front(), "showInterstitialAd");

  // Page 1 again, level 4 (repair) sets the page back to 0.
  d.advance(2.1);
  d.tap(onScreen(kPreviousArrow));
  EXPECT_EQ(nextPrevCount, 0);
  d.advance(0.3);
  d.tap(onScreen(kIcons[3]));
  d.advance(1.6);
  ASSERT_EQ(d.layerClass(), "Phase3");
  EXPECT_EQ(nextPrevCount, 0);
  d.tap(onScreen(kRepairLevelButton));
  d.advance(0.5);
  ASSERT_EQ(d.layerClass(), "LevelScreen");

  // Home to the title, Play again, then the level screen's back key to the title.
  d.advance(2.1);
  d.tap(onScreen(kHome));
  d.advance(1.3);
  ASSERT_EQ(d.layerClass(), "MainScreen");
  d.advance(2.5);
  d.tap(onScreen(kPlay));
  d.advance(1.4);
  ASSERT_EQ(d.layerClass(), "LevelScreen");
  d.advance(1.1);
  d.backKey();
  d.advance(1.1);
  ASSERT_EQ(d.layerClass(), "MainScreen");

  // The title's back key goes to the host app.
  d.advance(1.1);
  d.clearEvents();
  d.backKey();
  EXPECT_EQ(d.hostMethods(), std::vector<std::string>{"getInstance"});
  EXPECT_EQ(d.layerClass(), "MainScreen");
}

TEST(Playthrough, AnalyticsAndHostCallsInOrder) {
  Booted game;
  Driver& d = game.driver;
  d.advance(1.1);           // splash -> title
  d.advance(2.6);
  d.tap(onScreen(kPlay));
  d.advance(3.5);           // iris, level screen ready
  d.tap(onScreen(kIcons[4]));   // bedroom
  d.advance(1.6);
  ASSERT_EQ(d.layerClass(), "BedRoom_RoomObject1");
  EXPECT_EQ(d.analytics(), (std::vector<std::string>{"Snugloft :: MainScreen",
                                                     "Snugloft :: LevelScreen",
                                                     "Snugloft :: BedRoom_RoomObject1"}));
  EXPECT_EQ(d.hostMethods(),
            (std::vector<std::string>{"setTrackerWithTrackingId", "hideMore", "sendScreen",
                                      "showMore", "sendScreen", "hideMore", "sendScreen",
                                      "hideMore"}));
}
