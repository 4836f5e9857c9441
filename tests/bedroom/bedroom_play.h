#pragma once
// Playing the bedroom chain the way a child does: touches at layer points and whole frames of
// time. The first three scenes are squeezed to X 0.8 about the window centre, so their layer
// points go to the screen through squeezed(); the floor is not squeezed.
//
// The places come from the scenes' own tables and the stand-in sizes of
// assets/standins/bedroom.tsv. A checkpoint test reads the stamp nearest the move's previous
// point, so a stroke wipes the place it leaves: each chore ends with one more move.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/types.h"
#include "engine/platform/trace.h"
#include "engine/testing/driver.h"
#include "levels/bedroom/BedRoom_RoomClean4.h"
#include "levels/bedroom/BedRoom_RoomObject1.h"
#include "levels/bedroom/BedRoom_TableClean3.h"
#include "levels/bedroom/BedRoom_WindowClean2.h"
#include "state/globals.h"

namespace bedroom_test {

using eng::Vec2;
using eng::testing::squeezed;

// --- navigation (layer points) --------------------------------------------------------------------
inline constexpr Vec2 kLevelSqueezed{50 - 127.6f, 720};
inline constexpr Vec2 kFirstSubNext{980 + 127.6f, 540};
inline constexpr Vec2 kSubNextSqueezed{980 + 127.6f, 630};
inline constexpr Vec2 kSubPreviousSqueezed{50 - 127.6f, 630};
inline constexpr Vec2 kFloorLevel{50, 720};
inline constexpr Vec2 kFloorSubPrevious{50, 630};

// --- the tools (layer points) ---------------------------------------------------------------------
inline constexpr Vec2 kBottle{370, 225};
inline constexpr Vec2 kProbe{75, 80};           // the spray probe from the finger
inline constexpr Vec2 kWindowTowel{150, 282};   // after it slides in
inline constexpr Vec2 kTowelLift{0, 40};        // towel and stamp from the finger
inline constexpr Vec2 kTableTowel{133, 501};
inline constexpr Vec2 kVacuum{821, 257};
inline constexpr Vec2 kVacuumRest{690, 199};
inline constexpr Vec2 kVacuumGrip{900, 350};    // on the machine, its stamp on no checkpoint
inline constexpr Vec2 kNozzle{-5, -170};        // the vacuum's stamp from the finger

// The level screen's fifth icon (layer point of the squeezed level screen).
inline constexpr Vec2 kLevel5Icon{842, 434};

// A finger over a scene's layer: squeezes the points when the layer is squeezed.
class Finger {
 public:
  Finger(eng::testing::Driver& d, bool squeezedLayer, int id = 0)
      : d_(d), squeezed_(squeezedLayer), id_(id) {}
  Vec2 screen(Vec2 layerPoint) const { return squeezed_ ? squeezed(layerPoint) : layerPoint; }
  void down(Vec2 p) { d_.down(screen(p), id_); }
  void move(Vec2 p) { d_.move(screen(p), id_); }
  void up(Vec2 p) { d_.up(screen(p), id_); }
  void cancel(Vec2 p) { d_.cancel(screen(p), id_); }
  void tap(Vec2 p) { d_.tap(screen(p), id_); }
  void moveThrough(const std::vector<Vec2>& points) {
    for (Vec2 p : points) move(p);
  }

