// Thousands of random inputs over the tool wall (with its tool cleaner), the bulb scene and the
// floor scene (with its bucket) from fixed seeds: taps, strokes, several fingers at once,
// cancels, back keys, background and foreground, from every stage. Nothing may crash (the sanitizer build runs the same), what is
// placed or thrown away stays so within a visit, and no loop of a scene outlives it.
#include <gtest/gtest.h>

#include <random>

#include "engine/core/director.h"
#include "engine/platform/random.h"
#include "engine/render/sprite.h"
#include "tests/support/fingers.h"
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

class RandomChild {
 public:
  RandomChild(eng::testing::Driver& d, uint32_t seed) : d_(d), rng_(seed) {}

  Vec2 point() {
    if (!chance(3)) {
      const std::vector<Vec2> spots = hotSpots(d_);
      return spots[pick(spots.size())] + Vec2(float(pick(21)) - 10, float(pick(21)) - 10);
    }
    return {float(pick(1025)), float(pick(769))};
  }

  void act() {
    switch (pick(14)) {
      case 0: case 1: d_.tap(point(), int(pick(3))); break;
      case 2: case 3: case 4: case 5: stroke(int(pick(2))); break;
      case 6: {   // two fingers at once, ended together or one by one
        Vec2 a = point(), b = point();
        d_.touches(0, {{0, a}, {1, b}});
        for (int i = int(pick(6)); i > 0; --i) {
          a = a + (point() - a) * 0.3f;
          b = b + (point() - b) * 0.3f;
          d_.touches(1, {{0, a}, {1, b}});
        }
        if (chance(2)) d_.touches(chance(5) ? 3 : 2, {{0, a}, {1, b}});
        else { d_.up(b, 1); d_.up(a, 0); }
        break;
      }
      case 7:   // other fingers come and go around a carried tool
        testsupport::carryWithOtherFingers(d_, point(), [this] { return point(); },
                                           [this](uint32_t n) { return pick(n); });
        break;
      case 8: d_.backKey(); break;
      case 9: if (chance(3)) { d_.background(); d_.frames(int(pick(5))); d_.foreground(); } break;
      case 10: d_.down(point(), int(pick(3)) + 2); break;   // a finger that may never come up
      case 11: d_.frames(int(pick(60))); break;             // the child waits
      case 12: {                                             // a chore, in a few moves
        const auto all = chores(d_);
        if (all.empty()) break;
        const auto [from, to] = all[pick(all.size())];
        const int id = int(pick(2));
        d_.down(from, id);
        const int steps = 1 + int(pick(4));
        for (int i = 1; i <= steps; ++i) d_.move(from + (to - from) * (float(i) / float(steps)), id);
        if (chance(8)) d_.cancel(to, id); else d_.up(to, id);
        break;
      }
      default: break;
    }
    d_.frames(int(pick(2)));
  }

 private:
  void stroke(int id) {
    Vec2 at = point();
    d_.down(at, id);
    for (int leg = 1 + int(pick(4)); leg > 0; --leg) {
      const Vec2 to = point();
      const int steps = 1 + int(pick(6));
      for (int i = 1; i <= steps; ++i) d_.move(at + (to - at) * (float(i) / float(steps)), id);
      at = to;
    }
    if (chance(4)) d_.move(at + Vec2(0.5f, 0), id);   // a move of less than a unit
    if (chance(6)) d_.cancel(at, id); else d_.up(at, id);
  }
  uint32_t pick(size_t n) { return uint32_t(rng_() % n); }
  bool chance(int oneIn) { return pick(size_t(oneIn)) == 0; }
  eng::testing::Driver& d_;
  std::mt19937 rng_;
};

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
  int inputs;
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
  // Without pictures drawn: the logic is the same and thousands of inputs stay quick.
  static eng::testing::DriverOptions logicOnly() {
    eng::testing::DriverOptions o;
    o.graphics = false;
    return o;
  }
  eng::testing::Driver driver{logicOnly()};
};

TEST_P(ToolsRandomInput, NeverCrashesKeepsWhatIsDoneAndLeavesNoLoopBehind) {
  const RandomRun run = GetParam();
  isIphone5 = true;
  I5_Width = 44;
  eng::RandomControl::seedAll(run.seed);
  testsupport::LoopWatch watch;
  driver.runScene(sceneFor(run.start));
  playUpTo(driver, run.start);
  RandomChild child(driver, run.seed);

  int visit = 1;
  driver.layer()->setUserValue(visit);
  int last = progressOf(driver.layer());
  for (int i = 0; i < run.inputs; ++i) {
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
}

INSTANTIATE_TEST_SUITE_P(Tools, ToolsRandomInput,
                         testing::Values(RandomRun{71, Start::WallPlacing, 1500},
                                         RandomRun{72, Start::WallCleaner, 1500},
                                         RandomRun{73, Start::WallShelf, 1000},
                                         RandomRun{74, Start::BulbsBin, 1500},
                                         RandomRun{75, Start::BulbsTray, 1500},
                                         RandomRun{76, Start::BulbsMirror, 1000},
                                         RandomRun{77, Start::FloorBroom, 1500},
                                         RandomRun{78, Start::BucketPour, 1000},
                                         RandomRun{79, Start::BucketDip, 800},
                                         RandomRun{80, Start::BucketBubbles, 800},
                                         RandomRun{81, Start::FloorMop, 1000},
                                         RandomRun{82, Start::FloorSpray, 1000},
                                         RandomRun{83, Start::FloorTowel, 1000}));

}  // namespace
}  // namespace tools_test
