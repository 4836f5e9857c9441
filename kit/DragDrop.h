#pragma once
// Drag and drop of pieces onto targets, the mechanic of the sorting and placing tasks. Scenes
// keep their own rules (what may be picked, what a drop does) and pass them in; this keeps the
// held piece, its home and how it follows the finger.
//
//   DragDrop drag(this);                       // points are in this node's space
//   drag.add(book, 3);                         // home = where the book is now
//   onBegan:  if (drag.pick(p, canPick) >= 0) ...
//   onMoved:  drag.follow(p);
//   onEnded:  if (drag.dropsOn(shelf->boundingBox(), DropTest::BoxMeetsBox)) place(...);
//             else drag.returnHome(0.3);
//
// Pieces are tested in the order they were added (the first match wins) unless
// PickOrder::Topmost (the one drawn last) or PickOrder::LastAdded (the last match) is asked for.
// A pick stops all the piece's actions, or only those under one tag (stopOnPickOnly), so an
// effect the scene starts on the piece at the pick runs on. Follow keeps the grab offset unless
// asked to centre.
#include <functional>
#include <vector>

#include "engine/core/types.h"

namespace eng { class Node; }

enum class DropTest {
  BoxMeetsBox,     // the piece's bounding box meets the target rectangle
  CentreInside,    // the piece's position lies in the target rectangle
};

enum class PickOrder { AsAdded, Topmost, LastAdded };
enum class Grip { KeepOffset, Centre };

class DragDrop {
 public:
  struct Piece {
    eng::Node* node = nullptr;
    int id = 0;
    eng::Vec2 home;
  };

  explicit DragDrop(eng::Node* space = nullptr) : space_(space) {}

  void add(eng::Node* node, int id);
  void setHome(int id, eng::Vec2 home);
  const std::vector<Piece>& pieces() const { return pieces_; }

  // The id of the piece picked at `p` (in the space's coordinates), or −1. A piece is pickable
  // when its box holds the point, it is visible and canPick(id) agrees.
  int pick(eng::Vec2 p, const std::function<bool(int)>& canPick = {},
           PickOrder order = PickOrder::AsAdded, Grip grip = Grip::KeepOffset);
  void follow(eng::Vec2 p);
  // From now on a pick stops only the piece's actions under `actionTag` (a piece caught while it
  // still drops in stops dropping and keeps the rest).
  void stopOnPickOnly(int actionTag) { pickStopTag_ = actionTag; }
  // From now on the held piece follows at p + offset (a piece held off the finger by a fixed
  // lift, whatever the grip at the pick).
  void setGrip(eng::Vec2 offset) { offset_ = offset; }
  bool dropsOn(const eng::Rect& target, DropTest test) const;
  // Glides the held piece home in `seconds` (0: at once) and lets it go.
  void returnHome(float seconds);
  void release() { held_ = -1; }

  int held() const { return held_; }
  eng::Node* heldNode() const;

 private:
  eng::Node* space_;
  std::vector<Piece> pieces_;
  int held_ = -1;           // index into pieces_
  eng::Vec2 offset_;
  int pickStopTag_ = -1;    // -1: a pick stops all the piece's actions
};
