// The GLES2 sprite batcher, the scene walk and the EGL headless context.
#include "engine/render/renderer.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>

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

// For quads drawn untinted (white, opaque): the multiply would change nothing.
const char* kPlainFragmentShader = R"(#version 100
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_tex;
varying vec2 v_uv;
void main() {
  gl_FragColor = texture2D(u_tex, v_uv);
})";

// Fixed attribute places, so both programs read one vertex layout.
constexpr GLuint kPos = 0, kUv = 1, kCol = 2;

struct Vertex {
  float x, y, u, v;
  uint8_t r, g, b, a;
};

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
};

struct Pass {
  GLuint fbo = 0, tex = 0;
  int w = 0, h = 0;
  int x = 0, y = 0;   // the pass's place in its framebuffer (the window's view)
  Size design;
  std::vector<PixelRect> scissors;
  gl::Bounds drawn;   // what quads that can add colour have covered, target pixels
  bool clearPending = false;   // a clear not issued yet: a cover over everything makes it moot
  Color4F clearColour;
  bool defer = false;          // a render target's: its quads wait until its pixels are needed
};


// A quad waiting in the pass's queue, with the state it draws in. `box` is its bounding box in
// target pixels, cut to its clip.
struct QueuedQuad {
  GLuint tex = 0;
  BlendFunc blend;
  bool blending = true;     // false: opaque over "normal" blending, drawn as a copy
  bool covers = false;      // opaque and axis-aligned: hides what lies wholly under its box
  bool plain = false;       // untinted: the program without the colour multiply
  bool nearest = false;     // the texture's own choice, or texels land one to one on pixels
  bool copy = false;        // an unscaled opaque picture: copied into the target's texture
  int copyFrom[2] = {0, 0}, copyTo[2] = {0, 0}, copySize[2] = {0, 0};   // texels, pixels
  bool clipped = false;
  PixelRect clip;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;   // its box, cut to the target and its clip
  float cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;   // covers: the pixels it surely overwrites
  Vertex v[4];
};

// A render target's quads not drawn yet, and the textures they sample.
struct Deferred {
  GLuint fbo = 0;
  int w = 0, h = 0;
  Size design;
  std::vector<QueuedQuad> quads;
  std::unordered_set<GLuint> samples;
};

constexpr size_t kMaxDeferred = 16384;   // quads one target keeps waiting at most

constexpr size_t kMaxQuads = 4096;
constexpr size_t kMaxCovers = 8;

// All GL state of the process: one context, one program, one batch.
struct State {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  bool triedHeadless = false;
  bool ready = false;
  bool windowAttached = false;
  struct Program { GLuint id = 0; GLint uProj = -1, uTex = -1; };
  Program tinted, plain;
  GLuint vbo = 0, ibo = 0, white = 0;
  bool bgra = false;                 // framebuffers made as BGRA (the rasteriser's fast format)
  std::unordered_map<GLuint, bool> nearestNow;   // the filter each texture was last drawn with
  std::unordered_map<GLuint, GLuint> readFbos;   // framebuffers that read a texture, for copies
  int viewX = 0, viewY = 0, viewW = 1024, viewH = 768;
  uint64_t framesDrawn = 0;
  Renderer::Counts counts;
  gl::Framebuffer screen;            // headless stand-in for the window's framebuffer

  std::vector<QueuedQuad> queue;     // the open pass's quads, drawn at the next flush
  std::unordered_map<GLuint, Deferred> deferred;   // by the render target's texture
  std::vector<Vertex> vertices;      // one batch, as uploaded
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

bool link(State::Program& p, const char* fragment) {
  GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragment);
  if (!vs || !fs) return false;
  p.id = glCreateProgram();
  glAttachShader(p.id, vs);
  glAttachShader(p.id, fs);
  glBindAttribLocation(p.id, kPos, "a_pos");
  glBindAttribLocation(p.id, kUv, "a_uv");
  glBindAttribLocation(p.id, kCol, "a_col");
  glLinkProgram(p.id);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    logEngine("render: sprite program did not link");
    return false;
  }
  p.uProj = glGetUniformLocation(p.id, "u_proj");
  p.uTex = glGetUniformLocation(p.id, "u_tex");
  glUseProgram(p.id);
  glUniform1i(p.uTex, 0);
  return true;
}

