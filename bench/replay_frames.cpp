// Drawing cost per scene against a yardstick: every script in scripts/ is played in-process with
// drawing on, the heaviest frame of each scene (the most pixels covered by its quads) is
// captured, and each captured frame is then replayed, alternately, through our GLES2 batcher
// (Mesa's llvmpipe) and through SDL2's software renderer drawing the same quads. Prints the
// medians and their ratio per scene.
//
//   bench_replay_frames [--threads N|default] [--rounds R] [SCRIPT...]
//
// --threads is Mesa's rasteriser thread count (default 0: the engine thread only, as SDL2's
// software renderer; "default": Mesa's own choice, one per processor). The ratio is ours / SDL2's: below 1 we are faster.
//
// SDL2 blends straight alpha, so textures go to it unpremultiplied and our blends map onto its
// modes: (one, 1 − src alpha) and (src alpha, 1 − src alpha) → SDL_BLENDMODE_BLEND (the same
// result); destination one → SDL_BLENDMODE_ADD; source zero or destination colour →
// SDL_BLENDMODE_MOD (nearest: SDL2 has no erase); anything else → BLEND (nearest). The column
// "diff" is the mean difference of the two pictures per channel (0..255), to show both drew
// the same frame.
#include <GLES2/gl2.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "engine/core/director.h"
#include "engine/platform/trace.h"
#include "engine/render/capture.h"
#include "engine/render/renderer.h"
#include "engine/scene/transition.h"
#include "engine/testing/driver.h"
#include "engine/testing/script.h"
#include "engine/testing/script_player.h"

#ifdef SNUG_HAVE_SDL2
#include <SDL.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;

