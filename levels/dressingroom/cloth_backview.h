#pragma once
// Stand-in for the dressing room, level 6's third hub, until it is built: its screen name, the
// cross-promotion button hidden, and a back arrow and the back key that return to the book
// room's hub (the way the child came).
#include "kit/EntryStandIn.h"

class cloth_backview : public EntryStandIn {
 public:
  static eng::Scene* scene();
  bool init() override;
};
