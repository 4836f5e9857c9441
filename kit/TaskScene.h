#pragma once
// What the task hubs of level 6 and their task scenes share besides the hub itself (kit/TaskHub.h):
// - addBarFrame(parent, barAt): "increse.png" under the progress bars at barAt (scale 1.05,
//   z-order 0) and "strip.png" over them 5 below (scale (sx, sy), z-order 1); or with the strip's
//   own place, where a scene sets it a little aside; and at z-orders z and z + 1 where the bar
//   must lie over the scene's tools. Call it before the first bar, so every bar is drawn over
//   "increse.png".
// - addTaskBar(parent, barAt, percent, scale, z): one more bar over "progressbar_back.png",
//   filling from the left (midpoint (0, 0), rate (1, 0)), scale 1.05 (or `scale`) × (sx, sy),
//   z-order 0 (or `z`, the frame's).
//   The percentage comes in double and is stored as a float (six times 16.66 shows 99.96).
//   Earlier bars stay; the new one is drawn over them. nullptr when the picture is missing.
// - playPraise(modulus, zero): draws arc4random() % modulus and plays one of the ten praise voices
//   for 0 .. 9, nothing for the rest; the id is not kept. With PraiseZero::Silent a draw of 0
//   says nothing either (the cupboard's nine voices for 1 .. 9).
// - jellyWobble(): one wobble of 0.1 s steps, to (1.1 s, s), (s, 1.1 s), twice, then s; the pick
//   of a shoe runs it forever, the back arrows once.
// - squashPulse(): the width dips to 0.9 sx and back to sx (height sy), 0.2 s each way, forever:
//   things waiting or held (left shoes, the bed's things, frames, the spray tasks' tools). Each
//   call is a new action; a second one runs beside the first.
// - addBurst(parent, file, at, scale, shown, z): a particle emitter at the design point, scaled
//   scale × (sx, sy); a hidden one emits unseen from the start (shown later, or moved on screen).
// - returnNow(layer, input, hub): a task's back key: the scene stopped as a silent navigation
//   press stops it (input off, timers and actions of every node dropped, so none fires in the
//   frame it leaves; every sound stopped), and the hub's new scene replaces it at once, without
//   a transition.
#include <cstdint>

#include "engine/core/types.h"

struct SceneInput;
namespace eng {
class Action;
class Node;
class ParticleEmitter;
class ProgressBar;
class Scene;
}  // namespace eng

void addBarFrame(eng::Node* parent, eng::Vec2 barAt);
void addBarFrame(eng::Node* parent, eng::Vec2 barAt, eng::Vec2 stripAt, int z = 0);
eng::ProgressBar* addTaskBar(eng::Node* parent, eng::Vec2 barAt, double percent,
                             float scale = 1.05f, int z = 0);
enum class PraiseZero { Praises, Silent };
void playPraise(uint32_t modulus, PraiseZero zero = PraiseZero::Praises);
eng::Action* jellyWobble();
eng::Action* squashPulse();
enum class Shown { Yes, No };
eng::ParticleEmitter* addBurst(eng::Node* parent, const char* file, eng::Vec2 at,
                               eng::Vec2 scale = {1, 1}, Shown shown = Shown::No, int z = 0);
void returnNow(eng::Node* layer, SceneInput& input, eng::Scene* (*hub)());
