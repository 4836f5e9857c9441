// scripts/bedroom.script run through the game executable's script runner, as CI runs it: the
// whole level from launch to the level screen again, with its own expect lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/script_run.h"

namespace {

TEST(Bedroom, ScriptPlaysLevel5FromLaunchToTheLevelScreen) {
  auto run = testsupport::runScript(testsupport::sourceDir() + "/scripts/bedroom.script");
  ASSERT_EQ(run.code, 0) << run.tail(4000) << run.err;

  // The chain in order, each link through the 1.5 s iris, and the way back by a 0.1 s fade.
  const std::vector<std::string> transitions = run.details("transition");
  const std::vector<std::string> chain = {
      "iris 1 BedRoom_RoomObject1", "iris 1.5 BedRoom_WindowClean2", "iris 1.5 BedRoom_TableClean3",
      "iris 1.5 BedRoom_RoomClean4", "fade 0.1 LevelScreen"};
  ASSERT_GE(transitions.size(), chain.size());
  EXPECT_EQ(std::vector<std::string>(transitions.end() - chain.size(), transitions.end()), chain);
}

}  // namespace
