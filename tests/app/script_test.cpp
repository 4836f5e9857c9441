// scripts/title-road.script through the script runner, as the README tells a player to run it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string run(const std::string& command, int& status) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    status = -1;
    return out;
  }
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  status = pclose(pipe);
  return out;
}

}  // namespace

TEST(TitleRoadScript, PlaysThroughTheRunner) {
  namespace fs = std::filesystem;
  const fs::path work = fs::temp_directory_path() / ("snug-title-road-" + std::to_string(getpid()));
  fs::create_directories(work / "data");
  const std::string command = "cd '" + work.string() + "' && '" SNUG_BINARY_DIR "/snugloft' " +
                              "--headless --script '" SNUG_SOURCE_DIR
                              "/scripts/title-road.script' --data-dir '" +
                              (work / "data").string() + "' 2>&1";
  int status = 0;
  std::string log = run(command, status);
  EXPECT_EQ(status, 0) << log;

  // The event log names the road's scenes in order.
  std::vector<std::string> scenes;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream f(line);
    std::string frame, time, kind, cls;
    if (f >> frame >> time >> kind >> cls && kind == "scene" &&
        (scenes.empty() || scenes.back() != cls))
      scenes.push_back(cls);
  }
  EXPECT_EQ(scenes, (std::vector<std::string>{"SplashScreen", "MainScreen", "LevelScreen",
                                              "Phase3_Jigsaw", "LevelScreen", "Phase3",
                                              "LevelScreen", "MainScreen", "LevelScreen",
                                              "MainScreen"}));
  EXPECT_NE(log.find("analytics \"Snugloft :: Phase3_Jigsaw\""), std::string::npos);
  for (const char* shot : {"title.png", "level-page-1.png", "level-page-2.png"})
    EXPECT_TRUE(fs::exists(work / shot)) << shot;
  fs::remove_all(work);
}
