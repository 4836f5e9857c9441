#pragma once
// The dressing room, level 6's third and last task hub. Four places open the cupboard task
// (`cloth_view`), the bed task (`bed_cloth_view`), the mirror task (`mirror_cleanview`) and the
// frames task (`mirror_view`) without a transition; the tasks report through the task flags
// (state/dressing_room_flags.h) and rebuild this hub when they end. Every build reads the flags
// (kit TaskHub): a finished task's picture leaves sight and its tidy pictures show, the bar grows
// 25 % per finished task, a newly finished task sparkles once; with all four finished the
// completion sequence stores "Completlevel_3" = 7 and the Level button pulses. Every button
// resets the room's flags first. There is no sub-next arrow: the level's chain ends here.
//
// What opens a task: the cupboard opens from a hidden area over its picture, the bed from eight
// hidden areas (the bed and the things about it, the last of them its cupboard); the mirror and
// the frame place are their own hotspots. A touch opens only the last task under it, in the
// order cupboard, bed, mirror, frames, and once a task opened no other touch opens one.
//
// Timeline of a build: sounds still playing go on; 0.5 s the four pictures start pulsing in turn
// (cupboard, mirror, frames, bed: 4.8 s a round, in the finished room too); 1.0 s the
// room-dirty voice or, with all four finished, the completion sequence; touch and the back key
// come on at 1.0 s (the back key does nothing here).
//
// The layer is squeezed to X 0.8 about x = 512: the edge buttons and the bed's right-anchored
// pictures stand 2.9 × I5_Width beyond the layer's edges and land on the screen's.
#include "engine/core/types.h"
#include "engine/scene/node.h"
#include "kit/SceneInput.h"
#include "kit/TaskHub.h"

namespace eng {
class ParticleEmitter;
class Sprite;
struct Touch;
}  // namespace eng

class cloth_backview : public eng::Layer {
 public:
  static eng::Scene* scene();
  static cloth_backview* create();
  bool init() override;

  bool onTouchesBegan(eng::Touch& touch);
  void onTouchesMoved(eng::Touch&) {}
  void onTouchesEnded(eng::Touch&) {}
  void onKeyReleased(int) {}   // the back key does nothing in the hub

  void EnableTouch(float dt = 0);
  void EnabledKeyBack(float dt = 0);
  void DisableTouch();
  void DisableKeyBack();

  // Timed steps, in the order they happen.
  void cup_scale(float dt = 0);   // the pulse ring: cupboard, mirror, frames, bed
  void room_dirty(float dt = 0);
  void touch_false(float dt = 0);
  void done_sound(float dt = 0);

  // The buttons' moves.
  void onLevelButton();
  void onPreviousLevelButton();
  void onNextLevelButton();
  void onPreviousHubButton();

  // The tasks in the order the build tests them and a touch tries them.
  enum Task { kCupboard, kBed, kMirror, kFrames, kTasks };
  static constexpr int kBedAreas = 8;

  const TaskHub& hub() const { return hub_; }
  eng::Sprite* closed_cupboard = nullptr;
  eng::Sprite* cupboard_spot = nullptr;
  eng::Sprite* cupboard_area = nullptr;
  eng::Sprite* pink_cloth = nullptr;
  eng::Sprite* made_bed = nullptr;
  eng::Sprite* frame_spot = nullptr;
  eng::Sprite* hung_frames = nullptr;
  eng::Sprite* bed_spot = nullptr;
  eng::Sprite* bed_areas[kBedAreas] = {};   // the last is cady_box
  eng::Sprite* cady_box = nullptr;
  eng::Sprite* cady_picture = nullptr;
  eng::Sprite* mirror_spot = nullptr;
  eng::Sprite* clean_mirror = nullptr;
  eng::Sprite* level_button = nullptr;
  eng::Sprite* previous_button = nullptr;
  eng::Sprite* next_button = nullptr;
  eng::Sprite* sub_previous_button = nullptr;
  eng::ParticleEmitter* opening_sparkles[kTasks] = {};
  eng::ParticleEmitter* done_sparkles[kTasks] = {};

 private:
  bool pressButton(eng::Vec2 p);

  SceneInput input;
  TaskHub hub_{this, 25};
  eng::Sprite* background = nullptr;
};
