/*
 * Runs a room from which several tasks are opened, working out each task's state from flags it
 * reaches through pointers. read turns finished tasks into cleaned pictures, progress and a
 * one-time celebration; openAt maps a touch to an untouched task and switches to its scene.
 * resetRoom, which press also calls, puts the flags back to their initial values. The voices
 * started by roomDirty and finish are remembered so that open can silence them.
 */
#include "kit/TaskHub.h"

#include <memory>
#include <utility>

#include "engine/actions/action.h"
#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/render/particles.h"
#include "engine/storage/store.h"
#include "kit/SceneFrame.h"
#include "kit/TaskScene.h"
#include "kit/helpers.h"

using eng::Vec2;

namespace {

bool counts(TaskHub::Counts c, bool forDone) {
  using C = TaskHub::Counts;
  return c == C::DoneAndOpen || c == (forDone ? C::DoneOnly : C::OpenOnly);
}

// Every flag that counts for the test is at `initial` (untouched) or away from it (finished).
bool allFlags(const TaskHub::Task& task, bool forDone) {
  // With an initial value of false, a flag now true passes the finished test and fails the
  // untouched one. A task with some flags moved and some not fails both, while one with no counted
  // flags passes both.
  for (const TaskHub::Flags& group : task.flags) {
    if (!counts(group.counts, forDone)) continue;
    for (bool* f : group.flags)
      if ((*f != group.initial) != forDone) return false;
  }
  return true;
}

using Ring = std::shared_ptr<const std::vector<TaskHub::PulseStep>>;

// Each step starts the next from its closing callback, wrapping round: in a ring of three, step 2
// leads to step 0. The callback holds the shared pointer, which keeps the steps alive after
// pulseRing returns.
void pulseStep(const Ring& ring, size_t i) {
  const TaskHub::PulseStep& step = (*ring)[i];
  // The factors multiply this resting scale, and the second scaleTo returns the node to it.
  const float bx = step.designScaled ? sx() : 1, by = step.designScaled ? sy() : 1;
  eng::Action* once = eng::sequence({eng::scaleTo(step.seconds, step.factor.x * bx, step.factor.y * by),
                                     eng::scaleTo(step.seconds, bx, by)});
  step.node->runAction(eng::sequence({eng::repeat(once, uint32_t(step.times)),
                                      eng::call([ring, i] { pulseStep(ring, (i + 1) % ring->size()); })}));
}

}  // namespace

bool TaskHub::isFinished(size_t task) const { return allFlags(tasks.at(task), true); }
bool TaskHub::isUntouched(size_t task) const { return allFlags(tasks.at(task), false); }

// Looks at the stored finished marks, not the flags, so read must run first to bring them up to
// date. An empty task list counts as finished.
bool TaskHub::allFinished() const {
  for (const Task& task : tasks)
    if (!*task.finished) return false;
  return true;
}

int TaskHub::read() {
  done_ = 0;
  for (size_t i = 0; i < tasks.size(); ++i) {
    if (!isFinished(i)) continue;
    Task& task = tasks[i];
    // A pulse still running would overwrite the scale set below.
    task.hotspot->stopAllActions();
    switch (task.gone) {
      case Gone::ShrunkHidden: task.hotspot->setScale(0); task.hotspot->setVisible(false); break;
      case Gone::ShrunkTransparent: task.hotspot->setScale(0); task.hotspot->setOpacity(0); break;
      case Gone::Hidden: task.hotspot->setVisible(false); break;
    }
    for (const CleanPicture& c : task.clean) {
      if (c.scale > 0) c.node->setScale(c.scale);
      else c.node->setVisible(true);
    }
    ++done_;
    // Called once per finished task with the count so far: a step of 25 and three finished tasks
    // give 25, 50 and 75.
    addBar();
    *task.finished = true;
    // The celebrated mark lives outside the hub and keeps later reads from repeating the burst and
    // sound until resetRoom clears it.
    if (!*task.celebrated) {
      *task.celebrated = true;
      if (task.doneBurst) task.doneBurst->setVisible(true);
      eng::Audio::get().play("sub screen particle.mp3");
    }
  }
  return done_;
}

eng::ProgressBar* TaskHub::addBar() {
  // When no bar comes back, the earlier one stays the current bar.
  if (auto* bar = addTaskBar(layer_, barAt_, double(done_) * double(barStep_))) bar_ = bar;
  return bar_;
}

bool TaskHub::openAt(Vec2 p, OpenRule rule) {
  if (rule == OpenRule::LastOpenableOnce && opened_) return false;
  Task* chosen = nullptr;
  for (size_t i = 0; i < tasks.size(); ++i) {
    Task& task = tasks[i];
    bool hit = false;
    // The hotspot's own box counts only when the task lists no areas.
    if (task.areas.empty()) hit = task.hotspot->boundingBox().contains(p);
    for (eng::Node* area : task.areas) hit = hit || area->boundingBox().contains(p);
    if (!hit || !isUntouched(i)) continue;
    chosen = &task;
    // If tasks 0 and 2 both match, FirstOpenable stops at 0; the other rule runs on and ends with
    // 2.
    if (rule == OpenRule::FirstOpenable) break;
  }
  if (!chosen) return false;
  open(*chosen);
  return true;
}

void TaskHub::open(Task& task) {
  opened_ = true;
  eng::Director::get().replaceScene(task.scene());
  eng::Audio::get().stop(roomVoice_);
  eng::Audio::get().stop(finishVoice_);
  layer_->unscheduleAll();
  layer_->stopAllActions();
  if (task.openBurst) task.openBurst->setVisible(true);
  eng::Audio::get().play("object particle.mp3");
}

void TaskHub::resetRoom() {
  for (Task& task : tasks) {
    for (const Flags& group : task.flags)
      for (bool* f : group.flags) *f = group.initial;
    *task.finished = false;
    *task.celebrated = false;
  }
}

// The flags are reset at once, but move runs only after the 0.2 s button squeeze. Stopping the
// button's actions first keeps an older pulse from fighting that squeeze.
void TaskHub::press(eng::Node* button, SceneInput& input, std::function<void()> move) {
  resetRoom();
  stopForPress(layer_, input);
  button->stopAllActions();
  button->runAction(eng::sequence({eng::scaleTo(0.1, 0.9f), eng::scaleTo(0.1, 1.0f),
                                   eng::call([move = std::move(move)] { move(); })}));
}

void TaskHub::pulseRing(std::vector<PulseStep> steps) {
  // An empty ring has no step 0 to read and would make the wrap-round divide by zero.
  if (steps.empty()) return;
  pulseStep(std::make_shared<const std::vector<PulseStep>>(std::move(steps)), 0);
}

void TaskHub::roomDirty(const char* voice) { roomVoice_ = eng::Audio::get().play(voice); }

// Does not check allFinished itself, so the caller decides when the room is done. The completed
// mark is set in memory and the key is flushed to the store before the leading-on node starts to
// pulse.
void TaskHub::finish(const Finish& f) {
  finishVoice_ = eng::Audio::get().play(f.voice);
  addBurst(layer_, f.burst, f.burstAt, {1, 1}, Shown::Yes);
  eng::Audio::get().play(f.sound);
  *f.completed = true;
  eng::KeyValueStore::get().setInt(f.key, f.value);
  eng::KeyValueStore::get().flush();
  f.leadsOn->runAction(pulseForever(1.1f, 1, 1, 0.25f));
}
