// The kitchen's second view: the girl's towel, the counter and the table.
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/render/render_target.h"
#include "engine/ui/menu.h"
#include "kit/HintAnimation.h"
#include "kit/SkeletonSprite.h"
#include "tests/kitchen/kitchen_play.h"

namespace kitchen_test {
namespace {

class SecondViewTest : public KitchenTest {
 protected:
  void SetUp() override { start(true); }
  void takeTowel() {
    play.down(play.towelPoint());
    ASSERT_TRUE(kitchen()->towelHeld);
  }
};

TEST_F(SecondViewTest, TheViewOpensWithTheTowelInTheGirlsHand) {
  EXPECT_EQ(driver.analytics().front(), "Snugloft :: KitchenView");
  EXPECT_TRUE(driver.played("TIME TO CLEAN THE KITCHEN ARE AND THE TABLE .mp3"));
  EXPECT_TRUE(kitchen()->levelButton->isVisible());
  EXPECT_TRUE(kitchen()->subPreviousMenu->isVisible());
  EXPECT_EQ(kitchen()->subNextMenu, nullptr);
  EXPECT_EQ(kitchen()->subPreviousMenu->position(), kSubPrevious);
  // Opacity does not pass down: the bone sprite is transparent, its child towel is seen.
  EXPECT_EQ(kitchen()->towelBoneSprite->opacity(), 0);
  EXPECT_EQ(kitchen()->handTowel->opacity(), 255);
  EXPECT_EQ(kitchen()->girl->localZOrder(), 36);
  ASSERT_NE(kitchen()->girl->findSlot("Goggle"), nullptr);
  EXPECT_EQ(kitchen()->girl->findSlot("Goggle")->colour().a, 0);   // the goggles are never seen
  // The dirt is drawn into the two layers; the pictures lie behind the background.
  EXPECT_EQ(kitchen()->standDust->localZOrder(), -20);
  EXPECT_EQ(kitchen()->tableDust->localZOrder(), -20);
}

// Every checkpoint lies on the dirt picture of its surface, so the child is never asked to rub
// where no dirt is seen.
TEST_F(SecondViewTest, EveryCheckpointLiesOnTheDirtOfItsSurface) {
  auto inside = [](const eng::Rect& in, const eng::Rect& out) {
    return in.minX() >= out.minX() && in.maxX() <= out.maxX() && in.minY() >= out.minY() &&
           in.maxY() <= out.maxY();
  };
  struct Surface {
    const CheckpointSet& points;
    eng::Sprite* dust;
    int firstNumber;
  };
  for (const Surface& s : {Surface{kitchen()->standPoints, kitchen()->standDust, 1},
                           Surface{kitchen()->tablePoints, kitchen()->tableDust, 29}}) {
    const eng::Rect dirt = s.dust->boundingBox();
    for (size_t i = 0; i < s.points.size(); ++i)
      EXPECT_TRUE(inside(s.points.box(i), dirt)) << "checkpoint " << s.firstNumber + i;
  }
}

TEST(SecondViewBoneTest, TheTowelRidesTheGirlsHandBone) {
  eng::testing::Driver driver;
  isIphone5 = true;
  I5_Width = 44;
  isDishWash = true;
  kitchenLevelNo = 2;
  driver.runScene(KitchenView::scene());
  KitchenPlay play(driver);
  driver.advance(0.5);
  const Vec2 resting = play.towelPoint();
  driver.advance(1.1);   // "Thing_On_Hand_Step_1" moves her hand from 1.0 s on
  const Vec2 moving = play.towelPoint();
  EXPECT_GT(moving.y - resting.y, 10);
  // The hint hand is drawn 50 right of its start (282, 432): on the towel in her hand.
  EXPECT_NEAR(resting.x, 332, 15);
  EXPECT_NEAR(resting.y, 432, 30);
}

TEST_F(SecondViewTest, TheTowelIsTakenFromTheBoneSpriteOnlyOnceItIsReady) {
  // Within 1.5 s of the build the towel stays in her hand.
  play.down(play.towelPoint());
  EXPECT_FALSE(kitchen()->towelHeld);
  play.up(play.towelPoint());
  driver.advance(0.5);
  // A touch beside the towel takes nothing.
  const Vec2 towel = play.towelPoint();
  play.down(towel + Vec2(0, 80));
  EXPECT_FALSE(kitchen()->towelHeld);
  play.up(towel + Vec2(0, 80));

  play.down(towel);
  EXPECT_TRUE(kitchen()->towelHeld);
  EXPECT_TRUE(driver.played("Tap Button.mp3"));
  EXPECT_EQ(kitchen()->handTowel->opacity(), 0);
  EXPECT_EQ(kitchen()->dragTowel->position(), Vec2(towel.x, towel.y + 50));
  EXPECT_EQ(kitchen()->standRubIndication->opacity(), 255);
  EXPECT_EQ(kitchen()->tableRubIndication->opacity(), 255);
  EXPECT_EQ(kitchen()->hintLayer->hand->opacity(), 0);

  // Put back: in her hand again, and not usable for another 1.5 s.
  play.up({600, 100});
  EXPECT_FALSE(kitchen()->towelHeld);
  EXPECT_EQ(kitchen()->handTowel->opacity(), 255);
  EXPECT_EQ(kitchen()->dragTowel->position(), Vec2(100000, 100000));
  driver.advance(1.0);
  play.down(play.towelPoint());
  EXPECT_FALSE(kitchen()->towelHeld);
  play.up(play.towelPoint());
  driver.advance(0.6);
  play.down(play.towelPoint());
  EXPECT_TRUE(kitchen()->towelHeld);
}

TEST_F(SecondViewTest, RubbingDirtPlaysTheThrottledRubSoundAndOneReminder) {
  driver.advance(0.5);
  takeTowel();
  const Vec2 over = towelOver(kTablePoints[4]);
  play.move(over);               // the stamp still stood parked: not yet rubbing
  EXPECT_FALSE(driver.played("towel RUB.mp3"));
  play.move(over + Vec2(3, 0));
  EXPECT_EQ(play.count("towel RUB.mp3"), 1);
  for (int i = 0; i < 20; ++i) play.move(over + Vec2(float(i % 2) * 4, 0));
  EXPECT_EQ(play.count("towel RUB.mp3"), 1);   // cut off and reopened 0.8 s after it starts
  EXPECT_EQ(kitchen()->tableRubIndication->opacity(), 0);
  driver.advance(0.5);
  play.move(over + Vec2(6, 0));
  EXPECT_EQ(play.count("towel RUB.mp3"), 2);
  driver.advance(2.2);
  EXPECT_TRUE(driver.played("WIPE IT OFF PROPERLY .mp3"));
  play.up(over);
  driver.advance(1.6);
  takeTowel();
  play.move(over);
  play.move(over + Vec2(3, 0));
  driver.advance(4);
  EXPECT_EQ(play.count("WIPE IT OFF PROPERLY .mp3"), 1);   // once per visit
}

TEST_F(SecondViewTest, TheCounterAndTheTableFinishOnTheirOwnCheckpoints) {
  driver.advance(0.5);
  takeTowel();
  for (size_t i = 0; i < kStandPoints.size() && !kitchen()->standClean; ++i)
    play.wipeOver({kStandPoints[i]});
  EXPECT_TRUE(kitchen()->standClean);
  EXPECT_FALSE(kitchen()->tableClean);
  EXPECT_FALSE(kitchen()->wipingDone);
  EXPECT_EQ(kitchen()->standDust->position(), Vec2(100000, 100000));
  EXPECT_EQ(kitchen()->standDust->scaleX(), 0);
  EXPECT_TRUE(kitchen()->subPreviousMenu->isVisible());   // shown when the counter is done...
  play.move(towelOver(kTablePoints[0]));
  EXPECT_FALSE(kitchen()->subPreviousMenu->isVisible());  // ...and hidden by the next stroke
  driver.advance(1.1);
  EXPECT_TRUE(driver.played("particleSound.mp3"));        // the counter's burst, 1 s later

  play.wipeOver(std::vector<Vec2>(kTablePoints.begin(), kTablePoints.end() - 1));
  EXPECT_FALSE(kitchen()->tableClean);
  play.wipeOver({kTablePoints.back()});
  EXPECT_TRUE(kitchen()->tableClean);
  EXPECT_TRUE(kitchen()->wipingDone);
  EXPECT_FALSE(kitchen()->towelHeld);
  EXPECT_TRUE(driver.played("WELL DONE .mp3"));
  EXPECT_TRUE(kitchen()->levelButton->isVisible());
  EXPECT_TRUE(kitchen()->subPreviousMenu->isVisible());
  // Lifting the finger now does not bring the towel back to her hand.
  play.up({600, 100});
  EXPECT_EQ(kitchen()->handTowel->opacity(), 0);
  driver.advance(0.6);
  EXPECT_GT(kitchen()->dragTowel->position().x, 1024);
}

TEST_F(SecondViewTest, TheEndPlaysTheCompletionVoicesAndTheLevelButtonPulses) {
  driver.advance(0.5);
  play.wipeAll();
  ASSERT_TRUE(kitchen()->wipingDone);
  driver.advance(1.4);
  EXPECT_FALSE(driver.played("completion particle.mp3"));
  driver.advance(0.2);
  EXPECT_TRUE(driver.played("completion particle.mp3"));
  EXPECT_TRUE(driver.played("THE KITCHEN AREA IS CLEAN .mp3"));
  EXPECT_GT(kitchen()->levelButton->runningActionCount(), 0);
  EXPECT_FALSE(kitchen()->isScheduled(&KitchenView::Call_Animation));
  EXPECT_EQ(kitchen()->hintLayer->localZOrder(), -10);
  driver.advance(2.7);
  EXPECT_TRUE(driver.played("YIPPIEE THE TABLE IS CLEAN NOW .mp3"));
  // The towel cannot be taken again.
  play.down(play.towelPoint());
  EXPECT_FALSE(kitchen()->towelHeld);
  play.up(play.towelPoint());
  // The Level button returns to the level screen.
  driver.tap(kLevelButton);
  driver.advance(0.6);
  EXPECT_EQ(driver.layerClass(), "LevelScreen");
}

// A burst asked for while another waits replaces it: the surface finished second never shows
// its own burst, because the finish asks for the centre burst on the same event.
TEST_F(SecondViewTest, TheSurfaceFinishedSecondHasItsBurstSwallowedByTheFinish) {
  driver.advance(0.5);
  takeTowel();
  play.wipeOver(kTablePoints);
  ASSERT_TRUE(kitchen()->tableClean);
  driver.advance(1.1);   // the table's own burst shows
  play.wipeOver(kStandPoints);
  ASSERT_TRUE(kitchen()->wipingDone);
  driver.advance(1.1);
  std::vector<Vec2> bursts;
  for (eng::Node* n : driver.findAll([](eng::Node* n) { return n->resourceName() == "eventPartical1.plist"; }))
    bursts.push_back(n->position());
  EXPECT_EQ(bursts, (std::vector<Vec2>{{508, 239}, {512, 384}}));
}

// The chain arrow stops the layer's running actions before the sounds, so a voice queued on
// the layer cannot start during the transition and loop on into the dish washing.
TEST_F(SecondViewTest, TheSubPreviousArrowCancelsTheQueuedReminder) {
  driver.advance(0.5);
  takeTowel();
  play.move(towelOver(kTablePoints[4]));
  play.move(towelOver(kTablePoints[4]) + Vec2(3, 0));
  play.up({600, 100});
  driver.tap(kSubPrevious);
  EXPECT_TRUE(driver.played("Other button.mp3"));
  driver.advance(4);
  EXPECT_EQ(driver.layerClass(), "DishWashView");
  EXPECT_FALSE(driver.played("WIPE IT OFF PROPERLY .mp3"));
}

TEST_F(SecondViewTest, TheSubPreviousArrowCancelsTheQueuedCompletionVoice) {
  driver.advance(0.5);
  play.wipeAll();
  driver.advance(1.6);   // the completion: the first voice plays, the second waits 2.6 s
  ASSERT_TRUE(driver.played("THE KITCHEN AREA IS CLEAN .mp3"));
  driver.tap(kSubPrevious);
  driver.advance(4);
  EXPECT_EQ(driver.layerClass(), "DishWashView");
  EXPECT_FALSE(driver.played("YIPPIEE THE TABLE IS CLEAN NOW .mp3"));
  for (uint32_t id : eng::Audio::get().playing())
    EXPECT_NE(eng::Audio::get().fileOf(id), "THE KITCHEN AREA IS CLEAN .mp3");
}

TEST_F(SecondViewTest, TheGirlTurnsSadAfterElevenIdleSecondsUntilTheTowelMoves) {
  // A tick every second here: ten ticks, then sad at 11 s, "sad.mp3" 4 s later.
  driver.advance(9.8);    // 10.9 s after the build
  EXPECT_EQ(kitchen()->idleTicks, 10);
  driver.advance(4.0);
  EXPECT_EQ(play.count("sad.mp3"), 0);
  driver.advance(0.2);
  EXPECT_EQ(play.count("sad.mp3"), 1);
  EXPECT_EQ(kitchen()->idleTicks, 10);
  takeTowel();
  play.move({600, 120});
  EXPECT_EQ(kitchen()->idleTicks, 0);
  play.up({600, 120});
  driver.advance(4.1);    // the reactions queued before the move still speak
  const int sad = play.count("sad.mp3");
  driver.advance(5.0);
  EXPECT_EQ(play.count("sad.mp3"), sad);
  EXPECT_LT(kitchen()->idleTicks, 10);
}

TEST_F(SecondViewTest, TheLevelButtonIsHitWhileHiddenDuringAStroke) {
  driver.advance(0.5);
  takeTowel();
  play.move({600, 120});
  ASSERT_FALSE(kitchen()->levelButton->isVisible());
  // A second finger on the hidden button still presses it.
  driver.down(kLevelButton, 1);
  driver.frames(1);
  EXPECT_TRUE(driver.played("Other button.mp3"));
  driver.advance(0.6);
  EXPECT_EQ(driver.layerClass(), "LevelScreen");
}

}  // namespace
}  // namespace kitchen_test
