#pragma once
// A texture whose pixels stay in memory: single pixels are read and written there, and the whole
// buffer goes to the graphics card again on apply(). The colouring book's flood-fill layer shows
// its picture through one.
//
// Pixels are 32-bit RGBA, row after row; pixel (x, y) is element y × width + x, row 0 the first
// row of the buffer handed over. A point is inside when 0 <= x < content width and
// 0 <= y < content height (tested on the floats), and then addresses the pixel with both values
// truncated: (3.2, 7.9) is pixel (3, 7). Reads and writes do the bounds test and one 4-byte access,
// nothing else; only apply() talks to the graphics library.
#include <cstdint>
#include <memory>

#include "engine/core/types.h"
#include "engine/render/texture.h"

class MutableTexture : public eng::RawTexture {
 public:
  // Takes the buffer over: kept as the texture's pixels on success, freed on failure (nullptr).
  static MutableTexture* create(std::unique_ptr<eng::Color4B[]> data, int pixelWidth,
                                int pixelHeight, eng::Size contentSize);
  bool initWithData(std::unique_ptr<eng::Color4B[]> data, int pixelWidth, int pixelHeight,
                    eng::Size contentSize);

  eng::Color4B pixelAt(eng::Vec2 p) const;          // (0, 0, 0, 0) outside or without a buffer
  bool setPixelAt(eng::Vec2 p, eng::Color4B c);     // false (nothing written) outside
  void apply();                                     // the whole buffer, uploaded at once

  bool hasData() const { return texData != nullptr; }

 private:
  bool inside(eng::Vec2 p) const;
  std::unique_ptr<eng::Color4B[]> texData;
};
