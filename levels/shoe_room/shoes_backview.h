#pragma once
// Stand-in until the level is built: the level's entry scene (screen name, its globals, a Level
// button back to the level screen).
#include "kit/EntryStandIn.h"

class shoes_backview : public EntryStandIn {
 public:
  static eng::Scene* scene();
  bool init() override;
};
