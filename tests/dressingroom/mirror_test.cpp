// The mirror task as a child meets it: eleven move events of one stroke spray a spot and sixteen
// wipe a bubble, lifting the finger starts the count again, the first unsprayed spot under the
// probe goes first while every bubble under the towel goes together, the stage change at
// thirteen spots, bubbles an earlier visit wiped, the sounds that follow the probe, and every
// way out.
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/render/particles.h"
#include "engine/render/progress_bar.h"
#include "engine/render/sprite.h"
#include "levels/dressingroom/cloth_backview.h"
#include "tests/dressingroom/dressing_room_play.h"

namespace dressing_room_test {
namespace {

using Mirror = Built<mirror_cleanview>;
using M = mirror_cleanview;

// The finger takes the bottle (or the towel), makes `events` move events with the probe on its
// spot and lets go; the tool is back at rest 0.25 s later.
void rubAt(Mirror& m, Vec2 tool, Vec2 finger, int events) {
  Finger f(m.d);
  f.down(tool);
  rubOn(f, finger, events);
  f.up(finger);
  m.d.advance(0.25);
}

// Spots 1 .. 13 sprayed in one stroke, and the stage changed.
void sprayThirteen(Mirror& m) {
  // Spot 14 is left out on purpose: thirteen are enough to change the stage. The 0.6 s outlasts
  // the change, which is over by 0.5 s, so the towel can be used on return.
  sprayStroke(m.d, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
  m.d.advance(0.6);
}

// Each limit is pinned from both sides: 10 events must leave the spot unsprayed and 11 must spray
// it, then 15 and 16 do the same for a bubble. Every row builds its own Mirror, so no row starts
// from what another one did.
TEST(MirrorTask, ElevenMoveEventsOfOneStrokeSprayASpotAndSixteenWipeABubble) {
  struct Case {
    const char* what;
    int events;
    bool done;
  };
  const Case sprays[] = {{"ten events", 10, false}, {"eleven events", 11, true}};
  for (const Case& c : sprays) {
    Mirror m;
    m.until(1.5);
    rubAt(m, kBottle, sprayFinger(6), c.events);
    EXPECT_EQ(m.view->sprayed(6), c.done) << c.what;
    EXPECT_EQ(m.view->bubble(6)->scale(), c.done ? 1 : 0) << c.what;
  }
  const Case wipes[] = {{"fifteen events", 15, false}, {"sixteen events", 16, true}};
  for (const Case& c : wipes) {
    Mirror m;
    m.until(1.5);
    sprayThirteen(m);
    rubAt(m, kTowel, wipeFinger(6), c.events);
    EXPECT_EQ(touch_dumy_mirror6, c.done) << c.what;
    EXPECT_EQ(m.view->bubble(6)->opacity(), c.done ? 0 : 255) << c.what;
  }
}

TEST(MirrorTask, LiftingTheToolOrTheStageChangeStartsEveryCountAgain) {
  Mirror m;
  m.until(1.5);
  // Two strokes of 6 make 12 events, more than the 11 a spot needs, so spot 2 would be sprayed if
  // the count outlived the release.
  rubAt(m, kBottle, sprayFinger(2), 6);
  EXPECT_EQ(m.view->rubCount(2), 0) << "the release";
  rubAt(m, kBottle, sprayFinger(2), 6);
  EXPECT_FALSE(m.view->sprayed(2)) << "6 and 6 are not 11";

  sprayStroke(m.d, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 11);
  // One finger stays down from here until after the last check. A release would also clear the
  // count of spot 14, so the zero can be put down to the stage change only while the finger is
  // still held.
  Finger f(m.d);
  f.down(kBottle);
  rubOn(f, sprayFinger(14), 5);   // the fourteenth counting while the thirteenth is sprayed
  rubOn(f, sprayFinger(13), 11);
  ASSERT_EQ(m.view->sprayedCount(), 13);
  m.d.advance(0.6);
  EXPECT_EQ(m.view->rubCount(14), 0) << "the stage change";
  f.up(sprayFinger(13));
}

TEST(MirrorTask, TheFirstUnsprayedSpotUnderTheProbeGoesFirstButEveryBubbleUnderTheTowelGoes) {
  const Vec2 between = (M::spotPoint(3) + M::spotPoint(10)) * 0.5f;   // the probe meets both
  Mirror m;
  m.until(1.5);
  Finger f(m.d);
  f.down(kBottle);
  // The bottle's probe is not under the finger: holding the finger (65, -105) off the midpoint
  // brings the probe onto it, within reach of spots 3 and 10 together.
  rubOn(f, between + Vec2(65, -105), 11);
  EXPECT_TRUE(m.view->sprayed(3));
  EXPECT_EQ(m.view->rubCount(10), 0) << "spot 3 blocked it";
  // The finger has not been lifted. Spot 10 got nothing from the first eleven events, so it needs
  // a full eleven of its own once spot 3 is out of the way.
  rubOn(f, between + Vec2(65, -105), 11);
  EXPECT_TRUE(m.view->sprayed(10)) << "then its turn";
  f.up(between);
  m.d.advance(0.25);
  // These eleven spots and the two sprayed above make the thirteen that bring out the towel.
  // Separate strokes will do, because a release clears the counts but not the spots already
  // sprayed.
  for (int k : {1, 2, 4, 5, 6, 7, 8, 9, 11, 12, 13}) {
    rubAt(m, kBottle, sprayFinger(k), 11);
  }
  m.d.advance(0.6);
  ASSERT_TRUE(m.view->towelReady());
  // The towel rides 50 above the finger, so this offset centres it on the midpoint. Sixteen events
  // wipe both bubbles; taken one after the other they would need 32.
  rubAt(m, kTowel, between + Vec2(0, -50), 16);
  EXPECT_TRUE(touch_dumy_mirror3 && touch_dumy_mirror10) << "both under the towel at once";
}

TEST(MirrorTask, ThirteenSpotsChangeTheStageAndTheBarCountsFromOneStep) {
  Mirror m;
  m.until(1.5);
  rubAt(m, kBottle, sprayFinger(1), 11);
  // A step is worth 3.57 on the bar. With the count starting at 1, the first spot makes it 2, and
  // 2 × 3.57 = 7.14; after thirteen spots it is 14, and 14 × 3.57 = 49.98.
  EXPECT_EQ(bars(m.d), std::vector<float>{7.14f}) << "the step count starts at 1";
  EXPECT_TRUE(m.d.findPicture("bubblesSoap.plist")->isVisible()) << "spot 1 starts the soap";
  sprayStroke(m.d, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, 11);
  EXPECT_FLOAT_EQ(m.view->progressBar()->percentage(), 49.98f);
  // The loop runs to kSpots, so it takes in bubble 14, which is at full scale although its spot
  // was never sprayed.
  for (int k = 1; k <= M::kSpots; ++k) EXPECT_EQ(m.view->bubble(k)->scale(), 1) << "bubble " << k;
  EXPECT_FALSE(m.view->sprayed(14)) << "the fourteenth need not be sprayed";
  EXPECT_TRUE(m.view->spraying());
  m.d.clearEvents();
  m.d.advance(0.5);
  EXPECT_FALSE(m.view->spraying());
  EXPECT_FALSE(m.view->dirt()->isVisible());
  EXPECT_EQ(m.view->towel()->opacity(), 255);
  EXPECT_TRUE(m.d.played("wipe it off properly.mp3"));
  // The step burst and its sound are looked for one frame after the stage change, not in the same
  // frame.
  m.d.frames(1);
  EXPECT_TRUE(m.d.played("particleSound.mp3")) << "the step burst with its sound";
  EXPECT_NE(m.d.findPicture("eventPartical1.plist"), nullptr);

  Finger f(m.d);
  f.down(kBottle);
  f.move(sprayFinger(14));
  EXPECT_EQ(m.view->bottle()->position(), kBottle) << "the bottle is done";
  f.up(sprayFinger(14));
}

TEST(MirrorTask, BubblesOneToTenCompleteTheTaskAndAnEarlierVisitsTenthCarriesOver) {
  struct Case {
    const char* what;
    std::function<void()> flags;
    std::vector<int> wipe;
  };
  const Case cases[] = {
      {"a fresh mirror: bubbles 1 to 10", {}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"the tenth wiped on an earlier visit: 1 to 9", [] { touch_dumy_mirror10 = true; },
       {1, 2, 3, 4, 5, 6, 7, 8, 9}},
  };
  for (const Case& c : cases) {
    Mirror m(c.flags);
    m.until(1.5);
    sprayThirteen(m);
    // The fresh case has an empty function, which tests false, so only the carried-over case tries
    // bubble 10. Sixteen events would wipe an ordinary bubble, but this one stays at 255 because
    // its flag was set before the mirror was built.
    if (c.flags) {
      rubAt(m, kTowel, wipeFinger(10), 16);
      EXPECT_EQ(m.view->bubble(10)->opacity(), 255) << c.what << ": it cannot be wiped";
    }
    m.d.clearEvents();
    wipeStroke(m.d, c.wipe);
    // The time of this sound stands for the moment of completion, and the 3.0 s until the hub is
    // measured from it.
    const double done = playedAt(m.d, "wow it's so clean.mp3");   // the completing move
    EXPECT_EQ(m.view->towelState(), 2) << c.what;
    EXPECT_FLOAT_EQ(m.view->progressBar()->percentage(), 100) << c.what;
    EXPECT_TRUE(m.d.played("wow it's so clean.mp3")) << c.what;
    EXPECT_TRUE(m.d.played("main screen particle.mp3")) << c.what;
    // All fourteen bubbles must be gone although only nine or ten were wiped: completing the task
    // also hides the rest, even the tenth that the towel could not wipe.
    for (int k = 1; k <= M::kSpots; ++k) EXPECT_EQ(m.view->bubble(k)->opacity(), 0) << c.what << k;
    EXPECT_TRUE(allAre(kMirrorFlags, true)) << c.what;
    Finger f(m.d);
    f.down(kTowel);
    f.move({300, 300});
    m.d.advance(0.2);
    EXPECT_EQ(m.view->towel()->position(), Vec2(925, 325)) << c.what << ": it rests";
    EXPECT_EQ(m.view->towel()->anchorPoint(), Vec2(0.5f, 0.5f)) << c.what;
    f.up({300, 300});
    whenTrue(m.d, [&] { return m.d.layerClass() != "mirror_cleanview"; }, 4);
    EXPECT_NEAR(m.d.time() - done, 3.0, 0.03) << c.what;
    EXPECT_EQ(m.d.layerClass(), "cloth_backview") << c.what;
  }
}

// The spray sound listens to where the previous move left the probe; each sound comes again at
// most every 0.5 s of a stroke.
TEST(MirrorTask, TheSpraySoundFollowsTheProbesLastPlaceAndComesBackEveryHalfSecond) {
  Mirror m;
  m.until(1.5);
  m.d.clearEvents();
  Finger f(m.d);
  f.down(kBottle);
  f.move(sprayFinger(6));
  EXPECT_FALSE(m.d.played("water spray.mp3")) << "the probe was not on the mirror yet";
  EXPECT_EQ(m.view->bottle()->pictureName(), "clin_botal_use.png") << "but the spot sprays";
  f.move(sprayFinger(6) + Vec2(1, 0));
  EXPECT_EQ(timesPlayed(m.d, "water spray.mp3"), 1);
  // Each move takes one frame, so 60 of them last a second. With the first sound at 0 s, the
  // repeats at 0.5 s and 1.0 s make three.
  for (int i = 0; i < 60; ++i) f.move(sprayFinger(6) + Vec2(float(i % 2), 0));   // one second more
  EXPECT_EQ(timesPlayed(m.d, "water spray.mp3"), 3);
  f.up(sprayFinger(6));
  EXPECT_EQ(m.view->bottle()->pictureName(), "sprey_fix.png");
  EXPECT_TRUE(eng::Audio::get().playing().empty()) << "putting it down stops the sounds";
}

// --- one finger ----------------------------------------------------------------------------------

TEST(MirrorTask, OneFingerCarriesOneTool) {
  Mirror m;
  m.until(1.5);
  sprayThirteen(m);
  // Both fingers press the towel at its rest place, and the first one down keeps it; the second
  // finger's moves must not drag it along.
  Finger towel(m.d, 0), other(m.d, 1);
  towel.down(kTowel);
  other.down(kTowel);
  other.move(wipeFinger(4));
  EXPECT_NE(m.view->towel()->position(), wipeFinger(4) + Vec2(0, 50)) << "the other finger moves nothing";
  towel.move(wipeFinger(5));
  EXPECT_EQ(m.view->towel()->position(), wipeFinger(5) + Vec2(0, 50));
  towel.cancel(wipeFinger(5));
  EXPECT_EQ(m.view->towelState(), 0) << "a cancel puts it down";
  other.up(wipeFinger(4));
}

// --- leaving -------------------------------------------------------------------------------------

TEST(MirrorTask, TheArrowClearsFlagsOneToNineAlwaysTheKeyUnlessOneToTenAreWiped) {
  struct Case {
    const char* what;
    std::function<void()> flags;
    bool byArrow;
    bool nineSet;   // afterwards
    // Seconds from the press until the scene changes: the arrow waits 0.5 s, the key leaves at
    // once. The check allows one more frame for the change itself.
    double after;
  };
  auto oneToTen = [] { mirrorDone(); touch_dumy_mirror10 = true; };
  const Case cases[] = {
      {"arrow, part wiped", [] { touch_dumy_mirror2 = true; }, true, false, 0.5},
      {"arrow, one to ten wiped", oneToTen, true, false, 0.5},
      {"key, part wiped", [] { touch_dumy_mirror2 = true; }, false, false, 0},
      {"key, one to nine wiped only", mirrorDone, false, false, 0},
      {"key, one to ten wiped", oneToTen, false, true, 0},
  };
  for (const Case& c : cases) {
    // Flag 12 is set in every row to show that neither way out touches it.
    Mirror m([&] { c.flags(); touch_dumy_mirror12 = true; });
    m.until(1.5);
    m.d.clearEvents();
    const double pressed = m.d.time();
    if (c.byArrow) Finger(m.d).tap(kBackArrow);
    else m.d.key(30);
    whenTrue(m.d, [&] { return m.d.layerClass() != "mirror_cleanview"; }, 1);
    EXPECT_NEAR(m.d.time() - pressed, c.after + 1.0 / 60, 0.02) << c.what;
    EXPECT_EQ(m.d.layerClass(), "cloth_backview") << c.what;
    // This check and the next together rule out a mixture: the flags are either all kept or all
    // cleared, so a single wiped bubble such as 2 is forgotten on leaving.
    EXPECT_EQ(allAre(kMirrorFlags, true), c.nineSet) << c.what;
    EXPECT_EQ(allAre(kMirrorFlags, false), !c.nineSet) << c.what;
    EXPECT_TRUE(touch_dumy_mirror12) << c.what << ": 10 .. 14 are the hub's to clear";
    EXPECT_TRUE(changes(m.d, "transition").empty()) << c.what;
  }
}

TEST(MirrorTask, AfterTheArrowNothingIsWiped) {
  Mirror m;
  m.until(1.5);
  sprayThirteen(m);
  Finger towel(m.d, 0), arrow(m.d, 1);
  towel.down(kTowel);
  // Ten events before the arrow and ten after make twenty, past the sixteen that wipe a bubble, so
  // flag 7 would be set if the towel went on counting after the press.
  rubOn(towel, wipeFinger(7), 10);
  arrow.down(kBackArrow);
  rubOn(towel, wipeFinger(7), 10);
  EXPECT_FALSE(touch_dumy_mirror7);
  // The arrow finger has not been lifted, so touching the arrow is enough to leave.
  m.d.advance(0.5);
  EXPECT_EQ(m.d.layerClass(), "cloth_backview");
  EXPECT_TRUE(allAre(kMirrorFlags, false));
}

}  // namespace
}  // namespace dressing_room_test
