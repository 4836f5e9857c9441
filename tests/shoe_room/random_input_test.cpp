// Tens of thousands of random inputs over the shoe and sofa room and its two tasks, from fixed
// seeds: taps, drags, several fingers at once, cancels, fingers that never lift, back keys,
// background and foreground, in every state of the room. Nothing may crash (the sanitizer build
// runs the same), the child is always in the room (or the book room or the level screen its
// buttons lead to), a task's progress only grows within a visit, and a flag never says more than
// the task has done.
#include <gtest/gtest.h>

#include <set>

#include "engine/platform/random.h"
#include "levels/shoe_room/shoes_backview.h"
#include "tests/shoe_room/shoe_room_play.h"
#include "tests/support/room_child.h"

namespace shoe_room_test {
namespace {

using Bin = sofa_cleanview::Bin;

// Places worth touching more often than chance would (screen points), per scene.
std::vector<Vec2> hotSpots(eng::Node* scene) {
  const std::string cls = scene ? scene->className() : "";
  std::vector<Vec2> layer;
  if (cls == "shoes_backview") {
    layer = {kShoesHotspot, kSofaHotspot, kHubLevel, kHubSubNext};
  } else if (cls == "shoes_view") {
    layer = {{250, 150}, {850, 150}};   // the back arrow only by chance: visits last longer
    for (int slot = 1; slot <= 6; ++slot) layer.push_back(shoes_view::slotPoint(slot));
    for (int c = 0; c < shoes_view::kColours; ++c) {
      const Vec2 rack = shoes_view::rackPoint(c);
      layer.push_back({rack.x, rack.y - kLift});
      layer.push_back({rack.x < 575 ? 250.0f : 850.0f, rack.y - kLift});
    }
  } else if (auto* sofa = dynamic_cast<sofa_cleanview*>(scene)) {
    for (int k = 1; k <= sofa_cleanview::kItems; ++k) {
      layer.push_back(sofa->home(k));
      layer.push_back(dropPath(sofa->home(k), sofa_cleanview::binFor(k)).back());
    }
  } else {
    layer = {kBookRoomLevel};   // the book room hub's Level button
  }
  std::vector<Vec2> out;
  for (Vec2 p : layer) out.push_back(squeezed(p));
  return out;
}

// A child who knows the task: a shoe along its way to its partner, or a thing to its bin, now
// and then let go or cancelled half-way, or taken by another finger.
void knowingDrag(testsupport::RoomChild& child) {
  eng::testing::Driver& d = child.d;
  if (auto* shoes = dynamic_cast<shoes_view*>(d.layer())) {
    std::vector<int> open;   // mostly a shoe still to pair
    for (int c = 0; c < shoes_view::kColours; ++c)
      if (!shoes->paired(c) || child.chance(5)) open.push_back(c);
    const int c = open.empty() ? int(child.pick(shoes_view::kColours)) : open[child.pick(open.size())];
    child.drag(shoes->home(c), pairingPath(shoes->home(c), shoes_view::rackPoint(c)));
  } else if (auto* sofa = dynamic_cast<sofa_cleanview*>(d.layer())) {
    std::vector<int> out;   // mostly a thing still out of its bin
    for (int k = 1; k <= sofa_cleanview::kItems; ++k)
      if (!*kSofaFlags[k - 1] || child.chance(5)) out.push_back(k);
    const int k = out.empty() ? 1 + int(child.pick(sofa_cleanview::kItems)) : out[child.pick(out.size())];
    const Bin bin = child.chance(4) ? Bin(1 - sofa_cleanview::binFor(k)) : sofa_cleanview::binFor(k);
    child.drag(sofa->home(k), dropPath(sofa->home(k), bin));
  } else {
    d.tap(child.point());
  }
}

// Where the random child starts: a scene, with what earlier visits left.
enum class Start { HubDirty, HubHalf, HubFinished, ShoesFresh, ShoesFiveLeft, SofaFresh, SofaOneLeft };

// Pairs or drops, and the shoe flags cleared or sofa flags set.
testsupport::RoomProgress progressOf(eng::Node* layer) {
  testsupport::RoomProgress p;
  if (auto* shoes = dynamic_cast<shoes_view*>(layer)) {
    p.count = shoes->pairCount();
    for (bool* f : kShoeFlags) p.flagged += !*f;
  } else if (auto* sofa = dynamic_cast<sofa_cleanview*>(layer)) {
    p.count = sofa->dropCount();
    for (bool* f : kSofaFlags) p.flagged += *f;
  }
  return p;
}

struct RandomRun {
  uint32_t seed;
  Start start;
  int inputs;
};

class ShoeRoomRandomInput : public testing::TestWithParam<RandomRun> {
 protected:
  eng::testing::Driver driver{eng::testing::logicOnly()};
};

TEST_P(ShoeRoomRandomInput, NeverCrashesStaysInTheRoomAndProgressOnlyGrows) {
  const RandomRun run = GetParam();
  static const std::set<std::string> kRoom = {"shoes_backview", "shoes_view", "sofa_cleanview"};
  static const std::set<std::string> kElsewhere = {"book_backview", "LevelScreen"};
  isIphone5 = true;
  I5_Width = 44;
  eng::RandomControl::seedAll(run.seed);
  switch (run.start) {
    case Start::HubHalf: setShoeFlags(false); break;
    case Start::HubFinished: setShoeFlags(false); setSofaFlags(true); break;
    default: break;
  }
  const bool inShoes = run.start == Start::ShoesFresh || run.start == Start::ShoesFiveLeft;
  const bool inSofa = run.start == Start::SofaFresh || run.start == Start::SofaOneLeft;
  driver.runScene(inShoes ? shoes_view::scene() : inSofa ? sofa_cleanview::scene()
                                                         : shoes_backview::scene());
  if (run.start == Start::ShoesFiveLeft) {
    driver.advance(3.7);
    auto* shoes = dynamic_cast<shoes_view*>(driver.layer());
    for (int c = 0; c < 5; ++c) pairShoe(driver, shoes, c);
  } else if (run.start == Start::SofaOneLeft) {
    driver.advance(1.1);
    auto* sofa = dynamic_cast<sofa_cleanview*>(driver.layer());
    for (int k = 1; k < sofa_cleanview::kItems; ++k) dropItem(driver, sofa, k);
  }

  testsupport::RoomChild child(driver, run.seed, hotSpots, knowingDrag);
  testsupport::playTheRoom(child, run.inputs, kRoom, kElsewhere, progressOf, shoes_backview::scene);
}

INSTANTIATE_TEST_SUITE_P(ShoeRoom, ShoeRoomRandomInput,
                         testing::Values(RandomRun{61, Start::HubDirty, 2500},
                                         RandomRun{62, Start::HubHalf, 2000},
                                         RandomRun{63, Start::HubFinished, 1500},
                                         RandomRun{64, Start::ShoesFresh, 3000},
                                         RandomRun{65, Start::ShoesFiveLeft, 2000},
                                         RandomRun{66, Start::SofaFresh, 3000},
                                         RandomRun{67, Start::SofaOneLeft, 2000}));

}  // namespace
}  // namespace shoe_room_test
