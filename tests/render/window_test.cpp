// The desktop window as a player starts it: without a display it says what to do; under a
// virtual display (Xvfb) it opens and shows the game, keeps its shape in a resized window, takes
// clicks through it, closes on the title's back key, starts quietly and exits cleanly (in the
// sanitizer build with the leak check on).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/image.h"
#include "engine/testing/driver.h"

namespace {

std::string snugloft() { return std::string(SNUG_BINARY_DIR) + "/snugloft"; }

// Runs a shell command; returns its exit code and fills `out` with what it printed.
int run(const std::string& cmd, std::string& out) {
  FILE* p = popen((cmd + " 2>&1").c_str(), "r");
  if (!p) return -1;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  int rc = pclose(p);
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

bool haveXvfb() {
  std::string probe;
  return run("command -v xvfb-run", probe) == 0;
}

// The game in a window under Xvfb, with SNUG_WINDOW_EVENTS as the person at the screen. The leak
// check stays on where the build has one, with the system libraries' leaks suppressed.
int playInWindow(const std::string& events, const std::string& dataDir, std::string& out) {
  return run("env -u WAYLAND_DISPLAY -u SDL_AUDIODRIVER ASAN_OPTIONS=detect_leaks=1 "
             "LSAN_OPTIONS=suppressions=" SNUG_SOURCE_DIR "/tools/lsan.supp:print_suppressions=0 "
             "SNUG_WINDOW_EVENTS='" + events + "' timeout 300 xvfb-run -a -s '-screen 0 1280x1024x24' " +
                 snugloft() + " --data-dir '" + dataDir + "' --assets " SNUG_SOURCE_DIR "/assets",
             out);
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

int count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

}  // namespace

TEST(Window, WithoutADisplayItSaysWhatToDo) {
  std::string out;
  int rc = run("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0 " +
                   snugloft(),
               out);
  EXPECT_EQ(rc, 1) << out;
  EXPECT_NE(out.find("snugloft: no display"), std::string::npos) << out;
  EXPECT_NE(out.find("xvfb-run"), std::string::npos) << out;
}

TEST(Window, UnderXvfbItShowsTheTitleScreen) {
  if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  eng::testing::Driver driver({.graphics = false});   // a temporary folder, removed at the end
  std::string shot = driver.dataDir() + "window.png";
  std::string out;
  int rc = run("env -u WAYLAND_DISPLAY ASAN_OPTIONS=detect_leaks=0 SNUG_WINDOW_SHOT=" + shot +
                   " SNUG_WINDOW_FRAMES=150 timeout 120 xvfb-run -a -s '-screen 0 1280x1024x24' " +
                   snugloft() + " --data-dir " + driver.dataDir() + "game --assets " +
                   SNUG_SOURCE_DIR "/assets",
               out);
  ASSERT_EQ(rc, 0) << out;
  EXPECT_NE(out.find("scene: MainScreen"), std::string::npos) << out;
  eng::Image* img = eng::Image::fromPng(shot);
  ASSERT_NE(img, nullptr) << out;
  EXPECT_EQ(img->width(), 1024);
  EXPECT_EQ(img->height(), 768);
  int lit = 0;
  for (int y = 0; y < img->height(); y += 16)
    for (int x = 0; x < img->width(); x += 16) {
      eng::Color4B c = img->pixel(x, y);
      lit += c.r + c.g + c.b > 60;
    }
  EXPECT_GT(lit, 48 * 64 / 2);   // the title screen, not a black window
}

// A player widens the window, taps Play through the black bars' offset, backs out of the level
// screen with Escape, and Escape on the title closes the window like a desktop app.
TEST(Window, APlayerResizesTapsPlayAndBacksOutToTheDesktop) {
  if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  eng::testing::Driver driver({.graphics = false});
  const std::string shot = driver.dataDir() + "wide.png", data = driver.dataDir() + "game";
  const std::string late = driver.dataDir() + "after the back key.png";
  // In a 1200 x 600 window the view is 800 x 600 from x 200; Play (design 337.6, 243) lands at
  // window point (200 + 337.6 * 600 / 768, (768 - 243) * 600 / 768).
  std::string out;
  int rc = playInWindow("60 size 1200 600; 120 shot " + shot +
                            "; 240 click 464 410; 500 key escape; 760 key escape; 900 shot " + late +
                            "; 1200 close",
                        data, out);
  EXPECT_EQ(rc, 0) << out;   // the sanitizer build reports no leak

  const std::vector<std::string> scenes = [&] {
    std::vector<std::string> v;
    for (const std::string& l : linesOf(out))
      if (l.rfind("scene: ", 0) == 0) v.push_back(l.substr(7));
    return v;
  }();
  EXPECT_EQ(scenes, (std::vector<std::string>{"SplashScreen", "MainScreen", "LevelScreen",
                                              "MainScreen"}))
      << out;
  EXPECT_NE(out.find("host: getInstance"), std::string::npos) << out;
  EXPECT_FALSE(std::filesystem::exists(late)) << "the back key on the title closed the window";
  EXPECT_TRUE(std::filesystem::exists(data + "/store.json")) << "closing keeps the store";

  // The picture keeps 4 : 3 with black bars beside it.
  eng::Image* img = eng::Image::fromPng(shot);
  ASSERT_NE(img, nullptr) << out;
  EXPECT_EQ(img->width(), 1200);
  EXPECT_EQ(img->height(), 600);
  for (int x : {20, 190, 1010, 1180}) {
    eng::Color4B c = img->pixel(x, 300);
    EXPECT_EQ(c.r + c.g + c.b, 0) << "bar at x " << x;
  }
  for (int x : {210, 600, 990}) {
    eng::Color4B c = img->pixel(x, 300);
    EXPECT_GT(c.r + c.g + c.b, 60) << "the game at x " << x;
  }

  // A quiet start: one line for the missing sound device and none of the sound library's own;
  // host calls as a person reads them.
  EXPECT_EQ(count(out, "ALSA lib"), 0) << out;
  EXPECT_EQ(count(out, "audio: no sound device"), 1) << out;
  EXPECT_NE(out.find("host: sendScreen \"Snugloft :: LevelScreen\""), std::string::npos) << out;
  EXPECT_EQ(out.find("(Ljava"), std::string::npos) << out;
}

// A data folder that cannot be written: said once at start-up, and the game plays on.
TEST(Window, AnUnwritableDataFolderIsSaidOnce) {
  if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  eng::testing::Driver driver({.graphics = false});
  const std::string blocker = driver.dataDir() + "a file";
  std::ofstream(blocker) << "not a folder";
  std::string out;
  int rc = playInWindow("240 click 338 525; 400 close", blocker + "/game", out);
  EXPECT_EQ(rc, 0) << out;
  EXPECT_EQ(count(out, "cannot save the store"), 1) << out;
  EXPECT_EQ(count(out, "cannot write"), 0) << out;
  EXPECT_NE(out.find("scene: LevelScreen"), std::string::npos) << out;
}
