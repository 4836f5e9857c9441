// The GLES2 sprite batcher, the scene walk and the EGL headless context.
#include "engine/render/renderer.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "engine/core/director.h"
#include "engine/platform/log.h"
#include "engine/render/capture.h"
#include "engine/render/gl_backend.h"
#include "engine/render/image.h"
#include "engine/render/scroll_view.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"
#include "engine/scene/transition.h"

namespace eng {

namespace {

const char* kVertexShader = R"(#version 100
attribute vec2 a_pos;
attribute vec2 a_uv;
attribute vec4 a_col;
uniform vec4 u_proj;
varying vec2 v_uv;
varying vec4 v_col;
void main() {
  gl_Position = vec4(a_pos * u_proj.xy + u_proj.zw, 0.0, 1.0);
  v_uv = a_uv;
  v_col = a_col;
})";

const char* kFragmentShader = R"(#version 100
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_tex;
varying vec2 v_uv;
varying vec4 v_col;
void main() {
  gl_FragColor = texture2D(u_tex, v_uv) * v_col;
})";

struct Vertex {
  float x, y, u, v;
  uint8_t r, g, b, a;
};

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
};

struct Pass {
  GLuint fbo = 0;
  int w = 0, h = 0;
  Size design;
  std::vector<PixelRect> scissors;
};

constexpr size_t kMaxQuads = 4096;

// All GL state of the process: one context, one program, one batch.
struct State {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  bool triedHeadless = false;
  bool ready = false;
  bool windowAttached = false;
  GLuint program = 0, vbo = 0, ibo = 0, white = 0;
  GLint aPos = -1, aUv = -1, aCol = -1, uProj = -1, uTex = -1;
  int viewW = 1024, viewH = 768;
  uint64_t framesDrawn = 0;
  gl::Framebuffer screen;            // headless stand-in for the window's framebuffer

  std::vector<Vertex> batch;
  GLuint batchTex = 0;
  BlendFunc batchBlend;
  std::vector<Pass> passes;

  CapturedFrame* capture = nullptr;  // quads of the pass at depth captureDepth go here
  size_t captureDepth = 0;
  bool captureDraws = true;
  struct CapturedTex { int index, w, h; };
  std::map<GLuint, CapturedTex> capturedTextures;
};

State& st() {
  static State s;
  return s;
}

GLuint compile(GLenum type, const char* src) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char buf[512] = {};
    glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
    logEngine("render: shader did not compile: %s", buf);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

