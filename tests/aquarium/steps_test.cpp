// The aquarium's chores one by one: what ends a step, what keeps it open, and the guards.
#include <gtest/gtest.h>

#include "engine/actions/action.h"
#include "engine/render/progress_bar.h"
#include "engine/render/sprite.h"
#include "engine/ui/menu.h"
#include "tests/aquarium/aquarium_play.h"

namespace aquarium_test {
namespace {

// The looped effect `file` was played and later stopped by its id.
bool stoppedAfterPlaying(const eng::testing::Driver& d, const std::string& file) {
  std::string id;
  for (const auto& e : d.events("sound")) {
    if (e.fields.size() >= 3 && e.fields[0] == "play" && e.fields[2] == file) id = e.fields[1];
    if (!id.empty() && e.fields.size() >= 2 && e.fields[0] == "stop" && e.fields[1] == id)
      return true;
  }
  return false;
}

// --- the start and the step machine ---------------------------------------------------------------

TEST_F(AquariumTest, BackKeyNeverLeavesAndToolsArriveAfterTwoAndAHalfSeconds) {
  driver.backKey();
  driver.advance(2.4);
  EXPECT_EQ(view()->aquariumStep(), 0);
  EXPECT_EQ(driver.layerClass(), "AquariumCleanView");
  driver.advance(0.2);
  EXPECT_EQ(view()->aquariumStep(), 1);
  driver.advance(0.6);
  EXPECT_EQ(picture("Indication_Hand.png", 1)->opacity(), 255);  // the tap hand
  EXPECT_EQ(picture("AquariumClean_Brush.png")->position(), Vec2(924.29f + kOffset, 492.71f));
}

TEST_F(AquariumTest, StepMachineWaitsForTheMovingPresentingHandInsteadOfStalling) {
  // The hand is still sliding when the first step is due: the step comes once it has stopped.
  picture("GardenViewHand.png")->runAction(eng::moveBy(3.0, {1, 0}));
  driver.advance(2.8);
  EXPECT_EQ(view()->aquariumStep(), 0);
  driver.advance(0.4);
  EXPECT_EQ(view()->aquariumStep(), 1);
  driver.advance(0.6);
  EXPECT_EQ(picture("AquariumClean_Brush.png")->position(), Vec2(924.29f + kOffset, 492.71f));
}

TEST_F(AquariumTest, LevelWorksAtOnceAndLeavesThroughTheFade) {
  play.tap(kLevelButton);
  EXPECT_TRUE(driver.played("Other button.mp3"));
  driver.advance(0.5);
  EXPECT_EQ(driver.events("transition").back().details, "fade 0.1 LevelScreen");
  EXPECT_EQ(driver.layerClass(), "LevelScreen");
}

TEST_F(AquariumTest, LevelPressedDuringADragStopsEverySoundTheLoopsIncluded) {
  play.waitForStep(1);
  play.brushAll();
  play.waitForStep(2);
  play.down(kPipeGrip);
  play.move({500, 590});
  ASSERT_EQ(view()->toolInHand(), AquariumCleanView::kPipe);
  play.down(kLevelButton, 1);  // hidden while the pipe is held, still hit
  auto sounds = driver.events("sound");
  bool stoppedAll = false;
  for (const auto& e : sounds) stoppedAll = stoppedAll || e.fields.at(0) == "stopall";
  EXPECT_TRUE(stoppedAll);
  driver.advance(0.5);
  EXPECT_EQ(driver.layerClass(), "LevelScreen");
}

// --- step 1: brushing ------------------------------------------------------------------------------

TEST_F(AquariumTest, EveryOneOfTheFiftyFiveCheckpointsIsNeeded) {
  play.waitForStep(1);
  // All but the one at the right edge of the glass, (764.6, 309.02).
  std::vector<int> allButOne;
  for (int i = 0; i < AquariumCleanView::kCheckpoints; ++i)
    if (i != 27) allButOne.push_back(i);
  play.brush(allButOne);
  EXPECT_EQ(view()->checkpointsHit(), 54);
  EXPECT_FALSE(view()->brushDone());
  EXPECT_FALSE(driver.played("HMM GOOD 1 .mp3"));

  driver.advance(0.7);  // busy, then the brush pulses again and keeps its progress
  play.brush({27});
  EXPECT_TRUE(view()->brushDone());
  EXPECT_TRUE(driver.played("HMM GOOD 1 .mp3"));
  driver.advance(1.6);
  EXPECT_EQ(view()->aquariumStep(), 2);
}

TEST_F(AquariumTest, AReleasedToolCannotBeTakenForSixTenthsOfASecond) {
  play.waitForStep(1);
  play.tap(kBrushGrip);
  EXPECT_TRUE(view()->isBusy());
  play.down(kBrushGrip);
  EXPECT_EQ(view()->toolInHand(), AquariumCleanView::kNothing);
  play.up(kBrushGrip);
  driver.advance(0.6);
  EXPECT_FALSE(view()->isBusy());
  play.down(kBrushGrip);
  EXPECT_EQ(view()->toolInHand(), AquariumCleanView::kBrush);
}

TEST_F(AquariumTest, AFinishedBrushCannotBePickedUpAgainWhileItGlidesAway) {
  play.waitForStep(1);
  play.brushAll();
  ASSERT_TRUE(view()->brushDone());
  driver.advance(0.6);  // the busy time of the release has passed; the brush is on its way out
  auto* brush = picture("AquariumClean_Brush.png");
  brush->stopAllActions();
  brush->setPosition(924.29f + kOffset, 492.71f);  // as if it were still at home
  play.down(kBrushGrip);
  EXPECT_EQ(view()->toolInHand(), AquariumCleanView::kNothing);
  play.up(kBrushGrip);
}

// --- step 2: refilling -----------------------------------------------------------------------------

TEST_F(AquariumTest, PipeOffTheTankPausesTheRefillAndReleaseStopsTheWaterSound) {
  play.waitForStep(1);
  play.brushAll();
  play.waitForStep(2);
  play.down(kPipeGrip);
  play.move({500, 590});
  driver.advance(1.0);
  float poured = view()->waterBar()->percentage();
  EXPECT_GE(poured, 8);
  play.move({1000, 590});  // off the tank
  driver.advance(1.0);
  EXPECT_LE(view()->waterBar()->percentage(), poured + 1);
  EXPECT_TRUE(driver.played("water fill in tank1.mp3"));
  float paused = view()->waterBar()->percentage();
  play.move({300, 590});  // the pipe stops at x 482
  EXPECT_EQ(picture("AquariumClean_Pipe.png")->position(), Vec2(482, 590));
  driver.advance(1.0);
  EXPECT_GT(view()->waterBar()->percentage(), paused + 5);
  play.up({300, 590});
  float kept = view()->waterBar()->percentage();
  driver.advance(1.0);
  EXPECT_EQ(view()->waterBar()->percentage(), kept);  // kept, not lost
  EXPECT_TRUE(stoppedAfterPlaying(driver, "water fill in tank1.mp3"));
}

TEST_F(AquariumTest, AWaterSurfacePastTheTopMovesThereAtOnce) {
  play.waitForStep(1);
  play.brushAll();
  play.waitForStep(2);
  play.down(kPipeGrip);
  play.move({500, 590});
  driver.advance(3.5);  // the surface has grown to full width and starts to climb
  auto* surface = view()->waterSurface();
  ASSERT_EQ(surface->scaleY(), 1.0f);
  // Risen past 505: the climb time (505 − y) × 6 / 378 is negative, and the move is instant.
  surface->stopAllActions();
  surface->setPosition(419.1f, 700);
  driver.advance(0.15);
  EXPECT_EQ(surface->position(), Vec2(419.1f, 505.68f));
  // At the top (505.68 > 505) every later tick computes a negative time too; the tank still fills.
  for (int i = 0; i < 60 * 12 && !view()->pipeDone(); ++i) driver.frames(1);
  EXPECT_TRUE(view()->pipeDone());
  EXPECT_EQ(surface->position(), Vec2(419.1f, 505.68f));
}

TEST_F(AquariumTest, AFilledTankCannotTakeThePipeAgain) {
  play.waitForStep(1);
  play.brushAll();
  play.waitForStep(2);
  play.refill();
  driver.advance(0.7);
  auto* pipe = picture("AquariumClean_Pipe.png");
  pipe->stopAllActions();
  pipe->setPosition(1022.22f + kOffset, 407.91f);  // as if it were still at home
  play.down(kPipeGrip);
  EXPECT_EQ(view()->toolInHand(), AquariumCleanView::kNothing);
  play.up(kPipeGrip);
}

// --- step 3: decorating ----------------------------------------------------------------------------

struct RowCase { float dropY; float low, high; };

class DecorationRows : public AquariumTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(DecorationRows, LetGoHighLandsOnTheBackRowLowOnTheFront) {
  play.waitForStep(1);
  play.brushAll();
  play.waitForStep(2);
  play.refill();
  play.waitForStep(3);
  play.decorate(0, {400, GetParam().dropY});
  driver.advance(1.0);
  float y = picture("AquariumClean_Object_1.png")->position().y;
  EXPECT_GE(y, GetParam().low - 0.01f);
  EXPECT_LE(y, GetParam().high + 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Aquarium, DecorationRows,
                         ::testing::Values(RowCase{650, 271.23f, 291.23f},
                                           RowCase{560, 191.23f, 201.23f}));

TEST_F(AquariumTest, DoneWorksOnlyAfterTheFirstDecorationAndSendsTheRestAway) {
  play.waitForStep(1);
  play.brushAll();
  play.waitForStep(2);
  play.refill();
  play.waitForStep(3);
  auto* done = view()->doneItem();
  EXPECT_EQ(done->opacity(), 150);
  play.tap(kDoneButton);
  EXPECT_FALSE(view()->decorationDone());

  play.decorate(2);
  EXPECT_EQ(done->opacity(), 255);
  play.carry(kDecorationHomes[0], {700, 300});  // dropped outside: back to the panel
  driver.advance(0.7);
  EXPECT_EQ(view()->decoration(0)->localZOrder(), 50);
  play.tap(kDoneButton);
  EXPECT_TRUE(view()->decorationDone());
  EXPECT_TRUE(driver.played("WOW THIS LOOKS SO NICE .mp3"));
  driver.advance(0.6);
  EXPECT_NEAR(view()->decoration(0)->position().x, kDecorationHomes[0].x + 180, 0.01);
  driver.advance(1.5);
  EXPECT_EQ(view()->aquariumStep(), 4);
  // A decoration in the tank can still be moved: let go high, it jumps down to the floor.
  play.carry({400, 201.23f + 10}, {20, 400});
  driver.advance(1.1);
  auto* moved = view()->decoration(2);
  EXPECT_NEAR(moved->position().x, 50, 0.01);
  EXPECT_LT(moved->localZOrder(), 20);
}

// A decoration in the tank dragged again: let go high it jumps down to the floor (x kept within
// 50..750), let go low it stays where the drag left it.
struct RedragCase { Vec2 release; float x; bool onFloor; };

class TankRedrag : public AquariumTest, public ::testing::WithParamInterface<RedragCase> {};

TEST_P(TankRedrag, LandsWhereTheFingerSays) {
  play.waitForStep(1);
  play.brushAll();
  play.waitForStep(2);
  play.refill();
  play.waitForStep(3);
  play.decorate(2);
  driver.advance(0.5);
  auto* d = view()->decoration(2);
  play.carry(d->position(), GetParam().release);
  EXPECT_EQ(view()->toolInHand(), AquariumCleanView::kNothing);
  EXPECT_FALSE(view()->isBusy());  // no busy time after a move within the tank
  driver.advance(1.1);
  EXPECT_NEAR(d->position().x, GetParam().x, 0.01);
  if (GetParam().onFloor) {
    EXPECT_GE(d->position().y, 201.23f - 0.01f);
    EXPECT_LE(d->position().y, 201.23f + 90 + 0.01f);
  } else {
    EXPECT_NEAR(d->position().y, GetParam().release.y + 50, 0.01);
  }
  EXPECT_LT(d->localZOrder(), 20);
}

INSTANTIATE_TEST_SUITE_P(Aquarium, TankRedrag,
                         ::testing::Values(RedragCase{{20, 400}, 50, true},
                                           RedragCase{{900, 400}, 750, true},
                                           RedragCase{{300, 250}, 300, false}));

// --- step 4: the fish ------------------------------------------------------------------------------

class FishStep : public AquariumTest {
 protected:
  void SetUp() override {
    AquariumTest::SetUp();
    play.waitForStep(1);
    play.brushAll();
    play.waitForStep(2);
    play.refill();
    play.waitForStep(3);
    play.decorate(0);
    play.tap(kDoneButton);
    play.waitForStep(4);
  }
};

TEST_F(FishStep, TheSameFishCanBeChosenTwice) {
  play.chooseFish(0);
  play.chooseFish(0, kOverWater + Vec2(100, 0));
  ASSERT_NE(view()->swimmer(0), nullptr);
  ASSERT_NE(view()->swimmer(1), nullptr);
  EXPECT_EQ(view()->swimmer(0)->resourceName(), "AquariumClean_Fish_1.png");
  EXPECT_EQ(view()->swimmer(1)->resourceName(), "AquariumClean_Fish_1.png");
  EXPECT_EQ(view()->fishSlot(0)->opacity(), 254);
  EXPECT_EQ(view()->fishSlot(1)->opacity(), 254);
  EXPECT_EQ(view()->fishSlot(1)->resourceName(), "AquariumClean_Fish_1.png");
  EXPECT_EQ(view()->fishSlot(2)->opacity(), 255);
  driver.advance(1.2);  // fish 1 crosses to the left wall first
  EXPECT_LT(view()->swimmer(1)->position().x, 300);
  EXPECT_EQ(view()->fishCount(), 2);
  EXPECT_TRUE(driver.played("LOVELY .mp3"));
}

TEST_F(FishStep, AFishDroppedOutsideGoesHomeAndTheSecondPageOffersFishSixToTen) {
  play.carry(kFishHomes[1], {700, 300});
  driver.advance(0.7);
  EXPECT_EQ(view()->fishCount(), 0);
  EXPECT_NEAR(view()->panelFish(1)->position().x, kFishHomes[1].x, 0.01);
  EXPECT_EQ(view()->fishSlot(0)->opacity(), 255);

  play.tap(kPageDown);
  driver.advance(0.3);
  EXPECT_EQ(view()->panelFish(7)->opacity(), 255);
  EXPECT_EQ(view()->panelFish(2)->opacity(), 0);
  EXPECT_FLOAT_EQ(view()->pageDownItem()->scale(), 0.7f);  // stays small once pressed
  EXPECT_EQ(view()->pageDownItem()->opacity(), 150);
  play.tap(kPageDown);  // dim: ignored
  driver.advance(0.3);
  EXPECT_EQ(view()->panelFish(7)->opacity(), 255);
  play.chooseFish(2);  // fish 8 swims right first
  driver.advance(1.2);
  EXPECT_EQ(view()->swimmer(0)->resourceName(), "AquariumClean_Fish_8.png");
  EXPECT_GT(view()->swimmer(0)->position().x, 650);
}

TEST_F(FishStep, DoneWithTwoFishParksTheEmptySlotsAndBringsTheCan) {
  play.chooseFish(0);
  play.chooseFish(3);
  play.tap(kDoneButton);
  EXPECT_TRUE(view()->fishDone());
  EXPECT_TRUE(driver.played("AHA THE FISH AQUARIUM IS READY .mp3"));
  driver.advance(0.8);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(view()->fishSlot(i)->position(), Vec2(100000, 100000));
  play.waitForStep(5);
  EXPECT_EQ(view()->swimmer(2), nullptr);

  // Pellets for the empty slots are never eaten; the pellets of the two fish are.
  play.feed(11.5);
  driver.advance(30);
  EXPECT_EQ(view()->pellet(2)->opacity(), 255);
  EXPECT_EQ(view()->pellet(0)->opacity(), 0);
  EXPECT_FALSE(view()->pelletWaiting(0));
  EXPECT_TRUE(view()->pelletWaiting(2));
}

// --- step 5: feeding -------------------------------------------------------------------------------

TEST_F(FishStep, LiftingTheCanStopsTheFoodAndTheCountGoesOnAtTheNextPickUp) {
  for (int i = 0; i < 5; ++i) play.chooseFish(i, kOverWater + Vec2(40.0f * i, 0));
  play.waitForStep(5);
  play.feed(3.5);
  EXPECT_EQ(view()->fishCount(), 3);
  driver.advance(2.0);
  EXPECT_EQ(view()->fishCount(), 3);
  EXPECT_FALSE(view()->feedingDone());
  play.feed(8.2, false);
  EXPECT_TRUE(view()->feedingDone());
  EXPECT_EQ(play.count("GOOD 1 .mp3"), 2);
  // The can glides away and cannot be taken again.
  play.up(kCanOverTank);
  driver.advance(0.7);
  picture("AquariumClean_Fish_Food_can.png")->stopAllActions();
  picture("AquariumClean_Fish_Food_can.png")->setPosition(980.23f + kOffset, 381.89f);
  play.down(kCanGrip);
  EXPECT_EQ(view()->toolInHand(), AquariumCleanView::kNothing);
}

TEST_F(FishStep, TheCanOverTheTankButOutsideTheDropZoneDropsNothing) {
  for (int i = 0; i < 5; ++i) play.chooseFish(i);
  play.waitForStep(5);
  play.down(kCanGrip);
  play.move({600, 575});  // over the tank, but (x, y − 71) is below the drop zone
  driver.advance(2.0);
  EXPECT_EQ(view()->fishCount(), 0);
  play.move(kCanOverTank);  // once inside, the ticks run even when the can leaves the box
  play.move({600, 575});
  driver.advance(2.05);
  EXPECT_EQ(view()->fishCount(), 2);
}

}  // namespace
}  // namespace aquarium_test