// BGRA colour buffers take Mesa's software rasteriser's faster paths; where the driver cannot
// render into them, RGBA it is.
bool bgraRenders() {
  const char* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  if (!ext || !std::strstr(ext, "GL_EXT_texture_format_BGRA8888")) return false;
  GLuint tex = 0, fbo = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_BGRA_EXT, 4, 4, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, nullptr);
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
  const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &fbo);
  glDeleteTextures(1, &tex);
  while (glGetError() != GL_NO_ERROR) {}
  return ok;
}

bool buildProgram() {
  State& s = st();
  if (!link(s.tinted, kFragmentShader) || !link(s.plain, kPlainFragmentShader)) return false;
  s.bgra = bgraRenders();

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
  for (const State::Program* prog : {&st().tinted, &st().plain}) {
    glUseProgram(prog->id);
    glUniform4f(prog->uProj, sx, sy, -1.0f, -1.0f);
  }
}

void applyScissor(const Pass& p) {
  if (p.scissors.empty()) {
    glDisable(GL_SCISSOR_TEST);
  } else {
    const PixelRect& r = p.scissors.back();
    glEnable(GL_SCISSOR_TEST);
    glScissor(p.x + r.x, p.y + r.y, r.w, r.h);
  }
}

void bindPass(const Pass& p) {
  glBindFramebuffer(GL_FRAMEBUFFER, p.fbo);
  glViewport(p.x, p.y, p.w, p.h);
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

GLenum textureFormat() { return st().bgra ? GL_BGRA_EXT : GL_RGBA; }

namespace {

bool within(const QueuedQuad& q, const QueuedQuad& cover) {
  return q.x0 >= cover.cx0 && q.y0 >= cover.cy0 && q.x1 <= cover.cx1 && q.y1 <= cover.cy1;
}

// Quads wholly under a later opaque one are never seen: they are dropped before drawing.
void dropHidden(std::vector<QueuedQuad>& queue) {
  std::vector<const QueuedQuad*> covers;
  std::vector<bool> keep(queue.size(), true);
  for (size_t i = queue.size(); i-- > 0;) {
    const QueuedQuad& q = queue[i];
    for (const QueuedQuad* c : covers)
      if (within(q, *c)) {
        keep[i] = false;
        break;
      }
    if (!keep[i] || !q.covers) continue;
    if (covers.size() < kMaxCovers) {
      covers.push_back(&q);
    } else {   // keep the largest
      auto area = [](const QueuedQuad* c) { return (c->cx1 - c->cx0) * (c->cy1 - c->cy0); };
      auto smallest = std::min_element(covers.begin(), covers.end(),
                                       [&](auto* a, auto* b) { return area(a) < area(b); });
      if (area(&q) > area(*smallest)) *smallest = &q;
    }
  }
  size_t n = 0;
  for (size_t i = 0; i < queue.size(); ++i)
    if (keep[i]) queue[n++] = queue[i];
  queue.resize(n);
}

bool sameState(const QueuedQuad& a, const QueuedQuad& b) {
  return a.tex == b.tex && a.blend == b.blend && a.blending == b.blending &&
         a.plain == b.plain && a.nearest == b.nearest && a.clipped == b.clipped &&
         (!a.clipped || (a.clip.x == b.clip.x && a.clip.y == b.clip.y && a.clip.w == b.clip.w &&
                         a.clip.h == b.clip.h));
}

void drawBatch(State& s, const Pass& p, const QueuedQuad& state) {
  glUseProgram(state.plain ? s.plain.id : s.tinted.id);
  glBindTexture(GL_TEXTURE_2D, state.tex);
  auto filter = s.nearestNow.find(state.tex);
  if (filter == s.nearestNow.end() || filter->second != state.nearest) {
    const GLint f = state.nearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    s.nearestNow[state.tex] = state.nearest;
  }
  if (state.blending) {
    glEnable(GL_BLEND);
    glBlendFunc(factor(state.blend.src), factor(state.blend.dst));
  } else {
    glDisable(GL_BLEND);
  }
  if (state.clipped) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(p.x + state.clip.x, p.y + state.clip.y, state.clip.w, state.clip.h);
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(s.vertices.size() * sizeof(Vertex)), s.vertices.data(),
               GL_STREAM_DRAW);
  glDrawElements(GL_TRIANGLES, GLsizei(s.vertices.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
  ++s.counts.draws;
  s.counts.quads += s.vertices.size() / 4;
  if (!state.blending) s.counts.copies += s.vertices.size() / 4;
  s.vertices.clear();
}

// The picture's texels straight into the target's texture: no shading, no blending.
void copyInto(State& s, const Pass& p, const QueuedQuad& q) {
  GLuint& read = s.readFbos[q.tex];
  if (!read) {
    glGenFramebuffers(1, &read);
    glBindFramebuffer(GL_FRAMEBUFFER, read);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, q.tex, 0);
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, read);
  }
  glBindTexture(GL_TEXTURE_2D, p.tex);
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, q.copyTo[0], q.copyTo[1], q.copyFrom[0], q.copyFrom[1],
                      q.copySize[0], q.copySize[1]);
  glBindFramebuffer(GL_FRAMEBUFFER, p.fbo);
  ++s.counts.blits;
  ++s.counts.quads;
}

