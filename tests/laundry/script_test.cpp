// scripts/laundry.script through the snugloft script runner, as CI runs it: launch, the level
// screen's tenth icon, the washing, drying and ironing by touches alone, and the Level button
// back to the level screen, with the screenshots of each scene at its start and end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/script_run.h"

namespace {

TEST(LaundryLevel, ScriptPlaysLevel10FromLaunchToTheLevelScreen) {
  namespace fs = std::filesystem;
  const fs::path work = fs::temp_directory_path() / ("snug-laundry-" + std::to_string(getpid()));
  auto run =
      testsupport::runScript(testsupport::sourceDir() + "/scripts/laundry.script", work.string());
  ASSERT_EQ(run.code, 0) << run.tail(4000) << run.err;

  const std::vector<std::string> transitions = run.details("transition");
  ASSERT_GE(transitions.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(transitions.end() - 4, transitions.end()),
            (std::vector<std::string>{"iris 1 Phase3_WashView", "iris 1.5 Phase3_DryCloth",
                                      "iris 1.5 Phase3_IronView", "fade 0.1 LevelScreen"}));
  const std::vector<std::string> screens = run.details("analytics");
  ASSERT_GE(screens.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(screens.end() - 4, screens.end()),
            (std::vector<std::string>{
                "\"Snugloft :: Phase3_WashView\"", "\"Snugloft :: Phase3_DryCloth\"",
                "\"Snugloft :: Phase3_IronView\"", "\"Snugloft :: LevelScreen\""}));
  int sorted = 0, hung = 0;
  for (const std::string& line : run.lines) {
    sorted += line.find("\"put sound.mp3\"") != std::string::npos;
    hung += line.find("\"Cloth clip.mp3\"") != std::string::npos;
  }
  EXPECT_EQ(sorted, 13);
  EXPECT_EQ(hung, 7);
  for (const char* shot :
       {"laundry_wash_start.png", "laundry_wash_sorted.png", "laundry_wash_end.png",
        "laundry_dry_start.png", "laundry_dry_end.png", "laundry_iron_start.png",
        "laundry_iron_stroke.png", "laundry_iron_third.png", "laundry_iron_end.png"})
    EXPECT_GT(fs::exists(work / shot) ? fs::file_size(work / shot) : 0u, 1000u) << shot;
  fs::remove_all(work);
}

}  // namespace
