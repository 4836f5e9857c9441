#pragma once
#include "engine/scene/node.h"

// Stand-in until the level is built: the level's entry scene.
class KitchenView : public eng::Layer {
 public:
  static eng::Scene* scene();
  static KitchenView* create();
  bool init() override;
};
