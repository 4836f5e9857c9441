#pragma once
// The Level, Next and Previous buttons of the four bathroom scenes. Where they lead is the same
// from every scene: the level screen, the room-repair level and the aquarium. Two layouts differ
// on purpose: Squeezed (the bath tub and the basin squeeze their whole layer) and Narrowed (the
// toilet and the floor do not; each button is narrowed on its own).
//
// addParkedButtons: the Level button at `levelAt`, Next and Previous parked far off screen for
// good, all at z-order 50; in the narrowed layout each is narrowed on its own.
// pressParkedButton: a touch inside a button's box (shown or not; Previous only while it runs
// no action) stops the scene and its input, and the button's press leads on when it ends. True
// when a button was pressed. Narrowed: Level and Next squash, Previous swells (narrowedPress);
// Squeezed: every button squashes to 0.9 of its scale, 0.2 s each way.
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
  eng::Sprite* level = nullptr;
  eng::Sprite* next = nullptr;
  eng::Sprite* previous = nullptr;
};
enum class ButtonLayout { Narrowed, Squeezed };
ParkedButtons addParkedButtons(eng::Node* scene, eng::Vec2 levelAt, ButtonLayout layout);
// Shown or not, the buttons still take taps (hit tests use their boxes).
void showParkedButtons(const ParkedButtons& buttons, bool on);
bool pressParkedButton(eng::Node* scene, SceneInput& input, eng::Vec2 touchPoint,
                       const ParkedButtons& buttons, ButtonLayout press);
