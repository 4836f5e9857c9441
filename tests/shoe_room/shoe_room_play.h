#pragma once
// Playing the shoe and sofa room the way a child does: touches at layer points and whole frames
// of time. All three layers are squeezed to X 0.8 about the window centre, so every layer point
// goes to the screen through squeezed(). Each driver input call runs one frame.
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

namespace shoe_room_test {

using eng::Vec2;
using eng::testing::squeezed;

// --- the hub (layer points) ----------------------------------------------------------------------
inline constexpr Vec2 kShoesHotspot{852, 300};
inline constexpr Vec2 kSofaHotspot{385, 330};
inline constexpr Vec2 kHubLevel{45 - 127.6f, 723};     // on screen at x 36.3
inline constexpr Vec2 kHubSubNext{979 + 127.6f, 644};  // on screen at x 987.7
// The level screen's sixth icon (its layer is squeezed too).
inline constexpr Vec2 kLevel6Icon{855, 208};
inline constexpr Vec2 kStandInLevel{80, 690};          // the book room stand-in (not squeezed)

// --- the tasks (layer points) --------------------------------------------------------------------
inline constexpr Vec2 kBackArrow{45 - 127.6f, 706};
inline constexpr float kLift = 75;   // the carried thing sits this far above the finger

// A finger in a squeezed layer.
class Finger {
 public:
  explicit Finger(eng::testing::Driver& d, int id = 0) : d_(d), id_(id) {}
  void down(Vec2 p) { d_.down(squeezed(p), id_); }
  void move(Vec2 p) { d_.move(squeezed(p), id_); }
  void up(Vec2 p) { d_.up(squeezed(p), id_); }
  void cancel(Vec2 p) { d_.cancel(squeezed(p), id_); }
  void tap(Vec2 p) { d_.tap(squeezed(p), id_); }
  // One move event per point.
  void moveThrough(const std::vector<Vec2>& points) {
    for (Vec2 p : points) move(p);
  }

 private:
  eng::testing::Driver& d_;
  int id_;
};

// The points of a path through `corners`, no step longer than `step` (the first corner left out).
inline std::vector<Vec2> pathThrough(const std::vector<Vec2>& corners, float step = 25) {
  std::vector<Vec2> out;
  for (size_t i = 1; i < corners.size(); ++i) {
    const Vec2 a = corners[i - 1], b = corners[i];
    const float len = std::hypot(b.x - a.x, b.y - a.y);
    const int n = std::max(1, int(std::ceil(len / step)));
    for (int k = 1; k <= n; ++k) out.push_back(a + (b - a) * (float(k) / float(n)));
  }
  return out;
}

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

// One scene built directly (no launch) with the phone layout the launch sets. `before` runs in
// the fresh process just before the build (to leave the task flags as earlier visits would).
template <class Scene>
struct Built {
  eng::testing::Driver d;
  Scene* view = nullptr;
  double start = 0;
  explicit Built(const std::function<void()>& before = {}, eng::testing::DriverOptions o = {})
      : d(o) {
    isIphone5 = true;
    I5_Width = 44;
    if (before) before();
    d.runScene(Scene::scene());
    view = dynamic_cast<Scene*>(d.layer());
    start = d.time();   // the scene entered, and its timers started, in runScene's frame
  }
  double elapsed() const { return d.time() - start; }
  void until(double t) {
    while (elapsed() < t - 1e-9) d.frames(1);
  }
};

// The task flags as a child's progress would leave them.
inline void setShoeFlags(bool v) {
  for (bool* f : kShoeFlags) *f = v;
}
inline void setSofaFlags(bool v) {
  for (bool* f : kSofaFlags) *f = v;
}

// Changes of one kind, an event reported twice in one frame counted once.
inline std::vector<eng::TraceEvent> changes(const eng::testing::Driver& d, const std::string& kind) {
  std::vector<eng::TraceEvent> out;
  for (const auto& e : d.events(kind))
    if (out.empty() || out.back().frame != e.frame || out.back().details != e.details)
      out.push_back(e);
  return out;
}

// The layer classes the child saw, in order.
inline std::vector<std::string> sceneOrder(const eng::testing::Driver& d) {
  std::vector<std::string> out;
  for (const auto& e : changes(d, "scene"))
    if (out.empty() || out.back() != e.fields.at(0)) out.push_back(e.fields.at(0));
  return out;
}

// Clock time of the first play of `file` since the last clearEvents(), or −1.
inline double playedAt(const eng::testing::Driver& d, const std::string& file) {
  for (const auto& e : d.events("sound"))
    if (e.fields.size() >= 3 && e.fields[0] == "play" && e.fields[2] == file) return e.time;
  return -1;
}

// Sounds played since the last clearEvents(), as file names.
inline int timesPlayed(const eng::testing::Driver& d, const std::string& file) {
  int n = 0;
  for (const std::string& s : d.soundsPlayed()) n += s == file;
  return n;
}

}  // namespace shoe_room_test
