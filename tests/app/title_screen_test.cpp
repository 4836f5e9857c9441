// The title screen as a child meets it: the entry, the busy guards, the switches, the girl,
// the privacy link, Play, and the share flow's saved picture.
#include <gtest/gtest.h>

#include <array>

#include "app/MainScreen.h"
#include "app_fixture.h"
#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/render/label.h"
#include "engine/render/image.h"
#include "engine/schedule/scheduler.h"
#include "engine/skeleton/skeleton.h"
#include "engine/render/sprite.h"
#include "engine/storage/files.h"
#include "engine/platform/random.h"
#include "state/globals.h"

using namespace apptest;
using eng::Audio;
using eng::testing::Driver;

namespace {

// Gives null when the running layer is not the title screen.
MainScreen* title(Driver& d) { return dynamic_cast<MainScreen*>(d.layer()); }

// The positions come from float sums such as 50 - 127.6f, so they are compared within a thousandth
// of a unit and not exactly.
bool near(eng::Vec2 a, eng::Vec2 b) { return a.distance(b) < 1e-3f; }

int count(const std::vector<std::string>& v, const std::string& what) {
  return int(std::count(v.begin(), v.end(), what));
}

}  // namespace

TEST(TitleScreen, BuildResetsTheChainsAndEntersTheButtons) {
  Driver d;
  // These are set before the boot to values the build must undo; set afterwards, they would stay
  // as they are.
  nextPrevCount = 1;
  isDishWash = true;
  kitchenLevelNo = 2;
  bedRoomLevelNo = 3;
  double t0 = bootToTitle(d);
  ASSERT_GT(t0, 0);
  EXPECT_EQ(nextPrevCount, 0);
  EXPECT_FALSE(isDishWash);
  EXPECT_EQ(kitchenLevelNo, 1);
  EXPECT_EQ(bedRoomLevelNo, 1);
  // Times in these tests count from t0, which bootToTitle() returns. At 1.3 s the buttons have
  // reached their places.
  until(d, t0 + 1.3);
  MainScreen* m = title(d);
  ASSERT_NE(m, nullptr);
  EXPECT_FLOAT_EQ(m->scaleX(), 0.8f);
  EXPECT_EQ(m->title->position(), eng::Vec2(498, 610));
  EXPECT_EQ(m->play->position(), eng::Vec2(294, 243));
  EXPECT_TRUE(near(m->share->position(), {50 - 127.6f, 720})) << "the share button comes on";
  EXPECT_TRUE(near(m->musicSwitch->position(), {50 - 127.6f, 638}));
  EXPECT_TRUE(near(m->voiceSwitch->position(), {50 - 127.6f, 555}));
  // The squeeze brings the column on screen.
  eng::Rect shareBox = d.worldBox(m->share);
  // The share button's middle is at -77.6 in the layer, left of the edge. Squeezed to 0.8 about
  // the screen's middle it lands at 512 + (-77.6 - 512) * 0.8, about 40. The box is checked
  // because its left edge, not its middle, must be on screen.
  EXPECT_GT(shareBox.minX(), 0);
  EXPECT_LT(m->privacyLabel->boundingBox().maxX(), 294) << "the label ends left of Play";
}

