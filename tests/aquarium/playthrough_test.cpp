// Level 2 from the first frame to the pulsing Level button: brush, pipe to 100 %, six
// decorations, five fish, ten pellets, then back to the level screen.
#include <gtest/gtest.h>

#include "app/LevelScreen.h"
#include "app/game_app.h"
#include "engine/audio/audio.h"
#include "engine/render/progress_bar.h"
#include "engine/render/render_target.h"
#include "engine/render/sprite.h"
#include "tests/aquarium/aquarium_play.h"

namespace aquarium_test {
namespace {

// Plays the whole level in one run, from the app's launch to the finished aquarium and back to the
// level screen, checking flags, pictures and sounds after each step. The steps must be played in
// order, since each leaves the scene ready for the next. At the end the recorded sounds are judged
// twice: this filter keeps the voice lines in the order they were played, repeats included, for
// comparison with the full expected list, and a second helper checks that each line cut off the
// one before it.
std::vector<std::string> voicesOf(const std::vector<std::string>& sounds) {
  static const std::vector<std::string> kVoices = {
      "HMM GOOD 1 .mp3", "HMM FRESH WATER .mp3", "VERY GOOD .mp3", "LET'S DECORATE IT .mp3",
      "WOW THIS LOOKS SO NICE .mp3", "SELECT THE FISHES .mp3", "LOVELY .mp3",
      "THEY ARE SO SWEET .mp3", "AHA THE FISH AQUARIUM IS READY .mp3",
      "LET'S PUT SOME FOOD FOR THE FISH .mp3", "GOOD 1 .mp3", "PARTICLE.mp3"};
  std::vector<std::string> out;
  for (auto& s : sounds)
    if (std::find(kVoices.begin(), kVoices.end(), s) != kVoices.end()) out.push_back(s);
  return out;
}

// Launched as the host app does, through the title and the level screen's second icon.
class AquariumFromLaunch : public ::testing::Test {
 protected:
  AquariumCleanView* view() const { return play.view(); }
  eng::Node* picture(const std::string& file, int index = 0) const {
    return driver.findPicture(file, index);
  }
  // Must stay above play, which is built from it: members are initialised in the order they are
  // declared.
  eng::testing::Driver driver;
  AquariumPlay play{driver};
};

// Every voice line stops the one before it: the sound event just before each voice's play is the
// stop of the previous voice's id (0 before the first).
void expectVoicesChained(const eng::testing::Driver& d, const std::vector<std::string>& voices) {
  std::string lastVoice = "0";
  const eng::TraceEvent* before = nullptr;
  for (const auto& e : d.events("sound")) {
    // A play event carries the id in its second field and the file in its third; the size check
    // comes first because other sound events may have fewer fields.
    if (e.fields.size() >= 3 && e.fields[0] == "play" &&
        std::find(voices.begin(), voices.end(), e.fields[2]) != voices.end()) {
      ASSERT_NE(before, nullptr) << e.details;
      EXPECT_EQ(before->details, "stop " + lastVoice) << "before " << e.details;
      lastVoice = e.fields[1];
    }
    // Moves on with every sound event, not just the voices, so the stop has to come directly
    // before the play. With voice 7 last, "stop 7" then a new voice passes; an effect played
    // between the two fails.
    before = &e;
  }
}

TEST_F(AquariumFromLaunch, PlaysFromTheDirtyTankToThePulsingLevelButtonAndBack) {
  driver.boot(makeGameApp);
  driver.advance(4.0);
  ASSERT_EQ(driver.layerClass(), "MainScreen");
  driver.tap(squeezed({294, 243}));  // Play
  driver.advance(3.5);
  ASSERT_EQ(driver.layerClass(), "LevelScreen");
  driver.tap(squeezed(LevelScreen::iconPlace(2)));
  driver.advance(0.6);
  auto iris = driver.events("transition");
  ASSERT_FALSE(iris.empty());
  EXPECT_EQ(iris.back().details, "iris 1 AquariumCleanView");
  driver.advance(1.0);
  ASSERT_EQ(driver.layerClass(), "AquariumCleanView");
  // Drops what the launch and the menus recorded, so that the sound checks at the end start with
  // this level.
  driver.clearEvents();

  // Until the first step the tools wait off to the right.
  EXPECT_EQ(view()->aquariumStep(), 0);
  EXPECT_EQ(picture("AquariumClean_Brush.png")->position().x, 924.29f + kOffset + 200);

  play.waitForStep(1);
  EXPECT_EQ(picture("AquariumClean_Brush.png")->position(), Vec2(924.29f + kOffset, 492.71f));
  play.brushAll();
  EXPECT_TRUE(view()->brushDone());
  EXPECT_TRUE(driver.played("HMM GOOD 1 .mp3"));
  EXPECT_TRUE(driver.played("brush.mp3"));

  play.waitForStep(2);
  play.refill();
  EXPECT_TRUE(view()->pipeDone());
  EXPECT_EQ(play.count("HMM FRESH WATER .mp3"), 1);
  EXPECT_EQ(picture("AquariumClean_fishbowl_4.png")->opacity(), 255);
  EXPECT_NE(picture("waterWave.plist"), nullptr);
  EXPECT_NE(picture("bubbleInTank.plist"), nullptr);

  play.waitForStep(3);
  // All six placed end the step without a tap on Done.
  for (int i = 0; i < 6; ++i) play.decorate(i);
  EXPECT_TRUE(view()->decorationDone());
  for (int i = 1; i <= 6; ++i) {
    auto* d = picture("AquariumClean_Object_" + std::to_string(i) + ".png");
    EXPECT_GE(d->localZOrder(), 5);
    EXPECT_LE(d->localZOrder(), 9);
  }
  EXPECT_EQ(play.count("water splash.mp3"), 6);

  play.waitForStep(4);
  // Spreads the drops from 120 left to 120 right of kOverWater, 60 apart; the fifth fish ends the
  // step.
  for (int i = 0; i < 5; ++i) play.chooseFish(i, kOverWater + Vec2(60.0f * i - 120, 0));
  EXPECT_TRUE(view()->fishDone());
  for (int j = 0; j < 5; ++j) ASSERT_NE(view()->swimmer(j), nullptr) << j;
  EXPECT_EQ(play.count("fish drop in water.mp3"), 5);

  play.waitForStep(5);
  // Eleven ticks, one a second: ten pellets, then the end. The finger stays down, which is why a
  // late release can be tried below.
  play.feed(11.5, false);
  EXPECT_TRUE(view()->feedingDone());
  for (int n = 0; n < 10; ++n) EXPECT_NE(view()->pellet(n), nullptr) << n;
  EXPECT_NE(picture("MainPhaseCompleteParticle.plist"), nullptr);
  EXPECT_GT(picture("Setting_Level.png")->runningActionCount(), 0);
  play.up(kCanOverTank);  // the late release does nothing
  EXPECT_FALSE(view()->isBusy());

  EXPECT_EQ(voicesOf(driver.soundsPlayed()),
            (std::vector<std::string>{
                "HMM GOOD 1 .mp3", "HMM FRESH WATER .mp3", "VERY GOOD .mp3",
                "LET'S DECORATE IT .mp3", "WOW THIS LOOKS SO NICE .mp3", "SELECT THE FISHES .mp3",
                "LOVELY .mp3", "THEY ARE SO SWEET .mp3", "AHA THE FISH AQUARIUM IS READY .mp3",
                "LET'S PUT SOME FOOD FOR THE FISH .mp3", "GOOD 1 .mp3", "GOOD 1 .mp3",
                "PARTICLE.mp3"}));

  // PARTICLE.mp3 is in the list above but not in this one: it is a sound of the finish and need
  // not follow a stop.
  expectVoicesChained(driver, {"HMM GOOD 1 .mp3", "HMM FRESH WATER .mp3", "VERY GOOD .mp3",
                               "LET'S DECORATE IT .mp3", "WOW THIS LOOKS SO NICE .mp3",
                               "SELECT THE FISHES .mp3", "LOVELY .mp3", "THEY ARE SO SWEET .mp3",
                               "AHA THE FISH AQUARIUM IS READY .mp3",
                               "LET'S PUT SOME FOOD FOR THE FISH .mp3", "GOOD 1 .mp3"});

  // The swimmers eat what was meant for them and grow: nine pellets for five fish.
  driver.advance(30);
  float grown = 0;
  for (int j = 0; j < 5; ++j) grown += view()->swimmerSize(j);
  // Each fish starts at 0.7 and a pellet eaten adds 0.1, so the five sizes sum to 3.5 + 0.9 = 4.4.
  // A tenth pellet eaten would give 4.5 and fail. An eaten pellet has opacity 0, so 255 below
  // means it was left.
  EXPECT_NEAR(grown, 5 * 0.7f + 0.9f, 1e-4f);
  EXPECT_EQ(view()->pellet(9)->opacity(), 255);  // the tenth stays on the floor

  play.tap(kLevelButton);
  EXPECT_TRUE(driver.played("Other button.mp3"));
  driver.advance(1.0);
  EXPECT_EQ(driver.events("transition").back().details, "fade 0.1 LevelScreen");
  EXPECT_EQ(driver.layerClass(), "LevelScreen");
  auto host = driver.hostMethods();
  // Searched for anywhere in the list, so other calls to the host do not matter.
  EXPECT_NE(std::find(host.begin(), host.end(), "showInterstitialAd"), host.end());
}

}  // namespace
}  // namespace aquarium_test
