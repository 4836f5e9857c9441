#pragma once
// The finger that carries a scene's tool (or the item it drags). One finger carries one tool:
// - take(touch) at the pick: from then on only that finger's moves, release and cancel reach
//   the scene (SceneInput passes the others by), so another finger neither moves the tool nor
//   drops it.
// - busy() in the scene's began handler, after its navigation buttons and before any pick, loop
//   or page press: while a tool is carried another finger can still press Level or an arrow,
//   and nothing else.
// - The tool is put down when its finger lifts or is cancelled (SceneInput drops it after the
//   scene's handler ran), when the scene's touch listener goes off, or when the scene calls
//   drop() because the tool left the finger on its own (a finished step).
// Scenes whose fingers work together on purpose simply never call take().
#include <climits>

#include "engine/input/input.h"

class Carrier {
 public:
  void take(const eng::Touch& t) { finger_ = t.id; }
  void drop() { finger_ = kNone; }
  bool busy() const { return finger_ != kNone; }
  bool carries(const eng::Touch& t) const { return busy() && t.id == finger_; }
  // The touch may reach the scene: nothing is carried, or this is the carrying finger.
  bool admits(const eng::Touch& t) const { return !busy() || t.id == finger_; }

 private:
  static constexpr int kNone = INT_MIN;
  int finger_ = kNone;
};
