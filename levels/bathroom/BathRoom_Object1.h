#pragma once
#include "engine/scene/node.h"

// Stand-in until the level is built: the level's entry scene.
class BathRoom_Object1 : public eng::Layer {
 public:
  static eng::Scene* scene();
  static BathRoom_Object1* create();
  bool init() override;
};
