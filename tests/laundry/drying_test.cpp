// The drying scene's own rules as a child meets them: when touch comes on and the door opens, a
// cloth hanging the moment it meets its place, a lift over another cloth's place, the 0.61 s
// after a hang that cuts a new drag, one burst for two quick hangs, and the girl's idle machine.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/platform/random.h"
#include "engine/render/sprite.h"
#include "engine/skeleton/skeleton.h"
#include "kit/HintAnimation.h"
#include "tests/laundry/laundry_play.h"

namespace laundry_test {
namespace {

using Dry = Built<Phase3_DryCloth>;

const std::set<std::string> kWrongVoices = {"NO IT WOULDN'T GO THERE .mp3",
                                            "A AA I FEAR IT'S A WRONG PLACE .mp3"};

int heard(const eng::testing::Driver& d, const std::set<std::string>& voices) {
  int n = 0;
  for (const std::string& f : d.soundsPlayed()) n += int(voices.count(f));
  return n;
}

// The door tapped at 5.2 s and the clothes ready a second later.
void openDoor(Dry& w) {
  w.until(5.2);
  Finger(w.d).tap(kClosedDoor);
  w.d.advance(1.05);
}

// The top cloth of the pile to where the finger is 30 below `to`; the finger stays down.
void carry(Finger& f, Vec2 to, int steps = 8) {
  f.down(kDryHome);
  f.glide(to - kClothLift, steps);
}
// ... and lifted there.
void carryAndLift(Dry& w, Vec2 to, int steps = 8) {
  Finger f(w.d);
  carry(f, to, steps);
  f.up();
}

TEST(DryOpening, TouchComesOnAtFiveSecondsAndTheDoorOpensOnce) {
  Dry w;
  Finger f(w.d);
  w.until(5.0);
  f.tap(kClosedDoor);
  EXPECT_TRUE(w.view->machineParts[1]->isVisible()) << "touch is off until 5.1 s";
  w.d.backKey();
  EXPECT_EQ(w.d.layerClass(), "Phase3_DryCloth");
  w.until(5.15);
  f.tap(kClosedDoor);
  EXPECT_FALSE(w.view->machineParts[1]->isVisible());
  EXPECT_TRUE(w.view->machineParts[2]->isVisible());
  EXPECT_EQ(timesPlayed(w.d, "Tap Button.mp3"), 1);
  // Within the second after the tap the pile gives nothing, and the door does not answer again.
  w.d.advance(0.5);
  f.down(kDryHome);
  EXPECT_EQ(w.view->currentCloth, 0);
  f.up();
  EXPECT_EQ(timesPlayed(w.d, "Tap Button.mp3"), 1);
  w.d.advance(0.5);
  f.down(kDryHome);
  EXPECT_EQ(w.view->currentCloth, 7) << "the highest number first";
  f.up();
}

TEST(DryHanging, AClothHangsAtContactSwingsAndIsNeverTakenAgain) {
  Dry w;
  openDoor(w);
  Finger f(w.d);
  carry(f, kDryTargets[6]);
  EXPECT_EQ(w.view->hungCount, 1) << "hung before the lift";
  eng::Sprite* cloth = w.view->clothes[6];
  EXPECT_EQ(cloth->anchorPoint(), Vec2(0.5f, 1.0f));
  EXPECT_EQ(cloth->position(), Vec2(kDryOutlines[6].x, kDryOutlines[6].y + 65));
  EXPECT_EQ(cloth->localZOrder(), 2);
  EXPECT_EQ(w.view->outlines[6]->scaleX(), 0);
  EXPECT_TRUE(w.d.played("Cloth clip.mp3"));
  const size_t sounds = w.d.soundsPlayed().size();
  f.glide({600, 300});
  f.up();
  EXPECT_EQ(w.d.soundsPlayed().size(), sounds) << "the rest of the drag and the lift do nothing";
  EXPECT_EQ(cloth->position(), Vec2(kDryOutlines[6].x, kDryOutlines[6].y + 65));
  w.d.advance(3.0);
  EXPECT_GT(cloth->runningActionCount(), 0) << "it swings";
  f.down(cloth->position() + Vec2(0, -60));
  EXPECT_EQ(w.view->currentCloth, 0) << "a swinging cloth is not taken";
  f.up();
  // Clothes 1 and 5 hang from 55 above their outlines.
  carryAndLift(w, kDryTargets[5]);
  w.d.advance(0.7);
  for (int k = 5; k >= 1; --k) {
    carryAndLift(w, kDryTargets[k - 1]);
    w.d.advance(0.7);
  }
  EXPECT_EQ(w.view->clothes[0]->position(), Vec2(kDryOutlines[0].x, kDryOutlines[0].y + 55));
  EXPECT_EQ(w.view->clothes[4]->position(), Vec2(kDryOutlines[4].x, kDryOutlines[4].y + 55));
  EXPECT_EQ(w.view->hungCount, 7);
}

// Cloth 7 lifted where it meets the places of clothes 1 and 5: the cross moves to both outlines
// in turn and stays at the last; one voice, its parity drawn at the lift.
TEST(DryHanging, ALiftOverOtherPlacesShowsTheCrossAtTheLastAndOneVoice) {
  Dry w;
  openDoor(w);
  Finger f(w.d);
  carry(f, {396, 660});
  eng::RandomControl::scriptRandom32({3});  // odd
  f.up();
  EXPECT_EQ(w.view->wrongMark->position(), kDryOutlines[4]);
  EXPECT_EQ(heard(w.d, kWrongVoices), 1);
  EXPECT_TRUE(w.d.played("A AA I FEAR IT'S A WRONG PLACE .mp3"));
  EXPECT_FALSE(w.view->input.touch->isEnabled()) << "off for 0.6 s while it flies home";
  w.d.advance(0.65);
  EXPECT_EQ(w.view->clothes[6]->position(), kDryHome);
  EXPECT_EQ(w.view->clothes[6]->localZOrder(), 20) << "it keeps its drag's z-order";
  // Again within the second: the cross, no voice. Over a free place of its own row only.
  carry(f, {536, 630});
  f.up();
  EXPECT_EQ(w.view->wrongMark->position(), kDryOutlines[1]);
  EXPECT_EQ(heard(w.d, kWrongVoices), 1);
  w.d.advance(1.0);
  carry(f, {536, 630});
  eng::RandomControl::scriptRandom32({4});  // even
  f.up();
  EXPECT_EQ(heard(w.d, kWrongVoices), 2);
  EXPECT_TRUE(w.d.played("NO IT WOULDN'T GO THERE .mp3"));
  // Anywhere else: home without a voice or a cross.
  w.d.advance(1.1);
  const Vec2 cross = w.view->wrongMark->position();
  carry(f, {700, 400});
  f.up();
  EXPECT_EQ(heard(w.d, kWrongVoices), 2);
  EXPECT_EQ(w.view->wrongMark->position(), cross);
}

TEST(DryHanging, TouchAndTheClothComeBackInDifferentFramesAfterALift) {
  Dry w;
  openDoor(w);
  carryAndLift(w, {700, 400});
  ASSERT_EQ(w.view->currentCloth, 7);
  whenTrue(w.d, [&] { return w.view->input.touch->isEnabled(); });
  EXPECT_EQ(w.view->currentCloth, 7) << "EnableTouch at 0.6 s";
  w.d.frames(1);
  EXPECT_EQ(w.view->currentCloth, 0) << "clothTouch at 0.61 s, one frame later";
}

// A cloth taken less than 0.61 s after a hang is let go when that time is up: it stays where the
// finger left it, the buttons its drag hid stay hidden, its lift does nothing, and it can be
// taken again from there.
TEST(DryHanging, ADragBegunWithinTheHangsTimeIsCut) {
  Dry w;
  openDoor(w);
  Finger f(w.d);
  carry(f, kDryTargets[6]);
  f.up();
  const double hung = w.d.time() - 2.0 / 60;
  w.d.advance(0.2);
  f.down(kDryHome);
  ASSERT_EQ(w.view->currentCloth, 6);
  f.glide({600, 420}, 4);
  eng::Sprite* cloth = w.view->clothes[5];
  EXPECT_FALSE(w.view->buttons.level->isVisible());
  while (w.view->currentCloth != 0) {
    ASSERT_LT(w.d.time() - hung, 0.65);
    f.move(f.at() + Vec2(4, 0));
  }
  EXPECT_NEAR(w.d.time() - hung, 0.61, kFrame);
  const Vec2 left = cloth->position();
  f.glide({800, 300}, 3);
  EXPECT_EQ(cloth->position(), left) << "no longer follows";
  f.up();
  w.d.advance(0.7);
  EXPECT_EQ(cloth->position(), left) << "the lift sends it nowhere";
  EXPECT_EQ(cloth->localZOrder(), 20);
  EXPECT_FALSE(w.view->buttons.level->isVisible()) << "hidden until the next hang or lift";
  EXPECT_TRUE(w.view->input.touch->isEnabled());
  f.down(left - kClothLift);
  EXPECT_EQ(w.view->currentCloth, 6) << "taken again from where it was left";
  f.glide(kDryTargets[5] - kClothLift);
  f.up();
  EXPECT_EQ(w.view->hungCount, 2);
  EXPECT_TRUE(w.view->buttons.level->isVisible());
}

TEST(DryHanging, TwoHangsWithinASecondGiveOneBurstAtTheSecond) {
  Dry w;
  openDoor(w);
  carryAndLift(w, kDryTargets[6], 4);
  w.d.advance(0.65);  // after the cut
  carryAndLift(w, kDryTargets[5], 4);
  ASSERT_EQ(w.view->hungCount, 2);
  w.d.advance(1.2);
  std::vector<eng::Node*> bursts =
      w.d.findAll([](eng::Node* n) { return n->resourceName() == "eventPartical1.plist"; });
  ASSERT_EQ(bursts.size(), 1u);
  EXPECT_EQ(bursts[0]->position(), kDryOutlines[5]);
  EXPECT_EQ(timesPlayed(w.d, "particleSound.mp3"), 1);
}

TEST(DryHanging, ThePointingHandReturnsAfterALiftOnlyUntilTheFirstHang) {
  Dry w;
  openDoor(w);
  eng::Sprite* hand = w.view->hint->hand;
  carryAndLift(w, {700, 400});
  EXPECT_EQ(hand->position(), Vec2(185 + 50, 356)) << "waits beside the door";
  w.d.advance(1.05);
  EXPECT_NE(hand->position(), Vec2(185 + 50, 356)) << "gliding to the line 1 s after the lift";
  EXPECT_EQ(hand->opacity(), 255);
  w.d.advance(30);
  EXPECT_GT(hand->runningActionCount(), 0) << "it keeps gliding to the line";
  carryAndLift(w, kDryTargets[6]);
  w.d.advance(0.7);
  carryAndLift(w, {700, 400});
  w.d.advance(2.0);
  EXPECT_EQ(hand->position(), HintAnimation::kHidden) << "no hand after the first hang";
}

// --- the girl's idle machine
// ------------------------------------------------------------------------

// Scripted draws: every gesture but none (r = 2) now and then. Over ten minutes without a child
// no track holds more than one tick's entries, and track 2 starts its entries on the same
// seconds as the unbounded queue would (one every 3 s from 6.1 s on).
TEST(DryGirl, HerQueuesStayShortAndTrackTwoKeepsTheTimes) {
  Dry w({.graphics = false});
  std::vector<uint32_t> draws;
  for (int i = 0; i < 400; ++i) draws.push_back(uint32_t(i % 5 == 3 ? 2 : i % 9));
  eng::RandomControl::scriptRandom32(draws);
  eng::SkeletonNode* girl = w.view->girl;
  size_t most1 = 0, most2 = 0;
  std::vector<double> starts2;
  std::vector<std::string> names2;
  bool sadSeen = false;
  while (w.elapsed() < 600) {
    w.d.frames(1);
    most1 = std::max(most1, girl->queuedEntries(1).size());
    most2 = std::max(most2, girl->queuedEntries(2).size());
    const eng::TrackEntryInfo now = girl->currentEntry(2);
    if (!now.animation.empty() && (starts2.empty() || now.start != starts2.back())) {
      starts2.push_back(now.start);
      names2.push_back(now.animation);
    }
    sadSeen = sadSeen || girl->currentEntry(1).animation == "Sad_EB";
  }
  EXPECT_LE(most1, 1u);
  EXPECT_LE(most2, 2u);
  std::vector<double> first30;
  for (double t : starts2)
    if (t < 30) first30.push_back(t);
  const std::vector<double> expected = {6.1, 9.1, 12.1, 15.1, 18.1, 21.1, 24.1, 27.1};
  ASSERT_EQ(first30.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(first30[i], expected[i], kFrame) << i;
  EXPECT_EQ(names2[0], "Down_Left") << "r = 0 at the first tick";
  EXPECT_EQ(names2[1], "Idle");
  EXPECT_TRUE(sadSeen) << "sad from the eleventh tick on";
  EXPECT_EQ(w.view->idleTicks, 10);
  EXPECT_EQ(girl->currentEntry(2).animation, "Sad");
}

TEST(DryGirl, APickResetsTheTicksAndTurnsHerLeft) {
  Dry w({.graphics = false});
  w.until(40);  // the eleventh tick is at 34.1 s
  ASSERT_EQ(w.view->idleTicks, 10);
  Finger(w.d).tap(kClosedDoor);
  EXPECT_EQ(w.view->idleTicks, 0);
  w.d.advance(3.2);
  EXPECT_EQ(w.view->idleTicks, 1);
  Finger f(w.d);
  f.down(kDryHome);
  EXPECT_EQ(w.view->idleTicks, 0);
  EXPECT_EQ(w.view->girl->currentEntry(1).animation, "Left");
  EXPECT_FALSE(w.view->girl->currentEntry(1).loop);
  f.up();
}

}  // namespace
}  // namespace laundry_test
