// Start-up and the app's life: context attributes, launch on any window, launch keys, the splash,
// background and foreground, and the globals of a new process.
#include <gtest/gtest.h>

#include "app/GameApp.h"
#include "app_fixture.h"
#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/storage/store.h"
#include "state/globals.h"

using namespace apptest;
using eng::Audio;
using eng::testing::Driver;

TEST(Launch, ContextAttributes) {
  Booted game;
  eng::ContextAttributes a = game.driver.app()->recordedAttributes();
  // Eight bits for each colour channel and alpha, 24 for depth, 8 for stencil and no
  // multisampling. Comparing one array makes a failure print all seven values together.
  EXPECT_EQ((std::array<int, 7>{a.red, a.green, a.blue, a.alpha, a.depth, a.stencil, a.multisamples}),
            (std::array<int, 7>{8, 8, 8, 8, 24, 8, 0}));
}

TEST(Launch, TabletWindowGetsThePhoneLayoutAndTheDesignResolution) {
  eng::testing::DriverOptions o;
  // A 4:3 window at exactly twice the design size in both directions. The phone flags must come on
  // all the same.
  o.frameSize = {2048, 1536};
  Booted game(o);
  EXPECT_TRUE(isIphone5);
  EXPECT_EQ(I5_Width, 44);
  EXPECT_EQ(eng::Director::get().designSize(), eng::Size(1024, 768));
  EXPECT_NEAR(eng::Director::get().frameInterval(), 1.0 / 60, 1e-12);
}

TEST(Launch, KeysAreRewrittenAtEveryLaunch) {
  Driver d;
  auto& kv = eng::KeyValueStore::get();
  // Each stored value differs from the one the launch writes, so the expectations below can hold
  // only if the launch has overwritten it. The flush comes before newProcess so that the values
  // are in the store's file by then.
  kv.setFloat("AdScaleRatio", 3.5f);
  kv.setFloat("Scale_Ratio", 0.25f);
  kv.setBool("Ad_Gravity_Bottom", true);
  kv.setBool("IsAppOpenFirsTime_Spine", true);
  kv.flush();
  d.newProcess();
  d.boot(makeGameApp);
  EXPECT_FLOAT_EQ(kv.getFloat("AdScaleRatio"), 1.0f);
  EXPECT_FLOAT_EQ(kv.getFloat("Scale_Ratio"), 1.0f);
  // The default passed is true, so a missing key would read as true. Getting false proves that the
  // key was written and not just removed.
  EXPECT_FALSE(kv.getBool("Ad_Gravity_Bottom", true));
  EXPECT_FALSE(kv.getBool("IsAppOpenFirsTime_Spine", true));
}

TEST(Launch, NewProcessStartsFromTheGlobalsAtLoad) {
  Booted game;
  nextPrevCount = 1;
  isPlayVocal = false;
  isDishWash = true;
  MoreAppBTNImgPath = {"a.png"};
  ScalePixels = 5;
  musicBG = 0;
  game.driver.newProcess();
  // A launch sets these two, to true and 44 in the tablet test. newProcess does not launch the
  // app, so they must be back at their load values.
  EXPECT_FALSE(isIphone5);
  EXPECT_EQ(I5_Width, 0);
  EXPECT_EQ(nextPrevCount, 0);
  EXPECT_TRUE(isPlayVocal);
  EXPECT_TRUE(isPlayBackgroundMusic);
  EXPECT_FALSE(isDishWash);
  EXPECT_EQ(kitchenLevelNo, 1);
  EXPECT_TRUE(MoreAppBTNImgPath.empty());
  EXPECT_FLOAT_EQ(ScalePixels, 100);
  EXPECT_EQ(MoreBTNRefreshRate, 3);
  EXPECT_EQ(musicBG, 1);
  EXPECT_EQ(whichLevel, 0);
}

TEST(Splash, ShowsThePictureAndIgnoresInput) {
  Booted game;
  Driver& d = game.driver;
  d.frames(1);
  EXPECT_NE(d.findPicture("Splash.png"), nullptr);
  EXPECT_EQ(d.hostMethods().at(1), "hideMore");
  d.down({512, 384});
  d.up({512, 384});
  d.backKey();
  // The two calls were already there before the touch and the back key, so an unchanged count
  // shows that neither reached the host.
  EXPECT_TRUE(d.hostMethods().size() == 2) << "no back-key hand-over on the splash";
  EXPECT_TRUE(d.analytics().empty()) << "the splash reports no screen name";
  d.advance(1.0);
  EXPECT_EQ(d.layerClass(), "MainScreen");
}

TEST(Lifecycle, BackgroundMutesAndPausesForegroundRestoresTheSwitchesThatAreOn) {
  struct Case {
    bool music, voice;
    float musicVolume, effectsVolume;
  };
  const Case cases[] = {{true, true, 1, 1}, {false, true, 0, 1}, {true, false, 1, 0},
                        {false, false, 0, 0}};
  for (const Case& c : cases) {
    Booted game;
    Driver& d = game.driver;
    // The splash gives way to the title within this time, so the app goes to the background from
    // MainScreen.
    d.advance(1.2);
    isPlayBackgroundMusic = c.music;
    isPlayVocal = c.voice;
    uint32_t voice = Audio::get().play("Snugloft.mp3");
    d.background();
    EXPECT_TRUE(eng::Director::get().isPaused());
    // Both volumes drop to 0 whatever the switches say. Coming back, each follows its own switch:
    // with music off and voice on, music stays at 0 and effects return to 1.
    EXPECT_FLOAT_EQ(Audio::get().musicVolume(), 0);
    EXPECT_FLOAT_EQ(Audio::get().effectsVolume(), 0);
    EXPECT_FALSE(Audio::get().isPlaying(voice)) << "paused";
    double t = d.time();
    d.advance(3);
    EXPECT_DOUBLE_EQ(d.time(), t) << "the clock stands still";
    EXPECT_EQ(d.layerClass(), "MainScreen");
    d.foreground();
    EXPECT_FALSE(eng::Director::get().isPaused());
    EXPECT_TRUE(Audio::get().isPlaying(voice)) << "resumed";
    EXPECT_FLOAT_EQ(Audio::get().musicVolume(), c.musicVolume);
    EXPECT_FLOAT_EQ(Audio::get().effectsVolume(), c.effectsVolume);
  }
}

TEST(Launch, NativeInitReplacesTheApplicationObject) {
  eng::Application* first = makeGameApp();
  eng::Application* second = makeGameApp();
  EXPECT_NE(second, nullptr);
  EXPECT_EQ(eng::Application::instance(), second);
  (void)first;   // deleted by the second init
  // Only the second object may be deleted here. The first pointer dangles once the second
  // makeGameApp has run, and deleting it too would free it twice.
  delete second;
}
