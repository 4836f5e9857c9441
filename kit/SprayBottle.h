#pragma once
// The spray bottle of the spray-and-wipe tasks (the book room's window, the dressing room's
// mirror), and what else those two share:
// - SprayBottle::build(parent, at, z, sprayParked): "sprey_fix.png" at the design point, scale
//   (sx, sy), with two children: its trigger "handel_use.png" (anchor (0.5, 1) at (100, 200),
//   hidden, rocking forever to −10° and back, 0.3 s each way) and its spray
//   "cleaningSpray (2).plist" (z −10), emitting from the start at `sprayParked`, a point in the
//   bottle's own coordinates far outside it.
// - aim(trigger): spraying. The bottle shows "clin_botal_use.png", the trigger shows at
//   (35, 176), in front of the bottle or behind it (z −1) as the task wants, and the spray, shown,
//   moves to the nozzle at (9, 207). Points are the bottle's own coordinates.
// - rest(): "sprey_fix.png" again and the trigger hidden. Where the spray waits now is the
//   task's matter (each parks it its own way).
// (A tool waiting or held breathes with the kit's squashPulse(), kit/TaskScene.h.)
// - hintLoop(to, back): the pointing hand's endless loop: glide to `to` in 1.0 s, fade out in
//   0.2 s, back to `back` in 0.2 s, fade in in 0.2 s (design points).
#include "engine/core/types.h"

namespace eng {
class Action;
class Node;
class ParticleEmitter;
class Sprite;
}  // namespace eng

struct SprayBottle {
  enum class Trigger { InFront, Behind };

  eng::Sprite* bottle = nullptr;
  eng::Sprite* trigger = nullptr;
  eng::ParticleEmitter* spray = nullptr;

  static SprayBottle build(eng::Node* parent, eng::Vec2 at, int z, eng::Vec2 sprayParked);
  void aim(Trigger t);
  void rest();
};

eng::Action* hintLoop(eng::Vec2 to, eng::Vec2 back);
