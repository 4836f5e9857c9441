// Textures, the texture cache and the stand-in pictures.
#include "engine/render/texture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

#include "engine/platform/log.h"
#include "engine/platform/trace.h"
#include "engine/render/assets.h"
#include "engine/render/gl_backend.h"
#include "engine/render/image.h"
#include "engine/storage/files.h"

namespace eng {

namespace {

// What GL is handed, made in place: premultiplied, the bottom row first (as framebuffers keep
// theirs, so an unscaled picture can be copied into one), channels in the framebuffers' order.
// `px` is RGBA, top row first (or already bottom first), straight unless `premultiplied`.
// `opaque`: every texel is; `box`: the texels that are not wholly transparent (x0, y0, x1, y1 in
// GL's rows; empty when none is).
void toGlLayout(std::vector<uint8_t>& px, int w, int h, bool premultiplied, bool bottomFirst,
                bool& opaque, int box[4]) {
  const bool bgra = gl::textureFormat() != GL_RGBA;
  opaque = !px.empty();
  box[0] = w; box[1] = h; box[2] = 0; box[3] = 0;
  const size_t row = size_t(w) * 4;
  // One row, landing as GL row y. What the row tells is kept in locals: the bytes written alias
  // everything, so anything reached through a reference would be read again at every pixel.
  auto convert = [bgra, premultiplied, w, &opaque, box](uint8_t* d, int y) {
    bool rowOpaque = true;
    int x0 = w, x1 = 0;   // the row's texels that are not wholly transparent
    for (int x = 0; x < w; ++x, d += 4) {
      const unsigned a = d[3];
      unsigned r = d[0], g = d[1], b = d[2];
      if (!premultiplied && a != 255) {
        r = (r * a + 127) / 255;
        g = (g * a + 127) / 255;
        b = (b * a + 127) / 255;
      }
      rowOpaque = rowOpaque && a == 255;
      if (a) {
        x0 = std::min(x0, x);
        x1 = x + 1;
      }
      d[0] = uint8_t(bgra ? b : r);
      d[1] = uint8_t(g);
      d[2] = uint8_t(bgra ? r : b);
    }
    opaque = opaque && rowOpaque;
    if (x1 > x0) {
      box[0] = std::min(box[0], x0); box[2] = std::max(box[2], x1);
      box[1] = std::min(box[1], y); box[3] = std::max(box[3], y + 1);
    }
  };
  for (int y = 0; y < h; ++y) {
    const int from = bottomFirst ? y : h - 1 - y;   // the source row that lands on GL row y
    if (from < y) continue;                          // swapped already
    uint8_t* a = &px[size_t(y) * row];
    uint8_t* b = &px[size_t(from) * row];
    if (from != y) std::swap_ranges(a, a + row, b);
    convert(a, y);
    if (from != y) convert(b, from);
  }
}

std::string baseName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::optional<std::vector<uint8_t>> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

struct CacheState {
  std::map<std::string, Texture*> entries;   // one reference each
  std::map<std::string, int> reads;
  std::map<std::string, TextureCache::StandIn> catalogue;
  bool catalogueLoaded = false;
};

CacheState& cache() {
  static CacheState c;
  return c;
}

// Live stand-ins by what they look like; a texture leaves when it dies (not retained here).
std::map<std::string, Texture*>& sharedStandIns() {
  static std::map<std::string, Texture*> m;
  return m;
}

void forgetShared(const std::string& key, Texture* t) {
  auto it = sharedStandIns().find(key);
  if (it != sharedStandIns().end() && it->second == t) sharedStandIns().erase(it);
}

// GL pixels the pictures hold (render targets' framebuffers aside), and how much of it pictures
// no node uses may keep before they give it back.
size_t gPictureBytes = 0;

constexpr int kMaxStandInSide = 4096;
constexpr int kMissingSide = 32;

}  // namespace

// --- textures ---------------------------------------------------------------------------------

Texture* Texture::fromImage(const Image* img, const std::string& name) {
  if (!img) return nullptr;
  return fromRgba(img->pixels().empty() ? nullptr : img->pixels().data(), img->width(),
                  img->height(), name);
}

Texture* Texture::fromRgba(const uint8_t* rgba, int w, int h, const std::string& name) {
  auto* t = new Texture();
  t->w_ = std::max(w, 0);
  t->h_ = std::max(h, 0);
  t->name_ = name;
  // Kept straight: premultiplied only when uploaded, so a picture never drawn costs a copy.
  const size_t bytes = size_t(t->w_) * t->h_ * 4;
  if (rgba) t->px_.assign(rgba, rgba + bytes);
  else t->px_.assign(bytes, 0);
  t->autorelease();
  return t;
}

Texture* Texture::fromRgba(std::vector<uint8_t> rgba, int w, int h, const std::string& name) {
  auto* t = new Texture();
  t->w_ = std::max(w, 0);
  t->h_ = std::max(h, 0);
  t->name_ = name;
  t->px_ = std::move(rgba);
  t->px_.resize(size_t(t->w_) * t->h_ * 4);
  t->autorelease();
  return t;
}

Texture* Texture::fromPremultiplied(std::vector<uint8_t> rgba, int w, int h, const std::string& name) {
  auto* t = new Texture();
  t->w_ = std::max(w, 0);
  t->h_ = std::max(h, 0);
  t->name_ = name;
  t->px_ = std::move(rgba);   // empty: no pixels yet (a render target's, before its framebuffer)
  if (!t->px_.empty()) t->px_.resize(size_t(t->w_) * t->h_ * 4);
  t->premultiplied_ = true;
  t->bottomFirst_ = true;
  t->autorelease();
  return t;
}

Texture* Texture::painted(int w, int h, const std::string& name,
                          std::function<std::vector<uint8_t>()> paint) {
  auto* t = new Texture();
  t->w_ = std::max(w, 0);
  t->h_ = std::max(h, 0);
  t->name_ = name;
  t->paint_ = std::move(paint);
  t->autorelease();
  return t;
}

Texture::~Texture() {
  if (!shareKey_.empty()) forgetShared(shareKey_, this);
  if (gl_ && gl::ready()) {
    gl::forgetTexture(gl_);
    if (ownsGl_) glDeleteTextures(1, &gl_);
  }
  gPictureBytes -= uploadedBytes_;
}

void Texture::makePixels() {
  if (!px_.empty() || !paint_) return;
  px_ = paint_();
  px_.resize(size_t(w_) * h_ * 4);
}

namespace {

void applyFilter(bool nearest) {
  const GLint filter = nearest ? GL_NEAREST : GL_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

}  // namespace

void Texture::uploadPixels() {
  makePixels();
  if (px_.empty()) return;
  toGlLayout(px_, w_, h_, premultiplied_, bottomFirst_, opaque_, box_);
  const GLenum format = gl::textureFormat();
  gl::forgetTexture(gl_);
  glBindTexture(GL_TEXTURE_2D, gl_);
  applyFilter(nearest_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), w_, h_, 0, format, GL_UNSIGNED_BYTE, px_.data());
  glBindTexture(GL_TEXTURE_2D, 0);
  gPictureBytes += px_.size() - uploadedBytes_;
  uploadedBytes_ = px_.size();
  // GL holds the pixels now; nothing reads the CPU copy back. A painter stays, to make them
  // again should GL let them go (TextureCache::releaseUnusedPixels).
  px_ = {};
}

unsigned Texture::glHandle() {
  if (!gl::ready()) return gl_;
  if (!gl_) {
    if (w_ == 0 || h_ == 0 || (px_.empty() && !paint_)) return 0;
    glGenTextures(1, &gl_);
    ownsGl_ = true;
    uploadPixels();
  }
  return gl_;
}

void Texture::setGlHandle(unsigned h, bool owned) {
  gl_ = h;
  ownsGl_ = owned;
  px_ = {};
  paint_ = nullptr;
}

void Texture::setNearest(bool on) {
  nearest_ = on;
  if (!gl_ || !gl::ready()) return;   // applied at upload
  gl::forgetTexture(gl_);
  glBindTexture(GL_TEXTURE_2D, gl_);
  applyFilter(nearest_);
  glBindTexture(GL_TEXTURE_2D, 0);
}

RawTexture* RawTexture::create(const uint8_t* rgba, int pixelW, int pixelH, Size contentSize) {
  auto* t = new RawTexture();
  t->w_ = std::max(pixelW, 0);
  t->h_ = std::max(pixelH, 0);
  t->content_ = contentSize;
  const size_t bytes = size_t(t->w_) * t->h_ * 4;
  if (rgba) t->px_.assign(rgba, rgba + bytes);
  else t->px_.assign(bytes, 0);
  t->autorelease();
  if (gl::ready()) t->glHandle();
  return t;
}

bool RawTexture::initRaw(const uint8_t* rgba, int pixelW, int pixelH, Size contentSize) {
  if (!rgba || pixelW <= 0 || pixelH <= 0 || contentSize.width > pixelW ||
      contentSize.height > pixelH)
    return false;
  w_ = pixelW;
  h_ = pixelH;
  content_ = contentSize;
  px_.assign(rgba, rgba + size_t(w_) * h_ * 4);
  if (gl::ready()) glHandle();
  return true;
}

// The game keeps the buffer it edits: the texture keeps no copy once GL has the pixels.
void RawTexture::upload(const uint8_t* rgba) {
  ++uploads_;
  const size_t bytes = size_t(w_) * h_ * 4;
  if (!gl::ready() || !gl_ || bytes == 0) {
    if (rgba) px_.assign(rgba, rgba + bytes);   // uploaded whole when first drawn
    else px_.assign(bytes, 0);
    glHandle();
    return;
  }
  std::vector<uint8_t> px(bytes, 0);
  if (rgba) std::copy_n(rgba, bytes, px.begin());
  toGlLayout(px, w_, h_, false, false, opaque_, box_);
  const GLenum format = gl::textureFormat();
  gl::forgetTexture(gl_);
  glBindTexture(GL_TEXTURE_2D, gl_);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w_, h_, format, GL_UNSIGNED_BYTE, px.data());
  glBindTexture(GL_TEXTURE_2D, 0);
}

