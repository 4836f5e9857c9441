#pragma once
// What the scenes of the tools level (level 7) share:
// - the veil, "Complete_PopupBg.png" over everything (z 5000000), transparent until a stage
//   change: it fades in over 0.5 s, the change happens while it is opaque, it fades out;
// - the spray bottle "P3_Front.png" with its rocking back, its puff and a second front on top;
// - the hint ring "CircleHint.png" and its 6.5 s pulse (a hidden ring keeps pulsing, so its box,
//   a drop zone, grows and shrinks all the time);
// - the Level button and the parked Previous and Next buttons, hit by their boxes whether shown
//   or not, and their press: the kit's stopForPress (every step and sound of the scene stops,
//   "Other button.mp3", input off), then the button squashes (0.25 s each way) and the move
//   runs. The squeezed scenes (the wall, the bulbs) keep the buttons at scale 1 and squash them
//   to 0.9 of it; the floor scene is not squeezed and narrows its buttons instead (X 0.8 in the
//   phone layout), squashing them to (0.75, 0.9) and back to (0.8, 1);
// - the looped voices of a scene, kept so that its exit stops what a teardown would leave
//   playing (a teardown runs no stop steps).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/types.h"

namespace eng {
class Action;
class Node;
class ParticleEmitter;
class Sprite;
}  // namespace eng
struct SceneInput;
class SoundAction;

namespace tools {

// Design point (x, y) in the window: multiplied by (sx, sy).
eng::Vec2 design(float x, float y);

constexpr const char* kVeilPicture = "Complete_PopupBg.png";
constexpr int kVeilZ = 5000000;
eng::Sprite* addVeil(eng::Node* layer);
// Wait, fade in (0.5 s), whileOpaque, wait 0.2 s, fade out (0.5 s), then afterwards.
eng::Action* veilChange(float wait, std::function<void()> whileOpaque,
                        std::function<void()> afterwards);

struct SprayBottle {
  eng::Sprite* bottle = nullptr;
  eng::Sprite* back = nullptr;    // "P3_Bottel_Back.png", anchor (1, 1), in the bottle's space
  eng::Sprite* water = nullptr;   // "P3_spray_water.png", the puff
  eng::Sprite* front = nullptr;   // a second "P3_Front.png" covering the other two
};
// The bottle at `at` (already scaled) in a layer (so scaled (sx, sy)); its children unscaled.
SprayBottle addSprayBottle(eng::Node* layer, eng::Vec2 at, int z);
// While spraying is possible: the back rocks (−15°, +15°, 0.5 s each) and the puff repeats
// (wait 0.5 s, opaque, then in 0.5 s to (−30, 380) fading to 0 and growing to 1.4, back at once).
void startSprayMotion(const SprayBottle& spray);

// A tool's job done: "particle 1.mp3" and the burst "Tool_Completion_Particle.plist" at `at`
// (z 500, scaled (sx, sy)).
eng::ParticleEmitter* toolBurst(eng::Node* layer, eng::Vec2 at);

constexpr const char* kRingPicture = "CircleHint.png";
// The ring's endless cycle: wait 1.5 s; in 1.0 s to scale s, opacity 255 and a full turn; three
// swells to 1.1·sx and back (0.5 s each way); in 1.0 s to 1.3·s, opacity 0 and a turn back; at
// once to 0.9·s.
eng::Action* ringPulse();

enum class ButtonLayout {
  Squeezed,   // Level at (45 − 2.9 × I5_Width, 723), scale 1, squashed to 0.9 of it
  Narrowed,   // Level at (45, 723), narrowed, squashed to (0.75, 0.9) and back to (0.8, 1)
};
struct Buttons {
  eng::Sprite* level = nullptr;
  eng::Sprite* previous = nullptr;
  eng::Sprite* next = nullptr;
  ButtonLayout layout = ButtonLayout::Squeezed;
};
// Level where the layout puts it, Previous and Next parked for good, at z.
Buttons addButtons(eng::Node* layer, int z, ButtonLayout layout = ButtonLayout::Squeezed);
// The narrowed buttons' squash and back, 0.25 s each way (repeated for ever, the end's pulse).
eng::Action* narrowedSquash();
void showButtons(const Buttons& buttons, bool on);
// A touch at `p` (layer space) inside a button's box presses it: true when one was pressed.
// Level leads to the level screen, Previous to the shoe room, Next to the park.
bool pressButton(eng::Node* layer, SceneInput& input, eng::Vec2 p, const Buttons& buttons);

// The looped SoundActions a scene runs. stopAll() stops the effect of each one that still plays.
class LoopedVoices {
 public:
  SoundAction* make(const std::string& file, float seconds);
  void stopAll();

 private:
  std::vector<eng::Retained<SoundAction>> actions_;
};

}  // namespace tools
