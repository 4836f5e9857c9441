#include "levels/outdoor/Phase6_roadClean.h"

#include "state/globals.h"

eng::Scene* Phase6_roadClean::scene() { return standInScene<Phase6_roadClean>(); }

bool Phase6_roadClean::init() {
  if (!initStandIn("Phase6_roadClean")) return false;
  return true;
}
