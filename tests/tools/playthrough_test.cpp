// Level 7 played from the level screen's seventh icon, by touches and frames only: six tools onto
// their outlines, the tool cleaner's four stages under their veils, the shelf, the bulbs into the
// bin and the sockets, the mirror sprayed and wiped, the fade into the floor scene, the broom, the
// bucket's pour, dip and bubbles, the mop, the spray and the towel, and the pulsing Level button
// back to the level screen's second page. A second run leaves by the Level button while the tool
// cleaner is up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "app/LevelScreen.h"
#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/render/render_target.h"
#include "engine/render/sprite.h"
#include "state/globals.h"
#include "tests/tools/floor_play.h"

namespace tools_test {
namespace {

constexpr double kFrame = 1.0 / 60 + 1e-6;

// The voice lines (names in capitals) in the order they started.
std::vector<std::string> voices(const eng::testing::Driver& d) {
  std::vector<std::string> out;
  for (const std::string& f : d.soundsPlayed()) {
    const std::string name = f.substr(0, f.size() - 4);
    if (std::none_of(name.begin(), name.end(), [](char c) { return std::islower(c); }))
      out.push_back(f);
  }
  return out;
}

// The time of the last transition into `cls`, −1 when none.
double transitionTo(const eng::testing::Driver& d, const std::string& cls, std::string* details = nullptr) {
  double t = -1;
  for (const auto& e : d.events("transition"))
    if (e.fields.size() >= 3 && e.fields[2] == cls) {
      t = e.time;
      if (details) *details = e.details;
    }
  return t;
}

bool enabled(const SceneInput& input) { return input.touch && input.touch->isEnabled(); }

// After a Level press (events cleared just before it): the advertisement, the 0.1 s fade and the
// level screen's second page, with nothing of level 7 heard or looping.
void leftForPage2(eng::testing::Driver& d) {
  d.advance(0.6);
  ASSERT_FALSE(d.hostMethods().empty());
  EXPECT_EQ(d.hostMethods().front(), "showInterstitialAd");
  std::string how;
  transitionTo(d, "LevelScreen", &how);
  EXPECT_EQ(how, "fade 0.1 LevelScreen");
  d.advance(0.2);
  ASSERT_EQ(d.layerClass(), "LevelScreen");
  auto* levels = dynamic_cast<LevelScreen*>(d.layer());
  EXPECT_EQ(nextPrevCount, 1);
  EXPECT_EQ(levels->icons[6]->scaleX(), 1) << "the second page, with level 7";
  EXPECT_EQ(levels->icons[0]->scaleX(), 0);
  EXPECT_EQ(d.soundsPlayed(), std::vector<std::string>{"Other button.mp3"}) << "nothing of level 7";
  EXPECT_TRUE(eng::Audio::get().playing().empty() ||
              eng::Audio::get().fileOf(eng::Audio::get().playing().front()) == "Other button.mp3")
      << "no loop of level 7 plays on";
}

TEST(ToolsPlaythrough, FromTheLevelIconThroughAllThreeScenesToTheLevelScreen) {
  eng::testing::Driver d;
  const double built = openLevel7(d);   // the iris's start: the wall enters, its timers start
  ASSERT_GT(built, 0);
  std::string how;
  transitionTo(d, "Phase3_Jigsaw", &how);
  EXPECT_EQ(how, "iris 1 Phase3_Jigsaw");
  auto* wall = dynamic_cast<Phase3_Jigsaw*>(d.layer());
  ASSERT_NE(wall, nullptr);
  EXPECT_EQ(nextPrevCount, 1);

  // --- the tool wall: touch at 1.0 s, the opening voice at 1.5 s --------------------------------
  EXPECT_NEAR(whenTrue(d, [&] { return enabled(wall->sceneInput()); }) - built, 1.0, kFrame);
  EXPECT_TRUE(wall->sceneInput().key->isEnabled());
  d.advance(0.6);
  EXPECT_NEAR(playedAt(d, "PUT ALL THE TOOLS AT THE CORRECT PLACES .mp3") - built, 1.5, kFrame);
  shot(d, "1-wall-start");

  double sixthDrop = 0;
  for (int i = 0; i < 6; ++i) {
    placeTool(d, i);
    sixthDrop = d.time() - 1.0 / 60;   // handled in the input phase of the up's frame
  }
  d.advance(0.6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(wall->toolShadow(i)->position(), kOutlines[i]) << "tool " << i << " hangs on the wall";
    EXPECT_TRUE(wall->toolShadow(i)->isVisible());
    EXPECT_FALSE(wall->hintRing(i)->isVisible());
  }
  const auto sounds = d.soundsPlayed();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "put sound.mp3"), 6);
  shot(d, "1-wall-placed");

