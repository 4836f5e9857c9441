#pragma once
// Inside the render module: text laid out and rasterised with FreeType. A font name that is a
// file on the search paths is used as it is; anything else falls back to DejaVu Sans (bold when
// asked) with one log line per name. Without any usable font, metrics are estimated.
#include <cstdint>
#include <string>
#include <vector>

namespace eng::font {

struct Bitmap {
  int w = 0, h = 0;               // pixels of `alpha`
  std::vector<uint8_t> alpha;     // coverage, top row first
  float width = 0, height = 0;    // the laid-out box: widest line × lines · line height
};

std::string resolve(const std::string& name, bool bold);   // a font file path, or ""
// Lays out UTF-8 text (lines split at '\n'); rasterises too when `raster`.
Bitmap layout(const std::string& utf8, const std::string& fontPath, float pixelSize, bool raster);

}  // namespace eng::font
