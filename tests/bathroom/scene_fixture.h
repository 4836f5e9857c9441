#pragma once
// One bathroom scene built directly (no launch) with the phone layout the launch would set.
#include <gtest/gtest.h>

#include "engine/testing/driver.h"
#include "state/globals.h"
#include "tests/bathroom/bathroom_play.h"

namespace bathroom_test {

template <class Scene>
struct Built {
  eng::testing::Driver d;
  Scene* view = nullptr;
  double start = 0;
  Built() {
    isIphone5 = true;
    I5_Width = 44;
    d.runScene(Scene::scene());
    view = dynamic_cast<Scene*>(d.layer());
    start = d.time() - 1.0 / 60;  // runScene has run the first frame
  }
  double elapsed() const { return d.time() - start; }
};

}  // namespace bathroom_test
