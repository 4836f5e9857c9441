#pragma once
// Textures and the texture cache.
//
// In GL every texture keeps its bottom row first, as framebuffers do (pictures are turned when
// uploaded), so texture coordinates given from a picture's top row are turned when drawn.
//
// A texture knows its size at once; its pixels are made when they are first needed, which is
// when it is first drawn: a stand-in is painted then (engine/render/standin.h), never in a run
// that draws nothing. Once the GL texture holds the pixels the CPU copy is dropped; without a GL
// context (pure-logic tests, --draw never) a decoded file keeps its pixels and a stand-in its
// row, for a later screenshot. Identical stand-ins (same name, same row) alive at once are one
// texture, also across purges.
//
// Pictures are looked up by exact name on the search paths (storage/files.h). A picture that is
// not found but is listed in the stand-in catalogue (assets/standins/*.tsv) becomes a stand-in
// of the catalogue's size, painted by engine/render/standin.h; one in neither is logged once
// ("missing picture <name>") and becomes a small marked square. Real files always win.
//
// Catalogue rows (docs/standins.md):
//   `name<TAB>width<TAB>height[<TAB>#rrggbb[aa]][<TAB>kind:WORD][<TAB>clear:x,y,w,h ...]`.
// The colour column may be empty. `kind:` says what the picture is drawn as where its name does
// not tell it (engine/render/standin.h). Each optional `clear:` column leaves a rectangle of the picture
// transparent: picture units, (x, y) its lower left corner counted from the picture's lower left
// (as in the node's content space), clipped to the picture. A pick box can so reach over a tool
// drawn on it, or a picture cover only part of its box.
//
// Purging (removeAll / removeUnused / purge) drops only the cache's own references: live sprites
// keep drawing their textures, and the next load of a name reads the file again.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/types.h"
#include "engine/render/standin.h"

namespace eng {

class Image;

class Texture : public Object {
 public:
  static Texture* fromImage(const Image* img, const std::string& name);
  static Texture* fromRgba(const uint8_t* rgbaStraight, int w, int h, const std::string& name);
  static Texture* fromRgba(std::vector<uint8_t> rgbaStraight, int w, int h, const std::string& name);
  // Premultiplied RGBA with the bottom row first, as GL keeps it (a captured frame's textures).
  static Texture* fromPremultiplied(std::vector<uint8_t> rgba, int w, int h, const std::string& name);
  // A w × h texture whose straight RGBA pixels `paint` makes when first needed.
  static Texture* painted(int w, int h, const std::string& name,
                          std::function<std::vector<uint8_t>()> paint);
  ~Texture() override;
  int pixelWidth() const { return w_; }
  int pixelHeight() const { return h_; }
  Size size() const { return {float(w_), float(h_)}; }
  const std::string& name() const { return name_; }
  bool isStandIn() const { return standIn_; }
  bool isMissing() const { return missing_; }
  bool hasCpuPixels() const { return !px_.empty(); }   // false once uploaded (or never made)
  bool isUploaded() const { return gl_ != 0; }
  // Every pixel opaque: known once the pixels are made (then drawing may skip blending).
  bool isOpaque() const { return opaque_; }
  // The texels not wholly transparent, in GL's rows (x0, y0, x1, y1; x1 <= x0 when none is):
  // known once uploaded, the whole texture before (and for render targets, which track theirs).
  const int* contentBox() const { return box_; }
  unsigned glHandle();                      // makes (paints, uploads) the GL texture on first use
  void setGlHandle(unsigned h, bool owned); // render targets hand theirs in
  void setNearest(bool on);
  bool isNearest() const { return nearest_; }

 protected:
  friend class TextureCache;
  void makePixels();                        // paints a deferred picture into px_
  void uploadPixels();                      // px_ into the GL texture, then px_ goes
  int w_ = 0, h_ = 0;
  std::string name_;
  std::vector<uint8_t> px_;                 // until uploaded: straight (or premultiplied_)
  std::function<std::vector<uint8_t>()> paint_;
  std::string shareKey_;                    // identical stand-ins: the key they are shared by
  unsigned gl_ = 0;
  bool ownsGl_ = true, nearest_ = false, standIn_ = false, missing_ = false;
  bool opaque_ = false, premultiplied_ = false, bottomFirst_ = false;
  int box_[4] = {0, 0, 1 << 30, 1 << 30};
  size_t uploadedBytes_ = 0;
};

// A texture made from a raw RGBA8 buffer that the game edits and re-uploads whole
// (bind, glTexSubImage2D level 0 RGBA / unsigned byte, unbind).
class RawTexture : public Texture {
 public:
  static RawTexture* create(const uint8_t* rgba, int pixelW, int pixelH, Size contentSize);
  void upload(const uint8_t* rgba);         // whole buffer, through the graphics library
  int uploadCount() const { return uploads_; }
  Size contentSize() const { return content_; }

 protected:
  // For textures built on this one: the size and the first pixels; false (nothing kept) when the
  // size is not positive or the content is larger than the pixels.
  bool initRaw(const uint8_t* rgba, int pixelW, int pixelH, Size contentSize);

 private:
  Size content_;
  int uploads_ = 0;
};

class TextureCache {
 public:
  static TextureCache& get();
  Texture* load(const std::string& name);          // never nullptr (stand-in or marked square)
  Texture* loadAbsolute(const std::string& path);  // a file outside the search paths
  bool canLoad(const std::string& name) const;     // real file or catalogue stand-in
  Texture* find(const std::string& name) const;
  void add(const std::string& name, Texture* t);
  void removeAll();
  void removeUnused();
  // Past a budget of GL pixels held by pictures, those of pictures no node uses, where they can
  // be made again (stand-ins, bundled files), are let go; the director calls it after a scene
  // has gone.
  static constexpr size_t kUnusedPixelBudget = size_t(48) << 20;
  void releaseUnusedPixels(size_t budget = kUnusedPixelBudget);
  void purge();
  std::vector<std::string> keys() const;
  int diskReads(const std::string& name) const;    // for tests
  void reset();                                    // also forgets the catalogue (read again at next use)

  // The stand-in catalogue: picture name -> size, and the optional colour, kind and clear regions.
  using StandIn = StandInRow;
  void loadCatalogue(const std::string& path);
  int loadCatalogueText(const std::string& text, const std::string& source);  // rows taken
  const StandIn* standIn(const std::string& name) const;

 private:
  TextureCache() = default;
  static Texture* makeStandIn(const std::string& name, const StandIn& row);
  static Texture* bundledPicture(const std::string& path, const std::string& name);
};

}  // namespace eng