bool buildProgram() {
  State& s = st();
  GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
  GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
  if (!vs || !fs) return false;
  s.program = glCreateProgram();
  glAttachShader(s.program, vs);
  glAttachShader(s.program, fs);
  glLinkProgram(s.program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(s.program, GL_LINK_STATUS, &ok);
  if (!ok) {
    logEngine("render: sprite program did not link");
    return false;
  }
  s.aPos = glGetAttribLocation(s.program, "a_pos");
  s.aUv = glGetAttribLocation(s.program, "a_uv");
  s.aCol = glGetAttribLocation(s.program, "a_col");
  s.uProj = glGetUniformLocation(s.program, "u_proj");
  s.uTex = glGetUniformLocation(s.program, "u_tex");

  std::vector<uint16_t> idx(kMaxQuads * 6);
  for (size_t q = 0; q < kMaxQuads; ++q) {
    uint16_t b = uint16_t(q * 4);
    uint16_t* p = &idx[q * 6];
    p[0] = b; p[1] = uint16_t(b + 1); p[2] = uint16_t(b + 2);
    p[3] = uint16_t(b + 2); p[4] = uint16_t(b + 1); p[5] = uint16_t(b + 3);
  }
  glGenBuffers(1, &s.ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * 2), idx.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &s.vbo);

  uint8_t px[4] = {255, 255, 255, 255};
  glGenTextures(1, &s.white);
  glBindTexture(GL_TEXTURE_2D, s.white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
  glBindTexture(GL_TEXTURE_2D, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  s.ready = true;
  return true;
}

void applyProjection(const Pass& p) {
  float sx = 2.0f / (p.design.width > 0 ? p.design.width : 1);
  float sy = 2.0f / (p.design.height > 0 ? p.design.height : 1);
  glUniform4f(st().uProj, sx, sy, -1.0f, -1.0f);
}

void applyScissor(const Pass& p) {
  if (p.scissors.empty()) {
    glDisable(GL_SCISSOR_TEST);
  } else {
    const PixelRect& r = p.scissors.back();
    glEnable(GL_SCISSOR_TEST);
    glScissor(r.x, r.y, r.w, r.h);
  }
}

void bindPass(const Pass& p) {
  glBindFramebuffer(GL_FRAMEBUFFER, p.fbo);
  glViewport(0, 0, p.w, p.h);
  glUseProgram(st().program);
  applyProjection(p);
  applyScissor(p);
}

Vec2 corner(const Affine& m, float x, float y) { return m.apply({x, y}); }

}  // namespace

// --- the batcher ------------------------------------------------------------------------------

namespace gl {

bool ready() { return st().ready; }

GLenum factor(BlendFactor f) {
  switch (f) {
    case BlendFactor::Zero: return GL_ZERO;
    case BlendFactor::One: return GL_ONE;
    case BlendFactor::SrcColor: return GL_SRC_COLOR;
    case BlendFactor::OneMinusSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::SrcAlpha: return GL_SRC_ALPHA;
    case BlendFactor::OneMinusSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case BlendFactor::DstAlpha: return GL_DST_ALPHA;
    case BlendFactor::OneMinusDstAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case BlendFactor::DstColor: return GL_DST_COLOR;
    case BlendFactor::OneMinusDstColor: return GL_ONE_MINUS_DST_COLOR;
  }
  return GL_ONE;
}

GLuint whiteTexture() { return st().white; }

void flush() {
  State& s = st();
  if (!s.ready || s.batch.empty() || s.passes.empty()) {
    s.batch.clear();
    return;
  }
  glUseProgram(s.program);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, s.batchTex);
  glUniform1i(s.uTex, 0);
  glEnable(GL_BLEND);
  glBlendFunc(factor(s.batchBlend.src), factor(s.batchBlend.dst));
  glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(s.batch.size() * sizeof(Vertex)), s.batch.data(),
               GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ibo);
  glEnableVertexAttribArray(GLuint(s.aPos));
  glEnableVertexAttribArray(GLuint(s.aUv));
  glEnableVertexAttribArray(GLuint(s.aCol));
  glVertexAttribPointer(GLuint(s.aPos), 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)0);
  glVertexAttribPointer(GLuint(s.aUv), 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)8);
  glVertexAttribPointer(GLuint(s.aCol), 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), (void*)16);
  glDrawElements(GL_TRIANGLES, GLsizei(s.batch.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
  s.batch.clear();
}

void forgetTexture(GLuint tex) {
  if (st().batchTex == tex && !st().batch.empty()) flush();
  if (st().batchTex == tex) st().batchTex = 0;
}

void beginPass(GLuint fbo, int w, int h, Size design) {
  State& s = st();
  if (!s.ready) return;
  flush();
  s.passes.push_back({fbo, w, h, design, {}});
  bindPass(s.passes.back());
}

void endPass() {
  State& s = st();
  if (!s.ready || s.passes.empty()) return;
  flush();
  s.passes.pop_back();
  if (!s.passes.empty()) {
    bindPass(s.passes.back());
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
  }
}

bool inPass() { return !st().passes.empty(); }

Framebuffer makeFramebuffer(int w, int h) {
  Framebuffer f;
  if (!ready() || w <= 0 || h <= 0) return f;
  flush();
  f.w = w;
  f.h = h;
  glGenTextures(1, &f.tex);
  glBindTexture(GL_TEXTURE_2D, f.tex);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, &f.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, f.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, f.tex, 0);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    logEngine("render: framebuffer %dx%d is incomplete", w, h);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  if (!st().passes.empty()) bindPass(st().passes.back());
  else glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return f;
}

