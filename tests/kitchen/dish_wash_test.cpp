// The dish washing: seven vessels, each scrubbed on its own checkpoints and rinsed under the
// shower. The layer is squeezed to X 0.8, so every touch goes through squeezed().
#include <gtest/gtest.h>

#include "engine/platform/random.h"
#include "engine/render/particles.h"
#include "engine/ui/menu.h"
#include "kit/HintAnimation.h"
#include "tests/kitchen/kitchen_play.h"

namespace kitchen_test {
namespace {

class DishWashTest : public KitchenTest {
 protected:
  void SetUp() override { startDishWash(); }
  int k() const { return (dish()->washStep + 1) / 2 - 1; }
};

TEST_F(DishWashTest, TheBuildSetsTheChainAndGreets) {
  EXPECT_EQ(dish()->washStep, 1);
  EXPECT_EQ(kitchenLevelNo, 2);
  EXPECT_TRUE(isDishWash);
  EXPECT_EQ(nextPrevCount, 0);
  EXPECT_FLOAT_EQ(dish()->scaleX(), 0.8f);
  EXPECT_EQ(driver.analytics().front(), "Snugloft :: DishWashView");
  EXPECT_TRUE(driver.played("LET'S WASH ALL THE VESSELS.mp3"));
  // The edge buttons sit outside the layer's width and land on screen through the squeeze.
  const eng::Rect level = driver.worldBox(dish()->levelButton);
  EXPECT_GT(level.minX(), 0);
  EXPECT_LT(level.maxX(), 100);
  const eng::Rect next = driver.worldBox(dish()->subNextItem);
  EXPECT_GT(next.minX(), 900);
  EXPECT_LT(next.midX(), 1024);
  // The pan starts in the sink; the others wait beside it.
  EXPECT_EQ(dish()->workingCopy[0]->position(), Vec2(398, 431));
  EXPECT_EQ(dish()->workingCopy[1]->position(), Vec2(100000, 100000));
  EXPECT_EQ(dish()->waitingCopy[1]->position(), Vec2(569, 364));
}

TEST_F(DishWashTest, AScrubEndsOnlyWhenEveryCheckpointOfTheVesselIsMet) {
  const std::vector<Vec2> points = dishPoints(dish(), 0);
  play.dishDown(kHandGrip);
  ASSERT_TRUE(dish()->spongeHeld);
  EXPECT_TRUE(driver.played("CLEAN IT WITH THE SPONGE .mp3"));
  EXPECT_EQ(dish()->foam[0]->opacity(), 255);
  // The jug's points count nothing for the pan.
  for (Vec2 c : dishPoints(dish(), 1)) {
    play.dishMove(spongeOver(c));
    play.dishMove(spongeOver(c) + Vec2(3, 0));
  }
  EXPECT_EQ(dish()->checkpoints[1].flaggedCount(), 0u);
  EXPECT_FALSE(dish()->scrubbed[0]);
  // The pan's points up to the 19th (the last two lie apart at the right): still dirty.
  for (size_t i = 0; i < 19; ++i) {
    play.dishMove(spongeOver(points[i]));
    play.dishMove(spongeOver(points[i]) + Vec2(3, 0));
  }
  ASSERT_FALSE(dish()->scrubbed[0]);
  EXPECT_GE(dish()->checkpoints[0].flaggedCount(), 19u);
  EXPECT_FALSE(dish()->levelButton->isVisible());   // every stroke hides the navigation
  // The finger lifts in the middle: what was counted stays.
  const size_t counted = dish()->checkpoints[0].flaggedCount();
  play.dishUp(kHandGrip);
  EXPECT_TRUE(dish()->levelButton->isVisible());
  driver.advance(0.5);
  play.dishDown(kHandGrip);
  EXPECT_EQ(dish()->checkpoints[0].flaggedCount(), counted);
  EXPECT_EQ(play.count("CLEAN IT WITH THE SPONGE .mp3"), 1);   // once per visit
  for (Vec2 c : points) {
    if (dish()->scrubbed[0]) break;
    play.dishMove(spongeOver(c));
    play.dishMove(spongeOver(c) + Vec2(3, 0));
  }
  EXPECT_TRUE(dish()->scrubbed[0]);
  EXPECT_FALSE(dish()->spongeHeld);
  EXPECT_TRUE(driver.played("GOOD JOB .mp3"));
  EXPECT_EQ(dish()->washStep, 2);
  EXPECT_EQ(dish()->sponge->opacity(), 0);
  EXPECT_EQ(dish()->shower->opacity(), 255);
  EXPECT_EQ(dish()->shower->position(), Vec2(832, 158));
  EXPECT_EQ(dish()->leftHand->position(), Vec2(850, 58));
  EXPECT_TRUE(dish()->levelButton->isVisible());
}

TEST_F(DishWashTest, ScrubbingTheFoamPlaysTheSpongeAtMostEveryTwoSeconds) {
  const std::vector<Vec2> points = dishPoints(dish(), 0);
  play.dishDown(kHandGrip);
  for (int i = 0; i < 30; ++i) play.dishMove(spongeOver(points[4]) + Vec2(float(i % 2) * 3, 0));
  EXPECT_EQ(play.count("sponge.mp3"), 1);
  driver.advance(1.6);
  play.dishMove(spongeOver(points[5]));
  EXPECT_EQ(play.count("sponge.mp3"), 2);
}

TEST_F(DishWashTest, TheStampTurnsByTheDrawTimes360WrappedTo32Bits) {
  play.dishDown(kHandGrip);
  eng::RandomControl::scriptRandom32({12000000});
  play.dishMove({600, 300});
  // 12000000 × 360 = 4320000000, which wraps to 25032704 degrees.
  EXPECT_FLOAT_EQ(dish()->eraserStamp->rotation(), 25032704.0f);
}

TEST_F(DishWashTest, TheSubNextArrowLeadsOnBeforeTheVesselsAreDone) {
  play.dishDown(kDishSubNext);
  play.dishUp(kDishSubNext);
  EXPECT_TRUE(isDishWash);
  driver.advance(1.6);
  ASSERT_EQ(driver.layerClass(), "KitchenView");
  EXPECT_NE(play.kitchen()->towelBoneSprite, nullptr);   // the second view
  EXPECT_EQ(play.kitchen()->subNextMenu, nullptr);
}

TEST_F(DishWashTest, OneRinseTimerNeeds125TicksFrom255) {
  play.scrub(0);
  ASSERT_EQ(dish()->washStep, 2);
  ASSERT_EQ(dish()->foam[0]->opacity(), 255);
  for (int i = 0; i < 124; ++i) dish()->setShower();
  EXPECT_EQ(dish()->foam[0]->opacity(), 7);
  EXPECT_FALSE(dish()->rinseDone);
  dish()->setShower();
  EXPECT_TRUE(dish()->rinseDone);
  EXPECT_EQ(dish()->foam[0]->opacity(), 0);
  EXPECT_EQ(play.count("GOOD JOB .mp3") + play.count("PERFECT .mp3"), 2);   // scrub + coin
  // The pan leaves, the jug comes 1.0 s later and its dirt a frame after that.
  driver.advance(0.6);
  EXPECT_EQ(dish()->workingCopy[0]->scaleX(), 0);
  EXPECT_EQ(dish()->washStep, 2);
  driver.advance(0.5);
  EXPECT_EQ(dish()->washStep, 3);
  EXPECT_EQ(dish()->workingCopy[1]->position(), Vec2(340, 415));
  EXPECT_EQ(dish()->waitingCopy[1]->position(), Vec2(100000, 100000));
  EXPECT_EQ(dish()->sponge->opacity(), 255);
  EXPECT_EQ(dish()->shower->opacity(), 0);
}

TEST_F(DishWashTest, RinseTimersStartOverTheFoamAndAllEndWhenTheFingerLifts) {
  play.scrub(0);
  driver.advance(0.2);
  play.dishDown(kHandGrip);
  ASSERT_TRUE(dish()->showerHeld);
  EXPECT_TRUE(driver.played("TIME TO WASH THEM WITH WATER  .mp3"));
  EXPECT_TRUE(driver.played("Shower.mp3"));
  // Off the foam: no timer.
  play.dishMove({1000, 100});
  EXPECT_EQ(dish()->showerHitBox->runningActionCount(), 0);
  for (int i = 0; i < 30; ++i) play.dishMove(kShowerOverSink + Vec2(float(i % 2) * 2, 0));
  EXPECT_EQ(dish()->showerHitBox->runningActionCount(), 30);   // one more per move
  driver.advance(1.6);
  const uint8_t faded = dish()->foam[0]->opacity();
  EXPECT_LT(faded, 255);            // each tick takes 2 off the byte
  EXPECT_EQ((255 - faded) % 2, 0);
  EXPECT_FALSE(dish()->rinseDone);
  play.dishUp(kShowerOverSink);
  EXPECT_EQ(dish()->showerHitBox->runningActionCount(), 0);
  driver.advance(3);
  EXPECT_EQ(dish()->foam[0]->opacity(), faded);   // kept as it was
  EXPECT_EQ(dish()->shower->position(), Vec2(832, 158));
  // Taking the hit box off the foam ends them too.
  play.dishDown(kHandGrip);
  for (int i = 0; i < 10; ++i) play.dishMove(kShowerOverSink + Vec2(float(i % 2) * 2, 0));
  play.dishMove({1000, 100});
  EXPECT_EQ(dish()->showerHitBox->runningActionCount(), 0);
  EXPECT_EQ(play.count("TIME TO WASH THEM WITH WATER  .mp3"), 1);
}

// What the child scrubs is what counts: every checkpoint of a vessel lies on the dirt drawn into
// its layer and on its foam (the rub sound's area), so no point waits where nothing is seen.
TEST_F(DishWashTest, EveryCheckpointOfAVesselLiesOnItsDirtAndItsFoam) {
  auto inside = [](const eng::Rect& in, const eng::Rect& out) {
    return in.minX() >= out.minX() && in.maxX() <= out.maxX() && in.minY() >= out.minY() &&
           in.maxY() <= out.maxY();
  };
  for (int k = 0; k < 7; ++k) {
    SCOPED_TRACE(k);
    ASSERT_EQ(dish()->washStep, 2 * k + 1);
    const eng::Rect dirt = dish()->workingDust[k]->boundingBox();
    const eng::Rect foam = dish()->foam[k]->boundingBox();
    const CheckpointSet& points = dish()->checkpoints[k];
    for (size_t i = 0; i < points.size(); ++i) {
      EXPECT_TRUE(inside(points.box(i), dirt)) << "checkpoint " << i << " off the dirt";
      EXPECT_TRUE(inside(points.box(i), foam)) << "checkpoint " << i << " off the foam";
    }
    play.scrub(k);
    driver.advance(0.2);
    play.rinse(k);
    driver.advance(1.2);
  }
}

// The praise after each half; "coin" is GOOD JOB or PERFECT at random.
TEST_F(DishWashTest, EachHalfIsPraisedAsTheVesselDeserves) {
  struct Case {
    const char* vessel;
    const char* scrub;
    const char* rinse;
  };
  const Case cases[7] = {{"pan", "GOOD JOB .mp3", "coin"},    {"jug", "coin", "GOOD JOB .mp3"},
                         {"bowel", "", "WELL DONE .mp3"},    {"bowl2", "coin", "GOOD JOB .mp3"},
                         {"plate1", "", ""},                 {"plate2", "coin", ""},
                         {"spoon", "", "coin"}};
  auto praiseSince = [&](size_t from) {
    const auto heard = driver.soundsPlayed();
    std::vector<std::string> out;
    for (size_t i = from; i < heard.size(); ++i)
      if (heard[i] == "GOOD JOB .mp3" || heard[i] == "PERFECT .mp3" || heard[i] == "WELL DONE .mp3")
        out.push_back(heard[i]);
    return out;
  };
  auto matches = [](const std::vector<std::string>& heard, const std::string& wanted) {
    if (wanted.empty()) return heard.empty();
    if (heard.size() != 1) return false;
    if (wanted == "coin") return heard[0] == "GOOD JOB .mp3" || heard[0] == "PERFECT .mp3";
    return heard[0] == wanted;
  };
  for (int k = 0; k < 7; ++k) {
    SCOPED_TRACE(cases[k].vessel);
    size_t before = driver.soundsPlayed().size();
    play.scrub(k);
    EXPECT_TRUE(matches(praiseSince(before), cases[k].scrub));
    driver.advance(0.2);
    before = driver.soundsPlayed().size();
    play.rinse(k);
    EXPECT_TRUE(matches(praiseSince(before), cases[k].rinse));
    driver.advance(1.2);
  }
}

TEST_F(DishWashTest, BetweenARinseAndTheNextVesselNeitherToolCanBeTaken) {
  play.scrub(0);
  driver.advance(0.2);
  play.rinse(0);
  play.dishDown(kHandGrip);
  EXPECT_FALSE(dish()->spongeHeld);
  EXPECT_FALSE(dish()->showerHeld);
  play.dishUp(kHandGrip);
  driver.advance(1.2);
  play.dishDown(kHandGrip);
  EXPECT_TRUE(dish()->spongeHeld);
  EXPECT_TRUE(dish()->scrubbing[1]);
}

TEST_F(DishWashTest, SevenVesselsThenTheClosingVoiceAndThePulsingArrow) {
  play.washAll();
  EXPECT_EQ(dish()->washStep, 14);
  for (int j = 0; j < 7; ++j) EXPECT_TRUE(dish()->scrubbed[j]) << j;
  EXPECT_EQ(dish()->hintLayer->localZOrder(), -100);
  EXPECT_EQ(play.count("LET'S WASH ALL THE VESSELS.mp3"), 1);
  EXPECT_EQ(play.count("CLEAN IT WITH THE SPONGE .mp3"), 1);
  EXPECT_EQ(play.count("TIME TO WASH THEM WITH WATER  .mp3"), 1);
  EXPECT_EQ(play.count("WELL DONE .mp3"), 1);   // the bowel's rinse
  // Neither tool can be taken any more.
  play.dishDown(kHandGrip);
  EXPECT_FALSE(dish()->spongeHeld);
  EXPECT_FALSE(dish()->showerHeld);
  play.dishUp(kHandGrip);
  driver.advance(1.0);
  EXPECT_TRUE(driver.played("LOOK ALL THE VESSELS ARE SO CLEAN NOW .mp3"));
  EXPECT_GT(dish()->subNextItem->runningActionCount(), 0);
  driver.advance(1.1);
  EXPECT_NE(driver.findPicture("PhaseCompleteParticle.plist"), nullptr);
  // The sub-next arrow leads on to the kitchen's second view.
  play.dishDown(kDishSubNext);
  play.dishUp(kDishSubNext);
  driver.advance(1.6);
  EXPECT_EQ(driver.layerClass(), "KitchenView");
  EXPECT_NE(play.kitchen()->towelBoneSprite, nullptr);
}

TEST_F(DishWashTest, TheSubPreviousArrowLeadsBackToTheFirstView) {
  play.scrub(0);
  play.dishDown(kDishSubPrevious);
  play.dishUp(kDishSubPrevious);
  EXPECT_TRUE(driver.played("Other button.mp3"));
  EXPECT_FALSE(isDishWash);
  EXPECT_EQ(kitchenLevelNo, 1);
  driver.advance(1.6);
  ASSERT_EQ(driver.layerClass(), "KitchenView");
  EXPECT_NE(play.kitchen()->vessels[0], nullptr);
  EXPECT_EQ(play.kitchen()->vessels[0]->position(), kVesselHomes[0]);
  // Back to the dish washing: built afresh, the pan dirty again.
  driver.advance(1.0);
  driver.tap(kSubNext);
  driver.advance(2.6);
  ASSERT_EQ(driver.layerClass(), "DishWashView");
  EXPECT_EQ(dish()->washStep, 1);
  EXPECT_FALSE(dish()->scrubbed[0]);
}

TEST_F(DishWashTest, TheLevelButtonReturnsToTheLevelScreenAndTheBackKeyDoesNothing) {
  driver.backKey();
  driver.frames(2);
  EXPECT_EQ(driver.layerClass(), "DishWashView");
  play.dishDown(kDishLevelButton);
  EXPECT_TRUE(driver.played("Other button.mp3"));
  play.dishUp(kDishLevelButton);
  driver.advance(0.6);
  EXPECT_EQ(driver.layerClass(), "LevelScreen");
}

}  // namespace
}  // namespace kitchen_test
