// The kitchen's first view: nine vessels into the sink, the girl and the frame of the scene.
#include <gtest/gtest.h>

#include <set>

#include "engine/audio/audio.h"
#include "engine/platform/random.h"
#include "engine/render/particles.h"
#include "engine/ui/menu.h"
#include "kit/HintAnimation.h"
#include "tests/kitchen/kitchen_play.h"

namespace kitchen_test {
namespace {

class FirstViewTest : public KitchenTest {
 protected:
  void SetUp() override { start(false); }
  eng::Sprite* vessel(int i) const { return kitchen()->vessels[i]; }
  // Hands every following arc4random() draw (praise, wobble, idle machine) the same parity.
  static void drawsOfParity(uint32_t parity) {
    eng::RandomControl::reset();   // scripts append; start from an empty one
    eng::RandomControl::scriptRandom32(std::vector<uint32_t>(200, parity == 0 ? 4 : 1));
  }
};

TEST_F(FirstViewTest, AllNineVesselsGoIntoTheSinkAndTheArrowPulses) {
  EXPECT_TRUE(driver.played("PUT ALL THE VESSELS FOR WASHING.mp3"));
  EXPECT_EQ(driver.analytics().front(), "Snugloft :: KitchenView");
  EXPECT_EQ(nextPrevCount, 0);
  play.dropAll();
  EXPECT_TRUE(kitchen()->vesselsDone);
  EXPECT_EQ(play.count("put sound.mp3"), 9);
  EXPECT_EQ(play.count("perfect.mp3") + play.count("nice .mp3"), 9);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(vessel(i)->position(), kDropPoints[i]) << i;
  const float sinkScales[9] = {0.7f, 0.5f, 0.5f, 0.5f, 0.7f, 0.5f, 0.5f, 0.5f, 0.6f};
  const int sinkZ[9] = {2, 2, 1, 1, 4, 4, 3, 3, 3};
  for (int i = 0; i < 9; ++i) {
    EXPECT_FLOAT_EQ(vessel(i)->scaleX(), sinkScales[i]) << i;
    EXPECT_EQ(vessel(i)->localZOrder(), sinkZ[i]) << i;
  }
  // The level burst, the pulsing sub-next arrow, a still Level button, no more hints.
  EXPECT_NE(driver.findPicture("PhaseCompleteParticle.plist"), nullptr);
  EXPECT_GT(kitchen()->subNextItem->runningActionCount(), 0);
  EXPECT_EQ(kitchen()->levelButton->runningActionCount(), 0);
  EXPECT_FALSE(kitchen()->isScheduled(&KitchenView::Call_Animation));
  driver.advance(3);
  EXPECT_EQ(kitchen()->hintLayer->hand->opacity(), 0);
}

TEST_F(FirstViewTest, AVesselDropsTheMomentItMeetsTheSinkMarker) {
  ASSERT_TRUE(play.pick(0));
  EXPECT_EQ(vessel(0)->pictureName(), "KitchenV_bowl_move_2.png");
  EXPECT_TRUE(driver.played("Tap Button.mp3"));
  EXPECT_TRUE(kitchen()->sinkMarker->isVisible());
  play.move({500, 400});
  // While the vessel is held the Level button and the sub-next arrow are hidden.
  EXPECT_FALSE(kitchen()->levelButton->isVisible());
  EXPECT_FALSE(kitchen()->subNextMenu->isVisible());
  EXPECT_FALSE(kitchen()->vesselPlaced[0]);
  play.move({kSink.x, kSink.y - kLifts[0]});
  // Dropped during the drag, before the finger lifts.
  EXPECT_TRUE(kitchen()->vesselPlaced[0]);
  EXPECT_FALSE(kitchen()->vesselPicked[0]);
  EXPECT_TRUE(driver.played("put sound.mp3"));
  EXPECT_FALSE(kitchen()->sinkMarker->isVisible());
  EXPECT_TRUE(kitchen()->levelButton->isVisible());
  EXPECT_TRUE(kitchen()->subNextMenu->isVisible());
  // Lifting the finger afterwards changes nothing: the vessel settles at its drop point.
  play.up({300, 300});
  driver.advance(1.1);
  EXPECT_EQ(vessel(0)->position(), kDropPoints[0]);
  // The step burst came 1.0 s after the drop.
  EXPECT_NE(driver.findPicture("eventPartical1.plist"), nullptr);
  EXPECT_TRUE(driver.played("particleSound.mp3"));
}

TEST_F(FirstViewTest, AWrongReleaseSnapsTheVesselHome) {
  ASSERT_TRUE(play.pick(1));
  play.move({600, 450});
  play.move({650, 470});
  play.up({650, 470});
  EXPECT_FALSE(kitchen()->vesselPicked[1]);
  EXPECT_FALSE(kitchen()->vesselPlaced[1]);
  EXPECT_EQ(vessel(1)->position(), kVesselHomes[1]);
  EXPECT_EQ(vessel(1)->pictureName(), "KitchenV_plate1.png");
  EXPECT_EQ(vessel(1)->localZOrder(), 2);
  EXPECT_EQ(vessel(6)->localZOrder(), 2);
  EXPECT_TRUE(kitchen()->objectEnable);
  EXPECT_TRUE(kitchen()->charAnimEnable);
  EXPECT_FALSE(kitchen()->sinkMarker->isVisible());
  EXPECT_TRUE(kitchen()->levelButton->isVisible());
  // It can be taken again at once and dropped.
  play.dropInSink(1);
}

// The drop sequence stops the actions of every vessel in the sink, its own included, from its
// own call-back; the steps of that instant (picking allowed again, the praise) must still run.
TEST_F(FirstViewTest, TheDropSequenceFinishesAlthoughItStopsItself) {
  drawsOfParity(0);
  ASSERT_TRUE(play.pick(0));
  play.dragUntilDropped(0);
  play.up({815, 498});
  EXPECT_FALSE(kitchen()->objectEnable);
  driver.frames(54);
  EXPECT_FALSE(kitchen()->objectEnable);
  EXPECT_FALSE(play.pick(1));   // no vessel can be picked for 1.0 s after a drop
  play.up(kVesselHomes[1]);
  driver.frames(4);
  EXPECT_TRUE(kitchen()->objectEnable);
  EXPECT_EQ(play.count("perfect.mp3"), 1);
  EXPECT_EQ(play.count("nice .mp3"), 0);
  EXPECT_EQ(vessel(0)->runningActionCount(), 0);

  drawsOfParity(1);
  play.dropInSink(1);
  driver.advance(1.1);
  EXPECT_EQ(play.count("nice .mp3"), 1);
  // The first view does not lock after a drop: every vessel still goes in.
  eng::RandomControl::reset();
  for (int i = 2; i < 9; ++i) {
    play.dropInSink(i);
    driver.advance(1.1);
  }
  EXPECT_TRUE(kitchen()->vesselsDone);
}

TEST_F(FirstViewTest, AWobblingVesselCannotBeTakenAndTheNextOneUnderTheFingerIs) {
  // dish1 (vessel 3) and spoon2 (vessel 6) overlap at (729, 180): the earlier one is taken...
  const Vec2 overlap{729, 180};
  play.down(overlap);
  EXPECT_TRUE(kitchen()->vesselPicked[3]);
  EXPECT_FALSE(kitchen()->vesselPicked[6]);
  play.up(overlap);
  // ...unless it wobbles: the wobble draws vessel 3, and a tap meanwhile takes spoon2.
  eng::RandomControl::scriptRandom32(std::vector<uint32_t>(20, 3));
  for (int n = 0; n < 200 && vessel(3)->runningActionCount() == 0; ++n) driver.frames(1);
  ASSERT_GT(vessel(3)->runningActionCount(), 0);
  play.down(overlap);
  EXPECT_FALSE(kitchen()->vesselPicked[3]);
  EXPECT_TRUE(kitchen()->vesselPicked[6]);
  EXPECT_EQ(vessel(6)->pictureName(), "KitchenV_spoon_move_2.png");
}

TEST_F(FirstViewTest, TheHintPointsFromTheFirstVesselStillOutside) {
  driver.advance(0.5);
  auto* hand = kitchen()->hintLayer->hand;
  EXPECT_EQ(hand->opacity(), 255);   // gliding from dish2 towards the sink
  ASSERT_TRUE(play.pick(0));
  EXPECT_EQ(hand->opacity(), 0);     // hidden at every pick
  play.move({kSink.x, kSink.y - kLifts[0]});
  ASSERT_TRUE(kitchen()->vesselPlaced[0]);
  // Restarted from the next vessel still outside, 50 to the right of its hint start.
  EXPECT_EQ(hand->position(), Vec2(659 + 50, 354));
  driver.advance(1.2);
  EXPECT_EQ(hand->opacity(), 255);
}

TEST_F(FirstViewTest, TheButtonsHideDuringADragOnlyInTheKitchensOwnStep) {
  // With the chain's step at the dish washing (kitchenLevelNo 2) the drag leaves them alone.
  kitchenLevelNo = 2;
  ASSERT_TRUE(play.pick(2));
  play.move({500, 420});
  EXPECT_TRUE(kitchen()->levelButton->isVisible());
  EXPECT_TRUE(kitchen()->subNextMenu->isVisible());
  play.up({500, 420});
  kitchenLevelNo = 1;
  ASSERT_TRUE(play.pick(2));
  play.move({500, 420});
  EXPECT_FALSE(kitchen()->levelButton->isVisible());
  EXPECT_FALSE(kitchen()->nextButton->isVisible());
  EXPECT_FALSE(kitchen()->subNextMenu->isVisible());
}

// --- the girl's idle machine (a tick every 5 s in this view) ---------------------------------

TEST_F(FirstViewTest, TheGirlTurnsSadAfterTenIdleTicksUntilAVesselIsTaken) {
  driver.advance(50);   // ticks at 5, 10, ... 50 s after the build
  EXPECT_EQ(kitchen()->idleTicks, 10);
  EXPECT_FALSE(driver.played("sad.mp3"));
  driver.advance(5);    // the eleventh tick (55 s): sad, "sad.mp3" 4 s later
  EXPECT_EQ(kitchen()->idleTicks, 10);
  driver.advance(2.8);
  EXPECT_EQ(play.count("sad.mp3"), 0);
  driver.advance(0.2);
  EXPECT_EQ(play.count("sad.mp3"), 1);
  driver.advance(5);
  EXPECT_EQ(play.count("sad.mp3"), 2);   // and again on every further tick

  ASSERT_TRUE(play.pick(2));
  EXPECT_EQ(kitchen()->idleTicks, 0);
  EXPECT_FALSE(kitchen()->charAnimEnable);
  driver.advance(10);                     // held: the machine rests
  EXPECT_EQ(kitchen()->idleTicks, 0);
  play.up({100, 600});
  driver.advance(12);
  EXPECT_GE(kitchen()->idleTicks, 2);
  EXPECT_LE(kitchen()->idleTicks, 3);
  const int sadSoFar = play.count("sad.mp3");
  driver.advance(20);
  EXPECT_EQ(play.count("sad.mp3"), sadSoFar);
}

std::vector<std::string> trackNames(eng::SkeletonNode* girl, int track) {
  std::vector<std::string> names;
  auto current = girl->currentEntry(track);
  if (!current.animation.empty()) names.push_back(current.animation);
  for (auto& e : girl->queuedEntries(track)) names.push_back(e.animation);
  return names;
}

TEST_F(FirstViewTest, EachIdleTickQueuesTheDrawnGlanceThenIdle) {
  struct Case {
    uint32_t draw;
    std::vector<std::string> track2;
    bool happyVoice;
  };
  const Case cases[] = {
      {2, {"Idle"}, false},  // a draw of 2 queues only "Idle_EB" and "Idle"
      {0, {"Down_Left", "Idle"}, false},
      {3, {"Happy", "Idle"}, true},
      {8, {"Up_Right", "Idle"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.draw);
    kitchen()->girl->clearTracks();
    kitchen()->girl->stopAllActions();
    const int happyBefore = play.count("Happy.mp3");
    eng::RandomControl::scriptRandom32({c.draw});
    kitchen()->Call_Animation();
    EXPECT_EQ(trackNames(kitchen()->girl, 1), std::vector<std::string>{"Idle_EB"});
    EXPECT_EQ(trackNames(kitchen()->girl, 2), c.track2);
    driver.advance(3.1);
    EXPECT_EQ(play.count("Happy.mp3") - happyBefore, c.happyVoice ? 1 : 0);
  }
}

// --- the frame: listeners, buttons ----------------------------------------------------------

class FreshKitchenTest : public KitchenTest {};

TEST_F(FreshKitchenTest, InputComesOnOneSecondAfterTheBuildAndTheBackKeyDoesNothing) {
  isIphone5 = true;
  I5_Width = 44;
  driver.runScene(KitchenView::scene());
  driver.advance(0.5);
  driver.tap(kLevelButton);
  driver.backKey();
  driver.frames(2);
  EXPECT_FALSE(driver.played("Other button.mp3"));
  driver.advance(0.6);
  driver.backKey();
  driver.frames(2);
  EXPECT_EQ(driver.layerClass(), "KitchenView");
  EXPECT_FALSE(driver.played("Other button.mp3"));

  driver.tap(kLevelButton);
  EXPECT_TRUE(driver.played("Other button.mp3"));
  driver.advance(0.3);
  EXPECT_EQ(driver.layerClass(), "KitchenView");   // the squash runs first
  driver.advance(0.3);
  EXPECT_EQ(driver.layerClass(), "LevelScreen");
  auto transitions = driver.events("transition");
  ASSERT_FALSE(transitions.empty());
  EXPECT_EQ(transitions.back().fields.at(0), "fade");
  EXPECT_EQ(transitions.back().fields.at(2), "LevelScreen");
  auto hosts = driver.hostMethods();
  EXPECT_NE(std::find(hosts.begin(), hosts.end(), "showInterstitialAd"), hosts.end());
}

TEST_F(FirstViewTest, TheParkedNextAndPreviousSpritesNeverReact) {
  for (auto* b : {kitchen()->nextButton, kitchen()->previousButton})
    EXPECT_EQ(b->position(), Vec2(100000, 100000));
  // Seen nowhere, even though the frame marks them visible.
  EXPECT_TRUE(kitchen()->nextButton->isVisible());
  for (Vec2 p : {Vec2{124, 723}, Vec2{980, 723}}) driver.tap(p);
  EXPECT_FALSE(driver.played("Other button.mp3"));
  EXPECT_EQ(driver.layerClass(), "KitchenView");
}

TEST_F(FirstViewTest, TheSubNextArrowLeadsToTheDishWashing) {
  EXPECT_FALSE(kitchen()->subPreviousMenu->isVisible());
  EXPECT_EQ(kitchen()->subPreviousMenu->position(), Vec2(100000, 100000));
  driver.tap(kSubNext);
  EXPECT_TRUE(driver.played("Other button.mp3"));
  auto transitions = driver.events("transition");
  ASSERT_FALSE(transitions.empty());
  EXPECT_EQ(transitions.back().fields.at(0), "iris");
  EXPECT_EQ(transitions.back().fields.at(2), "DishWashView");
  driver.advance(1.6);
  EXPECT_EQ(driver.layerClass(), "DishWashView");
  EXPECT_TRUE(isDishWash);
  EXPECT_EQ(kitchenLevelNo, 2);
}

}  // namespace
}  // namespace kitchen_test
