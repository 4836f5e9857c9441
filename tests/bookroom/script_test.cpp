// scripts/bookroom.script run through the game executable's script runner, as CI runs it: from
// launch through the shoe room's sub-next arrow into the book room, its three tasks and back,
// and out by its Level button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/script_run.h"

namespace {

TEST(BookRoom, ScriptPlaysLevel6sSecondRoomFromLaunchThroughItsThreeTasks) {
  auto run = testsupport::runScript(testsupport::sourceDir() + "/scripts/bookroom.script");
  ASSERT_EQ(run.code, 0) << run.tail(4000) << run.err;

  // Into level 6 through the iris; hubs and tasks without one; out by the fade.
  EXPECT_EQ(run.details("transition"),
            (std::vector<std::string>{"iris 1 LevelScreen", "iris 1 shoes_backview", "fade 0.1 LevelScreen"}))
      << run.tail();
  std::vector<std::string> scenes;
  for (const std::string& s : run.details("scene"))
    if (scenes.empty() || scenes.back() != s) scenes.push_back(s);
  const std::vector<std::string> rooms = {"shoes_backview", "book_backview", "Book_area",
                                          "book_backview",  "dust_view",     "book_backview",
                                          "dvd_view",       "book_backview", "LevelScreen"};
  ASSERT_GE(scenes.size(), rooms.size());
  EXPECT_EQ(std::vector<std::string>(scenes.end() - rooms.size(), scenes.end()), rooms);
}

}  // namespace
