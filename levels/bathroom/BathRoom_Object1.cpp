#include "levels/bathroom/BathRoom_Object1.h"

eng::Scene* BathRoom_Object1::scene() {
  auto* s = eng::Scene::create();
  if (auto* l = create()) s->addChild(l);
  return s;
}

BathRoom_Object1* BathRoom_Object1::create() { return eng::makeObject<BathRoom_Object1>(); }

bool BathRoom_Object1::init() { return eng::Layer::init(); }
