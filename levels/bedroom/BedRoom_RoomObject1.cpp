#include "levels/bedroom/BedRoom_RoomObject1.h"

#include "state/globals.h"

eng::Scene* BedRoom_RoomObject1::scene() { return standInScene<BedRoom_RoomObject1>(); }

bool BedRoom_RoomObject1::init() {
  if (!initStandIn("BedRoom_RoomObject1")) return false;
  return true;
}
