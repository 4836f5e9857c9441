#pragma once
// Stand-in for the floor scene, the third scene of level 7, until it is built: its screen name,
// the cross-promotion button hidden and a working Level button.
#include "kit/EntryStandIn.h"

class Floor_Cleaning : public EntryStandIn {
 public:
  static eng::Scene* scene();
  bool init() override;
};
