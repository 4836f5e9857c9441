// The shoe task the way a child meets it: where the shoes land, which shoe a touch finds, when
// a pair is made and when the wrong-pair voice speaks, what lifting or losing the finger does,
// and how the back arrow and the back key leave.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/platform/random.h"
#include "engine/render/progress_bar.h"
#include "engine/render/sprite.h"
#include "tests/shoe_room/shoe_room_play.h"

namespace shoe_room_test {
namespace {

using C = shoes_view::Colour;

// The shoe task with the floor places in table order (the shuffle's first draw is 0), once the
// shoes have landed.
struct Shoes : Built<shoes_view> {
  Shoes() : Built([] { eng::RandomControl::scriptRandom32({0}); }) { until(3.7); }
  Finger f{d};
};

std::vector<Vec2> tableSlots() {
  std::vector<Vec2> out;
  for (int slot = 1; slot <= 6; ++slot) out.push_back(shoes_view::slotPoint(slot));
  return out;
}

std::vector<Vec2> homesOf(const shoes_view* v) {
  std::vector<Vec2> out;
  for (int c = 0; c < shoes_view::kColours; ++c) out.push_back(v->home(c));
  return out;
}

// --- the floor places ----------------------------------------------------------------------------

TEST(ShoeTaskShuffle, TheFirstDrawGatesAndEachFreshDrawDecidesWhetherToShuffleAgain) {
  struct Case {
    const char* what;
    std::vector<uint32_t> draws;
    int shuffles;
  };
  const Case cases[] = {
      {"a first draw of 0 keeps the table's order", {0}, 0},
      {"50 is 0 too", {50}, 0},
      {"one shuffle, then a fresh 0 stops", {1, 0}, 1},
      {"one shuffle, then a fresh 1 stops (not below 1)", {7, 1}, 1},
      {"two shuffles", {1, 2, 0}, 2},
      {"three, whatever the first draw", {49, 3, 3, 3}, 3},
  };
  for (const Case& c : cases) {
    Built<shoes_view> shoes([&] { eng::RandomControl::scriptRandom32(c.draws); });
    // The engine's one shuffle over its never re-seeded source, as a new process starts it.
    eng::shuffleSource().seed(5489);
    std::vector<Vec2> expected = tableSlots();
    for (int i = 0; i < c.shuffles; ++i) eng::shuffleRange(expected);
    EXPECT_EQ(homesOf(shoes.view), expected) << c.what;
    shoes.until(3.7);
    for (int colour = 0; colour < shoes_view::kColours; ++colour)
      EXPECT_EQ(shoes.view->leftShoe(colour)->position(), expected[size_t(colour)]) << c.what;
  }
}

TEST(ShoeTaskShuffle, TheSourceGoesOnFromOneVisitToTheNext) {
  Built<shoes_view> first([] { eng::RandomControl::scriptRandom32({1, 0, 1, 0}); });
  const std::vector<Vec2> firstVisit = homesOf(first.view);
  first.d.runScene(shoes_view::scene());
  const auto* second = dynamic_cast<shoes_view*>(first.d.layer());
  ASSERT_NE(second, first.view);
  EXPECT_NE(homesOf(second), firstVisit) << "one shuffle each, from where the last one stopped";
  std::vector<Vec2> sorted = homesOf(second), slots = tableSlots();
  auto byXY = [](Vec2 a, Vec2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; };
  std::sort(sorted.begin(), sorted.end(), byXY);
  std::sort(slots.begin(), slots.end(), byXY);
  EXPECT_EQ(sorted, slots) << "the same six places";
}

// --- which shoe a touch finds --------------------------------------------------------------------

TEST(ShoeTaskOrders, ATouchFindsTheFirstShoeOfItsOrder) {
  struct Case {
    const char* what;
    Vec2 at;   // inside both shoes' boxes (even at the idle wobble's narrowest)
    C found;
  };
  const Case cases[] = {
      {"multi before yellow", {540, 210}, C::kMulti},
      {"yellow before skin", {462, 210}, C::kYellow},
      {"maroon before pink", {680, 200}, C::kMaroon},
      {"skin before parrot", {390, 200}, C::kSkin},
      {"multi before pink", {605, 210}, C::kMulti},
  };
  for (const Case& c : cases) {
    Shoes s;
    s.d.clearEvents();
    s.f.down(c.at);
    for (int colour = 0; colour < shoes_view::kColours; ++colour)
      EXPECT_EQ(s.view->picked(colour), colour == c.found) << c.what << ", colour " << colour;
    EXPECT_TRUE(s.d.played("shoe touch tap.mp3"));
    EXPECT_FALSE(s.view->backButton()->isVisible()) << "back after the touch";
    s.f.up(c.at);
    EXPECT_TRUE(s.view->backButton()->isVisible());
  }
}

TEST(ShoeTaskOrders, MovesCarryTheFirstPickedShoeOfTheirOwnOrder) {
  struct Case {
    C leftCarried;   // picked, then let go away from itself: still carried
    C picked;
    C moves;
  };
  const Case cases[] = {
      {C::kYellow, C::kParrot, C::kParrot},
      {C::kParrot, C::kYellow, C::kParrot},   // the new touch carries the other shoe
      {C::kYellow, C::kMaroon, C::kMaroon},
  };
  for (const Case& c : cases) {
    Shoes s;
    s.f.down(s.view->home(c.leftCarried));
    s.f.move({200, 75});
    s.f.up({200, 500});   // outside every unpaired shoe's box
    ASSERT_TRUE(s.view->picked(c.leftCarried));
    s.f.down(s.view->home(c.picked));
    ASSERT_TRUE(s.view->picked(c.picked));
    const C still = c.moves == c.picked ? c.leftCarried : c.picked;
    const Vec2 stillAt = s.view->leftShoe(still)->position();
    s.f.move({300, 60});
    EXPECT_EQ(s.view->leftShoe(c.moves)->position(), Vec2(300, 60 + kLift));
    EXPECT_EQ(s.view->leftShoe(still)->position(), stillAt);
  }
}

TEST(ShoeTaskOrders, ALiftSendsHomeTheFirstUnpairedShoeUnderItCarriedOrNot) {
  Shoes s;
  s.f.down(s.view->home(C::kSkin));
  s.f.move({200, 75});
  // Lifted over multi and yellow at home: multi, first in the order, jumps home; skin stays.
  s.f.up({540, 210});
  EXPECT_TRUE(s.view->picked(C::kSkin));
  EXPECT_EQ(s.view->leftShoe(C::kSkin)->position(), Vec2(200, 150));
  EXPECT_GE(s.view->leftShoe(C::kMulti)->runningActionCount(), 2) << "its hop home and its wobble";
  EXPECT_EQ(s.view->leftShoe(C::kYellow)->runningActionCount(), 1) << "only its idle wobble";
}

// --- pairs and the wrong-pair voice --------------------------------------------------------------

// Carries `colour` from its home out to the side and level with `over`'s row, then to `over`.
std::vector<Vec2> carryOver(const shoes_view* v, int colour, Vec2 over) {
  return pairingPath(v->home(colour), over);
}

TEST(ShoeTaskPairs, APairFadesBothShoesClearsTheFlagAndGrowsTheBar) {
  Shoes s;
  s.d.clearEvents();
  eng::RandomControl::scriptRandom32({3});
  pairShoe(s.d, s.view, C::kMulti);
  EXPECT_FALSE(touch_floor_multi);
  EXPECT_TRUE(touch_floor_skin);
  EXPECT_EQ(s.view->pairCount(), 1);
  EXPECT_FLOAT_EQ(s.view->progressBar()->percentage(), 16.66f);
  for (const char* sound : {"object particle.mp3", "shoe put tap.mp3", "bravo.mp3"})
    EXPECT_TRUE(s.d.played(sound)) << sound;
  s.d.advance(0.5);
  EXPECT_EQ(s.view->leftShoe(C::kMulti)->opacity(), 0);
  EXPECT_EQ(s.view->rightShoe(C::kMulti)->opacity(), 0);
  EXPECT_TRUE(s.view->pairPicture(C::kMulti)->isVisible());
  EXPECT_EQ(s.view->pairPicture(C::kMulti)->position(), Vec2(677, 367)) << "10 right of where it stood";
  EXPECT_NE(s.d.findPicture("try_start.plist")->position(), Vec2(677, 367)) << "the burst left at 0.3 s";
  // A touch on the paired shoe plays its tap, but nothing moves it again.
  s.d.clearEvents();
  const Vec2 paired = s.view->leftShoe(C::kMulti)->position();
  s.f.down(paired);
  EXPECT_TRUE(s.d.played("shoe touch tap.mp3"));
  s.f.move(paired + Vec2(0, -200));
  EXPECT_EQ(s.view->leftShoe(C::kMulti)->position(), paired);
  s.f.up(paired + Vec2(0, -200));
}

TEST(ShoeTaskPairs, TheWrongPairVoiceSpeaksOnceUntilTheGateOpensAgain) {
  Shoes s;
  auto countWrong = [&] { return timesPlayed(s.d, "a aa that's wrong.mp3"); };
  // Skin carried level with the maroon shoe, onto its place and around it.
  auto path = carryOver(s.view, C::kSkin, shoes_view::rackPoint(C::kMaroon));
  const Vec2 over = path.back();
  path.push_back(over + Vec2(10, 5));
  path.push_back(over);
  s.f.down(s.view->home(C::kSkin));
  s.f.moveThrough(path);
  EXPECT_EQ(countWrong(), 1);
  EXPECT_FALSE(s.view->voiceGate());
  EXPECT_TRUE(touch_floor_skin) << "no pair";
  // Lifted over itself: home, and the gate opens; the next try speaks again.
  s.f.up(over);
  EXPECT_FALSE(s.view->picked(C::kSkin));
  EXPECT_TRUE(s.view->voiceGate());
  s.d.advance(0.5);
  s.f.down(s.view->home(C::kSkin));
  s.f.moveThrough(carryOver(s.view, C::kSkin, shoes_view::rackPoint(C::kMaroon)));
  EXPECT_EQ(countWrong(), 2);
  s.f.up(over);

  // Any other colour says the other sentence, also over a pair made earlier.
  pairShoe(s.d, s.view, C::kYellow);
  s.d.clearEvents();
  s.f.down(s.view->home(C::kMulti));
  s.f.moveThrough(carryOver(s.view, C::kMulti, shoes_view::rackPoint(C::kYellow)));
  EXPECT_EQ(timesPlayed(s.d, "no that's not it's pair.mp3"), 1);
  EXPECT_TRUE(touch_floor_multi);
}

TEST(ShoeTaskPairs, ABoxHoldingTheNeighboursPlaceTooMakesThePairThenSaysItIsWrong) {
  Shoes s;
  // Between the skin and maroon rows the 160-high box holds both places.
  const Vec2 between{440, 545 - kLift};
  s.f.down(s.view->home(C::kSkin));
  s.f.moveThrough(pathThrough({s.view->home(C::kSkin), {s.view->home(C::kSkin).x, 150}}, 1000));
  s.f.moveThrough(pathThrough({{420, 150}, {250, 150}, {250, between.y}}));
  eng::RandomControl::scriptRandom32({12});   // no praise
  s.d.clearEvents();
  s.f.move(between);
  EXPECT_FALSE(touch_floor_skin) << "paired";
  EXPECT_EQ(s.d.soundsPlayed(), (std::vector<std::string>{"object particle.mp3", "shoe put tap.mp3",
                                                          "a aa that's wrong.mp3"}));
  const auto sounds = s.d.events("sound");
  EXPECT_EQ(std::count_if(sounds.begin(), sounds.end(),
                          [](const eng::TraceEvent& e) { return e.details == "stopall"; }),
            2) << "the wrong voice stopped the pair's sounds";
}

// --- lifting or losing the finger ----------------------------------------------------------------

TEST(ShoeTaskRelease, ACarriedShoeLiftedAwayOrCancelledStaysCarriedForTheNextTouch) {
  struct Case {
    const char* what;
    bool cancel;
  };
  for (const Case& c : {Case{"lifted away from it", false}, Case{"cancelled", true}}) {
    Shoes s;
    s.f.down(s.view->home(C::kPink));
    s.f.move({900, 80});
    if (c.cancel) s.f.cancel({900, 80});
    else s.f.up({900, 500});
    EXPECT_TRUE(s.view->picked(C::kPink)) << c.what;
    EXPECT_EQ(s.view->leftShoe(C::kPink)->position(), Vec2(900, 155)) << c.what;
    // A new touch on nothing: its moves carry the pink shoe.
    s.f.down({900, 600});
    s.f.move({880, 620});
    EXPECT_EQ(s.view->leftShoe(C::kPink)->position(), Vec2(880, 695)) << c.what;
    // Lifted 75 below its centre, over itself: home in 0.4 s with one hop.
    s.f.up({880, 620});
    EXPECT_FALSE(s.view->picked(C::kPink)) << c.what;
    s.d.advance(0.45);
    EXPECT_EQ(s.view->leftShoe(C::kPink)->position(), s.view->home(C::kPink)) << c.what;
  }
}

TEST(ShoeTaskRelease, SendingAShoeHomeStopsItsPartnerAndInTheFirstThreeSecondsItsEntry) {
  Built<shoes_view> shoes([] { eng::RandomControl::scriptRandom32({0}); });
  // At 2.65 s the pink left shoe hops on its floor place; its partner lands on the rack at 3.0 s.
  shoes.until(2.65);
  Finger(shoes.d).tap(shoes.view->home(C::kPink));
  eng::Sprite* partner = shoes.view->rightShoe(C::kPink);
  EXPECT_EQ(partner->runningActionCount(), 0);
  const Vec2 frozen = partner->position();
  EXPECT_NE(frozen, shoes_view::rackPoint(C::kPink)) << "stopped on its way";
  shoes.d.advance(1.0);
  EXPECT_EQ(partner->position(), frozen);
  EXPECT_EQ(shoes.view->leftShoe(C::kPink)->position(), shoes.view->home(C::kPink));
}

TEST(ShoeTaskRelease, AnotherFingerNeitherTakesMovesNorDropsTheCarriedShoeButCanGoBack) {
  Shoes s;
  Finger first(s.d, 0), second(s.d, 1);
  first.down(s.view->home(C::kSkin));
  first.move({300, 100});
  second.down(s.view->home(C::kMulti));
  EXPECT_FALSE(s.view->picked(C::kMulti));
  second.move({700, 100});
  EXPECT_EQ(s.view->leftShoe(C::kSkin)->position(), Vec2(300, 175));
  second.up({300, 100});   // over the carried shoe: not its finger, so not sent home
  EXPECT_TRUE(s.view->picked(C::kSkin));
  first.move({320, 100});
  EXPECT_EQ(s.view->leftShoe(C::kSkin)->position(), Vec2(320, 175));
  second.down(kBackArrow);
  EXPECT_TRUE(s.d.played("Other button.mp3"));
  s.d.advance(0.55);
  EXPECT_EQ(s.d.layerClass(), "shoes_backview");
}

// --- leaving -------------------------------------------------------------------------------------

struct LeaveCase {
  const char* what;
  int pairs;          // made first, in table order
  bool backArrow;     // else the back key
  bool flagsAllTrue;  // after leaving
  double leavesAfter;
};

class ShoeTaskLeaving : public testing::TestWithParam<LeaveCase> {};

TEST_P(ShoeTaskLeaving, TheArrowResetsEvenAFinishedTaskTheKeyOnlyAnUnfinishedOne) {
  const LeaveCase& c = GetParam();
  Shoes s;
  for (int colour = 0; colour < c.pairs; ++colour) pairShoe(s.d, s.view, colour);
  s.d.clearEvents();
  if (c.backArrow) s.f.down(kBackArrow);
  else s.d.backKey();
  for (bool* flag : kShoeFlags) EXPECT_EQ(*flag, c.flagsAllTrue);
  EXPECT_EQ(s.d.played("Other button.mp3"), c.backArrow);
  if (c.leavesAfter > 0) {
    s.d.advance(c.leavesAfter - 0.05);
    EXPECT_EQ(s.d.layerClass(), "shoes_view");
    s.d.advance(0.06);
  }
  EXPECT_EQ(s.d.layerClass(), "shoes_backview");
  EXPECT_TRUE(changes(s.d, "transition").empty());
  EXPECT_FALSE(s.d.played("weldone you arrange them all.mp3")) << "nothing of the task after it";
  EXPECT_FALSE(s.d.played("main screen particle.mp3"));
}

INSTANTIATE_TEST_SUITE_P(
    Back, ShoeTaskLeaving,
    testing::Values(LeaveCase{"ArrowAtTheStart", 0, true, true, 0.5},
                    LeaveCase{"ArrowAfterTwoPairs", 2, true, true, 0.5},
                    LeaveCase{"ArrowAfterAllSix", 6, true, true, 0.5},
                    LeaveCase{"KeyAfterTwoPairs", 2, false, true, 0},
                    LeaveCase{"KeyAfterAllSix", 6, false, false, 0}),
    [](const testing::TestParamInfo<LeaveCase>& i) { return std::string(i.param.what); });

TEST(ShoeTaskLeaving, NothingAnswersInTheFirstSecondAndOtherKeysNeverDo) {
  Built<shoes_view> shoes;
  Finger f(shoes.d);
  shoes.until(0.9);
  shoes.d.backKey();
  f.tap(kBackArrow);
  EXPECT_TRUE(shoes.d.soundsPlayed().empty());
  shoes.until(1.05);
  ASSERT_TRUE(shoes.d.played("you need to place the shoes in the correct pair.mp3"));
  shoes.d.key(4);
  shoes.d.advance(0.1);
  EXPECT_EQ(shoes.d.layerClass(), "shoes_view");
}

// --- after the sixth pair ------------------------------------------------------------------------

TEST(ShoeTaskDone, AFingerThatKeepsMovingPushesTheVoiceAndTheReturnBack) {
  Shoes s;
  for (int colour = 0; colour < 5; ++colour) pairShoe(s.d, s.view, colour);
  const Vec2 home = s.view->home(C::kPink);
  const auto path = pairingPath(home, shoes_view::rackPoint(C::kPink));
  s.f.down(home);
  s.f.moveThrough(path);
  ASSERT_FALSE(touch_floor_pink);
  EXPECT_TRUE(s.d.findPicture("silverStars.plist")->isVisible());
  // Two more seconds of moving: each move replays the sound and starts both delays again.
  s.d.clearEvents();
  for (int i = 0; i < 120; ++i) s.f.move(path.back() + Vec2(float(i % 7), 0));
  const double lastMove = s.d.time();
  EXPECT_EQ(timesPlayed(s.d, "main screen particle.mp3"), 120);
  EXPECT_FALSE(s.d.played("weldone you arrange them all.mp3"));
  s.f.up(path.back());
  while (!s.d.played("weldone you arrange them all.mp3")) s.d.frames(1);
  EXPECT_NEAR(s.d.time() - lastMove, 1.5, 0.02);
  while (s.d.layerClass() == "shoes_view" && s.d.time() - lastMove < 6) s.d.frames(1);
  EXPECT_NEAR(s.d.time() - lastMove, 4.7, 0.02);
  EXPECT_EQ(s.d.layerClass(), "shoes_backview");
}

}  // namespace
}  // namespace shoe_room_test
