#include "levels/shoe_room/shoes_backview.h"

#include "state/globals.h"

eng::Scene* shoes_backview::scene() { return standInScene<shoes_backview>(); }

bool shoes_backview::init() {
  if (!initStandIn("shoes_backview")) return false;
  nextPrevCount = 0;
  return true;
}
