// The ways out and the fingers: the Level button at awkward moments (a tool held, a follow-up or
// the level's end still to come), the back key (code 6 only), the parked Next and Previous, and a
// tool that follows the finger that took it.
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/render/sprite.h"
#include "engine/ui/menu.h"
#include "tests/pool/pool_play.h"
#include "tests/support/scene_sounds.h"

namespace pool_test {
namespace {

constexpr Vec2 kPark{100000, 100000};

// The Level press leaves whatever is under way: only "Other button.mp3" is heard from the press
// on, no loop of the pool plays on, and the advertisement comes before the 0.1 s fade.
TEST(PoolLevelButton, LeavesAtAnyMomentAndNothingOfThePoolSoundsAfter) {
  struct Case {
    const char* name;
    int stage;
    std::function<void(eng::testing::Driver&)> upTo;
  };
  const Case cases[] = {
      {"during the opening voice", 1, [](eng::testing::Driver&) {}},
      {"a towel carried", 1,
       [](eng::testing::Driver& d) {
         Finger f = takeFromPanel(d, View::kLaundryPicker);
         f.move(pickerOver(pool::kTowelSpots[0]));
       }},
      {"the net's leaf still to drop", 2,
       [](eng::testing::Driver& d) {
         Finger f = takeFromPanel(d, View::kNet);
         f.move(netOver(pool::kLeafSpots[0]));
         f.up(netOver(pool::kLeafSpots[0]));
       }},
      {"the trimmer's cut still to sound", 2,
       [](eng::testing::Driver& d) {
         Finger f = takeFromPanel(d, View::kTrimmer);
         f.move(trimmerOver(pool::kBranchSpots[0]));
         f.up(trimmerOver(pool::kBranchSpots[0]));
       }},
      {"the sponge rubbing", 3,
       [](eng::testing::Driver& d) {
         Finger f = takeFromPanel(d, View::kSponge);
         rubOver(f, spongeOver(pool::kAlgaeSpots[0]), 3);
       }},
      {"the mop rubbing", 3,
       [](eng::testing::Driver& d) {
         Finger f = takeFromPanel(d, View::kMop);
         rubOver(f, mopOver(pool::kDirtSpots[0]), 3);
       }},
      {"the level's end still to come", 3,
       [](eng::testing::Driver& d) {
         scrubAll(d);
         d.advance(0.3);
         mopAll(d);
       }},
      {"the Level button pulsing", 3,
       [](eng::testing::Driver& d) {
         scrubAll(d);
         d.advance(0.3);
         mopAll(d);
         d.advance(0.7);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pool p;
    toStage(p, c.stage);
    c.upTo(p.d);
    p.d.clearEvents();
    // A second finger: the first may still hold its tool.
    const auto heard = testsupport::soundsAfterPress(
        p.d, [&] { Finger(p.d, 3).down(kLevelButton); }, 2.0);
    EXPECT_EQ(heard, std::vector<std::string>{"Other button.mp3"});
    EXPECT_FALSE(testsupport::anyLoopPlaying());
    ASSERT_FALSE(p.d.hostMethods().empty());
    EXPECT_EQ(p.d.hostMethods().front(), "showInterstitialAd");
    ASSERT_EQ(p.d.events("transition").size(), 1u);
    EXPECT_EQ(p.d.events("transition").front().details, "fade 0.1 LevelScreen");
    EXPECT_EQ(p.d.layerClass(), "LevelScreen");
  }
}

TEST(PoolLevelButton, HidesWhileAToolIsHeldAndStillLeaves) {
  Pool p;
  p.ready();
  eng::Sprite* level = p.view->levelButtonSprite();
  Finger f = takeFromPanel(p.d, View::kGarbagePicker);
  EXPECT_FALSE(level->isVisible());
  EXPECT_EQ(p.view->navigation()->position(), kPark);
  f.up(iconAt(View::kGarbagePicker));
  EXPECT_TRUE(level->isVisible());
  EXPECT_EQ(p.view->navigation()->position(), Vec2(0, 0));
}

// Code 6 leaves like the Level button, without its sound; any other key does nothing, and
// nothing answers before the key listener is on (1.0 s).
TEST(PoolBackKey, OnlyCodeSixLeaves) {
  {
    Pool p;
    p.d.key(6);
    p.d.advance(0.3);
    EXPECT_EQ(p.d.layerClass(), "Swiming_Pool_Clening_View_part_2") << "before 1.0 s";
  }
  for (int code : {4, 66, 0, 7}) {
    Pool p;
    p.ready();
    p.d.key(code);
    p.d.advance(0.5);
    EXPECT_EQ(p.d.layerClass(), "Swiming_Pool_Clening_View_part_2") << code;
    EXPECT_TRUE(p.d.events("transition").empty()) << code;
  }
  Pool p;
  toStage(p, 3);
  Finger f = takeFromPanel(p.d, View::kSponge);
  rubOver(f, spongeOver(pool::kAlgaeSpots[0]), 3);
  p.d.clearEvents();
  const auto heard = testsupport::soundsAfterPress(p.d, [&] { p.d.key(6); }, 1.0);
  EXPECT_TRUE(heard.empty()) << heard.front();
  EXPECT_FALSE(testsupport::anyLoopPlaying());
  ASSERT_FALSE(p.d.hostMethods().empty());
  EXPECT_EQ(p.d.hostMethods().front(), "showInterstitialAd");
  EXPECT_EQ(p.d.events("transition").front().details, "fade 0.1 LevelScreen");
  EXPECT_EQ(p.d.layerClass(), "LevelScreen");
}

// Next and Previous never come on screen; were they pressed, they would squash and lead on
// 0.5 s later through the 1.0 s iris.
TEST(PoolParkedButtons, StayParkedAndLeadToTheNeighbours) {
  struct Case {
    int index;   // in the menu
    const char* to;
  };
  for (const Case& c : {Case{0, "Phase3_WashView"}, Case{1, "phase_3_clean_view"}}) {
    SCOPED_TRACE(c.to);
    Pool p;
    p.ready();
    eng::Menu* menu = p.view->navigation();
    ASSERT_EQ(menu->children().size(), 2u);
    auto* item = dynamic_cast<eng::MenuItem*>(menu->children()[c.index]);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->position(), kPark);
    p.d.clearEvents();
    p.view->level_redirect(item);
    EXPECT_EQ(p.d.soundsPlayed(), std::vector<std::string>{"Other button.mp3"});
    p.d.advance(0.45);
    EXPECT_TRUE(p.d.events("transition").empty());
    p.d.advance(0.1);
    ASSERT_EQ(p.d.events("transition").size(), 1u);
    EXPECT_EQ(p.d.events("transition").front().details, std::string("iris 1 ") + c.to);
  }
}

// --- fingers -------------------------------------------------------------------------------------

// A tool follows the finger that took it: another finger neither moves it, nor lets it go, nor
// takes a second tool, nor works with it.
TEST(PoolFingers, AToolFollowsOnlyTheFingerThatTookIt) {
  Pool p;
  toStage(p, 3);
  Finger holder = takeFromPanel(p.d, View::kMop);
  eng::Sprite* mop = p.view->heldTool(View::kMop);
  holder.move({500, 400});
  Finger other(p.d, 1);
  other.down(iconAt(View::kSponge));
  rubOver(other, mopOver(pool::kDirtSpots[0]), 4);
  EXPECT_EQ(mop->position(), Vec2(500, 400));
  EXPECT_FLOAT_EQ(p.view->dirtPatch(1)->scaleX(), 1.0f);
  other.up(mopOver(pool::kDirtSpots[0]));
  EXPECT_TRUE(p.view->holdsTool()) << "the other finger's release lets nothing go";
  EXPECT_EQ(p.view->selected(), View::kMop);
  rubOver(holder, mopOver(pool::kDirtSpots[0]), 2);
  EXPECT_FLOAT_EQ(p.view->dirtPatch(1)->scaleX(), 0.8f);
}

// A cancel from the system is the finger's release: the tool goes home, its loop stops and the
// lock opens 0.2 s later.
TEST(PoolFingers, ACancelIsARelease) {
  Pool p;
  toStage(p, 3);
  Finger f = takeFromPanel(p.d, View::kSponge);
  rubOver(f, spongeOver(pool::kAlgaeSpots[0]), 3);
  const uint32_t loop = p.view->scrubSound();
  ASSERT_TRUE(eng::Audio::get().isPlaying(loop));
  f.cancel(spongeOver(pool::kAlgaeSpots[0]));
  EXPECT_FALSE(p.view->holdsTool());
  EXPECT_FALSE(eng::Audio::get().isPlaying(loop));
  EXPECT_TRUE(p.view->cleanSponge()->isVisible());
  p.d.advance(0.25);
  EXPECT_FALSE(p.view->pickLocked());
  EXPECT_EQ(p.view->icon(View::kSponge)->opacity(), View::kIconIdle);
}

}  // namespace
}  // namespace pool_test