struct SceneFrame {
  std::string scene, script;
  uint64_t frame = 0;
  double covered = 0;
  eng::CapturedFrame captured;
};

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Plays one script, keeping for every scene the frame whose quads cover the most pixels.
void collect(const std::string& path, std::map<std::string, SceneFrame>& heaviest) {
  eng::testing::ScriptParse script = eng::testing::parseScript(readFile(path));
  if (!script.ok) {
    std::fprintf(stderr, "%s: not a script\n", path.c_str());
    return;
  }
  eng::testing::Driver d;
  d.boot(makeGameApp);
  const std::string name = std::filesystem::path(path).stem().string();
  d.afterEachFrame = [&] {
    eng::Scene* running = d.runningScene();
    const std::string cls = d.layerClass();
    if (!running || cls.empty()) return;
    const double covered = eng::captureFrame(running, false).coveredPixels();
    SceneFrame& best = heaviest[cls];
    if (covered <= best.covered) return;
    best = {cls, name, d.frame(), covered, eng::captureFrame(running, true)};
  };
  eng::testing::ScriptPlayer player(d, false);
  player.runAll(script);
  d.afterEachFrame = nullptr;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

#ifdef SNUG_HAVE_SDL2
SDL_BlendMode sdlBlend(eng::BlendFunc b, std::set<std::string>& named) {
  using F = eng::BlendFactor;
  if ((b.src == F::One || b.src == F::SrcAlpha) && b.dst == F::OneMinusSrcAlpha) {
    named.insert("normal->BLEND");
    return SDL_BLENDMODE_BLEND;
  }
  if (b.dst == F::One) {
    named.insert("additive->ADD");
    return SDL_BLENDMODE_ADD;
  }
  if (b.src == F::Zero || b.src == F::DstColor) {
    named.insert("erase/multiply->MOD(nearest)");
    return SDL_BLENDMODE_MOD;
  }
  named.insert("other->BLEND(nearest)");
  return SDL_BLENDMODE_BLEND;
}

uint8_t straight(uint8_t c, uint8_t a) { return a ? uint8_t(std::min(255, (c * 255 + a / 2) / a)) : 0; }

// The same quads through SDL2's software renderer into a surface of the frame's size.
class SdlReplay {
 public:
  explicit SdlReplay(const eng::CapturedFrame& f) : f_(f) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, f.width, f.height, 32, SDL_PIXELFORMAT_RGBA32);
    renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    if (!renderer_) return;
    // Captured rows are GL's, bottom first; SDL2 takes the top row first (and v down), so the
    // rows are turned here and v below: a picture unturned in GL is unturned for SDL2 too.
    for (const eng::CapturedTexture& t : f.textures) {
      std::vector<uint8_t> px(t.premultiplied.size());
      const size_t row = size_t(t.w) * 4;
      for (int y = 0; y < t.h; ++y)
        for (size_t i = 0; i < row; i += 4) {
          const uint8_t* src = &t.premultiplied[size_t(t.h - 1 - y) * row + i];
          uint8_t* dst = &px[size_t(y) * row + i];
          for (int c = 0; c < 3; ++c) dst[c] = straight(src[c], src[3]);
          dst[3] = src[3];
        }
      SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                           SDL_TEXTUREACCESS_STATIC, std::max(t.w, 1), std::max(t.h, 1));
      if (tex && !px.empty()) SDL_UpdateTexture(tex, nullptr, px.data(), t.w * 4);
      textures_.push_back(tex);
    }
    const float kx = f.design.width > 0 ? float(f.width) / f.design.width : 1;
    const float ky = f.design.height > 0 ? float(f.height) / f.design.height : 1;
    for (const eng::CapturedQuad& q : f.quads) {
      Quad s;
      s.texture = q.texture >= 0 ? textures_[size_t(q.texture)] : nullptr;
      s.blend = sdlBlend(q.blend, blends);
      const uint8_t a = q.tint.a;
      const SDL_Color colour{straight(q.tint.r, a), straight(q.tint.g, a), straight(q.tint.b, a), a};
      for (int k = 0; k < 4; ++k)
        s.v[k] = {{q.corner[k].x * kx, float(f.height) - q.corner[k].y * ky}, colour,
                  {q.uv[k].x, 1 - q.uv[k].y}};
      s.clipped = q.clipped;
      s.clip = {q.clip[0], f.height - (q.clip[1] + q.clip[3]), q.clip[2], q.clip[3]};
      clipToTarget(s);
      quads_.push_back(s);
    }
  }
  ~SdlReplay() {
    for (SDL_Texture* t : textures_)
      if (t) SDL_DestroyTexture(t);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
  }
  bool ok() const { return renderer_ != nullptr; }

  void draw() {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    static const int kIndices[6] = {0, 1, 2, 2, 1, 3};
    for (const Quad& q : quads_) {
      SDL_RenderSetClipRect(renderer_, q.clipped ? &q.clip : nullptr);
      if (q.texture) SDL_SetTextureBlendMode(q.texture, q.blend);
      else SDL_SetRenderDrawBlendMode(renderer_, q.blend);
      SDL_RenderGeometry(renderer_, q.texture, q.v, 4, kIndices, 6);
    }
    SDL_RenderFlush(renderer_);
  }

  void profile() {
    std::vector<std::pair<double, size_t>> t;
    static const int kIndices[6] = {0, 1, 2, 2, 1, 3};
    for (size_t i = 0; i < quads_.size(); ++i) {
      const Quad& q = quads_[i];
      auto t0 = Clock::now();
      SDL_RenderSetClipRect(renderer_, q.clipped ? &q.clip : nullptr);
      if (q.texture) SDL_SetTextureBlendMode(q.texture, q.blend);
      else SDL_SetRenderDrawBlendMode(renderer_, q.blend);
      SDL_RenderGeometry(renderer_, q.texture, q.v, 4, kIndices, 6);
      SDL_RenderFlush(renderer_);
      t.push_back({std::chrono::duration<double, std::milli>(Clock::now() - t0).count(), i});
    }
    std::sort(t.rbegin(), t.rend());
    for (size_t k = 0; k < 3 && k < t.size(); ++k) {
      const Quad& q = quads_[t[k].second];
      std::printf("  %.2f ms quad %zu tex %p: (%.1f,%.1f) (%.1f,%.1f) (%.1f,%.1f) (%.1f,%.1f) uv (%.3f,%.3f)-(%.3f,%.3f) col %d %d %d %d\n",
                  t[k].first, t[k].second, (void*)q.texture, q.v[0].position.x, q.v[0].position.y,
                  q.v[1].position.x, q.v[1].position.y, q.v[2].position.x, q.v[2].position.y,
                  q.v[3].position.x, q.v[3].position.y, q.v[0].tex_coord.x, q.v[0].tex_coord.y,
                  q.v[3].tex_coord.x, q.v[3].tex_coord.y, q.v[0].color.r, q.v[0].color.g, q.v[0].color.b, q.v[0].color.a);
    }
  }

  // Top row first, straight: turned and premultiplied to compare with GL's read-back.
  std::vector<uint8_t> pixelsBottomFirst() const {
    std::vector<uint8_t> out(size_t(f_.width) * f_.height * 4);
    for (int y = 0; y < f_.height; ++y) {
      const auto* src = static_cast<const uint8_t*>(surface_->pixels) + size_t(y) * surface_->pitch;
      std::copy_n(src, size_t(f_.width) * 4, &out[size_t(f_.height - 1 - y) * f_.width * 4]);
    }
    return out;
  }

  std::set<std::string> blends;

 private:
  struct Quad {
    SDL_Texture* texture = nullptr;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_Vertex v[4];
    bool clipped = false;
    SDL_Rect clip{};
  };

  // SDL2 scales a copy whole before clipping it, so an axis-aligned quad far larger than the
  // target (the iris mask) is cut to the target first, texture coordinates along: the same
  // pixels, as a renderer with clipping would draw them.
  void clipToTarget(Quad& q) const {
    SDL_Vertex* v = q.v;
    const bool aligned = v[0].position.y == v[1].position.y && v[2].position.y == v[3].position.y &&
                         v[0].position.x == v[2].position.x && v[1].position.x == v[3].position.x;
    if (!aligned) return;
    auto cut = [](float& p0, float& p1, float& t0, float& t1, float lo, float hi) {
      const float len = p1 - p0;
      if (len == 0) return;
      auto at = [&](float p) { return t0 + (t1 - t0) * (p - p0) / len; };
      const float a = std::clamp(p0, std::min(lo, hi), std::max(lo, hi));
      const float b = std::clamp(p1, std::min(lo, hi), std::max(lo, hi));
      const float ta = at(a), tb = at(b);
      p0 = a; p1 = b; t0 = ta; t1 = tb;
    };
    float x0 = v[0].position.x, x1 = v[1].position.x, u0 = v[0].tex_coord.x, u1 = v[1].tex_coord.x;
    float y0 = v[0].position.y, y1 = v[2].position.y, t0 = v[0].tex_coord.y, t1 = v[2].tex_coord.y;
    cut(x0, x1, u0, u1, 0, float(f_.width));
    cut(y0, y1, t0, t1, 0, float(f_.height));
    v[0].position = {x0, y0}; v[1].position = {x1, y0}; v[2].position = {x0, y1}; v[3].position = {x1, y1};
    v[0].tex_coord = {u0, t0}; v[1].tex_coord = {u1, t0}; v[2].tex_coord = {u0, t1}; v[3].tex_coord = {u1, t1};
  }
  const eng::CapturedFrame& f_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::vector<SDL_Texture*> textures_;
  std::vector<Quad> quads_;
};