// --- stand-in pictures ------------------------------------------------------------------------

namespace {

// What makes two stand-ins the same picture: the name and every column of the row.
std::string shareKeyOf(const std::string& name, const TextureCache::StandIn& row) {
  std::string key = name + '\t' + std::to_string(row.width) + 'x' + std::to_string(row.height);
  if (row.hasColour)
    key += " #" + std::to_string(row.colour.r) + ',' + std::to_string(row.colour.g) + ',' +
           std::to_string(row.colour.b) + ',' + std::to_string(row.colour.a);
  if (row.hasKind) key += " kind " + row.look;
  for (const Rect& r : row.clear)
    key += " clear " + formatNumber(r.origin.x) + ',' + formatNumber(r.origin.y) + ',' +
           formatNumber(r.size.width) + ',' + formatNumber(r.size.height);
  return key;
}

}  // namespace

// The row's size now; its pixels when first drawn. An identical stand-in still alive is reused.
Texture* TextureCache::makeStandIn(const std::string& name, const StandIn& s) {
  TextureCache::StandIn row = s;
  row.width = std::clamp(s.width, 1, kMaxStandInSide);
  row.height = std::clamp(s.height, 1, kMaxStandInSide);
  std::string key = shareKeyOf(name, row);
  if (auto it = sharedStandIns().find(key); it != sharedStandIns().end()) return it->second;
  Texture* t = Texture::painted(row.width, row.height, name, [name, row] { return paintStandIn(name, row); });
  t->shareKey_ = key;
  sharedStandIns()[key] = t;
  return t;
}