 private:
  eng::testing::Driver& d_;
  bool squeezed_;
  int id_;
};

// The finger places that put a tool's stamp (finger + offset) on each of the points.
inline std::vector<Vec2> fingersFor(const Vec2* points, size_t n, Vec2 offset) {
  std::vector<Vec2> out;
  for (size_t i = 0; i < n; ++i) out.push_back(points[i] - offset);
  return out;
}

// Where the finger holds thing k (1..5) when it snaps onto its outline.
inline Vec2 placingFinger(int k) {
  const auto& t = BedRoom_RoomObject1::kThingTable[k - 1];
  return {t.outline.x + t.lift.x, t.outline.y - t.lift.y};
}

// Takes thing k at its home and drags it in twelve moves to `to`; the finger stays down.
inline void dragThing(eng::testing::Driver& d, int k, Vec2 to) {
  Finger f(d, true);
  const Vec2 home = BedRoom_RoomObject1::kThingTable[k - 1].home;
  f.down(home);
  for (int i = 1; i <= 12; ++i) f.move(home + (to - home) * (i / 12.0f));
}

// --- each chore, played from a moment its tool can be taken ------------------------------------------

// Puts all five things in place, one after another (touch is off for 1 s after each).
inline void playPlacements(eng::testing::Driver& d) {
  for (int k = 1; k <= 5; ++k) {
    dragThing(d, k, placingFinger(k));
    Finger(d, true).up(placingFinger(k));
    d.advance(1.05);
  }
}

// Sprays the first `spots` spots in order, one per move (35 ends the stage).
inline void playSpray(eng::testing::Driver& d, int spots = BedRoom_WindowClean2::kSprayed) {
  Finger f(d, true);
  f.down(kBottle);
  f.moveThrough(fingersFor(BedRoom_WindowClean2::kSpotPlaces, size_t(spots), kProbe));
  f.up(BedRoom_WindowClean2::kSpotPlaces[spots - 1] - kProbe);
}

// Wipes the first `spots` spots in order (40 ends the level's chores).
inline void playWipe(eng::testing::Driver& d, int spots = BedRoom_WindowClean2::kWiped) {
  Finger f(d, true);
  f.down(kWindowTowel);
  auto path = fingersFor(BedRoom_WindowClean2::kSpotPlaces, size_t(spots), kTowelLift);
  path.push_back(path.front());   // the last spot is tested on the move that leaves it
  f.moveThrough(path);
  f.up(path.back());
}

inline void playTable(eng::testing::Driver& d, int points = BedRoom_TableClean3::kWiped) {
  Finger f(d, true);
  f.down(kTableTowel);
  auto path = fingersFor(BedRoom_TableClean3::kCheckpointPlaces, size_t(points), kTowelLift);
  path.push_back(path.front());
  f.moveThrough(path);
  f.up(path.back());
}

inline void playFloor(eng::testing::Driver& d, int points = BedRoom_RoomClean4::kCleaned,
                      Vec2 pick = kVacuumGrip) {
  Finger f(d, false);
  f.down(pick);
  auto path = fingersFor(BedRoom_RoomClean4::kCheckpointPlaces, size_t(points), kNozzle);
  path.push_back(path.front());
  f.moveThrough(path);
  f.up(path.back());
}

inline double timeOfPlay(const eng::testing::Driver& d, const std::string& file) {
  for (const auto& e : d.events("sound"))
    if (e.fields.size() >= 3 && e.fields[0] == "play" && e.fields[2] == file) return e.time;
  return -1;
}

inline int playCount(const eng::testing::Driver& d, const std::string& file) {
  int n = 0;
  for (const auto& e : d.events("sound"))
    if (e.fields.size() >= 3 && e.fields[0] == "play" && e.fields[2] == file) ++n;
  return n;
}

// One bedroom scene built directly (no launch) with the phone layout the launch would set.
template <class Scene>
struct Built {
  eng::testing::Driver d;
  Scene* view = nullptr;
  double start = 0;
  explicit Built(eng::testing::DriverOptions o = {}) : d(o) {
    isIphone5 = true;
    I5_Width = 44;
    d.runScene(Scene::scene());
    view = dynamic_cast<Scene*>(d.layer());
    start = d.time() - 1.0 / 60;   // runScene has run the first frame
  }
  double elapsed() const { return d.time() - start; }
  void until(double seconds) {
    while (elapsed() < seconds - 1e-9) d.frames(1);
  }
  // Waits for touch to come on (1.0 s after the scene entered).
  void ready() {
    while (!view->sceneFrame().input.touch->isEnabled() && elapsed() < 3) d.frames(1);
  }
};

}  // namespace bedroom_test
