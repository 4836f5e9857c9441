// The action phase: top-level actions in order of starting, driven from absolute clock time.
#include "engine/actions/runner.h"

#include <algorithm>

#include "engine/actions/action.h"
#include "engine/core/clock.h"
#include "engine/core/internal.h"
#include "engine/platform/log.h"
#include "engine/scene/node.h"

namespace eng::detail {

// Owned by records_ and deleted only in compact() or reset(). Progress is not counted up: while
// running it is the clock time minus begin, and while paused it is pausedElapsed.
struct ActionRunner::Record {
  Node* target = nullptr;
  Retained<Action> action;
  double begin = 0;          // clock time the action counts from
  double pausedElapsed = 0;  // progress kept while the node is off the running tree
  bool paused = false;
  bool started = false;
  bool dead = false;
};

ActionRunner& ActionRunner::get() {
  static ActionRunner* r = new ActionRunner();  // outlives every node
  return *r;
}

void ActionRunner::add(Node* target, Action* a) {
  if (!target || !a) return;
  // The object itself may be listed once only, whatever its target, because an action holds its
  // own progress. Running it on two nodes takes a clone.
  for (Record* r : records_)
    if (!r->dead && r->action.get() == a) {
      logEngine("runAction: the action is already running; ignored");
      return;
    }
  auto* r = new Record();
  r->target = target;
  r->action = a;
  r->begin = Clock::now();
  // On a node that is not running the action waits with a pausedElapsed of 0, so it begins from
  // zero once resumed.
  r->paused = !target->isRunning();
  records_.push_back(r);
}

ActionRunner::Record* ActionRunner::find(const Node* target, const Action* a) const {
  for (Record* r : records_)
    if (!r->dead && r->target == target && r->action.get() == a) return r;
  return nullptr;
}

// Only marks the record. Callers may be in the middle of a loop over records_ and tick() holds raw
// pointers, so removal is left to compact().
void ActionRunner::kill(Record* r) {
  if (r->dead) return;
  r->dead = true;
  if (r == current_) currentAborted_ = true;
  dirty_ = true;
}

void ActionRunner::stopAll(Node* target) {
  for (Record* r : records_)
    if (!r->dead && r->target == target) kill(r);
}

void ActionRunner::stop(Node* target, Action* a) {
  Record* r = find(target, a);
  if (!r) return;
  // The record is killed before the stop step runs, so call-backs already see the action as gone;
  // this reference keeps it alive meanwhile. An action that never started gets no stop step.
  Retained<Action> keep(a);
  bool started = r->started;
  kill(r);
  if (started) a->stop();
}

void ActionRunner::stopByTag(Node* target, int tag) {
  for (Record* r : records_)
    if (!r->dead && r->target == target && r->action->tag() == tag) {
      stop(target, r->action.get());
      // Only the first match in starting order is stopped. Returning at once also matters because
      // the stop step may change records_ under this loop.
      return;
    }
}

Action* ActionRunner::byTag(const Node* target, int tag) const {
  for (Record* r : records_)
    if (!r->dead && r->target == target && r->action->tag() == tag) return r->action.get();
  return nullptr;
}

int ActionRunner::count(const Node* target) const {
  int n = 0;
  for (Record* r : records_)
    if (!r->dead && r->target == target) ++n;
  return n;
}

std::vector<Action*> ActionRunner::of(const Node* target) const {
  std::vector<Action*> v;
  for (Record* r : records_)
    if (!r->dead && r->target == target) v.push_back(r->action.get());
  return v;
}

void ActionRunner::pauseTarget(Node* target) {
  double now = Clock::now();
  for (Record* r : records_)
    if (!r->dead && r->target == target && !r->paused) {
      r->paused = true;
      r->pausedElapsed = std::max(now - r->begin, 0.0);
    }
}

void ActionRunner::resumeTarget(Node* target) {
  double now = Clock::now();
  for (Record* r : records_)
    if (!r->dead && r->target == target && r->paused) {
      r->paused = false;
      // Moves begin so that the time spent paused does not count: begun at 10, paused at 12 and
      // resumed at 20, it now begins at 18 and is 3 seconds in at 21.
      r->begin = now - r->pausedElapsed;
    }
}

void ActionRunner::removeTarget(Node* target) { stopAll(target); }

void ActionRunner::tick(double now) {
  // Only actions begun before this frame's time advance: those started in phases 3-4 of this
  // frame first move next frame.
  std::vector<Record*> list = records_;
  // Call-backs may add or kill actions during the loop. The copied list keeps the iteration valid,
  // and this flag holds back compact() so that no listed record is deleted.
  ticking_ = true;
  for (Record* r : list) {
    if (r->dead || r->paused || !(r->begin < now - 1e-9)) continue;
    Retained<Action> a = r->action;
    CallbackScope scope(r->target);
    current_ = r;
    currentAborted_ = false;
    if (!r->started) {
      r->started = true;
      a->startWith(r->target);
    }
    bool done = false;
    // The start just above may itself have stopped the action, in which case it gets no step.
    if (!r->dead) done = a->step(now - r->begin);
    // Cleared before the kill() below, so an ordinary finish does not raise the
    // stopped-from-inside flag.
    current_ = nullptr;
    currentAborted_ = false;
    if (r->dead) continue;  // stopped from inside: gone, without stop steps
    if (done) {
      // Marked dead before its stop step, so a call-back there no longer finds or counts this
      // action.
      kill(r);
      a->stop();
    }
  }
  ticking_ = false;
  compact();
}

void ActionRunner::compact() {
  if (!dirty_ || ticking_) return;
  dirty_ = false;
  std::vector<Record*> dead;
  // Stable, because the order of starting is also the order of stepping.
  auto keep = std::stable_partition(records_.begin(), records_.end(), [](Record* r) { return !r->dead; });
  dead.assign(keep, records_.end());
  // Dead records leave the list before any is deleted, so code run by a released action never
  // meets a dangling pointer in it.
  records_.erase(keep, records_.end());
  for (Record* r : dead) delete r;  // may release the last reference to an action
}

void ActionRunner::reset() {
  std::vector<Record*> all;
  all.swap(records_);
  for (Record* r : all) delete r;
  current_ = nullptr;
  currentAborted_ = false;
  dirty_ = false;
}

}  // namespace eng::detail
