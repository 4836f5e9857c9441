#pragma once
// The scheduler: one-shot and repeating member call-backs on a node, and per-frame updates.
//
// Rules the game relies on:
// - Timers are keyed by (node, TimerKey). Scheduling an existing key sets it up again: new
//   delay, interval and count, the wait counted from the new request, its place among same-time
//   timers renewed; there is never a second entry. scheduleUpdate() while on changes nothing.
// - A one-shot's entry is removed just before its call-back runs, so scheduling the same key
//   inside the call installs a fresh entry that survives.
// - A timer fires in the first frame whose clock time T ≥ due − 1e-6 s. A repeating timer fires
//   as often as it is due within one frame (each call gets the interval as dt); interval 0 means
//   once per frame. Unscheduling or re-scheduling it inside its call drops the remaining
//   catch-ups of that frame. Delays and intervals below 0 act as 0.
// - Timer phase order in a frame: skeleton nodes and particle emitters advance (creation order),
//   then per-frame updates (registration order), then all due firings in due-time order, ties by
//   (re)scheduling order.
// - Timers of nodes off the running tree wait with their remaining time and resume on enter; a
//   build's timers therefore count from the enter (through a transition: the transition start).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/schedule/timer_key.h"

namespace eng {

class Node;

struct TimerInfo {            // for tests
  TimerKey key;
  double remaining = 0;       // seconds until the next firing
  double interval = 0;
  uint32_t repeatsLeft = 0;   // kRepeatForever for endless timers
  bool once = false;
};

class Scheduler {
 public:
  static Scheduler& get();

  void schedule(Node* target, const TimerKey& key, std::function<void(float)> fn, double interval,
                uint32_t repeat, double delay);
  void scheduleOnce(Node* target, const TimerKey& key, std::function<void(float)> fn, double delay);
  void unschedule(Node* target, const TimerKey& key);
  void unscheduleAll(Node* target);       // its timers and its update; actions untouched
  bool isScheduled(const Node* target, const TimerKey& key) const;
  void scheduleUpdate(Node* target);
  void unscheduleUpdate(Node* target);
  bool hasUpdate(const Node* target) const;

  // Skeleton nodes and emitters register here to advance at the start of the timer phase.
  void addAnimated(Node* n);
  void removeAnimated(Node* n);

  void pauseTarget(Node* target);         // node left the running tree
  void resumeTarget(Node* target);        // node joined it again

  // The timer phase of one frame: `now` is this frame's clock time, dt the frame step.
  void tick(double now, float dt);

  std::vector<TimerInfo> timers(const Node* target) const;
  void reset();                           // a new process

 private:
  Scheduler() = default;
  struct Impl;
  Impl* impl();
};

}  // namespace eng
