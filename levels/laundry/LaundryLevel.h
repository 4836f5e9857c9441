#pragma once
// What the three laundry scenes (level 10: washing, drying, ironing) share:
// - the Level button and the parked Next and Previous buttons, hit by their boxes whether shown
//   or not (Previous only while it runs no action), and their press: the kit's stopForPress
//   (every step and sound of the scene stops, "Other button.mp3", input off), the whole event
//   dispatcher off where the scene says so, then the button's own animation and, when it ends,
//   the move: Level to the level screen (advertisement, 0.1 s fade), Next to the road and
//   Previous to the pool (iris 1.0 s);
// - the chain arrows, sprites hit by their boxes: their press stops the scene the same way and
//   starts the 1.5 s iris at the moment of the press, while the arrow squashes;
// - the tick and the cross that pop over a place, and the scenes' own pointing hand, which
//   glides back and forth for ever while it is hidden or shown.
#include <array>

#include "engine/core/types.h"

namespace eng {
class Action;
class Node;
class Scene;
class Sprite;
}  // namespace eng
struct SceneInput;

namespace laundry {

// Design point (x, y) in the window: multiplied by (sx, sy).
eng::Vec2 design(float x, float y);

struct Buttons {
  eng::Sprite* level = nullptr;
  eng::Sprite* next = nullptr;
  eng::Sprite* previous = nullptr;
};
// Level at `levelAt` (used as written), Next and Previous parked for good; z 50, X scale
// `scaleX`, Y scale 1.
Buttons addButtons(eng::Node* layer, eng::Vec2 levelAt, float scaleX);
void showButtons(const Buttons& buttons, bool on);

// The animations of a press, made when the button is pressed.
struct Presses {
  eng::Action* (*level)();
  eng::Action* (*nextOrPrevious)();
  bool levelStopsDispatcher;  // the Level press switches the whole event dispatcher off
};
// Washing and drying: Level squashes to 0.8 in 0.2 s and back in 0.1 s; Next and Previous swell
// to 1.1 and back, 0.5 s each way.
eng::Action* levelSquash();
eng::Action* parkedSwell();

// A touch at `p` (layer space) inside a button's box presses it: true when one was pressed.
bool pressButton(eng::Node* layer, SceneInput& input, eng::Vec2 p, const Buttons& buttons,
                 const Presses& presses);

// A chain arrow's press: the scene stops, the arrow runs `squash` and the 1.5 s iris to `next`
// starts at once.
void pressChainArrow(eng::Node* layer, SceneInput& input, eng::Sprite* arrow, eng::Action* squash,
                     eng::Scene* next);

// The washing machine of the washing and drying scenes, "p3_MachinePart%d.png" 1 to 6 at [0]
// to [5]: each added parked at z-order equal to its number, then the closed door (2) moved to
// z 11 above the clothes and the back (6) to z 0, the open door (3) hidden, the switch's two
// pictures (4 on, 5 off) at (241, 481), the others at (300, 369).
std::array<eng::Sprite*, 6> addMachine(eng::Node* layer, bool switchOnShown);

// The tick's pop: wait, to 1.1 × (sx, sy) in 0.2 s, to 0.6 × in 0.2 s, back-out to (sx, sy) in
// 0.2 s, hold, then scale 0 at once.
eng::Action* tickPop(float wait, float hold);
// The cross over a wrong place: it shows, turns to −15° and 15° three times (0.1 s each) and
// hides, while it grows to (sx, sy) in 0.5 s with a back-out.
void crossShake(eng::Sprite* cross, eng::Vec2 at);

// The scene's pointing hand at `from`, turned 270°, hidden, gliding to `to` and back (0.8 s each
// way) for ever.
eng::Sprite* addPointerHand(eng::Node* layer, eng::Vec2 from, eng::Vec2 to, int z);

}  // namespace laundry
