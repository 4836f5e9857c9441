#pragma once
// Where the parked Level, Next and Previous buttons of the four bathroom scenes lead, the same
// from every scene: the level screen, the room-repair level and the aquarium.
//
// pressParkedButton: a touch inside a button's box (shown or not; Previous only while it runs
// no action) stops the scene and its input, and the button's press leads on when it ends. True
// when a button was pressed. The press differs with the layout, on purpose:
// - Narrowed (the toilet, the floor: layers not squeezed, buttons narrowed one by one): Level
//   and Next squash, Previous swells (see narrowedPress);
// - Squeezed (the basin): every button squashes to 0.9 of its scale, 0.2 s each way.
// The bath tub presses its buttons its own way (its Next switches the whole dispatcher off).
#include "engine/core/types.h"

namespace eng {
class Node;
class Sprite;
}  // namespace eng
struct SceneInput;

void bathroomLevelMove();
void bathroomNextMove();
void bathroomPreviousMove();

struct ParkedButtons {
  eng::Sprite* level;
  eng::Sprite* next;
  eng::Sprite* previous;
};
// Shown or not, the buttons still take taps (hit tests use their boxes).
void showParkedButtons(const ParkedButtons& buttons, bool on);

enum class ButtonPress { Narrowed, Squeezed };
bool pressParkedButton(eng::Node* scene, SceneInput& input, eng::Vec2 touchPoint,
                       const ParkedButtons& buttons, ButtonPress press);
