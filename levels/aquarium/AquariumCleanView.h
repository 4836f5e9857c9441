#pragma once
#include "engine/scene/node.h"

// Stand-in until the level is built: the level's entry scene.
class AquariumCleanView : public eng::Layer {
 public:
  static eng::Scene* scene();
  static AquariumCleanView* create();
  bool init() override;
};
