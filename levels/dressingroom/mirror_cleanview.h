#pragma once
// The mirror task of the dressing room, in two stages. The child holds the spray bottle over the
// dusty mirror so that a probe before its nozzle stays on one of fourteen spots: eleven move
// events of one stroke spray a spot (a foam bubble shows), the first unsprayed spot under the
// probe first, one spot an event. At thirteen sprayed spots every bubble shows, and 0.5 s later
// the dirt goes, a step burst plays and the towel wakes. Then the child rubs the bubbles off:
// sixteen move events of one stroke wipe each bubble under the towel's probe, several at once.
// Each spot and each bubble adds 3.57 % to the bar (which starts at one step); when bubbles 1 to
// 10 are off the mirror shines, the bar shows 100 % and 3 s later the hub is built again. The
// back arrow (0.5 s) and any key (at once) return earlier.
//
// Rules a child meets:
// - Progress is counted per spot, not per pixel: lifting the finger sets every spot's count of
//   the stroke back to 0, and so does the change of stage.
// - The spray sound starts when the probe, where the previous move left it, lies on the dirt;
//   the wipe sound when the towel does. Each plays again at most every 0.5 s.
// - Bubble k's flag is set as it is wiped off; the hub reads 1 .. 9. A bubble whose flag an
//   earlier visit left set cannot be wiped (it stays until the task completes).
// - One finger carries one tool; a cancelled touch puts it down as a release does.
// - The back arrow clears flags 1 .. 9 always, the back key unless 1 .. 10 are set. The arrow's
//   press switches touch off at once (the keys stay on), so nothing is wiped after it.
// - Both listeners work from the build on.
//
// The layer is squeezed to X 0.8 about x = 512 (the background's 1.25 cancels it).
#include <array>
#include <cstdint>

#include "engine/core/types.h"
#include "engine/scene/node.h"
#include "kit/RubSound.h"
#include "kit/SceneInput.h"
#include "kit/SprayBottle.h"

namespace eng {
class ParticleEmitter;
class ProgressBar;
class Sprite;
struct Touch;
}  // namespace eng

class mirror_cleanview : public eng::Layer {
 public:
  static constexpr int kSpots = 14;
  static constexpr int kSprayedToWipe = 13;   // the stage changes at this many sprayed spots
  static constexpr int kSprayAt = 10;         // a spot is sprayed by the event finding its count here
  static constexpr int kWipeAt = 15;          // and wiped by the event finding it here

  static eng::Scene* scene();
  static mirror_cleanview* create();
  bool init() override;

  bool onTouchesBegan(eng::Touch& touch);
  void onTouchesMoved(eng::Touch& touch);
  void onTouchesEnded(eng::Touch& touch);
  void onKeyReleased(int keyCode);

  // Timed steps, in the order they happen.
  void start_sound(float dt = 0);
  void touch_true(float dt = 0);
  void hand_movement();
  void sound_true1(float dt = 0);   // the spray sound may play again
  void sparey_complete(float dt = 0);
  void sound_true(float dt = 0);    // the wipe sound may play again
  void scene_replace(float dt = 0);

  void funProgress_1(int unused = 0);

  // What a test looks at; k is a spot's number, 1 .. 14.
  static eng::Vec2 spotPoint(int k);
  bool sprayed(int k) const { return sprayed_[size_t(k - 1)]; }
  int rubCount(int k) const { return rub_count[size_t(k - 1)]; }
  int sprayedCount() const { return sprayed_count; }
  int stepCount() const { return step_count; }
  bool spraying() const { return spray_stage; }
  bool towelReady() const { return towel_ready; }
  int towelState() const { return towel_state; }
  eng::Sprite* bubble(int k) const { return bubbles[size_t(k - 1)]; }
  eng::Sprite* bottle() const { return spray.bottle; }
  eng::Sprite* towel() const { return towel_; }
  eng::Sprite* dirt() const { return dirt_; }
  eng::Sprite* probe() const { return probe_; }
  eng::Sprite* backButton() const { return back_button; }
  eng::Sprite* hintHand() const { return hand; }
  eng::ProgressBar* progressBar() const { return progress_bar; }

 private:
  void pickBottle();
  void pickTowel();
  void sprayAt(eng::Vec2 p);
  void wipeAt(eng::Vec2 p);
  void complete();
  void putDown();
  void pressBack();
  void resetCounts();
  bool wipedOneToTen() const;

  SceneInput input;
  int bottle_state = 0;     // 0 idle, 1 held, 2 finished
  int towel_state = 0;
  bool spray_stage = true;
  bool towel_ready = false;
  bool towel_active = true;
  bool spray_done = false;
  std::array<bool, kSpots> sprayed_{};
  std::array<int, kSpots> rub_count{};
  int sprayed_count = 0;
  int step_count = 1;
  RubSound spray_sound, wipe_sound;
  uint32_t start_voice_id = 0;

  eng::Sprite* background = nullptr;
  eng::Sprite* clean_mirror = nullptr;
  eng::Sprite* dirt_ = nullptr;
  eng::Sprite* foam_cloud = nullptr;
  std::array<eng::Sprite*, kSpots> bubbles{};
  std::array<eng::Sprite*, kSpots> spray_targets{};
  eng::Sprite* towel_ = nullptr;
  SprayBottle spray;
  eng::Sprite* hand = nullptr;
  eng::Sprite* probe_ = nullptr;
  eng::Sprite* back_button = nullptr;
  eng::ParticleEmitter* soap = nullptr;
  eng::ParticleEmitter* shine = nullptr;
  eng::ProgressBar* progress_bar = nullptr;
};
