// The road's own rules, each from a scene built directly: the heading, the patches' frames, the
// clamp of a drag and the turn-back after a release, the automatic drive, the tap mark, the
// level end, and the input rules every level keeps.
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/render/particles.h"
#include "tests/road/road_play.h"
#include "tests/support/scene_sounds.h"

namespace road_test {
namespace {

// Off-screen spot where the road puts the tap mark and the dust when they are not wanted; tests
// compare against it to tell "put away" from "in place".
constexpr Vec2 kParked{100000, 100000};

// Puts the truck, stopped, where brush i cleans at `p` with the truck at `heading` (the test's
// own arrangement, for counting frames; the playthrough steers with a finger).
void brushOn(Road& road, int i, float heading, Vec2 p) {
  // An action still running would carry the truck off in the next frame. This does not hold back
  // the automatic drive due at 5 s, so tests that last longer also unschedule SimpleTruckMoved.
  road.truck()->stopAllActions();
  road.truck()->setRotation(heading);
  // brushFromCentre gives the brush's offset from the truck's centre at this heading, so
  // subtracting it from p lands the brush, not the centre, on p.
  road.truck()->setPosition(p - brushFromCentre(road, i, heading));
}

// --- the heading ----------------------------------------------------------------------------------

TEST(RoadHeading, TheTruckTurnsTowardsTheFingersPreviousPointInLayerSpace) {
  struct Case {
    const char* what;
    Vec2 direction;
    float heading;
  };
  // Headings grow clockwise from the left, the way the picture faces at 0, so up is 90 and right
  // is 180.
  const Case cases[] = {
      {"left", {-1, 0}, 0}, {"up", {0, 1}, 90}, {"right", {1, 0}, 180}, {"down", {0, -1}, 270}};
  for (const Case& c : cases) {
    EXPECT_NEAR(Road::headingTowards({500, 400}, Vec2(500, 400) + c.direction * 60), c.heading,
                1e-3)
        << c.what;
    Built b;
    // Touch opens 1 s after the scene is built; 1.1 s is past that and well before the automatic
    // drive at 5 s.
    b.until(1.1);
    SteeringFinger f(b.d);
    f.down(b.view->truck()->position());
    b.d.advance(0.1);
    const Vec2 from = b.view->truck()->position();
    // Two moves are needed because a drag turns the truck towards the finger's previous point.
    // After one move that point is still the truck's own place, which gives no direction; after
    // the second it is 60 away in the wanted direction, and the finger is at 120. No frame passes
    // between them, so the truck still stands at `from`.
    f.move(from + c.direction * 60);
    f.move(from + c.direction * 120);
    EXPECT_NEAR(b.view->truck()->rotation(), c.heading, 0.5) << c.what;
    // The target is the point that set the heading (60 away), not the finger's place at 120 where
    // the truck drives.
    EXPECT_LT(b.view->target().distance(from + c.direction * 60), 0.01f) << c.what;
    b.d.advance(0.5);
    const Vec2 went = b.view->truck()->position() - from;
    // The dot product is positive when the truck has gone any distance along the direction,
    // whichever axis it lies on.
    EXPECT_GT(went.x * c.direction.x + went.y * c.direction.y, 0) << c.what << ": drives that way";
  }
}

TEST(RoadHeading, AFingerPutDownTurnsTheTruckInOneSecondThenItDrivesThereInFive) {
  Built b;
  b.until(1.1);
  SteeringFinger f(b.d);
  f.down({400, 300});
  // Timeline checked from here: the turn runs from 0 to 1 s, the drive waits 0.5 s and then takes
  // 5 s, so it ends at 5.5 s. The loops stop 1e-6 early so that rounding in the summed frame times
  // cannot add a frame.
  const double pressed = b.d.time() - kFrame;   // what the touch starts counts from here
  EXPECT_EQ(b.view->target(), Vec2(400, 300));
  const float heading = Road::headingTowards(Road::kTruckStart, {400, 300});
  while (b.d.time() < pressed + 0.5 - 1e-6) b.d.frames(1);
  EXPECT_EQ(b.view->truck()->position(), Road::kTruckStart) << "it waits 0.5 s";
  while (b.d.time() < pressed + 1.0 - 1e-6) b.d.frames(1);
  EXPECT_NEAR(b.view->truck()->rotation(), heading, 1e-3);
  while (b.d.time() < pressed + 5.45) b.d.frames(1);
  // Not there at about 5.45 s but exactly there at 5.5 s, which pins the drive's length to within
  // a few frames.
  EXPECT_NE(b.view->truck()->position(), Vec2(400, 300));
  while (b.d.time() < pressed + 5.5 - 1e-6) b.d.frames(1);
  EXPECT_EQ(b.view->truck()->position(), Vec2(400, 300));
}

// --- the patches' frames ----------------------------------------------------------------------------

TEST(RoadPatches, APatchUnderABrushFadesByFiveAFrameAndBurstsAndHidesAtTheFiftyFirst) {
  // A patch starts at 255 and loses 5 a frame under a brush: 250 after the first frame, 5 after
  // the fiftieth, 0 after the fifty-first. The whole test takes about a second from 1.1 s, so the
  // automatic drive cannot move the truck meanwhile.
  Built b;
  b.until(1.1);
  Road& road = *b.view;
  brushOn(road, 0, 0, patchPlace(12));
  const int dustBefore = road.dust(0)->resetCount();
  for (int frame = 1; frame <= 50; ++frame) {
    b.d.frames(1);
    ASSERT_EQ(road.patchLeft(12), 255 - 5 * frame) << frame;
    ASSERT_EQ(road.patch(12)->opacity(), 255 - 5 * frame) << frame;
    ASSERT_TRUE(road.patch(12)->isVisible());
  }
  EXPECT_EQ(road.dust(0)->resetCount() - dustBefore, 50) << "dust every frame";
  // The starting count was read from dust 0 alone, so this also relies on both emitters having
  // been reset equally often before.
  EXPECT_EQ(road.dust(1)->resetCount() - dustBefore, 50) << "from both pipes";
  // Brush places are halved here just as in brushFromCentre; the dust then sits 50 above brush 0's
  // place and 80 below brush 1's.
  EXPECT_EQ(road.dust(0)->position(), Vec2(Road::kBrushPlaces[0].x * 0.5f,
                                           Road::kBrushPlaces[0].y * 0.5f + 50));
  EXPECT_EQ(road.dust(1)->position(), Vec2(Road::kBrushPlaces[1].x * 0.5f,
                                           Road::kBrushPlaces[1].y * 0.5f - 80));
  const int burstsBefore = road.burst()->resetCount();
  b.d.frames(1);
  EXPECT_EQ(road.patchLeft(12), 0);
  EXPECT_FALSE(road.patch(12)->isVisible()) << "gone at the 51st frame";
  EXPECT_EQ(road.burst()->resetCount(), burstsBefore + 1);
  EXPECT_EQ(road.burst()->position(), road.patch(12)->position());
  b.d.frames(10);
  EXPECT_EQ(road.burst()->resetCount(), burstsBefore + 1) << "one burst";
  // 50 fading frames, the one that hides the patch and 10 more make 61.
  EXPECT_EQ(road.dust(0)->resetCount() - dustBefore, 61) << "a clean patch still raises dust";
  for (int n = 1; n <= Road::kPatches; ++n)
    if (n != 12) {
      // Brush 1 hangs beside brush 0 all this time, so this also shows that it lies on no patch at
      // this heading.
      EXPECT_EQ(road.patchLeft(n), 255) << n;
    }
}

TEST(RoadPatches, BothBrushesCleanTwoPatchesAndOneBrushAllThePatchesItLiesOn) {
  struct Case {
    const char* what;
    // brush1 left empty means its place does not matter: the truck then keeps heading 0 and only
    // brush 0 is aimed.
    Vec2 brush0, brush1;          // where the two brushes clean
    std::vector<int> fading;
  };
  // The brushes clean 31.2 apart, side by side across the truck.
  const Case cases[] = {
      {"brush 0 on 19, brush 1 on 25", {20.03f, 356.13f}, {0, 380}, {19, 25}},
      {"brush 0 where 19, 25 and 27 overlap", {25, 400}, {}, {19, 25, 27}},
  };
  for (const Case& c : cases) {
    Built b;
    b.until(1.1);
    Road& road = *b.view;
    float heading = 0;
    if (c.brush1 != Vec2()) {
      const Vec2 across = c.brush0 - c.brush1;   // (31.2 sin h, 31.2 cos h) at heading h
      // Worked for the first case: across is (20.03, -23.87), about 31.2 long, and atan2 gives a
      // heading of about 140 degrees. The argument order is x then y because the sine belongs to x
      // here.
      heading = std::atan2(across.x, across.y) / eng::kDegToRad;
    }
    brushOn(road, 0, heading, c.brush0);
    if (c.brush1 != Vec2()) {
      b.d.frames(1);
      EXPECT_LT(road.brushPoint(1).distance(c.brush1), 0.1f) << c.what;
    }
    // The frame already spent checking brush 1 counts too, so either case gets 51 frames in total,
    // just enough to take a patch from 255 to 0.
    b.d.frames(51 - (c.brush1 != Vec2()));
    for (int n = 1; n <= Road::kPatches; ++n) {
      const bool fades = std::count(c.fading.begin(), c.fading.end(), n) > 0;
      // Patches outside the list must still be at 255, so a brush that merely grazes a neighbour
      // fails the case.
      EXPECT_EQ(road.patchLeft(n), fades ? 0 : 255) << c.what << ", patch " << n;
    }
  }
}

TEST(RoadPatches, TheLevelEndsInTheFrameTheTwentyNinthPatchIsGoneWhicheverItIs) {
  Built b;
  b.until(1.1);
  Road& road = *b.view;
  // Cleaning 28 patches one by one at up to 51 frames each can take over 20 s, far past the 5 s at
  // which the automatic drive would pull the truck away.
  road.unschedule(&Road::SimpleTruckMoved);   // the truck stays where the test puts it
  for (int n = 1; n <= Road::kPatches; ++n) {
    if (n == 12) continue;
    const Step step = stepFor(road, n);
    brushOn(road, step.brush, step.heading, patchPlace(n));
    // A patch needs 51 frames at most; the limit of 60 turns a missed placement into a failure
    // instead of an endless loop. A patch already swept along with a neighbour takes none.
    for (int frame = 0; frame < 60 && road.patchLeft(n) > 0; ++frame) b.d.frames(1);
    ASSERT_EQ(road.patchLeft(n), 0) << n;
  }
  // Patch 12 must be untouched by its neighbours' cleaning, or the count of 50 frames and then one
  // below would not hold.
  EXPECT_EQ(road.patchLeft(12), 255);
  EXPECT_FALSE(road.isRoadCleaned());
  // The sound's id has to be found while it still plays, since the level end stops it; 0 stands
  // for not found.
  uint32_t machine = 0;
  for (uint32_t id : eng::Audio::get().playing())
    if (eng::Audio::get().fileOf(id) == "Road sweeper.mp3") machine = id;
  ASSERT_NE(machine, 0u);
  brushOn(road, 0, 0, patchPlace(12));
  b.d.frames(50);
  EXPECT_FALSE(road.isRoadCleaned());
  // Dropping earlier events ties the burst's sound to the single frame that follows.
  b.d.clearEvents();
  b.d.frames(1);
  EXPECT_TRUE(road.isRoadCleaned()) << "the frame patch 12 reaches 0";
  EXPECT_TRUE(b.d.played("PARTICLE.mp3"));
  EXPECT_FALSE(eng::Audio::get().isPlaying(machine));
  EXPECT_EQ(road.dust(0)->position(), kParked);
  EXPECT_EQ(road.dust(1)->position(), kParked);
  EXPECT_EQ(road.truck()->runningActionCount(), 0);
  b.d.frames(1);
  EXPECT_TRUE(b.d.played("WOW THE ROAD IS CLEAN NOW .mp3"));
  b.d.advance(3.0);
  EXPECT_TRUE(b.d.played("VERY WELDONE .mp3"));

  // After the end a finger still steers, but a drag plays no praise and a release leaves the
  // truck where it is.
  b.d.clearEvents();
  SteeringFinger f(b.d);
  f.down({300, 300});
  f.move({320, 300});
  f.move({340, 300});
  b.d.advance(1.0);
  EXPECT_TRUE(b.d.soundsPlayed().empty());
  // Read 1 s into a 5 s drive, so the truck is still under way when the finger lifts.
  const Vec2 before = road.truck()->position();
  f.up();
  b.d.advance(1.0);
  EXPECT_NE(road.truck()->position(), before) << "the drive to the finger goes on";
  // Before the level end a release schedules this; here it must stay unscheduled, so no automatic
  // drive begins.
  EXPECT_FALSE(road.isScheduled(&Road::SimpleTruckMoved));
}

// --- clamp and turn-back ----------------------------------------------------------------------------

TEST(RoadClamp, ADragBeyondTheRoadGoesToItsNearestPointInThreeSecondsAFingerPutDownDoesNot) {
  struct Case {
    const char* what;
    bool drag;
    Vec2 finger;
    Vec2 ends;
    double seconds;
  };
  // Each coordinate is clamped on its own: (1010, 600) becomes (924, 550), while (10, 400) only
  // has its x raised to 50. A finger put down takes 5.5 s because its drive first waits 0.5 s.
  const Case cases[] = {
      {"dragged to the top right", true, {1010, 600}, {924, 550}, 3},
      {"dragged to the far left", true, {10, 400}, {50, 400}, 3},
      {"dragged to the bottom", true, {500, 100}, {500, 250}, 3},
      {"dragged on the road", true, {600, 400}, {600, 400}, 5},
      {"put down beyond the road", false, {1010, 600}, {1010, 600}, 5.5},
  };
  for (const Case& c : cases) {
    Built b;
    b.until(1.1);
    SteeringFinger f(b.d);
    if (c.drag) {
      f.down(b.view->truck()->position());
      f.move(c.finger);
    } else {
      f.down(c.finger);
    }
    // Looking 0.1 s before the end and one frame after it checks the duration as well as the
    // place.
    b.d.advance(c.seconds - 0.1);
    EXPECT_NE(b.view->truck()->position(), c.ends) << c.what << ": on its way";
    b.d.advance(0.1 + kFrame);
    EXPECT_EQ(b.view->truck()->position(), c.ends) << c.what;
  }
}

TEST(RoadClamp, ATruckReleasedOffTheRoadTurnsAboutAndTheCheckEndsThere) {
  Built b;
  b.until(1.1);
  Road& road = *b.view;
  SteeringFinger f(b.d);
  f.down({1010, 600});   // not clamped: the truck drives off the road
  b.d.advance(5.6);
  ASSERT_EQ(road.truck()->position(), Vec2(1010, 600));
  const float before = road.truck()->rotation();
  f.up();
  EXPECT_FALSE(road.isScheduled(&Road::upadtedtruckposition)) << "acted at once, then stopped";
  EXPECT_EQ(road.truck()->position(), Vec2(1010, 600));
  b.d.frames(3);
  // Wraps the difference into -180 to 180, so a turn through 0 does not look like almost a full
  // circle: 359 becomes 899, then 179, then -1.
  const float turned = std::fmod(road.truck()->rotation() - before + 540.0f, 360.0f) - 180.0f;
  EXPECT_GT(std::abs(turned), 0.5f) << "turning about";
  // Three frames are 0.05 s; a half turn spread evenly over 3 s would give about 3 degrees by
  // then.
  EXPECT_LT(std::abs(turned), 10.0f) << "over 3 s";
  b.d.advance(0.08);
  EXPECT_EQ(road.target(), Road::kLoopHeading) << "and 0.1 s after the release the loop begins";
}

TEST(RoadClamp, TheCheckRunsOnThroughALaterFingerPutDownAndADragEndsIt) {
  Built b;
  b.until(1.1);
  Road& road = *b.view;
  SteeringFinger f(b.d);
  f.down(road.truck()->position());
  f.up();   // on the road: the check goes on every frame
  EXPECT_TRUE(road.isScheduled(&Road::upadtedtruckposition));
  f.down({600, 400});
  EXPECT_TRUE(road.isScheduled(&Road::upadtedtruckposition)) << "a finger put down keeps it";
  f.move({610, 400});
  EXPECT_FALSE(road.isScheduled(&Road::upadtedtruckposition)) << "a drag ends it";
  f.up();
  b.d.advance(0.5);
  // The release just before started the check again, and putting a finger down does not end it, so
  // it watches this drive.
  f.down({1010, 600});   // the truck heads off the road; the check stops it at the edge
  // Longer than the 5.5 s the drive needs, so without the check the truck would have arrived at
  // (1010, 600).
  b.d.advance(6.0);
  EXPECT_FALSE(road.isScheduled(&Road::upadtedtruckposition));
  const Vec2 stopped = road.truck()->position();
  EXPECT_FALSE(Road::kTurnBackArea.contains(stopped)) << "just beyond the rectangle";
  EXPECT_LT(stopped.x, 1003);
  EXPECT_LT(stopped.y, 553);
}

// --- the automatic drive and the tap mark ------------------------------------------------------

TEST(RoadDrive, TheLoopStartsAtFiveSecondsUnlessAFingerCameFirst) {
  {
    Built b;
    b.until(5.0 - kFrame);
    EXPECT_EQ(b.view->truck()->runningActionCount(), 0);
    EXPECT_EQ(b.view->tapMark()->position(), kParked);
    b.until(5.0 + kFrame);
    EXPECT_EQ(b.view->truck()->runningActionCount(), 2) << "the turn and the loop";
    EXPECT_EQ(b.view->target(), Road::kLoopHeading);
    EXPECT_EQ(b.view->tapMark()->position(), Road::kTapMarkPlace);
    // Loop start at 5 s, a 0.5 s wait, then a 2 s first leg.
    b.until(5.0 + 0.5 + 2 + kFrame);
    EXPECT_EQ(b.view->truck()->position(), Vec2(250, 470)) << "the loop's first leg";
  }
  {
    Built b;
    b.until(1.1);
    SteeringFinger f(b.d);
    f.tap(Road::kTruckStart + Vec2(-20, 0));   // a quick tap: turned a little, not moved
    // A loop begun only at 5 s would just be ending its 0.5 s wait now, so a truck already away
    // from its start shows the earlier beginning.
    b.until(5.5);
    EXPECT_EQ(b.view->target(), Road::kLoopHeading) << "the loop began 0.1 s after the release";
    EXPECT_NE(b.view->truck()->position(), Road::kTruckStart);
  }
  {
    Built b;
    b.until(1.1);
    SteeringFinger f(b.d);
    f.down(Road::kTruckStart);
    b.until(12);
    EXPECT_EQ(b.view->truck()->position(), Road::kTruckStart) << "held: no loop";
    EXPECT_EQ(b.view->target(), Road::kTruckStart);
  }
}

TEST(RoadDrive, FiveSecondsAfterAReleaseTheTapMarkGoesToTheHighestNumberedDirtyPatch) {
  Built b;
  b.until(1.1);
  Road& road = *b.view;
  // Keeps the truck on patch 29 until it is gone. The tap's release below schedules the drive
  // again, so the truck moves on during the 5 s wait, and patch 28 must still be dirty at the end
  // of it.
  road.unschedule(&Road::SimpleTruckMoved);
  const Step step = stepFor(road, 29);
  brushOn(road, step.brush, step.heading, patchPlace(29));
  while (road.patchLeft(29) > 0) b.d.frames(1);
  SteeringFinger f(b.d);
  f.tap(road.truck()->position());
  EXPECT_EQ(road.tapMark()->position(), kParked);
  b.d.advance(5.0);
  EXPECT_EQ(road.tapMark()->position(), road.patch(28)->position());
}

// --- the input rules of every level ---------------------------------------------------------------

TEST(RoadInput, AnotherFingerNeitherSteersNorStopsTheTruck) {
  Built b;
  b.until(1.1);
  Road& road = *b.view;
  SteeringFinger first(b.d, 0), second(b.d, 1);
  first.down({400, 400});
  second.down({900, 300});
  EXPECT_EQ(road.target(), Vec2(400, 400));
  second.move({910, 300});
  second.up();
  // A release of the steering finger would schedule this at once, as the last check of the test
  // shows.
  EXPECT_FALSE(road.isScheduled(&Road::SimpleTruckMoved)) << "no release of the steering finger";
  b.d.advance(5.6);
  EXPECT_EQ(road.truck()->position(), Vec2(400, 400));
  first.up();
  EXPECT_TRUE(road.isScheduled(&Road::SimpleTruckMoved));
}

TEST(RoadInput, ACancelIsAReleaseWhereTheFingerWas) {
  Built b;
  b.until(1.1);
  Road& road = *b.view;
  SteeringFinger f(b.d);
  f.down({400, 400});
  f.move({420, 400});
  f.cancel();
  EXPECT_TRUE(road.isScheduled(&Road::SimpleTruckMoved));
  // Still scheduled because the truck is on the road; off it, the check would have acted and ended
  // within the release.
  EXPECT_TRUE(road.isScheduled(&Road::upadtedtruckposition));
  EXPECT_TRUE(road.level()->isVisible()) << "the buttons come back";
}

TEST(RoadInput, TheBackKeyDoesNothing) {
  Built b;
  b.until(1.1);
  b.d.clearEvents();
  b.d.backKey();
  b.d.advance(1.0);
  EXPECT_EQ(b.d.layerClass(), "Phase6_roadClean");
  EXPECT_TRUE(b.d.events("transition").empty());
}

TEST(RoadInput, AfterTheLevelPressNoVoiceStartsAndTheTruckFallsSilent) {
  Built b;
  b.until(1.1);   // the second voice is due at 2 s
  const auto sounds = testsupport::soundsAfterPress(
      b.d, [&] { SteeringFinger(b.d, 0).tap(kLevelButton); }, 0.45);
  // Comparing the whole list, not just looking for the button's sound, makes any voice that slips
  // in fail the test.
  EXPECT_EQ(sounds, std::vector<std::string>{"Other button.mp3"});
  EXPECT_FALSE(testsupport::anyLoopPlaying()) << "the truck's sound stops";
  EXPECT_EQ(b.d.events("transition").back().details, "fade 0.1 LevelScreen");
}

}  // namespace
}  // namespace road_test
