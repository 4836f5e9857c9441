#pragma once
// The key-value store: bool, int, float and string values by arbitrary key. A missing key, or
// one holding another type, reads as the caller's default. flush() writes the whole store to its
// file (temporary file, then rename), so a kill at any point leaves the old or the new store; a
// flush that fails is logged once, not again until one succeeds (an unwritable data folder). A
// corrupt or truncated file is logged, kept aside as "<file>.corrupt", and the store starts empty.
// Opening removes the store's own temporary files that a flush killed mid-write left behind
// ("<file>.tmp<pid>" of a process no longer running, or of this one).
//
// flushSoon() is for writes the native entry points post: the value is set at once, and the
// writes of all the jobs one frame runs are flushed together once those jobs have run (the
// director calls flushIfDue()), so a host app calling in often costs one file write a frame.
#include <string>
#include <vector>

namespace eng {

class KeyValueStore {
 public:
  static KeyValueStore& get();
  bool getBool(const std::string& key, bool def = false) const;
  int getInt(const std::string& key, int def = 0) const;
  float getFloat(const std::string& key, float def = 0) const;
  std::string getString(const std::string& key, const std::string& def = "") const;
  void setBool(const std::string& key, bool v);
  void setInt(const std::string& key, int v);
  void setFloat(const std::string& key, float v);
  void setString(const std::string& key, const std::string& v);
  bool has(const std::string& key) const;
  void remove(const std::string& key);
  bool flush();
  void flushSoon();
  bool flushIfDue();                        // flushes once if flushSoon() was called since
  int flushCount() const;
  std::vector<std::string> keys() const;
  std::string typeOf(const std::string& key) const;   // "bool", "int", "float", "string" or ""

  // Where the store lives (the writable folder's "store.json" by default); reloads from it.
  void open(const std::string& path);
  std::string path() const;
  // Parses a store file's text; false when it is not a valid store. Used by open() and the fuzzer.
  bool parse(const std::string& text);
  std::string serialise() const;
  void reset();                             // forget memory; reopen the same file
};

}  // namespace eng
