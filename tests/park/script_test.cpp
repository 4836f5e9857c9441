// scripts/park.script run through the game executable's script runner, as CI runs it: level 8
// from launch to the level screen again, with its own expect lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/script_run.h"

namespace {

TEST(Park, ScriptPlaysLevel8FromLaunchToTheLevelScreen) {
  auto run = testsupport::runScript(testsupport::sourceDir() + "/scripts/park.script");
  ASSERT_EQ(run.code, 0) << run.tail(4000) << run.err;

  const std::vector<std::string> transitions = run.details("transition");
  const std::vector<std::string> road = {"iris 1 phase_3_clean_view", "fade 0.1 LevelScreen"};
  ASSERT_GE(transitions.size(), road.size());
  EXPECT_EQ(std::vector<std::string>(transitions.end() - road.size(), transitions.end()), road);
  const std::vector<std::string> screens = run.details("analytics");
  EXPECT_NE(std::find(screens.begin(), screens.end(), "\"Snugloft :: phase_3_clean_view\""),
            screens.end());

  // Twelve step bursts, one level burst.
  int bursts = 0, levelBursts = 0;
  for (const std::string& s : run.details("sound")) {
    bursts += s.find("\"particleSound.mp3\"") != std::string::npos;
    levelBursts += s.find("\"PARTICLE.mp3\"") != std::string::npos;
  }
  EXPECT_EQ(bursts, 12);
  EXPECT_EQ(levelBursts, 1);
}

}  // namespace
