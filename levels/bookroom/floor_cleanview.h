#pragma once
// Stand-in for the book room's floor mopping task until it is built: its screen name, the
// cross-promotion button hidden, and a back arrow and the back key that return to the book
// room's hub, the task flags untouched.
#include "kit/EntryStandIn.h"

class floor_cleanview : public EntryStandIn {
 public:
  static eng::Scene* scene();
  bool init() override;
};
