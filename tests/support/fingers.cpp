#include "tests/support/fingers.h"

#include "engine/testing/driver.h"

namespace testsupport {

void carryWithOtherFingers(eng::testing::Driver& d, eng::Vec2 at,
                           const std::function<eng::Vec2()>& point,
                           const std::function<uint32_t(uint32_t)>& pick) {
  auto jitter = [&pick] { return float(pick(41)) - 20; };
  d.down(at, 0);
  for (uint32_t n = 1 + pick(4); n > 0; --n) {
    const int other = 1 + int(pick(3));
    const eng::Vec2 p = point();
    d.down(p, other);
    at = at + eng::Vec2(jitter(), jitter());
    d.move(at, 0);
    d.move(p + eng::Vec2(jitter(), 0), other);
    if (pick(2) == 0) d.up(p, other); else d.cancel(p, other);
  }
  if (pick(3) == 0) d.cancel(at, 0); else d.up(at, 0);
}

}  // namespace testsupport
