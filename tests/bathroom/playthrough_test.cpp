// Level 3 played from the level screen's third icon through the bath tub, the wash basin, the
// toilet and the floor, by touches and frames only, to the pulsing Level button and back.
#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/render/render_target.h"
#include "engine/render/sprite.h"
#include "levels/bathroom/BathRoom_Object1.h"
#include "levels/bathroom/BathRoom_Object2.h"
#include "levels/bathroom/Phase1_BathroomClean.h"
#include "levels/bathroom/Phase1_ToiletView.h"
#include "state/globals.h"
#include "tests/bathroom/bathroom_play.h"
#include "tests/support/shots.h"

namespace bathroom_test {
namespace {

void shot(eng::testing::Driver& d, const std::string& name) {
  EXPECT_TRUE(testsupport::shotForEyes(d, "bathroom-" + name));
}

// Boots the game and opens the level screen, then taps the third icon.
void openLevel3(eng::testing::Driver& d) {
  d.boot(makeGameApp);
  d.advance(1.1);
  ASSERT_EQ(d.layerClass(), "MainScreen");
  d.advance(2.5);
  d.tap(squeezed({294, 243}));  // Play
  d.advance(1.4);
  ASSERT_EQ(d.layerClass(), "LevelScreen");
  d.advance(2.1);
  d.tap(squeezed(kLevel3Icon));
  d.advance(0.6);
}

TEST(BathroomPlaythrough, FromTheLevelIconThroughAllFourScenesAndBack) {
  eng::testing::Driver d;
  openLevel3(d);
  ASSERT_FALSE(HasFailure());
  // The icon opens the bath tub through the 1.0 s iris.
  auto transitions = d.events("transition");
  ASSERT_FALSE(transitions.empty());
  EXPECT_EQ(transitions.back().details, "iris 1 BathRoom_Object1");
  d.advance(1.0);
  ASSERT_EQ(d.layerClass(), "BathRoom_Object1");
  EXPECT_TRUE(BVObj1);
  EXPECT_FALSE(BVObj2 || BVObj3 || BVObj4);
  EXPECT_EQ(nextPrevCount, 0);

  // --- the bath tub ------------------------------------------------------------------------------
  Finger tub(d, true);
  auto* bath = dynamic_cast<BathRoom_Object1*>(d.layer());
  ASSERT_NE(bath, nullptr);
  d.advance(2.0);
  EXPECT_TRUE(d.played("LET'S CLEAN THE BATH ROOM PLEASE.mp3"));
  EXPECT_TRUE(d.played("PUT ON SOME GEL TO CLEAN IT .mp3"));
  EXPECT_EQ(bath->currentStep(), 1);
  shot(d, "1-tub-start");

  // Step 1: the gel bottle onto the sponge in the girl's hand.
  d.clearEvents();
  playTubGel(d);
  EXPECT_EQ(bath->currentStep(), 2);
  d.advance(2.3);
  EXPECT_EQ(d.soundsPlayed(), (std::vector<std::string>{"Tap Button.mp3", "shampoo  drop.mp3",
                                                        "shampoo  drop.mp3", "shampoo  drop.mp3",
                                                        "particleSound.mp3", "VERY GOOD .mp3"}));

  // Step 2: the sponge over all 88 checkpoints.
  playTubSponge(d);
  EXPECT_TRUE(d.played("sponge rub.mp3"));
  EXPECT_EQ(bath->checkpointSet().flaggedCount(), 0u) << "cleared at the end of the sponge step";
  EXPECT_EQ(bath->spongeDirtLayer()->clearCount(), 1);
  shot(d, "1-tub-scrubbed");

  // Step 3: the shower over the same 88 points.
  playTubShower(d);
  EXPECT_EQ(bath->currentStep(), 3);
  EXPECT_TRUE(d.played("Shower.mp3"));
  EXPECT_TRUE(d.played("WASH THE BATH TUB .mp3"));
  EXPECT_EQ(bath->showerDirtLayer()->clearCount(), 1);
  d.advance(1.0);
  EXPECT_TRUE(d.played("completion particle.mp3"));
  EXPECT_TRUE(d.played("NICE IT'S SPARKLING .mp3") || d.played("IT'S READY TO BE USED .mp3"));
  shot(d, "1-tub-end");

  // The sub-next arrow leads to the wash basin through the 1.5 s iris.
  tub.tap(kSubNextSqueezed);
  EXPECT_EQ(d.events("transition").back().details, "iris 1.5 BathRoom_Object2");
  d.advance(1.6);
  ASSERT_EQ(d.layerClass(), "BathRoom_Object2");
  shot(d, "2-basin-start");
  EXPECT_TRUE(BVObj2);
  EXPECT_FALSE(BVObj1);

  // --- the wash basin ----------------------------------------------------------------------------
  Finger basin(d, true);
  auto* wash = dynamic_cast<BathRoom_Object2*>(d.layer());
  ASSERT_NE(wash, nullptr);
  playBasinSponge(d);
  EXPECT_TRUE(d.played("LET'S CLEAN THE WASH BASIN .mp3"));
  d.advance(0.5);
  EXPECT_TRUE(d.played("VERY GOOD SCRUB IT WELL .mp3"));
  EXPECT_EQ(wash->currentStep(), 2);
  playBasinShower(d);
  d.advance(1.0);
  EXPECT_TRUE(d.played("LOOK IT'S SO CLEAN NOW .mp3"));
  shot(d, "2-basin-end");
  basin.tap(kSubNextSqueezed);
  EXPECT_EQ(d.events("transition").back().details, "iris 1.5 Phase1_ToiletView");
  d.advance(1.6);
  ASSERT_EQ(d.layerClass(), "Phase1_ToiletView");
  shot(d, "3-toilet-start");
  EXPECT_TRUE(BVObj3);

  // --- the toilet --------------------------------------------------------------------------------
  Finger bowl(d, false);
  auto* toilet = dynamic_cast<Phase1_ToiletView*>(d.layer());
  ASSERT_NE(toilet, nullptr);
  EXPECT_TRUE(d.played("TIME TO WASH THE TOILET AREA .mp3"));
  playToiletPour(d);
  EXPECT_TRUE(d.played("POUR SOME LIQUID IN IT .mp3"));
  EXPECT_TRUE(d.played("liquid pour.mp3"));
  EXPECT_EQ(toilet->toiletStep(), Phase1_ToiletView::kPoured);
  EXPECT_EQ(toilet->coverLayer()->clearCount(), 1);
  d.frames(1);
  shot(d, "3-toilet-poured");
  playToiletBrush(d);
  EXPECT_TRUE(d.played("CLEAN IT WITH THE BRUSH .mp3"));
  EXPECT_TRUE(d.played("brush.mp3"));
  EXPECT_EQ(toilet->toiletStep(), Phase1_ToiletView::kClean);
  EXPECT_TRUE(d.played("VERY NCIE .mp3"));
  d.advance(1.1);
  EXPECT_TRUE(d.played("PARTICLE.mp3"));
  shot(d, "3-toilet-end");
  bowl.tap(kToiletSubNext);
  EXPECT_EQ(d.events("transition").back().details, "iris 1.5 Phase1_BathroomClean");
  d.advance(1.6);
  ASSERT_EQ(d.layerClass(), "Phase1_BathroomClean");
  shot(d, "4-floor-start");
  EXPECT_TRUE(BVObj4);

  // --- the floor ---------------------------------------------------------------------------------
  Finger floor(d, false);
  auto* mopping = dynamic_cast<Phase1_BathroomClean*>(d.layer());
  ASSERT_NE(mopping, nullptr);
  EXPECT_TRUE(d.played("LET'S CLEAN THE FLOOR OF THE BATH ROOM .mp3"));
  playFloorWipe(d, 42);
  EXPECT_TRUE(d.played("USE THE MOPE TO CLEAN THE FLOOR .mp3"));
  EXPECT_TRUE(d.played("mop sweep.mp3"));
  EXPECT_EQ(mopping->dirtPoints().size(), 5u);
  EXPECT_EQ(mopping->floorStep(), Phase1_BathroomClean::kMopping);
  shot(d, "4-floor-wiped");
  floor.move({500, 500});  // the move that finds five left
  EXPECT_EQ(mopping->floorStep(), Phase1_BathroomClean::kClean);
  EXPECT_TRUE(d.played("WELL DONE .mp3"));
  floor.up({500, 500});
  d.advance(3.1);
  EXPECT_TRUE(d.played("YOU DID A GREAT JOB .mp3"));
  shot(d, "4-floor-end");

  // The Level button pulses and returns to the level screen.
  floor.tap(kFixedLevel);
  d.advance(0.6);
  EXPECT_EQ(d.layerClass(), "LevelScreen");

  // Each link of the chain: the iris runs 1.5 s from its start to the new scene's own start.
  const std::vector<std::string> chain = {"BathRoom_Object2", "Phase1_ToiletView",
                                          "Phase1_BathroomClean"};
  for (const std::string& target : chain) {
    double started = -1, shown = -1;
    for (const auto& e : d.events()) {
      if (started < 0 && e.kind == "transition" && e.details == "iris 1.5 " + target) started = e.time;
      if (started >= 0 && shown < 0 && e.kind == "scene" && e.details == target) shown = e.time;
    }
    ASSERT_GE(started, 0) << target;
    EXPECT_NEAR(shown - started, 1.5, 1.5 / 60) << target;
  }
  EXPECT_EQ(d.hostMethods().empty(), false);
}

}  // namespace
}  // namespace bathroom_test
