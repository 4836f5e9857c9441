/*
 * Works out which animation a track plays and at what time within it, against a clock the caller
 * passes in. set() starts an entry at once and add() queues one at a computed start; both then run
 * update(), which moves due entries from the queue to current and turns a finished one into a held
 * pose. shown() reads the outcome without changing it, so it is as fresh as the last update().
 */
#include "engine/skeleton/tracks.h"

#include <algorithm>
#include <cmath>

namespace eng {

// Grows the list to reach the index, which can move the tracks and invalidate pointers handed out
// by track().
Track& Tracks::at(int track) {
  if (size_t(track) >= tracks_.size()) tracks_.resize(size_t(track) + 1);
  return tracks_[size_t(track)];
}

const Track* Tracks::track(int i) const {
  return i >= 0 && size_t(i) < tracks_.size() ? &tracks_[size_t(i)] : nullptr;
}

// Started at 2 with duration 1.5, time 6 gives 1.0 when looping (4 wrapped) and 1.5 when not
// (clamped).
float Tracks::entryTime(const TrackEntry& e, double now) {
  double t = std::max(0.0, now - e.start);
  if (e.duration <= 0) return 0;
  if (e.loop) return float(std::fmod(t, double(e.duration)));
  return float(std::min(t, double(e.duration)));
}

void Tracks::set(int track, const TrackEntry& e, double now) {
  Track& t = at(track);
  t.queued.clear();
  t.held.reset();
  t.current = e;
  t.current->start = now;
  update(now);
}

double Tracks::add(int track, TrackEntry e, float delay, double now) {
  if (!(delay > 0)) delay = 0;   // negative (and NaN) delays act as 0
  Track& t = at(track);
  const TrackEntry* last = !t.queued.empty() ? &t.queued.back() : t.current ? &*t.current : nullptr;
  bool lastIsCurrent = t.queued.empty() && t.current;
  if (last && lastIsCurrent && !last->loop && now >= last->start + last->duration - kEpsilon &&
      last->duration > 0)
    last = nullptr;  // its entry has ended: as on an empty track
  double start;
  if (!last) {
    start = now + delay;
  } else if (delay > 0) {
    start = last->start + delay;                 // cuts the previous entry
  } else if (last->duration <= 0) {
    start = last->start;
  } else if (!last->loop || !lastIsCurrent) {
    start = last->start + last->duration;        // its end, or the end of its first cycle
  } else {
    // The end of the cycle in progress: the new entry is next right away.
    double cycles = std::floor((now - last->start) / last->duration + kEpsilon) + 1;
    // From start 10 with duration 2, now 15 gives floor(2.5) + 1 = 3 cycles, so 16. The epsilon
    // makes a clock a hair short of a cycle's end count as past it.
    start = last->start + cycles * last->duration;
  }
  e.start = std::max(start, now);
  t.queued.push_back(e);
  update(now);
  return e.start;
}

void Tracks::clear(int track, double now) {
  if (track < 0 || size_t(track) >= tracks_.size()) return;
  Track& t = tracks_[size_t(track)];
  // A track that is already empty keeps the pose it holds.
  if (t.current) t.held = Track::Held{t.current->animation, entryTime(*t.current, now)};
  t.current.reset();
  t.queued.clear();
}

void Tracks::clearAll(double now) {
  for (int i = 0; i < count(); ++i) clear(i, now);
}

void Tracks::forgetHeld() {
  for (Track& t : tracks_) t.held.reset();
}

void Tracks::update(double now) {
  for (Track& t : tracks_) {
    // After a long step several entries may be due: the last of them wins and the earlier ones are
    // passed over.
    while (!t.queued.empty() && t.queued.front().start <= now + kEpsilon) {
      t.current = t.queued.front();
      t.queued.pop_front();
      t.held.reset();
    }
    // With a successor queued, a finished entry stays current, clamped to its last pose, until
    // that one starts.
    if (t.current && !t.current->loop && t.queued.empty() &&
        now >= t.current->start + t.current->duration - kEpsilon) {
      t.held = Track::Held{t.current->animation, t.current->duration};
      t.current.reset();
    }
  }
}

bool Tracks::shown(int i, double now, int& animation, float& time) const {
  const Track* t = track(i);
  if (!t) return false;
  if (t->current) {
    animation = t->current->animation;
    time = entryTime(*t->current, now);
    return true;
  }
  if (t->held) {
    animation = t->held->animation;
    time = t->held->time;
    return true;
  }
  return false;
}

}  // namespace eng
