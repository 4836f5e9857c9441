#include "engine/render/assets.h"

#include <cstdlib>
#include <filesystem>

#include "engine/storage/files.h"

namespace eng {

namespace {
std::string& rootOverride() {
  static std::string dir;
  return dir;
}
bool isFile(const std::string& p) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec);
}
}  // namespace

std::string standInRoot() {
  if (!rootOverride().empty()) return rootOverride();
  if (const char* src = std::getenv("SNUG_SOURCE_DIR"); src && *src) return std::string(src) + "/assets";
#ifdef SNUG_SOURCE_DIR
  return std::string(SNUG_SOURCE_DIR) + "/assets";
#else
  return "assets";
#endif
}

void setStandInRoot(const std::string& dir) { rootOverride() = dir; }

std::string findAsset(const std::string& name, const std::string& folder) {
  if (name.empty()) return {};
  if (name.front() == '/') return isFile(name) ? name : std::string();
  std::string found = Files::get().fullPath(name);
  if (!found.empty()) return found;
  std::string root = standInRoot();
  if (!folder.empty() && isFile(root + "/" + folder + "/" + name)) return root + "/" + folder + "/" + name;
  if (isFile(root + "/" + name)) return root + "/" + name;
  return {};
}

}  // namespace eng
