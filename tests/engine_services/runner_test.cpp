// The snugloft executable's script runner, run as CI and other tools run it: exit codes, the
// line named on failure, and the event log on standard output.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "engine/render/renderer.h"
#include "tests/support/script_run.h"

namespace fs = std::filesystem;

namespace {

using testsupport::runScript;
using testsupport::ScriptRun;
using testsupport::sourceDir;

std::string writeScript(const std::string& name, const std::string& text) {
  fs::path p = fs::temp_directory_path() /
               ("snug-" + std::to_string(getpid()) + "-" + name + ".script");
  std::ofstream(p) << text;
  return p.string();
}

bool hasLine(const ScriptRun& r, const std::string& kindAndDetails) {
  for (const auto& l : r.lines) {
    auto second = l.find(' ', l.find(' ') + 1);
    if (second != std::string::npos && l.substr(second + 1) == kindAndDetails) return true;
  }
  return false;
}

}  // namespace

TEST(ScriptRunner, TheSampleScriptPlaysTheLaunchRoad) {
  ScriptRun r = runScript(sourceDir() + "/scripts/sample.script");
  EXPECT_EQ(r.code, 0) << r.err << r.out;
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
    std::string path = writeScript(c.name, c.text);
    ScriptRun r = runScript(path);
    fs::remove(path);
    EXPECT_EQ(r.code, c.code) << r.err;
    EXPECT_NE(r.err.find(c.where), std::string::npos) << r.err;
  }
  ScriptRun missing = runScript("/no/such/file.script");
  EXPECT_EQ(missing.code, 2);
  EXPECT_NE(missing.err.find("cannot read script"), std::string::npos) << missing.err;
}

TEST(ScriptRunner, ASyntaxErrorStopsBeforeTheGameStarts) {
  std::string path = writeScript("late-error", "frames 10\nexpect scene\n");
  ScriptRun r = runScript(path);
  fs::remove(path);
  EXPECT_EQ(r.code, 2);
  EXPECT_TRUE(r.out.empty()) << r.out;   // the game never booted, so nothing was logged
}

// A relative shot name lands in the folder the runner was started from, and the runner says
// where, once.
TEST(ScriptRunner, ShotSavesThePictureWhereTheRunnerWasStartedAndSaysWhere) {
  if (!eng::Renderer::get().initHeadless()) GTEST_SKIP() << "no headless graphics on this machine";
  fs::path work = fs::temp_directory_path() / ("snug-shot-" + std::to_string(getpid()));
  fs::create_directories(work);
  std::string path = writeScript("shot", "wait 1.2\nshot \"title shot.png\"\n");
  ScriptRun r = runScript(path, work.string());
  fs::remove(path);
  EXPECT_EQ(r.code, 0) << r.err;
  const fs::path png = work / "title shot.png";
  std::ifstream in(png, std::ios::binary);
  char sig[8] = {};
  in.read(sig, 8);
  EXPECT_EQ(std::string(sig + 1, 3), "PNG");
  const std::string line = "snugloft: shot " + fs::canonical(png).string() + "\n";
  size_t at = r.err.find(line);
  EXPECT_NE(at, std::string::npos) << r.err;
  EXPECT_EQ(r.err.find(line, at + 1), std::string::npos) << r.err;
  fs::remove_all(work);

  // Shots are written while the script plays on: one that cannot be saved fails the run at its
  // end, naming its line.
  std::string bad = writeScript("bad-shot", "frames 2\nshot \"/dev/null/x.png\"\nframes 2\n");
  ScriptRun failed = runScript(bad);
  fs::remove(bad);
  EXPECT_EQ(failed.code, 2);
  EXPECT_NE(failed.err.find(":2: could not save /dev/null/x.png"), std::string::npos) << failed.err;
}

// --assets is where the pictures come from headless too: a folder without the catalogue leaves
// the title's pictures missing, and the log says so.
TEST(ScriptRunner, AssetsNamesTheFolderThePicturesComeFrom) {
  fs::path empty = fs::temp_directory_path() / ("snug-no-assets-" + std::to_string(getpid()));
  fs::create_directories(empty);
  std::string path = writeScript("assets", "wait 1.2\n");
  auto missingSplash = [](const ScriptRun& r) {
    for (const std::string& d : r.details("log"))
      if (d.find("missing picture Splash.png") != std::string::npos) return true;
    return false;
  };
  ScriptRun bundled = runScript(path);
  ScriptRun other = runScript(path, "", "--assets '" + empty.string() + "'");
  fs::remove(path);
  fs::remove_all(empty);
  EXPECT_EQ(bundled.code, 0) << bundled.err;
  EXPECT_EQ(other.code, 0) << other.err;
  EXPECT_FALSE(missingSplash(bundled)) << bundled.tail();
  EXPECT_TRUE(missingSplash(other)) << other.tail();
}

