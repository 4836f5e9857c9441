#include "levels/aquarium/AquariumCleanView.h"

eng::Scene* AquariumCleanView::scene() {
  auto* s = eng::Scene::create();
  if (auto* l = create()) s->addChild(l);
  return s;
}

AquariumCleanView* AquariumCleanView::create() { return eng::makeObject<AquariumCleanView>(); }

bool AquariumCleanView::init() { return eng::Layer::init(); }
