#pragma once
// The random child of the level 6 rooms' random-input runs: the testing module's random child
// (taps, strokes, a carried tool among other fingers, several fingers, cancels, keys, background,
// fingers that never lift, waits) aimed at the room's hot spots, and now and then a "knowing"
// drag the room supplies (a thing taken where it goes). `hotSpots(layer)` gives the screen points
// worth touching more often than chance in the scene now running; every input runs one frame.
// At its end the child says how many events it sent.
//
// playTheRoom(child, inputs, ...) is the runs' common loop and what it checks after each input.
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/types.h"
#include "engine/testing/driver.h"
#include "engine/testing/monkey.h"
#include "tests/support/random_run.h"

namespace testsupport {

class RoomChild : public eng::testing::Monkey {
 public:
  using Spots = std::function<std::vector<eng::Vec2>(eng::Node* layer)>;
  using Knowing = std::function<void(RoomChild&)>;

  RoomChild(eng::testing::Driver& d, uint32_t seed, Spots hotSpots, Knowing knowingDrag)
      : Monkey(d, seed, aimAt(std::move(hotSpots))), d(d) {
    addGesture([this, knowing = std::move(knowingDrag)](Monkey&) { knowing(*this); }, 25);
  }
  ~RoomChild() { reportEvents(*this); }

  // The knowing drag's common end: down at `from`, along `path` (now and then stopped half-way),
  // then lifted or cancelled; points in the layer, squeezed by `squeeze` onto the screen.
  void drag(eng::Vec2 from, const std::vector<eng::Vec2>& path, float squeeze = 0.8f) {
    const int id = int(pick(2));
    down(eng::testing::squeezed(from, squeeze), id);
    const size_t stop = chance(3) ? pick(uint32_t(path.size())) : path.size() - 1;
    for (size_t i = 0; i <= stop; ++i) move(eng::testing::squeezed(path[i], squeeze), id);
    if (chance(5)) cancel(eng::testing::squeezed(path[stop], squeeze), id);
    else up(eng::testing::squeezed(path[stop], squeeze), id);
  }

  eng::testing::Driver& d;

 private:
  static eng::testing::MonkeyAim aimAt(Spots hotSpots) {
    eng::testing::MonkeyAim aim;
    aim.hotPercent = 67;
    aim.hotSpots = [spots = std::move(hotSpots)](eng::testing::Driver& d) { return spots(d.layer()); };
    return aim;
  }
};

// A task's progress a player would notice, and how much of it the room's flags claim.
struct RoomProgress {
  int count = -1;     // the task's placements, steps or drops; −1 in a hub and elsewhere
  int flagged = 0;    // what the flags say is done, in the same units
};

// `inputs` acts of the child. After each (while no transition runs) the running layer's class is
// one of `room` or `elsewhere`, within one visit of a layer its progress never shrinks, and its
// flags never claim more than it. Where a button led elsewhere the child is put back, half a
// second later, into a fresh `hub()`. A failure names the input and the layer.
void playTheRoom(RoomChild& child, int inputs, const std::set<std::string>& room,
                 const std::set<std::string>& elsewhere,
                 const std::function<RoomProgress(eng::Node*)>& progressOf,
                 const std::function<eng::Scene*()>& hub);

}  // namespace testsupport
