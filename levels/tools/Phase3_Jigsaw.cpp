#include "levels/tools/Phase3_Jigsaw.h"

#include "state/globals.h"

eng::Scene* Phase3_Jigsaw::scene() { return standInScene<Phase3_Jigsaw>(); }

bool Phase3_Jigsaw::init() {
  if (!initStandIn("Phase3_Jigsaw")) return false;
  nextPrevCount = 1;
  return true;
}
