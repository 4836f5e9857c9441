#pragma once
// The game clock: T_k = k / 60 s after k frames, advancing only while the director is not
// paused. Work created before the timer phase of frame k (posted jobs, input handlers) sees
// now() == T_{k−1}; from the timer phase on it sees T_k.
#include <cstdint>

namespace eng {

struct Clock {
  static constexpr double kFrameStep = 1.0 / 60.0;
  static uint64_t frame();       // frames run so far (the current frame's number)
  static double now();           // the clock time work starts at, see above
};

}  // namespace eng
