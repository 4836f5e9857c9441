#pragma once
// The renderer: an OpenGL ES 2.0 sprite batcher. The context comes from EGL (surfaceless,
// headless) or from the desktop window; both run the same drawing code.
//
// Exact-fit projection of the design layout onto the framebuffer; premultiplied alpha; each
// sprite's blend factors go to glBlendFunc as given. A pass's quads are queued and go to GL in
// order at its end (or before anything that reads or changes what they use), one draw per run
// of quads that share texture, blend and clip. What cannot change the picture is not drawn: a
// quad wholly under a later opaque one, a picture's wholly transparent border, a quad outside
// the target. An opaque picture over the usual blend is drawn without blending, and an
// unscaled one into an offscreen target is copied.
//
// The scene walk: a hidden node draws nothing (nor do its children); a node at opacity 0 skips its
// own picture only. Children with z < 0, the node, children with z >= 0. Opacity and colour pass
// down only from nodes that cascade them (menus). A scroll view clips its children to its view
// rectangle. A transition draws the outgoing scene, the incoming one above (a vertical wipe
// clips it to the revealed share, from the bottom), a fade's colour over both, then its own
// children (the iris mask). Headless, drawScene() draws into an offscreen frame of the frame
// size; screenshot() draws the scene into a new picture of any size.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/types.h"

namespace eng {

class Node;
class Scene;
class Texture;
class Image;

// What a node's draw() gets: the batcher and the drawing state of the current pass.
class DrawContext {
 public:
  // A textured quad: the rect (0, 0, size) of the node under `world`, uv sub-rect of the texture.
  void quad(Texture* t, const Affine& world, Size size, Rect uv, Color4B tintPremultiplied,
            BlendFunc blend, bool flipX, bool flipY);
  void colouredQuad(const Affine& world, Size size, Color4B premultiplied, BlendFunc blend);
  void pushScissor(const Rect& designRect, const Affine& world);
  void popScissor();
  void flush();
  uint8_t opacity = 255;     // the displayed opacity of the node being drawn
  Color3B colour;            // the displayed colour
  // colour × opacity, premultiplied, optionally scaled by a further opacity (0..255).
  Color4B tint(uint8_t extraOpacity = 255) const {
    unsigned a = unsigned(opacity) * extraOpacity / 255;
    return {uint8_t(colour.r * a / 255), uint8_t(colour.g * a / 255), uint8_t(colour.b * a / 255),
            uint8_t(a)};
  }
};

class Renderer {
 public:
  static Renderer& get();
  // EGL surfaceless, Mesa's rasteriser on `rasterThreads` worker threads (0: on the calling
  // thread); false (logged) when unavailable. The first call decides.
  bool initHeadless(int rasterThreads = 0);
  // Before a context is made (the window makes its own): Mesa's rasteriser threads and disk
  // shader cache, set whatever the environment says.
  static void chooseRasterThreads(int threads, bool shaderCache);
  static int machineThreads();            // one per processor, as Mesa would choose, at most 16
  bool attachCurrentContext();            // a window made the context current
  bool isReady() const;
  // Where the window's picture goes in its framebuffer (pixels, origin bottom left); the host
  // keeps the rest (the bars beside it).
  void setViewport(int x, int y, int pixelW, int pixelH);
  void drawScene(Scene* s);               // into the default framebuffer
  Image* screenshot(Scene* s, int pixelW, int pixelH);   // draws off-screen, auto-released
  // The same picture as GL reads it back: premultiplied RGBA, bottom row first (empty without
  // graphics), for a writer that turns and encodes it elsewhere.
  std::vector<uint8_t> screenshotPixels(Scene* s, int pixelW, int pixelH);
  void drawNodeInto(Node* n, unsigned fbo, int w, int h); // render-target pass
  uint64_t framesDrawn() const;           // drawScene and screenshot calls that drew
  // What the batcher sent to GL so far: draw calls, quads drawn (copies drawn without blending
  // among them, blits copied without drawing), and quads dropped as hidden under opaque ones.
  struct Counts { uint64_t draws = 0, quads = 0, copies = 0, blits = 0, hidden = 0; };
  Counts counts() const;
  void reset();
};

}  // namespace eng
