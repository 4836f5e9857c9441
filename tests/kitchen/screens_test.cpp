// Screenshots of each view at its start and end, for a look by eye (written when
// SNUG_KITCHEN_SHOTS names a folder; the test only checks that they can be taken).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/kitchen/kitchen_play.h"

namespace kitchen_test {
namespace {

std::string shotPath(const std::string& name) {
  const char* dir = std::getenv("SNUG_KITCHEN_SHOTS");
  return dir && *dir ? std::string(dir) + "/" + name : "";
}

void shoot(eng::testing::Driver& d, const std::string& name) {
  const std::string path = shotPath(name);
  if (path.empty()) return;
  EXPECT_TRUE(d.saveScreenshot(path)) << path;
}

TEST_F(KitchenTest, ScreenshotsOfTheFirstView) {
  start(false);
  shoot(driver, "kitchen_first_start.png");
  play.dropAll();
  driver.advance(1.2);
  shoot(driver, "kitchen_first_end.png");
  EXPECT_TRUE(kitchen()->vesselsDone);
}

TEST_F(KitchenTest, ScreenshotsOfTheDishWashing) {
  startDishWash();
  shoot(driver, "dishwash_start.png");
  play.dishDown(kHandGrip);
  for (int i = 0; i < 6; ++i) play.dishMove(spongeOver(dishPoints(dish(), 0)[i]));
  shoot(driver, "dishwash_scrubbing.png");
  play.dishUp(kHandGrip);
  play.washAll();
  driver.advance(3.2);
  shoot(driver, "dishwash_end.png");
  EXPECT_EQ(dish()->washStep, 14);
}

// The pan scrubbed: the shower held over the sink, its strip seen below the hand's palm.
TEST_F(KitchenTest, ScreenshotOfTheShowerHeld) {
  startDishWash();
  play.scrub(0);
  driver.advance(0.2);
  play.dishDown(kHandGrip);
  for (int i = 0; i < 10; ++i) play.dishMove(kShowerOverSink + Vec2(float(i % 2) * 2, 0));
  shoot(driver, "dishwash_shower_held.png");
  EXPECT_TRUE(dish()->showerHeld);
}

TEST_F(KitchenTest, ScreenshotsOfTheSecondView) {
  start(true);
  driver.advance(0.5);
  shoot(driver, "kitchen_second_start.png");
  play.down(play.towelPoint());
  play.wipeOver(std::vector<Vec2>(kStandPoints.begin(), kStandPoints.begin() + 12));
  shoot(driver, "kitchen_second_wiping.png");
  play.wipeOver(kStandPoints);
  play.wipeOver(kTablePoints);
  play.up({500, 100});
  driver.advance(3.0);
  shoot(driver, "kitchen_second_end.png");
  EXPECT_TRUE(kitchen()->wipingDone);
}

}  // namespace
}  // namespace kitchen_test