TEST(TitleScreen, TapsInTheFirstSecondAndTitleTapsBeforeTheGuardAreIgnored) {
  Driver d;
  double t0 = bootToTitle(d);
  until(d, t0 + 0.7);
  d.tap(onScreen(kMusic));
  EXPECT_TRUE(isPlayBackgroundMusic) << "touch is still off";
  // Touch is on by now, so it is the busy guard that turns the next taps away.
  until(d, t0 + 2.0);
  d.clearEvents();
  d.tap(onScreen(kTitle));
  EXPECT_FALSE(d.played("Snugloft.mp3")) << "busy guard (2.47 s)";
  // The girl is animated, so the point to tap is taken from her pose at this moment.
  const eng::Vec2 girl = title(d)->girl->poseBoundingBox().centre();
  d.tap(onScreen(girl));
  EXPECT_FALSE(d.played("laugh.mp3")) << "the girl waits for the same guard";
  until(d, t0 + 2.5);
  d.tap(onScreen(kTitle));
  EXPECT_TRUE(d.played("Snugloft.mp3"));
  EXPECT_EQ(Audio::get().music(), "main screen.mp3");
  d.advance(0.1);
  d.tap(onScreen(title(d)->girl->poseBoundingBox().centre()));
  EXPECT_FALSE(d.played("laugh.mp3")) << "a title tap holds the guard for the girl too";
  d.clearEvents();
  // The title tap is refused here and accepted 0.3 s later, which brackets the length of the
  // guard. It also shows that a refused tap does not start the guard again, or the later one would
  // be refused too.
  d.advance(2.3);
  d.tap(onScreen(kTitle));
  EXPECT_FALSE(d.played("Snugloft.mp3")) << "2.48 s after a title tap";
  d.advance(0.3);
  d.tap(onScreen(kTitle));
  EXPECT_TRUE(d.played("Snugloft.mp3"));
}

TEST(TitleScreen, MusicAndVoiceSwitches) {
  Driver d;
  // Set before the boot, because the build picks the switch's picture and the music volume from
  // it.
  isPlayBackgroundMusic = false;
  double t0 = bootToTitle(d);
  MainScreen* m = title(d);
  EXPECT_EQ(m->musicSwitch->pictureName(), "sound_off.png");
  until(d, t0 + 1.3);
  EXPECT_EQ(Audio::get().music(), "main screen.mp3") << "the music plays, at volume 0";
  EXPECT_FLOAT_EQ(Audio::get().musicVolume(), 0);
  d.advance(0.2);
  d.clearEvents();
  d.tap(onScreen(kMusic));
  EXPECT_TRUE(isPlayBackgroundMusic);
  EXPECT_FLOAT_EQ(Audio::get().musicVolume(), 1);
  EXPECT_EQ(m->musicSwitch->pictureName(), "sound_on.png");
  EXPECT_TRUE(d.played("Other button.mp3"));

  // The music switch has just played the same button sound, so the events are cleared before
  // checking that turning the voice off is silent.
  d.clearEvents();
  d.tap(onScreen(kVoice));
  EXPECT_FALSE(isPlayVocal);
  EXPECT_EQ(m->voiceSwitch->pictureName(), "vocal_off.png");
  EXPECT_FLOAT_EQ(Audio::get().effectsVolume(), 0);
  EXPECT_FALSE(d.played("Other button.mp3")) << "turning the voice off plays nothing";
  d.tap(onScreen(kVoice));
  EXPECT_TRUE(isPlayVocal);
  EXPECT_FLOAT_EQ(Audio::get().effectsVolume(), 1);
  EXPECT_TRUE(d.played("Other button.mp3"));
}

TEST(TitleScreen, VoiceOffAtBuildMutesEffects) {
  Driver d;
  isPlayVocal = false;
  bootToTitle(d);
  EXPECT_EQ(title(d)->voiceSwitch->pictureName(), "vocal_off.png");
  EXPECT_FLOAT_EQ(Audio::get().effectsVolume(), 0);
}

