// Thousands of random inputs (the testing module's random child, aimed at what each stage shows
// and with the chores a child means) over the tool wall (with its tool cleaner), the bulb scene
// and the floor scene (with its bucket) from fixed seeds: taps, strokes, several fingers at
// once, cancels, back keys, background and foreground, from every stage. Nothing may crash (the
// sanitizer build runs the same), what is placed or thrown away stays so within a visit, and no
// loop of a scene outlives it.
#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/platform/random.h"
#include "engine/render/sprite.h"
#include "tests/support/random_run.h"
#include "tests/support/scene_sounds.h"
#include "tests/tools/scene_fixture.h"

namespace tools_test {
namespace {

// The stamp's shift from the floor tool of each stage (the finger holds the tool by its middle).
Vec2 floorStamp(int stage) {
  switch (stage) {
    case 0: return kBroomStamp;
    case 2: return kMopStamp;
    case 3: return kSprayStamp;
    default: return {};
  }
}

// Screen places worth touching more often than chance would, for what the child sees now.
std::vector<Vec2> hotSpots(eng::testing::Driver& d) {
  std::vector<Vec2> layer = {kTowelRest};   // Level is found by chance, and often enough
  auto addAll = [&](std::span<const Vec2> points, Vec2 shift, size_t every) {
    for (size_t i = 0; i < points.size(); i += every) layer.push_back(points[i] + shift);
  };
  if (Floor_Cleaning* floor = floorOf(d)) {   // not squeezed
    if (Phase3_BucketView* bucket = floor->bucket()) {
      layer = {Phase3_BucketView::kBottleHome, Phase3_BucketView::kMopHome, dipFinger()};
      addAll(Phase3_BucketView::pourPoints(), -Phase3_BucketView::kPourOffset, 3);
      for (int i = 0; i < Phase3_BucketView::kBubbles; ++i) layer.push_back(onBubble(bucket->bubble(i)));
    } else {
      layer = {Floor_Cleaning::kToolPlace, Floor_Cleaning::kSprayRest};
      const int stage = floor->stageNow();
      addAll(stage >= 3 ? Floor_Cleaning::largeGrid() : Floor_Cleaning::smallGrid(),
             -floorStamp(stage), stage >= 3 ? 5 : 2);
    }
    return layer;
  }
  if (auto* wall = dynamic_cast<Phase3_Jigsaw*>(d.layer())) {
    if (wall->cleaner()) {
      addAll(Phase3_ToolCleanerView::scissorsPoints(), -kCleanerSpray, 3);
      addAll(Phase3_ToolCleanerView::combPoints(), -kCleanerSpray, 6);
      addAll(Phase3_ToolCleanerView::combPoints(), {}, 6);
    } else {
      for (int i = 0; i < 6; ++i) {
        layer.push_back(kFloor[i]);
        layer.push_back(kOutlines[i] - kToolLift);
      }
      addAll(Phase3_Jigsaw::shelfPoints(), -kShelfLift, 4);
    }
  } else if (d.layerClass() == "Phase3_BulbView") {
    for (int i = 0; i < 5; ++i) {
      layer.push_back(Phase3_BulbView::kSockets[i]);
      layer.push_back(Phase3_BulbView::kSockets[i] - kBulbLift);
      layer.push_back(trayArrived(i));
      layer.push_back(Phase3_BulbView::trayRest(i));
    }
    layer.push_back(kBinFinger);
    layer.push_back(kBulbBottle);
    layer.push_back(kBulbTowel);
    addAll(Phase3_BulbView::mirrorPoints(), -kMirrorSpray - kBulbLift, 4);
    addAll(Phase3_BulbView::mirrorPoints(), -kBulbLift, 4);
  }
  std::vector<Vec2> out;
  for (Vec2 p : layer) out.push_back(squeezed(p));
  return out;
}

// Drags a child means (screen points): a tool onto its outline, a bulb into the bin, a new bulb
// into a socket.
std::vector<std::pair<Vec2, Vec2>> chores(eng::testing::Driver& d) {
  std::vector<std::pair<Vec2, Vec2>> out;
  auto add = [&](Vec2 from, Vec2 to) { out.push_back({squeezed(from), squeezed(to)}); };
  if (Floor_Cleaning* floor = floorOf(d)) {   // not squeezed: the bottle or the mop into the
    if (floor->bucket()) {                     // water, a floor tool along its grid
      for (size_t i = 0; i < Phase3_BucketView::pourPoints().size(); i += 7)
        out.push_back({Phase3_BucketView::kBottleHome,
                       Phase3_BucketView::pourPoints()[i] - Phase3_BucketView::kPourOffset});
      out.push_back({Phase3_BucketView::kMopHome, dipFinger()});
    } else {
      const std::span<const Vec2> grid =
          floor->stageNow() >= 3 ? Floor_Cleaning::largeGrid() : Floor_Cleaning::smallGrid();
      for (size_t i = 0; i < grid.size(); i += 9)
        out.push_back({Floor_Cleaning::kToolPlace, grid[i] - floorStamp(floor->stageNow())});
    }
    return out;
  }
  if (dynamic_cast<Phase3_Jigsaw*>(d.layer())) {
    for (int i = 0; i < 6; ++i) add(kFloor[i], kOutlines[i] - kToolLift);
  } else if (d.layerClass() == "Phase3_BulbView") {
    for (int i = 0; i < 5; ++i) {
      add(Phase3_BulbView::kSockets[i], kBinFinger);
      add(trayArrived(i), Phase3_BulbView::kSockets[(i + 2) % 5] - kBulbLift);
      add(Phase3_BulbView::trayRest(i), Phase3_BulbView::kSockets[i] - kBulbLift);
    }
  }
  return out;
}

// A chore, in a few moves.
void chore(eng::testing::Monkey& child) {
  const auto all = chores(child.driver());
  if (all.empty()) return;
  const auto [from, to] = all[child.pick(uint32_t(all.size()))];
  const int id = int(child.pick(2));
  child.down(from, id);
  const uint32_t steps = 1 + child.pick(4);
  for (uint32_t i = 1; i <= steps; ++i) child.move(from + (to - from) * (float(i) / float(steps)), id);
  if (child.chance(8)) child.cancel(to, id);
  else child.up(to, id);
}

// What a visit has done that it cannot undo: tools on the wall, bulbs thrown away or placed, the
// floor's stages and, within a stage, its hits, the bucket's pour and foam.
int progressOf(eng::Node* layer) {
  if (auto* floor = dynamic_cast<Floor_Cleaning*>(layer)) {
    const int stage = floor->stageNow();
    if (Phase3_BucketView* bucket = floor->bucket())
      return 20000 + bucket->poured() + bucket->foamSprite()->opacity();
    if (stage == 2 && !floor->dirt()) return 20000;   // the veil, before the bucket
    return (stage + 1) * 10000 + floor->hits();
  }
  if (auto* wall = dynamic_cast<Phase3_Jigsaw*>(layer)) {
    int placed = 0;
    for (int i = 0; i < 6; ++i) placed += !wall->hintRing(i)->isVisible();
    return placed;
  }
  if (auto* bulbs = dynamic_cast<Phase3_BulbView*>(layer)) {
    int done = 0;
    for (int i = 0; i < 5; ++i)
      done += (bulbs->crackedBulb(i)->opacity() != Phase3_BulbView::kToMove) +
              (bulbs->trayBulb(i)->opacity() == Phase3_BulbView::kDone);
    return done;
  }
  return -1;
}

enum class Start {
  WallPlacing, WallCleaner, WallShelf, BulbsBin, BulbsTray, BulbsMirror,
  FloorBroom, BucketPour, BucketDip, BucketBubbles, FloorMop, FloorSpray, FloorTowel
};

struct RandomRun {
  uint32_t seed;
  Start start;
  uint64_t events;
};

eng::Scene* sceneFor(Start s) {
  if (s >= Start::FloorBroom) return Floor_Cleaning::scene();
  return s <= Start::WallShelf ? Phase3_Jigsaw::scene() : Phase3_BulbView::scene();
}

void playUpTo(eng::testing::Driver& d, Start s) {
  if (s >= Start::FloorBroom) {
    playFloorTo(d, FloorStep(int(s) - int(Start::FloorBroom)));
    return;
  }
  d.advance(1.1);
  if (s == Start::WallCleaner || s == Start::WallShelf) {
    for (int i = 0; i < 6; ++i) placeTool(d, i);
    d.advance(2.6);
  }
  if (s == Start::WallShelf) {
    playCleanerStages(d, 4);
    d.advance(1.6);
  }
  if (s == Start::BulbsTray || s == Start::BulbsMirror) {
    dropAllBulbs(d);
    d.advance(2.8);
  }
  if (s == Start::BulbsMirror) {
    placeAllBulbs(d);
    d.advance(0.9);
  }
}

class ToolsRandomInput : public testing::TestWithParam<RandomRun> {
 protected:
  eng::testing::Driver driver{eng::testing::logicOnly()};
};

TEST_P(ToolsRandomInput, NeverCrashesKeepsWhatIsDoneAndLeavesNoLoopBehind) {
  const RandomRun run = GetParam();
  isIphone5 = true;
  I5_Width = 44;
  eng::RandomControl::seedAll(run.seed);
  testsupport::LoopWatch watch;
  driver.runScene(sceneFor(run.start));
  playUpTo(driver, run.start);
  eng::testing::MonkeyAim aim;
  aim.hotSpots = hotSpots;
  aim.spotsMove = true;   // the stage, the bucket and the cleaner change what is worth touching
  aim.hotPercent = 67;
  aim.jitter = 10;
  eng::testing::Monkey child(driver, run.seed, aim);
  child.addGesture(chore, 8);

  int visit = 1;
  driver.layer()->setUserValue(visit);
  int last = progressOf(driver.layer());
  for (int i = 0; child.events() < run.events; ++i) {
    child.act();
    eng::Node* layer = driver.layer();
    if (eng::Director::get().isTransitionRunning()) continue;
    const int progress = layer ? progressOf(layer) : -1;
    if (progress >= 0) {
      if (layer->userValue() != visit) {   // the fade brought the bulbs
        layer->setUserValue(++visit);
        last = progress;
      }
      ASSERT_GE(progress, last) << driver.layerClass() << " input " << i;
      last = progress;
    } else {
      // The Level button led away (or the floor scene came): back to the run's stage.
      driver.frames(30);
      driver.runScene(sceneFor(run.start));
      playUpTo(driver, run.start);
      driver.layer()->setUserValue(++visit);
      last = progressOf(driver.layer());
    }
  }
  EXPECT_TRUE(watch.outlived().empty()) << watch.outlived().front();
  testsupport::reportEvents(child);
}

INSTANTIATE_TEST_SUITE_P(Tools, ToolsRandomInput,
                         testing::Values(RandomRun{71, Start::WallPlacing, 3750},
                                         RandomRun{72, Start::WallCleaner, 3750},
                                         RandomRun{73, Start::WallShelf, 2500},
                                         RandomRun{74, Start::BulbsBin, 3750},
                                         RandomRun{75, Start::BulbsTray, 3750},
                                         RandomRun{76, Start::BulbsMirror, 2500},
                                         RandomRun{77, Start::FloorBroom, 3750},
                                         RandomRun{78, Start::BucketPour, 2500},
                                         RandomRun{79, Start::BucketDip, 2000},
                                         RandomRun{80, Start::BucketBubbles, 2000},
                                         RandomRun{81, Start::FloorMop, 2500},
                                         RandomRun{82, Start::FloorSpray, 2500},
                                         RandomRun{83, Start::FloorTowel, 2500}));

}  // namespace
}  // namespace tools_test
