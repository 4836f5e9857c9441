// The bulb scene as several fingers meet it: who holds which bulb, when the bin closes (5 unheld
// after a drop, exactly 4 at a touch end), the hidden rings that still take drops, the tools that
// go home at any finger's end, the tray, a cancelled finger, and the mirror stage that starts once
// however many placements end together.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/render/sprite.h"
#include "tests/tools/scene_fixture.h"

namespace tools_test {
namespace {

constexpr int A = 0, B = 1;
constexpr int kFree = Phase3_BulbView::kNoFinger;
constexpr Vec2 kAway{300, 300};      // a bulb held there rides at (300, 400)
constexpr Vec2 kElsewhere{350, 300};
constexpr Vec2 kNothing{200, 200};   // no bulb, tool, bin or button

int plays(const eng::testing::Driver& d, const std::string& file) {
  const auto sounds = d.soundsPlayed();
  return int(std::count(sounds.begin(), sounds.end(), file));
}

// --- several fingers over the cracked bulbs --------------------------------------------------

struct FingerStep {
  int finger;
  enum Kind { Down, Move, Up, Cancel } kind;
  Vec2 at;
};

struct BinCase {
  const char* name;
  std::vector<FingerStep> steps;
  int heldBy[5];                 // each cracked bulb's holder after the steps
  std::vector<int> inTheBin;
  int binSounds;                 // "dust bin open.mp3": every take, and 1.0 s after every close
  bool binOpen;                  // else closed, its ring hidden
};

class BulbFingers : public testing::TestWithParam<BinCase> {};

TEST_P(BulbFingers, HoldersAndTheBin) {
  const BinCase& c = GetParam();
  Built<Phase3_BulbView> bulbs;
  bulbs.d.advance(1.1);
  bulbs.d.clearEvents();
  for (const FingerStep& s : c.steps) {
    const Vec2 p = squeezed(s.at);
    switch (s.kind) {
      case FingerStep::Down: bulbs.d.down(p, s.finger); break;
      case FingerStep::Move: bulbs.d.move(p, s.finger); break;
      case FingerStep::Up: bulbs.d.up(p, s.finger); break;
      case FingerStep::Cancel: bulbs.d.cancel(p, s.finger); break;
    }
  }
  bulbs.d.advance(1.1);
  for (int i = 0; i < 5; ++i) {
    eng::Sprite* bulb = bulbs.view->crackedBulb(i);
    EXPECT_EQ(bulb->userValue(), c.heldBy[i]) << "bulb " << i;
    const bool gone = std::count(c.inTheBin.begin(), c.inTheBin.end(), i) > 0;
    EXPECT_EQ(bulb->opacity(), gone ? Phase3_BulbView::kDone : Phase3_BulbView::kToMove) << "bulb " << i;
  }
  EXPECT_EQ(plays(bulbs.d, "dust bin open.mp3"), c.binSounds);
  EXPECT_EQ(bulbs.view->binSprite()->resourceName(), c.binOpen ? "Ph3_Open.png" : "Ph3_Closed.png");
  EXPECT_EQ(bulbs.view->binRingSprite()->isVisible(), c.binOpen);
}

using S = FingerStep;
const Vec2 kS0 = Phase3_BulbView::kSockets[0], kS1 = Phase3_BulbView::kSockets[1],
           kS2 = Phase3_BulbView::kSockets[2], kS3 = Phase3_BulbView::kSockets[3];
const Vec2 kRides = kAway + kBulbLift;   // where a bulb held at kAway is

INSTANTIATE_TEST_SUITE_P(
    Cases, BulbFingers,
    testing::Values(
        // B takes over A's bulb; A then ends holding nothing while B holds the only held bulb:
        // 4 unheld, the bin closes.
        BinCase{"TakeOverThenTheFirstFingerEnds",
                {{A, S::Down, kS0}, {A, S::Move, kAway}, {B, S::Down, kRides},
                 {A, S::Move, kElsewhere}, {A, S::Up, kElsewhere}},
                {B, kFree, kFree, kFree, kFree}, {}, 3, false},
        // ... and the held bulb still drops on the bin's hidden ring (5 unheld: closes again, so
        // the lid's sound of the first close is called off and plays once, 1.0 s after this one).
        BinCase{"TheHeldBulbDropsOnTheHiddenRing",
                {{A, S::Down, kS0}, {A, S::Move, kAway}, {B, S::Down, kRides},
                 {A, S::Up, kElsewhere}, {B, S::Move, kBinFinger}, {B, S::Up, kBinFinger}},
                {kFree, kFree, kFree, kFree, kFree}, {0}, 3, false},
        // Two bulbs held; one dropped: the bin stays open for the other.
        BinCase{"OneOfTwoDropped",
                {{A, S::Down, kS0}, {B, S::Down, kS1}, {A, S::Move, kBinFinger}},
                {kFree, B, kFree, kFree, kFree}, {0}, 2, true},
        // The other let go elsewhere: it goes home, and the bin closes.
        BinCase{"OneOfTwoDroppedTheOtherLetGo",
                {{A, S::Down, kS0}, {B, S::Down, kS1}, {A, S::Move, kBinFinger},
                 {B, S::Move, kAway}, {B, S::Up, kAway}},
                {kFree, kFree, kFree, kFree, kFree}, {0}, 3, false},
        // A finger that holds nothing ends while another holds the only held bulb.
        BinCase{"AnEmptyFingerEnds",
                {{A, S::Down, kS2}, {B, S::Down, kNothing}, {B, S::Up, kNothing}},
                {kFree, kFree, A, kFree, kFree}, {}, 2, false},
        // With no bulb held, a touch's end leaves the bin as it is (5 unheld is not 4).
        BinCase{"AnEndWithNoBulbHeld", {{B, S::Down, kNothing}, {B, S::Up, kNothing}},
                {kFree, kFree, kFree, kFree, kFree}, {}, 0, false},
        // A cancelled finger keeps its bulb until another finger takes it over.
        BinCase{"ACancelledFingersBulbWaits",
                {{A, S::Down, kS3}, {A, S::Move, kAway}, {A, S::Cancel, kAway}},
                {kFree, kFree, kFree, A, kFree}, {}, 1, true},
        BinCase{"ACancelledFingersBulbTakenOver",
                {{A, S::Down, kS3}, {A, S::Move, kAway}, {A, S::Cancel, kAway}, {B, S::Down, kRides},
                 {B, S::Move, kBinFinger}},
                {kFree, kFree, kFree, kFree, kFree}, {3}, 3, false}),
    [](const testing::TestParamInfo<BinCase>& i) { return std::string(i.param.name); });

TEST(BulbBin, ALetGoBulbGoesHomeAndShowsItsRingAgain) {
  Built<Phase3_BulbView> bulbs;
  bulbs.d.advance(1.1);
  Finger f(bulbs.d);
  f.down(kS1);
  EXPECT_FALSE(bulbs.view->bulbRing(1)->isVisible());
  EXPECT_TRUE(bulbs.view->pickedBulb(1)->isVisible());
  f.glide(kAway, 3);
  f.up();
  bulbs.d.advance(0.45);
  EXPECT_FALSE(bulbs.view->bulbRing(1)->isVisible());
  bulbs.d.advance(0.1);
  EXPECT_EQ(bulbs.view->crackedBulb(1)->position(), kS1);
  EXPECT_TRUE(bulbs.view->crackedBulb(1)->isVisible());
  EXPECT_FALSE(bulbs.view->pickedBulb(1)->isVisible());
  EXPECT_TRUE(bulbs.view->bulbRing(1)->isVisible());
  // The closed picture and the lid's sound 1.0 s after the end.
  EXPECT_EQ(bulbs.view->binSprite()->resourceName(), "Ph3_Open.png");
  bulbs.d.advance(0.5);
  EXPECT_EQ(bulbs.view->binSprite()->resourceName(), "Ph3_Closed.png");
}

// --- the tray and the sockets ------------------------------------------------------------------

TEST(BulbTray, BulbsDroppedQuicklyStillLeaveTheirSocketsToTheNewBulbs) {
  Built<Phase3_BulbView> bulbs;
  bulbs.d.advance(1.1);
  for (int i = 0; i < 5; ++i) binBulb(bulbs.d, i);   // 0.13 s apart: all still falling at 0.7 s
  bulbs.d.advance(3.0);
  for (int i = 0; i < 5; ++i) {
    placeTrayBulb(bulbs.d, i, 4 - i);
    bulbs.d.advance(0.4);
  }
  bulbs.d.advance(1.2);
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(bulbs.view->crackedBulb(k)->position(), Phase3_BulbView::kSockets[k]) << "socket " << k;
    EXPECT_TRUE(bulbs.view->crackedBulb(k)->isVisible());
    EXPECT_EQ(bulbs.view->crackedBulb(k)->resourceName(), "Ph3_Bulb.png");
  }
}

TEST(BulbTray, AFilledSocketTakesNoBulbAndALetGoBulbWaitsLeftOfTheTray) {
  Built<Phase3_BulbView> bulbs;
  toTray(bulbs);
  placeTrayBulb(bulbs.d, 0, 2);
  bulbs.d.advance(0.4);
  EXPECT_EQ(bulbs.view->socketRing(2)->position(), Vec2(100000, 100000));
  // Tray bulb 1 over socket 2, which is filled: not placed; let go, it waits 132 left.
  Finger f(bulbs.d);
  f.down(trayArrived(1));
  f.glide(Phase3_BulbView::kSockets[2] - kBulbLift, 1);
  EXPECT_EQ(bulbs.view->trayBulb(1)->opacity(), Phase3_BulbView::kToMove);
  f.up();
  EXPECT_FALSE(bulbs.view->socketRing(0)->isVisible()) << "the socket rings hide at every end";
  bulbs.d.advance(0.55);
  EXPECT_EQ(bulbs.view->trayBulb(1)->position(), Phase3_BulbView::trayRest(1));
  EXPECT_NEAR(trayArrived(1).x - Phase3_BulbView::trayRest(1).x, 132, 1e-3);
  // It is taken there and placed in a free socket.
  f.down(Phase3_BulbView::trayRest(1));
  f.glide(Phase3_BulbView::kSockets[4] - kBulbLift, 1);
  EXPECT_EQ(bulbs.view->trayBulb(1)->opacity(), Phase3_BulbView::kDone);
}

// Two placements in one event both find all five placed 0.3 s later: the mirror stage starts
// once, with one spray loop that ends with the spraying.
TEST(BulbMirror, TwoLastPlacementsTogetherStartTheMirrorStageOnce) {
  Built<Phase3_BulbView> bulbs;
  toTray(bulbs);
  for (int i = 0; i < 3; ++i) {
    placeTrayBulb(bulbs.d, i, i);
    bulbs.d.advance(0.4);
  }
  bulbs.d.touches(0, {{A, squeezed(trayArrived(3))}, {B, squeezed(trayArrived(4))}});
  bulbs.d.touches(1, {{A, squeezed(Phase3_BulbView::kSockets[3] - kBulbLift)},
                      {B, squeezed(Phase3_BulbView::kSockets[4] - kBulbLift)}});
  EXPECT_EQ(bulbs.view->trayBulb(3)->opacity(), Phase3_BulbView::kDone);
  EXPECT_EQ(bulbs.view->trayBulb(4)->opacity(), Phase3_BulbView::kDone);
  bulbs.d.touches(2, {{A, squeezed(Phase3_BulbView::kSockets[3] - kBulbLift)},
                      {B, squeezed(Phase3_BulbView::kSockets[4] - kBulbLift)}});
  bulbs.d.advance(0.4);
  EXPECT_EQ(plays(bulbs.d, "spray new.mp3"), 1);
  EXPECT_EQ(plays(bulbs.d, "Bulb Glowing.mp3"), 1);
  EXPECT_EQ(plays(bulbs.d, "IT'S TIME TO CLEAN THE MIRROR .mp3"), 1);
  EXPECT_EQ(bulbs.view->bottle().bottle->runningActionCount(), 1) << "one move into place";
  bulbs.d.advance(0.5);
  sprayMirror(bulbs.d);
  EXPECT_FALSE(bulbs.view->spraying());
  for (uint32_t id : eng::Audio::get().playing())
    EXPECT_NE(eng::Audio::get().fileOf(id), "spray new.mp3") << "no second loop plays on";
}

// --- the bottle and the towel --------------------------------------------------------------------

TEST(BulbTools, TheBottleIsTakenOnlyAtItsPlaceInTheMirrorStage) {
  Built<Phase3_BulbView> bulbs;
  bulbs.d.advance(1.1);
  Finger f(bulbs.d);
  const Vec2 waiting{780, 415};
  f.down(waiting);   // mirrored until the mirror stage
  f.up();
  EXPECT_FALSE(bulbs.view->spraying());
  EXPECT_EQ(plays(bulbs.d, "Tap Button.mp3"), 0);
  toTray(bulbs);
  for (int i = 0; i < 5; ++i) {
    placeTrayBulb(bulbs.d, i, i);
    bulbs.d.advance(0.4);
  }
  // 0.3 s after the fifth placement the bottle sets off on its 0.5 s move to its place.
  ASSERT_GT(bulbs.view->bottle().bottle->runningActionCount(), 0);
  f.down(bulbs.view->bottle().bottle->position());
  EXPECT_FALSE(bulbs.view->spraying()) << "not while it moves";
  f.up();
  bulbs.d.advance(0.5);
  f.down(kBulbBottle);
  EXPECT_TRUE(bulbs.view->spraying());
  f.up();
  bulbs.d.advance(0.55);
  sprayMirror(bulbs.d);
  bulbs.d.advance(1.1);
  EXPECT_LT(bulbs.view->bottle().bottle->scaleX(), 0) << "mirrored again";
  f.down(waiting);
  EXPECT_FALSE(bulbs.view->spraying());
}

TEST(BulbTools, AnyFingersEndSendsTheHeldBottleHome) {
  Built<Phase3_BulbView> bulbs;
  toMirror(bulbs);
  Finger spray(bulbs.d, A), other(bulbs.d, B);
  spray.down(kBulbBottle);
  spray.move(kBulbBottle + Vec2(-100, 0));
  other.down(kNothing);
  other.up();
  EXPECT_FALSE(bulbs.view->spraying());
  const int hits = bulbs.view->hits();
  spray.move(kBulbBottle + Vec2(-200, 0));
  EXPECT_EQ(bulbs.view->hits(), hits) << "the first finger no longer sprays";
  bulbs.d.advance(0.55);
  EXPECT_EQ(bulbs.view->bottle().bottle->position(), kBulbBottle);
}

}  // namespace
}  // namespace tools_test
