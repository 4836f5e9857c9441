// The kitchen's wrong moves: a touch the system cancels, a second finger while a tool is carried,
// a navigation press in the middle of a step, and the stand-ins that must let a child pick where
// the tools are drawn.
#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/audio.h"
#include "engine/platform/random.h"
#include "engine/render/sprite.h"
#include "kit/HintAnimation.h"
#include "tests/kitchen/kitchen_play.h"
#include "tests/support/scene_sounds.h"

namespace kitchen_test {
namespace {

using testsupport::anyLoopPlaying;
using testsupport::soundsAfterPress;

const std::vector<std::string> kOnlyTheButton = {"Other button.mp3"};

// The kitchen scenes with their helpers open to the table-driven cases below.
class KitchenRig : public KitchenTest {
 public:
  void TestBody() override {}
  using KitchenTest::dish;
  using KitchenTest::driver;
  using KitchenTest::kitchen;
  using KitchenTest::play;
  using KitchenTest::start;
  using KitchenTest::startDishWash;
  Vec2 finger;   // where the carrying finger is

  void takeTowel() {
    driver.advance(1.2);   // the towel may be taken from 1.5 s after the build
    play.down(play.towelPoint());
    ASSERT_TRUE(kitchen()->towelHeld);
  }
  // The pan scrubbed: the shower waits in the hand.
  void toTheRinse() {
    play.scrub(0);
    driver.advance(0.2);
  }
  bool showerLooping() const { return eng::Audio::get().isPlaying(dish()->showerSoundId); }
  void moveTo(Vec2 screen) {
    play.move(screen);
    finger = screen;
  }
};

class KitchenMends : public KitchenRig {};

// One carried tool of each kind: how the scene starts (ending with the tool taken by finger 0),
// whether it is carried, and what its release must have done.
struct Carried {
  const char* tool;
  std::function<void(KitchenRig&)> start;
  std::function<bool(KitchenRig&)> carried;
  std::function<void(KitchenRig&)> released;
};

const std::vector<Carried>& carriedTools() {
  static const std::vector<Carried> cases = {
      {"vessel",
       [](KitchenRig& t) {
         t.start(false);
         ASSERT_TRUE(t.play.pick(0));
         t.moveTo(kVesselHomes[0] + Vec2(40, 10));
       },
       [](KitchenRig& t) { return t.kitchen()->vesselPicked[0]; },
       [](KitchenRig& t) {
         EXPECT_EQ(t.kitchen()->vessels[0]->position(), kVesselHomes[0]) << "back home";
         EXPECT_TRUE(t.kitchen()->objectEnable);
         EXPECT_TRUE(t.kitchen()->levelButton->isVisible());
       }},
      {"towel",
       [](KitchenRig& t) {
         t.start(true);
         t.takeTowel();
         t.moveTo(t.play.towelPoint() + Vec2(30, 0));
       },
       [](KitchenRig& t) { return t.kitchen()->towelHeld; },
       [](KitchenRig& t) {
         EXPECT_EQ(t.kitchen()->handTowel->opacity(), 255) << "back in her hand";
         EXPECT_EQ(t.kitchen()->dragTowel->position(), Vec2(100000, 100000));
       }},
      {"sponge",
       [](KitchenRig& t) {
         t.startDishWash();
         t.play.dishDown(kHandGrip);
         t.moveTo(squeezed(kHandGrip + Vec2(-200, 150)));
       },
       [](KitchenRig& t) { return t.dish()->spongeHeld; },
       [](KitchenRig& t) {
         EXPECT_EQ(t.dish()->leftHand->position(), Vec2(850, 58)) << "the hand goes home";
         EXPECT_EQ(t.dish()->eraserStamp->position(), Vec2(100000, 100000));
       }},
      {"shower",
       [](KitchenRig& t) {
         t.startDishWash();
         t.toTheRinse();
         t.play.dishDown(kHandGrip);
         for (int i = 0; i < 20; ++i) t.moveTo(squeezed(kShowerOverSink + Vec2(float(i % 2) * 2, 0)));
       },
       [](KitchenRig& t) { return t.dish()->showerHeld; },
       [](KitchenRig& t) {
         const DishWashView* d = t.dish();
         EXPECT_FALSE(t.showerLooping()) << "the loop stops";
         EXPECT_EQ(d->showerHitBox->runningActionCount(), 0) << "every rinse timer ends";
         const uint8_t foam = d->foam[0]->opacity();
         t.driver.advance(4.0);
         EXPECT_EQ(d->foam[0]->opacity(), foam) << "no rinse with no finger down";
         EXPECT_FALSE(d->rinseDone);
         EXPECT_EQ(d->shower->position(), Vec2(832, 158));
       }},
  };
  return cases;
}

// A cancel is the finger's release where it was: the tool goes home and its loop stops.
TEST(KitchenCancel, ACancelledTouchReleasesEveryCarriedTool) {
  for (const Carried& c : carriedTools()) {
    SCOPED_TRACE(c.tool);
    KitchenRig t;
    c.start(t);
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(c.carried(t));
    t.driver.cancel({900, 700});   // wherever the system reports it
    t.driver.frames(1);
    EXPECT_FALSE(c.carried(t));
    c.released(t);
    EXPECT_FALSE(anyLoopPlaying());
  }
}

// Another finger neither moves nor drops what the first carries, and takes nothing itself.
TEST(KitchenSecondFinger, AnotherFingerNeitherMovesNorDropsTheCarriedTool) {
  for (const Carried& c : carriedTools()) {
    SCOPED_TRACE(c.tool);
    KitchenRig t;
    c.start(t);
    if (::testing::Test::HasFatalFailure()) return;
    for (Vec2 p : {kVesselHomes[3], squeezed(kHandGrip), Vec2{600, 300}}) {
      t.play.down(p, 1);
      t.play.move(p + Vec2(25, 25), 1);
      t.play.up(p + Vec2(25, 25), 1);
      t.play.down(p, 2);
      t.driver.cancel(p, 2);
      t.driver.frames(1);
    }
    EXPECT_TRUE(c.carried(t)) << "still under the first finger";
    if (t.dish() && t.dish()->showerHeld) {
      EXPECT_TRUE(t.showerLooping());
      EXPECT_EQ(t.play.count("Shower.mp3"), 1) << "one loop";
    }
    if (t.kitchen() && t.kitchen()->vesselPicked[0])
      EXPECT_EQ(t.kitchen()->vessels[0]->position(), t.finger + Vec2(0, kLifts[0]));
    t.play.up(t.finger);
    EXPECT_FALSE(c.carried(t)) << "the first finger's release puts it down";
  }
}

// --- navigation presses -------------------------------------------------------------------------

// Level pressed at once after a drop: the praise voice (1.0 s later) and the step burst's sound
// belong to the scene that is leaving.
TEST_F(KitchenMends, LevelRightAfterADropSilencesThePraiseAndTheBurst) {
  start(false);
  ASSERT_TRUE(play.pick(0));
  play.dragUntilDropped(0);
  const auto sounds = soundsAfterPress(driver, [&] { driver.tap(kLevelButton); }, 1.5);
  EXPECT_EQ(sounds, kOnlyTheButton);
  EXPECT_EQ(driver.layerClass(), "LevelScreen");
  EXPECT_FALSE(anyLoopPlaying());
}

// The girl's "Happy.mp3" waits 3 s after an idle tick that draws 3: the sub-next arrow pressed
// in between leaves it unsaid.
TEST_F(KitchenMends, TheGirlsQueuedVoiceDoesNotPlayIntoTheDishWashing) {
  start(false);
  eng::RandomControl::reset();
  eng::RandomControl::scriptRandom32({3});
  kitchen()->Call_Animation();
  driver.advance(1.8);
  const auto sounds = soundsAfterPress(driver, [&] { driver.tap(kSubNext); }, 3.0);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Happy.mp3"), 0);
  EXPECT_EQ(sounds.front(), "Other button.mp3");
  EXPECT_EQ(driver.layerClass(), "DishWashView");
}

// A second finger presses Level while the first holds the shower: the loop stops at the press
// and nothing of the dish washing plays on in the level screen.
TEST_F(KitchenMends, LevelWhileTheShowerIsHeldStopsTheLoop) {
  startDishWash();
  toTheRinse();
  play.dishDown(kHandGrip);
  play.dishMove(kShowerOverSink);
  ASSERT_TRUE(showerLooping());
  const auto sounds = soundsAfterPress(
      driver,
      [&] {
        play.dishDown(kDishLevelButton, 1);
        EXPECT_FALSE(showerLooping());
        play.dishUp(kDishLevelButton, 1);
        play.dishMove(kShowerOverSink + Vec2(3, 0));
        play.dishUp(kShowerOverSink);
      },
      1.0);
  EXPECT_EQ(sounds, kOnlyTheButton);
  EXPECT_EQ(driver.layerClass(), "LevelScreen");
  EXPECT_FALSE(anyLoopPlaying());
}

// An arrow tapped during Level's squash does nothing: Level's move wins.
TEST_F(KitchenMends, AnArrowAfterLevelDoesNothingInTheDishWashing) {
  for (Vec2 arrow : {kDishSubNext, kDishSubPrevious}) {
    startDishWash();
    driver.clearEvents();
    play.dishDown(kDishLevelButton);
    play.dishUp(kDishLevelButton);
    driver.advance(0.1);
    driver.tap(squeezed(arrow));
    driver.advance(1.0);
    EXPECT_EQ(driver.layerClass(), "LevelScreen");
    EXPECT_TRUE(driver.events("transition").size() == 1) << "only Level's fade";
    EXPECT_EQ(play.count("Other button.mp3"), 1);
  }
}

// --- stand-ins ----------------------------------------------------------------------------------

// The hint hand starts on the drawn towel (50 right of its start point), and a tap there takes it.
TEST_F(KitchenMends, ATapWhereTheHintStartsTakesTheTowel) {
  start(true);
  driver.advance(1.2);
  const Vec2 hintStart{282 + 50, 432};
  EXPECT_TRUE(driver.worldBox(kitchen()->handTowel).contains(hintStart));
  play.down(hintStart);
  EXPECT_TRUE(kitchen()->towelHeld);
}

// The sponge and the shower are picked where they are drawn, and where the hint starts.
TEST_F(KitchenMends, TheToolsArePickedWhereTheyAreDrawn) {
  startDishWash();
  const eng::Rect hand = dish()->leftHand->boundingBox();
  const eng::Rect sponge = driver.worldBox(dish()->sponge);
  const Vec2 hintStart{718, 499};
  EXPECT_TRUE(hand.contains(hintStart));
  for (Vec2 corner : {Vec2(sponge.minX() + 2, sponge.maxY() - 2), Vec2(sponge.maxX() - 2, sponge.minY() + 2)})
    EXPECT_TRUE(driver.worldBox(dish()->leftHand).contains(corner)) << corner.x << "," << corner.y;
  play.dishDown(hintStart);
  EXPECT_TRUE(dish()->spongeHeld) << "the hint starts on the sponge";
  play.dishUp(hintStart);

  toTheRinse();
  const eng::Rect shower = dish()->shower->boundingBox();
  EXPECT_TRUE(shower.contains(hintStart)) << "the hint starts on the shower";
  EXPECT_LE(shower.maxY(), hand.maxY());
  play.dishDown({shower.midX(), shower.maxY() - 5});
  EXPECT_TRUE(dish()->showerHeld) << "the top of the drawn shower takes it";
}

}  // namespace
}  // namespace kitchen_test
