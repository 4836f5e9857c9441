/*
 * Carries out parsed script commands on a Driver and reports each as an outcome. run() picks the
 * action by command name and passes `expect` lines to expect(); runAll() stops at the first
 * outcome that is not Held, then waits for the shots. Arguments are indexed without checks, so a
 * command must have passed parseScript() first. The player carries two things from one command to
 * the next: the shots taken, which tie an unsaved file to its line, and a mark in the trace that
 * separates one sound check from the next.
 */
#include "engine/testing/script_player.h"

#include <cstdio>
#include <filesystem>

#include "engine/audio/audio.h"
#include "engine/platform/entry_points.h"
#include "engine/platform/random.h"
#include "engine/platform/trace.h"
#include "engine/storage/store.h"
#include "engine/testing/driver.h"

namespace eng::testing {

namespace {

Vec2 point(const ScriptCommand& c, size_t i) {
  return {float(c.args[i].number), float(c.args[i + 1].number)};
}

// The ID is optional and last, so i is the index just past the required arguments: `tap 10 20` has
// two and gives finger 0, `tap 10 20 3` gives 3.
int finger(const ScriptCommand& c, size_t i) {
  return c.args.size() > i ? int(c.args[i].number) : 0;
}

// What the store holds under key, as the script would write it.
std::string storedAsWritten(const std::string& key) {
  auto& kv = KeyValueStore::get();
  std::string type = kv.typeOf(key);
  if (type == "bool") return kv.getBool(key) ? "true" : "false";
  if (type == "int") return std::to_string(kv.getInt(key));
  if (type == "float") return formatFloat(kv.getFloat(key));
  if (type == "string") return quoted(kv.getString(key));
  return "nothing";
}

// The stored type must fit the kind of token before values are compared, so a stored string "5"
// does not satisfy the number 5.
bool keyHolds(const std::string& key, const ScriptToken& want) {
  auto& kv = KeyValueStore::get();
  std::string type = kv.typeOf(key);
  switch (want.kind) {
    case ScriptToken::Kind::String: return type == "string" && kv.getString(key) == want.text;
    case ScriptToken::Kind::Word: return type == "bool" && kv.getBool(key) == (want.text == "true");
    case ScriptToken::Kind::Number:
      // Widened rather than truncating the script's number, so 2.5 does not match a stored 2.
      if (type == "int") return double(kv.getInt(key)) == want.number;
      // Narrowed to float first: as doubles, 0.1 and a stored 0.1f differ and the check would
      // fail.
      if (type == "float") return kv.getFloat(key) == float(want.number);
      return false;
    case ScriptToken::Kind::Array: return false;
  }
  return false;
}

ScriptOutcome failed(const ScriptCommand& c, const std::string& why) {
  return {ScriptOutcome::ExpectFailed, "expect failed: " + c.source + " (" + why + ")"};
}

}  // namespace

// Only `entry` and `expect` can return something other than Held; the other branches fall through
// to the default outcome at the end.
ScriptOutcome ScriptPlayer::run(const ScriptCommand& c) {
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
    EntryArgs args;
    // Argument 0 is the entry point's name, so its values start at 1.
    for (size_t i = 1; i < a.size(); ++i) args.push_back(toEntryValue(a[i]));
    if (!callEntryPoint(a[0].text, args))
      return {ScriptOutcome::ScriptError, "no entry point named " + a[0].text};
  } else if (n == "seed") {
    RandomControl::seedAll(uint32_t(a[0].number));
  } else if (n == "random") {
    if (a[0].text == "arc4") {
      std::vector<uint32_t> v;
      for (size_t i = 1; i < a.size(); ++i) v.push_back(uint32_t(a[i].number));
      RandomControl::scriptRandom32(v);
    } else {
      std::vector<int> v;
      for (size_t i = 1; i < a.size(); ++i) v.push_back(int(a[i].number));
      if (a[0].text == "rand")
        RandomControl::scriptCrand(v);
      else
        RandomControl::scriptRandomInt(v);
    }
  } else if (n == "shot") {
    if (!shots_) {
      std::fprintf(stderr, "snugloft: line %d: shot %s skipped (--draw never)\n", c.line,
                   a[0].text.c_str());
    } else {
      d_.saveScreenshotLater(a[0].text);
      // A write failure shows up only in runAll(), long after this command, so the line is noted
      // now.
      taken_.emplace_back(a[0].text, c.line);
      // A relative name lands in the folder the runner was started from: say where, once.
      std::error_code ec;
      // The error_code overload reports a failure through ec instead of throwing, and normalising
      // turns a path such as a/./b.png into a/b.png.
      std::filesystem::path where = std::filesystem::absolute(a[0].text, ec).lexically_normal();
      std::fprintf(stderr, "snugloft: shot %s\n", where.c_str());
    }
  } else if (n == "dump") {
    std::fputs(d_.dump().c_str(), stdout);
    // Standard output may be buffered while standard error is not; flushing keeps the tree ahead
    // of later messages.
    std::fflush(stdout);
  } else if (n == "expect") {
    return expect(c);
  }
  return {};
}

ScriptOutcome ScriptPlayer::runAll(const ScriptParse& script, int* failedLine) {
  ScriptOutcome outcome;
  for (const auto& c : script.commands) {
    outcome = run(c);
    if (outcome.code != ScriptOutcome::Held) {
      if (failedLine) *failedLine = c.line;
      break;
    }
  }
  // Reached after a failed command too, so shots taken before it are still finished.
  const std::vector<std::string> unsaved = d_.finishScreenshots();
  // A failed command outranks an unsaved shot: its own outcome and line are what the caller gets.
  if (outcome.code != ScriptOutcome::Held || unsaved.empty()) return outcome;
  // Only the first unsaved file is reported; if the script shot that name twice, the earlier line
  // is given.
  for (const auto& [file, line] : taken_)
    if (file == unsaved.front()) {
      if (failedLine) *failedLine = line;
      break;
    }
  return {ScriptOutcome::ScriptError, "could not save " + unsaved.front()};
}

// For `key`, args[1] is the key and args[2] the value; for the others args[1] is the wanted value
// itself.
ScriptOutcome ScriptPlayer::expect(const ScriptCommand& c) {
  const std::string& what = c.args[0].text;
  const ScriptToken& want = c.args[1];
  if (what == "scene") {
    std::string got = d_.layerClass();
    if (got != want.text) return failed(c, "the scene is " + (got.empty() ? "none" : got));
  } else if (what == "sound") {
    const auto& events = Trace::get().events();
    bool found = false;
    std::string heard;
    for (size_t i = soundMark_; i < events.size(); ++i) {
      const auto& e = events[i];
      // The size test guards the reads of fields 0 and 2 below.
      if (e.kind != "sound" || e.fields.size() < 3 || e.fields[0] != "play") continue;
      found = found || e.fields[2] == want.text;
      heard += (heard.empty() ? "" : ", ") + quoted(e.fields[2]);
    }
    // Moved whether or not the sound was found. With five events so far the mark becomes 5, so a
    // repeated `expect sound` needs a new play event.
    soundMark_ = events.size();
    if (!found) return failed(c, "played since the last expect sound: " + (heard.empty() ? "nothing" : heard));
  } else if (what == "music") {
    const std::string& got = Audio::get().music();
    if (got != want.text) return failed(c, "the music is " + (got.empty() ? "none" : quoted(got)));
  } else if (what == "key") {
    if (!keyHolds(want.text, c.args[2]))
      return failed(c, "the store holds " + storedAsWritten(want.text));
  }
  return {};
}

}  // namespace eng::testing
