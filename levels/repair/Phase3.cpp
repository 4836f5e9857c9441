#include "levels/repair/Phase3.h"

#include "state/globals.h"

eng::Scene* Phase3::scene() { return standInScene<Phase3>(); }

bool Phase3::init() {
  if (!initStandIn("Phase3")) return false;
  nextPrevCount = 0;
  return true;
}
