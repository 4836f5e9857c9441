// Thousands of random inputs over the dressing room and its four tasks, from fixed seeds: taps,
// drags, several fingers at once, cancels, fingers that never lift, back keys, background and
// foreground, in every state of the room. Nothing may crash (the sanitizer build runs the same),
// the child is always in the room (or where its buttons lead), a task's progress only grows
// within a visit, and a flag never says more than the task has done.
#include <gtest/gtest.h>

#include <set>

#include "engine/platform/random.h"
#include "levels/dressingroom/cloth_backview.h"
#include "tests/dressingroom/dressing_room_play.h"
#include "tests/support/room_child.h"

namespace dressing_room_test {
namespace {

// Places worth touching more often than chance would (screen points), per scene.
std::vector<Vec2> hotSpots(eng::Node* scene) {
  std::vector<Vec2> layer;
  float squeeze = 0.8f;
  if (dynamic_cast<cloth_backview*>(scene)) {
    layer = {kCupboardArea, kBedArea, kGiftArea, kCadyBoxArea, kMirrorSpot, kFrameSpot, kHubLevel,
             kHubSubPrevious};
  } else if (auto* bed = dynamic_cast<bed_cloth_view*>(scene)) {
    layer = {kBackArrow};
    for (int k = 1; k <= bed_cloth_view::kSlots; ++k) {
      if (k == 4) continue;
      layer.push_back(bed->home(k));
      layer.push_back(bedDropPoint(k));
    }
  } else if (dynamic_cast<cloth_view*>(scene)) {
    squeeze = 1;
    layer = {kCupboardBack};
    for (int item = 0; item < cloth_view::kItems; ++item) {
      layer.push_back(cloth_view::startPointOf(item));
      layer.push_back(cupboardPath(item, item % 2).back());
    }
  } else if (dynamic_cast<mirror_cleanview*>(scene)) {
    layer = {kBottle, kTowel, kBackArrow};
    for (int k = 1; k <= mirror_cleanview::kSpots; k += 3) {
      layer.push_back(sprayFinger(k));
      layer.push_back(wipeFinger(k));
    }
  } else if (auto* frames = dynamic_cast<mirror_view*>(scene)) {
    layer = {kBackArrow};
    for (int f = 0; f < mirror_view::kFrames; ++f) {
      layer.push_back(frames->home(f));
      layer.push_back(frameDropPoint(f));
    }
  }
  std::vector<Vec2> out;
  for (Vec2 p : layer) out.push_back(squeezed(p, squeeze));
  return out;
}

// The points of a tool held still on `at` for `events` move events (the finger stirs by a unit).
void stir(std::vector<Vec2>& path, Vec2 at, int events) {
  for (int i = 0; i < events; ++i) path.push_back(at + Vec2(float(i % 2), 0));
}

// A child who knows the task: a thing to its target, an item to a target of its kind, the bottle
// or the towel over a few spots, a frame to a marker; now and then let go or cancelled half-way.
void knowingDrag(testsupport::RoomChild& child) {
  eng::testing::Driver& d = child.d;
  if (auto* bed = dynamic_cast<bed_cloth_view*>(d.layer())) {
    int k = 1 + int(child.pick(bed_cloth_view::kSlots));
    if (k == 4) k = bed_cloth_view::kTeddy;
    child.drag(bed->home(k), pathThrough({bed->home(k), bedDropPoint(k)}));
  } else if (dynamic_cast<cloth_view*>(d.layer())) {
    const int item = int(child.pick(cloth_view::kItems));
    child.drag(cloth_view::startPointOf(item), cupboardPath(item, int(child.pick(2))), 1);
  } else if (auto* mirror = dynamic_cast<mirror_cleanview*>(d.layer())) {
    const bool towel = mirror->spraying() ? child.chance(4) : !child.chance(4);
    const Vec2 tool = towel ? kTowel : kBottle;
    std::vector<Vec2> path;
    Vec2 at = tool;
    for (int n = 1 + int(child.pick(3)); n > 0; --n) {
      const int k = 1 + int(child.pick(mirror_cleanview::kSpots));
      const Vec2 to = towel ? wipeFinger(k) : sprayFinger(k);
      for (Vec2 p : pathThrough({at, to})) path.push_back(p);
      stir(path, to, towel ? 16 : 11);
      at = to;
    }
    child.drag(tool, path);
  } else if (auto* frames = dynamic_cast<mirror_view*>(d.layer())) {
    const int f = frames->comingDown() >= 0 && !child.chance(3) ? frames->comingDown()
                                                                 : int(child.pick(mirror_view::kFrames));
    const int to = child.chance(4) ? int(child.pick(mirror_view::kFrames)) : f;
    child.drag(frames->home(f), pathThrough({frames->home(f), frameDropPoint(to)}));
  } else {
    d.tap(child.point());
  }
}

// Placements, put-aways, mirror steps or hung frames, and what the flags claim of them.
testsupport::RoomProgress progressOf(eng::Node* layer) {
  testsupport::RoomProgress p;
  if (auto* cupboard = dynamic_cast<cloth_view*>(layer)) {
    p.count = cupboard->placedCount();
    for (bool* f : kCupboardFlags) p.flagged += !*f;
  } else if (auto* bed = dynamic_cast<bed_cloth_view*>(layer)) {
    p.count = bed->placedCount();
    for (bool* f : kBedFlags) p.flagged += f != &cloth4_touch_end && !*f;   // no thing 4
  } else if (auto* mirror = dynamic_cast<mirror_cleanview*>(layer)) {
    p.count = mirror->stepCount() - 1;   // the count starts at one
    for (bool* f : kMirrorFlags) p.flagged += *f;
  } else if (auto* frames = dynamic_cast<mirror_view*>(layer)) {
    p.count = frames->hungCount();
    for (bool* f : kFrameFlags) p.flagged += !*f;
  }
  return p;
}

enum class Start { HubDirty, HubThreeDone, HubFinished, CupboardFresh, CupboardOneLeft, BedFresh,
                   BedOneLeft, MirrorFresh, MirrorWiping, FramesFresh, FramesOneLeft };

struct RandomRun {
  uint32_t seed;
  Start start;
  int inputs;
};

eng::Scene* firstScene(Start s) {
  switch (s) {
    case Start::CupboardFresh: case Start::CupboardOneLeft: return cloth_view::scene();
    case Start::BedFresh: case Start::BedOneLeft: return bed_cloth_view::scene();
    case Start::MirrorFresh: case Start::MirrorWiping: return mirror_cleanview::scene();
    case Start::FramesFresh: case Start::FramesOneLeft: return mirror_view::scene();
    default: return cloth_backview::scene();
  }
}

// All but the last of a task done by a knowing child, from the task's start.
void allButOne(eng::testing::Driver& d, Start s) {
  if (s == Start::CupboardOneLeft) {
    auto* cupboard = dynamic_cast<cloth_view*>(d.layer());
    d.advance(1.6);
    const std::pair<int, int> order[] = {{cloth_view::kTop, cloth_view::kFirst},
                                         {cloth_view::kBottom, cloth_view::kSecond},
                                         {cloth_view::kWhiteShoes, cloth_view::kFirst},
                                         {cloth_view::kBlueDiaper, cloth_view::kSecond},
                                         {cloth_view::kBlueShoes, cloth_view::kSecond}};
    for (auto [item, target] : order) {
      ASSERT_GE(whenTrue(d, [&] { return cupboard->pickReady(); }, 2), 0);
      placeItem(d, item, target);
    }
    ASSERT_EQ(cupboard->placedCount(), 5);
  } else if (s == Start::BedOneLeft) {
    auto* bed = dynamic_cast<bed_cloth_view*>(d.layer());
    d.advance(1.0);
    for (int k : {1, 2, 3, 5, 6, 7, 8, 9, 10}) putAway(d, bed, k);
    ASSERT_EQ(bed->placedCount(), 9);
  } else if (s == Start::MirrorWiping) {
    d.advance(1.5);
    sprayStroke(d, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
    d.advance(0.5);
    ASSERT_FALSE(dynamic_cast<mirror_cleanview*>(d.layer())->spraying());
  } else if (s == Start::FramesOneLeft) {
    auto* frames = dynamic_cast<mirror_view*>(d.layer());
    d.advance(3.5);
    for (int i = 0; i < 4 && frames->comingDown() >= 0; ++i) {
      hangFrame(d, frames, frames->comingDown());
      d.advance(1.4);
    }
    ASSERT_EQ(frames->hungCount(), 4);
  }
}

class DressingRoomRandomInput : public testing::TestWithParam<RandomRun> {
 protected:
  eng::testing::Driver driver{eng::testing::logicOnly()};
};

TEST_P(DressingRoomRandomInput, NeverCrashesStaysInTheRoomAndProgressOnlyGrows) {
  const RandomRun run = GetParam();
  static const std::set<std::string> kRoom = {"cloth_backview", "cloth_view", "bed_cloth_view",
                                              "mirror_cleanview", "mirror_view"};
  static const std::set<std::string> kElsewhere = {"LevelScreen", "book_backview"};
  isIphone5 = true;
  I5_Width = 44;
  eng::RandomControl::seedAll(run.seed);
  switch (run.start) {
    case Start::HubThreeDone: cupboardDone(); bedDone(); mirrorDone(); break;
    case Start::HubFinished: everyTaskDone(); break;
    default: break;
  }
  driver.runScene(firstScene(run.start));
  allButOne(driver, run.start);

  testsupport::RoomChild child(driver, run.seed, hotSpots, knowingDrag);
  testsupport::playTheRoom(child, run.inputs, kRoom, kElsewhere, progressOf, cloth_backview::scene);
}

INSTANTIATE_TEST_SUITE_P(DressingRoom, DressingRoomRandomInput,
                         testing::Values(RandomRun{81, Start::HubDirty, 1500},
                                         RandomRun{82, Start::HubThreeDone, 1000},
                                         RandomRun{83, Start::HubFinished, 700},
                                         RandomRun{84, Start::CupboardFresh, 1500},
                                         RandomRun{85, Start::CupboardOneLeft, 1000},
                                         RandomRun{86, Start::BedFresh, 1500},
                                         RandomRun{87, Start::BedOneLeft, 1000},
                                         RandomRun{88, Start::MirrorFresh, 1500},
                                         RandomRun{89, Start::MirrorWiping, 1000},
                                         RandomRun{90, Start::FramesFresh, 1500},
                                         RandomRun{91, Start::FramesOneLeft, 1000}));

}  // namespace
}  // namespace dressing_room_test
