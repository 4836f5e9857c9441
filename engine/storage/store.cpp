/*
 * Keeps typed values by key in memory and saves them as one JSON object. The first access to a
 * value opens the file through ensureOpen(); from then on getters and setters work on the map, and
 * their changes reach the disk when flush() serialises the whole of it. flushSoon() just sets a
 * mark that flushIfDue() later turns into one flush. The state sits under one recursive mutex,
 * because the methods call one another with the lock held.
 */
#include "engine/storage/store.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <mutex>
#include <utility>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/platform/log.h"
#include "engine/platform/trace.h"
#include "engine/storage/files.h"

namespace eng {
namespace {

using Value = std::variant<bool, int, float, std::string>;

struct StoreState {
  mutable std::recursive_mutex m;
  std::map<std::string, Value> values;
  std::string path;
  bool opened = false;
  int flushes = 0;
  bool failing = false;   // the last flush failed: said once, until a flush succeeds again
  bool due = false;       // flushSoon() was called: flushIfDue() writes
};

StoreState& st() {
  static StoreState s;
  return s;
}

const char* typeName(const Value& v) {
  // The case numbers follow the order of the types in Value; traceSet() and serialise() rely on
  // the same order.
  switch (v.index()) {
    case 0: return "bool";
    case 1: return "int";
    case 2: return "float";
    default: return "string";
  }
}

void traceSet(const std::string& key, const Value& v) {
  std::string text, shown;
  switch (v.index()) {
    case 0: text = shown = std::get<bool>(v) ? "true" : "false"; break;
    case 1: text = shown = std::to_string(std::get<int>(v)); break;
    case 2: text = shown = formatFloat(std::get<float>(v)); break;
    default:
      text = std::get<std::string>(v);
      shown = eng::quoted(text);
  }
  Trace::get().record("kv", {key, typeName(v), text}, eng::quoted(key) + " " + typeName(v) + " " + shown);
}

// Lazily opens the writable folder's store the first time anything touches it.
void ensureOpen() {
  // The caller holds the lock. open() sets the flag and nothing clears it, so an explicit open()
  // beforehand keeps the default path from being used.
  if (!st().opened) KeyValueStore::get().open(Files::get().writablePath() + "store.json");
}

template <class T>
T read(const std::string& key, T def) {
  std::lock_guard<std::recursive_mutex> lock(st().m);
  ensureOpen();
  auto it = st().values.find(key);
  if (it == st().values.end()) return def;
  // The stored type must match exactly: an int 5 read as a float gives the default, not 5.0.
  if (const T* v = std::get_if<T>(&it->second)) return *v;
  return def;
}

void write(const std::string& key, Value v) {
  {
    std::lock_guard<std::recursive_mutex> lock(st().m);
    ensureOpen();
    // Replaces the type along with the value, so a key set as int and then as string is a string.
    st().values[key] = v;
  }
  traceSet(key, v);
}

// A valid store file: one JSON object whose values are booleans, numbers (integers within int
// range, or finite floats) and strings. Anything else makes the whole file invalid.
bool parseInto(const std::string& text, std::map<std::string, Value>& out) {
  // With exceptions off, bad text comes back as a discarded value, which the next line rejects.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return false;
  // Filled aside, so a file rejected halfway leaves the caller's map untouched.
  std::map<std::string, Value> values;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const auto& v = it.value();
    if (v.is_boolean()) {
      values[it.key()] = v.get<bool>();
    } else if (v.is_number_integer()) {
      // The parser keeps non-negative integers as unsigned, so they get their own test: 3000000000
      // is above 2147483647 and rejects the file.
      if (v.is_number_unsigned()) {
        auto u = v.get<uint64_t>();
        if (u > uint64_t(std::numeric_limits<int>::max())) return false;
        values[it.key()] = int(u);
      } else {
        auto i = v.get<int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return false;
        values[it.key()] = int(i);
      }
    } else if (v.is_number_float()) {
      double d = v.get<double>();
      // Checked as a double: 1e39 is finite there but beyond float's range, where the cast below
      // would be undefined.
      if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
      values[it.key()] = float(d);
    } else if (v.is_string()) {
      values[it.key()] = v.get<std::string>();
    } else if (v.is_null()) {
      continue;   // a float that was not a number when written: reads as the default
    } else {
      return false;
    }
  }
  out = std::move(values);
  return true;
}

}  // namespace

KeyValueStore& KeyValueStore::get() {
  static KeyValueStore s;
  return s;
}

bool KeyValueStore::getBool(const std::string& key, bool def) const { return read<bool>(key, def); }
int KeyValueStore::getInt(const std::string& key, int def) const { return read<int>(key, def); }
float KeyValueStore::getFloat(const std::string& key, float def) const {
  return read<float>(key, def);
}
std::string KeyValueStore::getString(const std::string& key, const std::string& def) const {
  return read<std::string>(key, def);
}

void KeyValueStore::setBool(const std::string& key, bool v) { write(key, v); }
void KeyValueStore::setInt(const std::string& key, int v) { write(key, v); }
void KeyValueStore::setFloat(const std::string& key, float v) { write(key, v); }
void KeyValueStore::setString(const std::string& key, const std::string& v) { write(key, v); }

bool KeyValueStore::has(const std::string& key) const {
  std::lock_guard<std::recursive_mutex> lock(st().m);
  ensureOpen();
  return st().values.count(key) > 0;
}