// Mean difference per colour channel of two opaque frames (bottom row first).
double meanDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  if (a.size() != b.size() || a.empty()) return -1;
  double sum = 0;
  for (size_t i = 0; i < a.size(); i += 4)
    for (int c = 0; c < 3; ++c) sum += std::abs(int(a[i + c]) - int(b[i + c]));
  return sum / double(a.size() / 4 * 3);
}
#endif

double millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Processor time of this thread: with the rasteriser on this thread too, what both renderers
// cost, however busy the machine is.
double threadMillis() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

}  // namespace

int main(int argc, char** argv) {
  std::string threads = "0";
  int rounds = 15;
  std::vector<std::string> scripts;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--threads" && i + 1 < argc) threads = argv[++i];
    else if (a == "--rounds" && i + 1 < argc) rounds = std::max(1, std::atoi(argv[++i]));
    else scripts.push_back(a);
  }
  if (scripts.empty()) {
    const char* src = std::getenv("SNUG_SOURCE_DIR");
    std::filesystem::path dir = std::filesystem::path(src && *src ? src : SNUG_SOURCE_DIR) / "scripts";
    for (const auto& e : std::filesystem::directory_iterator(dir))
      if (e.path().extension() == ".script") scripts.push_back(e.path().string());
    std::sort(scripts.begin(), scripts.end());
  }
  const int rasterThreads =
      threads == "default" ? eng::Renderer::machineThreads() : std::max(0, std::atoi(threads.c_str()));
  if (!eng::Renderer::get().initHeadless(rasterThreads)) {
    std::fprintf(stderr, "no headless OpenGL ES context\n");
    return 1;
  }

  std::map<std::string, SceneFrame> heaviest;
  for (const std::string& s : scripts) collect(s, heaviest);

  const bool oneThread = rasterThreads == 0;
  std::printf("Mesa rasteriser threads: %d; %d rounds, alternating; medians of %s\n",
              rasterThreads, rounds,
              oneThread ? "this thread's processor time (both draw on it)" : "wall time");
  std::printf("%-30s %-10s %6s %6s %8s %9s %9s %7s %6s  %s\n", "scene", "script", "frame", "quads",
              "Mpixels", "ours ms", "SDL2 ms", "ratio", "diff", "blends");
  double worst = 0;
  for (auto& [cls, f] : heaviest) {
    if (f.captured.quads.empty()) continue;
    if (std::getenv("SNUG_BENCH_QUADS")) {
      const eng::CapturedFrame& c = f.captured;
      std::vector<std::pair<double, size_t>> big;
      for (size_t i = 0; i < c.quads.size(); ++i) {
        eng::CapturedFrame one = c;
        one.quads = {c.quads[i]};
        big.push_back({one.coveredPixels(), i});
      }
      std::sort(big.rbegin(), big.rend());
      for (size_t k = 0; k < big.size() && k < 8; ++k) {
        const eng::CapturedQuad& q = c.quads[big[k].second];
        double opaque = 0, clear = 0;
        if (q.texture >= 0) {
          const auto& px = c.textures[size_t(q.texture)].premultiplied;
          for (size_t i = 3; i < px.size(); i += 4) { opaque += px[i] == 255; clear += px[i] == 0; }
          opaque /= double(px.size() / 4); clear /= double(px.size() / 4);
        }
        std::printf("   corners (%.2f,%.2f) (%.2f,%.2f) (%.2f,%.2f) (%.2f,%.2f) clipped %d\n", q.corner[0].x,
                    q.corner[0].y, q.corner[1].x, q.corner[1].y, q.corner[2].x, q.corner[2].y,
                    q.corner[3].x, q.corner[3].y, int(q.clipped));
        std::printf("   %s quad %zu: %.0f px, tex %d (%dx%d), tint a %d, blend %d/%d, opaque %.2f clear %.2f\n",
                    cls.c_str(), big[k].second, big[k].first, q.texture,
                    q.texture >= 0 ? c.textures[size_t(q.texture)].w : 0,
                    q.texture >= 0 ? c.textures[size_t(q.texture)].h : 0, q.tint.a, int(q.blend.src),
                    int(q.blend.dst), opaque, clear);
      }
    }
    eng::FrameReplay ours(f.captured);
    std::vector<double> tOurs, tSdl;
    const eng::Renderer::Counts before = eng::Renderer::get().counts();
    ours.draw();
    const eng::Renderer::Counts after = eng::Renderer::get().counts();
    if (std::getenv("SNUG_BENCH_DEBUG"))
      std::printf("  %s: %llu draws, %llu quads (%llu copies, %llu blits), %llu hidden\n",
                  cls.c_str(), (unsigned long long)(after.draws - before.draws),
                  (unsigned long long)(after.quads - before.quads),
                  (unsigned long long)(after.copies - before.copies),
                  (unsigned long long)(after.blits - before.blits),
                  (unsigned long long)(after.hidden - before.hidden));
#ifdef SNUG_HAVE_SDL2
    SdlReplay sdl(f.captured);
    if (!sdl.ok()) continue;
    sdl.draw();
    if (std::getenv("SNUG_BENCH_DEBUG")) sdl.profile();
    for (int r = 0; r < rounds; ++r) {
      auto t0 = Clock::now();
      double c0 = threadMillis();
      ours.draw();
      auto t1 = Clock::now();
      double c1 = threadMillis();
      sdl.draw();
      auto t2 = Clock::now();
      double c2 = threadMillis();
      tOurs.push_back(oneThread ? c1 - c0 : millis(t1 - t0));
      tSdl.push_back(oneThread ? c2 - c1 : millis(t2 - t1));
    }
    const double diff = meanDifference(ours.pixels(), sdl.pixelsBottomFirst());
    std::string blends;
    for (const std::string& b : sdl.blends) blends += (blends.empty() ? "" : ", ") + b;
    const double ratio = median(tOurs) / std::max(median(tSdl), 1e-9);
    worst = std::max(worst, ratio);
    std::printf("%-30s %-10s %6llu %6zu %8.2f %9.2f %9.2f %7.2f %6.2f  %s\n", cls.c_str(),
                f.script.c_str(), (unsigned long long)f.frame, f.captured.quads.size(),
                f.covered / 1e6, median(tOurs), median(tSdl), ratio, diff, blends.c_str());
#else
    for (int r = 0; r < rounds; ++r) {
      auto t0 = Clock::now();
      double c0 = threadMillis();
      ours.draw();
      tOurs.push_back(oneThread ? threadMillis() - c0 : millis(Clock::now() - t0));
    }
    std::printf("%-30s %-10s %6llu %6zu %8.2f %9.2f %9s\n", cls.c_str(), f.script.c_str(),
                (unsigned long long)f.frame, f.captured.quads.size(), f.covered / 1e6,
                median(tOurs), "-");
#endif
  }
  std::printf("worst ratio ours / SDL2: %.2f\n", worst);
  return 0;
}