  // The veil is opaque 1.5 s after the sixth drop, when the tool cleaner is built under it; the
  // wall's touch comes back at 2.2 s.
  EXPECT_FALSE(enabled(wall->sceneInput()));
  const double cleanerAt = whenTrue(d, [&] { return wall->cleaner() != nullptr; });
  EXPECT_NEAR(cleanerAt - sixthDrop, 1.5, kFrame);
  EXPECT_EQ(wall->veil()->opacity(), 255);
  EXPECT_NEAR(whenTrue(d, [&] { return enabled(wall->sceneInput()); }) - sixthDrop, 2.2, kFrame);
  EXPECT_EQ(wall->veil()->opacity(), 0);

  // --- the tool cleaner: its touch at 1.0 s, the spray prompt at 2.0 s --------------------------
  Phase3_ToolCleanerView* cleaner = wall->cleaner();
  EXPECT_NEAR(playedAt(d, "CLEAN THE SCISSORS .mp3") - cleanerAt, 0, kFrame);
  EXPECT_TRUE(eng::Audio::get().isPlaying(cleaner->sprayLoop())) << "the spray loop from the build";
  EXPECT_NEAR(whenTrue(d, [&] { return enabled(cleaner->sceneInput()); }) - cleanerAt, 1.0, kFrame);
  d.advance(1.05);
  const double prompt = std::max(playedAt(d, "NOW SPRAY IT .mp3"), playedAt(d, "SPRAY SOME WATER .mp3"));
  EXPECT_NEAR(prompt - cleanerAt, 2.0, kFrame);

  // Each stage ends at its threshold; the next is set up at 1.5 s under the veil and touch comes
  // back at 2.2 s, with the voice the stage change brings.
  struct Stage {
    const char* name;
    bool spray;
    std::span<const Vec2> points;
    int needed;
    const char* voiceAtSetUp;    // 1.5 s after the end
    const char* voiceAtTouch;    // 2.2 s after the end
  };
  const Stage stages[] = {
      {"scissors-spray", true, Phase3_ToolCleanerView::scissorsPoints(), 75, nullptr, "NOW CLEAN IT .mp3"},
      {"scissors-towel", false, Phase3_ToolCleanerView::scissorsPoints(), 75,
       "IT'S TIME TO CLEAN THE COMB .mp3", nullptr},
      {"comb-spray", true, Phase3_ToolCleanerView::combPoints(), 180, nullptr, "NOW CLEAN IT .mp3"},
      {"comb-towel", false, Phase3_ToolCleanerView::combPoints(), 180, "CAN YOU CLEAN THE SHELF .mp3",
       nullptr},
  };
  for (const Stage& stage : stages) {
    SCOPED_TRACE(stage.name);
    shot(d, std::string("2-cleaner-") + stage.name + "-start");
    const double from = d.time();
    if (stage.spray) sprayCleaner(d, stage.points);
    else wipeCleaner(d, stage.points);
    const double end = playedAt(d, "particle 1.mp3", from);
    ASSERT_GT(end, 0) << "the stage ended";
    EXPECT_GE(cleaner->hits(), stage.needed);
    EXPECT_LT(cleaner->hits(), int(stage.points.size()));
    EXPECT_EQ(cleaner->dirt(), nullptr);
    shot(d, std::string("2-cleaner-") + stage.name + "-done");
    if (std::string(stage.name) == "comb-towel") {
      EXPECT_NEAR(whenTrue(d, [&] { return wall->cleaner() == nullptr; }) - end, 1.5, kFrame);
      EXPECT_NEAR(playedAt(d, stage.voiceAtSetUp, end) - end, 1.5, kFrame);
      break;   // the layer has handed over and is gone
    }
    EXPECT_NEAR(whenTrue(d, [&] { return cleaner->dirt() != nullptr; }) - end, 1.5, kFrame);
    if (stage.voiceAtSetUp) {
      EXPECT_NEAR(playedAt(d, stage.voiceAtSetUp, end) - end, 1.5, kFrame);
    }
    EXPECT_NEAR(whenTrue(d, [&] { return enabled(cleaner->sceneInput()); }) - end, 2.2, kFrame);
    if (stage.voiceAtTouch) {
      d.frames(1);
      EXPECT_NEAR(playedAt(d, stage.voiceAtTouch, end) - end, 2.2, kFrame);
    }
    d.advance(0.1);
  }

