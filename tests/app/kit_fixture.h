#pragma once
// A bare running scene with one plain layer, for the kit components.
#include "engine/core/director.h"
#include "engine/scene/node.h"
#include "engine/testing/driver.h"

namespace apptest {

struct KitScene {
  eng::testing::Driver driver;
  eng::Scene* scene = nullptr;
  eng::Layer* layer = nullptr;
  explicit KitScene(bool graphics = false) : driver(options(graphics)) {
    scene = eng::Scene::create();
    layer = eng::Layer::create();
    scene->addChild(layer);
    driver.runScene(scene);
  }
  static eng::testing::DriverOptions options(bool graphics) {
    eng::testing::DriverOptions o;
    o.graphics = graphics;
    return o;
  }
};

}  // namespace apptest
