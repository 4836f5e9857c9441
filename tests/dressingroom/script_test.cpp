// scripts/dressingroom.script run through the game executable's script runner, as CI runs it:
// from launch through the shoe room's and the book room's sub-next arrows into the dressing
// room, its four tasks and back, the finished room's key, and out by its Level button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/script_run.h"

namespace {

TEST(DressingRoom, ScriptPlaysLevel6sThirdRoomFromLaunchThroughItsFourTasks) {
  auto run = testsupport::runScript(testsupport::sourceDir() + "/scripts/dressingroom.script");
  ASSERT_EQ(run.code, 0) << run.tail(4000) << run.err;

  // Into level 6 through the iris; hubs and tasks without one; out by the fade.
  EXPECT_EQ(run.details("transition"),
            (std::vector<std::string>{"iris 1 LevelScreen", "iris 1 shoes_backview", "fade 0.1 LevelScreen"}))
      << run.tail();
  std::vector<std::string> scenes;
  for (const std::string& s : run.details("scene"))
    if (scenes.empty() || scenes.back() != s) scenes.push_back(s);
  const std::vector<std::string> rooms = {
      "shoes_backview", "book_backview",  "cloth_backview",   "cloth_view",     "cloth_backview",
      "bed_cloth_view", "cloth_backview", "mirror_cleanview", "cloth_backview", "mirror_view",
      "cloth_backview", "LevelScreen"};
  ASSERT_GE(scenes.size(), rooms.size());
  EXPECT_EQ(std::vector<std::string>(scenes.end() - rooms.size(), scenes.end()), rooms);
  // The room's key is written once, when the finished room celebrates.
  std::vector<std::string> keys;
  for (const std::string& k : run.details("kv"))
    if (k.rfind("\"Completlevel_3\"", 0) == 0) keys.push_back(k);
  EXPECT_EQ(keys, std::vector<std::string>{"\"Completlevel_3\" int 7"});
}

}  // namespace
