/*
 * Provides shared pieces for scenes: snow, chain arrows, the shutdown before leaving, and the
 * press of narrowed buttons.
 */
#include "kit/SceneFrame.h"

#include "engine/actions/action.h"
#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/render/particles.h"
#include "engine/ui/menu.h"
#include "kit/SceneInput.h"
#include "kit/helpers.h"
#include "state/globals.h"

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
  // The same picture serves both item states, so a press does not change its look.
  auto* item = eng::MenuImageItem::create(picture, picture,
                                          [press = std::move(press)](eng::MenuItem*) { press(); });
  item->setScale(s());
  auto* menu = eng::Menu::create({item});
  menu->setPosition(at);
  parent->addChild(menu, z);
  return {item, menu};
}

namespace {

// Every node of the tree under `n`: its timers and actions stop and its menus go off for good.
void stopStepsUnder(eng::Node* n) {
  n->unscheduleAll();
  n->stopAllActions();
  // Stopping timers and actions does not block taps, so menus and their items are disabled
  // separately.
  if (auto* menu = dynamic_cast<eng::Menu*>(n)) menu->setEnabled(false);
  if (auto* item = dynamic_cast<eng::MenuItem*>(n)) item->setEnabled(false);
  for (eng::Node* child : n->children()) stopStepsUnder(child);
}

}  // namespace

void stopForPress(eng::Node* scene, SceneInput& input, PressSound sound) {
  // Climbs to the topmost node, so any layer of the scene may be passed and its siblings stop too.
  eng::Node* root = scene;
  while (root->parent()) root = root->parent();
  stopStepsUnder(root);
  // Silencing comes before TapSound, which would otherwise be cut off at once. A move already
  // queued through pressThen is also lost here, since it runs as an action of the button.
  eng::Audio::get().stopAll();
  if (sound == PressSound::Tap) TapSound();
  input.off();
}

float narrowedScaleX() { return isIphone5 ? 0.8f : 1.0f; }

eng::Action* narrowedPress(eng::Vec2 phone, float other, float seconds) {
  // The way back ends at X 0.8, the resting scale given by narrowedScaleX; ending at 1 would leave
  // the button wider after its first press.
  if (isIphone5)
    return eng::sequence({eng::scaleTo(seconds, phone.x, phone.y), eng::scaleTo(seconds, 0.8f, 1.0f)});
  return eng::sequence({eng::scaleTo(seconds, other), eng::scaleTo(seconds, 1.0f)});
}
