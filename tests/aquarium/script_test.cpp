// scripts/aquarium.script through the snugloft script runner: launch, the level screen's second
// icon, the five steps by touches alone, and the Level button back to the level screen.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string sourceDir() {
  const char* env = std::getenv("SNUG_SOURCE_DIR");
  return env && *env ? env : SNUG_SOURCE_DIR;
}

TEST(AquariumLevel, ScriptPlaysLevelTwoFromLaunchBackToTheLevelScreen) {
  std::string cmd = std::string("'") + SNUG_BINARY_DIR + "/snugloft' --headless --script '" +
                    sourceDir() + "/scripts/aquarium.script' 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[4096];
  while (fgets(buf, sizeof buf, p)) out += buf;
  int status = pclose(p);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << out.substr(out.size() > 3000 ? out.size() - 3000 : 0);
  EXPECT_NE(out.find("scene AquariumCleanView"), std::string::npos);
  EXPECT_NE(out.find("transition fade 0.1 LevelScreen"), std::string::npos);
}

}  // namespace
