// The headless runner: boots the game as the host app does, plays a script line by line and
// prints the event log. Exit codes: 0 every line ran and every expect held, 1 an expect failed
// (the line is named on standard error) or the random child's last scene could not be left,
// 2 the script is unreadable or wrong.
//
// --monkey SEED --events N: after the script (if any), a random child (engine/testing/monkey.h)
// plays N input events over every scene it reaches, then lifts its fingers and checks that the
// scene can still be left; one line on standard error tells its events, frames, scenes and
// slowest frame, and the stall if there was one. Each shot
// saved is named once on standard error with its full path (relative names land in the folder
// the runner runs in).
//
// --draw says which frames are drawn: never (a `shot` is skipped with a line on standard error),
// shots (only the scripts' shots, as before) or always (every frame, so drawing can be profiled).
// The event log is the same in all three. At the end one line on standard error tells the
// frames, the game and wall seconds of the run after boot, their ratio, the peak resident
// memory and the frames drawn.
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/game_app.h"
#include "engine/core/clock.h"
#include "engine/core/director.h"
#include "engine/platform/trace.h"
#include "engine/render/renderer.h"
#include "engine/testing/driver.h"
#include "engine/testing/monkey.h"
#include "engine/testing/script.h"
#include "engine/testing/script_player.h"
#include "host/host.h"

namespace {

constexpr int kScriptError = eng::testing::ScriptOutcome::ScriptError;
constexpr int kExpectFailed = eng::testing::ScriptOutcome::ExpectFailed;

double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The end-of-run line: how fast the run went, in game time against wall time (and the
// process's processor time, which a busy machine does not stretch).
void reportRun(double wallSeconds, double cpu) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const uint64_t frames = eng::Clock::frame();
  const double game = eng::Clock::now();
  std::fprintf(stderr,
               "snugloft: %llu frames, %.3f s of game in %.3f s (%.1fx real time, %.2f us a "
               "frame; %.3f s of processor), peak %.1f MB resident, %llu frames drawn\n",
               (unsigned long long)frames, game, wallSeconds,
               wallSeconds > 0 ? game / wallSeconds : 0.0,
               frames ? wallSeconds * 1e6 / double(frames) : 0.0, cpu, double(usage.ru_maxrss) / 1024.0,
               (unsigned long long)eng::Renderer::get().framesDrawn());
}

// The random child's end: what it did, where it went, and whether it could still leave.
int reportMonkey(eng::testing::Monkey& m, uint32_t seed, double slowestFrameMs) {
  const std::string at = m.driver().layerClass();
  const bool left = m.leaveScene();
  std::string scenes;
  for (const std::string& s : m.scenes()) scenes += (scenes.empty() ? "" : ", ") + s;
  std::fprintf(stderr,
               "snugloft: monkey %u: %llu events over %llu frames; scenes: %s; slowest frame "
               "%.1f ms; %s%s\n",
               seed, (unsigned long long)m.events(), (unsigned long long)eng::Clock::frame(),
               scenes.c_str(), slowestFrameMs, left ? "no stall: left " : "stall: could not leave ",
               at.empty() ? "(no scene)" : at.c_str());
  return left ? 0 : kExpectFailed;
}

}  // namespace

int runScript(const HostArgs& args) {
  eng::testing::ScriptParse script;
  if (!args.script.empty()) {
    std::ifstream in(args.script, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "snugloft: cannot read script %s\n", args.script.c_str());
      return kScriptError;
    }
    std::stringstream text;
    text << in.rdbuf();
    script = eng::testing::parseScript(text.str());
  }
  if (!script.ok) {
    std::fprintf(stderr, "%s:%d: script error: %s\n", args.script.c_str(), script.errorLine,
                 script.error.c_str());
    return kScriptError;
  }

  eng::testing::DriverOptions options;
  options.dataDir = args.dataDir;
  options.assetDirs = args.assetDirs;
  options.quietLog = true;   // log lines are events: they go to standard output
  options.rasterThreads = eng::Renderer::machineThreads();
  options.graphics = args.draw == DrawMode::Always;
  if (args.draw == DrawMode::Shots)
    for (const auto& c : script.commands)
      if (c.name == "shot") options.graphics = true;

  eng::Trace::get().onEvent = [](const eng::TraceEvent& e) {
    std::fputs((eng::Trace::format(e) + "\n").c_str(), stdout);
    std::fflush(stdout);
  };
  int code = 0;
  {
    eng::testing::Driver driver(options);
    driver.boot(makeGameApp);
    if (args.draw == DrawMode::Always) eng::Director::get().setDrawEveryFrame(true);
    eng::testing::ScriptPlayer player(driver, args.draw != DrawMode::Never);
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = cpuSeconds();
    int line = 0;
    eng::testing::ScriptOutcome o = player.runAll(script, &line);
    if (o.code != eng::testing::ScriptOutcome::Held) {
      std::fprintf(stderr, "%s:%d: %s\n", args.script.c_str(), line, o.message.c_str());
      code = o.code;
    } else if (args.monkey) {
      double slowest = 0;
      auto last = std::chrono::steady_clock::now();
      driver.afterEachFrame = [&] {
        const auto now = std::chrono::steady_clock::now();
        slowest = std::max(slowest, std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
      };
      eng::testing::Monkey monkey(driver, args.monkeySeed);
      monkey.play(args.monkeyEvents);
      code = reportMonkey(monkey, args.monkeySeed, slowest);
      driver.afterEachFrame = nullptr;
    }
    reportRun(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
              cpuSeconds() - cpuStart);
    eng::Trace::get().onEvent = nullptr;   // the teardown is not part of the log
  }
  return code;
}
