#pragma once
// CPU images: straight (not premultiplied) RGBA8, top row first.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/types.h"

namespace eng {

// PNG bytes of RGBA rows, top row first; withAlpha = false writes RGB, of the premultiplied
// pixel when premultipliedToRgb (transparent comes out black). fast: zlib's quickest level and
// no row filter. Touches no engine state: a writer thread may call it.
bool encodePng(const uint8_t* rgba, int w, int h, bool withAlpha, bool premultipliedToRgb,
               std::vector<uint8_t>& out, bool fast = false);

class Image : public Object {
 public:
  static Image* create(int width, int height);             // transparent
  static Image* fromPng(const std::string& path);          // nullptr (logged) when unreadable
  static Image* fromPngBytes(const std::vector<uint8_t>& bytes, const std::string& nameForLog);
  // The size from the file's header alone (nothing decoded); false, logged as fromPngBytes
  // logs, when the header is not that of a PNG file the reader takes.
  static bool pngSize(const std::vector<uint8_t>& bytes, const std::string& nameForLog, int& w,
                      int& h);
  bool init(int width, int height);
  int width() const { return w_; }
  int height() const { return h_; }
  bool isEmpty() const { return w_ == 0 || h_ == 0; }
  std::vector<uint8_t>& pixels() { return px_; }
  const std::vector<uint8_t>& pixels() const { return px_; }
  Color4B pixel(int x, int y) const;       // y counted from the top row
  void setPixel(int x, int y, Color4B c);
  // Written whole (temporary file, then rename); false on failure. withAlpha = false writes RGB.
  // Fast: zlib's quickest level, for screenshots.
  enum class Compression { Small, Fast };
  bool savePng(const std::string& path, bool withAlpha, Compression c = Compression::Small) const;

 private:
  int w_ = 0, h_ = 0;
  std::vector<uint8_t> px_;
};

}  // namespace eng
