// The bedroom scenes' own rules, each met the way a child meets it: where a thing snaps and where
// it is wrong, what ends each cleaning stage, one checkpoint per move (the stamp read where it
// was last placed), the praise-busy windows, the rub throttle, the spray schedule and the dust
// under every checkpoint.
#include <gtest/gtest.h>

#include <set>

#include "engine/audio/audio.h"
#include "engine/platform/random.h"
#include "engine/render/render_target.h"
#include "engine/render/sprite.h"
#include "kit/DirtLayer.h"
#include "kit/HintAnimation.h"
#include "tests/bedroom/bedroom_play.h"

namespace bedroom_test {
namespace {

// --- things in place -------------------------------------------------------------------------------

TEST(BedroomThings, ASnapComesWithinTwentyOfTheOutlineTouchingIncluded) {
  struct Case {
    Vec2 shift;     // of the finger from the placing finger
    bool placed;
  };
  for (const Case& c : {Case{{0, 0}, true}, Case{{20, -20}, true}, Case{{-20, 0}, true},
                        Case{{21, 0}, false}, Case{{0, 21}, false}}) {
    Built<BedRoom_RoomObject1> room;
    room.ready();
    dragThing(room.d, 2, placingFinger(2) + c.shift);
    EXPECT_EQ(room.view->isPlaced(2), c.placed) << c.shift.x << ", " << c.shift.y;
    EXPECT_EQ(room.view->isDragging(), !c.placed);
  }
}

TEST(BedroomThings, APlacedThingTurnsStraightLiesOnItsOutlineAndCannotBeTakenAgain) {
  Built<BedRoom_RoomObject1> room;
  room.until(2.1);   // past the praise-busy start
  room.d.clearEvents();
  dragThing(room.d, 3, placingFinger(3));
  ASSERT_TRUE(room.view->isPlaced(3));
  EXPECT_TRUE(room.d.played("WELL DONE .mp3") || room.d.played("THAT'S CORECT .mp3") ||
              room.d.played("PERFECT .mp3") || room.d.played("VERY NICE.mp3") ||
              room.d.played("GOOD JOB .mp3") || room.d.played("SO SMART .mp3"));
  Finger(room.d, true).up(placingFinger(3));   // the touch is already over
  room.d.advance(1.0);
  eng::Sprite* thing = room.view->thing(3);
  EXPECT_EQ(thing->position(), BedRoom_RoomObject1::kThingTable[2].outline);
  EXPECT_FLOAT_EQ(thing->rotation(), 0);
  EXPECT_EQ(thing->localZOrder(), 1) << "under every loose thing";
  EXPECT_FALSE(room.view->outline(3)->isVisible());
  EXPECT_TRUE(room.d.played("put sound.mp3"));
  room.d.clearEvents();
  Finger(room.d, true).tap(BedRoom_RoomObject1::kThingTable[2].outline);
  EXPECT_FALSE(room.d.played("Tap Button.mp3"));
}

// Releases away from the thing's own outline: over another loose thing's outline a wrong line
// plays and the wrong mark shakes there; over a placed thing's outline, or over its own outline
// too far away, the thing only goes home.
TEST(BedroomThings, AReleaseIsWrongOnlyOverAnotherLooseThingsOutline) {
  struct Case {
    const char* name;
    int thing;
    Vec2 finger;
    bool placeTwoFirst;
    bool wrong;
  };
  const Vec2 overTwo{208, 430};   // thing 1 held there covers outline 2
  const Case cases[] = {
      {"OverALooseOutline", 1, overTwo, false, true},
      {"OverAPlacedOutline", 1, overTwo, true, false},
      {"OwnOutlineTooFar", 1, placingFinger(1) + Vec2(25, 0), false, false},
  };
  const std::set<std::string> wrongLines = {"NO NOT THERE .mp3", "IT'S WRONG .mp3",
                                            "THAT'S NOT THE CORRECT PLACE .mp3"};
  for (const Case& c : cases) {
    Built<BedRoom_RoomObject1> room;
    room.ready();
    if (c.placeTwoFirst) {
      dragThing(room.d, 2, placingFinger(2));
      Finger(room.d, true).up(placingFinger(2));
      room.d.advance(1.05);
    }
    room.until(2.1);
    room.d.clearEvents();
    dragThing(room.d, c.thing, c.finger);
    Finger(room.d, true).up(c.finger);
    int wrongPlayed = 0;
    for (const auto& f : room.d.soundsPlayed()) wrongPlayed += int(wrongLines.count(f));
    EXPECT_EQ(wrongPlayed, c.wrong ? 1 : 0) << c.name;
    eng::Node* mark = room.d.findPicture("BadRoom_wrong.png");
    ASSERT_NE(mark, nullptr);
    if (c.wrong) {
      EXPECT_EQ(mark->position(), BedRoom_RoomObject1::kThingTable[1].hint) << c.name;
    }
    room.d.advance(0.55);
    EXPECT_EQ(room.view->thing(c.thing)->position(), BedRoom_RoomObject1::kThingTable[0].home)
        << c.name << ": home again";
    EXPECT_FALSE(room.view->isPlaced(c.thing));
  }
}

TEST(BedroomThings, ThingsAreTriedOneToFiveAndTheLastPickedLiesOnTop) {
  Built<BedRoom_RoomObject1> room;
  room.ready();
  // Things 3 (turned 45 degrees) and 5 overlap at x 381..423: the third is taken there.
  const Vec2 overlap{400, 190};
  ASSERT_TRUE(room.view->thing(3)->boundingBox().contains(overlap));
  ASSERT_TRUE(room.view->thing(5)->boundingBox().contains(overlap));
  Finger f(room.d, true);
  f.down(overlap);
  f.move(overlap + Vec2(0, 5));
  EXPECT_EQ(room.view->thing(3)->position(), overlap + Vec2(-30, 5 + 130)) << "held by its lift";
  EXPECT_EQ(room.view->thing(3)->localZOrder(), 1000);
  f.up(overlap + Vec2(0, 5));
  room.d.advance(0.55);
  // The fourth thing changes picture while held, and back when it goes home.
  const Vec2 fourth = BedRoom_RoomObject1::kThingTable[3].home;
  f.down(fourth);
  EXPECT_EQ(room.view->thing(4)->pictureName(), "BedRoom_RoomObject_Object_Set_41.png");
  EXPECT_EQ(room.view->thing(4)->localZOrder(), 1001);
  f.up(fourth);
  EXPECT_EQ(room.view->thing(4)->pictureName(), "BedRoom_RoomObject_Object_Set_4.png");
}

TEST(BedroomThings, TheHintWigglesALooseThingAndGlidesTheHandToItsOutline) {
  Built<BedRoom_RoomObject1> room;
  eng::RandomControl::scriptRandom32({3});   // k = 4: its hand starts 70 further right
  room.until(3.05);
  auto* hand = room.view->sceneFrame().hint->hand;
  const Vec2 home = BedRoom_RoomObject1::kThingTable[3].home;
  EXPECT_GE(hand->position().x, home.x + 70 + 50) << "50 right of the start, gliding right";
  EXPECT_LT(hand->position().x, home.x + 70 + 50 + 30);
  EXPECT_TRUE(room.view->thing(4)->boundingBox().contains(home + Vec2(70, 0)))
      << "the hand starts on the thing";
  room.d.advance(1.0);
  EXPECT_FLOAT_EQ(room.view->thing(4)->rotation(), 30);
  EXPECT_EQ(hand->opacity(), 0) << "hidden after 1 s";
}

// --- the thresholds ---------------------------------------------------------------------------------

struct ThresholdCase {
  const char* name;
  int done;           // the chore's threshold
  // Plays `n` steps of the chore from the scene's build; true when the chore ended.
  bool (*play)(int n);
};

bool sprayTo(int n) {
  Built<BedRoom_WindowClean2> w;
  w.ready();
  Finger f(w.d, true);
  f.down(kBottle);
  f.moveThrough(fingersFor(BedRoom_WindowClean2::kSpotPlaces, size_t(n), kProbe));
  const bool over = !w.view->isBottleHeld();
  EXPECT_EQ(w.view->checkpointCount(), over ? 0 : n);
  return over;
}

bool wipeTo(int n) {
  Built<BedRoom_WindowClean2> w;
  w.ready();
  playSpray(w.d);
  w.d.advance(1.6);
  Finger f(w.d, true);
  f.down(kWindowTowel);
  auto path = fingersFor(BedRoom_WindowClean2::kSpotPlaces, size_t(n), kTowelLift);
  path.push_back(path.front());
  f.moveThrough(path);
  const bool over = !w.view->isTowelHeld();
  EXPECT_EQ(w.view->checkpointCount(), over ? 0 : n);
  if (over) {
    EXPECT_EQ(w.view->dirtLayer()->position(), kStampParked) << "the dust goes at once";
  }
  return over;
}

bool tableTo(int n) {
  Built<BedRoom_TableClean3> t;
  t.ready();
  Finger f(t.d, true);
  f.down(kTableTowel);
  auto path = fingersFor(BedRoom_TableClean3::kCheckpointPlaces, size_t(n), kTowelLift);
  path.push_back(path.front());
  f.moveThrough(path);
  const bool over = !t.view->isToolHeld();
  EXPECT_EQ(t.view->checkpointCount(), over ? 0 : n);
  return over;
}

bool floorTo(int n) {
  Built<BedRoom_RoomClean4> r;
  r.ready();
  Finger f(r.d, false);
  f.down(kVacuumGrip);
  auto path = fingersFor(BedRoom_RoomClean4::kCheckpointPlaces, size_t(n), kNozzle);
  path.push_back(path.front());
  f.moveThrough(path);
  const bool over = !r.view->isToolHeld();
  EXPECT_EQ(r.view->checkpointCount(), over ? 0 : n);
  EXPECT_EQ(eng::Audio::get().isPlaying(r.view->vacuumSound()), !over);
  return over;
}

class BedroomThreshold : public testing::TestWithParam<ThresholdCase> {};

TEST_P(BedroomThreshold, OneShortOfItGoesOnAndItEndsTheStageUnderTheFinger) {
  const ThresholdCase& c = GetParam();
  EXPECT_FALSE(c.play(c.done - 1)) << c.name;
  EXPECT_TRUE(c.play(c.done)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Bedroom, BedroomThreshold,
    testing::Values(ThresholdCase{"Spray35of41", 35, &sprayTo}, ThresholdCase{"Wipe40of41", 40, &wipeTo},
                    ThresholdCase{"Table70of70", 70, &tableTo},
                    ThresholdCase{"Floor125of126", 125, &floorTo}),
    [](const testing::TestParamInfo<ThresholdCase>& i) { return std::string(i.param.name); });

// --- one checkpoint per move, read where the stamp was last placed ------------------------------------

TEST(BedroomStamp, OneLongMoveWipesOnlyTheFirstCheckpointTheLastStampMeetsAndErasesItsTrack) {
  Built<BedRoom_TableClean3> t;
  t.ready();
  Finger f(t.d, true);
  // Along the first row (406..517, 522) and back: a move of 111 units over four checkpoints.
  const Vec2 a = BedRoom_TableClean3::kCheckpointPlaces[3] - kTowelLift;
  const Vec2 b = BedRoom_TableClean3::kCheckpointPlaces[0] - kTowelLift;
  eng::RenderTarget* dirt = t.view->dirtLayer();
  std::vector<int> before;
  for (int x = 420; x <= 500; x += 20) before.push_back(dirt->pixelAt(x, 522).a);
  const int beside = dirt->pixelAt(460, 470).a;
  f.down(kTableTowel);
  f.move(a);
  EXPECT_EQ(t.view->checkpointCount(), 0) << "the stamp is left next to the towel's start";
  f.move(b);
  EXPECT_EQ(t.view->checkpointCount(), 1);
  // The last stamp lies next to the previous point, the fourth checkpoint (517, 523); the
  // first in order that it meets is the third (480, 523), 37 away.
  EXPECT_EQ(t.view->checkpointSet().at(2)->position(), Vec2(1e13f, 1e6f));
  EXPECT_EQ(t.view->checkpointSet().at(3)->position(), BedRoom_TableClean3::kCheckpointPlaces[3]);
  // Dust of alpha a under the whole track keeps at most (1 − a) of itself; beside it, all.
  for (int i = 0, x = 420; x <= 500; ++i, x += 20) {
    EXPECT_GT(before[size_t(i)], 0) << x << ": dust lay there";
    EXPECT_LE(dirt->pixelAt(x, 522).a, before[size_t(i)] * (255 - before[size_t(i)]) / 255 + 1) << x;
  }
  EXPECT_EQ(dirt->pixelAt(460, 470).a, beside);
}

TEST(BedroomStamp, AMoveOfOneUnitOrLessIsTestedWhereTheStampWasLast) {
  Built<BedRoom_TableClean3> t;
  t.ready();
  Finger f(t.d, true);
  const Vec2 first = BedRoom_TableClean3::kCheckpointPlaces[0] - kTowelLift;
  f.down(kTableTowel);
  f.move(first);
  f.move(first + Vec2(30, 0));   // wipes the first, the stamp stays next to it
  ASSERT_EQ(t.view->checkpointCount(), 1);
  const int passes = t.view->dirtLayer()->passCount();
  f.move(first + Vec2(30.5f, 0));
  EXPECT_EQ(t.view->dirtLayer()->passCount(), passes + 1) << "drawn into, with no stamp";
  EXPECT_EQ(t.view->checkpointCount(), 2) << "its neighbour, met by the same stamp";
  EXPECT_FALSE(t.view->eraserStamp()->isVisible());
}

TEST(BedroomStamp, TheWipeInheritsTheSprayProbesLastPlace) {
  Built<BedRoom_WindowClean2> w;
  w.ready();
  playSpray(w.d);   // the probe was last put on the 35th spot
  w.d.advance(1.6);
  Finger f(w.d, true);
  f.down(kWindowTowel);
  f.move(kWindowTowel + Vec2(0.5f, 0));
  EXPECT_EQ(w.view->checkpointCount(), 1);
  EXPECT_EQ(w.view->spots().at(34)->position(), Vec2(1e13f, 1e6f));
}

// --- praise-busy windows and tool prompts ---------------------------------------------------------------

struct PromptCase {
  const char* name;
  double busy;
  const char* prompt;
  // Picks the tool and lets it go again at `at` seconds after the build.
  void (*pickAt)(eng::testing::Driver& d, double at, double start);
  eng::Scene* (*scene)();
};

void pickAndLetGo(eng::testing::Driver& d, bool squeezedLayer, Vec2 tool, double at, double start) {
  while (d.time() - start < at - 1e-9) d.frames(1);
  Finger f(d, squeezedLayer);
  f.down(tool);
  f.up(tool);
  d.advance(0.6);
}

const PromptCase kPrompts[] = {
    {"Bottle", 3.0, "PUT ON SOME LIQUID .mp3",
     [](eng::testing::Driver& d, double at, double s) { pickAndLetGo(d, true, kBottle, at, s); },
     &BedRoom_WindowClean2::scene},
    {"TableTowel", 5.0, "CLEAN IT PROPERLY .mp3",
     [](eng::testing::Driver& d, double at, double s) { pickAndLetGo(d, true, kTableTowel, at, s); },
     &BedRoom_TableClean3::scene},
    {"Vacuum", 3.0, "USE THE VACCUME CLEANER TO CLEAN THE ROOM.mp3",
     [](eng::testing::Driver& d, double at, double s) {
       pickAndLetGo(d, false, at < 3 ? kVacuum : kVacuumRest, at, s);
     },
     &BedRoom_RoomClean4::scene},
};

TEST(BedroomPrompts, APickInThePraiseBusyTimeSaysNothingTheFirstLaterPickSaysItOnce) {
  for (const PromptCase& c : kPrompts) {
    eng::testing::Driver d;
    isIphone5 = true;
    I5_Width = 44;
    d.runScene(c.scene());
    const double start = d.time() - 1.0 / 60;
    c.pickAt(d, c.busy - 0.1, start);
    EXPECT_TRUE(d.played("Tap Button.mp3")) << c.name << ": the pick itself";
    EXPECT_FALSE(d.played(c.prompt)) << c.name;
    c.pickAt(d, c.busy + 0.7, start);
    EXPECT_EQ(playCount(d, c.prompt), 1) << c.name;
    c.pickAt(d, c.busy + 1.5, start);
    EXPECT_EQ(playCount(d, c.prompt), 1) << c.name << ": once per visit";
  }
}

TEST(BedroomPrompts, TheWindowTowelPromptIgnoresThePraiseBusyFlag) {
  Built<BedRoom_WindowClean2> w;
  w.ready();
  playSpray(w.d);
  w.until(2.9);   // the towel slides in from 1 s after the spray's end
  ASSERT_TRUE(w.view->sceneFrame().praiseBusy) << "still inside the first 3 s";
  eng::Node* towel = w.d.findPicture("BedRoom_RoomObject_WindowClean_Spary_Towel.png");
  ASSERT_NE(towel, nullptr);
  Finger(w.d, true).down(towel->position());
  EXPECT_TRUE(w.view->isTowelHeld());
  EXPECT_TRUE(w.d.played("WIPE IT OFF PROPERLY .mp3"));
}

TEST(BedroomPrompts, APraiseWithinTwoSecondsOfTheBuildOrTheLastOneIsSilent) {
  Built<BedRoom_RoomObject1> room;
  room.ready();
  room.d.clearEvents();
  dragThing(room.d, 1, placingFinger(1));   // at 1.2 s: busy since the build
  ASSERT_TRUE(room.view->isPlaced(1));
  room.d.advance(1.1);
  dragThing(room.d, 2, placingFinger(2));   // at 2.5 s: the build's 2 s are over
  room.d.advance(1.1);
  dragThing(room.d, 3, placingFinger(3));   // 1.3 s after the last praise
  int praised = 0;
  for (const std::string& f : room.d.soundsPlayed())
    praised += int(f == "WELL DONE .mp3" || f == "THAT'S CORECT .mp3" || f == "PERFECT .mp3" ||
                   f == "VERY NICE.mp3" || f == "GOOD JOB .mp3" || f == "SO SMART .mp3");
  EXPECT_EQ(praised, 1);
}

// --- the rub throttle and the spray schedule -----------------------------------------------------------

TEST(BedroomSounds, TwoWipesWithinASecondGiveOneRubCutAfterASecond) {
  Built<BedRoom_TableClean3> t;
  t.ready();
  Finger f(t.d, true);
  auto path = fingersFor(BedRoom_TableClean3::kCheckpointPlaces, 4, kTowelLift);
  f.down(kTableTowel);
  t.d.clearEvents();
  f.moveThrough(path);   // three wipes in four frames
  EXPECT_EQ(t.view->checkpointCount(), 3);
  EXPECT_EQ(playCount(t.d, "towel RUB.mp3"), 1);
  const double rubAt = timeOfPlay(t.d, "towel RUB.mp3");
  t.d.advance(1.0);
  const auto sounds = t.d.events("sound");
  bool cut = false;
  for (const auto& e : sounds) cut = cut || (e.fields[0] == "stop" && e.time >= rubAt + 0.99);
  EXPECT_TRUE(cut) << "stopped by its id after 1 s";
  f.move(path[0]);   // the fourth, a second later: a new rub
  EXPECT_EQ(playCount(t.d, "towel RUB.mp3"), 2);
}

TEST(BedroomSounds, TheSprayPlaysAtThePickAndEveryEightTenthsUntilTheRelease) {
  Built<BedRoom_WindowClean2> w;
  w.ready();
  Finger f(w.d, true);
  w.d.clearEvents();
  f.down(kBottle);
  const double picked = w.d.time();
  w.d.advance(1.7);
  std::vector<double> at;
  for (const auto& e : w.d.events("sound"))
    if (e.fields[0] == "play" && e.fields[2] == "spray.mp3") at.push_back(e.time - picked);
  ASSERT_EQ(at.size(), 3u);
  EXPECT_NEAR(at[1], 0.8, 0.02);
  EXPECT_NEAR(at[2], 1.6, 0.02);
  int sprays = 0;
  for (uint32_t id : eng::Audio::get().playing()) sprays += int(eng::Audio::get().fileOf(id) == "spray.mp3");
  EXPECT_EQ(sprays, 2) << "the earlier spray is not stopped";
  f.up(kBottle);
  w.d.advance(2.0);
  EXPECT_EQ(playCount(w.d, "spray.mp3"), 3) << "the schedule stops at the release";
  for (uint32_t id : eng::Audio::get().playing())
    EXPECT_NE(eng::Audio::get().fileOf(id), "spray.mp3");
}

// --- the floor's vacuum cleaner --------------------------------------------------------------------------

TEST(BedroomFloor, AfterAReleaseTheVacuumRestsElsewhereAndEveryPickKeepsOneMachineLoop) {
  Built<BedRoom_RoomClean4> r;
  r.until(1.5);
  Finger f(r.d, false);
  f.down(kVacuum);
  f.move(kVacuum + Vec2(-40, 0));
  f.up(kVacuum + Vec2(-40, 0));
  r.d.advance(0.55);
  EXPECT_EQ(r.view->vacuumCleaner()->position(), kVacuumRest);
  // Picked at its rest place, every pick stops the kept machine sound before a new loop.
  r.d.clearEvents();
  f.down(kVacuumRest);
  const auto sounds = r.d.events("sound");
  ASSERT_GE(sounds.size(), 2u);
  size_t stopAt = sounds.size(), loopAt = sounds.size();
  for (size_t i = 0; i < sounds.size(); ++i) {
    if (sounds[i].fields[0] == "stop" && stopAt == sounds.size()) stopAt = i;
    if (sounds[i].fields.size() >= 4 && sounds[i].fields[3] == "loop") loopAt = i;
  }
  EXPECT_LT(stopAt, loopAt);
  int loops = 0;
  for (uint32_t id : eng::Audio::get().playing())
    loops += int(eng::Audio::get().fileOf(id) == "vaccume cleaner.mp3");
  EXPECT_EQ(loops, 1);
}

// --- the dust lies under every checkpoint -----------------------------------------------------------

template <class Scene>
int checkpointsOffTheDust(const Vec2* places, int count) {
  Built<Scene> built;
  eng::RenderTarget* dirt = built.view->dirtLayer();
  int off = 0;
  for (int i = 0; i < count; ++i) {
    const Vec2 p = places[i];   // the dirt layer is window-sized at the centre: layer point = pixel
    if (dirt->pixelAt(int(p.x), int(p.y)).a == 0) {
      ADD_FAILURE() << "checkpoint " << i + 1 << " at " << p.x << ", " << p.y << " has no dust";
      ++off;
    }
  }
  return off;
}

TEST(BedroomDust, EveryCheckpointOfTheWindowTheTableAndTheFloorLiesOnItsDust) {
  EXPECT_EQ(checkpointsOffTheDust<BedRoom_WindowClean2>(BedRoom_WindowClean2::kSpotPlaces,
                                                         BedRoom_WindowClean2::kSpots), 0);
  EXPECT_EQ(checkpointsOffTheDust<BedRoom_TableClean3>(BedRoom_TableClean3::kCheckpointPlaces,
                                                        BedRoom_TableClean3::kCheckpoints), 0);
  EXPECT_EQ(checkpointsOffTheDust<BedRoom_RoomClean4>(BedRoom_RoomClean4::kCheckpointPlaces,
                                                       BedRoom_RoomClean4::kCheckpoints), 0);
}

}  // namespace
}  // namespace bedroom_test
