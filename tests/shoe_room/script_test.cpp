// scripts/shoe_room.script run through the game executable's script runner, as CI runs it: the
// first room of level 6 from launch through both tasks to the book room and the level screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/script_run.h"

namespace {

TEST(ShoeRoom, ScriptPlaysLevel6sFirstRoomFromLaunchToTheBookRoomAndBack) {
  auto run = testsupport::runScript(testsupport::sourceDir() + "/scripts/shoe_room.script");
  ASSERT_EQ(run.code, 0) << run.tail(4000) << run.err;

  // Into the room through the iris, hub and tasks without one, and back by the fade.
  const std::vector<std::string> transitions = run.details("transition");
  const std::vector<std::string> road = {"iris 1 shoes_backview", "fade 0.1 LevelScreen"};
  ASSERT_GE(transitions.size(), road.size());
  EXPECT_EQ(std::vector<std::string>(transitions.end() - road.size(), transitions.end()), road);
  std::vector<std::string> scenes;
  for (const std::string& s : run.details("scene"))
    if (scenes.empty() || scenes.back() != s) scenes.push_back(s);
  const std::vector<std::string> rooms = {"shoes_backview", "shoes_view",    "shoes_backview",
                                          "sofa_cleanview", "shoes_backview", "book_backview",
                                          "LevelScreen"};
  ASSERT_GE(scenes.size(), rooms.size());
  EXPECT_EQ(std::vector<std::string>(scenes.end() - rooms.size(), scenes.end()), rooms);
}

}  // namespace
