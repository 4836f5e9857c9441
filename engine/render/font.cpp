/*
 * Finds a usable font file and turns UTF-8 text into a measured box and, on request, a coverage
 * bitmap. resolve() gives the path that layout() takes, and both go through face(), which opens a
 * file once and keeps the result in a static map. layout() walks the text once, moving a pen and a
 * baseline, and holds the glyph bitmaps back until the final box is known, then merges them into
 * it.
 */
#include "engine/render/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "engine/platform/log.h"
#include "engine/render/assets.h"

namespace eng::font {

namespace {

constexpr const char* kFallback = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kFallbackBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

FT_Library library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) l = nullptr;
    return l;
  }();
  return lib;
}

FT_Face face(const std::string& path) {
  static std::map<std::string, FT_Face> faces;
  auto it = faces.find(path);
  if (it != faces.end()) return it->second;
  FT_Face f = nullptr;
  if (!library() || FT_New_Face(library(), path.c_str(), 0, &f) != 0) f = nullptr;
  // Failures are kept too, as null, so a bad file isn't opened again on each call.
  faces[path] = f;
  return f;
}

bool endsWith(const std::string& s, const char* tail) {
  std::string t(tail);
  return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// Decodes one UTF-8 sequence; malformed bytes come out as U+FFFD, one byte each.
uint32_t nextCodepoint(const std::string& s, size_t& i) {
  // The lead byte's top bits give the number of bytes to follow. For C3 A9 that is one: C3 leaves
  // 3, A9 adds 0x29, and (3 << 6) | 0x29 is U+00E9.
  auto b = uint8_t(s[i]);
  int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
  // A sequence cut off by the end of the text ends here too; moving on one byte guarantees that
  // layout()'s loop finishes.
  if (extra < 0 || i + size_t(extra) >= s.size()) { ++i; return 0xFFFD; }
  uint32_t cp = extra == 0 ? b : b & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    auto c = uint8_t(s[i + k]);
    if ((c & 0xC0) != 0x80) { ++i; return 0xFFFD; }
    cp = (cp << 6) | (c & 0x3F);
  }
  i += size_t(extra) + 1;
  return cp;
}

}  // namespace

std::string resolve(const std::string& name, bool bold) {
  if (endsWith(name, ".ttf") || endsWith(name, ".otf") || endsWith(name, ".ttc") ||
      endsWith(name, ".TTF")) {
    std::string path = findAsset(name, "fonts");
    // A file that exists but that FreeType can't open falls through to the fallback.
    if (!path.empty() && face(path)) return path;
  }
  std::string fallback = bold ? kFallbackBold : kFallback;
  std::error_code ec;
  if (!std::filesystem::exists(fallback, ec)) fallback = kFallback;
  if (!name.empty())
    logOnce("engine", "font " + name + " not found, using DejaVu Sans");
  return face(fallback) ? fallback : std::string();
}

Bitmap layout(const std::string& text, const std::string& fontPath, float pixelSize, bool raster) {
  Bitmap out;
  pixelSize = std::clamp(pixelSize, 1.0f, 512.0f);
  FT_Face f = fontPath.empty() ? nullptr : face(fontPath);
  size_t lines = size_t(std::count(text.begin(), text.end(), '\n')) + 1;
  if (!f) {
    // No font at all: estimate so layouts still work.
    size_t longest = 0, cur = 0;
    // Counts bytes, not characters: a longest line of 3 bytes at 20 pixels is 36 wide.
    for (char c : text) { if (c == '\n') { longest = std::max(longest, cur); cur = 0; } else ++cur; }
    longest = std::max(longest, cur);
    out.width = std::ceil(longest * pixelSize * 0.6f);
    out.height = std::ceil(lines * pixelSize * 1.2f);
    return out;
  }
  FT_Set_Pixel_Sizes(f, 0, FT_UInt(std::lround(pixelSize)));
  // FreeType gives these in 1/64 pixel, so 1216 means 19.
  float ascender = float(f->size->metrics.ascender) / 64.0f;
  float lineHeight = float(f->size->metrics.height) / 64.0f;

  struct Placed { int x, y, w, h; std::vector<uint8_t> px; };
  std::vector<Placed> glyphs;
  float widest = 0, pen = 0;
  float baseline = ascender;
  FT_UInt previous = 0;
  bool kerning = FT_HAS_KERNING(f);
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '\n') {
      widest = std::max(widest, pen);
      pen = 0;
      baseline += lineHeight;
      previous = 0;
      ++i;
      continue;
    }
    uint32_t cp = nextCodepoint(text, i);
    FT_UInt index = FT_Get_Char_Index(f, cp);
    // Index 0 is the missing glyph and also marks a line start, so neither is kerned.
    if (kerning && previous && index) {
      FT_Vector k;
      if (FT_Get_Kerning(f, previous, index, FT_KERNING_DEFAULT, &k) == 0) pen += float(k.x) / 64.0f;
    }
    previous = index;
    if (FT_Load_Glyph(f, index, raster ? FT_LOAD_RENDER : FT_LOAD_DEFAULT) != 0) continue;
    FT_GlyphSlot g = f->glyph;
    // A space has no bitmap and only moves the pen.
    if (raster && g->bitmap.width > 0 && g->bitmap.rows > 0 &&
        g->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
      // bitmap_top counts up from the baseline while rows count down: baseline 19 and top 14 put
      // the glyph at row 5.
      Placed p{int(std::lround(pen)) + g->bitmap_left, int(std::lround(baseline)) - g->bitmap_top,
               int(g->bitmap.width), int(g->bitmap.rows), {}};
      p.px.resize(size_t(p.w) * p.h);
      for (int r = 0; r < p.h; ++r)
        std::copy_n(g->bitmap.buffer + r * g->bitmap.pitch, p.w, p.px.begin() + size_t(r) * p.w);
      glyphs.push_back(std::move(p));
    }
    pen += float(g->advance.x) / 64.0f;
  }
  widest = std::max(widest, pen);
  out.width = std::ceil(widest);
  out.height = std::ceil(lineHeight * float(lines));
  if (!raster) return out;
  out.w = std::max(1, int(out.width));
  out.h = std::max(1, int(out.height));
  out.alpha.assign(size_t(out.w) * out.h, 0);
  for (const Placed& p : glyphs) {
    for (int r = 0; r < p.h; ++r) {
      int y = p.y + r;
      if (y < 0 || y >= out.h) continue;
      for (int c = 0; c < p.w; ++c) {
        int x = p.x + c;
        if (x < 0 || x >= out.w) continue;
        uint8_t& d = out.alpha[size_t(y) * out.w + x];
        // Where neighbours overlap the stronger coverage stays, so a glyph's empty corner can't
        // erase the one before.
        d = std::max(d, p.px[size_t(r) * p.w + c]);
      }
    }
  }
  return out;
}

}  // namespace eng::font
