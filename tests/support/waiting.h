#pragma once
// Waiting the way a test watches a scene: whole frames until something a player would notice
// holds.
#include <functional>
#include <string>

#include "engine/testing/driver.h"

namespace testsupport {

// Runs frames until `done` holds (at most `limit` seconds); the clock then, −1 when it never did.
inline double whenTrue(eng::testing::Driver& d, const std::function<bool()>& done,
                       double limit = 10) {
  const double end = d.time() + limit;
  while (!done()) {
    if (d.time() > end) return -1;
    d.frames(1);
  }
  return d.time();
}

// Runs frames until the running layer is of class `cls` (at most `limit` seconds); the time it
// took.
inline double secondsUntilLayer(eng::testing::Driver& d, const std::string& cls, double limit) {
  const double t0 = d.time();
  whenTrue(d, [&] { return d.layerClass() == cls; }, limit);
  return d.time() - t0;
}

}  // namespace testsupport
