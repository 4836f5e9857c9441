#pragma once
// The wire puzzle: the pop-up in which the child mends a lamp of the room. Three wires (red,
// blue, yellow) are cut in two, one loose end at a left terminal and its partner at a right
// one, sparks fizzing at all six. The child drags either end onto its partner; the wire shows
// whole, its sparks stop, a burst celebrates. After the third join it calls the room's
// bulb_OnReady and removes itself; its close button loses every join and gives the room back.
//
// A child of the room at z 10000 that shares the room's squeeze: touches are converted into its
// own space. Its touch listener swallows, so the room gets nothing while it is open. Only the
// first held end (in the order L1, L2, L3, R1, R2, R3) moves, and only its own partner joins.
// A cancelled touch is a release: the held end goes back to its terminal.
#include <cstdint>

#include "engine/core/types.h"
#include "engine/scene/node.h"
#include "kit/SceneInput.h"

namespace eng {
class Menu;
class ParticleEmitter;
class Sprite;
struct Touch;
}  // namespace eng
class HintAnimation;

class phase_3_wire_part : public eng::Layer {
 public:
  // Ends, in the order they are grabbed and moved: L1, L2, L3, R1, R2, R3 (end e is of pair e % 3).
  static constexpr int kEnds = 6;
  enum Pair { kRed, kBlue, kYellow, kPairs };

  static phase_3_wire_part* create();
  bool init() override;
  ~phase_3_wire_part() override;

  void onKeyReleased(int keyCode) {}   // the back key does nothing while the puzzle is open
  bool onTouchesBegan(eng::Touch& touch);
  void onTouchesMoved(eng::Touch& touch);
  void onTouchesEnded(eng::Touch& touch);
  void onTouchesCancelled(eng::Touch& touch);

  void close_Action();
  void sprk_particl();
  void second_wire_hint(float dt = 0);
  void third_wire_hint(float dt = 0);
  void hint_int(float dt = 0);
  void sound_mange(float dt = 0);
  eng::ParticleEmitter* process_done();
  void phase_Complete(float dt = 0);

  // For tests: the grab handles, the whole wires, the join count.
  eng::Sprite* endHandle(int end) const { return handle[end]; }
  eng::Sprite* wholeWire(int pair) const { return full[pair]; }
  int joinCount() const { return join_count; }
  HintAnimation* hintLayer() const { return hint; }

 private:
  void showPairHint(int pair, eng::Vec2 from);
  void quiver(int end);
  void join(int pair);
  int heldEnd() const;

  SceneInput input;
  int touch_state = 1;          // 1: ready for a grab, 2: an end is held
  bool end_held[kEnds] = {};
  int join_count = 0;
  int cable_sound_on = 0;
  uint32_t cable_sound_id = 0;
  eng::Vec2 touch_point;

  eng::Layer* popup_layer = nullptr;
  eng::Sprite* half_left[kPairs] = {};    // by pair
  eng::Sprite* half_right[kPairs] = {};
  eng::Sprite* full[kPairs] = {};
  eng::Sprite* handle[kEnds] = {};
  eng::Menu* close_menu = nullptr;
  eng::ParticleEmitter* spark[kEnds] = {};
  eng::ParticleEmitter* tail[kPairs] = {};
  eng::ParticleEmitter* join_burst = nullptr;
  HintAnimation* hint = nullptr;
};
