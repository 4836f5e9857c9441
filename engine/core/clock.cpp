/*
 * Holds the frame number and the time as two globals that setClock() overwrites together; nothing
 * here advances them.
 */
#include "engine/core/clock.h"

#include "engine/core/internal.h"

namespace eng {

namespace {
uint64_t gFrame = 0;
double gNow = 0;
}  // namespace

uint64_t Clock::frame() { return gFrame; }
double Clock::now() { return gNow; }

namespace detail {
void setClock(uint64_t frame, double now) {
  gFrame = frame;
  gNow = now;
}
}  // namespace detail

}  // namespace eng
