/*
 * Records the quads that one scene draw sends to the GL batcher, and plays such a record back into
 * an offscreen framebuffer. captureFrame brackets a scene walk with beginCapture and endCapture;
 * FrameReplay uploads the recorded textures once, and each draw() sends the quads again in order
 * with their clips, leaving the result for pixels() to read. A replay holds only a reference to
 * its CapturedFrame, so the frame must outlive it.
 */
#include "engine/render/capture.h"

#include <algorithm>
#include <cmath>

#include "engine/core/director.h"
#include "engine/render/gl_backend.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"

namespace eng {

// Each quad counts by its bounding box, and overlaps count again each time. With a 480-wide design
// on a 960-pixel target kx is 2, so a quad from x = -10 to 100 spans 0 to 200 pixels.
double CapturedFrame::coveredPixels() const {
  const float kx = design.width > 0 ? float(width) / design.width : 1;
  const float ky = design.height > 0 ? float(height) / design.height : 1;
  double total = 0;
  for (const CapturedQuad& q : quads) {
    float minX = q.corner[0].x, maxX = minX, minY = q.corner[0].y, maxY = minY;
    for (const Vec2& c : q.corner) {
      minX = std::min(minX, c.x); maxX = std::max(maxX, c.x);
      minY = std::min(minY, c.y); maxY = std::max(maxY, c.y);
    }
    const double w = std::clamp(maxX * kx, 0.0f, float(width)) - std::clamp(minX * kx, 0.0f, float(width));
    const double h = std::clamp(maxY * ky, 0.0f, float(height)) - std::clamp(minY * ky, 0.0f, float(height));
    total += w * h;
  }
  return total;
}

CapturedFrame captureFrame(Scene* s, bool withPixels) {
  CapturedFrame f;
  Size frame = Director::get().frameSize();
  f.width = std::max(1, int(frame.width));
  f.height = std::max(1, int(frame.height));
  f.design = Director::get().designSize();
  if (!gl::ready() || !s) return f;
  gl::beginCapture(&f, withPixels);
  if (withPixels) {
    Renderer::get().drawScene(s);
  } else {
    // Only the walk: a pass to record into, nothing reaches GL.
    gl::beginPass(0, f.width, f.height, f.design);
    gl::visit(s, Affine::identity());
    gl::endPass();
  }
  gl::endCapture();
  return f;
}

FrameReplay::FrameReplay(const CapturedFrame& f) : frame_(f) {
  for (const CapturedTexture& c : f.textures) {
    Texture* t = Texture::fromPremultiplied(c.premultiplied, c.w, c.h, "replay");
    t->retain();
    // Same order as in the frame, since CapturedQuad::texture is an index into this list.
    textures_.push_back(t);
  }
  if (!gl::ready()) return;
  gl::Framebuffer fb = gl::makeFramebuffer(f.width, f.height);
  fbo_ = fb.fbo;
  tex_ = fb.tex;
}

FrameReplay::~FrameReplay() {
  for (Texture* t : textures_) t->release();
  gl::Framebuffer fb{fbo_, tex_, frame_.width, frame_.height};
  gl::destroyFramebuffer(fb);
}

void FrameReplay::draw() {
  if (!fbo_) return;
  gl::beginPass(fbo_, frame_.width, frame_.height, frame_.design, tex_);
  gl::clear({0, 0, 0, 1});
  const int* clip = nullptr;
  for (const CapturedQuad& q : frame_.quads) {
    const int* want = q.clipped ? q.clip : nullptr;
    // Clips are compared by value, so a run of quads under one clip sets it once.
    if ((want == nullptr) != (clip == nullptr) ||
        (want && !std::equal(want, want + 4, clip))) {
      gl::setClip(want);
      clip = want;
    }
    Texture* t = q.texture >= 0 ? textures_[size_t(q.texture)] : nullptr;
    gl::quad(t, q.corner, q.uv, q.tint, q.blend);
  }
  gl::endPass();
  glFinish();
}

std::vector<uint8_t> FrameReplay::pixels() {
  return gl::readPixels(fbo_, 0, 0, frame_.width, frame_.height);
}

}  // namespace eng
