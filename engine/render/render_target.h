#pragma once
// Render targets: an offscreen RGBA8 picture (a framebuffer object) that starts transparent and
// is drawn in the scene as a sprite.
//
// begin() (content kept) → visit(node)... → end(). A visited node is drawn with its own local
// transform (position, anchor, scale, rotation, flip, opacity, blend) and its children, not its
// ancestors': the canvas origin is the target's lower-left pixel, so for a window-sized target
// centred in its parent, target pixel (x, y) is parent point (x, y). A hidden node draws nothing;
// opacity 0 draws nothing. Drawing is synchronous: renderNow() is a logged no-op. Without a GL
// context nothing is drawn into it and it holds no pixels: it reads as its last clear's colour.
// With one, it holds a framebuffer only from the first drawing into it to the next clear.
// In the scene it draws only the part anything was drawn into since it was last cleared
// transparent (when its blend leaves what lies under a transparent pixel as it was).
//
// Read-back is top row first, un-premultiplied. savePng() without alpha writes the RGB of the
// premultiplied values (transparent -> black); with alpha, straight RGBA. Files are written
// whole (temporary file, then rename) and the call reports success.
#include <string>
#include <vector>

#include "engine/render/sprite.h"

namespace eng {

class Image;

class RenderTarget : public Node {
 public:
  static RenderTarget* create(int pixelWidth, int pixelHeight);
  bool init(int w, int h);
  using Node::init;
  ~RenderTarget() override;

  void begin();
  void visit(Node* n);
  void end();
  void clear(float r, float g, float b, float a);  // at once
  void renderNow();                                // drawing is already synchronous

  Image* readImage();                              // auto-released, top row first
  bool savePng(const std::string& absolutePath, bool withAlpha);
  bool saveToWritable(const std::string& fileName, bool withAlpha);

  Sprite* sprite() const { return sprite_; }       // the picture drawn in the scene
  int pixelWidth() const { return w_; }
  int pixelHeight() const { return h_; }
  Color4B pixelAt(int x, int y);                   // straight RGBA, y counted from the bottom
  float alphaCoverage(const Rect& pixels, uint8_t minAlpha = 1);  // share of pixels with alpha
  int passCount() const { return passes_; }
  int clearCount() const { return clears_; }
  int renderNowCount() const { return renderNows_; }

  void draw(class DrawContext& ctx, const Affine& world) override;

 private:
  bool ensureFramebuffer();
  void releaseFramebuffer();
  std::vector<uint8_t> premultipliedTopFirst();   // the canvas, top row first

  int w_ = 0, h_ = 0, passes_ = 0, clears_ = 0, renderNows_ = 0;
  Sprite* sprite_ = nullptr;
  unsigned fbo_ = 0;
  bool open_ = false;
  Color4B canvas_{0, 0, 0, 0};   // without a framebuffer: the last clear's colour, premultiplied
  // Where anything may be other than transparent (pixels, y from the bottom): drawing the
  // target in the scene covers only that.
  bool contentEmpty_ = true;
  float content_[4] = {0, 0, 0, 0};
};

}  // namespace eng
