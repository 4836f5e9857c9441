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
// - Listeners start off; touch and keys come on 1.0 s after the build. A cancelled touch is that
//   finger's release (the scene's onTouchesCancelled); a touch the scene or the dispatcher
//   switched off itself ends with nothing run, as a press or a step's end means it to.
// - One finger carries one thing: carry() names the finger holding the scene's tool or object;
//   other fingers neither move it, drop it nor pick another. Navigation still works for them.
// - Voices: setAudio() stops the line last played and plays the current step's line (a step
//   without one only stops). praiseBusy is set at the build and cleared after the table's time.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/types.h"
#include "engine/input/input.h"
#include "kit/SceneInput.h"

namespace eng {
class Action;
class Layer;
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
    input.touch->onCancelled = [this, view](eng::Touch& t) {
      if (isSystemCancel()) view->onTouchesCancelled(t);
    };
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

  void carry(const eng::Touch& t) { carrier_ = t.id; }
  bool carries(const eng::Touch& t) const { return carrier_ && *carrier_ == t.id; }
  bool carrying() const { return carrier_.has_value(); }
  void letGo() { carrier_.reset(); }

  float praiseBusySeconds() const;
  BedroomScene which() const { return which_; }

  // Runs first at every navigation press: the scene stops what its carried tool keeps going.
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
  bool isSystemCancel() const;
  void pressButton(eng::Sprite* button, int which);
  void pressArrow(eng::Sprite* arrow, bool subNextArrow);

  eng::Layer* layer_ = nullptr;
  BedroomScene which_ = BedroomScene::RoomObject;
  std::vector<BedroomVoice> lines_;
  eng::Vec2 buttonRest_{1, 1};
  eng::Vec2 arrowRest_{1, 1};
  std::optional<int> carrier_;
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
