#include "levels/outdoor/phase_3_clean_view.h"

#include "state/globals.h"

eng::Scene* phase_3_clean_view::createScene() { return standInScene<phase_3_clean_view>(); }

bool phase_3_clean_view::init() {
  if (!initStandIn("phase_3_clean_view")) return false;
  nextPrevCount = 1;
  return true;
}
