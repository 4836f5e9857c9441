#pragma once
// Checkpoints: hidden markers laid over the dirt and counted when the eraser stamp covers them.
// A set is built in one of two forms: hidden sprites (whose live boxes are tested, and which a
// scene may also move or run actions on), or plain rectangles with no picture at all, for
// scenes whose checkpoints are only boxes.
// The scenes' rules differ on purpose, so each is a named operation here:
// - flagMeeting: a checkpoint whose box meets the stamp's box gets its flag (once); a step that
//   needs every checkpoint asks allFlagged(). The flags are the record; the sprites stay put.
// - countHeld: a checkpoint whose position lies inside the stamp's box and that is still hidden
//   is counted, then shown and parked at once, so its visibility is the only record (it is never
//   seen, being far off screen). Steps compare the count with their own threshold. Sprite form
//   only (a rectangle has no visibility to keep the record in).
// - countAndPark: a checkpoint whose position lies inside the stamp's box is counted and moved
//   to the scene's own park place, staying hidden: its place is the only record, and a stage
//   start lays the set out again (layOut) to count it anew. Sprite form only.
// - firstMeeting: only the first checkpoint (in order) whose box meets the stamp's box, for
//   steps that count at most one per move event; the scene decides what becomes of it (shown,
//   moved away). Among::Hidden skips the ones already shown (sprite form).
// - flagFirstMeeting: the first checkpoint (in order) whose box meets the stamp's box and that is
//   not flagged yet gets its flag: at most one per call, and one that was flagged never stands
//   in the way of the next.
// - countAndShrink: a checkpoint whose box meets the stamp's box and whose scale is not 0 is
//   counted and shrunk to scale 0, so its scale is the only record, and restoreScale arms the set
//   again. The stamp's box is read afresh for every checkpoint: a count that parks the stamp (a
//   step ends on it) leaves the rest of the set uncounted. Sprite form only.
// DirtPoints is the point-list variant: at most the first covered point (in list order) is
// wiped per call.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/types.h"

namespace eng {
class Node;
class Sprite;
}  // namespace eng

class CheckpointSet {
 public:
  static constexpr eng::Vec2 kParked{100000, 100000};

  // One hidden sprite of `picture` per place, scaled `scale`, added to `parent` at z.
  void build(eng::Node* parent, const std::string& picture, const eng::Vec2* places, size_t count,
             float scale, int z);
  void build(eng::Node* parent, const std::string& picture, const eng::Vec2* places, size_t count,
             eng::Vec2 scaleXY, int z);   // scaled on each axis on its own
  // Rectangles only: one `size` box per lower left corner, in the stamp's space. No sprites.
  void buildBoxes(const eng::Vec2* corners, size_t count, eng::Size size);
  size_t size() const { return flags_.size(); }
  eng::Sprite* at(size_t i) const { return sprites_[i]; }   // sprite form only
  eng::Rect box(size_t i) const;

  // Flags every checkpoint whose box meets `stampBox`; onMeet(i) runs for each of them, flagged
  // before or not. Returns the number of flags set now.
  size_t flagMeeting(const eng::Rect& stampBox, const std::function<void(size_t)>& onMeet = {});
  bool isFlagged(size_t i) const { return flags_[i]; }
  size_t flaggedCount() const;
  bool allFlagged() const { return flaggedCount() == flags_.size(); }
  void clearFlags();

  // The index of the first checkpoint whose box meets `stampBox`, or −1. Changes nothing.
  enum class Among { All, Hidden };
  int firstMeeting(const eng::Rect& stampBox, Among among = Among::All) const;
  // The index of the first unflagged checkpoint whose box meets `stampBox`, now flagged, or −1.
  int flagFirstMeeting(const eng::Rect& stampBox);

  // Counts, in order, the hidden checkpoints whose position lies in `stampBox`: onCount(i) runs,
  // then the checkpoint is shown and parked. Returns how many this call counted.
  int countHeld(const eng::Rect& stampBox, const std::function<void(size_t)>& onCount = {});

  // Counts, in order, the checkpoints whose position lies in `stampBox`: onCount(i) runs, then
  // the checkpoint moves to `park`. Returns how many this call counted.
  int countAndPark(const eng::Rect& stampBox, eng::Vec2 park,
                   const std::function<void(size_t)>& onCount = {});
  // Counts, in order, the checkpoints of scale other than 0 whose box meets `stamp`'s box as it
  // stands then: the checkpoint is shrunk to 0, then onCount(i) runs. Returns how many.
  int countAndShrink(const eng::Node& stamp, const std::function<void(size_t)>& onCount = {});
  void restoreScale(float scale);   // every checkpoint counts again

  // The first `count` checkpoints go to `places` again, hidden; the others wait at `waiting`.
  void layOut(const eng::Vec2* places, size_t count, eng::Vec2 waiting);

 private:
  std::vector<eng::Sprite*> sprites_;   // owned by the node tree; empty in the rectangle form
  std::vector<eng::Rect> boxes_;        // the rectangle form's boxes
  std::vector<bool> flags_;
};

class DirtPoints {
 public:
  void assign(std::vector<eng::Vec2> points) { points_ = std::move(points); }
  size_t size() const { return points_.size(); }
  const std::vector<eng::Vec2>& points() const { return points_; }
  // Removes the first point lying inside `box` (the ones after it move up); true when one went.
  bool wipeFirstInside(const eng::Rect& box);

 private:
  std::vector<eng::Vec2> points_;
};
