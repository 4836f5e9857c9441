// The sofa task the way a child meets it: which thing a touch takes, when a thing drops into a
// bin and when the wrong bin speaks, the praise that items 2 and 5 never get, what lifting or
// losing the finger does, and how the back arrow and the back key leave.
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/platform/random.h"
#include "engine/render/progress_bar.h"
#include "engine/render/sprite.h"
#include "tests/shoe_room/shoe_room_play.h"

namespace shoe_room_test {
namespace {

using Bin = sofa_cleanview::Bin;

// The sofa task once touch is on.
struct Sofa : Built<sofa_cleanview> {
  Sofa() { until(1.05); }
  Finger f{d};
};

// --- which thing a touch takes -------------------------------------------------------------------

TEST(SofaTaskPick, TheLowestNumberUnderTheFingerWinsWhateverIsDrawnOnTop) {
  Sofa s;
  const Vec2 both{230, 225};   // inside item 3 and item 6 (drawn over 3)
  s.f.down(both);
  EXPECT_TRUE(s.view->picked(3));
  EXPECT_FALSE(s.view->picked(6));
  EXPECT_TRUE(s.d.played("touch tap_sofa_cloth.mp3"));
  EXPECT_FALSE(s.view->backButton()->isVisible());
  s.f.up(both);
  s.d.advance(0.8);
  dropItem(s.d, s.view, 3);
  ASSERT_TRUE(dust3_touch_end_sofa);
  s.f.down(both);
  EXPECT_TRUE(s.view->picked(6)) << "an item in its bin is never taken again";
  s.f.up(both);
  // Under the toy box, which is drawn over it, item 8 is still taken where it lies.
  s.d.advance(0.8);
  s.f.down(s.view->home(8));
  EXPECT_TRUE(s.view->picked(8));
}

// --- into the bins -------------------------------------------------------------------------------

TEST(SofaTaskDrops, ABoxThatTouchesItsOwnMouthDropsAndOneUnitAwayDoesNot) {
  struct Case {
    const char* what;
    float gap;   // between the item's box and the dustbin's mouth, from above
    bool drops;
  };
  for (const Case& c : {Case{"touching", 0, true}, Case{"a unit above", 1, false}}) {
    Sofa s;
    // Item 1 comes from high above the mouth and sinks onto it.
    const eng::Rect mouth = sofa_cleanview::mouthOf(Bin::kDustbin);
    const float x = mouth.origin.x + mouth.size.width / 2;
    const float fingerY = mouth.origin.y + mouth.size.height + 35 + c.gap - kLift;
    s.f.down(s.view->home(1));
    s.f.moveThrough(pathThrough({s.view->home(1), {x, fingerY + 80}, {x, fingerY}}));
    EXPECT_EQ(dust1_touch_end_sofa, c.drops) << c.what;
    EXPECT_EQ(s.d.played("dustbin 1.mp3"), c.drops) << c.what;
  }
}

TEST(SofaTaskDrops, ARightDropHopsIntoTheBinRocksItAndGrowsTheBar) {
  Sofa s;
  eng::RandomControl::scriptRandom32({1});
  dropItem(s.d, s.view, 4);   // a toy
  EXPECT_TRUE(dust4_touch_end_sofa);
  EXPECT_EQ(s.view->dropCount(), 1);
  EXPECT_FLOAT_EQ(s.view->progressBar()->percentage(), 7.69f);
  for (const char* sound : {"dustbin 2.mp3", "good job.mp3", "object particle.mp3"})
    EXPECT_TRUE(s.d.played(sound)) << sound;
  eng::Sprite* toyBox = s.view->binOf(4);
  s.d.advance(0.1);
  EXPECT_LT(toyBox->rotation(), -5) << "rocking to -15 first";
  EXPECT_EQ(s.d.findPicture("try_start.plist")->position(), Vec2(921, 268));
  s.d.advance(0.75);
  EXPECT_EQ(s.view->item(4)->scale(), 0) << "hopped in and shrank";
  EXPECT_EQ(s.view->item(4)->position(), Vec2(951, 268));
  EXPECT_EQ(s.d.findPicture("try_start.plist")->position(), Vec2(3500, 220));
  EXPECT_TRUE(s.view->backButton()->isVisible());
}

TEST(SofaTaskDrops, TheWrongMouthSpeaksOnceWithoutStoppingOtherSoundsUntilTheGateOpens) {
  Sofa s;
  s.d.advance(0.2);   // the instruction voice (2.8 s) is playing
  ASSERT_EQ(eng::Audio::get().playing().size(), 1u);
  const uint32_t intro = eng::Audio::get().playing()[0];
  auto path = dropPath(s.view->home(1), Bin::kToyBox);   // item 1 belongs in the dustbin
  path.push_back(path.back() + Vec2(-5, 0));
  path.push_back(path.back() + Vec2(5, 0));
  s.d.clearEvents();
  s.f.down(s.view->home(1));
  s.f.moveThrough(path);
  EXPECT_EQ(timesPlayed(s.d, "oops it's a wrong bin.mp3"), 1);
  EXPECT_FALSE(dust1_touch_end_sofa);
  EXPECT_FALSE(eng::Audio::get().isPlaying(intro)) << "the wrong voice stops the instruction";
  for (const auto& e : s.d.events("sound")) EXPECT_NE(e.details, "stopall");
  // Lifted there: home in 0.5 s and a hop; the gate is open for the next try.
  s.f.up(path.back());
  EXPECT_TRUE(s.view->voiceGate());
  s.d.advance(0.75);
  EXPECT_EQ(s.view->item(1)->position(), s.view->home(1));
  s.f.down(s.view->home(1));
  s.f.moveThrough(path);
  EXPECT_EQ(timesPlayed(s.d, "oops it's a wrong bin.mp3"), 2);
  // A right drop stops the wrong voice still playing.
  const std::vector<uint32_t> wrong = eng::Audio::get().playing();
  s.f.moveThrough(dropPath(path.back() + Vec2(0, kLift), Bin::kDustbin));
  EXPECT_TRUE(dust1_touch_end_sofa);
  for (uint32_t id : wrong) EXPECT_FALSE(eng::Audio::get().isPlaying(id));
}

TEST(SofaTaskDrops, ItemsTwoAndFiveAreNeverPraisedAndDrawNothing) {
  Sofa s;
  eng::RandomControl::scriptRandom32({0});
  dropItem(s.d, s.view, 2);
  dropItem(s.d, s.view, 5);
  EXPECT_FALSE(s.d.played("great work.mp3"));
  dropItem(s.d, s.view, 1);
  EXPECT_EQ(timesPlayed(s.d, "great work.mp3"), 1) << "the first scripted draw is still there";
  eng::RandomControl::scriptRandom32({10 + 17 * 3});
  dropItem(s.d, s.view, 13);
  EXPECT_EQ(s.view->dropCount(), 4);
  for (const char* praise : {"very good.mp3", "good job.mp3", "bravo.mp3"})
    EXPECT_FALSE(s.d.played(praise)) << "10 of 17 plays nothing";
}

// --- lifting or losing the finger ----------------------------------------------------------------

TEST(SofaTaskRelease, ALiftSendsTheThingHomeACancelLeavesItCarriedForTheNextTouch) {
  Sofa s;
  s.f.down(s.view->home(7));
  s.f.move({600, 600});
  s.f.cancel({600, 600});
  EXPECT_TRUE(s.view->picked(7));
  EXPECT_EQ(s.view->item(7)->position(), Vec2(600, 675));
  s.f.down({900, 650});   // on nothing
  s.f.move({850, 600});
  EXPECT_EQ(s.view->item(7)->position(), Vec2(850, 675)) << "the new touch carries it";
  s.f.up({100, 100});     // anywhere
  EXPECT_FALSE(s.view->picked(7));
  s.d.advance(0.75);
  EXPECT_EQ(s.view->item(7)->position(), s.view->home(7));
}

TEST(SofaTaskRelease, AnotherFingerNeitherTakesMovesNorDropsTheCarriedThing) {
  Sofa s;
  Finger first(s.d, 0), second(s.d, 1);
  first.down(s.view->home(9));
  first.move({600, 600});
  second.down(s.view->home(1));
  EXPECT_FALSE(s.view->picked(1));
  second.move(dropPath(s.view->home(1), Bin::kDustbin).back());
  second.up({100, 100});
  EXPECT_TRUE(s.view->picked(9)) << "only its own finger's lift sends it home";
  EXPECT_EQ(s.view->item(9)->position(), Vec2(600, 675));
  EXPECT_FALSE(dust9_touch_end_sofa);
  first.moveThrough(dropPath({600, 675}, Bin::kToyBox));
  EXPECT_TRUE(dust9_touch_end_sofa);
}

// --- leaving -------------------------------------------------------------------------------------

struct LeaveCase {
  const char* what;
  int drops;          // items 1 .. drops in their bins first
  bool backArrow;     // else the back key
  bool flagsAllFalse; // after leaving
};

class SofaTaskLeaving : public testing::TestWithParam<LeaveCase> {};

TEST_P(SofaTaskLeaving, TheArrowClearsEvenAFinishedTaskTheKeyOnlyAnUnfinishedOne) {
  const LeaveCase& c = GetParam();
  Sofa s;
  for (int k = 1; k <= c.drops; ++k) dropItem(s.d, s.view, k);
  s.d.clearEvents();
  if (c.backArrow) s.f.down(kBackArrow);
  else s.d.backKey();
  for (bool* flag : kSofaFlags) EXPECT_EQ(!*flag, c.flagsAllFalse);
  EXPECT_EQ(s.d.played("Other button.mp3"), c.backArrow);
  s.d.advance(c.backArrow ? 0.55 : 0.02);
  EXPECT_EQ(s.d.layerClass(), "shoes_backview");
  EXPECT_TRUE(changes(s.d, "transition").empty());
  EXPECT_FALSE(s.d.played("wow you did it so smartly.mp3")) << "nothing of the task after it";
}

INSTANTIATE_TEST_SUITE_P(
    Back, SofaTaskLeaving,
    testing::Values(LeaveCase{"ArrowAtTheStart", 0, true, true},
                    LeaveCase{"ArrowAfterAllThirteen", 13, true, true},
                    LeaveCase{"KeyAfterThree", 3, false, true},
                    LeaveCase{"KeyAfterAllThirteen", 13, false, false}),
    [](const testing::TestParamInfo<LeaveCase>& i) { return std::string(i.param.what); });

// --- after the thirteenth drop -------------------------------------------------------------------

TEST(SofaTaskDone, EveryMoveAfterTheLastDropPushesTheVoiceAndTheReturnBack) {
  Sofa s;
  for (int k = 1; k <= 12; ++k) dropItem(s.d, s.view, k);
  const auto path = dropPath(s.view->home(13), Bin::kToyBox);
  s.f.down(s.view->home(13));
  s.f.moveThrough(path);
  ASSERT_TRUE(dust13_touch_end_sofa);
  EXPECT_TRUE(s.d.findPicture("silverStars.plist")->isVisible());
  s.d.clearEvents();
  for (int i = 0; i < 60; ++i) s.f.move(path.back() + Vec2(0, float(i % 5)));
  const double lastMove = s.d.time();
  EXPECT_EQ(timesPlayed(s.d, "main screen particle.mp3"), 60);
  s.f.up(path.back());
  while (!s.d.played("wow you did it so smartly.mp3")) s.d.frames(1);
  EXPECT_NEAR(s.d.time() - lastMove, 1.5, 0.02);
  while (s.d.layerClass() == "sofa_cleanview" && s.d.time() - lastMove < 6) s.d.frames(1);
  EXPECT_NEAR(s.d.time() - lastMove, 4.5, 0.02);
}

}  // namespace
}  // namespace shoe_room_test
