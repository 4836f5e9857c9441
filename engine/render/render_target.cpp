// Render targets: framebuffer objects drawn in the scene as pictures.
#include "engine/render/render_target.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/log.h"
#include "engine/render/gl_backend.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/storage/files.h"

namespace eng {

RenderTarget* RenderTarget::create(int w, int h) { return makeObject<RenderTarget>(w, h); }

bool RenderTarget::init(int w, int h) {
  w_ = std::clamp(w, 1, 8192);
  h_ = std::clamp(h, 1, 8192);
  setContentSize({float(w_), float(h_)});
  // The framebuffer's texture, given its framebuffer when something is first drawn into it.
  Texture* t = Texture::fromPremultiplied({}, w_, h_, "");
  sprite_ = Sprite::createWithTexture(t);
  sprite_->retain();
  return true;
}

RenderTarget::~RenderTarget() {
  if (open_) gl::endPass();
  releaseFramebuffer();
  if (sprite_) sprite_->release();
}

// Until something is drawn into it the canvas is one colour and needs no framebuffer; without
// a GL context it stays so.
bool RenderTarget::ensureFramebuffer() {
  if (fbo_) return true;
  if (!gl::ready()) return false;   // drawing is off: nothing is drawn, so nothing is said
  gl::Framebuffer f = gl::makeFramebuffer(w_, h_);
  if (!f.fbo) return false;
  fbo_ = f.fbo;
  sprite_->texture()->setGlHandle(f.tex, true);
  if (canvas_.a > 0)
    gl::clearFramebuffer(fbo_, {canvas_.r / 255.0f, canvas_.g / 255.0f, canvas_.b / 255.0f,
                                canvas_.a / 255.0f});
  return true;
}

// Back to one colour: the framebuffer and what waits to be drawn into it go.
void RenderTarget::releaseFramebuffer() {
  if (!fbo_) return;
  Texture* t = sprite_->texture();
  gl::Framebuffer f{fbo_, t->glHandle(), w_, h_};
  gl::discardDeferred(f.tex);
  t->setGlHandle(0, false);
  gl::destroyFramebuffer(f);
  fbo_ = 0;
}

void RenderTarget::begin() {
  if (open_ || !ensureFramebuffer()) return;
  gl::beginPass(fbo_, w_, h_, {float(w_), float(h_)}, sprite_->texture()->glHandle(), 0, 0, true);
  open_ = true;
}

// The node draws with its own local transform only: the canvas origin is the lower-left pixel.
void RenderTarget::visit(Node* n) {
  if (!n || n == this || !ensureFramebuffer()) return;
  bool implicit = !open_;
  if (implicit) begin();
  gl::visit(n, Affine::identity());
  if (implicit) end();
}

void RenderTarget::end() {
  ++passes_;
  if (!open_) return;
  const gl::Bounds drawn = gl::passDrawn();
  if (!drawn.empty) {
    if (contentEmpty_) {
      content_[0] = drawn.x0; content_[1] = drawn.y0; content_[2] = drawn.x1; content_[3] = drawn.y1;
      contentEmpty_ = false;
    } else {
      content_[0] = std::min(content_[0], drawn.x0); content_[1] = std::min(content_[1], drawn.y0);
      content_[2] = std::max(content_[2], drawn.x1); content_[3] = std::max(content_[3], drawn.y1);
    }
  }
  gl::endPass();
  open_ = false;
}

void RenderTarget::clear(float r, float g, float b, float a) {
  ++clears_;
  contentEmpty_ = a <= 0;
  content_[0] = 0; content_[1] = 0; content_[2] = float(w_); content_[3] = float(h_);
  // One colour all over needs no pixels: the framebuffer comes back with the next drawing.
  auto unit = [](float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
  canvas_ = {unit(r * a), unit(g * a), unit(b * a), unit(a)};
  if (open_) {   // a pass is drawing into it: cleared in place
    gl::clearFramebuffer(fbo_, {r * a, g * a, b * a, a});
    return;
  }
  releaseFramebuffer();
}

// Drawing is synchronous, so there is nothing left to render.
void RenderTarget::renderNow() {
  ++renderNows_;
  logOnce("engine", "render at once: drawing is already synchronous");
}

std::vector<uint8_t> RenderTarget::premultipliedTopFirst() {
  if (!fbo_) {
    std::vector<uint8_t> px(size_t(w_) * h_ * 4);
    for (size_t i = 0; i < px.size(); i += 4)
      std::copy_n(&canvas_.r, 4, &px[i]);
    return px;
  }
  std::vector<uint8_t> bottomFirst = gl::readPixels(fbo_, 0, 0, w_, h_);
  std::vector<uint8_t> out(bottomFirst.size());
  size_t row = size_t(w_) * 4;
  for (int y = 0; y < h_; ++y)
    std::copy_n(&bottomFirst[size_t(h_ - 1 - y) * row], row, &out[size_t(y) * row]);
  return out;
}

Image* RenderTarget::readImage() {
  Image* img = Image::create(w_, h_);
  auto& dst = img->pixels();
  if (!fbo_) {   // no pixels held: all of it the last clear's colour
    const Color4B c = pixelAt(0, 0);
    for (size_t i = 0; i + 3 < dst.size(); i += 4) std::copy_n(&c.r, 4, &dst[i]);
    return img;
  }
  std::vector<uint8_t> px = premultipliedTopFirst();
  for (size_t i = 0; i + 3 < px.size() && i + 3 < dst.size(); i += 4) {
    uint8_t a = px[i + 3];
    dst[i] = gl::unpremultiply(px[i], a);
    dst[i + 1] = gl::unpremultiply(px[i + 1], a);
    dst[i + 2] = gl::unpremultiply(px[i + 2], a);
    dst[i + 3] = a;
  }
  return img;
}

// Without alpha the file holds the RGB of the premultiplied canvas (transparent -> black); with
// alpha, straight RGBA.
bool RenderTarget::savePng(const std::string& path, bool withAlpha) {
  std::vector<uint8_t> px = premultipliedTopFirst();
  if (withAlpha) {
    for (size_t i = 0; i + 3 < px.size(); i += 4)
      for (int c = 0; c < 3; ++c) px[i + c] = gl::unpremultiply(px[i + c], px[i + 3]);
  }
  std::vector<uint8_t> data;
  if (!encodePng(px.data(), w_, h_, withAlpha, false, data)) {
    logEngine("render: could not encode %s", path.c_str());
    return false;
  }
  if (!Files::get().write(path, data)) {
    logEngine("render: could not write %s", path.c_str());
    return false;
  }
  return true;
}

bool RenderTarget::saveToWritable(const std::string& fileName, bool withAlpha) {
  return savePng(Files::get().writablePath() + fileName, withAlpha);
}

Color4B RenderTarget::pixelAt(int x, int y) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return {};
  uint8_t p[4];
  if (fbo_) {
    std::vector<uint8_t> v = gl::readPixels(fbo_, x, y, 1, 1);
    std::copy_n(v.begin(), 4, p);
  } else {
    std::copy_n(&canvas_.r, 4, p);
  }
  return {gl::unpremultiply(p[0], p[3]), gl::unpremultiply(p[1], p[3]),
          gl::unpremultiply(p[2], p[3]), p[3]};
}

float RenderTarget::alphaCoverage(const Rect& r, uint8_t minAlpha) {
  int x0 = std::max(0, int(r.minX())), y0 = std::max(0, int(r.minY()));
  int x1 = std::min(w_, int(r.maxX())), y1 = std::min(h_, int(r.maxY()));
  if (x1 <= x0 || y1 <= y0) return 0;
  std::vector<uint8_t> px;
  if (fbo_) {
    px = gl::readPixels(fbo_, x0, y0, x1 - x0, y1 - y0);
  } else {
    return canvas_.a >= minAlpha ? 1.0f : 0.0f;   // the canvas is one colour
  }
  size_t hit = 0, n = px.size() / 4;
  for (size_t i = 0; i < n; ++i) hit += px[i * 4 + 3] >= minAlpha;
  return n ? float(hit) / float(n) : 0;
}

void RenderTarget::draw(DrawContext& ctx, const Affine& world) {
  Texture* t = sprite_->texture();
  const BlendFunc blend = sprite_->blend();
  if (!fbo_) {   // one colour: drawn as that colour, or not at all when transparent
    if (canvas_.a == 0 && gl::transparentKeeps(blend)) return;
    const Color4B tint = ctx.tint(sprite_->opacity());
    auto mul = [](uint8_t a, uint8_t b) { return uint8_t((unsigned(a) * b + 127) / 255); };
    ctx.colouredQuad(world, contentSize(),
                     {mul(canvas_.r, tint.r), mul(canvas_.g, tint.g), mul(canvas_.b, tint.b),
                      mul(canvas_.a, tint.a)},
                     blend);
    return;
  }
  const bool flipped = sprite_->isFlippedX() || sprite_->isFlippedY();
  if (!gl::transparentKeeps(blend) || flipped) {
    ctx.quad(t, world, contentSize(), Rect(0, 0, 1, 1), ctx.tint(sprite_->opacity()), blend,
             sprite_->isFlippedX(), sprite_->isFlippedY());
    return;
  }
  if (contentEmpty_) return;   // all transparent: drawing it would change nothing
  // Only the drawn part, two pixels wider on each side for what filtering reads beside it.
  const float x0 = std::max(0.0f, std::floor(content_[0]) - 2);
  const float y0 = std::max(0.0f, std::floor(content_[1]) - 2);
  const float x1 = std::min(float(w_), std::ceil(content_[2]) + 2);
  const float y1 = std::min(float(h_), std::ceil(content_[3]) + 2);
  if (x1 <= x0 || y1 <= y0) return;
  const float w = float(w_), h = float(h_);
  ctx.quad(t, world * Affine::translate(x0, y0), {x1 - x0, y1 - y0},
           Rect(x0 / w, (h - y1) / h, (x1 - x0) / w, (y1 - y0) / h), ctx.tint(sprite_->opacity()),
           blend, false, false);
}

}  // namespace eng
