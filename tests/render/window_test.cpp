// The desktop window as a player starts it: without a display it says what to do; under a
// virtual display (Xvfb) it opens and shows the game.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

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
  std::string probe;
  if (run("command -v xvfb-run", probe) != 0) GTEST_SKIP() << "xvfb-run is not installed";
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
