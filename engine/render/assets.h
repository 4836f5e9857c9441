#pragma once
// Where stand-in files live: the repository's assets/ folder (or --assets), searched after the
// search paths and never replaced by Files::setSearchPaths. findAsset() looks a name up on the
// search paths first, then under standInRoot()/<folder>/.
#include <string>

namespace eng {

std::string standInRoot();                    // defaults to $SNUG_SOURCE_DIR/assets
void setStandInRoot(const std::string& dir);
std::string findAsset(const std::string& name, const std::string& folder);  // "" when nowhere

}  // namespace eng
