// Frames per second of a scene of a few hundred sprites at 1024 × 768: our GLES2 batcher
// (headless through EGL, llvmpipe on this machine) against SDL2's own software renderer drawing
// the same sprite list, as the yardstick.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <random>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"

#ifdef SNUG_HAVE_SDL2
#include <SDL.h>
#endif

namespace {

// One placement shared by both renderers: picture indexes SpriteList::pictures, and x and y run
// over 1024 × 768 with y pointing up, which the SDL2 case has to turn over.
struct Item {
  int picture;
  float x, y, rotation, scale;
  uint8_t opacity;
};

// Rows are packed with no padding, so rgba holds w * h * 4 bytes and the pitch is w * 4.
struct Picture {
  int w, h;
  std::vector<uint8_t> rgba;   // straight
};

// The same pictures and placements for both renderers.
struct SpriteList {
  std::vector<Picture> pictures;
  std::vector<Item> items;
  explicit SpriteList(int count) {
    // The fixed seed gives both benchmarks the same list although each builds its own. Items are
    // drawn in order, so the 300-item list is also the first half of the 600-item one.
    std::mt19937 rng(7);
    auto r = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    for (int i = 0; i < 8; ++i) {
      // Sizes grow from 48 × 40 for i = 0 to 216 × 180 for i = 7.
      Picture p{48 + 24 * i, 40 + 20 * i, {}};
      p.rgba.resize(size_t(p.w) * p.h * 4);
      for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
          uint8_t* px = &p.rgba[(size_t(y) * p.w + x) * 4];
          // A two-pixel opaque border surrounds an interior of alpha 200, so most pixels need real
          // blending.
          bool edge = x < 2 || y < 2 || x >= p.w - 2 || y >= p.h - 2;
          px[0] = uint8_t(40 * i + 30);
          px[1] = uint8_t(200 - 20 * i);
          px[2] = uint8_t(x * 255 / p.w);
          px[3] = edge ? 255 : 200;
        }
      pictures.push_back(std::move(p));
    }
    for (int i = 0; i < count; ++i)
      items.push_back({int(rng() % pictures.size()), r(0, 1024), r(0, 768), r(0, 360), r(0.5f, 1.5f),
                       uint8_t(r(120, 255))});
  }
};

void GlesSprites(benchmark::State& state) {
  if (!eng::Renderer::get().initHeadless()) {
    state.SkipWithError("no headless OpenGL ES context");
    return;
  }
  SpriteList list(int(state.range(0)));
  eng::Scene* scene = eng::Scene::create();
  // This reference keeps the scene alive through the pool drain below; the release after the loop
  // gives it back.
  scene->retain();
  std::vector<eng::Texture*> textures;
  for (const Picture& p : list.pictures) textures.push_back(eng::Texture::fromRgba(p.rgba.data(), p.w, p.h, "bench"));
  for (const Item& it : list.items) {
    eng::Sprite* s = eng::Sprite::createWithTexture(textures[size_t(it.picture)]);
    s->setPosition(it.x, it.y);
    s->setRotation(it.rotation);
    s->setScale(it.scale);
    s->setOpacity(it.opacity);
    scene->addChild(s);
  }
  // Releases left pending by the setup are carried out here, before timing starts.
  eng::AutoreleasePool::current().drain();
  for (auto _ : state) {
    eng::Renderer::get().drawScene(scene);
    // GL may only queue the draw calls; waiting for them to finish puts the rasterising inside the
    // iteration being timed.
    glFinish();
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  scene->release();
}
// Wall time is used because the rasteriser may work on other threads, which the calling thread's
// processor time would miss.
BENCHMARK(GlesSprites)->Arg(300)->Arg(600)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef SNUG_HAVE_SDL2
void SdlSoftwareSprites(benchmark::State& state) {
  SpriteList list(int(state.range(0)));
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1024, 768, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* r = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
  if (!r) {
    state.SkipWithError("no SDL software renderer");
    return;
  }
  std::vector<SDL_Texture*> textures;
  for (Picture& p : list.pictures) {
    // The surface borrows the picture's pixels. Creating the texture copies them, so the surface
    // can be freed at once and list keeps its buffer.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(p.rgba.data(), p.w, p.h, 32, p.w * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_FreeSurface(s);
    textures.push_back(t);
  }
  for (auto _ : state) {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    for (const Item& it : list.items) {
      const Picture& p = list.pictures[size_t(it.picture)];
      SDL_Texture* t = textures[size_t(it.picture)];
      // Items share textures, so the opacity has to be set again before each copy.
      SDL_SetTextureAlphaMod(t, it.opacity);
      float w = p.w * it.scale, h = p.h * it.scale;
      // Turns a y-up centre into SDL2's top-left corner with y down: a 48 × 40 picture at scale 1
      // centred on (100, 100) gets left 76 and top 768 - 100 - 20 = 648.
      SDL_Rect dst{int(it.x - w / 2), int(768 - it.y - h / 2), int(w), int(h)};
      // With no centre given, SDL2 turns the copy about the middle of dst, so rotation leaves the
      // item's centre in place.
      SDL_RenderCopyEx(r, t, nullptr, &dst, it.rotation, nullptr, SDL_FLIP_NONE);
    }
    SDL_RenderPresent(r);
    benchmark::DoNotOptimize(target->pixels);
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  // Textures go before the renderer that owns them, and the renderer before the surface it draws
  // into.
  for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(target);
}
BENCHMARK(SdlSoftwareSprites)->Arg(300)->Arg(600)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace

BENCHMARK_MAIN();
