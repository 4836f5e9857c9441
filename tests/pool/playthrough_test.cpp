// Level 9 played from the level screen's ninth icon, by touches and frames only: the two pickers,
// the net and the trimmer, the sponge and the mop, the level burst and the pulsing Level button,
// whose press shows the advertisement and fades back to the level screen. A second run leaves by
// the back key.
#include <gtest/gtest.h>

#include "app/LevelScreen.h"
#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/input/input.h"
#include "engine/render/sprite.h"
#include "kit/ParticleCommon.h"
#include "state/globals.h"
#include "tests/pool/pool_play.h"
#include "tests/support/level_screen.h"

namespace pool_test {
namespace {

// The times the stage call-backs changed the panel, by what a child sees.
bool stageTwoShown(const View* v) { return v->icon(3)->scaleX() == 1 && v->icon(4)->scaleX() == 1; }
bool stageThreeShown(const View* v) { return v->icon(5)->scaleX() == 1 && v->icon(6)->scaleX() == 1; }

TEST(PoolPlaythrough, FromTheLevelIconThroughTheThreeStagesBackToTheLevelScreen) {
  eng::testing::Driver d;
  const double built = testsupport::openLevel(d, 9);
  ASSERT_GT(built, 0);
  auto* view = dynamic_cast<View*>(d.layer());
  ASSERT_NE(view, nullptr);
  const auto screens = d.analytics();
  EXPECT_EQ(screens.back(), "Snugloft :: Swiming_Pool_Clening_View_part_2");
  EXPECT_EQ(voices(d).back(), "TIME TO CLEAN THE SWIMMING POOL.mp3");
  EXPECT_FLOAT_EQ(view->scaleX(), 0.8f);

  // Stage 1 only: the pickers on the panel, the later icons at scale 0; nothing before 1.0 s.
  for (int t = 1; t <= 6; ++t) EXPECT_EQ(view->icon(t)->scaleX(), t <= 2 ? 1 : 0) << t;
  EXPECT_NEAR(whenTrue(d, [&] { return view->sceneInput().touch->isEnabled(); }) - built, 1.0,
              kFrame);
  EXPECT_TRUE(view->sceneInput().key->isEnabled());
  d.advance(1.2);   // the iris has opened
  shot(d, "1-start");

  // --- stage 1 ------------------------------------------------------------------------------
  deliverAll(d, View::kLaundryPicker);
  EXPECT_EQ(view->towelCount(), 4);
  d.advance(0.3);
  EXPECT_EQ(view->icon(1)->opacity(), View::kIconFinished);
  deliverAll(d, View::kGarbagePicker);
  const double stageOneEnd = d.time() - 1.0 / 60;   // the last drop, in the up's frame before
  EXPECT_EQ(view->trashCount(), 5);
  shot(d, "2-pickers-done");
  const double stageTwoAt = whenTrue(d, [&] { return stageTwoShown(view); });
  EXPECT_NEAR(stageTwoAt - stageOneEnd, 1.0, 2 * kFrame) << "FirstTwoDone";
  EXPECT_EQ(view->icon(1)->position(), eng::Vec2(100000, 100000));
  EXPECT_EQ(view->icon(2)->position(), eng::Vec2(100000, 100000));
  EXPECT_EQ(view->finished(), 2);

  // --- stage 2: the trimmer last, so the panel changes 1.0 s after its last cut's end -------
  d.advance(0.2);
  for (int k = 1; k <= 3; ++k) collectLeaf(d, k);
  EXPECT_EQ(view->leafCount(), 3);
  EXPECT_EQ(view->icon(3)->opacity(), View::kIconFinished);
  for (int k = 1; k <= 3; ++k) cutBranch(d, k, k - 1);
  Finger f(d);
  f.down(onWaitingTrimmer(3));
  f.move(trimmerOver(pool::kBranchSpots[3]));
  f.up(trimmerOver(pool::kBranchSpots[3]));
  const double lastCut = d.time() - 2.0 / 60;   // the hit, in the move's frame
  EXPECT_EQ(view->branchCount(), 4);
  const double stageThreeAt = whenTrue(d, [&] { return stageThreeShown(view); });
  // TrimerEffect 0.2 s after the hit, TrimerTouchManage 0.5 s later, SeconTwooDone 1.0 s on.
  EXPECT_NEAR(stageThreeAt - lastCut, 1.7, 2 * kFrame) << "SeconTwooDone";
  EXPECT_EQ(view->icon(4)->opacity(), View::kIconFinished);
  EXPECT_EQ(view->heldTool(View::kTrimmer)->position(), eng::Vec2(100000, 100000));
  shot(d, "3-stage-three");

  // --- stage 3 ------------------------------------------------------------------------------
  d.advance(0.2);
  scrubAll(d);
  EXPECT_EQ(view->algaeCount(), 3);
  d.advance(0.3);
  mopAll(d);
  const double lastPatch = d.time() - 2.0 / 60;
  EXPECT_EQ(view->dirtCount(), 3);
  const double levelEnd =
      whenTrue(d, [&] { return view->levelButtonSprite()->runningActionCount() > 0; });
  EXPECT_NEAR(levelEnd - lastPatch, 0.5, 2 * kFrame) << "ComplateLevel";
  EXPECT_EQ(view->finished(), 6);
  EXPECT_TRUE(d.played("completion particle.mp3"));
  EXPECT_EQ(voices(d).back(), "LOOK EVERYTHING IS CLEAN NOW .mp3");
  EXPECT_TRUE(playingNow("LOOK EVERYTHING IS CLEAN NOW .mp3")) << "the burst does not cut it";
  d.advance(0.1);
  EXPECT_LT(view->levelButtonSprite()->scaleX(), 1.0f) << "the Level button pulses";
  shot(d, "4-clean");

  // Every voice line of the visit in order: the build's, each tool's prompt at its first take,
  // the end; praise at random in between, always one of the eight.
  EXPECT_EQ(voices(d), (std::vector<std::string>{
                           "TIME TO CLEAN THE SWIMMING POOL.mp3",
                           "REMOVE ALL THE DIRTY CLOTHES.mp3",
                           "THROW ALL THE TRASH IN THE DUST BIN .mp3",
                           "REMOVE ALL THE LEAVES AND FLOWERS .mp3",
                           "TIME TO CUT THE WEEDS .mp3",
                           "AWW NEED TO CLEAN THE FENSE OF THE POOL .mp3",
                           "CLEAN THE AREA AROUND THE SWIMMING POOL .mp3",
                           "LOOK EVERYTHING IS CLEAN NOW .mp3",
                       }));
  // A burst per target; the sponge's and the mop's wait 0.5 s, and a patch cleared within that
  // time takes the pending one over, so each of them bursts once at this pace.
  EXPECT_EQ(timesPlayed(d, "particleSound.mp3"), 4 + 5 + 3 + 4 + 1 + 1);

  // --- the Level button: advertisement, 0.1 s fade, the level screen's second page ----------
  d.clearEvents();
  d.tap(squeezed(kLevelButton));
  EXPECT_EQ(d.soundsPlayed(), std::vector<std::string>{"Other button.mp3"});
  ASSERT_FALSE(d.hostMethods().empty());
  EXPECT_EQ(d.hostMethods().front(), "showInterstitialAd");
  ASSERT_FALSE(d.events("transition").empty());
  EXPECT_EQ(d.events("transition").front().details, "fade 0.1 LevelScreen");
  d.advance(0.2);
  EXPECT_EQ(d.layerClass(), "LevelScreen");
  EXPECT_EQ(nextPrevCount, 1);
}

// The back key leaves from the level too: another code does nothing, code 6 shows the
// advertisement and fades back to the level screen's second page.
TEST(PoolPlaythrough, FromTheLevelIconTheBackKeyLeavesToo) {
  eng::testing::Driver d;
  ASSERT_GT(testsupport::openLevel(d, 9), 0);
  d.advance(2.2);
  auto* view = dynamic_cast<View*>(d.layer());
  ASSERT_NE(view, nullptr);
  deliverAll(d, View::kLaundryPicker);
  d.advance(0.3);
  d.key(4);
  d.advance(0.5);
  EXPECT_EQ(d.layerClass(), "Swiming_Pool_Clening_View_part_2") << "another key does nothing";
  d.clearEvents();
  d.backKey();
  EXPECT_TRUE(d.soundsPlayed().empty()) << "no button sound for the key";
  ASSERT_FALSE(d.hostMethods().empty());
  EXPECT_EQ(d.hostMethods().front(), "showInterstitialAd");
  ASSERT_FALSE(d.events("transition").empty());
  EXPECT_EQ(d.events("transition").front().details, "fade 0.1 LevelScreen");
  d.advance(0.2);
  EXPECT_EQ(d.layerClass(), "LevelScreen");
  EXPECT_EQ(nextPrevCount, 1);
}

}  // namespace
}  // namespace pool_test
