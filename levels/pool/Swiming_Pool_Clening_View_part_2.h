#pragma once
// Stand-in until the level is built: the level's entry scene (screen name, its globals, a Level
// button back to the level screen).
#include "kit/EntryStandIn.h"

class Swiming_Pool_Clening_View_part_2 : public EntryStandIn {
 public:
  static eng::Scene* scene();
  static Swiming_Pool_Clening_View_part_2* create();
  bool init() override;
};
