#pragma once
// Playing level 6's task rooms the way a child does: touches at layer points and whole frames of
// time. Every hub and task layer of these rooms is squeezed to X 0.8 about the window centre, so
// a layer point goes to the screen through squeezed(). Each driver input call runs one frame.
//
// - Finger: one finger in a squeezed layer, or one that is not (down, move, up, cancel, tap,
//   moveThrough).
// - pathThrough(corners, step): the move points along the corners, no step longer than `step`.
// - changes, sceneOrder, playedAt, bars: what the event log and the tree tell.
// - HubButton, expectLedWhereItSays: a hub button's row and the check that it led there.
// With them the rooms' tests take Built<Scene> (tests/support/built_scene.h, whose `before` sets
// the task flags in the fresh process) and timesPlayed (tests/support/scene_sounds.h).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/types.h"
#include "engine/render/progress_bar.h"
#include "engine/scene/node.h"
#include "engine/testing/driver.h"
#include "tests/support/built_scene.h"
#include "tests/support/scene_sounds.h"

namespace testsupport {

using eng::Vec2;
using eng::testing::squeezed;

class Finger {
 public:
  // `squeeze` 1 for a layer that is not squeezed.
  explicit Finger(eng::testing::Driver& d, int id = 0, float squeeze = 0.8f)
      : d_(d), id_(id), squeeze_(squeeze) {}
  void down(Vec2 p) { d_.down(screen(p), id_); }
  void move(Vec2 p) { d_.move(screen(p), id_); }
  void up(Vec2 p) { d_.up(screen(p), id_); }
  void cancel(Vec2 p) { d_.cancel(screen(p), id_); }
  void tap(Vec2 p) { d_.tap(screen(p), id_); }
  // One move event per point.
  void moveThrough(const std::vector<Vec2>& points) {
    for (Vec2 p : points) move(p);
  }

 private:
  Vec2 screen(Vec2 p) const { return squeezed(p, squeeze_); }
  eng::testing::Driver& d_;
  int id_;
  float squeeze_;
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

// The progress bars of the running scene, lowest first (each new one is drawn over the others).
inline std::vector<float> bars(const eng::testing::Driver& d) {
  std::vector<float> out;
  for (eng::Node* n : d.findAll([](eng::Node* n) { return n->className() == "ProgressBar"; }))
    out.push_back(static_cast<eng::ProgressBar*>(n)->percentage());
  return out;
}

// A hub's navigation button: where it stands, its picture, the scene it leads to, the transition
// on the way ("" for none) and whether an advertisement shows.
struct HubButton {
  const char* what;
  Vec2 at;
  const char* picture;
  const char* leadsTo;
  const char* transition;
  bool advertisement;
};

// Once the press has had its time: the scene it led to, by the transition and with the
// advertisement the button's row says.
inline void expectLedWhereItSays(const eng::testing::Driver& d, const HubButton& b) {
  EXPECT_EQ(d.layerClass(), b.leadsTo) << b.what;
  const auto t = changes(d, "transition");
  EXPECT_EQ(t.empty() ? "" : t[0].details, b.transition) << b.what;
  const auto hosts = d.hostMethods();
  EXPECT_EQ(!hosts.empty() && hosts[0] == "showInterstitialAd", b.advertisement) << b.what;
}

}  // namespace testsupport
