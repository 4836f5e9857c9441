/*
 * Lets a finger pick up one registered piece, move it and either drop it or send it home. pick
 * sets the held index and the grab offset, which follow, dropsOn and returnHome then use through
 * heldNode, so without a held piece they do nothing or answer false.
 */
#include "kit/DragDrop.h"

#include "engine/actions/action.h"
#include "engine/scene/node.h"

using namespace eng;

void DragDrop::add(Node* node, int id) {
  // The home is the position at this moment, so place the piece first or call setHome afterwards.
  if (node) pieces_.push_back({node, id, node->position()});
}

void DragDrop::setHome(int id, Vec2 home) {
  for (Piece& p : pieces_)
    if (p.id == id) p.home = home;
}

int DragDrop::pick(Vec2 p, const std::function<bool(int)>& canPick, PickOrder order, Grip grip) {
  // Cleared first, so a pick that finds nothing also lets go of the previous piece.
  held_ = -1;
  int best = -1;
  for (size_t i = 0; i < pieces_.size(); ++i) {
    const Piece& piece = pieces_[i];
    if (!piece.node->isVisible() || !piece.node->boundingBox().contains(p)) continue;
    if (canPick && !canPick(piece.id)) continue;
    if (order == PickOrder::AsAdded) {
      best = int(i);
      break;
    }
    if (order == PickOrder::LastAdded || best < 0) {
      best = int(i);
      continue;
    }
    // Topmost: the later of two siblings in draw order (higher z, then later arrival).
    Node* a = pieces_[size_t(best)].node;
    Node* b = piece.node;
    if (a->parent() == b->parent()) {
      for (Node* n : a->parent()->childrenInDrawOrder()) {
        if (n == a) { best = int(i); break; }   // b comes later
        if (n == b) break;
      }
    } else if (b->localZOrder() >= a->localZOrder()) {
      // Under different parents only the pieces' own z-orders are compared, and a tie goes to the
      // one added later.
      best = int(i);
    }
  }
  if (best < 0) return -1;
  held_ = best;
  Node* n = pieces_[size_t(best)].node;
  if (pickStopTag_ < 0) n->stopAllActions();
  else n->stopActionByTag(pickStopTag_);
  // A piece at (300, 200) grabbed at (310, 190) gets the offset (-10, 10), so a finger at (400,
  // 300) puts it at (390, 310).
  offset_ = grip == Grip::Centre ? Vec2() : n->position() - p;
  return pieces_[size_t(best)].id;
}

void DragDrop::follow(Vec2 p) {
  if (Node* n = heldNode()) n->setPosition(p + offset_);
}

bool DragDrop::dropsOn(const Rect& target, DropTest test) const {
  Node* n = heldNode();
  if (!n) return false;
  if (test == DropTest::CentreInside) return target.contains(n->position());
  return n->boundingBox().intersects(target);
}

void DragDrop::returnHome(float seconds) {
  Node* n = heldNode();
  if (!n) return;
  const Vec2 home = pieces_[size_t(held_)].home;
  if (seconds <= 0)
    n->setPosition(home);
  else
    n->runAction(moveTo(seconds, home));
  // Let go at once, even while the glide still runs, so later follow calls cannot pull on the
  // piece.
  held_ = -1;
}

Node* DragDrop::heldNode() const {
  return held_ >= 0 && size_t(held_) < pieces_.size() ? pieces_[size_t(held_)].node : nullptr;
}
