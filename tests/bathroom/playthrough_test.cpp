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

namespace bathroom_test {
namespace {

// With SNUG_SHOTS_DIR set, saves the running scene as <dir>/bathroom-<name>.png (for checking by
// eye); otherwise does nothing.
void shot(eng::testing::Driver& d, const std::string& name) {
  const char* dir = std::getenv("SNUG_SHOTS_DIR");
  if (dir && *dir) {
    EXPECT_TRUE(d.saveScreenshot(std::string(dir) + "/bathroom-" + name + ".png"));
  }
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
  tub.down(kTubBottle);
  for (int i = 1; i <= 12; ++i) tub.move(kTubBottle + (kTubDropFinger - kTubBottle) * (i / 12.0f));
  tub.up(kTubDropFinger);
  EXPECT_EQ(bath->currentStep(), 2);
  d.advance(2.3);
  EXPECT_TRUE(d.played("shampoo  drop.mp3"));
  EXPECT_TRUE(d.played("VERY GOOD .mp3"));
  EXPECT_TRUE(d.played("particleSound.mp3"));

  // Step 2: the sponge over all 88 checkpoints.
  tub.down(kTubSpongePick);
  std::vector<Vec2> path(std::begin(kTubPoints), std::end(kTubPoints));
  path.push_back(kTubPoints[0]);  // the last point is tested on the move that leaves it
  tub.moveThrough(path);
  EXPECT_TRUE(d.played("sponge rub.mp3"));
  EXPECT_EQ(bath->checkpointSet().flaggedCount(), 0u) << "cleared at the end of the sponge step";
  tub.up(path.back());
  shot(d, "1-tub-scrubbed");
  d.advance(1.0);
  EXPECT_EQ(bath->currentStep(), 3);

  // Step 3: the shower over the same 88 points.
  tub.down(kShowerGrip);
  EXPECT_TRUE(d.played("Shower.mp3"));
  auto fingers = fingersFor(kTubPoints, 88, kTubWaterOffset, -120);
  fingers.push_back(fingers.front());
  tub.moveThrough(fingers);
  tub.up(fingers.back());
  d.advance(1.0);
  EXPECT_TRUE(d.played("completion particle.mp3"));
  EXPECT_TRUE(d.played("NICE IT'S SPARKLING .mp3") || d.played("IT'S READY TO BE USED .mp3"));
  shot(d, "1-tub-end");

  // The sub-next arrow leads to the wash basin through the 1.5 s iris.
  tub.tap(kSubNextSqueezed);
  EXPECT_EQ(d.events("transition").back().details, "iris 1.5 BathRoom_Object2");
  d.advance(1.6);
  ASSERT_EQ(d.layerClass(), "BathRoom_Object2");
  EXPECT_TRUE(BVObj2);
  EXPECT_FALSE(BVObj1);

  // --- the wash basin ----------------------------------------------------------------------------
  Finger basin(d, true);
  auto* wash = dynamic_cast<BathRoom_Object2*>(d.layer());
  ASSERT_NE(wash, nullptr);
  d.advance(2.0);
  EXPECT_TRUE(d.played("LET'S CLEAN THE WASH BASIN .mp3"));
  shot(d, "2-basin-start");
  basin.down(kBasinSponge);
  std::vector<Vec2> basinPath(std::begin(kBasinPoints), std::end(kBasinPoints));
  basinPath.push_back(kBasinPoints[0]);
  basin.moveThrough(basinPath);
  basin.up(basinPath.back());
  d.advance(0.5);
  EXPECT_TRUE(d.played("VERY GOOD SCRUB IT WELL .mp3"));
  d.advance(0.5);
  EXPECT_EQ(wash->currentStep(), 2);
  basin.down(kShowerGrip);
  auto basinFingers = fingersFor(kBasinPoints, 76, kBasinWaterOffset, -120);
  basinFingers.push_back(basinFingers.front());
  basin.moveThrough(basinFingers);
  basin.up(basinFingers.back());
  d.advance(1.0);
  EXPECT_TRUE(d.played("LOOK IT'S SO CLEAN NOW .mp3"));
  shot(d, "2-basin-end");
  basin.tap(kSubNextSqueezed);
  EXPECT_EQ(d.events("transition").back().details, "iris 1.5 Phase1_ToiletView");
  d.advance(1.6);
  ASSERT_EQ(d.layerClass(), "Phase1_ToiletView");
  EXPECT_TRUE(BVObj3);

  // --- the toilet --------------------------------------------------------------------------------
  Finger bowl(d, false);
  auto* toilet = dynamic_cast<Phase1_ToiletView*>(d.layer());
  ASSERT_NE(toilet, nullptr);
  EXPECT_TRUE(d.played("TIME TO WASH THE TOILET AREA .mp3"));
  d.advance(2.2);
  EXPECT_EQ(toilet->toiletStep(), Phase1_ToiletView::kBottleResting);
  shot(d, "3-toilet-start");
  bowl.down(kToiletBottle);
  EXPECT_TRUE(d.played("POUR SOME LIQUID IN IT .mp3"));
  bowl.moveThrough(fingersFor(kPourPoints, 17, kPourOffset));
  EXPECT_EQ(toilet->toiletStep(), Phase1_ToiletView::kPoured);
  d.frames(1);
  shot(d, "3-toilet-poured");
  bowl.up(kToiletBottle);
  d.advance(2.2);
  EXPECT_EQ(toilet->toiletStep(), Phase1_ToiletView::kBrushResting);
  bowl.down(kToiletBrush);
  EXPECT_TRUE(d.played("CLEAN IT WITH THE BRUSH .mp3"));
  bowl.moveThrough(fingersFor(kBrushPoints, 42, kBrushOffset));
  EXPECT_EQ(toilet->toiletStep(), Phase1_ToiletView::kClean);
  EXPECT_TRUE(d.played("VERY NCIE .mp3"));
  bowl.up(kToiletBrush);
  d.advance(1.1);
  EXPECT_TRUE(d.played("PARTICLE.mp3"));
  shot(d, "3-toilet-end");
  bowl.tap(kToiletSubNext);
  EXPECT_EQ(d.events("transition").back().details, "iris 1.5 Phase1_BathroomClean");
  d.advance(1.6);
  ASSERT_EQ(d.layerClass(), "Phase1_BathroomClean");
  EXPECT_TRUE(BVObj4);

  // --- the floor ---------------------------------------------------------------------------------
  Finger floor(d, false);
  auto* mopping = dynamic_cast<Phase1_BathroomClean*>(d.layer());
  ASSERT_NE(mopping, nullptr);
  EXPECT_TRUE(d.played("LET'S CLEAN THE FLOOR OF THE BATH ROOM .mp3"));
  d.advance(2.1);
  shot(d, "4-floor-start");
  floor.down(kMop);
  EXPECT_TRUE(d.played("USE THE MOPE TO CLEAN THE FLOOR .mp3"));
  auto wipes = fingersFor(kFloorPoints, 42, kWipeOffset);
  floor.moveThrough(wipes);
  shot(d, "4-floor-wiped");
  EXPECT_EQ(mopping->dirtPoints().size(), 5u);
  EXPECT_EQ(mopping->floorStep(), Phase1_BathroomClean::kMopping);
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
  EXPECT_EQ(d.hostMethods().empty(), false);
}

}  // namespace
}  // namespace bathroom_test
