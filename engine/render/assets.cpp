#include "engine/render/assets.h"

#include <filesystem>

#include "engine/platform/log.h"
#include "engine/storage/files.h"

namespace eng {

namespace {
bool isFile(const std::string& p) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec);
}

std::string& generated() {
#ifdef SNUG_GENERATED_DIR
  static std::string dir = std::string(SNUG_GENERATED_DIR) + "/";
#else
  static std::string dir;
#endif
  return dir;
}
}  // namespace

void setGeneratedStandIns(const std::string& dir) {
  // standInFolders joins root and kind without adding a slash, so "out" is stored as "out/"; an
  // empty string stays empty and drops this root.
  generated() = dir.empty() || dir.back() == '/' ? dir : dir + "/";
}

std::string generatedStandIns() { return generated(); }

std::string findRealFile(const std::string& name) { return Files::get().fullPath(name); }

std::string findStandInFile(const std::string& name, const std::string& kind) {
  if (name.empty() || name.front() == '/') return {};
  for (const std::string& dir : standInFolders(kind))
    if (isFile(dir + name)) return dir + name;
  return {};
}

std::vector<std::string> standInFolders(const std::string& kind) {
  std::vector<std::string> found;
  std::error_code ec;
  std::vector<std::string> roots = Files::get().assetFolders();
  if (!generated().empty()) roots.push_back(generated());
  for (const std::string& root : roots) {
    std::string dir = root + kind + "/";
    if (std::filesystem::is_directory(dir, ec)) found.push_back(dir);
  }
  return found;
}

void noteStandInUsed(const std::string& name) {
  if (Files::get().searchPathsReplaced())
    logOnce("engine", "missing " + name + " on the search paths, using its stand-in");
}

std::string findAsset(const std::string& name, const std::string& kind) {
  std::string real = findRealFile(name);
  if (!real.empty()) return real;
  std::string standIn = findStandInFile(name, kind);
  if (!standIn.empty()) noteStandInUsed(name);
  return standIn;
}

}  // namespace eng
