// scripts/tools.script run through the game executable's script runner, as CI runs it: level 7
// from launch through the tool wall, the bulb scene and the floor scene (with its bucket) to the
// level screen again, with its own expect lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/script_run.h"

namespace {

TEST(Tools, ScriptPlaysLevel7FromLaunchToTheLevelScreen) {
  auto run = testsupport::runScript(testsupport::sourceDir() + "/scripts/tools.script");
  ASSERT_EQ(run.code, 0) << run.tail(4000) << run.err;

  // The road in order: the iris into the wall, the two 1.0 s fades, the Level button's fade.
  const std::vector<std::string> transitions = run.details("transition");
  const std::vector<std::string> road = {"iris 1 Phase3_Jigsaw", "fade 1 Phase3_BulbView",
                                         "fade 1 Floor_Cleaning", "fade 0.1 LevelScreen"};
  ASSERT_GE(transitions.size(), road.size());
  EXPECT_EQ(std::vector<std::string>(transitions.end() - road.size(), transitions.end()), road);
  const std::vector<std::string> screens = run.details("analytics");
  for (const char* layer : {"\"Snugloft :: Phase3_ToolCleanerView\"", "\"Snugloft :: Phase3_BucketView\""})
    EXPECT_NE(std::find(screens.begin(), screens.end(), layer), screens.end()) << layer;
}

}  // namespace
