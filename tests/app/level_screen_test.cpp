// The level screen: its ready flag, the page arrows, the icons, home and back key, the girl; and
// the minimal entry scenes of the levels not built yet.
#include <gtest/gtest.h>

#include "app/LevelScreen.h"
#include "app_fixture.h"
#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/render/particles.h"
#include "engine/render/sprite.h"
#include "engine/skeleton/skeleton.h"
#include "levels/bedroom/BedRoom_RoomObject1.h"
#include "engine/platform/random.h"
#include "state/globals.h"

using namespace apptest;
using eng::testing::Driver;

namespace {

// Boots, plays into the level screen; returns the clock time of the iris's start.
double toLevelScreen(Driver& d) {
  // The play tap comes 1.1 s after the title's time mark, and 0.4 s later the transition must
  // already be on record, because its time is read here. The further 1.0 s brings the level screen
  // on as the driver's layer. The returned time therefore lies at least 1.0 s in the past, and the
  // tests count their until(d, t0 + x) from the start of the iris, not from the moment this helper
  // returns.
  double t0 = bootToTitle(d);
  until(d, t0 + 1.1);
  d.tap(onScreen(kPlay));
  d.advance(0.4);
  double t = lastTransitionTo(d, "LevelScreen");
  d.advance(1.0);
  return t;
}

// The cast gives null while another kind of layer is on. The pointer belongs to the layer showing
// now, so it has to be fetched again after a trip to another scene.
LevelScreen* screen(Driver& d) { return dynamic_cast<LevelScreen*>(d.layer()); }

}  // namespace

TEST(LevelScreen, ListenersAtOneSecondReadyAtTwo) {
  Driver d;
  double t0 = toLevelScreen(d);
  ASSERT_GT(t0, 0);
  LevelScreen* ls = screen(d);
  ASSERT_NE(ls, nullptr);
  // The background's opacity carries the ready flag: 254 while the screen refuses touches, 255
  // once it takes them. That is why the tests that tap wait for t0 + 2.1 first.
  EXPECT_EQ(ls->background->opacity(), 254);
  // 1.5 s falls between the listeners coming on at 1 s and the ready flag at 2 s, so a tap here
  // meets a screen that listens but is not ready.
  until(d, t0 + 1.5);
  d.tap(onScreen(kNextArrow));
  EXPECT_EQ(nextPrevCount, 0) << "touches before 2.0 s do nothing";
  until(d, t0 + 2.05);
  EXPECT_EQ(ls->background->opacity(), 255);
  d.tap(onScreen(kNextArrow));
  EXPECT_EQ(nextPrevCount, 1);
}

TEST(LevelScreen, BackKeyWorksBeforeReady) {
  Driver d;
  double t0 = toLevelScreen(d);
  // At 1.2 s the listeners are on and the ready flag is not yet set, which separates the back key
  // from the touches: it acts where a tap would be ignored.
  until(d, t0 + 1.2);
  // Clearing here makes index 0 below the first sound event the back key itself causes.
  d.clearEvents();
  d.backKey();
  EXPECT_EQ(d.events("sound").at(0).details, "stopall");
  d.advance(1.1);
  EXPECT_EQ(d.layerClass(), "MainScreen");
  // In a transition event, field 0 is the kind, field 1 the duration in seconds as text and field
  // 2 the class of the target scene.
  EXPECT_EQ(once(d, "transition").at(0).fields.at(0), "iris");
}

TEST(LevelScreen, ArrowsSwitchPagesAndDimThemselves) {
  Driver d;
  double t0 = toLevelScreen(d);
  until(d, t0 + 2.1);
  LevelScreen* ls = screen(d);
  // Opacity 155 marks the arrow that has no page to lead to. The screen opens with nextPrevCount
  // 0, the first page, so the previous arrow starts dim.
  EXPECT_EQ(ls->previousArrow->opacity(), 155);
  d.tap(onScreen(kPreviousArrow));
  EXPECT_EQ(nextPrevCount, 0) << "the dim arrow does nothing";

  d.tap(onScreen(kNextArrow));
  EXPECT_EQ(nextPrevCount, 1);
  EXPECT_EQ(ls->nextArrow->opacity(), 155);
  EXPECT_EQ(ls->previousArrow->opacity(), 255);
  // Icons of the other page are scaled to 0. After the switch, indexes 0 to 5 (levels 1 to 6) are
  // at 0 and indexes 6 to 10 (levels 7 to 11) at 1.
  for (int i = 0; i < 11; ++i) EXPECT_FLOAT_EQ(ls->icons[i]->scaleX(), i < 6 ? 0 : 1) << i;
  d.tap(onScreen(kNextArrow));
  EXPECT_EQ(nextPrevCount, 1) << "a second tap on the now dim arrow does nothing";

  // The test lets no time pass between these taps. The previous arrow has no squash running and
  // answers at once, while the next arrow is still busy until the 0.25 s below have gone by.
  d.tap(onScreen(kPreviousArrow));
  EXPECT_EQ(nextPrevCount, 0);
  d.tap(onScreen(kNextArrow));
  EXPECT_EQ(nextPrevCount, 0) << "the next arrow is still squashing from its own tap";
  d.advance(0.25);
  d.tap(onScreen(kNextArrow));
  EXPECT_EQ(nextPrevCount, 1);
}

