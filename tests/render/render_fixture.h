#pragma once
// A fresh process with a headless GL context, and small pictures of one colour for pixel tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/render_target.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/testing/driver.h"

namespace render_test {

// The repository's picture catalogues: (file name, text) of each assets/standins/*.tsv.
inline std::vector<std::pair<std::string, std::string>> repositoryCatalogues() {
  std::vector<std::pair<std::string, std::string>> tables;
  std::filesystem::path dir = std::filesystem::path(SNUG_SOURCE_DIR) / "assets" / "standins";
  for (auto& e : std::filesystem::directory_iterator(dir)) {
    if (e.path().extension() != ".tsv") continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    tables.emplace_back(e.path().filename().string(), text.str());
  }
  return tables;
}

inline eng::Texture* solid(eng::Color4B straight, int w, int h) {
  std::vector<uint8_t> px(size_t(w) * h * 4);
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = straight.r; px[i + 1] = straight.g; px[i + 2] = straight.b; px[i + 3] = straight.a;
  }
  eng::Texture* t = eng::Texture::fromRgba(px.data(), w, h, "solid");
  t->setNearest(true);
  return t;
}

// A sprite with its lower-left corner at `at`, so pixel (x, y) of a target is easy to aim at.
inline eng::Sprite* block(eng::Color4B straight, int w, int h, eng::Vec2 at,
                          eng::BlendFunc blend = eng::BlendFunc::normal()) {
  eng::Sprite* s = eng::Sprite::createWithTexture(solid(straight, w, h));
  s->setAnchorPoint({0, 0});
  s->setPosition(at);
  s->setBlend(blend);
  return s;
}

inline void paint(eng::RenderTarget* rt, eng::Node* n) {
  rt->begin();
  rt->visit(n);
  rt->end();
}

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(eng::Renderer::get().isReady()) << "no headless OpenGL ES context";
  }
  eng::testing::Driver driver_;
};

}  // namespace render_test
