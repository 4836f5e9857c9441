// scripts/aquarium.script through the snugloft script runner: launch, the level screen's second
// icon, the five steps by touches alone, and the Level button back to the level screen.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/script_run.h"

namespace {

TEST(AquariumLevel, ScriptPlaysLevelTwoFromLaunchBackToTheLevelScreen) {
  auto run = testsupport::runScript(testsupport::sourceDir() + "/scripts/aquarium.script");
  ASSERT_EQ(run.code, 0) << run.tail() << run.err;
  auto scenes = run.details("scene");
  auto transitions = run.details("transition");
  EXPECT_NE(std::find(scenes.begin(), scenes.end(), "AquariumCleanView"), scenes.end());
  EXPECT_NE(std::find(transitions.begin(), transitions.end(), "fade 0.1 LevelScreen"),
            transitions.end());
}

}  // namespace
