// scripts/repair.script through the snugloft script runner, as CI runs it: launch, the level
// screen's fourth icon, the six repairs by touches alone (the book opened and closed, then
// opened again to fill, brush, place a sticker, take a photo and press done), and the Level
// button back to the level screen, with the screenshots of the room, its pop-ups and the book.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/repair/repair_play.h"
#include "tests/support/script_run.h"

namespace {

TEST(RepairLevel, ScriptPlaysLevel4FromLaunchToTheLevelScreen) {
  namespace fs = std::filesystem;
  const fs::path work = fs::temp_directory_path() / ("snug-repair-" + std::to_string(getpid()));
  const fs::path data = work / "data";
  auto run = testsupport::runScript(testsupport::sourceDir() + "/scripts/repair.script", work.string(),
                                    "--data-dir '" + data.string() + "'");
  ASSERT_EQ(run.code, 0) << run.tail(4000) << run.err;

  const std::vector<std::string> transitions = run.details("transition");
  ASSERT_GE(transitions.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(transitions.end() - 2, transitions.end()),
            (std::vector<std::string>{"iris 1 Phase3", "fade 0.1 LevelScreen"}));
  const std::vector<std::string> screens = run.details("analytics");
  ASSERT_GE(screens.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(screens.end() - 6, screens.end()),
            (std::vector<std::string>{
                "\"Snugloft :: Phase3\"", "\"Snugloft :: phase3_paint_view\"",
                "\"Snugloft :: phase_3_wire_part\"", "\"Snugloft :: phase_3_wire_part\"",
                "\"Snugloft :: phase3_window_part\"", "\"Snugloft :: LevelScreen\""}));
  // One praise for each part of the bed, each lamp, the gas, the colour and the window.
  int praise = 0;
  for (const std::string& line : run.lines)
    for (const char* voice : repair_test::kPraise)
      praise += line.find(std::string("\"") + voice + "\"") != std::string::npos;
  EXPECT_EQ(praise, 7);
  for (const char* shot : {"repair_room_start.png", "repair_wire_open.png", "repair_wire_end.png",
                           "repair_glass_open.png", "repair_glass_end.png",
                           "repair_room_after_step_5.png", "repair_book_open.png",
                           "repair_book_picker.png", "repair_book_painted.png",
                           "repair_book_sticker.png", "repair_book_photo.png", "repair_frame.png"})
    EXPECT_TRUE(fs::exists(work / shot)) << shot;
  EXPECT_TRUE(fs::exists(data / "Image_Save.png")) << "done saved the picture";
  fs::remove_all(work);
}

}  // namespace
