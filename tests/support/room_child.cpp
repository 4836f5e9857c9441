/*
 * Runs the child's inputs one by one and compares each layer's progress with the last seen. A
 * failed ASSERT ends only this function, so the caller carries on after it.
 */
#include "tests/support/room_child.h"

#include <gtest/gtest.h>

#include "engine/core/director.h"

namespace testsupport {

void playTheRoom(RoomChild& child, int inputs, const std::set<std::string>& room,
                 const std::set<std::string>& elsewhere,
                 const std::function<RoomProgress(eng::Node*)>& progressOf,
                 const std::function<eng::Scene*()>& hub) {
  eng::testing::Driver& d = child.d;
  eng::Node* visited = d.layer();
  int last = progressOf(visited).count;
  for (int i = 0; i < inputs; ++i) {
    child.act();
    if (eng::Director::get().isTransitionRunning()) continue;
    const std::string cls = d.layerClass();
    ASSERT_TRUE(room.count(cls) || elsewhere.count(cls)) << "input " << i << ": " << cls;
    eng::Node* layer = d.layer();
    const RoomProgress p = progressOf(layer);
    // A new layer sets its own baseline: going from 5 placements to a fresh layer's 0 is no loss.
    if (layer != visited) {
      visited = layer;
      last = p.count;
    }
    ASSERT_GE(p.count, last) << cls << " input " << i;
    // A count of -1 means no task here, so flags may then claim up to 99.
    ASSERT_LE(p.flagged, p.count < 0 ? 99 : p.count) << cls << " input " << i << ": a flag ran ahead";
    last = p.count;
    if (elsewhere.count(cls)) {   // a button led away: back into the room
      d.frames(30);
      d.runScene(hub());
      visited = d.layer();
      last = -1;
    }
  }
}

}  // namespace testsupport
