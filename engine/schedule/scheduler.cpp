/*
 * Keeps the timers, per-frame updates and animated nodes of the whole program and runs them in
 * that reverse order from tick(). Each timer holds either a clock time when it is due or, while
 * its node is off the running tree, the time it still has to wait; pauseTarget() and
 * resumeTarget() convert between the two. Callbacks may schedule, cancel or pause freely during a
 * tick, because removed timers and updates are only marked dead and are freed once the tick ends.
 * A version number per timer tells the firing loop which of its queued items are out of date.
 */
#include "engine/schedule/scheduler.h"

#include <algorithm>
#include <memory>
#include <queue>
#include <unordered_map>

#include "engine/core/clock.h"
#include "engine/core/internal.h"
#include "engine/scene/node.h"

namespace eng {

namespace {

constexpr double kDueSlack = 1e-6;  // a timer is due when T ≥ due − slack

struct Entry {
  Node* target = nullptr;
  TimerKey key;
  // Shared so that tick() can hold the function through the call even if the callback replaces it.
  std::shared_ptr<std::function<void(float)>> fn;
  double interval = 0;
  double firstWait = 0;     // what a one-shot passes as dt
  bool once = false;
  bool forever = false;
  // 64 bits wide, so repeat + 1 cannot wrap to 0 for the largest 32-bit repeat.
  uint64_t callsLeft = 0;
  double due = 0;           // clock time of the next firing (while not paused)
  double remaining = 0;     // time left while paused (node off the running tree)
  bool paused = false;
  bool dead = false;
  uint64_t seq = 0;         // (re)scheduling order: the tie-break among equal due times
  uint64_t version = 0;     // bumped whenever the entry changes, so stale heap items are skipped
  uint64_t noFireTick = 0;  // armed inside this timer phase: fires from the next frame on
};

struct UpdateEntry {
  Node* node;
  bool dead;
};

// A snapshot of an entry at the time it was queued. The heap cannot reorder items in place, so a
// changed entry is recognised by its newer version.
struct HeapItem {
  double due;
  uint64_t seq;
  Entry* e;
  uint64_t version;
  bool operator>(const HeapItem& o) const { return due != o.due ? due > o.due : seq > o.seq; }
};

}  // namespace

struct Scheduler::Impl {
  // Owns the entries; byTarget and the heap borrow plain pointers. Each entry is allocated on its
  // own, so those pointers stay valid when this vector grows.
  std::vector<std::unique_ptr<Entry>> entries;
  std::unordered_map<const Node*, std::vector<Entry*>> byTarget;
  std::vector<UpdateEntry> updates;
  std::vector<Node*> animated;   // sorted by creation serial
  uint64_t seq = 0, tick = 0;
  bool inTick = false;
  size_t deadCount = 0;

  Entry* find(const Node* t, const TimerKey& k) const {
    auto it = byTarget.find(t);
    if (it == byTarget.end()) return nullptr;
    for (Entry* e : it->second)
      if (e->key == k) return e;
    return nullptr;
  }

  // Takes the entry out of byTarget at once, so find() no longer sees it and the same key can get
  // a fresh entry. The memory stays until compact(), because the heap of a running tick may still
  // point to it.
  void kill(Entry* e) {
    if (e->dead) return;
    e->dead = true;
    ++e->version;
    ++deadCount;
    auto it = byTarget.find(e->target);
    if (it != byTarget.end()) {
      auto& v = it->second;
      v.erase(std::remove(v.begin(), v.end(), e), v.end());
      if (v.empty()) byTarget.erase(it);
    }
    if (!inTick) compact();
  }

  // Must not run during the tick's loops, which hold entry pointers and an index into updates.
  // deadCount covers both lists.
  void compact() {
    if (deadCount == 0) return;
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [](const std::unique_ptr<Entry>& e) { return e->dead; }),
                  entries.end());
    deadCount = 0;
    updates.erase(std::remove_if(updates.begin(), updates.end(),
                                 [](const UpdateEntry& u) { return u.dead; }),
                  updates.end());
  }

  // Sets an entry up (again): the wait counts from now, the tie-break number is renewed.
  void arm(Entry* e, double wait) {
    e->seq = ++seq;
    ++e->version;
    // The value 0 blocks nothing, since tick() raises the counter to at least 1 before comparing.
    e->noFireTick = inTick ? tick : 0;
    if (e->target->isRunning()) {
      e->paused = false;
      e->due = Clock::now() + wait;
    } else {
      e->paused = true;
      e->remaining = wait;
    }
  }

  Entry* entryFor(Node* t, const TimerKey& k, std::function<void(float)> fn) {
    Entry* e = find(t, k);
    if (!e) {
      entries.push_back(std::make_unique<Entry>());
      e = entries.back().get();
      e->target = t;
      e->key = k;
      byTarget[t].push_back(e);
    }
    // A new function object replaces the pointer, so a callback that reschedules its own key does
    // not destroy itself while running.
    e->fn = std::make_shared<std::function<void(float)>>(std::move(fn));
    return e;
  }
};

