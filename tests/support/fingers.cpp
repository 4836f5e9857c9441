/*
 * Plays random multi-touch gestures on a Driver. Callers supply the randomness: point() gives
 * places and pick(n) gives draws, so the same draws replay the same gesture. Each function ends by
 * lifting or cancelling the fingers it put down.
 */
#include "tests/support/fingers.h"

#include "engine/testing/driver.h"

namespace testsupport {

void carryWithOtherFingers(eng::testing::Driver& d, eng::Vec2 at,
                           const std::function<eng::Vec2()>& point,
                           const std::function<uint32_t(uint32_t)>& pick) {
  // pick(41) gives 0 to 40, so a shift is -20 to 20.
  auto jitter = [&pick] { return float(pick(41)) - 20; };
  d.down(at, 0);
  // One to four rounds, one other finger at a time; finger 0 stays down throughout.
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

void twoFingersTogether(eng::testing::Driver& d, const std::function<eng::Vec2()>& point,
                        const std::function<uint32_t(uint32_t)>& pick) {
  eng::Vec2 a = point(), b = point();
  d.touches(0, {{0, a}, {1, b}});
  for (uint32_t i = pick(5); i > 0; --i) {
    // Goes 30% of the way: from x 100 towards 200 stops at 130.
    a = a + (point() - a) * 0.3f;
    b = b + (point() - b) * 0.3f;
    d.touches(1, {{0, a}, {1, b}});
  }
  if (pick(2) == 0) {
    d.touches(pick(4) == 0 ? 3 : 2, {{0, a}, {1, b}});
  } else {
    d.up(b, 1);
    d.up(a, 0);
  }
}

void strokeThrough(eng::testing::Driver& d, int id, uint32_t legs, uint32_t pause,
                   const std::function<eng::Vec2()>& point,
                   const std::function<uint32_t(uint32_t)>& pick) {
  eng::Vec2 at = point();
  d.down(at, id);
  for (uint32_t leg = 1 + pick(legs); leg > 0; --leg) {
    const eng::Vec2 to = point();
    const uint32_t steps = 1 + pick(5);
    // `at` stays at the leg's start until the leg ends, so four steps land at 25, 50, 75 and 100%.
    for (uint32_t i = 1; i <= steps; ++i) d.move(at + (to - at) * (float(i) / float(steps)), id);
    if (pause > 0) d.frames(int(pick(pause)));
    at = to;
  }
  if (pick(6) == 0) d.cancel(at, id); else d.up(at, id);
}

}  // namespace testsupport