// A pending clear, unless an opaque quad in the queue covers the whole offscreen target anyway
// (a window's clear also blacks the bars around the view).
void issueClear(Pass& p, const std::vector<QueuedQuad>& queue) {
  if (!p.clearPending) return;
  p.clearPending = false;
  for (const QueuedQuad& q : queue)
    if (p.fbo && q.covers && !q.clipped && q.cx0 <= 0 && q.cy0 <= 0 && q.cx1 >= float(p.w) &&
        q.cy1 >= float(p.h))
      return;
  glDisable(GL_SCISSOR_TEST);
  glClearColor(p.clearColour.r, p.clearColour.g, p.clearColour.b, p.clearColour.a);
  glClear(GL_COLOR_BUFFER_BIT);
}

// A queue goes to GL: hidden quads dropped, then one draw for every run of quads that share
// texture, blend, program, filter and clip (at most kMaxQuads each).
void drawQueue(State& s, Pass& pass, std::vector<QueuedQuad>& queue) {
  if (queue.empty()) {
    issueClear(pass, queue);
    return;
  }
  const size_t queued = queue.size();
  dropHidden(queue);
  s.counts.hidden += queued - queue.size();
  issueClear(pass, queue);
  glActiveTexture(GL_TEXTURE0);
  glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ibo);
  glEnableVertexAttribArray(kPos);
  glEnableVertexAttribArray(kUv);
  glEnableVertexAttribArray(kCol);
  glVertexAttribPointer(kPos, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)0);
  glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)8);
  glVertexAttribPointer(kCol, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), (void*)16);
  const QueuedQuad* state = nullptr;
  for (const QueuedQuad& q : queue) {
    if (q.copy) {
      if (state) drawBatch(s, pass, *state);
      state = nullptr;
      copyInto(s, pass, q);
      continue;
    }
    if (state && (!sameState(q, *state) || s.vertices.size() >= kMaxQuads * 4))
      drawBatch(s, pass, *state);
    state = &q;
    s.vertices.insert(s.vertices.end(), q.v, q.v + 4);
  }
  if (state) drawBatch(s, pass, *state);
  queue.clear();
  glEnable(GL_BLEND);
}