void destroyFramebuffer(Framebuffer& f) {
  if (ready()) {
    forgetTexture(f.tex);
    if (f.fbo) glDeleteFramebuffers(1, &f.fbo);
    if (f.tex) glDeleteTextures(1, &f.tex);
  }
  f = {};
}

std::vector<uint8_t> readPixels(GLuint fbo, int x, int y, int w, int h) {
  std::vector<uint8_t> px(size_t(std::max(w, 0)) * std::max(h, 0) * 4, 0);
  if (!ready() || px.empty()) return px;
  flush();
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  if (!st().passes.empty()) bindPass(st().passes.back());
  else glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return px;
}

std::vector<uint8_t> toStraightTopFirst(const std::vector<uint8_t>& src, int w, int h) {
  std::vector<uint8_t> out(src.size());
  for (int y = 0; y < h; ++y) {
    const uint8_t* s = &src[size_t(h - 1 - y) * w * 4];
    uint8_t* d = &out[size_t(y) * w * 4];
    for (int x = 0; x < w; ++x, s += 4, d += 4) {
      d[0] = unpremultiply(s[0], s[3]);
      d[1] = unpremultiply(s[1], s[3]);
      d[2] = unpremultiply(s[2], s[3]);
      d[3] = s[3];
    }
  }
  return out;
}

