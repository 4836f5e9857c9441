#pragma once
// File utilities: the writable folder (its path ends in a separator, so the game joins names
// directly) and the search paths for real asset files. Setting the search paths replaces the
// list; only listed folders are searched afterwards. Absolute paths bypass them. Names are
// exact: no trimming, no case folding.
//
// The host's asset folders (--assets; by default the bundled assets/ folder next to the binary,
// else the source tree's) are the search paths a process starts with, and they stay the place
// the stand-ins are read from (engine/render/assets.h) whatever the game sets later.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class Files {
 public:
  static Files& get();
  std::string writablePath() const;                    // ends in '/'
  void setWritablePath(const std::string& dir);
  std::vector<std::string> searchPaths() const;
  void setSearchPaths(const std::vector<std::string>& dirs);
  std::string fullPath(const std::string& name) const; // "" when not found
  bool exists(const std::string& nameOrPath) const;
  std::optional<std::vector<uint8_t>> read(const std::string& nameOrPath) const;
  std::optional<std::string> readText(const std::string& nameOrPath) const;
  // Written whole (temporary file beside it, then rename); false on failure, with errno saying
  // why (the caller logs what could not be saved).
  bool write(const std::string& absolutePath, const std::vector<uint8_t>& data);
  bool writeText(const std::string& absolutePath, const std::string& text);
  // Off for a folder thrown away at the end (a test's or tool's temporary one): files are
  // still written whole, but not synced to the disk before the rename. On by default.
  void setSyncWrites(bool on);
  bool syncWrites() const;
  void failWritesForTests(bool on);
  bool failWritesEnabled() const;

  // The host's asset folders: the starting search paths (empty: the bundled folder). reset()
  // returns to them.
  void setDefaultSearchPaths(const std::vector<std::string>& dirs);
  std::vector<std::string> assetFolders() const;
  // True once the game has named its own folders with setSearchPaths (until reset()).
  bool searchPathsReplaced() const;
  // Tests: make exists() answer `exists` for this exact name, whatever is on disk.
  void forceExistsForTests(const std::string& nameOrPath, bool exists);
  void clearForcedExists();
  // A new process: starting search paths, no forced answers or failures. The writable folder and
  // the files in it stay.
  void reset();
};

}  // namespace eng
