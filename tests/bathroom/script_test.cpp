// scripts/bathroom.script run through the game executable's script runner, as CI runs it: the
// whole level from launch to the level screen again, with its own expect lines.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string sourceDir() {
  const char* env = std::getenv("SNUG_SOURCE_DIR");
  return env && *env ? env : SNUG_SOURCE_DIR;
}

TEST(Bathroom, ScriptPlaysLevel3FromLaunchToTheLevelScreen) {
  std::string cmd = std::string("'") + SNUG_BINARY_DIR + "/snugloft' --headless --script '" +
                    sourceDir() + "/scripts/bathroom.script' 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[4096];
  while (fgets(buf, sizeof buf, p)) out += buf;
  int status = pclose(p);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << out.substr(out.size() > 4000 ? out.size() - 4000 : 0);

  // The chain in order, each link through the 1.5 s iris, and the way back by a 0.1 s fade.
  std::vector<std::string> transitions;
  std::istringstream lines(out);
  for (std::string l; std::getline(lines, l);) {
    auto k = l.find(" transition ");
    if (k != std::string::npos && (transitions.empty() || transitions.back() != l.substr(k + 12)))
      transitions.push_back(l.substr(k + 12));
  }
  const std::vector<std::string> chain = {
      "iris 1 BathRoom_Object1", "iris 1.5 BathRoom_Object2", "iris 1.5 Phase1_ToiletView",
      "iris 1.5 Phase1_BathroomClean", "fade 0.1 LevelScreen"};
  ASSERT_GE(transitions.size(), chain.size());
  EXPECT_EQ(std::vector<std::string>(transitions.end() - chain.size(), transitions.end()), chain);
}

}  // namespace
