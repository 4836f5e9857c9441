// scripts/road.script run through the game executable's script runner, as CI runs it: level 11
// from launch to the level screen again, with its own expect lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/script_run.h"

namespace {

TEST(Road, ScriptPlaysLevel11FromLaunchToTheLevelScreen) {
  auto run = testsupport::runScript(testsupport::sourceDir() + "/scripts/road.script");
  ASSERT_EQ(run.code, 0) << run.tail(4000) << run.err;

  const std::vector<std::string> transitions = run.details("transition");
  const std::vector<std::string> road = {"iris 1 Phase6_roadClean", "fade 0.1 LevelScreen"};
  ASSERT_GE(transitions.size(), road.size());
  EXPECT_EQ(std::vector<std::string>(transitions.end() - road.size(), transitions.end()), road);
  const std::vector<std::string> screens = run.details("analytics");
  EXPECT_NE(std::find(screens.begin(), screens.end(), "\"Snugloft :: Phase6_roadClean\""),
            screens.end());

  // The level's burst once, the truck's loop stopped with it.
  const std::vector<std::string> sounds = run.details("sound");
  EXPECT_EQ(std::count_if(sounds.begin(), sounds.end(), [](const std::string& s) {
              return s.find("\"PARTICLE.mp3\"") != std::string::npos;
            }),
            1);
  std::string machineId;
  for (const std::string& s : sounds)
    if (s.find("\"Road sweeper.mp3\" loop") != std::string::npos)
      machineId = s.substr(5, s.find(' ', 5) - 5);   // "play ID ..."
  ASSERT_FALSE(machineId.empty());
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "stop " + machineId), sounds.end());
}

}  // namespace
