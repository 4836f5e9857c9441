/*
 * Keeps a process-wide table from name to callable behind one mutex, and converts the loosely
 * typed arguments those callables receive. A caller wraps its values with the EntryValue
 * factories, callEntryPoint looks the name up and runs the function, and the function reads the
 * arguments back through the conversions. A kind with no reading in the requested type gives a
 * default such as 0 or an empty string, not an error.
 */
#include "engine/platform/entry_points.h"

#include <cstdlib>
#include <map>
#include <mutex>

#include "engine/platform/trace.h"

namespace eng {
namespace {

std::mutex& mtx() {
  static std::mutex m;
  return m;
}
std::map<std::string, EntryPoint>& registry() {
  static std::map<std::string, EntryPoint> r;
  return r;
}

}  // namespace

EntryValue EntryValue::ofBool(bool b) {
  EntryValue v;
  v.kind = Kind::Bool;
  v.boolean = b;
  return v;
}

EntryValue EntryValue::ofNumber(double n) {
  EntryValue v;
  v.kind = Kind::Number;
  v.number = n;
  return v;
}

EntryValue EntryValue::ofString(std::string s) {
  EntryValue v;
  v.kind = Kind::String;
  v.text = std::move(s);
  return v;
}

EntryValue EntryValue::ofArray(std::vector<EntryValue> items) {
  EntryValue v;
  v.kind = Kind::Array;
  v.items = std::move(items);
  return v;
}

bool EntryValue::asBool() const {
  switch (kind) {
    case Kind::Bool: return boolean;
    case Kind::Number: return number != 0;
    case Kind::String: return text == "true";
    case Kind::Array: return !items.empty();
  }
  return false;
}

int EntryValue::asInt() const {
  switch (kind) {
    case Kind::Bool: return boolean ? 1 : 0;
    // Clamped before the cast, because converting a double beyond int's range is undefined: 3e9
    // gives 2147483647. Values in range are cut toward zero, so -2.7 gives -2.
    case Kind::Number: return number >= 2147483647.0 ? 2147483647
                              : number <= -2147483648.0 ? -2147483647 - 1
                              : int(number);
    case Kind::String: return std::atoi(text.c_str());
    case Kind::Array: return 0;
  }
  return 0;
}

std::string EntryValue::asString() const {
  switch (kind) {
    case Kind::Bool: return boolean ? "true" : "false";
    case Kind::Number: return formatNumber(number);
    case Kind::String: return text;
    case Kind::Array: return {};
  }
  return {};
}

std::vector<std::string> EntryValue::asStrings() const {
  std::vector<std::string> out;
  // Reads items alone, so a value that is not an array gives an empty list, and a nested array
  // becomes an empty string.
  for (const auto& i : items) out.push_back(i.asString());
  return out;
}

std::vector<int> EntryValue::asInts() const {
  std::vector<int> out;
  for (const auto& i : items) out.push_back(i.asInt());
  return out;
}

void registerEntryPoint(const std::string& name, EntryPoint fn) {
  std::lock_guard<std::mutex> lock(mtx());
  // Registering a name again replaces the earlier function.
  registry()[name] = std::move(fn);
}

bool hasEntryPoint(const std::string& name) {
  std::lock_guard<std::mutex> lock(mtx());
  return registry().count(name) > 0;
}

bool callEntryPoint(const std::string& name, const EntryArgs& args) {
  EntryPoint fn;
  {
    std::lock_guard<std::mutex> lock(mtx());
    auto it = registry().find(name);
    if (it == registry().end()) return false;
    // Copied so that it runs after the lock is released; the mutex is not recursive, and an entry
    // point that registers or calls another would otherwise deadlock.
    fn = it->second;
  }
  fn(args);
  return true;
}

std::vector<std::string> entryPointNames() {
  std::lock_guard<std::mutex> lock(mtx());
  std::vector<std::string> out;
  for (const auto& [name, fn] : registry()) out.push_back(name);
  return out;
}

}  // namespace eng
