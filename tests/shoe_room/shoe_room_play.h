#pragma once
// Playing the shoe and sofa room the way a child does (tests/support/task_room.h): touches at
// layer points and whole frames of time. All three layers are squeezed to X 0.8 about the window
// centre, so every layer point goes to the screen through squeezed().
//
// The places come from the scenes' tables and the stand-in sizes of
// assets/standins/shoe_room.tsv: a left shoe is 120 x 160, an item 70 x 70 (item 8 64 x 110).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/types.h"
#include "engine/testing/driver.h"
#include "levels/shoe_room/shoes_view.h"
#include "levels/shoe_room/sofa_cleanview.h"
#include "state/globals.h"
#include "state/shoe_room_flags.h"
#include "tests/support/task_room.h"

namespace shoe_room_test {

using eng::Vec2;
using eng::testing::squeezed;
using testsupport::bars;
using testsupport::Built;
using testsupport::changes;
using testsupport::Finger;
using testsupport::pathThrough;
using testsupport::playedAt;
using testsupport::sceneOrder;
using testsupport::timesPlayed;

// --- the hub (layer points) ----------------------------------------------------------------------
inline constexpr Vec2 kShoesHotspot{852, 300};
inline constexpr Vec2 kSofaHotspot{385, 330};
inline constexpr Vec2 kHubLevel{45 - 127.6f, 723};     // on screen at x 36.3
inline constexpr Vec2 kHubSubNext{979 + 127.6f, 644};  // on screen at x 987.7
// The level screen's sixth icon (its layer is squeezed too).
inline constexpr Vec2 kLevel6Icon{855, 208};
inline constexpr Vec2 kBookRoomLevel = kHubLevel;     // the book room hub's Level button, alike

// --- the tasks (layer points) --------------------------------------------------------------------
inline constexpr Vec2 kBackArrow{45 - 127.6f, 706};
inline constexpr float kLift = 75;   // the carried thing sits this far above the finger

// The finger's way from a left shoe at `home` to its partner on the rack, so that the shoe's box
// never holds another right shoe's place: the first move flicks the finger down to y 150 (the
// shoe, 75 above it, clears the lowest row), then it slides out to the side of the rack, up to
// the partner's row and in, level with it. The pair is made on the way in.
inline std::vector<Vec2> pairingPath(Vec2 home, Vec2 partner) {
  const float side = partner.x < 575 ? 250 : 850;
  const float row = partner.y - kLift;
  const Vec2 low{home.x, 150};
  std::vector<Vec2> path = {low};
  for (Vec2 p : pathThrough({low, {side, 150}, {side, row}, {partner.x, row}})) path.push_back(p);
  return path;
}

// The finger's way from an item's home until the item's centre lies on its bin's mouth.
inline std::vector<Vec2> dropPath(Vec2 home, sofa_cleanview::Bin bin) {
  const eng::Rect m = sofa_cleanview::mouthOf(bin);
  const Vec2 mouth{m.origin.x + m.size.width / 2, m.origin.y + m.size.height / 2};
  return pathThrough({home, {mouth.x, mouth.y - kLift}});
}

// Pairs one colour from wherever its left shoe lives now.
inline void pairShoe(eng::testing::Driver& d, const shoes_view* view, int colour) {
  Finger f(d);
  const Vec2 home = view->home(colour);
  const auto path = pairingPath(home, shoes_view::rackPoint(colour));
  f.down(home);
  f.moveThrough(path);
  f.up(path.back());
}

// Drops one item (1 .. 13) into its own bin.
inline void dropItem(eng::testing::Driver& d, const sofa_cleanview* view, int k) {
  Finger f(d);
  const auto path = dropPath(view->home(k), sofa_cleanview::binFor(k));
  f.down(view->home(k));
  f.moveThrough(path);
  f.up(path.back());
}

// The task flags as a child's progress would leave them.
inline void setShoeFlags(bool v) {
  for (bool* f : kShoeFlags) *f = v;
}
inline void setSofaFlags(bool v) {
  for (bool* f : kSofaFlags) *f = v;
}

}  // namespace shoe_room_test
