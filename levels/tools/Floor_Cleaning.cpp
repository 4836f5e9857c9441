#include "levels/tools/Floor_Cleaning.h"

eng::Scene* Floor_Cleaning::scene() { return standInScene<Floor_Cleaning>(); }

bool Floor_Cleaning::init() { return initStandIn("Floor_Cleaning"); }
