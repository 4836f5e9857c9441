#include "engine/schedule/scheduler.h"

namespace eng {

struct Scheduler::Impl {};

Scheduler& Scheduler::get() {
  static Scheduler* s = new Scheduler();
  return *s;
}
Scheduler::Impl* Scheduler::impl() { static Impl* i = new Impl(); return i; }

void Scheduler::schedule(Node*, const TimerKey&, std::function<void(float)>, double, uint32_t, double) {}
void Scheduler::scheduleOnce(Node*, const TimerKey&, std::function<void(float)>, double) {}
void Scheduler::unschedule(Node*, const TimerKey&) {}
void Scheduler::unscheduleAll(Node*) {}
bool Scheduler::isScheduled(const Node*, const TimerKey&) const { return false; }
void Scheduler::scheduleUpdate(Node*) {}
void Scheduler::unscheduleUpdate(Node*) {}
bool Scheduler::hasUpdate(const Node*) const { return false; }
void Scheduler::addAnimated(Node*) {}
void Scheduler::removeAnimated(Node*) {}
void Scheduler::pauseTarget(Node*) {}
void Scheduler::resumeTarget(Node*) {}
void Scheduler::tick(double, float) {}
std::vector<TimerInfo> Scheduler::timers(const Node*) const { return {}; }
void Scheduler::reset() {}

}  // namespace eng
