#pragma once
// The floor mopping task of the book room. The child picks up the mop and rubs it over the dirty
// patch of floor: under the mop the dirt is erased from a dirt layer, while a small hidden probe
// below the mop counts fourteen hidden checkpoints (7.14 % each). The move that counts the last
// one ends the task: the dirt layer goes, the stars show, input goes off and the scene returns
// to the hub 2.3 s later. The task reports through `touch_dumy_1` .. `touch_dumy_14`.
//
// Rules a child meets:
// - Erasing: each move in which the mop's box meets the dirt's box piles int(d) soft stamps on
//   the mop's point (d: the move's length), so a slow stroke erases little, a fast one more, and
//   a very fast one leaves dirt between its move events. The probe counts wherever it is, over
//   dirt or not.
// - "mop up.mp3" starts at most every 0.2 s. A pick unschedules every timer of the layer, the
//   sound's re-arm too: picked again within 0.2 s of it, the mop stays silent for the visit.
// - The back arrow clears all fourteen flags, even once the floor is clean (then input is off and
//   nothing can press it), and switches touch off at the press (the key stays on); the back key
//   clears them only while the floor is not clean.
//
// The dirt layer is 1021 units wide at the window centre: what is drawn into it shows 1.5 units
// right of where it stands. The layer is squeezed to X 0.8 about x = 512 (the background's 1.25
// cancels it).
#include <cstdint>

#include "engine/core/types.h"
#include "engine/scene/node.h"
#include "kit/CheckpointSet.h"
#include "kit/RubSound.h"
#include "kit/SceneInput.h"

namespace eng {
class ParticleEmitter;
class ProgressBar;
class RenderTarget;
class Sprite;
struct Touch;
}  // namespace eng

class floor_cleanview : public eng::Layer {
 public:
  static constexpr int kCheckpoints = 14;

  static eng::Scene* scene();
  static floor_cleanview* create();
  bool init() override;

  bool onTouchesBegan(eng::Touch& touch);
  void onTouchesMoved(eng::Touch& touch);
  void onTouchesEnded(eng::Touch& touch);
  void onKeyReleased(int keyCode);

  void EnableTouch(float dt = 0);
  void EnabledKeyBack(float dt = 0);
  void DisableTouch();
  void DisableKeyBack();

  // Timed steps, in the order they happen.
  void clean_floor(float dt = 0);
  void hand_movement();
  void sound_true(float dt = 0);
  void scene_replace(float dt = 0);

  void funProgress_1(int unused = 0);

  // What a test looks at.
  static eng::Vec2 checkpoint(int k);   // 1 .. 14, layer point
  static eng::Vec2 mopHome();
  static eng::Vec2 probeOffset();       // from the mop
  static eng::Vec2 stampOffset();       // from the mop
  eng::Sprite* mop() const { return mop_; }
  eng::Sprite* probe() const { return probe_; }
  eng::Sprite* dirtPicture() const { return dirt_picture; }
  eng::RenderTarget* dirtLayer() const { return dirt; }
  eng::Sprite* eraserStamp() const { return stamp; }
  eng::Sprite* backButton() const { return back_button; }
  eng::Sprite* pointingHand() const { return hand; }
  eng::ParticleEmitter* completionStars() const { return stars; }
  eng::ProgressBar* progressBar() const { return progress_bar; }
  int stepCount() const { return step_count; }
  bool isPicked() const { return picked != 0; }

 private:
  void pickMop(eng::Touch& touch);
  void mopFloor(eng::Touch& touch);
  void countCheckpoints();
  void floorClean();
  void putDown();
  void jumpHome();
  void pressBack();

  SceneInput input;
  eng::Sprite* background = nullptr;
  eng::Sprite* dirt_picture = nullptr;
  eng::Sprite* stamp = nullptr;
  eng::RenderTarget* dirt = nullptr;
  eng::Sprite* mop_ = nullptr;
  CheckpointSet checkpoints;
  eng::Sprite* probe_ = nullptr;
  eng::ParticleEmitter* stars = nullptr;
  eng::Sprite* hand = nullptr;
  eng::Sprite* back_button = nullptr;
  eng::ProgressBar* progress_bar = nullptr;
  int picked = 0;
  int step_count = 0;
  RubSound mop_sound;   // its throttle is the scene's sound flag, open at the build
  uint32_t floor_voice_id = 0;
  uint32_t vacuum_voice_id = 0;
};
