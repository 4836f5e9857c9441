// scripts/title-road.script through the script runner, as the README tells a player to run it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/script_run.h"

TEST(TitleRoadScript, PlaysThroughTheRunner) {
  namespace fs = std::filesystem;
  // The process id keeps test processes running side by side out of each other's folder.
  const fs::path work = fs::temp_directory_path() / ("snug-title-road-" + std::to_string(getpid()));
  // Creates the work folder and the data folder inside it in one call.
  fs::create_directories(work / "data");
  auto run = testsupport::runScript(testsupport::sourceDir() + "/scripts/title-road.script",
                                    work.string(), "--data-dir '" + (work / "data").string() + "'");
  EXPECT_EQ(run.code, 0) << run.tail() << run.err;

  // The event log names the road's scenes in order.
  std::vector<std::string> scenes;
  // Neighbouring repeats of a class collapse into one entry, so the list shows changes of screen;
  // a later return to the same screen still counts.
  for (const std::string& cls : run.details("scene"))
    if (scenes.empty() || scenes.back() != cls) scenes.push_back(cls);
  EXPECT_EQ(scenes, (std::vector<std::string>{"SplashScreen", "MainScreen", "LevelScreen",
                                              "Phase3_Jigsaw", "LevelScreen", "Phase3",
                                              "LevelScreen", "MainScreen", "LevelScreen",
                                              "MainScreen"}));
  EXPECT_NE(run.out.find("analytics \"Snugloft :: Phase3_Jigsaw\""), std::string::npos);
  for (const char* shot : {"title.png", "level-page-1.png", "level-page-2.png"})
    EXPECT_TRUE(fs::exists(work / shot)) << shot;
  // The checks above are all EXPECTs, which don't end the test, so the folder is removed even
  // after one fails.
  fs::remove_all(work);
}
