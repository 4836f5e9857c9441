// Tens of thousands of random inputs over the four bedroom scenes from fixed seeds: taps, drags,
// several fingers at once, cancels, back keys, background and foreground, in every stage.
// Nothing may crash (the sanitizer build runs the same), each scene's progress only moves
// forward, and the machine sound never plays on once its scene has gone or its tool is let go.
#include <gtest/gtest.h>

#include <random>

#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/platform/random.h"
#include "engine/render/sprite.h"
#include "tests/bedroom/bedroom_play.h"
#include "tests/support/scene_sounds.h"

namespace bedroom_test {
namespace {

// Places worth touching more often than chance would, per scene (screen points): the tools and
// things, the finger places that put each tool's stamp on its checkpoints, the buttons.
std::vector<Vec2> hotSpots(const std::string& cls) {
  std::vector<Vec2> out;
  auto add = [&](Vec2 p, bool sq) { out.push_back(sq ? squeezed(p) : p); };
  if (cls == "BedRoom_RoomObject1") {
    for (int k = 1; k <= 5; ++k) {
      add(BedRoom_RoomObject1::kThingTable[k - 1].home, true);
      add(placingFinger(k), true);
    }
    for (Vec2 p : {kFirstSubNext, kLevelSqueezed}) add(p, true);
  } else if (cls == "BedRoom_WindowClean2") {
    for (Vec2 p : {kBottle, kWindowTowel, kSubNextSqueezed, kSubPreviousSqueezed, kLevelSqueezed})
      add(p, true);
    for (Vec2 p : fingersFor(BedRoom_WindowClean2::kSpotPlaces, 41, kProbe)) add(p, true);
    for (Vec2 p : fingersFor(BedRoom_WindowClean2::kSpotPlaces, 41, kTowelLift)) add(p, true);
  } else if (cls == "BedRoom_TableClean3") {
    for (Vec2 p : {kTableTowel, kSubNextSqueezed, kSubPreviousSqueezed, kLevelSqueezed}) add(p, true);
    for (Vec2 p : fingersFor(BedRoom_TableClean3::kCheckpointPlaces, 70, kTowelLift)) add(p, true);
  } else {
    for (Vec2 p : {kVacuum, kVacuumRest, kFloorSubPrevious, kFloorLevel}) add(p, false);
    for (Vec2 p : fingersFor(BedRoom_RoomClean4::kCheckpointPlaces, 126, kNozzle)) add(p, false);
  }
  return out;
}

class RandomChild {
 public:
  RandomChild(eng::testing::Driver& d, uint32_t seed) : d_(d), rng_(seed) {}

  Vec2 point() {
    const std::string cls = d_.layerClass();
    if (cls != cls_) {
      cls_ = cls;
      spots_ = hotSpots(cls);
    }
    if (!chance(3) && !spots_.empty())
      return spots_[pick(spots_.size())] + Vec2(float(pick(21)) - 10, float(pick(21)) - 10);
    return {float(pick(1025)), float(pick(769))};
  }

  void act() {
    switch (pick(12)) {
      case 0: case 1: d_.tap(point(), int(pick(3))); break;
      case 2: case 3: case 4: case 5: {   // a stroke along random places
        Vec2 at = point();
        const int id = int(pick(2));
        d_.down(at, id);
        const int legs = 1 + int(pick(5));
        for (int leg = 0; leg < legs; ++leg) {
          const Vec2 to = point();
          const int steps = 1 + int(pick(4));
          for (int i = 1; i <= steps; ++i) d_.move(at + (to - at) * (float(i) / steps), id);
          at = to;
        }
        if (chance(4)) d_.move(at + Vec2(0.5f, 0), id);   // a move of one unit or less
        if (chance(6)) d_.cancel(at, id); else d_.up(at, id);
        break;
      }
      case 6: {   // two fingers, the second while the first may hold a tool
        const Vec2 a = point(), b = point();
        d_.down(a, 0);
        d_.move(a + Vec2(8, 5), 0);
        d_.down(b, 1);
        d_.move(point(), 1);
        d_.move(a + Vec2(16, 9), 0);
        if (chance(2)) { d_.up(b, 1); d_.up(a, 0); } else d_.touches(3, {{0, a}, {1, b}});
        break;
      }
      case 7: d_.backKey(); break;
      case 8: if (chance(3)) { d_.background(); d_.frames(int(pick(5))); d_.foreground(); } break;
      case 9: d_.down(point(), int(pick(3))); break;   // a finger that may never come up
      case 10: d_.frames(int(pick(40))); break;
      default: break;
    }
    d_.frames(int(pick(2)));
  }

