// scripts/kitchen.script through the script runner: level 1 from launch to the level screen
// again, its expect lines on the scenes and the voices, and a screenshot of each view at its
// start and end.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string sourceDir() {
  const char* env = std::getenv("SNUG_SOURCE_DIR");
  return env && *env ? env : SNUG_SOURCE_DIR;
}

TEST(KitchenScript, PlaysLevelOneFromLaunchBackToTheLevelScreen) {
  // The shots land in the working folder: run in a fresh one.
  const fs::path work = fs::temp_directory_path() / ("snug-kitchen-" + std::to_string(getpid()));
  fs::create_directories(work);
  const std::string cmd = "cd '" + work.string() + "' && '" + std::string(SNUG_BINARY_DIR) +
                          "/snugloft' --headless --script '" + sourceDir() +
                          "/scripts/kitchen.script' 2>stderr.txt";
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  char buf[4096];
  while (fgets(buf, sizeof buf, p)) out += buf;
  const int status = pclose(p);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << out.substr(out.size() > 2000 ? out.size() - 2000 : 0);

  std::vector<std::string> scenes;
  std::istringstream lines(out);
  for (std::string l; std::getline(lines, l);) {
    std::istringstream f(l);
    std::string frame, time, kind, cls;
    f >> frame >> time >> kind >> cls;
    if (kind == "scene" && (scenes.empty() || scenes.back() != cls)) scenes.push_back(cls);
  }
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