  // --- the shelf ---------------------------------------------------------------------------------
  EXPECT_EQ(wall->towel->position(), kTowelRest);
  EXPECT_TRUE(wall->buttons().level->isVisible());
  shot(d, "3-wall-shelf-start");
  wipeShelf(d);
  EXPECT_GE(wall->shelfHits(), Phase3_Jigsaw::kShelfNeeded);
  EXPECT_LT(wall->shelfHits(), 93);
  EXPECT_EQ(wall->shelfDirt(), nullptr);
  const double shelfDone = playedAt(d, "IT LOOKS SO NEAT AND CLEAN .mp3");
  ASSERT_GT(shelfDone, 0);
  d.advance(0.6);
  shot(d, "3-wall-shelf-done");
  // 2.5 s later, the 1.0 s fade to the bulbs.
  d.advance(2.1);
  EXPECT_NEAR(transitionTo(d, "Phase3_BulbView", &how) - shelfDone, 2.5, kFrame);
  EXPECT_EQ(how, "fade 1 Phase3_BulbView");
  d.advance(1.1);
  ASSERT_EQ(d.layerClass(), "Phase3_BulbView");
  auto* bulbs = dynamic_cast<Phase3_BulbView*>(d.layer());
  ASSERT_NE(bulbs, nullptr);

