// scripts/pool.script run through the game executable's script runner, as CI runs it: level 9
// from launch through its three stages to the level screen again, with its own expect lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/script_run.h"

namespace {

TEST(Pool, ScriptPlaysLevel9FromLaunchToTheLevelScreen) {
  auto run = testsupport::runScript(testsupport::sourceDir() + "/scripts/pool.script");
  ASSERT_EQ(run.code, 0) << run.tail(4000) << run.err;

  // The road in order: the iris into the pool, the Level button's fade back.
  const std::vector<std::string> transitions = run.details("transition");
  const std::vector<std::string> road = {"iris 1 Swiming_Pool_Clening_View_part_2",
                                         "fade 0.1 LevelScreen"};
  ASSERT_GE(transitions.size(), road.size());
  EXPECT_EQ(std::vector<std::string>(transitions.end() - road.size(), transitions.end()), road);
  const std::vector<std::string> screens = run.details("analytics");
  EXPECT_NE(std::find(screens.begin(), screens.end(),
                      "\"Snugloft :: Swiming_Pool_Clening_View_part_2\""),
            screens.end());
  const std::vector<std::string> hosts = run.details("host");
  EXPECT_NE(std::find_if(hosts.begin(), hosts.end(),
                         [](const std::string& h) { return h.find("showInterstitialAd") != std::string::npos; }),
            hosts.end());
}

}  // namespace
