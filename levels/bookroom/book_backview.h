#pragma once
// The book and living room, level 6's second task hub. Five hotspots open the book shelving task
// (`Book_area`), the DVD rack and TV task (`dvd_view`), the rubbish task (`dust_view`), the
// window task (`window_cleanview`) and the floor task (`floor_cleanview`) without a transition;
// the tasks report through the task flags (state/book_room_flags.h) and rebuild this hub when
// they end. Every build reads the flags (kit TaskHub): a finished task's hotspot leaves sight and
// its clean picture shows (the rubbish and the floor have none), the bar grows 20 % per finished
// task, a newly finished task sparkles once; with all five finished the completion sequence
// stores "Completlevel_2" = 6 and the sub-next arrow (to the dressing room) pulses.
// Every button resets the room's flags first.
//
// Timeline of a build: every sound stops; both listeners come on at 1.0 s (the back key does
// nothing here). With a task open, the hotspots pulse in turn from 0.5 s and the room-dirty voice
// plays at 1.0 s; with all five finished, the completion sequence runs at 1.0 s instead.
//
// The layer is squeezed to X 0.8 about x = 512: the edge buttons and the book hotspot stand
// 2.9 × I5_Width beyond the layer's left edge and land on the screen's.
#include "engine/core/types.h"
#include "engine/scene/node.h"
#include "kit/SceneInput.h"
#include "kit/TaskHub.h"

namespace eng {
class ParticleEmitter;
class Sprite;
struct Touch;
}  // namespace eng

class book_backview : public eng::Layer {
 public:
  static eng::Scene* scene();
  static book_backview* create();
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
  void book_zoom(float dt = 0);   // the pulse ring: books, DVD, window, rubbish, floor
  void room_dirty(float dt = 0);
  void touch_false(float dt = 0);
  void all_done_sound(float dt = 0);

  // The buttons' moves.
  void onLevelButton();
  void onPreviousLevelButton();
  void onNextLevelButton();
  void onPreviousHubButton();
  void onNextHubButton();

  const TaskHub& hub() const { return hub_; }
  eng::Sprite* clean_shelf = nullptr;
  eng::Sprite* book_spot = nullptr;
  eng::Sprite* floor_spot = nullptr;
  eng::Sprite* window_spot = nullptr;
  eng::Sprite* clean_window = nullptr;
  eng::Sprite* dvd_spot = nullptr;
  eng::Sprite* clean_dvd = nullptr;
  eng::Sprite* tv_picture = nullptr;
  eng::Sprite* rubbish_spot = nullptr;
  eng::Sprite* level_button = nullptr;
  eng::Sprite* previous_button = nullptr;
  eng::Sprite* next_button = nullptr;
  eng::Sprite* sub_previous_button = nullptr;
  eng::Sprite* sub_next_button = nullptr;

  // The sparkles in task order: books, DVD, rubbish, window, floor.
  enum Task { kBooks, kDvd, kRubbish, kWindow, kFloor, kTasks };
  eng::ParticleEmitter* opening_sparkles[kTasks] = {};
  eng::ParticleEmitter* done_sparkles[kTasks] = {};

 private:
  bool pressButton(eng::Vec2 p);

  SceneInput input;
  TaskHub hub_{this, 20};
  eng::Sprite* background = nullptr;
};
