#pragma once
// Inside the render module: the one GL batcher every drawing call goes through, and the passes
// (screen, render target, screenshot) it draws into. Everything here is a no-op while no GL
// context is current, so pure-logic tests run without one.
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstdint>
#include <vector>

#include "engine/core/types.h"

namespace eng {

class Node;
class Texture;
struct CapturedFrame;

namespace gl {

bool ready();                          // a context is current and the sprite program is built
GLenum factor(BlendFactor f);
// The pixel format of every texture and offscreen framebuffer: GL_BGRA_EXT where the driver
// renders into it (Mesa's software rasteriser is faster so), else GL_RGBA.
GLenum textureFormat();
GLuint whiteTexture();

// A pass draws into `fbo` (0 = the window), w × h pixels from (x, y), with `design` units mapped
// onto that rectangle (exact fit). Passes nest: end restores the one before. `colourTex` is the
// texture the framebuffer draws into, if any: unscaled opaque pictures are then copied into it
// rather than drawn. (x, y) places the pass in its framebuffer (the window's view). A deferred
// pass (a render target's) keeps its quads waiting after it ends, adding to them pass after
// pass, until its pixels are needed: its texture is sampled, read back, changed or gone (a
// clear drops them, painted over unseen).
void beginPass(GLuint fbo, int w, int h, Size design, GLuint colourTex = 0, int x = 0, int y = 0,
               bool defer = false);
void endPass();
bool inPass();
void flush();
void forgetTexture(GLuint tex);        // flushes first when the pending batch uses it

// A box in target pixels (y from the bottom); empty until something is added.
struct Bounds {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty = true;
  void add(float ax0, float ay0, float ax1, float ay1) {
    if (empty) { x0 = ax0; y0 = ay0; x1 = ax1; y1 = ay1; empty = false; return; }
    x0 = x0 < ax0 ? x0 : ax0; y0 = y0 < ay0 ? y0 : ay0;
    x1 = x1 > ax1 ? x1 : ax1; y1 = y1 > ay1 ? y1 : ay1;
  }
};

// One quad into the open pass's queue (drawn at the next flush, in order; quads wholly under a
// later opaque one are dropped, opaque ones over the usual blend are drawn as copies): corners in design units, (0,0), (w,0), (0,h), (w,h) of the node, and
// the texture coordinates GL samples there. `t` = nullptr draws the plain colour.
void quad(Texture* t, const Vec2 corner[4], const Vec2 uv[4], Color4B tintPremultiplied,
          BlendFunc blend);
// A render target going back to one colour: what waits to be drawn into it is dropped (after
// whatever samples it has been drawn).
void discardDeferred(GLuint tex);
// Clears the open pass (issued with its next draw, and not at all when an opaque quad covers
// the whole target); what was queued before is painted over.
void clear(Color4F premultiplied);
// A transparent source pixel leaves the destination as it was under this blend.
bool transparentKeeps(BlendFunc b);
// What the open pass's quads that can add colour (source factor not zero) have covered so far.
Bounds passDrawn();
// The current pass's clip, replaced: x, y, w, h in target pixels (y from the bottom), or none.
void setClip(const int* clip);

// While a capture is on, every quad of the pass open at its start (the screen) is recorded into
// `into`, and only drawn when `draw`. Texture pixels are read back at the end.
void beginCapture(CapturedFrame* into, bool draw);
void endCapture();

// Visits a node the way the scene is drawn: `parent` is the transform above the node.
void visit(Node* n, const Affine& parent);

// An offscreen RGBA8 colour buffer with its texture.
struct Framebuffer {
  GLuint fbo = 0, tex = 0;
  int w = 0, h = 0;
};
Framebuffer makeFramebuffer(int w, int h);
void destroyFramebuffer(Framebuffer& f);
// Premultiplied RGBA, bottom row first, as glReadPixels gives it.
std::vector<uint8_t> readPixels(GLuint fbo, int x, int y, int w, int h);

// Premultiplied -> straight, rounded.
inline uint8_t unpremultiply(uint8_t c, uint8_t a) {
  if (a == 0) return 0;
  unsigned v = (unsigned(c) * 255 + a / 2) / a;
  return uint8_t(v > 255 ? 255 : v);
}
// glReadPixels rows (bottom first, premultiplied) -> top row first, straight alpha, in place.
// Pure: a writer thread may call it.
void toStraightTopFirst(std::vector<uint8_t>& px, int w, int h);
void clearFramebuffer(GLuint fbo, Color4F premultiplied);

}  // namespace gl
}  // namespace eng