  // --- the bulbs ---------------------------------------------------------------------------------
  shot(d, "4-bulbs-start");
  double fifthDrop = 0;
  for (int i = 0; i < 5; ++i) {
    if (i > 0) d.advance(0.8);   // each bulb lands before the next goes
    binBulb(d, i);
    fifthDrop = d.time() - 2.0 / 60;   // dropped on the last move, before the up
    EXPECT_EQ(bulbs->crackedBulb(i)->opacity(), Phase3_BulbView::kDone) << "bulb " << i << " in the bin";
  }
  int opened = 0;
  for (const auto& e : d.events("log")) opened += e.details.find("tb open") != std::string::npos;
  EXPECT_EQ(opened, 5) << "\"tb open\" at every take";
  EXPECT_NEAR(whenTrue(d, [&] { return bulbs->traySprite()->isVisible(); }) - fifthDrop, 0.7, kFrame);
  d.advance(2.05);
  EXPECT_NEAR(playedAt(d, "ATTACH THE NEW 1 .mp3") - fifthDrop, 2.7, kFrame);
  EXPECT_LT(bulbs->binSprite()->position().y, -900) << "the bin has gone down";
  shot(d, "4-bulbs-tray");
  double fifthPlaced = 0;
  for (int i = 0; i < 5; ++i) {
    if (i > 0) d.advance(0.4);
    placeTrayBulb(d, i, i);
    fifthPlaced = d.time() - 2.0 / 60;   // placed on the move, before the up
  }
  for (int k = 0; k < 5; ++k)
    EXPECT_EQ(bulbs->socketRing(k)->position(), Vec2(100000, 100000)) << "socket " << k << " filled";
  EXPECT_NEAR(whenTrue(d, [&] { return playedAt(d, "Bulb Glowing.mp3") > 0; }) - fifthPlaced, 0.3, kFrame);
  EXPECT_TRUE(eng::Audio::get().isPlaying(bulbs->sprayLoop()));
  d.advance(1.2);
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(bulbs->crackedBulb(k)->resourceName(), "Ph3_Bulb.png");
    EXPECT_EQ(bulbs->crackedBulb(k)->position(), Phase3_BulbView::kSockets[k]);
  }
  shot(d, "4-bulbs-glow");

  // --- the mirror --------------------------------------------------------------------------------
  sprayMirror(d);
  EXPECT_GT(bulbs->hits(), Phase3_BulbView::kSprayedOver);
  EXPECT_FALSE(bulbs->spraying());
  EXPECT_FALSE(eng::Audio::get().isPlaying(bulbs->sprayLoop()));
  const double sprayed = d.time();
  shot(d, "5-mirror-sprayed");
  EXPECT_NEAR(whenTrue(d, [&] { return bulbs->dirt() != nullptr; }) - sprayed, 2.0, 2 * kFrame);
  EXPECT_NEAR(whenTrue(d, [&] { return enabled(bulbs->sceneInput()); }) - sprayed, 2.5, 2 * kFrame);
  wipeMirror(d);
  EXPECT_GT(bulbs->hits(), Phase3_BulbView::kWipedOver);
  const double wiped = playedAt(d, "IT LOOKS SO SHINY .mp3");
  ASSERT_GT(wiped, 0);
  shot(d, "5-mirror-wiped");
  d.advance(1.8);
  EXPECT_NEAR(transitionTo(d, "Floor_Cleaning", &how) - wiped, 1.7, kFrame);
  EXPECT_EQ(how, "fade 1 Floor_Cleaning");
  const double floorBuilt = transitionTo(d, "Floor_Cleaning");
  d.advance(1.0);
  ASSERT_EQ(d.layerClass(), "Floor_Cleaning");
  auto* floor = dynamic_cast<Floor_Cleaning*>(d.layer());
  ASSERT_NE(floor, nullptr);

  // --- the floor: the broom, after the opening voice at 3.0 s ------------------------------------
  d.advance(3.1 - (d.time() - floorBuilt));
  EXPECT_NEAR(playedAt(d, "CLEAN THE FLOOR .mp3", floorBuilt) - floorBuilt, 3.0, kFrame);
  shot(d, "6-floor-broom-start");
  sweepFloor(d);
  EXPECT_EQ(floor->hits(), Floor_Cleaning::kSmallNeeded);
  const double swept = d.time() - 1.0 / 60;
  d.advance(0.5);
  shot(d, "6-floor-broom-done");

  // --- the bucket: opened under the veil 1.2 s after the last hair --------------------------------
  EXPECT_NEAR(whenTrue(d, [&] { return floor->bucket() != nullptr; }) - swept, 1.2, kFrame);
  Phase3_BucketView* bucket = floor->bucket();
  d.advance(1.05);   // the veil gone, the bucket's touch on
  ASSERT_TRUE(enabled(bucket->sceneInput()));
  shot(d, "7-bucket-pour-start");
  pourCleaner(d);
  EXPECT_GT(bucket->poured(), Phase3_BucketView::kPouredOver);
  d.advance(0.5);
  shot(d, "7-bucket-pour-done");
  EXPECT_GT(whenTrue(d, [&] { return enabled(bucket->sceneInput()); }), 0) << "the mop has come";
  shot(d, "7-bucket-dip-start");
  dipMop(d, 83);
  EXPECT_FALSE(bucket->dipping());
  d.advance(0.5);
  shot(d, "7-bucket-dip-done");
  EXPECT_GT(whenTrue(d, [&] { return bucket->bubble(3)->opacity() == 255; }), 0);
  shot(d, "7-bucket-pop-start");
  popBubbles(d);
  for (int i = 0; i < Phase3_BucketView::kBubbles; ++i) EXPECT_EQ(bucket->bubble(i)->opacity(), 0);
  d.advance(0.2);
  shot(d, "7-bucket-pop-done");

  // --- the mop, the spray and the towel -----------------------------------------------------------
  EXPECT_GT(whenTrue(d, [&] { return floor->bucket() == nullptr; }), 0) << "the bucket handed back";
  d.advance(0.6);   // the mop has come
  shot(d, "8-floor-mop-start");
  mopFloor(d);
  EXPECT_EQ(floor->stageNow(), 3);
  d.advance(0.5);
  shot(d, "8-floor-mop-done");
  d.advance(2.1);
  EXPECT_TRUE(eng::Audio::get().isPlaying(floor->sprayLoop())) << "the spray loop from its set-up";
  shot(d, "9-floor-spray-start");
  sprayFloor(d);
  EXPECT_EQ(floor->stageNow(), 4);
  EXPECT_FALSE(eng::Audio::get().isPlaying(floor->sprayLoop()));
  d.advance(0.5);
  shot(d, "9-floor-spray-done");
  d.advance(2.1);
  shot(d, "10-floor-towel-start");
  wipeFloor(d);
  EXPECT_EQ(floor->stageNow(), 5);
  d.advance(0.6);
  shot(d, "10-floor-towel-done");
  EXPECT_TRUE(enabled(floor->sceneInput())) << "touch stays on at the end";
  EXPECT_GT(floor->buttons().level->runningActionCount(), 0) << "the Level button pulses";

  // --- what was heard and reported ---------------------------------------------------------------
  const std::string sprayPrompt = playedAt(d, "NOW SPRAY IT .mp3") > 0 ? "NOW SPRAY IT .mp3" : "SPRAY SOME WATER .mp3";
  const std::string bulbVoice = playedAt(d, "LET'S THROW UNWANTED BULBS IN THE BIN .mp3") > 0
                                    ? "LET'S THROW UNWANTED BULBS IN THE BIN .mp3"
                                    : "SOME BULBS ARE NOT WORKING LET'S CHANGE THEM .mp3";
  const std::vector<std::string> expected = {
      "PUT ALL THE TOOLS AT THE CORRECT PLACES .mp3", "CLEAN THE SCISSORS .mp3", sprayPrompt,
      "NOW CLEAN IT .mp3", "IT'S TIME TO CLEAN THE COMB .mp3", "NOW CLEAN IT .mp3",
      "CAN YOU CLEAN THE SHELF .mp3", "IT LOOKS SO NEAT AND CLEAN .mp3", bulbVoice,
      "ATTACH THE NEW 1 .mp3", "IT'S TIME TO CLEAN THE MIRROR .mp3", "NOW CLEAN IT .mp3",
      "IT LOOKS SO SHINY .mp3", "CLEAN THE FLOOR .mp3", "ADD SOME FLOOR CLEANER .mp3",
      "AWESOME NOW WIPE IT .mp3", "POP THE BUBBLE .mp3", "CLEAN THE FLOOR .mp3",
      "LET'S SPRAY ON THE FLOOR .mp3", "CLEAN THE FLOOR .mp3",
      "WOW IT LOOKS SO NEAT AND CLEAN THANKS FOR THE HELP .mp3", "PARTICLE.mp3"};
  std::vector<std::string> heard = voices(d);
  heard.erase(heard.begin(), std::find(heard.begin(), heard.end(), expected[0]));
  EXPECT_EQ(heard, expected);
  const std::vector<std::string> screens = d.analytics();
  const std::vector<std::string> level7 = {
      "Snugloft :: Phase3_Jigsaw", "Snugloft :: Phase3_ToolCleanerView", "Snugloft :: Phase3_BulbView",
      "Snugloft :: Floor_Cleaning", "Snugloft :: Phase3_BucketView"};
  ASSERT_GE(screens.size(), level7.size());
  EXPECT_EQ(std::vector<std::string>(screens.end() - level7.size(), screens.end()), level7);
  EXPECT_TRUE(eng::Audio::get().playing().empty() ||
              !eng::Audio::get().isPlaying(floor->sprayLoop()));

  // --- the pulsing Level button: the advertisement, then the level screen's second page ---------
  d.clearEvents();
  d.tap(kFloorLevelButton);
  leftForPage2(d);
}

TEST(ToolsPlaythrough, TheLevelButtonWhileTheToolCleanerIsUpLeadsToThePageOfLevel7) {
  eng::testing::Driver d;
  ASSERT_GT(openLevel7(d), 0);
  d.advance(1.1);
  auto* wall = dynamic_cast<Phase3_Jigsaw*>(d.layer());
  ASSERT_NE(wall, nullptr);
  for (int i = 0; i < 6; ++i) placeTool(d, i);
  d.advance(2.6);
  ASSERT_NE(wall->cleaner(), nullptr);
  // The bottle in one finger, the Level button under another.
  Finger spray(d, 0);
  spray.down(kTowelRest);
  spray.move(kTowelRest + Vec2(-20, 0));
  d.clearEvents();
  Finger(d, 1).down(kLevelButton);
  EXPECT_EQ(d.soundsPlayed(), std::vector<std::string>{"Other button.mp3"});
  spray.glide(kTowelRest + Vec2(-200, -100));   // the cleaner no longer answers
  EXPECT_EQ(wall->cleaner()->hits(), 0);
  leftForPage2(d);
}

}  // namespace
}  // namespace tools_test
