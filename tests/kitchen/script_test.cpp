// scripts/kitchen.script through the script runner: level 1 from launch to the level screen
// again, its expect lines on the scenes and the voices, and a screenshot of each view at its
// start and end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/script_run.h"

namespace fs = std::filesystem;

namespace {

TEST(KitchenScript, PlaysLevelOneFromLaunchBackToTheLevelScreen) {
  // The shots land in the working folder: run in a fresh one.
  const fs::path work = fs::temp_directory_path() / ("snug-kitchen-" + std::to_string(getpid()));
  auto run = testsupport::runScript(testsupport::sourceDir() + "/scripts/kitchen.script",
                                    work.string());
  ASSERT_EQ(run.code, 0) << run.tail(2000) << run.err;

  std::vector<std::string> scenes;
  for (const std::string& cls : run.details("scene"))
    if (scenes.empty() || scenes.back() != cls) scenes.push_back(cls);
  EXPECT_EQ(scenes, (std::vector<std::string>{"SplashScreen", "MainScreen", "LevelScreen",
                                              "KitchenView", "DishWashView", "KitchenView",
                                              "LevelScreen"}));
  for (const char* shot : {"kitchen_first_view_start.png", "kitchen_first_view_end.png",
                           "dish_washing_start.png", "dish_washing_end.png",
                           "kitchen_second_view_start.png", "kitchen_second_view_end.png"})
    EXPECT_GT(fs::exists(work / shot) ? fs::file_size(work / shot) : 0u, 1000u) << shot;
  fs::remove_all(work);
}

}  // namespace
