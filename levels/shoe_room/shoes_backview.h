#pragma once
// The shoe and sofa room, level 6's first task hub. Its two hotspots open the shoe pairing task
// (`shoes_view`) and the sofa sorting task (`sofa_cleanview`) without a transition; the tasks
// report through the task flags (state/shoe_room_flags.h) and rebuild this hub when they end.
// Every build reads the flags (kit TaskHub): a finished corner shows its clean picture, the bar
// grows 50 % per finished task, a newly finished task bursts once; with both finished the
// completion sequence stores "Completlevel" = 5 and the sub-next arrow (to the book room) pulses.
// Every button resets the room's flags first.
//
// Timeline of a build: 0.5 s the hotspots start pulsing in turn (sofa first); 1.0 s the back key
// comes on (it does nothing here) and either the room-dirty voice plays, which moves touch to
// 2.0 s, or, with both tasks finished, the completion sequence runs and touch comes on.
//
// The layer is squeezed to X 0.8 about x = 512: the edge buttons stand 2.9 × I5_Width beyond
// the layer's edges and land on the screen's.
#include "engine/core/types.h"
#include "engine/scene/node.h"
#include "kit/SceneInput.h"
#include "kit/TaskHub.h"

namespace eng {
class ParticleEmitter;
class Sprite;
struct Touch;
}  // namespace eng

class shoes_backview : public eng::Layer {
 public:
  static eng::Scene* scene();
  static shoes_backview* create();
  bool init() override;

  bool onTouchesBegan(eng::Touch& touch);
  void onTouchesMoved(eng::Touch& touch) {}
  void onTouchesEnded(eng::Touch& touch);
  void onKeyReleased(int keyCode) {}   // the back key does nothing in the hub

  void EnableTouch(float dt = 0);
  void EnabledKeyBack(float dt = 0);
  void DisableTouch();
  void DisableKeyBack();

  // Timed steps, in the order they happen.
  void shoes_scale(float dt = 0);      // the pulse ring: sofa hotspot, then shoes hotspot
  void room_dirty(float dt = 0);
  void last_done_sound(float dt = 0);

  // The buttons' moves.
  void onLevelButton();
  void onPreviousLevelButton();
  void onNextLevelButton();
  void onNextHubButton();

  const TaskHub& hub() const { return hub_; }
  eng::Sprite* sofa_hotspot = nullptr;
  eng::Sprite* shoes_hotspot = nullptr;
  eng::Sprite* shoe_box = nullptr;
  eng::Sprite* level_button = nullptr;
  eng::Sprite* previous_button = nullptr;
  eng::Sprite* next_button = nullptr;
  eng::Sprite* subnext_button = nullptr;

 private:
  bool pressButton(eng::Vec2 p);

  SceneInput input;
  TaskHub hub_{this, 50};
  eng::Sprite* background = nullptr;
  eng::Sprite* clean_sofa[3] = {};
  eng::ParticleEmitter* shoes_burst = nullptr;
  eng::ParticleEmitter* sofa_burst = nullptr;
  eng::ParticleEmitter* shoes_open_burst = nullptr;
  eng::ParticleEmitter* sofa_open_burst = nullptr;
};