Scheduler& Scheduler::get() {
  static Scheduler* s = new Scheduler();  // outlives every node
  return *s;
}

Scheduler::Impl* Scheduler::impl() {
  static Impl* i = new Impl();
  return i;
}

void Scheduler::schedule(Node* target, const TimerKey& key, std::function<void(float)> fn,
                         double interval, uint32_t repeat, double delay) {
  if (!target) return;
  Impl* m = impl();
  interval = std::max(interval, 0.0);
  delay = std::max(delay, 0.0);
  Entry* e = m->entryFor(target, key, std::move(fn));
  e->once = false;
  e->interval = interval;
  e->forever = repeat == kRepeatForever;
  e->callsLeft = uint64_t(repeat) + 1;
  // Without a delay the first call comes after one interval. With interval 0.5 and delay 2, calls
  // fall due at 2, 2.5, 3 and so on after scheduling.
  e->firstWait = delay > 0 ? delay : interval;
  m->arm(e, e->firstWait);
}

void Scheduler::scheduleOnce(Node* target, const TimerKey& key, std::function<void(float)> fn,
                             double delay) {
  if (!target) return;
  Impl* m = impl();
  delay = std::max(delay, 0.0);
  Entry* e = m->entryFor(target, key, std::move(fn));
  e->once = true;
  e->interval = 0;
  e->forever = false;
  e->callsLeft = 1;
  e->firstWait = delay;
  m->arm(e, delay);
}

void Scheduler::unschedule(Node* target, const TimerKey& key) {
  Impl* m = impl();
  if (Entry* e = m->find(target, key)) m->kill(e);
}

void Scheduler::unscheduleAll(Node* target) {
  Impl* m = impl();
  auto it = m->byTarget.find(target);
  if (it != m->byTarget.end()) {
    // kill() shrinks this list and erases it when it becomes empty, so the loop needs a copy.
    std::vector<Entry*> v = it->second;
    for (Entry* e : v) m->kill(e);
  }
  unscheduleUpdate(target);
}

bool Scheduler::isScheduled(const Node* target, const TimerKey& key) const {
  return const_cast<Scheduler*>(this)->impl()->find(target, key) != nullptr;
}

void Scheduler::scheduleUpdate(Node* target) {
  // A second registration is ignored and the node keeps its place in the order.
  if (!target || hasUpdate(target)) return;
  impl()->updates.push_back({target, false});
}

void Scheduler::unscheduleUpdate(Node* target) {
  Impl* m = impl();
  for (auto& u : m->updates)
    if (u.node == target && !u.dead) {
      // Marked and not erased, so that the indices used by a running tick stay valid.
      u.dead = true;
      ++m->deadCount;
    }
  if (!m->inTick) m->compact();
}

bool Scheduler::hasUpdate(const Node* target) const {
  for (auto& u : const_cast<Scheduler*>(this)->impl()->updates)
    if (u.node == target && !u.dead) return true;
  return false;
}

void Scheduler::addAnimated(Node* n) {
  if (!n) return;
  auto& v = impl()->animated;
  if (std::find(v.begin(), v.end(), n) != v.end()) return;
  // Inserting by serial keeps the list in creation order, whatever the order of registration.
  auto pos = std::upper_bound(v.begin(), v.end(), n, [](const Node* a, const Node* b) {
    return a->creationSerial() < b->creationSerial();
  });
  v.insert(pos, n);
}

void Scheduler::removeAnimated(Node* n) {
  auto& v = impl()->animated;
  v.erase(std::remove(v.begin(), v.end(), n), v.end());
}

void Scheduler::pauseTarget(Node* target) {
  Impl* m = impl();
  auto it = m->byTarget.find(target);
  if (it == m->byTarget.end()) return;
  double now = Clock::now();
  for (Entry* e : it->second) {
    if (e->paused) continue;
    e->paused = true;
    // A timer due at 12 and paused at 10 keeps 2; resumed at 50, it falls due at 52. An overdue
    // one keeps 0. The new version makes its queued heap item stale.
    e->remaining = std::max(e->due - now, 0.0);
    ++e->version;
  }
}