TEST(TitleScreen, GirlLaughsAndHerTicksFollowTheLaugh) {
  Driver d;
  double t0 = bootToTitle(d);
  // 2.6 s is past the 2.47 s entry guard, so the tap counts.
  until(d, t0 + 2.6);
  MainScreen* m = title(d);
  m->girl->stopAllActions();   // make sure she is between reactions
  const eng::Vec2 girlPoint = m->girl->poseBoundingBox().centre();
  d.clearEvents();
  d.tap(onScreen(girlPoint));
  EXPECT_TRUE(d.played("laugh.mp3"));
  EXPECT_EQ(m->girl->currentEntry(1).animation, "Laugh");
  const float laugh = m->girl->animationDuration("Laugh");
  ASSERT_GT(laugh, 0);
  bool found = false;
  // The girl's tick is looked up by its member key among the screen's timers. Its interval must be
  // the laugh's length, and nearly all of it must remain: an old countdown left running would give
  // a smaller remainder.
  for (const auto& t : eng::Scheduler::get().timers(m))
    if (t.key == eng::TimerKey::member(&MainScreen::RandomAnimation)) {
      found = true;
      EXPECT_NEAR(t.interval, laugh, 1e-6);
      EXPECT_NEAR(t.remaining, laugh, 0.05) << "rescheduling restarts the tick";
    }
  EXPECT_TRUE(found);
  // The guard is an action running on the background, so its action count tells whether the screen
  // is busy.
  EXPECT_EQ(m->background->runningActionCount(), 1) << "the laugh holds the busy guard";
}

TEST(TitleScreen, PrivacyLinkOpensTheAddress) {
  Driver d;
  double t0 = bootToTitle(d);
  until(d, t0 + 1.1);
  d.clearEvents();
  d.tap(onScreen(kPrivacy));
  auto urls = d.events("url");
  ASSERT_EQ(urls.size(), 1u);
  // rfind() with start 0 can match only at the beginning, so this checks the prefix and leaves the
  // rest of the address open.
  EXPECT_EQ(urls[0].fields.at(0).rfind("https://", 0), 0u);
  EXPECT_EQ(d.layerClass(), "MainScreen");
}

TEST(TitleScreen, PlayCancelsEveryPendingScheduleButTheMove) {
  Driver d;
  double t0 = bootToTitle(d);
  until(d, t0 + 1.05);
  MainScreen* m = title(d);
  d.tap(onScreen(kPlay));
  auto timers = eng::Scheduler::get().timers(m);
  // A single timer is left and it is the move, so the girl's RandomAnimation tick is gone as well.
  ASSERT_EQ(timers.size(), 1u);
  EXPECT_EQ(timers[0].key, eng::TimerKey::member(&MainScreen::Navigate_level));
  EXPECT_FALSE(m->input.touch->isEnabled());
  EXPECT_FALSE(m->input.key->isEnabled());
  d.clearEvents();
  // Nothing happens at 0.25 s, and the transition is there by 0.35 s: Play waits about 0.3 s
  // before it moves on.
  d.advance(0.25);
  EXPECT_TRUE(once(d, "transition").empty());
  d.advance(0.1);
  auto t = once(d, "transition");
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].fields.at(0), "iris");
  EXPECT_DOUBLE_EQ(std::stod(t[0].fields.at(1)), 1.0);
  EXPECT_EQ(t[0].fields.at(2), "LevelScreen");
  // With her tick cancelled, the girl does not giggle over the move.
  EXPECT_FALSE(d.played("Happy.mp3"));
}

// --- share ----------------------------------------------------------------------------------------

