// The headless script runner: boots the game as the host app does, plays a script line by line
// and prints the event log. Exit codes: 0 every line ran and every expect held, 1 an expect
// failed (the line is named on standard error), 2 the script is unreadable or wrong.
//
// --draw says which frames are drawn: never (a `shot` is skipped with a line on standard error),
// shots (only the scripts' shots, as before) or always (every frame, so drawing can be profiled).
// The event log is the same in all three. At the end one line on standard error tells the
// frames, the game and wall seconds of the run after boot, their ratio, the peak resident
// memory and the frames drawn.
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/game_app.h"
#include "engine/audio/audio.h"
#include "engine/core/clock.h"
#include "engine/core/director.h"
#include "engine/platform/entry_points.h"
#include "engine/platform/random.h"
#include "engine/platform/trace.h"
#include "engine/render/renderer.h"
#include "engine/storage/store.h"
#include "engine/testing/driver.h"
#include "engine/testing/script.h"
#include "host/host.h"

namespace {

using eng::testing::ScriptCommand;
using eng::testing::ScriptToken;

constexpr int kHeld = 0, kExpectFailed = 1, kScriptError = 2;

struct Outcome {
  int code = kHeld;
  std::string message;
};

eng::Vec2 point(const ScriptCommand& c, size_t i) {
  return {float(c.args[i].number), float(c.args[i + 1].number)};
}

int finger(const ScriptCommand& c, size_t i) {
  return c.args.size() > i ? int(c.args[i].number) : 0;
}

// What the store holds under key, as the script would write it.
std::string storedAsWritten(const std::string& key) {
  auto& kv = eng::KeyValueStore::get();
  std::string type = kv.typeOf(key);
  if (type == "bool") return kv.getBool(key) ? "true" : "false";
  if (type == "int") return std::to_string(kv.getInt(key));
  if (type == "float") return eng::formatFloat(kv.getFloat(key));
  if (type == "string") return eng::quoted(kv.getString(key));
  return "nothing";
}

bool keyHolds(const std::string& key, const ScriptToken& want) {
  auto& kv = eng::KeyValueStore::get();
  std::string type = kv.typeOf(key);
  switch (want.kind) {
    case ScriptToken::Kind::String: return type == "string" && kv.getString(key) == want.text;
    case ScriptToken::Kind::Word: return type == "bool" && kv.getBool(key) == (want.text == "true");
    case ScriptToken::Kind::Number:
      if (type == "int") return double(kv.getInt(key)) == want.number;
      if (type == "float") return kv.getFloat(key) == float(want.number);
      return false;
    case ScriptToken::Kind::Array: return false;
  }
  return false;
}

class Runner {
 public:
  Runner(eng::testing::Driver& d, DrawMode draw) : d_(d), draw_(draw) {}

  Outcome run(const ScriptCommand& c) {
    const std::string& n = c.name;
    const auto& a = c.args;
    if (n == "wait") {
      d_.advance(a[0].number);
    } else if (n == "frames") {
      d_.frames(int(a[0].number));
    } else if (n == "tap") {
      d_.tap(point(c, 0), finger(c, 2));
    } else if (n == "down") {
      d_.down(point(c, 0), finger(c, 2));
    } else if (n == "move") {
      d_.move(point(c, 0), finger(c, 2));
    } else if (n == "up") {
      d_.up(point(c, 0), finger(c, 2));
    } else if (n == "cancel") {
      d_.cancel(point(c, 0), finger(c, 2));
    } else if (n == "drag") {
      d_.drag(point(c, 0), point(c, 2), a[4].number, finger(c, 5));
    } else if (n == "key") {
      d_.key(a[0].text == "back" ? 6 : int(a[0].number));
    } else if (n == "background") {
      d_.background();
    } else if (n == "foreground") {
      d_.foreground();
    } else if (n == "entry") {
      eng::EntryArgs args;
      for (size_t i = 1; i < a.size(); ++i) args.push_back(eng::testing::toEntryValue(a[i]));
      if (!eng::callEntryPoint(a[0].text, args))
        return {kScriptError, "no entry point named " + a[0].text};
    } else if (n == "seed") {
      eng::RandomControl::seedAll(uint32_t(a[0].number));
    } else if (n == "random") {
      if (a[0].text == "arc4") {
        std::vector<uint32_t> v;
        for (size_t i = 1; i < a.size(); ++i) v.push_back(uint32_t(a[i].number));
        eng::RandomControl::scriptRandom32(v);
      } else {
        std::vector<int> v;
        for (size_t i = 1; i < a.size(); ++i) v.push_back(int(a[i].number));
        if (a[0].text == "rand")
          eng::RandomControl::scriptCrand(v);
        else
          eng::RandomControl::scriptRandomInt(v);
      }
    } else if (n == "shot") {
      if (draw_ == DrawMode::Never) {
        std::fprintf(stderr, "snugloft: line %d: shot %s skipped (--draw never)\n", c.line,
                     a[0].text.c_str());
      } else if (!d_.saveScreenshot(a[0].text)) {
        return {kScriptError, "could not save " + a[0].text};
      }
    } else if (n == "dump") {
      std::fputs(d_.dump().c_str(), stdout);
      std::fflush(stdout);
    } else if (n == "expect") {
      return expect(c);
    }
    return {};
  }