TEST(LevelScreen, HiddenIconsHoldNoTap) {
  Driver d;
  double t0 = toLevelScreen(d);
  until(d, t0 + 2.1);
  d.clearEvents();
  d.tap(onScreen(kIcons[6]));   // level 7 lives on page 2
  // A chosen icon opens its level after half a second, so 0.7 s is long enough for a wrongly
  // accepted tap to show up as a transition.
  d.advance(0.7);
  EXPECT_TRUE(once(d, "transition").empty());
  EXPECT_EQ(d.layerClass(), "LevelScreen");
}

TEST(LevelScreen, ChoosingAnIconSwitchesInputOffAndOpensTheLevelAfterHalfASecond) {
  Driver d;
  double t0 = toLevelScreen(d);
  until(d, t0 + 2.1);
  LevelScreen* ls = screen(d);
  d.clearEvents();
  // Index 4 is level 5. The tap on index 5 further down aims at a different level, so a second
  // choice getting through would disturb the single transition expected at the end.
  d.tap(onScreen(kIcons[4]));
  EXPECT_EQ(d.hostMethods(), std::vector<std::string>{"hideMore"});
  auto sounds = d.soundsPlayed();
  EXPECT_EQ(sounds, (std::vector<std::string>{"Other button.mp3", "particle 1.mp3"}));
  EXPECT_EQ(ls->burst->position(), ls->icons[4]->position());
  d.tap(onScreen(kIcons[5]));   // input is off
  // 0.4 s and then 0.15 s bracket the half second: nothing at 0.4 s, the transition by 0.55 s.
  d.advance(0.4);
  EXPECT_TRUE(once(d, "transition").empty());
  d.advance(0.15);
  auto t = once(d, "transition");
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].fields.at(2), "BedRoom_RoomObject1");
}

TEST(LevelScreen, HomeReturnsToTheTitle) {
  Driver d;
  double t0 = toLevelScreen(d);
  until(d, t0 + 2.1);
  d.clearEvents();
  d.tap(onScreen(kHome));
  EXPECT_TRUE(d.played("Other button.mp3"));
  d.advance(0.25);
  ASSERT_EQ(once(d, "transition").size(), 1u);
  d.advance(1.0);
  EXPECT_EQ(d.layerClass(), "MainScreen");
  EXPECT_EQ(nextPrevCount, 0);
}

TEST(LevelScreen, GirlWithoutHandSlotsAndTheMusic) {
  Driver d;
  double t0 = toLevelScreen(d);
  until(d, t0 + 0.6);
  LevelScreen* ls = screen(d);
  // The hand slots stay in the skeleton and are hidden by zero alpha. findSlot's result is used
  // unchecked, so both slot names must exist.
  EXPECT_EQ(ls->girl->findSlot("R_Hand")->colour().a, 0);
  EXPECT_EQ(ls->girl->findSlot("L_Hand")->colour().a, 0);
  EXPECT_EQ(eng::Audio::get().music(), "level screen.mp3");
  EXPECT_FLOAT_EQ(ls->scaleX(), 0.8f);
}

// --- the minimal entry scenes ----------------------------------------------------------------

struct EntryCase {
  const char* cls;
  // A function pointer, so that each pass of a loop builds a fresh scene under its own Driver and
  // with the globals set beforehand.
  eng::Scene* (*scene)();
  int pageAfter0;   // nextPrevCount after the build, starting from 0
  int pageAfter1;   // ... starting from 1
  // True if the build must turn isDishWash from true to false; false if it must leave it alone.
  bool clearsDishWash;
};

// Both EntryScenes tests run over this table, so a level added here gets both checks. The bedroom
// row, 0 and 1, says that the build keeps whichever page it finds.
const EntryCase kEntries[] = {
    {"BedRoom_RoomObject1", &BedRoom_RoomObject1::scene, 0, 1, false},
};

