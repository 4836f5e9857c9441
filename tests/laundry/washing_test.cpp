// The washing scene's own rules as a child meets them: a cloth is sorted the moment it meets its
// basket's marker, a lift over the other basket is wrong and one elsewhere only sends it home;
// which cloth a touch takes; when praise and the wrong voices are heard; and the machine, whose
// taps act only in their step and on a shown picture.
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/render/sprite.h"
#include "kit/HintAnimation.h"
#include "tests/laundry/laundry_play.h"

namespace laundry_test {
namespace {

using Wash = Built<Phase3_WashView>;

const std::set<std::string> kWrongVoices = {
    "PUT THEM IN THE CORRECTBIN .mp3", "A AA THAT'S WRONG .mp3", "NO IT WILL NOT GO HERER .mp3",
    "THAT'S A WRONG BIN .mp3"};
const std::set<std::string> kPraise = {"GOOD .mp3", "WELL DONE .mp3", "SUPERB .mp3"};

int heard(const eng::testing::Driver& d, const std::set<std::string>& voices) {
  int n = 0;
  for (const std::string& f : d.soundsPlayed()) n += int(voices.count(f));
  return n;
}

// --- sorting: on contact, or a lift over the other basket, or elsewhere
// ----------------------------

struct DropCase {
  const char* name;
  int cloth;
  Vec2 grip;       // where the finger takes it from the pile
  Vec2 via;        // the way round (the odd clothes pass above the colour basket)
  Vec2 lift;       // where the finger ends (the cloth rides 30 above it)
  bool sorted;     // sorted at the contact, before the lift
  bool wrongMark;  // the cross pops over the other basket
};

class WashDrop : public testing::TestWithParam<DropCase> {};

TEST_P(WashDrop, SortedOnContactWrongOverTheOtherBasketHomeFromElsewhere) {
  const DropCase& c = GetParam();
  Wash w;
  w.until(5.6);  // praise and wrong voices are heard from 5.5 s on
  Finger f(w.d);
  f.down(c.grip);
  ASSERT_EQ(w.view->selectedCloth, c.cloth);
  f.glide(c.via, 4);
  f.glide(c.lift);
  EXPECT_EQ(w.view->placed[c.cloth - 1], c.sorted) << "before the lift";
  EXPECT_EQ(timesPlayed(w.d, "put sound.mp3"), c.sorted ? 1 : 0);
  EXPECT_EQ(w.view->input.touch->isEnabled(), !c.sorted) << "a sort cuts the touch";
  f.up();
  eng::Sprite* cloth = w.view->cloth[c.cloth - 1];
  const Vec2 other = otherMarkerOf(c.cloth);
  EXPECT_EQ(w.view->wrongMark->position() == Vec2(other.x + 30, other.y), c.wrongMark);
  EXPECT_EQ(heard(w.d, kWrongVoices), c.wrongMark ? 1 : 0);
  EXPECT_EQ(w.view->sortedCount, c.sorted ? 1 : 0);
  EXPECT_EQ(heard(w.d, kPraise), c.sorted ? 1 : 0);
  w.d.advance(0.65);
  if (c.sorted) {
    const Vec2 marker = markerOf(c.cloth);
    EXPECT_EQ(cloth->position(), Vec2(marker.x - 45 + 5, marker.y)) << "into its basket";
    EXPECT_NEAR(cloth->scaleX(), 0.7f, 1e-6);
    EXPECT_EQ(cloth->localZOrder(), 2);
  } else {
    EXPECT_EQ(cloth->position(), kPile[c.cloth - 1]) << "home in 0.6 s";
    EXPECT_EQ(cloth->localZOrder(), c.cloth) << "its own number once home";
    EXPECT_EQ(w.view->selectedCloth, 0);
  }
  EXPECT_TRUE(w.view->input.touch->isEnabled()) << "touch is back 0.6 s after the sort or lift";
}

// Cloth 2 is the lowest-numbered cloth at (700, 240). The colour basket lies on the way to the
// white one: the even cloth passes its marker without being taken by it, while an odd cloth
// would be sorted there, so the child carries it round above.
INSTANTIATE_TEST_SUITE_P(
    Drops, WashDrop,
    testing::Values(
        DropCase{
            "OddOnItsOwnBasket", 1, kPileGrip, {620, 170}, kColourMarker - kClothLift, true, false},
        DropCase{"EvenOnItsOwnBasket",
                 2,
                 {700, 240},
                 {500, 180},
                 kWhiteMarker - kClothLift,
                 true,
                 false},
        DropCase{"OddOverTheWhiteBasket", 1, kPileGrip, kAboveBaskets, kWhiteMarker - kClothLift,
                 false, true},
        DropCase{"EvenOverTheColourBasket",
                 2,
                 {700, 240},
                 {620, 170},
                 kColourMarker - kClothLift,
                 false,
                 true},
        DropCase{"OddElsewhere", 1, kPileGrip, kAboveBaskets, {600, 500}, false, false},
        DropCase{"EvenElsewhere", 2, {700, 240}, kAboveBaskets, {300, 600}, false, false}),
    [](const testing::TestParamInfo<DropCase>& i) { return std::string(i.param.name); });

TEST(WashSorting, ATouchTakesTheLowestFreeClothAndTheReleasedOneIsHeldUntilTouchComesBack) {
  Wash w;
  w.until(1.05);
  Finger f(w.d);
  // Cloth 1 over the white basket: home it goes, flying for 0.6 s.
  f.down(kPileGrip);
  f.glide(kAboveBaskets, 4);
  f.glide(kWhiteMarker - kClothLift);
  f.up();
  EXPECT_FALSE(w.view->input.touch->isEnabled());
  w.d.advance(0.62);  // touch is back, cloth 1 is home
  f.down(kPileGrip);
  EXPECT_EQ(w.view->selectedCloth, 1) << "the lowest-numbered, drawn on top or not";
  f.glide(kColourMarker - kClothLift);
  f.up();
  w.d.advance(0.62);
  f.down(kPileGrip);
  EXPECT_EQ(w.view->selectedCloth, 2) << "a sorted cloth is never taken again";
  f.up();
  // Cloth 2 was let go where it was taken: it stays the selected cloth until setLocalZOrder,
  // which runs in the frame touch comes back.
  w.d.advance(0.55);
  EXPECT_EQ(w.view->selectedCloth, 2) << "kept until setLocalZOrder, with touch";
  w.d.advance(0.05);
  EXPECT_EQ(w.view->selectedCloth, 0);
  f.down(kPileGrip);
  EXPECT_EQ(w.view->selectedCloth, 2);
  f.up();
}

TEST(WashSorting, PraiseIsSilentForFiveAndAHalfSecondsAndNeverForTheThirteenth) {
  Wash w;
  w.until(1.05);
  std::vector<double> sorts;
  for (int n = 1; n <= 13; ++n) {
    sortNext(w.d, markerOf(n));
    sorts.push_back(w.elapsed());
    w.d.advance(0.65);
  }
  ASSERT_EQ(w.view->sortedCount, 13);
  int expected = 0;
  for (int i = 0; i < 12; ++i) expected += sorts[size_t(i)] > 5.5 ? 1 : 0;
  ASSERT_GT(expected, 0);
  ASSERT_LT(expected, 12) << "the first sorts come before 5.5 s";
  EXPECT_EQ(heard(w.d, kPraise), expected);
  EXPECT_EQ(timesPlayed(w.d, "put sound.mp3"), 13) << "the marks and bursts come every time";
  EXPECT_EQ(timesPlayed(w.d, "particleSound.mp3"), 13);
  EXPECT_EQ(timesPlayed(w.d, "WOW YOU SEPERATED ALL THE CLOTHES PERFECTLY .mp3"), 1);
  // The fan spreads over both baskets: the thirteenth is 65 along.
  EXPECT_EQ(w.view->cloth[12]->position(), Vec2(kColourMarker.x - 45 + 65, kColourMarker.y));
  EXPECT_EQ(w.view->cloth[11]->position(), Vec2(kWhiteMarker.x - 45 + 60, kWhiteMarker.y));
  EXPECT_EQ(w.view->pointerHand->scaleX(), 0) << "the hand never shows again";
}

TEST(WashSorting, TheWrongVoiceComesAtMostOnceASecondAndNotBeforeFiveAndAHalfSeconds) {
  Wash w;
  w.until(1.05);
  Finger f(w.d);
  auto wrongLift = [&] {
    f.down(kPileGrip);
    f.glide(kAboveBaskets, 4);
    f.glide(kWhiteMarker - kClothLift);
    f.up();
    w.d.advance(0.62);
  };
  wrongLift();
  EXPECT_EQ(heard(w.d, kWrongVoices), 0) << "silent at first";
  EXPECT_EQ(w.view->wrongMark->position(), Vec2(kWhiteMarker.x + 30, kWhiteMarker.y))
      << "the cross shows all the same";
  w.until(5.6);
  wrongLift();  // heard, and busy for 1 s
  wrongLift();  // 0.7 s later: the cross, no voice
  EXPECT_EQ(heard(w.d, kWrongVoices), 1);
  w.d.advance(0.3);
  wrongLift();
  EXPECT_EQ(heard(w.d, kWrongVoices), 2);
}

// --- the machine --------------------------------------------------------------------------------

// Taps that act in no step but their own: each is tried when it must do nothing.
TEST(WashMachine, TapsOutOfOrderDoNothing) {
  Wash w;
  w.until(1.05);
  Finger f(w.d);
  const std::vector<Vec2> machine = {kClosedDoor, kOpenDoor, kSwitch, kLoadRing};
  auto nothingHappens = [&](const char* when, const std::vector<Vec2>& taps) {
    SCOPED_TRACE(when);
    const int step = w.view->machineStep;
    const size_t before = w.d.soundsPlayed().size();
    for (Vec2 p : taps) {
      f.tap(p);
      w.d.advance(0.05);
    }
    EXPECT_EQ(w.view->machineStep, step);
    const std::vector<std::string> all = w.d.soundsPlayed();
    for (size_t i = before; i < all.size(); ++i)
      EXPECT_EQ(all[i].find("ashine"), std::string::npos) << all[i];
  };
  nothingHappens("while the clothes are sorted", machine);
  EXPECT_TRUE(w.view->machinePart[1]->isVisible()) << "the door stays closed";
  sortAll(w.d);
  w.d.advance(3.2);
  ASSERT_EQ(w.view->machineStep, 1);
  nothingHappens("the door's step", {kSwitch, kLoadRest});
  f.tap(kClosedDoor);
  EXPECT_TRUE(w.d.played("Washing mashine door open.mp3"));
  w.d.advance(3.6);
  ASSERT_EQ(w.view->machineStep, 2);
  nothingHappens("loading", {kOpenDoor, kSwitch});
  // A drop anywhere but the ring sends the load back; it can be taken again once there.
  f.down(kLoadRest);
  EXPECT_EQ(w.view->basketDrag, 1);
  for (int n = 1; n <= 13; n += 2) EXPECT_FALSE(w.view->cloth[n - 1]->isVisible()) << n;
  f.glide({700, 500});
  f.up();
  EXPECT_EQ(w.view->basketDrag, -1);
  EXPECT_EQ(w.view->machineStep, 2);
  w.d.advance(0.2);
  f.down(kLoadRest);
  EXPECT_EQ(w.view->basketDrag, -1) << "still flying back";
  f.up();
  w.d.advance(0.4);
  loadTheDrum(w.d);
  EXPECT_EQ(w.view->machineStep, -1);
  nothingHappens("waiting for the voice", machine);
  w.d.advance(1.0);
  ASSERT_EQ(w.view->machineStep, 3);
  nothingHappens("the closing step", {kSwitch});
  f.tap(kOpenDoor);
  EXPECT_TRUE(w.d.played("Washing mashine door close.mp3"));
  w.d.advance(1.05);
  ASSERT_EQ(w.view->machineStep, 4);
  nothingHappens("ready to start", {kClosedDoor, kLoadRest});
  f.tap(kSwitch);
  EXPECT_TRUE(eng::Audio::get().isPlaying(w.view->runSoundId)) << "the machine runs";
  w.d.advance(1.0);
  nothingHappens("running, before WashDone", {kSwitch});
  EXPECT_TRUE(eng::Audio::get().isPlaying(w.view->runSoundId));
  w.d.advance(2.0);
  ASSERT_EQ(w.view->machineStep, 5);
  f.tap(kSwitch);
  EXPECT_FALSE(eng::Audio::get().isPlaying(w.view->runSoundId)) << "stopped";
  EXPECT_EQ(w.view->drumLoad->rotation(), 0);
  w.d.advance(1.05);
  EXPECT_TRUE(w.d.played("YES ALL THE COLOR CLOTHES ARE WASHED .mp3"));
  nothingHappens("after the wash", machine);
  EXPECT_EQ(timesPlayed(w.d, "Washing machine on_off button.mp3"), 2);
}

TEST(WashMachine, TheDoorTapSwitchesTouchOffForThreeAndAHalfSeconds) {
  Wash w;
  w.until(1.05);
  sortAll(w.d);
  w.d.advance(3.2);
  Finger(w.d).tap(kClosedDoor);
  const double tapped = w.d.time() - 2.0 / 60;
  const double on = whenTrue(w.d, [&] { return w.view->input.touch->isEnabled(); });
  EXPECT_NEAR(on - tapped, 3.5, kFrame);
  EXPECT_EQ(w.view->voiceStep, 2);
}

// The voice after the drop sets step 3 (close) and the one after the closing sets step 4.
TEST(WashMachine, TheVoicesSetTheStepsCrossed) {
  Wash w;
  w.until(1.05);
  sortAll(w.d);
  openTheDoor(w.d);
  loadTheDrum(w.d);
  EXPECT_EQ(w.view->voiceStep, 4);
  w.d.advance(1.05);
  EXPECT_EQ(w.view->machineStep, 3);
  EXPECT_TRUE(w.d.played("CLOSE THE DOOR .mp3"));
  Finger f(w.d);
  f.tap(kOpenDoor);
  EXPECT_EQ(w.view->voiceStep, 3);
  w.d.advance(1.05);
  EXPECT_EQ(w.view->machineStep, 4);
  EXPECT_TRUE(w.d.played("START THE WASHING MACHINE .mp3"));
}

// --- fingers and cancels -------------------------------------------------------------------------

TEST(WashFingers, ACancelledDragGoesHomeAndOtherFingersLeaveTheClothAlone) {
  Wash w;
  w.until(1.05);
  Finger f(w.d), other(w.d, 0.8f, 1);
  f.down(kPileGrip);
  f.glide({600, 300});
  other.down({700, 240});  // another cloth lies there: not taken
  other.glide(kColourMarker - kClothLift);
  other.up();
  EXPECT_EQ(w.view->selectedCloth, 1);
  EXPECT_EQ(w.view->cloth[0]->position(), Vec2(600, 330)) << "only its own finger moves it";
  EXPECT_EQ(w.view->sortedCount, 0);
  f.cancel();
  w.d.advance(0.65);
  EXPECT_EQ(w.view->cloth[0]->position(), kPile[0]) << "a cancel is a lift where the finger was";
  EXPECT_EQ(w.view->selectedCloth, 0);
}

TEST(WashFingers, TheLevelButtonSwitchesTheWholeDispatcherOff) {
  Wash w;
  w.until(1.05);
  Finger f(w.d), other(w.d, 0.8f, 1);
  f.down(kPileGrip);
  f.glide({600, 300});
  w.d.clearEvents();
  other.tap(kWashLevel);
  EXPECT_EQ(w.d.soundsPlayed(), std::vector<std::string>{"Other button.mp3"});
  EXPECT_FALSE(eng::EventDispatcher::get().isEnabled());
  f.glide(kColourMarker - kClothLift);
  EXPECT_EQ(w.view->sortedCount, 0) << "the scene hears nothing more";
  w.d.advance(0.35);
  ASSERT_FALSE(w.d.hostMethods().empty());
  EXPECT_EQ(w.d.hostMethods().front(), "showInterstitialAd");
  w.d.advance(0.2);
  EXPECT_EQ(w.d.layerClass(), "LevelScreen");
}

}  // namespace
}  // namespace laundry_test