void clearFramebuffer(GLuint fbo, Color4F c) {
  if (!ready()) return;
  flush();
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(c.r, c.g, c.b, c.a);
  glClear(GL_COLOR_BUFFER_BIT);
  if (!st().passes.empty()) bindPass(st().passes.back());
  else glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

namespace {

int capturedTexture(State& s, Texture* t, GLuint tex) {
  if (!t || tex == s.white) return -1;
  auto it = s.capturedTextures.find(tex);
  if (it != s.capturedTextures.end()) return it->second.index;
  int index = int(s.capture->textures.size());
  s.capture->textures.push_back({t->pixelWidth(), t->pixelHeight(), {}});
  s.capturedTextures[tex] = {index, t->pixelWidth(), t->pixelHeight()};
  return index;
}

// A quad wholly outside the target (or its clip) draws nothing: it is left out of the capture.
bool outsidePass(const Pass& p, const Vec2 c[4]) {
  float minX = c[0].x, maxX = minX, minY = c[0].y, maxY = minY;
  for (int k = 1; k < 4; ++k) {
    minX = std::min(minX, c[k].x); maxX = std::max(maxX, c[k].x);
    minY = std::min(minY, c[k].y); maxY = std::max(maxY, c[k].y);
  }
  const float kx = p.w / (p.design.width > 0 ? p.design.width : 1);
  const float ky = p.h / (p.design.height > 0 ? p.design.height : 1);
  float x0 = 0, y0 = 0, x1 = float(p.w), y1 = float(p.h);
  if (!p.scissors.empty()) {
    const PixelRect& r = p.scissors.back();
    x0 = float(r.x); y0 = float(r.y); x1 = float(r.x + r.w); y1 = float(r.y + r.h);
  }
  return maxX * kx <= x0 || minX * kx >= x1 || maxY * ky <= y0 || minY * ky >= y1;
}

void record(State& s, Texture* t, GLuint tex, const Vec2 c[4], const Vec2 uv[4], Color4B tint,
            BlendFunc blend) {
  if (outsidePass(s.passes.back(), c)) return;
  CapturedQuad q;
  q.texture = capturedTexture(s, t, tex);
  std::copy_n(c, 4, q.corner);
  std::copy_n(uv, 4, q.uv);
  q.tint = tint;
  q.blend = blend;
  const Pass& p = s.passes.back();
  if (!p.scissors.empty()) {
    const PixelRect& r = p.scissors.back();
    q.clipped = true;
    q.clip[0] = r.x; q.clip[1] = r.y; q.clip[2] = r.w; q.clip[3] = r.h;
  }
  s.capture->quads.push_back(q);
}

}  // namespace

void quad(Texture* t, const Vec2 c[4], const Vec2 uv[4], Color4B tint, BlendFunc blend) {
  State& s = st();
  if (!s.ready || s.passes.empty()) return;
  GLuint tex = t ? t->glHandle() : s.white;
  if (!tex) return;   // a picture without pixels draws nothing
  if (s.capture && s.passes.size() == s.captureDepth) {
    record(s, t, tex, c, uv, tint, blend);
    if (!s.captureDraws) return;
  }
  if (!s.batch.empty() && (tex != s.batchTex || !(blend == s.batchBlend))) flush();
  if (s.batch.size() >= kMaxQuads * 4) flush();
  s.batchTex = tex;
  s.batchBlend = blend;
  for (int k = 0; k < 4; ++k)
    s.batch.push_back({c[k].x, c[k].y, uv[k].x, uv[k].y, tint.r, tint.g, tint.b, tint.a});
}

void setClip(const int* clip) {
  State& s = st();
  if (!s.ready || s.passes.empty()) return;
  flush();
  Pass& p = s.passes.back();
  p.scissors.clear();
  if (clip) p.scissors.push_back({clip[0], clip[1], clip[2], clip[3]});
  applyScissor(p);
}

void beginCapture(CapturedFrame* into, bool draw) {
  State& s = st();
  s.capture = into;
  s.captureDraws = draw;
  s.captureDepth = s.passes.size() + 1;
  s.capturedTextures.clear();
}

void endCapture() {
  State& s = st();
  if (s.capture && s.captureDraws) {
    // Every sampled texture read back through a framebuffer of its own.
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    for (const auto& [tex, c] : s.capturedTextures) {
      glBindFramebuffer(GL_FRAMEBUFFER, fbo);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
      auto& px = s.capture->textures[size_t(c.index)].premultiplied;
      px.assign(size_t(c.w) * c.h * 4, 0);
      if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
        glReadPixels(0, 0, c.w, c.h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    if (!s.passes.empty()) bindPass(s.passes.back());
  }
  s.capture = nullptr;
  s.capturedTextures.clear();
}

}  // namespace gl

// --- what nodes draw with ---------------------------------------------------------------------

void DrawContext::quad(Texture* t, const Affine& world, Size size, Rect uv, Color4B tint,
                       BlendFunc blend, bool flipX, bool flipY) {
  if (!st().ready || st().passes.empty()) return;
  // uv is in texture space with v down from the picture's top row; render-target textures keep
  // their bottom row first, so they come upside down unless turned.
  float u0 = uv.minX(), u1 = uv.maxX();
  float vTop = uv.minY(), vBottom = uv.maxY();
  if (t && t->isBottomUp()) {
    vTop = 1 - uv.minY();
    vBottom = 1 - uv.maxY();
  }
  if (flipX) std::swap(u0, u1);
  if (flipY) std::swap(vTop, vBottom);
  const Vec2 corners[4] = {corner(world, 0, 0), corner(world, size.width, 0),
                           corner(world, 0, size.height), corner(world, size.width, size.height)};
  const Vec2 uvs[4] = {{u0, vBottom}, {u1, vBottom}, {u0, vTop}, {u1, vTop}};
  gl::quad(t, corners, uvs, tint, blend);
}

void DrawContext::colouredQuad(const Affine& world, Size size, Color4B c, BlendFunc blend) {
  quad(nullptr, world, size, Rect(0, 0, 1, 1), c, blend, false, false);
}

void DrawContext::pushScissor(const Rect& r, const Affine& world) {
  State& s = st();
  if (!s.ready || s.passes.empty()) return;
  gl::flush();
  Pass& p = s.passes.back();
  Vec2 c[4] = {corner(world, r.minX(), r.minY()), corner(world, r.maxX(), r.minY()),
               corner(world, r.minX(), r.maxY()), corner(world, r.maxX(), r.maxY())};
  float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
  for (const Vec2& v : c) {
    minX = std::min(minX, v.x); maxX = std::max(maxX, v.x);
    minY = std::min(minY, v.y); maxY = std::max(maxY, v.y);
  }
  float kx = p.w / (p.design.width > 0 ? p.design.width : 1);
  float ky = p.h / (p.design.height > 0 ? p.design.height : 1);
  int x0 = int(std::lround(minX * kx)), x1 = int(std::lround(maxX * kx));
  int y0 = int(std::lround(minY * ky)), y1 = int(std::lround(maxY * ky));
  if (!p.scissors.empty()) {
    const PixelRect& o = p.scissors.back();
    x0 = std::max(x0, o.x); y0 = std::max(y0, o.y);
    x1 = std::min(x1, o.x + o.w); y1 = std::min(y1, o.y + o.h);
  }
  p.scissors.push_back({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
  applyScissor(p);
}

void DrawContext::popScissor() {
  State& s = st();
  if (!s.ready || s.passes.empty() || s.passes.back().scissors.empty()) return;
  gl::flush();
  s.passes.back().scissors.pop_back();
  applyScissor(s.passes.back());
}

void DrawContext::flush() { gl::flush(); }

// --- the scene walk ---------------------------------------------------------------------------

// Draw order: children with z < 0, the node, children with z >= 0 (ties by arrival, see
// Node::childrenInDrawOrder). Opacity and colour pass down only from nodes that cascade them.
class DrawWalker {
 public:
  static void visit(Node* n, const Affine& parent, uint8_t inheritedOpacity, Color3B inheritedColour) {
    if (!n->visible_) return;
    Affine world = parent * n->localTransform();
    uint8_t opacity = uint8_t(unsigned(n->opacity_) * inheritedOpacity / 255);
    Color3B colour{uint8_t(unsigned(n->color_.r) * inheritedColour.r / 255),
                   uint8_t(unsigned(n->color_.g) * inheritedColour.g / 255),
                   uint8_t(unsigned(n->color_.b) * inheritedColour.b / 255)};
    uint8_t childOpacity = n->cascadeOpacity_ ? opacity : 255;
    Color3B childColour = n->cascadeColor_ ? colour : Color3B::white();

    if (auto* t = dynamic_cast<Transition*>(n)) {
      drawTransition(t, world, childOpacity, childColour);
      return;
    }
    auto* clip = dynamic_cast<ScrollView*>(n);
    DrawContext ctx;
    if (clip) ctx.pushScissor(Rect({0, 0}, clip->viewSize()), world);
    std::vector<Node*> kids = n->childrenInDrawOrder();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->localZ_ < 0; ++i) visit(kids[i], world, childOpacity, childColour);
    if (opacity > 0) {
      ctx.opacity = opacity;
      ctx.colour = colour;
      n->draw(ctx, world);
    }
    for (; i < kids.size(); ++i) visit(kids[i], world, childOpacity, childColour);
    if (clip) ctx.popScissor();
  }

  // The outgoing scene, the incoming one above it, then the transition's own children (the iris
  // mask) above both.
  static void drawTransition(Transition* t, const Affine& world, uint8_t op, Color3B col) {
    Scene* out = t->outgoing();
    Scene* in = t->incoming();
    Size win = Director::get().windowSize();
    DrawContext ctx;
    if (out) visit(out, world, op, col);
    if (auto* wipe = dynamic_cast<WipeVerticalTransition*>(t)) {
      float p = std::clamp(wipe->progress(), 0.0f, 1.0f);
      if (in && p > 0) {
        ctx.pushScissor(Rect(0, 0, win.width, win.height * p), world);
        visit(in, world, op, col);
        ctx.popScissor();
      }
    } else if (in) {
      visit(in, world, op, col);
    }
    if (auto* fade = dynamic_cast<FadeTransition*>(t)) {
      float a = std::clamp(fade->fadeAmount(), 0.0f, 1.0f);
      uint8_t alpha = uint8_t(std::lround(a * 255));
      Color3B c = fade->colour();
      if (alpha > 0)
        ctx.colouredQuad(world, win,
                         {uint8_t(c.r * alpha / 255), uint8_t(c.g * alpha / 255),
                          uint8_t(c.b * alpha / 255), alpha},
                         BlendFunc::normal());
    }
    for (Node* k : t->childrenInDrawOrder())
      if (k != in && k != out) visit(k, world, op, col);
  }
};

void gl::visit(Node* n, const Affine& parent) {
  if (n) DrawWalker::visit(n, parent, 255, Color3B::white());
}

// --- the renderer -----------------------------------------------------------------------------

Renderer& Renderer::get() {
  static Renderer r;
  return r;
}

bool Renderer::initHeadless() {
  State& s = st();
  if (s.ready) return true;
  if (s.triedHeadless) return false;
  s.triedHeadless = true;
  // Headless drawing stays on the engine thread: Mesa's software rasteriser gets no worker
  // threads and no shader-cache thread (unless the caller asked otherwise), so runs are alike
  // and parallel test runs do not oversubscribe the machine.
  setenv("LP_NUM_THREADS", "0", 0);
  setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
  EGLDisplay d = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  EGLint major = 0, minor = 0;
  if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor)) {
    logEngine("render: no headless OpenGL ES context (EGL surfaceless unavailable); drawing is off");
    return false;
  }
  eglBindAPI(EGL_OPENGL_ES_API);
  const EGLint want[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                         EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                         EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  if (!eglChooseConfig(d, want, &config, 1, &count) || count == 0) config = EGL_NO_CONFIG_KHR;
  const EGLint ctxAttrs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
  EGLContext c = eglCreateContext(d, config, EGL_NO_CONTEXT, ctxAttrs);
  if (c == EGL_NO_CONTEXT || !eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, c)) {
    logEngine("render: no headless OpenGL ES context (EGL error 0x%x); drawing is off", eglGetError());
    if (c != EGL_NO_CONTEXT) eglDestroyContext(d, c);
    eglTerminate(d);
    return false;
  }
  s.display = d;
  s.context = c;
  return buildProgram();
}

bool Renderer::attachCurrentContext() {
  State& s = st();
  if (s.ready) return true;
  s.windowAttached = true;
  return buildProgram();
}

bool Renderer::isReady() const { return st().ready; }

void Renderer::setViewport(int w, int h) {
  st().viewW = std::max(w, 1);
  st().viewH = std::max(h, 1);
}

void Renderer::drawScene(Scene* scene) {
  State& s = st();
  if (!s.ready) return;
  GLuint target = 0;
  int w = s.viewW, h = s.viewH;
  if (!s.windowAttached) {
    // Headless: an offscreen framebuffer of the frame size stands in for the window.
    Size frame = Director::get().frameSize();
    w = std::max(1, int(frame.width));
    h = std::max(1, int(frame.height));
    if (s.screen.w != w || s.screen.h != h) {
      gl::destroyFramebuffer(s.screen);
      s.screen = gl::makeFramebuffer(w, h);
    }
    target = s.screen.fbo;
  }
  gl::beginPass(target, w, h, Director::get().designSize());
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  if (scene) gl::visit(scene, Affine::identity());
  gl::endPass();
  ++s.framesDrawn;
  if (!s.windowAttached) glFlush();   // what a window's swap does: the frame is rasterised now
}

Image* Renderer::screenshot(Scene* scene, int w, int h) {
  w = std::max(w, 1);
  h = std::max(h, 1);
  Image* img = Image::create(w, h);
  if (!st().ready && !initHeadless()) return img;
  gl::Framebuffer f = gl::makeFramebuffer(w, h);
  gl::beginPass(f.fbo, w, h, Director::get().designSize());
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  if (scene) gl::visit(scene, Affine::identity());
  gl::endPass();
  img->pixels() = gl::toStraightTopFirst(gl::readPixels(f.fbo, 0, 0, w, h), w, h);
  gl::destroyFramebuffer(f);
  ++st().framesDrawn;
  return img;
}

void Renderer::drawNodeInto(Node* n, unsigned fbo, int w, int h) {
  if (!st().ready || !n) return;
  gl::beginPass(fbo, w, h, {float(w), float(h)});
  gl::visit(n, Affine::identity());
  gl::endPass();
}

uint64_t Renderer::framesDrawn() const { return st().framesDrawn; }

void Renderer::reset() {
  // A new process keeps the context (textures of the old one die with their owners).
  State& s = st();
  gl::flush();
  s.passes.clear();
  if (s.ready) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
  }
}

}  // namespace eng
