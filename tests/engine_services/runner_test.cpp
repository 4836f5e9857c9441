// The snugloft executable's script runner, run as CI and other tools run it: exit codes, the
// line named on failure, and the event log on standard output.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/render/renderer.h"

namespace fs = std::filesystem;

namespace {

struct RunResult {
  int code = -1;
  std::string out;            // standard output: the event log
  std::vector<std::string> lines;
};

std::string sourceDir() {
  const char* env = std::getenv("SNUG_SOURCE_DIR");
  return env && *env ? env : SNUG_SOURCE_DIR;
}

// Runs the executable on a script; stderr goes to `err` when asked.
RunResult runScript(const std::string& scriptPath, std::string* err = nullptr) {
  std::string errFile = (fs::temp_directory_path() /
                         ("snug-runner-" + std::to_string(getpid()) + ".stderr")).string();
  std::string cmd = std::string("'") + SNUG_BINARY_DIR + "/snugloft' --headless --script '" +
                    scriptPath + "' 2>'" + errFile + "'";
  RunResult r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  while (fgets(buf, sizeof buf, p)) r.out += buf;
  int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream lines(r.out);
  for (std::string l; std::getline(lines, l);) r.lines.push_back(l);
  if (err) {
    std::ifstream in(errFile);
    std::stringstream s;
    s << in.rdbuf();
    *err = s.str();
  }
  fs::remove(errFile);
  return r;
}

std::string writeScript(const std::string& name, const std::string& text) {
  fs::path p = fs::temp_directory_path() /
               ("snug-" + std::to_string(getpid()) + "-" + name + ".script");
  std::ofstream(p) << text;
  return p.string();
}

bool hasLine(const RunResult& r, const std::string& kindAndDetails) {
  for (const auto& l : r.lines) {
    auto second = l.find(' ', l.find(' ') + 1);
    if (second != std::string::npos && l.substr(second + 1) == kindAndDetails) return true;
  }
  return false;
}

}  // namespace

TEST(ScriptRunner, TheSampleScriptPlaysTheLaunchRoad) {
  std::string err;
  RunResult r = runScript(sourceDir() + "/scripts/sample.script", &err);
  EXPECT_EQ(r.code, 0) << err << r.out;
  EXPECT_TRUE(hasLine(r, "scene SplashScreen")) << r.out;
  EXPECT_TRUE(hasLine(r, "kv \"SpineIndex\" int 1")) << r.out;
  EXPECT_TRUE(hasLine(r, "kv \"Ad_Gravity_Bottom\" bool false")) << r.out;
  EXPECT_TRUE(hasLine(r, "scene MainScreen")) << r.out;
  EXPECT_TRUE(hasLine(r, "sound pauseall")) << r.out;
  EXPECT_TRUE(hasLine(r, "sound resumeall")) << r.out;
  EXPECT_TRUE(hasLine(r, "msgbox \"AdColony ad Available\" \"AdColony ad Available\"")) << r.out;
  // Every line has the stable shape other tools read.
  const std::regex shape(
      R"(^\d+ \d+\.\d{3} (scene|transition|sound|music|host|analytics|kv|log|msgbox|url)( .*)?$)");
  for (const auto& l : r.lines) EXPECT_TRUE(std::regex_match(l, shape)) << l;
}

TEST(ScriptRunner, ExitCodesSayWhatWentWrongAndWhere) {
  struct Case { const char* name; const char* text; int code; const char* where; };
  const Case cases[] = {
      {"ok", "frames 2\n# nothing to check\n", 0, ""},
      {"typo", "frames 1\nwiat 1\n", 2, ":2: script error: unknown command wiat"},
      {"bad-args", "tap 1\n", 2, ":1: script error"},
      {"no-entry", "frames 1\nentry NoSuchEntryPoint 1\n", 2, ":2: no entry point named"},
      {"music", "frames 1\n\nexpect music \"no such music.mp3\"\n", 1, ":3: expect failed"},
      {"sound", "frames 1\nexpect sound \"never played.mp3\"\n", 1, ":2: expect failed"},
      {"scene", "frames 1\nexpect scene NoSuchLayer\n", 1, ":2: expect failed"},
      {"key", "frames 1\nexpect key \"never written\" 3\n", 1, "the store holds nothing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string err;
    std::string path = writeScript(c.name, c.text);
    RunResult r = runScript(path, &err);
    fs::remove(path);
    EXPECT_EQ(r.code, c.code) << err;
    EXPECT_NE(err.find(c.where), std::string::npos) << err;
  }
  std::string err;
  EXPECT_EQ(runScript("/no/such/file.script", &err).code, 2);
  EXPECT_NE(err.find("cannot read script"), std::string::npos) << err;
}

TEST(ScriptRunner, ASyntaxErrorStopsBeforeTheGameStarts) {
  std::string path = writeScript("late-error", "frames 10\nexpect scene\n");
  RunResult r = runScript(path);
  fs::remove(path);
  EXPECT_EQ(r.code, 2);
  EXPECT_TRUE(r.out.empty()) << r.out;   // the game never booted, so nothing was logged
}

TEST(ScriptRunner, ShotSavesThePictureOfTheRunningScene) {
  if (!eng::Renderer::get().initHeadless()) GTEST_SKIP() << "no headless graphics on this machine";
  std::string png =
      (fs::temp_directory_path() / ("snug-shot-" + std::to_string(getpid()) + ".png")).string();
  std::string path = writeScript("shot", "wait 1.2\nshot \"" + png + "\"\n");
  std::string err;
  RunResult r = runScript(path, &err);
  fs::remove(path);
  EXPECT_EQ(r.code, 0) << err;
  std::ifstream in(png, std::ios::binary);
  char sig[8] = {};
  in.read(sig, 8);
  EXPECT_EQ(std::string(sig + 1, 3), "PNG");
  fs::remove(png);
}