void Scheduler::resumeTarget(Node* target) {
  Impl* m = impl();
  auto it = m->byTarget.find(target);
  if (it == m->byTarget.end()) return;
  double now = Clock::now();
  for (Entry* e : it->second) {
    if (!e->paused) continue;
    e->paused = false;
    e->due = now + e->remaining;
    // A timer resumed during a tick waits for a later tick, even if no time remains.
    e->noFireTick = m->inTick ? m->tick : 0;
    ++e->version;
  }
}

void Scheduler::tick(double now, float dt) {
  Impl* m = impl();
  m->inTick = true;
  ++m->tick;

  // (a) skeletons and emitters, so bones and particles are current for later readers.
  std::vector<Node*> animated = m->animated;
  for (Node* n : animated) {
    // An earlier advance() may have destroyed this node. Its destructor takes it off the live
    // list, so the lookup must come before the pointer is used.
    if (std::find(m->animated.begin(), m->animated.end(), n) == m->animated.end()) continue;
    if (!n->isRunning()) continue;
    Retained<Node> keep(n);
    n->advance(dt);
  }

  // (b) per-frame updates in registration order.
  size_t updateCount = m->updates.size();
  for (size_t i = 0; i < updateCount && i < m->updates.size(); ++i) {
    // Copied because update() may register another node and make the vector move its elements.
    UpdateEntry u = m->updates[i];
    if (u.dead || !u.node->isRunning()) continue;
    detail::CallbackScope scope(u.node);
    u.node->update(dt);
  }

  // (c) due firings by due time, ties by (re)scheduling order.
  std::priority_queue<HeapItem, std::vector<HeapItem>, std::greater<HeapItem>> heap;
  auto eligible = [&](const Entry* e) {
    return !e->dead && !e->paused && e->noFireTick != m->tick && e->due <= now + kDueSlack;
  };
  for (auto& e : m->entries)
    if (eligible(e.get())) heap.push({e->due, e->seq, e.get(), e->version});
  while (!heap.empty()) {
    HeapItem it = heap.top();
    heap.pop();
    Entry* e = it.e;
    // Skips items whose entry was killed, paused or set up again by an earlier callback.
    if (e->version != it.version || !eligible(e)) continue;
    Node* target = e->target;
    auto fn = e->fn;
    float arg;
    if (e->once || (!e->forever && e->callsLeft <= 1)) {
      // Removed before the call, so the call may schedule the same key afresh.
      arg = float(e->once ? e->firstWait : (e->interval > 0 ? e->interval : dt));
      m->kill(e);
    } else {
      if (!e->forever) --e->callsLeft;
      arg = float(e->interval > 0 ? e->interval : dt);
      ++e->version;
      if (e->interval > 0) {
        // Counting from the old due time avoids drift and makes up missed calls. With interval 0.1
        // and a tick at 0.25, the calls due at 0.1 and 0.2 both run in this tick and the next is
        // due at 0.3. Going back through the heap keeps them in time order with other timers.
        e->due += e->interval;
      } else {
        e->due = now;
        e->noFireTick = m->tick;  // interval 0: once per frame
      }
      if (eligible(e)) heap.push({e->due, e->seq, e, e->version});
    }
    detail::CallbackScope scope(target);
    (*fn)(arg);
  }

  m->inTick = false;
  m->compact();
}

std::vector<TimerInfo> Scheduler::timers(const Node* target) const {
  std::vector<TimerInfo> out;
  Impl* m = const_cast<Scheduler*>(this)->impl();
  auto it = m->byTarget.find(target);
  if (it == m->byTarget.end()) return out;
  double now = Clock::now();
  for (const Entry* e : it->second) {
    TimerInfo i;
    i.key = e->key;
    i.remaining = e->paused ? e->remaining : std::max(e->due - now, 0.0);
    i.interval = e->interval;
    // A live entry has at least one call left, so the subtraction cannot wrap.
    i.repeatsLeft = e->forever ? kRepeatForever : uint32_t(e->callsLeft - 1);
    i.once = e->once;
    out.push_back(i);
  }
  return out;
}

// Drops all registrations without running callbacks. The nodes are not told, so they have to
// schedule again.
void Scheduler::reset() {
  Impl* m = impl();
  m->entries.clear();
  m->byTarget.clear();
  m->updates.clear();
  m->animated.clear();
  m->seq = m->tick = 0;
  m->inTick = false;
  m->deadCount = 0;
}

}  // namespace eng