// Drawing every frame, only for shots or never changes what is drawn, not what happens: the
// event log is the same; without drawing a shot is skipped and said so. Every run ends with the
// line that tells how fast it went.
TEST(ScriptRunner, TheDrawModesKeepTheEventLog) {
  const fs::path work = fs::temp_directory_path() / ("snug-draw-" + std::to_string(getpid()));
  std::string path = writeScript("draw", "wait 1.2\ntap 337.6 243\nshot \"title.png\"\nwait 1.5\n");
  std::vector<ScriptRun> runs;
  for (const char* mode : {"never", "shots", "always"}) {
    SCOPED_TRACE(mode);
    fs::remove_all(work);
    runs.push_back(runScript(path, work.string(), std::string("--draw ") + mode));
    const ScriptRun& r = runs.back();
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(fs::exists(work / "title.png"), std::string(mode) != "never");
    EXPECT_NE(r.err.find(" frames, "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("x real time"), std::string::npos) << r.err;
  }
  EXPECT_EQ(runScript(path, "", "--draw sometimes").code, 2);
  fs::remove(path);
  fs::remove_all(work);
  EXPECT_NE(runs[0].err.find("line 3: shot title.png skipped"), std::string::npos) << runs[0].err;
  EXPECT_NE(runs[0].err.find(", 0 frames drawn"), std::string::npos) << runs[0].err;
  EXPECT_EQ(runs[0].out, runs[1].out);
  EXPECT_EQ(runs[1].out, runs[2].out);
}

TEST(ScriptRunner, HelpListsEveryOptionWithItsDefaultOnStandardOutput) {
  std::string out;
  FILE* p = popen(("'" + std::string(SNUG_BINARY_DIR) + "/snugloft' --help 2>/dev/null").c_str(), "r");
  ASSERT_NE(p, nullptr);
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  EXPECT_EQ(pclose(p), 0);
  for (const char* option : {"--script FILE", "--headless", "--data-dir DIR", "--assets DIR",
                             "--draw WHEN", "--full-names", "--help", "xvfb-run -a",
                             "SNUG_WINDOW_SHOT", "(default: shots)"})
    EXPECT_NE(out.find(option), std::string::npos) << option << "\n" << out;
  // The defaults are this machine's own: here the source tree's assets.
  EXPECT_NE(out.find("(default: " + sourceDir() + "/assets/)"), std::string::npos) << out;
}

// A random child from a seed, alone or after a script: it sends its events over the scenes it
// reaches, lifts its fingers and leaves the scene it ends on; one line says what it did. The
// same seed plays the same run.
TEST(ScriptRunner, TheRandomChildPlaysFromASeedAndLeavesItsLastScene) {
  ScriptRun alone = runScript("", "", "--monkey 3 --events 600");
  ScriptRun again = runScript("", "", "--monkey 3 --events 600");
  std::string prefix = writeScript("prefix", "wait 1.2\nexpect scene MainScreen\n");
  ScriptRun after = runScript(prefix, "", "--monkey 4 --events 300 --draw never");
  fs::remove(prefix);
  for (const ScriptRun* r : {&alone, &after}) {
    EXPECT_EQ(r->code, 0) << r->err;
    EXPECT_NE(r->err.find("no stall: left "), std::string::npos) << r->err;
    EXPECT_NE(r->err.find(" frames drawn"), std::string::npos) << r->err;
  }
  const size_t said = alone.err.find("monkey 3: ");
  ASSERT_NE(said, std::string::npos) << alone.err;
  EXPECT_GE(std::stoul(alone.err.substr(said + 10)), 600u) << alone.err;
  EXPECT_NE(alone.err.find("scenes: SplashScreen, MainScreen"), std::string::npos) << alone.err;
  EXPECT_EQ(alone.out, again.out);
  EXPECT_EQ(runScript("", "", "").code, 2);   // --headless needs a script or a seed
  EXPECT_EQ(runScript("", "", "--monkey x").code, 2);
}
