#include "kit/SceneFrame.h"

#include "engine/core/director.h"
#include "engine/render/particles.h"
#include "engine/ui/menu.h"
#include "kit/helpers.h"

eng::ParticleEmitter* addSnow(eng::Node* parent, int z) {
  const eng::Size win = eng::Director::get().windowSize();
  auto* snow = eng::ParticleEmitter::create("New_Snow_Falling.plist");
  snow->setScale(sx(), sy());
  snow->setPosition(win.width, win.height);
  parent->addChild(snow, z);
  return snow;
}

std::pair<eng::MenuImageItem*, eng::Menu*> addChainArrow(eng::Node* parent, const char* picture,
                                                         eng::Vec2 at, int z,
                                                         std::function<void()> press) {
  auto* item = eng::MenuImageItem::create(picture, picture,
                                          [press = std::move(press)](eng::MenuItem*) { press(); });
  item->setScale(s());
  auto* menu = eng::Menu::create({item});
  menu->setPosition(at);
  parent->addChild(menu, z);
  return {item, menu};
}
