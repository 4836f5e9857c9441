/*
 * Finds, reads and writes files through one process-wide object whose state sits in a single
 * mutex-guarded struct. Reads turn a name into a path with fullPath(), which tries the search
 * folders in order; writes take the path as given and go through writeWhole(). The mutex is not
 * recursive, so methods copy what they need under it and call each other with it released. The
 * starting folders are kept apart from the current ones so that reset() can go back to them.
 */
#include "engine/storage/files.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

namespace fs = std::filesystem;

namespace eng {
namespace {

// An empty folder stays empty, so names joined to it resolve against the working directory, not
// the root.
std::string withSlash(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

bool isAbsolute(const std::string& p) { return !p.empty() && p[0] == '/'; }

bool isRegularFile(const std::string& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

bool isDirectory(const std::string& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

// The bundled folder: $SNUG_SOURCE_DIR/assets when set, else assets/ beside the executable (a
// shipped game), else the source tree the binary was built from.
std::string bundledRoot() {
  if (const char* env = std::getenv("SNUG_SOURCE_DIR"); env && *env)
    return withSlash(std::string(env) + "/assets");
  std::error_code ec;
  // Linux's link to the running binary; when it cannot be read, ec is set and the next choice
  // applies.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && isDirectory((exe.parent_path() / "assets").string()))
    return withSlash((exe.parent_path() / "assets").string());
#ifdef SNUG_SOURCE_DIR
  return withSlash(std::string(SNUG_SOURCE_DIR) + "/assets");
#else
  return "assets/";
#endif
}

std::string defaultWritable() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return withSlash(std::string(xdg) + "/snugloft");
  if (const char* home = std::getenv("HOME"); home && *home)
    return withSlash(std::string(home) + "/.local/share/snugloft");
  return "./";
}

struct FilesState {
  mutable std::mutex m;
  std::string writable;
  std::vector<std::string> initialSearch;
  std::vector<std::string> search;
  std::map<std::string, bool> forcedExists;
  bool failWrites = false;
  bool replaced = false;
  bool syncWrites = true;
};

FilesState& st() {
  static FilesState s;
  // Fills in the defaults before the first caller gets the state; a local static's initialiser
  // runs once even when threads race to it.
  static bool once = [] {
    s.writable = defaultWritable();
    s.initialSearch = {bundledRoot()};
    s.search = s.initialSearch;
    return true;
  }();
  (void)once;
  return s;
}

// Quiet on failure (the callers say what could not be saved); errno tells why.
bool writeWhole(const std::string& path, const char* data, size_t size, bool sync) {
  std::error_code ec;
  fs::path target(path);
  // A failure here is not reported itself: the open below then fails and sets errno.
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  // In the target's own folder, so the rename stays on one file system and replaces the old file
  // in one step. The pid keeps two processes from sharing a temporary.
  std::string tmp = path + ".tmp" + std::to_string(::getpid());
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  auto fail = [&] {
    // close and unlink may overwrite errno, which the callers report.
    int why = errno;
    ::close(fd);
    ::unlink(tmp.c_str());
    errno = why;
    return false;
  };
  size_t done = 0;
  // write may take less than asked: if 4 of 10 bytes went out, the next call sends the other 6
  // from offset 4.
  while (done < size) {
    ssize_t n = ::write(fd, data + done, size - done);
    if (n <= 0) {
      // A zero return sets no errno, so one is supplied.
      if (n == 0) errno = EIO;
      return fail();
    }
    done += size_t(n);
  }
  // Data on disk before the rename makes it visible: a crash leaves the old file or the new one.
  if (sync) ::fsync(fd);
  ::close(fd);
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    int why = errno;
    ::unlink(tmp.c_str());
    errno = why;
    return false;
  }
  return true;
}

}  // namespace

Files& Files::get() {
  static Files f;
  return f;
}

std::string Files::writablePath() const {
  std::lock_guard<std::mutex> lock(st().m);
  return st().writable;
}

void Files::setWritablePath(const std::string& dir) {
  std::lock_guard<std::mutex> lock(st().m);
  st().writable = withSlash(dir.empty() ? std::string("./") : dir);
}

std::vector<std::string> Files::searchPaths() const {
  std::lock_guard<std::mutex> lock(st().m);
  return st().search;
}

// An empty list leaves relative names with nowhere to be found, and still counts as replaced.
void Files::setSearchPaths(const std::vector<std::string>& dirs) {
  std::lock_guard<std::mutex> lock(st().m);
  st().search.clear();
  for (const auto& d : dirs) st().search.push_back(withSlash(d));
  st().replaced = true;
}

// Changes the starting list and the current one together, so folders the game had set are dropped.
void Files::setDefaultSearchPaths(const std::vector<std::string>& dirs) {
  std::lock_guard<std::mutex> lock(st().m);
  st().initialSearch.clear();
  for (const auto& d : dirs) st().initialSearch.push_back(withSlash(d));
  if (st().initialSearch.empty()) st().initialSearch = {bundledRoot()};
  st().search = st().initialSearch;
  st().replaced = false;
}

std::vector<std::string> Files::assetFolders() const {
  std::lock_guard<std::mutex> lock(st().m);
  return st().initialSearch;
}

bool Files::searchPathsReplaced() const {
  std::lock_guard<std::mutex> lock(st().m);
  return st().replaced;
}

std::string Files::fullPath(const std::string& name) const {
  if (name.empty()) return {};
  if (isAbsolute(name)) return isRegularFile(name) ? name : std::string();
  // The first folder holding the name wins, so earlier folders shadow later ones. The list is a
  // copy, so the disk is probed without the lock.
  for (const auto& dir : searchPaths()) {
    std::string p = dir + name;
    if (isRegularFile(p)) return p;
  }
  return {};
}

// A forced answer affects this check but not fullPath() or read().
bool Files::exists(const std::string& nameOrPath) const {
  {
    // Released before fullPath(), which locks the same mutex again through searchPaths().
    std::lock_guard<std::mutex> lock(st().m);
    auto it = st().forcedExists.find(nameOrPath);
    if (it != st().forcedExists.end()) return it->second;
  }
  return !fullPath(nameOrPath).empty();
}

void Files::forceExistsForTests(const std::string& nameOrPath, bool exists) {
  std::lock_guard<std::mutex> lock(st().m);
  st().forcedExists[nameOrPath] = exists;
}

void Files::clearForcedExists() {
  std::lock_guard<std::mutex> lock(st().m);
  st().forcedExists.clear();
}

// An empty file gives an empty vector, distinct from the nullopt for one that is not found or
// cannot be opened.
std::optional<std::vector<uint8_t>> Files::read(const std::string& nameOrPath) const {
  std::string p = fullPath(nameOrPath);
  if (p.empty()) return std::nullopt;
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return data;
}

std::optional<std::string> Files::readText(const std::string& nameOrPath) const {
  auto bytes = read(nameOrPath);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

bool Files::write(const std::string& absolutePath, const std::vector<uint8_t>& data) {
  // Refused before the disk is touched, with errno set as a real failure would leave it.
  if (failWritesEnabled()) return errno = EIO, false;
  return writeWhole(absolutePath, reinterpret_cast<const char*>(data.data()), data.size(),
                    syncWrites());
}

bool Files::writeText(const std::string& absolutePath, const std::string& text) {
  if (failWritesEnabled()) return errno = EIO, false;
  return writeWhole(absolutePath, text.data(), text.size(), syncWrites());
}

void Files::setSyncWrites(bool on) {
  std::lock_guard<std::mutex> lock(st().m);
  st().syncWrites = on;
}

bool Files::syncWrites() const {
  std::lock_guard<std::mutex> lock(st().m);
  return st().syncWrites;
}

void Files::failWritesForTests(bool on) {
  std::lock_guard<std::mutex> lock(st().m);
  st().failWrites = on;
}

bool Files::failWritesEnabled() const {
  std::lock_guard<std::mutex> lock(st().m);
  return st().failWrites;
}

// A new process of the same host: the same writable folder and starting search paths.
void Files::reset() {
  // The sync setting survives too, like the writable folder.
  std::lock_guard<std::mutex> lock(st().m);
  st().search = st().initialSearch;
  st().replaced = false;
  st().forcedExists.clear();
  st().failWrites = false;
}

}  // namespace eng
