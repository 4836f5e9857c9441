#pragma once
// The random-input runs' child with a tool in hand: finger 0 takes what lies at `at` while
// other fingers (1 to 3) come down elsewhere, move, lift or are cancelled; then finger 0 moves
// on and lifts, or the system cancels it. `point()` is where the other fingers go, `pick(n)` a
// draw in [0, n). Every input runs one frame.
#include <cstdint>
#include <functional>

#include "engine/core/types.h"

namespace eng::testing {
class Driver;
}

namespace testsupport {

void carryWithOtherFingers(eng::testing::Driver& d, eng::Vec2 at,
                           const std::function<eng::Vec2()>& point,
                           const std::function<uint32_t(uint32_t)>& pick);

// Fingers 0 and 1 come down in one event, move together a few times towards new points, and
// lift or are cancelled together, or lift one after the other.
void twoFingersTogether(eng::testing::Driver& d, const std::function<eng::Vec2()>& point,
                        const std::function<uint32_t(uint32_t)>& pick);

// One finger's stroke: down at a point, then one to `legs` legs of a few moves each towards new
// points, each followed by up to `pause` frames still, then a lift or (one in six) a cancel.
void strokeThrough(eng::testing::Driver& d, int id, uint32_t legs, uint32_t pause,
                   const std::function<eng::Vec2()>& point,
                   const std::function<uint32_t(uint32_t)>& pick);

}  // namespace testsupport
