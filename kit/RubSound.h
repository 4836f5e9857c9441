#pragma once
// The throttled rub sound of a cleaning tool: the first rub while the throttle is open plays the
// tool's sound once, keeps its id and closes the throttle; the scene opens it again from its own
// one-shot call-back after its own time (so the scene's "unschedule everything" also cancels it).
//
//   if (rubSound.rub("sponge rub.mp3")) scheduleOnce(&Scene::setIsSFX, 1.0f);
//   void Scene::setIsSFX(float) { rubSound.release(); }
//
// rubWhenIdle is the guard-node form some levels use instead: the sound plays only while the
// guard runs no action of its own, and the guard then runs a wait of `seconds`, so the sound
// starts at most once per that time. Any other action of the guard (a tool gliding home) holds
// the sound back too; stopping the guard's actions opens it again.
#include <cstdint>
#include <string>

namespace eng { class Node; }

class RubSound {
 public:
  enum class Start {
    KeepPrevious,   // the last sound plays on until it ends or is released
    StopPrevious,   // the last sound is stopped by its id before the new one starts
  };

  // Plays `file` when the throttle is open and closes it; true when it played.
  bool rub(const std::string& file, Start start = Start::KeepPrevious);
  void release();                 // opens the throttle and stops the sound by its id
  void open() { closed_ = false; }
  void stop();                    // stops the sound by its id, throttle unchanged
  bool isClosed() const { return closed_; }
  uint32_t id() const { return id_; }

 private:
  bool closed_ = false;
  uint32_t id_ = 0;
};

// Plays `file` when `guard` runs no action, then makes the guard wait `seconds`; true when it
// played.
bool rubWhenIdle(eng::Node* guard, float seconds, const std::string& file);