void rebind(State& s) {
  if (!s.passes.empty()) bindPass(s.passes.back());
  else glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// A render target's waiting quads, drawn now into it; the open pass goes on as it was.
void drawDeferred(State& s, GLuint tex) {
  auto it = s.deferred.find(tex);
  if (it == s.deferred.end()) return;
  Deferred d = std::move(it->second);
  s.deferred.erase(it);
  // What it samples may wait too: those first.
  for (GLuint source : d.samples)
    if (source != tex) drawDeferred(s, source);
  Pass p;
  p.fbo = d.fbo;
  p.tex = tex;
  p.w = d.w;
  p.h = d.h;
  p.design = d.design;
  bindPass(p);
  drawQueue(s, p, d.quads);
  rebind(s);
}

// Before `tex` changes: every waiting target that samples it is drawn.
void drawUsersOf(State& s, GLuint tex) {
  std::vector<GLuint> users;
  for (const auto& [target, d] : s.deferred)
    if (target != tex && d.samples.count(tex)) users.push_back(target);
  for (GLuint u : users) drawDeferred(s, u);
}

}  // namespace

void flush() {
  State& s = st();
  if (!s.ready || s.passes.empty()) {
    s.queue.clear();
    return;
  }
  drawQueue(s, s.passes.back(), s.queue);
  applyScissor(s.passes.back());
}

void forgetTexture(GLuint tex) {
  State& s = st();
  if (!s.ready) return;
  s.nearestNow.erase(tex);
  drawUsersOf(s, tex);
  drawDeferred(s, tex);
  bool used = false;
  for (const QueuedQuad& q : s.queue) used = used || q.tex == tex;
  if (auto it = s.readFbos.find(tex); it != s.readFbos.end()) {
    flush();
    glDeleteFramebuffers(1, &it->second);
    s.readFbos.erase(it);
  } else if (used) {
    flush();
  }
}

void discardDeferred(GLuint tex) {
  State& s = st();
  if (!s.ready || !s.deferred.count(tex)) return;
  drawUsersOf(s, tex);
  s.deferred.erase(tex);
}

void clear(Color4F premultiplied) {
  State& s = st();
  if (!s.ready || s.passes.empty()) return;
  s.queue.clear();   // all of it painted over
  Pass& p = s.passes.back();
  p.clearPending = true;
  p.clearColour = premultiplied;
  p.drawn = {};
  if (premultiplied.a > 0) p.drawn.add(0, 0, float(p.w), float(p.h));
}

void beginPass(GLuint fbo, int w, int h, Size design, GLuint colourTex, int x, int y, bool defer) {
  State& s = st();
  if (!s.ready) return;
  flush();
  if (colourTex) drawUsersOf(s, colourTex);   // they must see what it holds now
  Pass p;
  p.fbo = fbo;
  p.tex = colourTex;
  p.w = w;
  p.h = h;
  p.x = x;
  p.y = y;
  p.design = design;
  p.defer = defer && colourTex;
  if (p.defer) {
    if (auto it = s.deferred.find(colourTex); it != s.deferred.end()) {
      s.queue = std::move(it->second.quads);   // go on where the last pass left off
      s.deferred.erase(it);
    }
  } else if (colourTex) {
    drawDeferred(s, colourTex);
  }
  s.passes.push_back(p);
  bindPass(s.passes.back());
}

void endPass() {
  State& s = st();
  if (!s.ready || s.passes.empty()) return;
  Pass& p = s.passes.back();
  if (p.defer && !p.clearPending && !s.queue.empty() && s.queue.size() < kMaxDeferred) {
    Deferred& d = s.deferred[p.tex];
    d.fbo = p.fbo;
    d.w = p.w;
    d.h = p.h;
    d.design = p.design;
    for (const QueuedQuad& q : s.queue) d.samples.insert(q.tex);
    d.quads = std::move(s.queue);
    s.queue.clear();
  } else {
    flush();
  }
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
  const GLenum format = textureFormat();
  glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), w, h, 0, format, GL_UNSIGNED_BYTE, nullptr);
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

