#pragma once
// What frames the scenes of the first levels:
// - sceneWith<View>(): a fresh scene holding a new View layer (an empty scene when it cannot
//   be built).
// - addSnow: the falling snow, emitted from the window's top right corner, scaled (sx, sy).
// - stopForPress: what every navigation press (sprite button or chain arrow) does first, so the
//   outgoing scene neither sounds nor advances its steps any more: the timers (updates too) and
//   actions of every node of the scene stop (queued voices, ticks, sequences, pending bursts),
//   every menu of the scene and its items go off for good (an arrow tapped after Level does
//   nothing), every sound effect stops (looped ones too), "Other button.mp3" plays and the
//   scene's input goes off (the claims it held run nothing). Skeletons and particle emitters
//   keep moving and the music plays on. Start the pressed button's squash or swell after it.
//   A back key that leaves the scene does the same without the button sound
//   (PressSound::Silent).
// - narrowedScaleX / narrowedPress: the buttons of a layer that is not squeezed are narrowed
//   one by one, to X 0.8 in the phone layout. Their press goes to `phone` and back to (0.8, 1)
//   there, and elsewhere to `other` and back to 1, `seconds` each way.
// - addChainArrow: a chain arrow (sub-previous or sub-next), a one-item menu of the arrow's
//   picture at scale s that runs `press` at once when tapped. Where the arrow stands, its
//   z-order and any narrowing of the item stay with the scene: the layouts differ on purpose
//   (squeezed layers put edge arrows beyond the window's edges, unsqueezed ones do not).
#include <functional>
#include <tuple>
#include <utility>

#include "engine/core/types.h"
#include "engine/scene/node.h"

struct SceneInput;
namespace eng {
class Action;
class Menu;
class MenuImageItem;
class Node;
class ParticleEmitter;
}  // namespace eng

template <class View>
eng::Scene* sceneWith() {
  auto* scene = eng::Scene::create();
  if (auto* layer = View::create()) scene->addChild(layer);
  return scene;
}

eng::ParticleEmitter* addSnow(eng::Node* parent, int z);
enum class PressSound { Tap, Silent };
void stopForPress(eng::Node* scene, SceneInput& input, PressSound sound = PressSound::Tap);
float narrowedScaleX();
eng::Action* narrowedPress(eng::Vec2 phone, float other, float seconds);

// Returns the item and its menu: std::tie(subNextItem, subNextMenu) = addChainArrow(...).
std::pair<eng::MenuImageItem*, eng::Menu*> addChainArrow(eng::Node* parent, const char* picture,
                                                         eng::Vec2 at, int z,
                                                         std::function<void()> press);
