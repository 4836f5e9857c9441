#pragma once
// Frame capture, for the drawing benchmark: the quads one frame of a scene draws (corners,
// texture coordinates, tint, blend, clip) with the pixels of every texture they sample, and the
// replay of those quads through the same batcher the scenes draw with. Captured quads are the
// screen pass only: what render targets hold is captured as their texture's pixels.
#include <cstdint>
#include <vector>

#include "engine/core/types.h"

namespace eng {

class Scene;
class Texture;

struct CapturedTexture {
  int w = 0, h = 0;
  std::vector<uint8_t> premultiplied;   // RGBA8 rows in the order GL samples them (v = 0 first)
};

struct CapturedQuad {
  int texture = -1;                     // index into CapturedFrame::textures; -1 = plain colour
  Vec2 corner[4];                       // design units, y up: (0,0), (w,0), (0,h), (w,h) of the node
  Vec2 uv[4];                           // as GL samples them
  Color4B tint;                         // premultiplied
  BlendFunc blend;
  bool clipped = false;
  int clip[4] = {0, 0, 0, 0};           // x, y, w, h in target pixels, y from the bottom
};

struct CapturedFrame {
  int width = 0, height = 0;            // target pixels
  Size design;
  std::vector<CapturedTexture> textures;
  std::vector<CapturedQuad> quads;
  double coveredPixels() const;         // sum of the quads' areas on the target, clipped to it
};

// The quads of one frame of `s` at the frame size. withPixels = false records the quads alone,
// drawing nothing (cheap enough for every frame of a run, to find the heaviest); with pixels the
// frame is drawn too and every texture read back. Needs a GL context.
CapturedFrame captureFrame(Scene* s, bool withPixels);

// A captured frame's textures uploaded once, then drawn as often as asked into an offscreen
// target of the frame's size, through the batcher; draw() returns when the pixels are there.
class FrameReplay {
 public:
  explicit FrameReplay(const CapturedFrame& f);
  ~FrameReplay();
  FrameReplay(const FrameReplay&) = delete;
  FrameReplay& operator=(const FrameReplay&) = delete;
  void draw();
  std::vector<uint8_t> pixels();        // premultiplied RGBA of the last draw, bottom row first

 private:
  const CapturedFrame& frame_;
  std::vector<Texture*> textures_;
  unsigned fbo_ = 0, tex_ = 0;
};

}  // namespace eng