namespace {

GLuint deferredTextureOf(GLuint fbo) {
  for (const auto& [tex, d] : st().deferred)
    if (d.fbo == fbo) return tex;
  return 0;
}

}  // namespace

std::vector<uint8_t> readPixels(GLuint fbo, int x, int y, int w, int h) {
  std::vector<uint8_t> px(size_t(std::max(w, 0)) * std::max(h, 0) * 4, 0);
  if (!ready() || px.empty()) return px;
  flush();
  if (GLuint tex = deferredTextureOf(fbo)) drawDeferred(st(), tex);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  if (!st().passes.empty()) bindPass(st().passes.back());
  else glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return px;
}

void toStraightTopFirst(std::vector<uint8_t>& px, int w, int h) {
  const size_t row = size_t(w) * 4;
  for (int y = 0; y < h / 2; ++y)
    std::swap_ranges(&px[size_t(y) * row], &px[size_t(y + 1) * row], &px[size_t(h - 1 - y) * row]);
  for (size_t i = 0; i + 3 < px.size(); i += 4) {
    const uint8_t a = px[i + 3];
    if (a == 255) continue;
    px[i] = unpremultiply(px[i], a);
    px[i + 1] = unpremultiply(px[i + 1], a);
    px[i + 2] = unpremultiply(px[i + 2], a);
  }
}

