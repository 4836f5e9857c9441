#pragma once
// A small fixture for the engine core: a fresh engine, one running scene with one layer, and
// frames driven straight through the director (no game, no graphics).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/director.h"
#include "engine/input/input.h"
#include "engine/platform/trace.h"
#include "engine/scene/node.h"
#include "engine/testing/driver.h"

namespace core_test {

class PlayLayer : public eng::Layer {};

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::testing::resetEngine();
    eng::Director::get().setFrameSize({1024, 768});
  }
  void TearDown() override { eng::testing::resetEngine(); }

  // Runs a new scene holding one layer; the scene enters in the first frame.
  eng::Layer* run() {
    auto* scene = eng::Scene::create();
    layer = new PlayLayer();
    layer->init();
    layer->autorelease();
    scene->addChild(layer);
    eng::Director::get().runWithScene(scene);
    frames(1);
    return layer;
  }

  static void frames(int n) {
    for (int i = 0; i < n; ++i) eng::Director::get().runFrame();
  }
  static uint64_t frame() { return eng::Clock::frame(); }

  // Queues a touch at a design point; it is delivered in the next frame's input phase.
  static void touch(eng::TouchPhase phase, eng::Vec2 design, int id = 0) {
    eng::Vec2 view = eng::Director::get().designToView(design);
    eng::EventDispatcher::get().queueTouches(phase, {{id, view}});
  }
  static void touchNow(eng::TouchPhase phase, eng::Vec2 design, int id = 0) {
    touch(phase, design, id);
    frames(1);
  }

  eng::Layer* layer = nullptr;
  std::vector<std::string> log;
  using Log = std::vector<std::string>;
};

}  // namespace core_test
