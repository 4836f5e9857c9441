#pragma once
// The script language of the headless runner: one command per line, `#` starts a comment
// (outside quotes), words, numbers, double-quoted strings (\" and \\ escapes) and arrays
// [a, b, c]. parseScript() checks every line before anything runs, so a script with an error
// never half-plays. It needs no engine state: the fuzzer calls it on raw bytes.
//
//   wait SECONDS | frames N | tap X Y [ID] | down/move/up/cancel X Y [ID]
//   drag X1 Y1 X2 Y2 SECONDS [ID] | key back | key CODE | background | foreground
//   entry NAME [ARG ...] | seed N | random arc4|rand|int V ... | shot FILE.png | dump
//   expect scene CLASS | expect sound "FILE" | expect music "FILE" | expect key "KEY" VALUE
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/entry_points.h"

namespace eng::testing {

struct ScriptToken {
  enum class Kind { Word, Number, String, Array };
  Kind kind = Kind::Word;
  std::string text;              // the word, the unquoted string, or the number as written
  double number = 0;
  std::vector<ScriptToken> items;
};

struct ScriptCommand {
  int line = 0;                  // 1-based line in the script
  std::string name;              // "wait", "tap", "expect" ...
  std::vector<ScriptToken> args;
  std::string source;            // the line as written, for messages
};

struct ScriptParse {
  std::vector<ScriptCommand> commands;
  bool ok = true;
  int errorLine = 0;
  std::string error;
};

ScriptParse parseScript(const std::string& text);

// The value of an `entry` argument as the host app would hand it over.
EntryValue toEntryValue(const ScriptToken& t);

}  // namespace eng::testing