 private:
  Outcome expect(const ScriptCommand& c) {
    const std::string& what = c.args[0].text;
    const ScriptToken& want = c.args[1];
    if (what == "scene") {
      std::string got = d_.layerClass();
      if (got != want.text) return failed(c, "the scene is " + (got.empty() ? "none" : got));
    } else if (what == "sound") {
      const auto& events = eng::Trace::get().events();
      bool found = false;
      std::string heard;
      for (size_t i = soundMark_; i < events.size(); ++i) {
        const auto& e = events[i];
        if (e.kind != "sound" || e.fields.size() < 3 || e.fields[0] != "play") continue;
        found = found || e.fields[2] == want.text;
        heard += (heard.empty() ? "" : ", ") + eng::quoted(e.fields[2]);
      }
      soundMark_ = events.size();
      if (!found) return failed(c, "played since the last expect sound: " + (heard.empty() ? "nothing" : heard));
    } else if (what == "music") {
      const std::string& got = eng::Audio::get().music();
      if (got != want.text) return failed(c, "the music is " + (got.empty() ? "none" : eng::quoted(got)));
    } else if (what == "key") {
      if (!keyHolds(want.text, c.args[2]))
        return failed(c, "the store holds " + storedAsWritten(want.text));
    }
    return {};
  }

  Outcome failed(const ScriptCommand& c, const std::string& why) {
    return {kExpectFailed, "expect failed: " + c.source + " (" + why + ")"};
  }

  eng::testing::Driver& d_;
  DrawMode draw_;
  size_t soundMark_ = 0;
};

// The end-of-run line: how fast the run went, in game time against wall time.
void reportRun(double wallSeconds) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const uint64_t frames = eng::Clock::frame();
  const double game = eng::Clock::now();
  std::fprintf(stderr,
               "snugloft: %llu frames, %.3f s of game in %.3f s (%.1fx real time, %.2f us a "
               "frame), peak %.1f MB resident, %llu frames drawn\n",
               (unsigned long long)frames, game, wallSeconds,
               wallSeconds > 0 ? game / wallSeconds : 0.0,
               frames ? wallSeconds * 1e6 / double(frames) : 0.0, double(usage.ru_maxrss) / 1024.0,
               (unsigned long long)eng::Renderer::get().framesDrawn());
}

}  // namespace

int runScript(const HostArgs& args) {
  std::ifstream in(args.script, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "snugloft: cannot read script %s\n", args.script.c_str());
    return kScriptError;
  }
  std::stringstream text;
  text << in.rdbuf();
  eng::testing::ScriptParse script = eng::testing::parseScript(text.str());
  if (!script.ok) {
    std::fprintf(stderr, "%s:%d: script error: %s\n", args.script.c_str(), script.errorLine,
                 script.error.c_str());
    return kScriptError;
  }

  eng::testing::DriverOptions options;
  options.dataDir = args.dataDir;
  options.assetDirs = args.assetDirs;
  options.quietLog = true;   // log lines are events: they go to standard output
  options.graphics = args.draw == DrawMode::Always;
  if (args.draw == DrawMode::Shots)
    for (const auto& c : script.commands)
      if (c.name == "shot") options.graphics = true;

  eng::Trace::get().onEvent = [](const eng::TraceEvent& e) {
    std::fputs((eng::Trace::format(e) + "\n").c_str(), stdout);
    std::fflush(stdout);
  };
  int code = kHeld;
  {
    eng::testing::Driver driver(options);
    driver.boot(makeGameApp);
    if (args.draw == DrawMode::Always) eng::Director::get().setDrawEveryFrame(true);
    Runner runner(driver, args.draw);
    const auto start = std::chrono::steady_clock::now();
    for (const auto& c : script.commands) {
      Outcome o = runner.run(c);
      if (o.code != kHeld) {
        std::fprintf(stderr, "%s:%d: %s\n", args.script.c_str(), c.line, o.message.c_str());
        code = o.code;
        break;
      }
    }
    reportRun(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    eng::Trace::get().onEvent = nullptr;   // the teardown is not part of the log
  }
  return code;
}
