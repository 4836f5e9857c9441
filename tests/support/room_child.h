#pragma once
// The random child of the level 6 rooms' random-input runs: taps, drags along a few legs (lifted,
// lifted elsewhere or cancelled), two fingers ended in any order, back keys and other keys,
// background and foreground, fingers that never lift, waits, and now and then a "knowing" drag
// the room supplies (a thing taken where it goes). `hotSpots(layer)` gives the screen points
// worth touching more often than chance in the scene now running; every input runs one frame.
//
// playTheRoom(child, inputs, ...) is the runs' common loop and what it checks after each input.
#include <cstdint>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/core/types.h"
#include "engine/testing/driver.h"

namespace testsupport {

class RoomChild {
 public:
  using Spots = std::function<std::vector<eng::Vec2>(eng::Node* layer)>;
  using Knowing = std::function<void(RoomChild&)>;

  RoomChild(eng::testing::Driver& d, uint32_t seed, Spots hotSpots, Knowing knowingDrag)
      : d(d), rng_(seed), hotSpots_(std::move(hotSpots)), knowing_(std::move(knowingDrag)) {}

  eng::Vec2 point() {
    if (d.layer() != layer_) {
      layer_ = d.layer();
      spots_ = hotSpots_(layer_);
    }
    if (!chance(3) && !spots_.empty())
      return spots_[pick(spots_.size())] + eng::Vec2(float(pick(41)) - 20, float(pick(41)) - 20);
    return {float(pick(1025)), float(pick(769))};
  }

  void act() {
    switch (pick(14)) {
      case 0: case 1: d.tap(point(), int(pick(3))); break;
      case 2: case 3: case 4: case 5: {   // a drag along a few legs, lifted or cancelled
        eng::Vec2 at = point();
        const int id = int(pick(2));
        d.down(at, id);
        const int legs = 1 + int(pick(4));
        for (int leg = 0; leg < legs; ++leg) {
          const eng::Vec2 to = point();
          const int steps = 1 + int(pick(6));
          for (int i = 1; i <= steps; ++i) d.move(at + (to - at) * (float(i) / float(steps)), id);
          at = to;
        }
        if (chance(6)) d.cancel(at, id);
        else d.up(chance(4) ? point() : at, id);
        break;
      }
      case 6: {   // two fingers, one of them perhaps carrying, ended in any order
        const eng::Vec2 a = point(), b = point();
        d.down(a, 0);
        d.move(a + eng::Vec2(0, -30), 0);
        d.down(b, 1);
        d.move(point(), 1);
        d.move(a + eng::Vec2(10, -60), 0);
        if (chance(2)) { d.up(b, 1); d.up(a, 0); }
        else d.touches(chance(2) ? 2 : 3, {{0, a}, {1, b}});
        break;
      }
      case 7: if (chance(3)) d.key(chance(2) ? 6 : 30); else knowing_(*this); break;
      case 11: case 12: knowing_(*this); break;
      case 8: if (chance(3)) { d.background(); d.frames(int(pick(5))); d.foreground(); } break;
      case 9: d.down(point(), 2); break;          // a finger that may never come up
      case 10: d.frames(int(pick(90))); break;    // the child waits
      default: d.frames(1); break;
    }
  }

  // The knowing drag's common end: down at `from`, along `path` (now and then stopped half-way),
  // then lifted or cancelled; points in the layer, squeezed by `squeeze` onto the screen.
  void drag(eng::Vec2 from, const std::vector<eng::Vec2>& path, float squeeze = 0.8f) {
    const int id = int(pick(2));
    d.down(eng::testing::squeezed(from, squeeze), id);
    const size_t stop = chance(3) ? pick(path.size()) : path.size() - 1;
    for (size_t i = 0; i <= stop; ++i) d.move(eng::testing::squeezed(path[i], squeeze), id);
    if (chance(5)) d.cancel(eng::testing::squeezed(path[stop], squeeze), id);
    else d.up(eng::testing::squeezed(path[stop], squeeze), id);
  }

  uint32_t pick(size_t n) { return uint32_t(rng_() % n); }
  bool chance(int oneIn) { return pick(size_t(oneIn)) == 0; }

  eng::testing::Driver& d;

 private:
  std::mt19937 rng_;
  Spots hotSpots_;
  Knowing knowing_;
  eng::Node* layer_ = nullptr;
  std::vector<eng::Vec2> spots_;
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
