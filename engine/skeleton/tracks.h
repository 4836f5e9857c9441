#pragma once
// Animation tracks of one skeleton node: which animation each track plays at a given time.
//
// Times are the node's animation clock (seconds, time-scaled). Every entry gets its start time
// when it is queued, by the rule in skeleton.h; a queued entry never starts before the call that
// queued it, so a delay counted from an entry that started long ago starts at once instead of
// being skipped. A track without a current entry still holds the pose of the entry it last
// played (ended, or frozen where it was cleared), so bones stay where they were.
#include <deque>
#include <optional>
#include <vector>

namespace eng {

struct TrackEntry {
  int animation = -1;
  bool loop = false;
  double start = 0;
  float duration = 0;
};

struct Track {
  std::optional<TrackEntry> current;
  std::deque<TrackEntry> queued;       // starts ascending
  struct Held { int animation = -1; float time = 0; };
  std::optional<Held> held;            // pose kept after the track emptied
};

class Tracks {
 public:
  static constexpr int kMaxTracks = 32;
  static constexpr double kEpsilon = 1e-6;

  void set(int track, const TrackEntry& e, double now);
  // Returns the start time chosen for the entry.
  double add(int track, TrackEntry e, float delay, double now);
  void clear(int track, double now);
  void clearAll(double now);
  void forgetHeld();                   // emptied tracks stop holding their last pose
  void update(double now);             // start due entries, end finished ones
  const Track* track(int i) const;
  int count() const { return int(tracks_.size()); }

  // The animation time of what a track shows now: its current entry, else what it holds.
  // False when the track shows nothing.
  bool shown(int i, double now, int& animation, float& time) const;
  static float entryTime(const TrackEntry& e, double now);

 private:
  Track& at(int track);
  std::vector<Track> tracks_;
};

}  // namespace eng
