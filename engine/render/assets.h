#pragma once
// Where the loaders find an asset file. Two separate searches:
//   - real files: on the search paths only (Files::fullPath; absolute paths as given), so once
//     the game sets its own folders nothing is read from the old ones;
//   - stand-ins: under each of the host's asset folders (Files::assetFolders(): --assets, by
//     default the bundled assets/), <folder>/<kind>/<name>, whatever the search paths are. The
//     picture catalogue lives there too (<folder>/standins/*.tsv).
// Stand-ins the build makes from the tables (the spoken and synthesized sounds) sit in one more
// folder, the build tree's generated/ (same <kind>/<name> layout), searched after the asset
// folders. A stand-in is used only when the real file is missing. Once the game has named its own search
// paths it expects real files there, so each stand-in used from then on is logged once per name.
#include <string>
#include <vector>

namespace eng {

std::string findRealFile(const std::string& name);                             // "" when missing
std::string findStandInFile(const std::string& name, const std::string& kind);  // "" when none
std::vector<std::string> standInFolders(const std::string& kind);  // each existing <folder>/<kind>/
void setGeneratedStandIns(const std::string& dir);   // "" turns them off
std::string generatedStandIns();
// The log line for a stand-in used in place of a missing real file.
void noteStandInUsed(const std::string& name);
// The real file, else the stand-in file (noted): what the particle, skeleton and font loaders read.
std::string findAsset(const std::string& name, const std::string& kind);

}  // namespace eng
