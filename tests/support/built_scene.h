#pragma once
// One level scene built directly (no launch) in a fresh process, with the phone layout the
// launch sets (isIphone5, I5_Width 44), its first frame run:
//
//   testsupport::Built<Phase3_DryCloth> w;   // w.d is the driver, w.view the scene's layer
//   w.until(5.2);                            // seconds after the build: its 5.2 s timers ran
//   testsupport::Built<book_backview> hub([] { tv_on = false; });   // flags set first
#include <functional>

#include "engine/testing/driver.h"
#include "state/globals.h"

namespace testsupport {

template <class Scene>
struct Built {
  eng::testing::Driver d;
  Scene* view = nullptr;
  double start = 0;
  explicit Built(eng::testing::DriverOptions o = {}) : Built({}, o) {}
  // `before` runs in the fresh process just before the build, to leave the globals (a task
  // room's flags) as earlier visits would.
  explicit Built(const std::function<void()>& before, eng::testing::DriverOptions o = {}) : d(o) {
    isIphone5 = true;   // after the driver's fresh process, as the launch would
    I5_Width = 44;
    if (before) before();
    d.runScene(Scene::scene());
    view = dynamic_cast<Scene*>(d.layer());
    start = d.time();   // the scene entered in runScene's frame; its timers count from there
  }
  double elapsed() const { return d.time() - start; }
  void until(double seconds) {
    while (elapsed() < seconds - 1e-9) d.frames(1);
  }
};

}  // namespace testsupport
