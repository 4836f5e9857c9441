#pragma once
// What frames the scenes of the first levels:
// - addSnow: the falling snow, emitted from the window's top right corner, scaled (sx, sy).
// - addChainArrow: a chain arrow (sub-previous or sub-next), a one-item menu of the arrow's
//   picture at scale s that runs `press` at once when tapped. Where the arrow stands, its
//   z-order and any narrowing of the item stay with the scene: the layouts differ on purpose
//   (squeezed layers put edge arrows beyond the window's edges, unsqueezed ones do not).
#include <functional>
#include <tuple>
#include <utility>

#include "engine/core/types.h"

namespace eng {
class Menu;
class MenuImageItem;
class Node;
class ParticleEmitter;
}  // namespace eng

eng::ParticleEmitter* addSnow(eng::Node* parent, int z);

// Returns the item and its menu: std::tie(subNextItem, subNextMenu) = addChainArrow(...).
std::pair<eng::MenuImageItem*, eng::Menu*> addChainArrow(eng::Node* parent, const char* picture,
                                                         eng::Vec2 at, int z,
                                                         std::function<void()> press);
