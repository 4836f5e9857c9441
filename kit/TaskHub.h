#pragma once
// A task hub: a room whose hotspots open task scenes, which report back only through plain bool
// task flags (level 6 has three such rooms). The hub keeps no state between builds; each build
// reads the flags afresh. The scene lists its tasks in a table; this does what the three rooms
// share:
// - read(): for each task in table order that is finished (every flag that counts for it away
//   from its initial value), its hotspot leaves sight as the task's `Gone` says (its actions
//   stop), its clean pictures show, the done count grows and a new progress bar shows
//   count × step percent (computed in double, stored as a float) over the earlier bars, which
//   stay. Its `finished` mark is set; the first build that finds it finished (`celebrated` still
//   false) sets `celebrated`, shows its done burst and plays "sub screen particle.mp3".
// - allFinished(): every task's finished mark is set.
// - openAt(p, rule): an area holding p whose task is untouched (every flag that counts for
//   opening at its initial value) opens the task: its scene replaces the hub at once, without a
//   transition; the hub's two voices stop, its call-backs and its own actions stop, the task's
//   opening burst shows and "object particle.mp3" plays. A mixed task opens nothing. The rule
//   says which of several tasks under the finger opens: the first in table order, or the last
//   and then nothing more from this hub (one task scene built, whatever touches follow in the
//   frame). The code after it runs on the old hub, which lives until the replacement in this
//   frame's draw phase.
// - press(button, input, move): every navigation button of a hub. The room is reset first
//   (every flag of every task back to its initial value, both marks false), then the press stops
//   the scene (stopForPress: input off, sounds stop, "Other button.mp3"), the button's own
//   actions stop and it squashes to 0.9 and back to 1.0, 0.1 s each way, and `move` runs.
// - pulseRing(steps): the hotspots pulse in turn, each step's last action starting the next, for
//   as long as the hub lives. Steps are not skipped for finished tasks: the pulse brings a
//   shrunk hotspot's scale back, unseen.
// - roomDirty(voice) plays the room-dirty voice and keeps its id; finish(f) runs the completion
//   sequence: its voice (id kept), its burst, its sound, the completed mark, the completion key
//   written and flushed, and the button that leads on pulsing forever (1.1 and back, 0.25 s each).
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/core/types.h"

struct SceneInput;
namespace eng {
class Node;
class ParticleEmitter;
class ProgressBar;
class Scene;
}  // namespace eng

class TaskHub {
 public:
  // What a flag group counts for: the finished test, the untouched test, both, or only the reset.
  enum class Counts { DoneAndOpen, DoneOnly, OpenOnly, ResetOnly };
  struct Flags {
    std::span<bool* const> flags;
    bool initial;       // the value at load, after a hub button, and while the task is untouched
    Counts counts = Counts::DoneAndOpen;
  };
  // How a finished task's hotspot leaves sight.
  enum class Gone {
    ShrunkHidden,       // scale 0 and invisible
    ShrunkTransparent,  // scale 0 and opacity 0 (it stays visible)
    Hidden,             // invisible, its scale kept
  };
  // A picture a finished task shows: made visible, or (scale > 0) grown to that scale.
  struct CleanPicture {
    eng::Node* node = nullptr;
    float scale = 0;
  };
  struct Task {
    std::vector<Flags> flags;
    bool* finished = nullptr;     // set by every build that finds the task finished
    bool* celebrated = nullptr;   // its done burst has been shown
    eng::Scene* (*scene)() = nullptr;
    eng::Node* hotspot = nullptr;
    Gone gone = Gone::ShrunkHidden;
    std::vector<eng::Node*> areas;    // what a touch must hit to open it; empty: the hotspot
    std::vector<CleanPicture> clean;
    eng::ParticleEmitter* doneBurst = nullptr;
    eng::ParticleEmitter* openBurst = nullptr;
  };
  enum class OpenRule {
    FirstOpenable,      // the first task in table order whose area holds the point and may open
    LastOpenableOnce,   // the last such task, and only while this hub has opened none
  };
  struct PulseStep {
    eng::Node* node = nullptr;
    int times = 3;
    eng::Vec2 factor{0.95f, 0.95f};   // of the design scale (sx, sy), and back to it
    float seconds = 0.5f;             // each way
    bool designScaled = true;         // false: absolute scales (factor, then 1)
  };
  struct Finish {
    const char* voice;
    const char* burst;         // made at burstAt, scale (sx, sy), z-order 0
    eng::Vec2 burstAt;
    const char* sound;
    bool* completed;
    const char* key;           // the completion key, an int
    int value;
    eng::Node* leadsOn;        // the button that pulses
  };

  TaskHub(eng::Node* layer, float barStep, eng::Vec2 barAt = {500, 723})
      : layer_(layer), barStep_(barStep), barAt_(barAt) {}

  std::vector<Task> tasks;

  int read();                        // the build's done tests; returns the done count
  bool isFinished(size_t task) const;
  bool isUntouched(size_t task) const;
  bool allFinished() const;
  bool openAt(eng::Vec2 p, OpenRule rule);
  void press(eng::Node* button, SceneInput& input, std::function<void()> move);
  void resetRoom();
  eng::ProgressBar* addBar();
  void pulseRing(std::vector<PulseStep> steps);
  void roomDirty(const char* voice);
  void finish(const Finish& f);

  int doneCount() const { return done_; }
  eng::ProgressBar* progressBar() const { return bar_; }
  uint32_t roomVoice() const { return roomVoice_; }

 private:
  void open(Task& task);

  eng::Node* layer_;
  float barStep_;
  eng::Vec2 barAt_;
  int done_ = 0;
  eng::ProgressBar* bar_ = nullptr;
  uint32_t roomVoice_ = 0;
  uint32_t finishVoice_ = 0;
  bool opened_ = false;
};
