#include "levels/kitchen/KitchenView.h"

eng::Scene* KitchenView::scene() {
  auto* s = eng::Scene::create();
  if (auto* l = create()) s->addChild(l);
  return s;
}

KitchenView* KitchenView::create() { return eng::makeObject<KitchenView>(); }

bool KitchenView::init() { return eng::Layer::init(); }
