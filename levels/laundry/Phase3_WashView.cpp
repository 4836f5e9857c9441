#include "levels/laundry/Phase3_WashView.h"

#include "state/globals.h"

eng::Scene* Phase3_WashView::scene() { return standInScene<Phase3_WashView>(); }

bool Phase3_WashView::init() {
  if (!initStandIn("Phase3_WashView")) return false;
  isDishWash = false;
  return true;
}