TEST(TitleShare, SavesThePictureWithoutTheButtonsAndOpensTheSheet) {
  Driver d;
  double t0 = bootToTitle(d);
  until(d, t0 + 1.2);
  MainScreen* m = title(d);
  d.clearEvents();
  d.tap(onScreen(kShare));
  EXPECT_EQ(count(d.hostMethods(), "SaveImageAndroidJNI"), 1);
  const std::string path = eng::Files::get().writablePath() + "Image_Save.png";

  // A PNG without alpha (colour type 2, RGB), at the window size.
  auto bytes = eng::Files::get().read(path);
  ASSERT_TRUE(bytes.has_value());
  // A PNG opens with an 8-byte signature and a 25-byte header chunk, 33 bytes in all. The colour
  // type is at 8 + 4 (length) + 4 (type) + 4 (width) + 4 (height) + 1 (bit depth), which is index
  // 25.
  ASSERT_GT(bytes->size(), 33u);
  EXPECT_EQ((*bytes)[25], 2) << "RGB, no alpha channel";
  eng::Retained<eng::Image> picture = eng::Image::fromPng(path);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width(), 1024);
  EXPECT_EQ(picture->height(), 768);

  // Inside the play button's box (layer (350, 280), off its centre where the stand-in writes its
  // name) the picture shows the background; inside the title's box, the title.
  eng::Color4B atPlay = picture->pixel(382, 768 - 280);
  EXPECT_EQ((std::array<int, 3>{atPlay.r, atPlay.g, atPlay.b}), (std::array<int, 3>{0xa8, 0xda, 0xdc}))
      << "play is absent";
  eng::Color4B atTitle = picture->pixel(400, 768 - 660);
  EXPECT_EQ((std::array<int, 3>{atTitle.r, atTitle.g, atTitle.b}), (std::array<int, 3>{0xe6, 0x39, 0x46}))
      << "the title is in the picture";

  // The buttons are hidden only while the picture is taken and show again by the time the tap
  // returns, well before the input comes back.
  for (eng::Sprite* b : {m->play, m->share, m->musicSwitch, m->voiceSwitch})
    EXPECT_TRUE(b->isVisible());
  EXPECT_FALSE(m->input.touch->isEnabled()) << "input locked for 2 s";
  d.advance(2.05);
  EXPECT_TRUE(m->input.touch->isEnabled());
  EXPECT_EQ(count(d.hostMethods(), "hideMore"), 1);
  EXPECT_EQ(count(d.hostMethods(), "showMore"), 1);
}

TEST(TitleShare, FailedSaveSkipsOnlyTheShareSheet) {
  Driver d;
  double t0 = bootToTitle(d);
  until(d, t0 + 1.2);
  MainScreen* m = title(d);
  // Writes fail only around the tap. The switch sits on the shared Files object, so leaving it on
  // would reach into later tests.
  eng::Files::get().failWritesForTests(true);
  d.clearEvents();
  d.tap(onScreen(kShare));
  eng::Files::get().failWritesForTests(false);
  EXPECT_EQ(count(d.hostMethods(), "SaveImageAndroidJNI"), 0);
  bool logged = false;
  // The log must name the file that could not be written.
  for (const auto& e : d.events("log"))
    if (e.details.find("Image_Save.png") != std::string::npos) logged = true;
  EXPECT_TRUE(logged);
  for (eng::Sprite* b : {m->play, m->share, m->musicSwitch, m->voiceSwitch})
    EXPECT_TRUE(b->isVisible());
  // 1.9 s and then 2.05 s: the input lock runs its usual 2 s although the save failed.
  d.advance(1.9);
  EXPECT_FALSE(m->input.touch->isEnabled());
  d.advance(0.15);
  EXPECT_TRUE(m->input.touch->isEnabled());
}

TEST(TitleScreen, GirlTickGigglesOnTheHappyMoods) {
  struct Case {
    int draw;
    const char* animation;
    bool giggle;
  };
  // Of the draws from 1 to 6, only 1 and 5 giggle. 6 plays Idle, and so does a draw that matches
  // none of the moods.
  const Case cases[] = {{1, "Happy", true},       {2, "Idle_Down", false}, {3, "Idle_Left", false},
                        {4, "Idle_Right", false}, {5, "Idle_Happy", true}, {6, "Idle", false},
                        {9, "Idle", false} /* a scripted draw out of range */};
  for (const Case& c : cases) {
    Driver d;
    double t0 = bootToTitle(d);
    until(d, t0 + 0.1);
    MainScreen* m = title(d);
    // Her actions are cleared so that the count at the end holds only the wait this tick starts.
    m->girl->stopAllActions();
    d.clearEvents();
    // The draw is scripted right before the tick is called by hand, with no frame in between that
    // could use it up.
    eng::RandomControl::scriptRandomInt({c.draw});
    m->RandomAnimation(0);
    EXPECT_EQ(m->girl->currentEntry(1).animation, c.animation);
    EXPECT_EQ(d.played("Happy.mp3"), c.giggle) << c.animation;
    EXPECT_EQ(m->girl->runningActionCount(), 1) << "waits out both animations";
  }
}
