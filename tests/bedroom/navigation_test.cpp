// What the bedroom scenes do with the wrong moves a child makes and with their buttons: touches
// before input is on, the back key, a cancelled touch, a second finger while a tool is held, the
// Level button and the arrows at awkward moments, and when the window counts as cleaned.
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/render/particles.h"
#include "engine/render/sprite.h"
#include "tests/bedroom/bedroom_play.h"

namespace bedroom_test {
namespace {

// Every scene, with a place that does something once input is on.
struct SceneCase {
  const char* name;
  eng::Scene* (*scene)();
  // Passed to Finger along with the touch points. The floor scene alone sets it to false, and the
  // random input test likewise uses the floor's places as screen points without squeezed().
  bool squeezedLayer;
  Vec2 tool;
  Vec2 level;
};
const SceneCase kScenes[] = {
    {"Things", &BedRoom_RoomObject1::scene, true, BedRoom_RoomObject1::kThingTable[0].home,
     kLevelSqueezed},
    {"Window", &BedRoom_WindowClean2::scene, true, kBottle, kLevelSqueezed},
    {"Table", &BedRoom_TableClean3::scene, true, kTableTowel, kLevelSqueezed},
    {"Floor", &BedRoom_RoomClean4::scene, false, kVacuum, kFloorLevel},
};

// The globals are set before c.scene() runs, so the scene is built with them already in place. The
// returned pointer is just the caller's own driver, and no ownership passes with it.
eng::testing::Driver* build(eng::testing::Driver& d, const SceneCase& c) {
  isIphone5 = true;
  I5_Width = 44;
  d.runScene(c.scene());
  return &d;
}

// The waits of 0.8 s and 0.4 s add up to 1.2 s, so the first taps fall before the 1.0 s at which
// input comes on and the last press falls after it. A new driver for each scene restarts that
// clock.
TEST(BedroomInput, NothingAnswersInTheFirstSecondAndTheBackKeyNeverDoes) {
  for (const SceneCase& c : kScenes) {
    eng::testing::Driver d;
    build(d, c);
    Finger f(d, c.squeezedLayer);
    d.advance(0.8);
    d.clearEvents();
    f.tap(c.tool);
    f.tap(c.level);
    d.backKey();
    EXPECT_FALSE(d.played("Tap Button.mp3")) << c.name;
    EXPECT_FALSE(d.played("Other button.mp3")) << c.name;
    d.advance(0.4);
    // This second press comes once input is on. Events were last cleared before the first taps, so
    // the empty transition list covers both back presses and the early tap on Level.
    d.backKey();
    EXPECT_TRUE(d.events("transition").empty()) << c.name;
    f.down(c.tool);
    EXPECT_TRUE(d.played("Tap Button.mp3")) << c.name << ": on after 1.0 s";
  }
}

TEST(BedroomInput, TheParkedNextAndPreviousButtonsCannotBeHit) {
  for (const SceneCase& c : kScenes) {
    eng::testing::Driver d;
    build(d, c);
    d.advance(1.1);
    // The lambda tries each scene class in turn to find which one the layer is. Its spelled-out
    // return type matters: a deduced one would drop the reference and return a copy of the frame.
    const auto& frame = [&]() -> const BedroomFrame& {
      if (auto* v = dynamic_cast<BedRoom_RoomObject1*>(d.layer())) return v->sceneFrame();
      if (auto* v = dynamic_cast<BedRoom_WindowClean2*>(d.layer())) return v->sceneFrame();
      if (auto* v = dynamic_cast<BedRoom_TableClean3*>(d.layer())) return v->sceneFrame();
      return dynamic_cast<BedRoom_RoomClean4*>(d.layer())->sceneFrame();
    }();
    for (eng::Sprite* b : {frame.nextButton, frame.previousButton}) {
      const eng::Rect box = d.worldBox(b);
      EXPECT_GT(box.minX(), 2000) << c.name;
      EXPECT_GT(box.minY(), 2000) << c.name;
    }
  }
}

// --- a cancelled touch is that finger's release ---------------------------------------------------

TEST(BedroomCancel, ACancelledTouchLetsTheToolGoAsARelease) {
  struct Case {
    const char* name;
    eng::Scene* (*scene)();
    bool squeezedLayer;
    Vec2 pick, moveTo;
    const char* tool;
    Vec2 home;
    const char* loop;   // a sound that must stop, or ""
  };
  const Case cases[] = {
      {"Bottle", &BedRoom_WindowClean2::scene, true, kBottle, {500, 500},
       "BedRoom_RoomObject_WindowClean_Spary_Spary.png", kBottle, "spray.mp3"},
      {"TableTowel", &BedRoom_TableClean3::scene, true, kTableTowel, {300, 400},
       "BedRoom_RoomObject_TableClean_Towel.png", kTableTowel, ""},
      {"Vacuum", &BedRoom_RoomClean4::scene, false, kVacuum, {500, 400},
       "BedRoom_RoomObject_cleanMashine.png", kVacuumRest, "vaccume cleaner.mp3"},
  };
  for (const Case& c : cases) {
    eng::testing::Driver d;
    isIphone5 = true;
    I5_Width = 44;
    d.runScene(c.scene());
    d.advance(1.1);
    Finger f(d, c.squeezedLayer);
    f.down(c.pick);
    f.move(c.moveTo);
    f.cancel(c.moveTo);
    // This second leaves time for the tool to travel, because the position is then compared
    // exactly and a tool still on its way would fail.
    d.advance(1.0);
    eng::Node* tool = d.findPicture(c.tool);
    ASSERT_NE(tool, nullptr) << c.name;
    EXPECT_EQ(tool->position(), c.home) << c.name << ": home, as at a release";
    for (uint32_t id : eng::Audio::get().playing())
      EXPECT_NE(eng::Audio::get().fileOf(id), c.loop) << c.name;
    // A sound that is silent now could still be started again by a repeating schedule. Clearing
    // first means that a play found after the next 2 s can only have begun after the cancel.
    d.clearEvents();
    d.advance(2.0);
    if (*c.loop) {
      EXPECT_FALSE(d.played(c.loop)) << c.name << ": its schedule stopped too";
    }
    // The cast relies on this plist name belonging to emitters alone. A tool with no such emitter
    // passes, since the loop then has nothing to check.
    for (auto* e : d.findAll([](eng::Node* n) { return n->resourceName() == "hairoilparticle1.plist"; }))
      EXPECT_FALSE(static_cast<eng::ParticleEmitter*>(e)->isActive()) << c.name << ": the trail";
  }
}

TEST(BedroomCancel, ACancelledDragTakesTheThingHomeWithoutTheWrongPlaceTest) {
  Built<BedRoom_RoomObject1> room;
  room.until(2.1);
  const Vec2 overTwo{208, 430};   // a release here would be the wrong place
  dragThing(room.d, 1, overTwo);
  room.d.clearEvents();
  Finger(room.d, true).cancel(overTwo);
  room.d.advance(0.55);
  EXPECT_TRUE(room.d.soundsPlayed().empty()) << "no voice";
  EXPECT_EQ(room.d.findPicture("BadRoom_wrong.png")->scaleX(), 0) << "no mark";
  EXPECT_EQ(room.view->thing(1)->position(), BedRoom_RoomObject1::kThingTable[0].home);
  EXPECT_FALSE(room.view->isDragging());
}

// --- a second finger while a tool is held -------------------------------------------------------------

TEST(BedroomFingers, ASecondFingerNeitherMovesDropsNorTakesAnotherTool) {
  Built<BedRoom_WindowClean2> w;
  w.ready();
  Finger first(w.d, true, 0), second(w.d, true, 1);
  first.down(kBottle);
  first.move({400, 300});
  eng::Node* bottle = w.d.findPicture("BedRoom_RoomObject_WindowClean_Spary_Spary.png");
  const Vec2 held = bottle->position();
  second.down({400, 300});   // on the held bottle
  second.move({700, 600});
  EXPECT_EQ(bottle->position(), held);
  second.up({700, 600});
  EXPECT_TRUE(w.view->isBottleHeld()) << "the other finger's lift drops nothing";
  int loops = 0;
  // The action is field 0 and the file is field 2. A stop event carries just two fields, so
  // testing for "play" first keeps field 2 from being read on it.
  for (const auto& e : w.d.events("sound"))
    loops += int(e.fields[0] == "play" && e.fields[2] == "Tap Button.mp3");
  EXPECT_EQ(loops, 1) << "one pick, one spray schedule";
  first.move({420, 300});
  EXPECT_NE(bottle->position(), held) << "the carrying finger still moves it";
  first.up({420, 300});
  EXPECT_FALSE(w.view->isBottleHeld());
}

// Thing 2 is pressed at its home and then moved to where it would be placed if it were being
// carried, so a second drag would show both as a placement and as a changed position.
TEST(BedroomFingers, ASecondFingerCannotTakeAThingWhileOneIsDragged) {
  Built<BedRoom_RoomObject1> room;
  room.ready();
  Finger first(room.d, true, 0), second(room.d, true, 1);
  first.down(BedRoom_RoomObject1::kThingTable[0].home);
  second.down(BedRoom_RoomObject1::kThingTable[1].home);
  second.move(placingFinger(2));
  EXPECT_FALSE(room.view->isPlaced(2));
  EXPECT_EQ(room.view->thing(2)->position(), BedRoom_RoomObject1::kThingTable[1].home);
  // The thing counts as placed during the move itself; the finger is not lifted before the check.
  first.move(placingFinger(1));
  EXPECT_TRUE(room.view->isPlaced(1));
}

// --- Level and the arrows at awkward moments --------------------------------------------------------

TEST(BedroomButtons, LevelDuringTheVacuumStopsTheMachineAndNothingOfTheSceneSoundsAfter) {
  Built<BedRoom_RoomClean4> r;
  r.ready();
  Finger first(r.d, false, 0), second(r.d, false, 1);
  first.down(kVacuumGrip);
  first.move(kVacuumGrip + Vec2(-30, 0));
  // The id is kept in a local because the Level button takes the scene away, while the audio
  // engine can still be asked about a number.
  const uint32_t machine = r.view->vacuumSound();
  ASSERT_TRUE(eng::Audio::get().isPlaying(machine));
  r.d.clearEvents();
  second.tap(kFloorLevel);
  EXPECT_FALSE(eng::Audio::get().isPlaying(machine));
  // The whole list is compared, so the button's click must be the one sound started since the
  // clear, with no voice or second machine start beside it.
  EXPECT_EQ(r.d.soundsPlayed(), std::vector<std::string>{"Other button.mp3"});
  r.d.advance(0.4);
  EXPECT_EQ(r.d.layerClass(), "LevelScreen");
  EXPECT_EQ(r.d.events("transition").at(0).details, "fade 0.1 LevelScreen");
  EXPECT_EQ(r.d.hostMethods().at(0), "showInterstitialAd");
}

TEST(BedroomButtons, LevelJustBeforeTheLevelEndPlaysNoneOfItsLines) {
  Built<BedRoom_TableClean3> t;
  t.ready();
  playTable(t.d);
  t.d.advance(1.2);   // touch is back on, the level end is 1.3 s away
  t.d.clearEvents();
  Finger(t.d, true).tap(kLevelSqueezed);
  t.d.advance(1.5);
  EXPECT_EQ(t.d.soundsPlayed(), std::vector<std::string>{"Other button.mp3"});
}

// The window counts as cleaned only at its own level end, in the scene that reached it.
TEST(BedroomWindowFlag, LeavingBeforeTheLevelEndLeavesItClearASubNextPressAfterTheLastWipeSetsIt) {
  struct Case {
    const char* name;
    bool wipedForty;
    Vec2 press;
    bool cleaned;
  };
  const Case cases[] = {
      {"LevelBeforeTheWipes", false, kLevelSqueezed, false},
      {"SubNextBeforeTheWipes", false, kSubNextSqueezed, false},
      {"SubPreviousBeforeTheWipes", false, kSubPreviousSqueezed, false},
      {"LevelAfterTheWipes", true, kLevelSqueezed, false},
      {"SubPreviousAfterTheWipes", true, kSubPreviousSqueezed, false},
      {"SubNextAfterTheWipes", true, kSubNextSqueezed, true},
  };
  for (const Case& c : cases) {
    IsBedroomWindowCleaned = true;   // from an earlier visit: the build clears it
    Built<BedRoom_WindowClean2> w;
    EXPECT_FALSE(IsBedroomWindowCleaned) << c.name;
    w.ready();
    if (c.wipedForty) {
      playSpray(w.d);
      w.d.advance(1.6);
      playWipe(w.d);
      w.d.advance(1.1);   // touch is back on; the level end is 1.4 s away
    }
    Finger(w.d, true).tap(c.press);
    // With the level end 1.4 s away, the 1.5 s iris started by the SubNext arrow still has the old
    // scene running when it comes, and 2.0 s passes both. The SubPrevious arrow has an iris just
    // as long yet expects false, so the time left is not what decides.
    w.d.advance(2.0);
    ASSERT_EQ(w.d.events("transition").size(), 1u) << c.name;
    EXPECT_NE(w.d.layerClass(), "BedRoom_WindowClean2") << c.name;
    EXPECT_EQ(IsBedroomWindowCleaned, c.cleaned) << c.name;
    if (c.cleaned) {
      EXPECT_TRUE(w.d.played("YES YOU DID A WONDERFUL JOB .mp3")) << "in the outgoing scene";
    }
  }
}

TEST(BedroomButtons, TheSubNextArrowPulsesOnlyAfterTheLevelEnd) {
  Built<BedRoom_TableClean3> t;
  t.ready();
  const BedroomFrame& frame = t.view->sceneFrame();
  EXPECT_EQ(frame.subNext->runningActionCount(), 0);
  playTable(t.d);
  EXPECT_TRUE(frame.levelButton->isVisible()) << "shown again at the 70th wipe";
  // The level end comes 2.5 s after the last wipe, the 1.2 s and 1.3 s of the Level test above, so
  // 2.6 s is just past it and the pulse has begun.
  t.d.advance(2.6);
  EXPECT_EQ(frame.subNext->runningActionCount(), 1);
  t.d.advance(0.1);
  EXPECT_LT(frame.subNext->scaleX(), 1.0f);
}

}  // namespace
}  // namespace bedroom_test