std::string KeyValueStore::typeOf(const std::string& key) const {
  std::lock_guard<std::recursive_mutex> lock(st().m);
  ensureOpen();
  auto it = st().values.find(key);
  return it == st().values.end() ? std::string() : typeName(it->second);
}

// A key that is not there is ignored; the file keeps a removed one until the next flush.
void KeyValueStore::remove(const std::string& key) {
  std::lock_guard<std::recursive_mutex> lock(st().m);
  ensureOpen();
  st().values.erase(key);
}

bool KeyValueStore::flush() {
  std::lock_guard<std::recursive_mutex> lock(st().m);
  ensureOpen();
  // Counts attempts, including those that fail.
  ++st().flushes;
  if (!Files::get().writeText(st().path, serialise())) {
    // An unwritable data folder fails every flush: say it once, the game plays on.
    if (!std::exchange(st().failing, true))
      logEngine("cannot save the store to %s (%s): the game plays on without saving",
                st().path.c_str(), std::strerror(errno));
    return false;
  }
  st().failing = false;
  return true;
}

void KeyValueStore::flushSoon() {
  std::lock_guard<std::recursive_mutex> lock(st().m);
  st().due = true;
}

bool KeyValueStore::flushIfDue() {
  std::lock_guard<std::recursive_mutex> lock(st().m);
  // The mark is cleared before writing, so a failed flush is not retried until flushSoon() is
  // called again. False means either that nothing was due or that the write failed.
  if (!std::exchange(st().due, false)) return false;
  return flush();
}

int KeyValueStore::flushCount() const {
  std::lock_guard<std::recursive_mutex> lock(st().m);
  return st().flushes;
}

std::vector<std::string> KeyValueStore::keys() const {
  std::lock_guard<std::recursive_mutex> lock(st().m);
  ensureOpen();
  std::vector<std::string> out;
  // Comes out sorted, as the map is.
  for (const auto& [k, v] : st().values) out.push_back(k);
  return out;
}

namespace {

// "<file>.tmp<pid>" beside the store, left by a flush that did not finish: removed unless the
// process that was writing it still runs (another copy of the game).
void removeStaleTemporaries(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path store(path);
  const std::string prefix = store.filename().string() + ".tmp";
  const fs::path dir = store.has_parent_path() ? store.parent_path() : fs::path(".");
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Something must follow the prefix: for store.json, "store.json.tmp1234" goes on with the
    // digits 1234.
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string digits = name.substr(prefix.size());
    // At most nine digits keep the number within a 32-bit pid and stol from overflowing.
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = pid_t(std::stol(digits));
    // Signal 0 sends nothing and just tests whether the process exists; EPERM means it does but
    // may not be signalled by us. Our own pid counts as stale: open() holds the lock, so no flush
    // of this process can be under way.
    const bool writerAlive = pid != ::getpid() && (::kill(pid, 0) == 0 || errno == EPERM);
    if (writerAlive) continue;
    std::error_code removed;
    if (fs::remove(it->path(), removed))
      logEngine("store: removed %s, left by a write that did not finish", name.c_str());
  }
}

}  // namespace

// Drops values not yet flushed, along with a pending flushSoon(). A file that exists but is empty
// is not valid JSON and counts as corrupt.
void KeyValueStore::open(const std::string& path) {
  std::lock_guard<std::recursive_mutex> lock(st().m);
  st().path = path;
  st().opened = true;
  st().failing = false;
  st().due = false;
  st().values.clear();
  removeStaleTemporaries(path);
  std::ifstream in(path, std::ios::binary);
  if (!in) return;   // no store yet: a first run
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (parse(text)) return;
  // Keep the broken file for a look later; the game starts from its defaults.
  std::error_code ec;
  // A copy, not a move: the broken file stays in place until a successful flush replaces it. An
  // earlier .corrupt copy is overwritten.
  std::filesystem::copy_file(path, path + ".corrupt",
                             std::filesystem::copy_options::overwrite_existing, ec);
  logEngine("store file %s is corrupt; kept as %s.corrupt, starting empty", path.c_str(),
            path.c_str());
  st().values.clear();
}

std::string KeyValueStore::path() const {
  std::lock_guard<std::recursive_mutex> lock(st().m);
  return st().path;
}

bool KeyValueStore::parse(const std::string& text) {
  std::map<std::string, Value> values;
  // Parsed before locking and moved in whole, so bad text leaves the current values as they were.
  if (!parseInto(text, values)) return false;
  std::lock_guard<std::recursive_mutex> lock(st().m);
  st().values = std::move(values);
  return true;
}

std::string KeyValueStore::serialise() const {
  std::lock_guard<std::recursive_mutex> lock(st().m);
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [k, v] : st().values) {
    switch (v.index()) {
      case 0: doc[k] = std::get<bool>(v); break;
      case 1: doc[k] = std::get<int>(v); break;
      // Widening to double is exact, and the library writes 1.0f as 1.0, not 1, so it loads as a
      // float again. NaN and infinities are written as null, which parseInto() skips.
      case 2: doc[k] = double(std::get<float>(v)); break;
      default: doc[k] = std::get<std::string>(v);
    }
  }
  // Invalid UTF-8 in keys or strings is replaced rather than thrown on.
  return doc.dump(1, '\t', false, nlohmann::json::error_handler_t::replace);
}

void KeyValueStore::reset() {
  std::lock_guard<std::recursive_mutex> lock(st().m);
  st().flushes = 0;
  // Rereads the file once a store has been opened, losing changes that were not flushed.
  if (st().opened)
    open(st().path);
  else
    st().values.clear();
}

}  // namespace eng
