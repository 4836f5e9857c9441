#pragma once
// Plays parsed script commands (script.h) on a headless driver, as the script runner does:
// input, time, entry points, random sources, shots and the expect lines. Tools and benchmarks
// that replay a level script in-process use the same player.
//
// Shots are drawn where they stand and encoded and written while the script plays on (the
// driver's writer); one that could not be saved fails the run when runAll() ends, naming its
// line. Unless drawing is off (`shots = false`): then each is skipped with one line on standard
// error. `dump` prints the node tree on standard output.
#include <string>
#include <utility>
#include <vector>

#include "engine/testing/script.h"

namespace eng::testing {

class Driver;

struct ScriptOutcome {
  enum Code { Held = 0, ExpectFailed = 1, ScriptError = 2 };
  Code code = Held;
  std::string message;   // what failed, naming the line as written
};

class ScriptPlayer {
 public:
  explicit ScriptPlayer(Driver& d, bool shots = true) : d_(d), shots_(shots) {}
  ScriptOutcome run(const ScriptCommand& c);
  // Every command in order, up to the first that does not hold (its line in `failedLine`).
  ScriptOutcome runAll(const ScriptParse& script, int* failedLine = nullptr);

 private:
  ScriptOutcome expect(const ScriptCommand& c);
  Driver& d_;
  bool shots_;
  std::vector<std::pair<std::string, int>> taken_;   // shot files and their lines
  size_t soundMark_ = 0;
};

}  // namespace eng::testing
