#pragma once
// Steering the road's sweeper truck the way a child does: one finger held on the screen, moved
// now and then, and whole frames of time. The layer is squeezed to X 0.8 about the window centre,
// so layer points go to the screen through squeezed().
//
// How a finger puts a brush on a patch: a drag turns the truck at once towards the finger's
// previous point and drives it to the finger in 5 s. So two moves, first a little way from the
// truck in the heading wanted, then to the place where that heading puts a brush's hit point on
// the patch, leave the truck standing there with the brush on the patch until it has faded.
// The truck's size comes from assets/standins/road.tsv (the sprite's own content size).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/types.h"
#include "engine/platform/trace.h"
#include "engine/render/sprite.h"
#include "engine/testing/driver.h"
#include "levels/road/Phase6_roadClean.h"
#include "state/globals.h"
#include "tests/support/built_scene.h"
#include "tests/support/level_screen.h"
#include "tests/support/shots.h"

namespace road_test {

using eng::Vec2;
using eng::testing::squeezed;

inline constexpr Vec2 kLevelButton{45 - 127.6f, 723};
inline constexpr double kFrame = 1.0 / 60;

using Road = Phase6_roadClean;

inline Vec2 patchPlace(int n) { return Road::kPatchPlaces[n - 1]; }

// The direction the truck points at `heading` (the picture points to −x at 0, clockwise).
inline Vec2 pointing(float heading) {
  const float r = heading * eng::kDegToRad;
  return {-std::cos(r), std::sin(r)};
}

// Where brush i cleans, from the truck's centre, at `heading`.
inline Vec2 brushFromCentre(const Road& road, int i, float heading) {
  const eng::Sprite* truck = road.truck();
  const eng::Size size = truck->contentSize();
  const Vec2 p = Road::kBrushPlaces[i] * 0.5f;
  const Vec2 scaled{(p.x - size.width / 2) * truck->scaleX(), (p.y - size.height / 2) * truck->scaleY()};
  return eng::Affine::rotateClockwise(heading).apply(scaled);
}

// One move of the plan: the heading, the point that sets it and where the truck then stands.
struct Step {
  int patch;
  float heading;
  Vec2 brushOn;   // where the truck's centre puts a brush on the patch
  int brush;
};

// Of the headings every 15°, the one that leaves the truck's centre deepest inside the drag
// area while a brush lies on the patch's centre.
inline Step stepFor(const Road& road, int n) {
  Step best{n, 0, {}, -1};
  float bestMargin = -1;
  const eng::Rect area = Road::kDragArea;
  for (int degrees = 0; degrees < 360; degrees += 15) {
    for (int i = 0; i < 2; ++i) {
      const Vec2 at = patchPlace(n) - brushFromCentre(road, i, float(degrees));
      const float margin = std::min({at.x - area.minX(), area.maxX() - at.x, at.y - area.minY(),
                                     area.maxY() - at.y});
      if (margin > bestMargin) {
        bestMargin = margin;
        best = {n, float(degrees), at, i};
      }
    }
  }
  return best;
}

class SteeringFinger {
 public:
  SteeringFinger(eng::testing::Driver& d, int id = 0) : d_(d), id_(id) {}
  void down(Vec2 p) { d_.down(squeezed(p), id_); at_ = p; }
  void move(Vec2 p) { d_.move(squeezed(p), id_); at_ = p; }
  void up() { d_.up(squeezed(at_), id_); }
  void cancel() { d_.cancel(squeezed(at_), id_); }
  void tap(Vec2 p) { d_.tap(squeezed(p), id_); at_ = p; }
  Vec2 at() const { return at_; }

  // Turns the truck (standing, or driving) to `step`'s heading and sends it to its place.
  void steer(const Road& road, const Step& step) {
    move(road.truck()->position() + pointing(step.heading) * 40);
    move(step.brushOn);
  }
  // Steers the truck onto patch n and holds it there until the patch is clean (false if it is
  // not within 7 s).
  bool clean(const Road& road, int n) {
    if (road.patchLeft(n) == 0) return true;
    steer(road, stepFor(road, n));
    for (int i = 0; i < 7 * 60 && road.patchLeft(n) > 0; ++i) d_.frames(1);
    return road.patchLeft(n) == 0;
  }

 private:
  eng::testing::Driver& d_;
  int id_;
  Vec2 at_;
};

// The road built directly, with the launch's phone layout, no pictures drawn.
struct Built : testsupport::Built<Road> {
  Built() : testsupport::Built<Road>(eng::testing::logicOnly()) {}
};

inline double playedAt(const eng::testing::Driver& d, const std::string& file) {
  for (const auto& e : d.events("sound"))
    if (e.fields.size() >= 3 && e.fields[0] == "play" && e.fields[2] == file) return e.time;
  return -1;
}

}  // namespace road_test