void clearFramebuffer(GLuint fbo, Color4F c) {
  if (!ready()) return;
  flush();
  if (GLuint tex = deferredTextureOf(fbo)) {
    drawUsersOf(st(), tex);
    st().deferred.erase(tex);   // painted over before anyone saw it
  }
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

// The colour an opaque quad leaves does not depend on what lies under it when its blend is the
// usual "over": it may be drawn as a copy.
bool overBlend(BlendFunc b) {
  return b.dst == BlendFactor::OneMinusSrcAlpha &&
         (b.src == BlendFactor::One || b.src == BlendFactor::SrcAlpha);
}

// A blend whose source factor is zero takes colour away (an eraser) and adds none.
bool addsColour(BlendFunc b) { return b.src != BlendFactor::Zero; }

namespace {

bool whole(float v) { return std::fabs(v - std::round(v)) < 1e-3f; }

// An unturned, unscaled quad on whole pixels with whole texels under it: every pixel centre
// falls on a texel centre, where linear filtering reads that one texel, as nearest does.
bool axisAligned(const Vec2 c[4], const Vec2 uv[4]);

bool texelAligned(const Vec2 c[4], const Vec2 uv[4], float kx, float ky, int tw, int th) {
  if (!axisAligned(c, uv)) return false;
  const float px = std::fabs(c[1].x - c[0].x) * kx, py = std::fabs(c[2].y - c[0].y) * ky;
  const float tx = std::fabs(uv[1].x - uv[0].x) * float(tw), ty = std::fabs(uv[2].y - uv[0].y) * float(th);
  return std::fabs(px - tx) < 1e-3f && std::fabs(py - ty) < 1e-3f && whole(c[0].x * kx) &&
         whole(c[0].y * ky) && whole(uv[0].x * float(tw)) && whole(uv[0].y * float(th));
}

bool axisAligned(const Vec2 c[4], const Vec2 uv[4]) {
  return c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[2].x && c[1].x == c[3].x &&
         uv[0].y == uv[1].y && uv[2].y == uv[3].y && uv[0].x == uv[2].x && uv[1].x == uv[3].x;
}

// Cuts p0..p1 to where t (running from t0 at p0 to t1 at p1, either way) stays in lo..hi.
bool cutTo(float& p0, float& p1, float& t0, float& t1, float lo, float hi) {
  if (t0 == t1) return t0 >= lo && t0 <= hi;
  const float a = (lo - t0) / (t1 - t0), b = (hi - t0) / (t1 - t0);
  const float s0 = std::max(0.0f, std::min(a, b)), s1 = std::min(1.0f, std::max(a, b));
  if (s1 <= s0) return false;
  const float q0 = p0 + (p1 - p0) * s0, q1 = p0 + (p1 - p0) * s1;
  const float u0 = t0 + (t1 - t0) * s0, u1 = t0 + (t1 - t0) * s1;
  p0 = q0; p1 = q1; t0 = u0; t1 = u1;
  return true;
}

// Wholly transparent texels change nothing under a blend that keeps what a transparent texel
// lies on: an unturned quad is cut to its texture's content box, a texel wider for what
// filtering reads beside it. False when nothing of the quad is left.
bool trimToContent(const Texture* t, Vec2 c[4], Vec2 uv[4]) {
  const int* box = t->contentBox();
  const int tw = t->pixelWidth(), th = t->pixelHeight();
  if (box[0] <= 0 && box[1] <= 0 && box[2] >= tw && box[3] >= th) return true;
  if (box[2] <= box[0] || box[3] <= box[1]) return false;
  if (!axisAligned(c, uv)) return true;
  float x0 = c[0].x, x1 = c[1].x, u0 = uv[0].x, u1 = uv[1].x;
  float y0 = c[0].y, y1 = c[2].y, v0 = uv[0].y, v1 = uv[2].y;
  if (!cutTo(x0, x1, u0, u1, float(box[0] - 1) / float(tw), float(box[2] + 1) / float(tw)) ||
      !cutTo(y0, y1, v0, v1, float(box[1] - 1) / float(th), float(box[3] + 1) / float(th)))
    return false;
  c[0] = {x0, y0}; c[1] = {x1, y0}; c[2] = {x0, y1}; c[3] = {x1, y1};
  uv[0] = {u0, v0}; uv[1] = {u1, v0}; uv[2] = {u0, v1}; uv[3] = {u1, v1};
  return true;
}

}  // namespace

bool transparentKeeps(BlendFunc b) {
  return b.dst == BlendFactor::OneMinusSrcAlpha || b.dst == BlendFactor::OneMinusSrcColor ||
         b.dst == BlendFactor::One;
}

void quad(Texture* t, const Vec2 corners[4], const Vec2 uvs[4], Color4B tint, BlendFunc blend) {
  State& s = st();
  if (!s.ready || s.passes.empty()) return;
  GLuint tex = t ? t->glHandle() : s.white;
  if (!tex) return;   // a picture without pixels draws nothing
  if (s.deferred.count(tex)) drawDeferred(s, tex);   // sampled: what it waits for lands first
  if (s.capture && s.passes.size() == s.captureDepth) {
    record(s, t, tex, corners, uvs, tint, blend);   // the quad as the scene gave it
    if (!s.captureDraws) return;
  }
  Vec2 c[4] = {corners[0], corners[1], corners[2], corners[3]};
  Vec2 uv[4] = {uvs[0], uvs[1], uvs[2], uvs[3]};
  if (t && transparentKeeps(blend) && !trimToContent(t, c, uv)) return;   // all transparent
  Pass& p = s.passes.back();
  QueuedQuad q;
  const float kx = p.w / (p.design.width > 0 ? p.design.width : 1);
  const float ky = p.h / (p.design.height > 0 ? p.design.height : 1);
  float minX = c[0].x, maxX = minX, minY = c[0].y, maxY = minY;
  for (int k = 1; k < 4; ++k) {
    minX = std::min(minX, c[k].x); maxX = std::max(maxX, c[k].x);
    minY = std::min(minY, c[k].y); maxY = std::max(maxY, c[k].y);
  }
  // Half a pixel in from its edges a quad surely overwrites a pixel (a centre on the very edge
  // may go either way); the target's and the clip's edges cut both boxes alike.
  q.cx0 = minX * kx + 0.5f; q.cx1 = maxX * kx - 0.5f;
  q.cy0 = minY * ky + 0.5f; q.cy1 = maxY * ky - 0.5f;
  float lx = 0, ly = 0, hx = float(p.w), hy = float(p.h);
  if (!p.scissors.empty()) {
    q.clipped = true;
    q.clip = p.scissors.back();
    lx = std::max(lx, float(q.clip.x)); hx = std::min(hx, float(q.clip.x + q.clip.w));
    ly = std::max(ly, float(q.clip.y)); hy = std::min(hy, float(q.clip.y + q.clip.h));
  }
  q.x0 = std::max(minX * kx, lx); q.x1 = std::min(maxX * kx, hx);
  q.y0 = std::max(minY * ky, ly); q.y1 = std::min(maxY * ky, hy);
  q.cx0 = std::max(q.cx0, lx); q.cx1 = std::min(q.cx1, hx);
  q.cy0 = std::max(q.cy0, ly); q.cy1 = std::min(q.cy1, hy);
  if (q.x1 <= q.x0 || q.y1 <= q.y0) return;   // nothing of it inside the target
  if (tint.a == 0 && overBlend(blend)) return;   // wholly transparent over: leaves all as it was
  q.tex = tex;
  q.blend = blend;
  q.plain = tint == Color4B{255, 255, 255, 255};
  q.nearest = !t || t->isNearest() ||
              texelAligned(c, uv, kx, ky, t->pixelWidth(), t->pixelHeight());
  const bool opaque = (t ? t->isOpaque() : true) && tint.a == 255 && overBlend(blend);
  q.blending = !opaque;
  q.covers = opaque && c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[2].x &&
             c[1].x == c[3].x && q.cx1 > q.cx0 && q.cy1 > q.cy0;
  for (int k = 0; k < 4; ++k)
    q.v[k] = {c[k].x, c[k].y, uv[k].x, uv[k].y, tint.r, tint.g, tint.b, tint.a};
  if (q.covers && q.plain && t && p.tex && tex != p.tex && c[0].x < c[1].x && c[0].y < c[2].y &&
      uv[0].x < uv[1].x && uv[0].y < uv[2].y &&
      texelAligned(c, uv, kx, ky, t->pixelWidth(), t->pixelHeight())) {
    // What of it lies inside the target and the clip, as whole pixels.
    const int dx0 = int(std::lround(q.x0)), dy0 = int(std::lround(q.y0));
    const int dx1 = int(std::lround(q.x1)), dy1 = int(std::lround(q.y1));
    q.copy = dx1 > dx0 && dy1 > dy0;
    q.copyTo[0] = dx0;
    q.copyTo[1] = dy0;
    q.copySize[0] = dx1 - dx0;
    q.copySize[1] = dy1 - dy0;
    q.copyFrom[0] = int(std::lround(uv[0].x * float(t->pixelWidth()) + (float(dx0) - c[0].x * kx)));
    q.copyFrom[1] = int(std::lround(uv[0].y * float(t->pixelHeight()) + (float(dy0) - c[0].y * ky)));
  }
  if (addsColour(blend)) p.drawn.add(q.x0, q.y0, q.x1, q.y1);
  s.queue.push_back(q);
}

Bounds passDrawn() {
  const State& s = st();
  return s.passes.empty() ? Bounds{} : s.passes.back().drawn;
}

void setClip(const int* clip) {
  State& s = st();
  if (!s.ready || s.passes.empty()) return;
  Pass& p = s.passes.back();
  p.scissors.clear();
  if (clip) p.scissors.push_back({clip[0], clip[1], clip[2], clip[3]});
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
  // uv is in texture space with v down from the picture's top row; GL keeps every texture's
  // bottom row first, so v is turned.
  float u0 = uv.minX(), u1 = uv.maxX();
  float vTop = 1 - uv.minY(), vBottom = 1 - uv.maxY();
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
  p.scissors.push_back({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});   // queued quads keep theirs
}

void DrawContext::popScissor() {
  State& s = st();
  if (!s.ready || s.passes.empty() || s.passes.back().scissors.empty()) return;
  s.passes.back().scissors.pop_back();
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

int Renderer::machineThreads() {
  const unsigned n = std::thread::hardware_concurrency();
  return int(std::clamp(n, 1u, 16u));   // Mesa's own count: one per processor, at most 16
}

// Set whatever the environment says: the choice is each build's (docs/architecture.md), so a
// run does not change with an inherited or empty variable.
void Renderer::chooseRasterThreads(int threads, bool shaderCache) {
  setenv("LP_NUM_THREADS", std::to_string(std::max(threads, 0)).c_str(), 1);
  setenv("MESA_SHADER_CACHE_DISABLE", shaderCache ? "false" : "true", 1);
}

bool Renderer::initHeadless(int rasterThreads) {
  State& s = st();
  if (s.ready) return true;
  if (s.triedHeadless) return false;
  s.triedHeadless = true;
  // Headless runs are alike from run to run: no shader cache on disk.
  chooseRasterThreads(rasterThreads, false);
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

void Renderer::setViewport(int x, int y, int w, int h) {
  st().viewX = x;
  st().viewY = y;
  st().viewW = std::max(w, 1);
  st().viewH = std::max(h, 1);
}

void Renderer::drawScene(Scene* scene) {
  State& s = st();
  if (!s.ready) return;
  GLuint target = 0;
  int x = s.viewX, y = s.viewY, w = s.viewW, h = s.viewH;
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
    x = y = 0;
  }
  gl::beginPass(target, w, h, Director::get().designSize(), s.windowAttached ? 0 : s.screen.tex,
                x, y);
  gl::clear({0, 0, 0, 1});
  if (scene) gl::visit(scene, Affine::identity());
  gl::endPass();
  ++s.framesDrawn;
  if (!s.windowAttached) glFlush();   // what a window's swap does: the frame is rasterised now
}

Image* Renderer::screenshot(Scene* scene, int w, int h) {
  w = std::max(w, 1);
  h = std::max(h, 1);
  Image* img = Image::create(w, h);
  std::vector<uint8_t> px = screenshotPixels(scene, w, h);
  if (!px.empty()) {
    gl::toStraightTopFirst(px, w, h);
    img->pixels() = std::move(px);
  }
  return img;
}

std::vector<uint8_t> Renderer::screenshotPixels(Scene* scene, int w, int h) {
  w = std::max(w, 1);
  h = std::max(h, 1);
  State& s = st();
  if (!s.ready && !initHeadless()) return {};
  gl::Framebuffer f = gl::makeFramebuffer(w, h);
  gl::beginPass(f.fbo, w, h, Director::get().designSize(), f.tex);
  gl::clear({0, 0, 0, 1});
  if (scene) gl::visit(scene, Affine::identity());
  gl::endPass();
  ++s.framesDrawn;
  std::vector<uint8_t> px = gl::readPixels(f.fbo, 0, 0, w, h);
  gl::destroyFramebuffer(f);
  return px;
}

void Renderer::drawNodeInto(Node* n, unsigned fbo, int w, int h) {
  if (!st().ready || !n) return;
  gl::beginPass(fbo, w, h, {float(w), float(h)});
  gl::visit(n, Affine::identity());
  gl::endPass();
}

uint64_t Renderer::framesDrawn() const { return st().framesDrawn; }
Renderer::Counts Renderer::counts() const { return st().counts; }

void Renderer::reset() {
  // A new process keeps the context (textures of the old one die with their owners).
  State& s = st();
  gl::flush();
  s.deferred.clear();
  s.passes.clear();
  if (s.ready) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
  }
}

}  // namespace eng
