#pragma once
// The frame the four bedroom scenes are built from, driven by one table of per-scene values
// (BedroomFrame.cpp): the Level, Next and Previous buttons and the chain arrows with their
// presses and moves, the celebration layer and the hint hand, the snow, the listener start-up,
// the voice step and praise-busy pattern and the level end of the first three scenes.
//
// - Touch point: every handler converts the touch into the layer's own space first, so the
//   horizontal squeeze of scenes 1-3 is undone before any hit test.
// - press(): the hit tests of a touch-down in the order Level, Next, Previous, sub-next,
//   sub-previous. A button press stops the scene (its timers, actions and sounds), plays
//   "Other button.mp3", switches input off and leads on when its press animation ends; a chain
//   arrow leads on at once through the 1.5 s iris while its press animation plays in the
//   transition, and cancels the scene's timers only where the table says so.
// - Listeners start off; touch and keys come on 1.0 s after the build. The kit's input rules
//   hold (kit/SceneInput.h): a cancelled touch is that finger's release (the scene's
//   onTouchesCancelled), one finger carries one thing (input.carrier: the pick takes it, other
//   fingers can still press a button or an arrow and nothing else).
// - A button press, and an arrow whose scene cancels its schedules, stop every step and sound of
//   the scene (stopForPress). The sub-next arrows of the window and the table cancel no
//   schedules: a pending voice or level end still runs in the outgoing scene during the
//   transition; only the sounds stop, and onLeave stops what a carried tool keeps going.
// - Voices: setAudio() stops the line last played and plays the current step's line (a step
//   without one only stops). praiseBusy is set at the build and cleared after the table's time.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/types.h"
#include "engine/input/input.h"
#include "kit/SceneInput.h"

class CheckpointSet;
namespace eng {
class Action;
class Layer;
class ParticleEmitter;
class RenderTarget;
class Scene;
class Sprite;
}  // namespace eng
class HintAnimation;
class ParticleSetup;

enum class BedroomScene { RoomObject, WindowClean, TableClean, RoomClean };

struct BedroomVoice {
  int step;
  const char* line;
};

class BedroomFrame {
 public:
  // Buttons, arrows, the celebration layer and the hint hand (both z-order 100000) and the snow,
  // as the table gives them for `which`.
  void build(eng::Layer* layer, BedroomScene which, std::vector<BedroomVoice> lines);

  // The end of every build: voice step 1 spoken after 0.5 s, the praise-busy time, the two
  // listeners (off) and touch and keys on after 1.0 s.
  template <class View>
  void start(View* view) {
    voiceStep = 1;
    view->scheduleOnce(&View::setAudio, 0.5f);
    praiseBusy = true;
    view->scheduleOnce(&View::stopAppreaciation, praiseBusySeconds());
    input.install(view);
    view->scheduleOnce(&View::EnableTouch, 1.0f);
    view->scheduleOnce(&View::EnabledKeyBack, 1.0f);
  }

  // True when the touch point hit a navigation button or a chain arrow (the press has begun).
  bool press(eng::Vec2 touchPoint);
  void showButtons(bool on);

  void setAudio();
  void speak(int step) {
    voiceStep = step;
    setAudio();
  }
  // The level end of the first three scenes: the level burst, the last line, the sub-next
  // arrow's endless pulse.
  void endLevel(int lastVoiceStep);
  // The hand glides from `from` to `to` (design points), 1 s a glide, `repeats` times.
  void hintAlong(float delay, eng::Vec2 from, eng::Vec2 to, int repeats);

  // The spot, probe, stamp and checkpoint picture of the three cleaning scenes.
  static constexpr const char* kDummy = "BedRoom_WindowCleanDummy.png";
  // Hidden checkpoints at the design places, scaled scale × (sx, sy).
  static void addCheckpoints(eng::Layer* layer, CheckpointSet& checkpoints, const eng::Vec2* places,
                             size_t count, float scale, int z);
  // The bedroom eraser stamp, hidden at the park position, and the trail that follows a tool.
  static eng::Sprite* addEraserStamp(eng::Layer* layer);
  static eng::ParticleEmitter* addTrail(eng::Layer* layer);
  // One move of a held tool over the dirt: stamps at every unit from the current point towards
  // the previous one (each turned), then the first checkpoint the last stamp meets goes far
  // away. Returns its index, or −1.
  static int erase(eng::RenderTarget* dirt, eng::Sprite* stamp, CheckpointSet& checkpoints,
                   const eng::Touch& touch, eng::Vec2 offset);
  static constexpr eng::Vec2 kWipedAway{1e13f, 1e6f};

  float praiseBusySeconds() const;
  BedroomScene which() const { return which_; }

  // Runs first at a press that leaves the scene's schedules running: the scene stops what its
  // carried tool keeps going.
  std::function<void()> onLeave;

  SceneInput input;
  eng::Sprite* levelButton = nullptr;
  eng::Sprite* nextButton = nullptr;
  eng::Sprite* previousButton = nullptr;
  eng::Sprite* subNext = nullptr;       // none in the floor scene
  eng::Sprite* subPrevious = nullptr;   // none in the first scene
  HintAnimation* hint = nullptr;
  ParticleSetup* celebration = nullptr;
  int voiceStep = 0;
  uint32_t voiceId = 0;
  bool praiseBusy = false;

 private:
  void pressButton(eng::Sprite* button, int which);
  void pressArrow(eng::Sprite* arrow, bool subNextArrow);

  eng::Layer* layer_ = nullptr;
  BedroomScene which_ = BedroomScene::RoomObject;
  std::vector<BedroomVoice> lines_;
  eng::Vec2 buttonRest_{1, 1};
  eng::Vec2 arrowRest_{1, 1};
};

// Motions several bedroom scenes share (for the caller to run):
eng::Action* squashOnce();   // to 0.9 × (sx, sy) and back, 0.2 s each way (a pick, a tool's wait)
eng::Action* rockOnce();     // to −4°, 4° and back to 0°, 0.5 s each
eng::Action* pulseOnce();    // to 0.8 × (sx, sy) and back, 0.2 s each way
eng::Action* treeSway();     // the tree's endless sway, its two pauses drawn once

// The scenes' celebration layers, set again by each build.
extern ParticleSetup* particalBedRoomRM_Obj;
extern ParticleSetup* particalBedRoomWC_Obj;
extern ParticleSetup* particalBedRoomTC_Obj;
extern ParticleSetup* particalBedRoomRC_Obj;
