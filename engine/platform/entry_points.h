#pragma once
// Native entry points: the functions the host app calls into the game (pause and resume,
// advertisement and cross-promotion data, the expansion-file folder...). The game registers them
// by name once; the script runner's `entry NAME ARG...` and tests call them by that name.
// Registrations belong to the program, not the process: a new process keeps them.
#include <functional>
#include <string>
#include <vector>

namespace eng {

// One argument as the host app hands it over: a boolean, a number, a string or an array.
struct EntryValue {
  enum class Kind { Bool, Number, String, Array };
  Kind kind = Kind::String;
  bool boolean = false;
  double number = 0;
  std::string text;
  std::vector<EntryValue> items;

  static EntryValue ofBool(bool b);
  static EntryValue ofNumber(double n);
  static EntryValue ofString(std::string s);
  static EntryValue ofArray(std::vector<EntryValue> v);

  bool asBool() const;                     // numbers: non-zero; strings: "true"
  int asInt() const;
  std::string asString() const;            // numbers in "%g" form
  std::vector<std::string> asStrings() const;
  std::vector<int> asInts() const;
};

using EntryArgs = std::vector<EntryValue>;
using EntryPoint = std::function<void(const EntryArgs&)>;

void registerEntryPoint(const std::string& name, EntryPoint fn);
bool hasEntryPoint(const std::string& name);
// Calls the entry point on the calling thread; false when no such entry point is registered.
bool callEntryPoint(const std::string& name, const EntryArgs& args = {});
std::vector<std::string> entryPointNames();

}  // namespace eng