 private:
  uint32_t pick(size_t n) { return uint32_t(rng_() % n); }
  bool chance(int oneIn) { return pick(size_t(oneIn)) == 0; }
  eng::testing::Driver& d_;
  std::mt19937 rng_;
  std::string cls_;
  std::vector<Vec2> spots_;
};

int countAt(const CheckpointSet& set, Vec2 place) {
  int n = 0;
  for (size_t i = 0; i < set.size(); ++i) n += int(set.at(i)->position() == place);
  return n;
}

// Progress a player would notice, as one number that may only grow within a visit.
int progressOf(eng::Node* layer) {
  const Vec2 wiped{1e13f, 1e6f};
  if (auto* room = dynamic_cast<BedRoom_RoomObject1*>(layer)) {
    int n = 0;
    for (int k = 1; k <= 5; ++k) n += int(room->isPlaced(k));
    return n;
  }
  if (auto* w = dynamic_cast<BedRoom_WindowClean2*>(layer)) {
    int shown = 0;
    for (size_t i = 0; i < w->spots().size(); ++i) shown += int(w->spots().at(i)->isVisible());
    const int gone = countAt(w->spots(), wiped) + countAt(w->spots(), {100000, 100000});
    return shown + 100 * gone;
  }
  if (auto* t = dynamic_cast<BedRoom_TableClean3*>(layer)) return countAt(t->checkpointSet(), wiped);
  if (auto* r = dynamic_cast<BedRoom_RoomClean4*>(layer)) return countAt(r->checkpointSet(), wiped);
  return -1;
}

// The machine sound plays only while the floor scene runs and its vacuum cleaner is held.
bool machinePlaysWrongly(eng::Node* layer) {
  auto* floor = dynamic_cast<BedRoom_RoomClean4*>(layer);
  const bool allowed = floor && floor->isToolHeld() && !eng::Director::get().isTransitionRunning();
  for (uint32_t id : eng::Audio::get().playing())
    if (eng::Audio::get().fileOf(id) == "vaccume cleaner.mp3" && !allowed) return true;
  return false;
}

eng::Scene* buildScene(int which) {
  switch (which % 4) {
    case 0: return BedRoom_RoomObject1::scene();
    case 1: return BedRoom_WindowClean2::scene();
    case 2: return BedRoom_TableClean3::scene();
    default: return BedRoom_RoomClean4::scene();
  }
}

// Where the child starts playing at random: a scene, and the chores already played in it.
enum class Start { Things, ThingsDone, Spray, Wipe, WindowClean, Table, TableClean, Floor, FloorClean };

int sceneOf(Start s) {
  switch (s) {
    case Start::Things: case Start::ThingsDone: return 0;
    case Start::Spray: case Start::Wipe: case Start::WindowClean: return 1;
    case Start::Table: case Start::TableClean: return 2;
    default: return 3;
  }
}

void playUpTo(eng::testing::Driver& d, Start s) {
  d.advance(1.1);
  switch (s) {
    case Start::ThingsDone: playPlacements(d); break;
    case Start::Wipe: playSpray(d); d.advance(1.6); break;
    case Start::WindowClean: playSpray(d); d.advance(1.6); playWipe(d); break;
    case Start::TableClean: playTable(d); break;
    case Start::FloorClean: playFloor(d); break;
    default: break;
  }
}

struct RandomRun {
  uint32_t seed;
  Start start;
  int inputs;
};

class BedroomRandomInput : public ::testing::TestWithParam<RandomRun> {
 protected:
  // Without pictures drawn: the logic is the same, and tens of thousands of inputs stay quick.
  static eng::testing::DriverOptions logicOnly() {
    eng::testing::DriverOptions o;
    o.graphics = false;
    return o;
  }
  eng::testing::Driver driver{logicOnly()};
};

TEST_P(BedroomRandomInput, NeverCrashesProgressOnlyMovesForwardAndNoMachineSoundOutlivesItsTool) {
  const RandomRun run = GetParam();
  isIphone5 = true;
  I5_Width = 44;
  eng::RandomControl::seedAll(run.seed);
  int next = sceneOf(run.start);
  driver.runScene(buildScene(next++));
  playUpTo(driver, run.start);
  RandomChild child(driver, run.seed);
  testsupport::LoopWatch loops;

  // Each visit's layer is marked, so a new one (along the chain or rebuilt) is told apart.
  int visit = 1;
  driver.layer()->setUserValue(visit);
  int last = progressOf(driver.layer());
  for (int i = 0; i < run.inputs; ++i) {
    child.act();
    eng::Node* layer = driver.layer();
    ASSERT_FALSE(machinePlaysWrongly(layer)) << driver.layerClass() << " input " << i;
    ASSERT_TRUE(loops.outlived().empty()) << "a loop outlived its scene: " << loops.outlived().front();
    const int progress = layer ? progressOf(layer) : -1;
    if (eng::Director::get().isTransitionRunning()) continue;
    if (progress >= 0) {
      if (layer->userValue() != visit) {
        layer->setUserValue(++visit);
        last = progress;
      }
      ASSERT_GE(progress, last) << driver.layerClass() << " input " << i;
      last = progress;
    } else {
      // The Level button led away (or the floor's arrow chain ran out): start the next scene.
      driver.frames(30);
      driver.runScene(buildScene(next++));
      driver.layer()->setUserValue(++visit);
      last = progressOf(driver.layer());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Bedroom, BedroomRandomInput,
                         ::testing::Values(RandomRun{51, Start::Things, 3000},
                                           RandomRun{52, Start::ThingsDone, 1500},
                                           RandomRun{53, Start::Spray, 3000},
                                           RandomRun{54, Start::Wipe, 3000},
                                           RandomRun{55, Start::WindowClean, 1500},
                                           RandomRun{56, Start::Table, 3000},
                                           RandomRun{57, Start::TableClean, 1500},
                                           RandomRun{58, Start::Floor, 3000},
                                           RandomRun{59, Start::FloorClean, 1500}));

}  // namespace
}  // namespace bedroom_test
