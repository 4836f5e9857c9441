#include "levels/pool/Swiming_Pool_Clening_View_part_2.h"

#include "state/globals.h"

eng::Scene* Swiming_Pool_Clening_View_part_2::scene() {
  eng::Scene* sc = eng::Scene::create();
  if (auto* layer = create()) sc->addChild(layer);
  return sc;
}

bool Swiming_Pool_Clening_View_part_2::init() {
  if (!initStandIn("Swiming_Pool_Clening_View_part_2")) return false;
  return true;
}

Swiming_Pool_Clening_View_part_2* Swiming_Pool_Clening_View_part_2::create() {
  return eng::makeObject<Swiming_Pool_Clening_View_part_2>();
}
