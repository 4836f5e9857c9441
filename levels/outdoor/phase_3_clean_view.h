#pragma once
// Stand-in until the level is built: the level's entry scene (screen name, its globals, a Level
// button back to the level screen).
#include "kit/EntryStandIn.h"

class phase_3_clean_view : public EntryStandIn {
 public:
  static eng::Scene* createScene();
  bool init() override;
};