namespace {

// A small magenta square with a dark cross: a picture found nowhere.
Texture* makeMissing(const std::string& name) {
  const int n = kMissingSide;
  std::vector<uint8_t> px(size_t(n) * n * 4);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      bool mark = x < 2 || y < 2 || x >= n - 2 || y >= n - 2 || x == y || x == n - 1 - y;
      uint8_t* p = &px[(size_t(y) * n + x) * 4];
      p[0] = mark ? 40 : 255; p[1] = mark ? 0 : 0; p[2] = mark ? 40 : 255; p[3] = 255;
    }
  return Texture::fromRgba(px.data(), n, n, name);
}

}  // namespace

// --- the cache --------------------------------------------------------------------------------

TextureCache& TextureCache::get() {
  static TextureCache c;
  return c;
}

namespace {

void ensureCatalogue() {
  CacheState& c = cache();
  if (c.catalogueLoaded) return;
  c.catalogueLoaded = true;
  for (const std::string& dir : standInFolders("standins")) {
    std::error_code ec;
    std::vector<std::string> files;
    for (auto it = std::filesystem::directory_iterator(dir, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
      if (it->path().extension() == ".tsv") files.push_back(it->path().string());
    std::sort(files.begin(), files.end());
    for (const std::string& f : files) TextureCache::get().loadCatalogue(f);
  }
}

Texture* decodeOrNull(const std::vector<uint8_t>& bytes, const std::string& name) {
  Image* img = Image::fromPngBytes(bytes, name);
  if (!img) return nullptr;
  return Texture::fromRgba(std::move(img->pixels()), img->width(), img->height(), name);
}

}  // namespace

// A bundled stand-in file: its header read now, its pixels decoded when first drawn (a broken
// body is logged then and leaves the picture transparent). One texture while it is alive.
Texture* TextureCache::bundledPicture(const std::string& path, const std::string& name) {
  const std::string key = "file\t" + path;
  if (auto it = sharedStandIns().find(key); it != sharedStandIns().end()) return it->second;
  auto bytes = readFile(path);
  int w = 0, h = 0;
  if (!bytes || !Image::pngSize(*bytes, name, w, h)) return nullptr;
  auto file = std::make_shared<std::vector<uint8_t>>(std::move(*bytes));
  Texture* t = Texture::painted(w, h, name, [file, name] {
    Image* img = Image::fromPngBytes(*file, name);
    return img ? std::move(img->pixels()) : std::vector<uint8_t>();
  });
  t->shareKey_ = key;
  sharedStandIns()[key] = t;
  return t;
}

Texture* TextureCache::load(const std::string& name) {
  CacheState& c = cache();
  if (auto it = c.entries.find(name); it != c.entries.end()) return it->second;
  ensureCatalogue();
  Texture* t = nullptr;
  std::string path = findRealFile(name);
  if (!path.empty()) {
    ++c.reads[name];
    if (auto bytes = readFile(path)) t = decodeOrNull(*bytes, name);
  }
  // A stand-in in its place: a bundled picture file, else the catalogue's generated picture.
  if (!t && path.empty()) {
    std::string file = findStandInFile(name, "pictures");
    if (!file.empty()) t = bundledPicture(file, name);
  }
  if (!t) {
    if (const StandIn* s = standIn(name)) {
      t = makeStandIn(name, *s);
      t->standIn_ = true;
    }
  }
  if (t && path.empty()) noteStandInUsed(name);
  if (!t) {
    logOnce("engine", "missing picture " + name);
    t = makeMissing(name);
    t->missing_ = true;
  }
  add(name, t);
  return t;
}

Texture* TextureCache::loadAbsolute(const std::string& path) {
  CacheState& c = cache();
  if (auto it = c.entries.find(path); it != c.entries.end()) return it->second;
  if (path.empty() || path.front() != '/') return load(path);
  ensureCatalogue();
  Texture* t = nullptr;
  std::error_code ec;
  if (std::filesystem::is_regular_file(path, ec)) {
    ++c.reads[path];
    if (auto bytes = readFile(path)) t = decodeOrNull(*bytes, path);
  }
  if (!t) {
    if (const StandIn* s = standIn(baseName(path))) {
      t = makeStandIn(baseName(path), *s);
      t->standIn_ = true;
    }
  }
  if (!t) {
    logOnce("engine", "missing picture " + path);
    t = makeMissing(path);
    t->missing_ = true;
  }
  add(path, t);
  return t;
}

bool TextureCache::canLoad(const std::string& name) const {
  ensureCatalogue();
  if (name.empty()) return false;
  if (name.front() == '/') {
    std::error_code ec;
    return std::filesystem::is_regular_file(name, ec) || standIn(baseName(name));
  }
  return !findRealFile(name).empty() || !findStandInFile(name, "pictures").empty() || standIn(name);
}

Texture* TextureCache::find(const std::string& name) const {
  auto it = cache().entries.find(name);
  return it == cache().entries.end() ? nullptr : it->second;
}

void TextureCache::add(const std::string& name, Texture* t) {
  if (!t) return;
  CacheState& c = cache();
  t->retain();
  auto it = c.entries.find(name);
  if (it != c.entries.end()) {
    it->second->release();
    it->second = t;
  } else {
    c.entries[name] = t;
  }
}

// Purges drop only the cache's references: sprites holding a texture keep drawing it, and the
// next load of the name reads the file again.
void TextureCache::removeAll() {
  CacheState& c = cache();
  auto entries = std::move(c.entries);
  c.entries.clear();
  for (auto& [name, t] : entries) t->release();
}

// Pictures only the cache still holds give their GL pixels back, past a budget, when they can
// be made again (stand-ins and bundled files are painted or decoded anew when next drawn).
void TextureCache::releaseUnusedPixels(size_t budget) {
  if (!gl::ready()) return;
  for (auto& [name, t] : cache().entries) {
    if (gPictureBytes <= budget) return;
    if (t->referenceCount() != 1 || !t->paint_ || !t->gl_ || !t->ownsGl_) continue;
    gl::forgetTexture(t->gl_);
    glDeleteTextures(1, &t->gl_);
    t->gl_ = 0;
    gPictureBytes -= t->uploadedBytes_;
    t->uploadedBytes_ = 0;
  }
}

void TextureCache::removeUnused() {
  CacheState& c = cache();
  for (auto it = c.entries.begin(); it != c.entries.end();) {
    if (it->second->referenceCount() == 1) {
      it->second->release();
      it = c.entries.erase(it);
    } else {
      ++it;
    }
  }
}

void TextureCache::purge() { removeAll(); }

std::vector<std::string> TextureCache::keys() const {
  std::vector<std::string> k;
  for (auto& [name, t] : cache().entries) k.push_back(name);
  return k;
}

int TextureCache::diskReads(const std::string& name) const {
  auto it = cache().reads.find(name);
  return it == cache().reads.end() ? 0 : it->second;
}

void TextureCache::reset() {
  removeAll();
  CacheState& c = cache();
  c.reads.clear();
  c.catalogue.clear();
  c.catalogueLoaded = false;
}

// --- the stand-in catalogue -------------------------------------------------------------------

void TextureCache::loadCatalogue(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    logOnce("engine", "stand-in catalogue " + path + " unreadable");
    return;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  loadCatalogueText(ss.str(), path);
}

namespace {

bool parseSide(const std::string& s, int& out) {
  if (s.empty() || s.size() > 6) return false;
  int v = 0;
  for (char ch : s) {
    if (ch < '0' || ch > '9') return false;
    v = v * 10 + (ch - '0');
  }
  if (v <= 0 || v > kMaxStandInSide) return false;
  out = v;
  return true;
}

bool parseColour(const std::string& s, Color4B& out) {
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
  auto hex = [](char ch) -> int {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
  };
  uint8_t v[4] = {0, 0, 0, 255};
  for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
    int hi = hex(s[1 + i * 2]), lo = hex(s[2 + i * 2]);
    if (hi < 0 || lo < 0) return false;
    v[i] = uint8_t(hi * 16 + lo);
  }
  out = {v[0], v[1], v[2], v[3]};
  return true;
}

// "clear:x,y,w,h" with whole numbers, the size positive.
bool parseClear(const std::string& s, Rect& out) {
  const std::string prefix = "clear:";
  if (s.compare(0, prefix.size(), prefix) != 0) return false;
  int v[4];
  size_t p = prefix.size();
  for (int i = 0; i < 4; ++i) {
    size_t comma = s.find(',', p);
    if ((i < 3) != (comma != std::string::npos)) return false;
    std::string part = s.substr(p, comma == std::string::npos ? std::string::npos : comma - p);
    if (part.empty() || part.size() > 6 || part.find_first_not_of("0123456789") != std::string::npos)
      return false;
    v[i] = std::stoi(part);
    p = comma + 1;
  }
  if (v[2] <= 0 || v[3] <= 0) return false;
  out = Rect(float(v[0]), float(v[1]), float(v[2]), float(v[3]));
  return true;
}

}  // namespace

int TextureCache::loadCatalogueText(const std::string& text, const std::string& source) {
  CacheState& c = cache();
  int rows = 0, line = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string row = text.substr(start, end - start);
    start = end + 1;
    ++line;
    if (!row.empty() && row.back() == '\r') row.pop_back();
    if (row.empty() || row[0] == '#') {
      if (end == text.size()) break;
      continue;
    }
    std::vector<std::string> f;
    size_t p = 0;
    while (true) {
      size_t tab = row.find('\t', p);
      f.push_back(row.substr(p, tab == std::string::npos ? std::string::npos : tab - p));
      if (tab == std::string::npos) break;
      p = tab + 1;
    }
    StandIn s;
    bool ok = f.size() >= 3 && !f[0].empty() && parseSide(f[1], s.width) &&
              parseSide(f[2], s.height);
    for (size_t i = 3; ok && i < f.size(); ++i) {
      Rect region;
      if (parseClear(f[i], region))
        s.clear.push_back(region);
      else if (f[i].compare(0, 5, "kind:") == 0)
        ok = s.hasKind = standInKindFromWord(s.look = f[i].substr(5), s.kind);
      else if (i == 3)
        ok = f[3].empty() || (s.hasColour = parseColour(f[3], s.colour));
      else
        ok = false;
    }
    if (!ok) {
      logOnce("engine", "stand-in catalogue " + source + ": line " + std::to_string(line) +
                            " is not name<TAB>width<TAB>height[<TAB>#rrggbb][<TAB>kind:WORD]"
                            "[<TAB>clear:x,y,w,h]");
    } else {
      auto it = c.catalogue.find(f[0]);
      if (it != c.catalogue.end() && (it->second.width != s.width || it->second.height != s.height))
        logOnce("engine", "stand-in catalogue " + source + ": " + f[0] + " was " +
                              std::to_string(it->second.width) + "x" + std::to_string(it->second.height) +
                              " in an earlier row, now " + std::to_string(s.width) + "x" +
                              std::to_string(s.height));
      c.catalogue[f[0]] = s;
      ++rows;
    }
    if (end == text.size()) break;
  }
  return rows;
}

const TextureCache::StandIn* TextureCache::standIn(const std::string& name) const {
  ensureCatalogue();
  auto it = cache().catalogue.find(name);
  return it == cache().catalogue.end() ? nullptr : &it->second;
}

}  // namespace eng
