// scripts/bookroom.script run through the game executable's script runner, as CI runs it: from
// launch through the shoe room's sub-next arrow into the book room, its five tasks and back, the
// finished room storing its key, and out by its Level button; with the screenshots of the floor
// and the window along the way.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/script_run.h"

namespace {

TEST(BookRoom, ScriptPlaysLevel6sSecondRoomFromLaunchThroughItsFiveTasksToItsEnd) {
  namespace fs = std::filesystem;
  const fs::path work = fs::temp_directory_path() / ("snug-bookroom-" + std::to_string(getpid()));
  auto run = testsupport::runScript(testsupport::sourceDir() + "/scripts/bookroom.script",
                                    work.string());
  ASSERT_EQ(run.code, 0) << run.tail(4000) << run.err;

  // Into level 6 through the iris; hubs and tasks without one; out by the fade.
  EXPECT_EQ(run.details("transition"),
            (std::vector<std::string>{"iris 1 LevelScreen", "iris 1 shoes_backview", "fade 0.1 LevelScreen"}))
      << run.tail();
  std::vector<std::string> scenes;
  for (const std::string& s : run.details("scene"))
    if (scenes.empty() || scenes.back() != s) scenes.push_back(s);
  const std::vector<std::string> rooms = {
      "shoes_backview", "book_backview",    "Book_area",     "book_backview",
      "dust_view",      "book_backview",    "dvd_view",      "book_backview",
      "floor_cleanview", "book_backview",   "window_cleanview", "book_backview",
      "LevelScreen"};
  ASSERT_GE(scenes.size(), rooms.size());
  EXPECT_EQ(std::vector<std::string>(scenes.end() - rooms.size(), scenes.end()), rooms);
  int stored = 0;
  for (const std::string& kv : run.details("kv")) stored += kv == "\"Completlevel_2\" int 6";
  EXPECT_EQ(stored, 1) << "written by the one build that found the room finished";
  for (const char* shot :
       {"bookroom_floor_start.png", "bookroom_floor_half.png", "bookroom_floor_end.png",
        "bookroom_window_start.png", "bookroom_window_baked.png", "bookroom_window_half.png",
        "bookroom_window_end.png", "bookroom_hub_done.png"})
    EXPECT_GT(fs::exists(work / shot) ? fs::file_size(work / shot) : 0u, 1000u) << shot;
  fs::remove_all(work);
}

}  // namespace
