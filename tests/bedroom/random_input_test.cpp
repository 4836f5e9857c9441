// Thousands of random inputs (the testing module's random child, aimed at each scene's tools,
// the places that put their stamps on the checkpoints, and the buttons) over the four bedroom
// scenes from fixed seeds: taps, strokes, several fingers at once, cancels, back keys,
// background and foreground, in every stage.
// Nothing may crash (the sanitizer build runs the same), each scene's progress only moves
// forward, and the machine sound never plays on once its scene has gone or its tool is let go.
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/platform/random.h"
#include "engine/render/sprite.h"
#include "tests/bedroom/bedroom_play.h"
#include "tests/support/random_run.h"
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
  uint64_t events;
};

class BedroomRandomInput : public ::testing::TestWithParam<RandomRun> {
 protected:
  eng::testing::Driver driver{eng::testing::logicOnly()};
};

TEST_P(BedroomRandomInput, NeverCrashesProgressOnlyMovesForwardAndNoMachineSoundOutlivesItsTool) {
  const RandomRun run = GetParam();
  isIphone5 = true;
  I5_Width = 44;
  eng::RandomControl::seedAll(run.seed);
  int next = sceneOf(run.start);
  driver.runScene(buildScene(next++));
  playUpTo(driver, run.start);
  eng::testing::MonkeyAim aim;
  aim.hotSpots = [](eng::testing::Driver& d) { return hotSpots(d.layerClass()); };
  aim.hotPercent = 67;
  aim.jitter = 10;
  eng::testing::Monkey child(driver, run.seed, aim);
  testsupport::LoopWatch loops;

  // Each visit's layer is marked, so a new one (along the chain or rebuilt) is told apart.
  int visit = 1;
  driver.layer()->setUserValue(visit);
  int last = progressOf(driver.layer());
  for (int i = 0; child.events() < run.events; ++i) {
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
  testsupport::reportEvents(child);
}

INSTANTIATE_TEST_SUITE_P(Bedroom, BedroomRandomInput,
                         ::testing::Values(RandomRun{51, Start::Things, 7500},
                                           RandomRun{52, Start::ThingsDone, 3750},
                                           RandomRun{53, Start::Spray, 7500},
                                           RandomRun{54, Start::Wipe, 7500},
                                           RandomRun{55, Start::WindowClean, 3750},
                                           RandomRun{56, Start::Table, 7500},
                                           RandomRun{57, Start::TableClean, 3750},
                                           RandomRun{58, Start::Floor, 7500},
                                           RandomRun{59, Start::FloorClean, 3750}));

}  // namespace
}  // namespace bedroom_test