TEST(EntryScenes, BuildsWriteTheirGlobalsAndReport) {
  for (const EntryCase& c : kEntries) {
    // Both starting pages are needed: from 0 alone, a build that writes 0 looks the same as one
    // that writes nothing.
    for (int start : {0, 1}) {
      Driver d;
      nextPrevCount = start;
      isDishWash = true;
      eng::Retained<eng::Scene> s = c.scene();
      EXPECT_EQ(s->mainLayer()->className(), c.cls);
      EXPECT_EQ(nextPrevCount, start == 0 ? c.pageAfter0 : c.pageAfter1) << c.cls;
      EXPECT_EQ(isDishWash, !c.clearsDishWash) << c.cls;
      EXPECT_EQ(d.analytics(), std::vector<std::string>{std::string("Snugloft :: ") + c.cls});
      EXPECT_EQ(d.hostMethods(), (std::vector<std::string>{"sendScreen", "hideMore"})) << c.cls;
    }
  }
}

TEST(EntryScenes, LevelButtonShowsAnAdAndFadesToTheLevelScreen) {
  for (const EntryCase& c : kEntries) {
    Driver d;
    d.runScene(c.scene());
    ASSERT_EQ(d.layerClass(), c.cls);
    d.tap(kLevelButton);
    EXPECT_FALSE(d.played("Other button.mp3")) << "input comes on after 1.0 s";
    d.advance(1.0);
    d.clearEvents();
    d.tap(kLevelButton);
    EXPECT_TRUE(d.played("Other button.mp3"));
    d.tap(kLevelButton);   // input is off now
    d.advance(0.2);
    auto t = once(d, "transition");
    ASSERT_EQ(t.size(), 1u) << c.cls;
    EXPECT_EQ(t[0].fields.at(0), "fade");
    EXPECT_DOUBLE_EQ(std::stod(t[0].fields.at(1)), 0.1);
    EXPECT_EQ(t[0].fields.at(2), "LevelScreen");
    auto hosts = d.hostMethods();
    ASSERT_FALSE(hosts.empty());
    EXPECT_EQ(hosts[0], "showInterstitialAd");
    d.advance(0.2);
    EXPECT_EQ(d.layerClass(), "LevelScreen");
  }
}

// Coming straight back from a level opens the page that holds it: levels 4 and 6 set page 1,
// levels 7 and 8 page 2, the others keep the page they were chosen from.
TEST(LevelScreen, BackFromALevelOpensItsPage) {
  struct Case {
    int level;   // 4..11
    int pageShown;
  };
  const Case cases[] = {{4, 0}, {5, 0}, {6, 0}, {7, 1}, {8, 1}, {9, 1}, {10, 1}, {11, 1}};
  for (const Case& c : cases) {
    Driver d;
    double t0 = toLevelScreen(d);
    until(d, t0 + 2.1);
    // Icons from level 7 on are at scale 0 until the page is turned, and take no tap before that.
    if (c.level >= 7) {
      d.tap(onScreen(kNextArrow));
      d.advance(0.3);
    }
    d.tap(onScreen(kIcons[c.level - 1]));
    d.advance(1.6);
    // The iris starts about 0.5 s after the icon tap. With 1.6 + 0.1 s the level button is tapped
    // about 1.2 s into the iris, past the usual 1.0 s; level 6 gets 1.6 + 1.1 s, about 2.2 s in,
    // past its 2.0 s.
    d.advance(c.level == 6 ? 1.1 : 0.1);   // the shoe and sofa room listens 2.0 s after the iris
    d.tap(levelButtonOf(c.level));
    d.advance(0.8);
    ASSERT_EQ(d.layerClass(), "LevelScreen") << c.level;
    EXPECT_EQ(nextPrevCount, c.pageShown) << c.level;
    LevelScreen* ls = screen(d);
    EXPECT_FLOAT_EQ(ls->icons[c.level - 1]->scaleX(), 1) << "the level's icon is on the page";
  }
}

TEST(LevelScreen, GirlTicksDrawAMoodAndWaitForIt) {
  Driver d;
  double t0 = toLevelScreen(d);
  LevelScreen* ls = screen(d);
  until(d, t0 + 0.1);
  // Scripted draws make the mood predictable; with free ones the animation names below could not
  // be fixed.
  eng::RandomControl::scriptRandomInt({2, 4});
  ls->RandomAnimation(0);
  EXPECT_EQ(ls->girl->currentEntry(1).animation, "Left");
  ASSERT_EQ(ls->girl->queuedEntries(1).size(), 1u);
  EXPECT_EQ(ls->girl->queuedEntries(1)[0].animation, "Idle_EB");
  ls->RandomAnimation(0);
  EXPECT_EQ(ls->girl->currentEntry(1).animation, "Left") << "busy with the mood: the tick skips";
  // These 2.55 s outlast the mood on track 1, so the next tick is free to choose again.
  d.advance(1.5 + 1.0 + 0.05);
  ls->RandomAnimation(0);
  EXPECT_EQ(ls->girl->currentEntry(1).animation, "Idle");
}
