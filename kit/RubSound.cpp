/*
 * Limits how often a tool's sound can start, using either a flag the caller reopens or the actions
 * of a guard node.
 */
#include "kit/RubSound.h"

#include "engine/actions/action.h"
#include "engine/audio/audio.h"
#include "engine/scene/node.h"

bool RubSound::rub(const std::string& file, Start start) {
  if (closed_) return false;
  closed_ = true;
  if (start == Start::StopPrevious) eng::Audio::get().stop(id_);
  id_ = eng::Audio::get().play(file);
  return true;
}

void RubSound::release() {
  closed_ = false;
  stop();
}

void RubSound::stop() { eng::Audio::get().stop(id_); }

bool rubWhenIdle(eng::Node* guard, float seconds, const std::string& file) {
  if (!guard || guard->runningActionCount() > 0) return false;
  // The delay is itself the lock: while it runs, the guard's action count stays above zero.
  guard->runAction(eng::delay(seconds));
  eng::Audio::get().play(file);
  return true;
}
