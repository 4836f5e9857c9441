// The bed task as a child meets it: the shuffled start points (the same sequence after every
// start of the app), things put away the moment they touch their own target, let go and
// gliding home, the gift's box, the teddy's shelf, the celebration a moving finger postpones,
// the hub built after every sound stopped, and every way out.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "engine/audio/audio.h"
#include "engine/platform/random.h"
#include "engine/render/particles.h"
#include "engine/render/progress_bar.h"
#include "engine/render/sprite.h"
#include "levels/dressingroom/cloth_backview.h"
#include "tests/dressingroom/dressing_room_play.h"

namespace dressing_room_test {
namespace {

using Bed = Built<bed_cloth_view>;
constexpr int kThings[] = {1, 2, 3, 5, 6, 7, 8, 9, 10, 11};

// --- the start points ----------------------------------------------------------------------------

// The arc4random() values that make the build's ten draws shuffle `passes` times each: each
// draw passes while its pass count is below a fresh value % 9.
std::vector<uint32_t> drawsFor(const std::vector<int>& passes) {
  std::vector<uint32_t> out;
  for (int p : passes) {
    for (int i = 0; i < p; ++i) out.push_back(uint32_t(p + (i % 2) * 9));   // % 9 all the same
    out.push_back(9 * uint32_t(p % 2));                                      // % 9 is 0
  }
  return out;
}

// Where the things stand after those draws in a fresh process: every pass of every draw moves
// the one shared shuffle on, and the last draw shuffles the base points afresh.
std::vector<Vec2> homesAfter(const std::vector<int>& passes) {
  eng::testing::Driver fresh;
  std::vector<Vec2> spent(bed_cloth_view::kSlots), slots;
  for (int i = 0; i < std::accumulate(passes.begin(), passes.end() - 1, 0); ++i)
    eng::shuffleRange(spent);
  for (int slot = 1; slot <= bed_cloth_view::kSlots; ++slot)
    slots.push_back(bed_cloth_view::basePoint(slot));
  for (int i = 0; i < passes.back(); ++i) eng::shuffleRange(slots);
  return slots;
}

TEST(BedTask, TheLastOfTenDrawsPlacesTheThingsWithTheSharedShuffle) {
  const std::vector<std::vector<int>> cases = {
      {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},   // no pass: thing k on base point k
      {1, 0, 2, 0, 0, 3, 0, 1, 0, 2},
      {8, 8, 8, 8, 8, 8, 8, 8, 8, 0},   // many passes before, none in the last draw
  };
  for (const auto& passes : cases) {
    const std::vector<Vec2> expected = homesAfter(passes);
    Bed bed([&] { eng::RandomControl::scriptRandom32(drawsFor(passes)); });
    for (int k : kThings) {
      EXPECT_EQ(bed.view->home(k), expected[size_t(k - 1)]) << "thing " << k;
      EXPECT_EQ(bed.view->thing(k)->position(), bed.view->home(k)) << "thing " << k;
    }
    EXPECT_EQ(bed.view->hintHand()->position(), bed.view->home(1)) << "the hand starts on thing 1";
  }
  const std::vector<Vec2> plain = homesAfter({0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(plain[0], Vec2(177, 468));
}

TEST(BedTask, EveryStartOfTheAppShufflesTheSameWayAndAVisitGoesOnFromTheLast) {
  auto homes = [](bed_cloth_view* v) {
    std::vector<Vec2> out;
    for (int k : kThings) out.push_back(v->home(k));
    return out;
  };
  const std::vector<uint32_t> draws = drawsFor({2, 1, 1, 1, 1, 1, 1, 1, 1, 3});
  Bed first([&] { eng::RandomControl::scriptRandom32(draws); });
  const std::vector<Vec2> firstVisit = homes(first.view);
  std::vector<Vec2> sorted = firstVisit, base;
  for (int k : kThings) base.push_back(bed_cloth_view::basePoint(k));
  eng::RandomControl::scriptRandom32(draws);
  first.d.runScene(bed_cloth_view::scene());   // the next visit in the same run
  EXPECT_NE(homes(dynamic_cast<bed_cloth_view*>(first.d.layer())), firstVisit);

  Bed again([&] { eng::RandomControl::scriptRandom32(draws); });   // the app started anew
  EXPECT_EQ(homes(again.view), firstVisit);
  // The ten things stand on ten different base points (one of the eleven is left over).
  for (size_t i = 0; i < firstVisit.size(); ++i)
    for (size_t j = i + 1; j < firstVisit.size(); ++j) EXPECT_NE(firstVisit[i], firstVisit[j]);
}

// --- putting away --------------------------------------------------------------------------------

struct KindCase {
  const char* what;
  int thing;
  Vec2 burstAt;
  std::vector<std::string> sounds;   // at the put-away, after "object particle.mp3" and the praise
};

TEST(BedTask, AThingIsPutAwayTheMomentItMeetsItsOwnTargetWithoutTheFingerLifting) {
  const KindCase cases[] = {
      {"a piece of clothing into the basket", 3, {275, 210}, {}},
      {"the gift into its box", 10, {869, 228}, {"door open.mp3"}},
      {"the teddy onto its shelf", 11, {945, 525}, {"teddy touch cupboard tap.mp3"}},
  };
  for (const KindCase& c : cases) {
    Bed bed([] { eng::RandomControl::scriptRandom32({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9}); });
    bed.until(1.5);
    bed.d.clearEvents();
    Finger f(bed.d);
    const auto path = pathThrough({bed.view->home(c.thing), bedDropPoint(c.thing)});
    f.down(bed.view->home(c.thing));
    EXPECT_FALSE(bed.view->backButton()->isVisible()) << c.what;
    f.moveThrough(path);
    EXPECT_TRUE(bed.view->putAway(c.thing)) << c.what;
    EXPECT_EQ(bars(bed.d), std::vector<float>{10}) << c.what;
    EXPECT_TRUE(bed.view->backButton()->isVisible()) << c.what;
    std::vector<std::string> heard = bed.d.soundsPlayed();
    heard.erase(heard.begin());   // the pick's tap
    std::vector<std::string> expected = {"object particle.mp3", "very good.mp3"};
    expected.insert(expected.end(), c.sounds.begin(), c.sounds.end());
    EXPECT_EQ(heard, expected) << c.what;
    EXPECT_EQ(bed.d.findPicture("try_start.plist")->position(), c.burstAt) << c.what;
    f.up(path.back());
    bed.d.advance(0.6);
    EXPECT_GE(std::abs(bed.d.findPicture("try_start.plist")->position().x), 2000)
        << c.what << ": the burst goes off screen after 0.5 s";
    EXPECT_EQ(bed.d.played("dustbin_cloth_set.mp3"), c.thing == 3) << c.what;
  }
}

TEST(BedTask, OnlyItsOwnTargetTakesAThingAndAThingLetGoGlidesHomeAndPulses) {
  struct Case {
    const char* what;
    int thing;
    int overTargetOf;
  };
  const Case cases[] = {
      {"clothing over the gift box", 1, 10}, {"clothing over the shelf", 2, 11},
      {"the gift over the basket", 10, 1},   {"the gift over the shelf", 10, 11},
      {"the teddy over the basket", 11, 1},  {"the teddy over the gift box", 11, 10},
  };
  for (const Case& c : cases) {
    Bed bed;
    bed.until(1.5);
    Finger f(bed.d);
    const Vec2 home = bed.view->home(c.thing), over = bedDropPoint(c.overTargetOf);
    f.down(home);
    f.moveThrough(pathThrough({home, {home.x, 620}, {over.x, 620}, over}));   // above every target
    EXPECT_FALSE(bed.view->putAway(c.thing)) << c.what;
    f.up(over);
    EXPECT_FALSE(bed.view->held(c.thing)) << c.what;
    bed.d.advance(0.55);
    EXPECT_EQ(bed.view->thing(c.thing)->position(), bed.view->home(c.thing)) << c.what;
    EXPECT_TRUE(bars(bed.d).empty()) << c.what;
    bed.d.advance(0.2);
    EXPECT_LT(bed.view->thing(c.thing)->scaleX(), 0.99f) << c.what << ": it squash-pulses at home";
  }
}

TEST(BedTask, LettingGoOfThingThreeLeavesTheSoundsPlayingAnyOtherStopsThem) {
  for (int k : {3, 5}) {
    Bed bed;
    bed.until(1.1);   // the opening voice plays
    Finger f(bed.d);
    f.down(bed.view->home(k));
    f.move(bed.view->home(k) + Vec2(30, 0));
    const size_t playing = eng::Audio::get().playing().size();
    ASSERT_GE(playing, 1u);
    f.up(bed.view->home(k) + Vec2(30, 0));
    EXPECT_EQ(eng::Audio::get().playing().empty(), k != 3) << "thing " << k;
  }
}

TEST(BedTask, TheGiftsBoxOpensAtOnceAndClosesOverItAfter1_3Seconds) {
  Bed bed;
  bed.until(1.5);
  const int gift = bed_cloth_view::kGift;
  Finger f(bed.d);
  f.down(bed.view->home(gift));
  for (Vec2 p : pathThrough({bed.view->home(gift), bedDropPoint(gift)}))
    if (!bed.view->putAway(gift)) f.move(p);
  const double putAt = bed.d.time() - 1.0 / 60;   // the move that put it away
  f.up(bedDropPoint(gift));
  EXPECT_FLOAT_EQ(bed.view->openBox()->scale(), 1);
  EXPECT_FALSE(cloth10_touch_end);
  while (bed.d.time() - putAt < 1.3 - 1e-9) bed.d.frames(1);
  EXPECT_EQ(bed.view->openBox()->scale(), 0);
  EXPECT_EQ(bed.view->thing(bed_cloth_view::kGift)->opacity(), 0);
  EXPECT_NEAR(playedAt(bed.d, "door close.mp3") - putAt, 1.3, 0.02);
}

TEST(BedTask, TheTeddyPulsesItsOutlineAndLeavesTheHandTheOthersDismissIt) {
  Bed bed;
  bed.until(2.5);
  Finger f(bed.d);
  f.down(bed.view->home(bed_cloth_view::kTeddy));
  EXPECT_TRUE(bed.view->teddyOutline()->isVisible());
  bed.d.advance(0.2);
  EXPECT_GT(bed.view->teddyOutline()->scale(), 0.5f);
  EXPECT_TRUE(bed.view->hintHand()->isVisible()) << "the teddy leaves the hand";
  f.up(bed.view->home(bed_cloth_view::kTeddy));
  EXPECT_FALSE(bed.view->teddyOutline()->isVisible());
  f.down(bed.view->home(bed_cloth_view::kGift));
  EXPECT_TRUE(bed.view->boxRing()->isVisible());
  EXPECT_FALSE(bed.view->hintHand()->isVisible()) << "any other thing dismisses it";
  f.up(bed.view->home(bed_cloth_view::kGift));
  EXPECT_FALSE(bed.view->boxRing()->isVisible());
  bed.d.advance(3.0);
  EXPECT_FALSE(bed.view->hintHand()->isVisible()) << "for good";
}

// The opening voice's id is 0 until it plays: a pick before it stops no other sound.
TEST(BedTask, APickBeforeTheOpeningVoiceStopsNoOtherSound) {
  Bed bed([] { eng::Audio::get(); });
  const uint32_t other = eng::Audio::get().play("object particle.mp3");
  Finger(bed.d).down(bed.view->home(2));
  EXPECT_TRUE(eng::Audio::get().isPlaying(other));
}

// --- one finger, cancels -------------------------------------------------------------------------

TEST(BedTask, OneFingerCarriesOneThingAndACancelLetsItGoHome) {
  Bed bed;
  bed.until(1.5);
  Finger carrying(bed.d, 0), other(bed.d, 1);
  const Vec2 home = bed.view->home(5);
  carrying.down(home);
  carrying.move(home + Vec2(40, 0));
  other.down(bed.view->home(6));
  other.move(bedDropPoint(6));
  EXPECT_FALSE(bed.view->held(6)) << "the other finger picks nothing";
  EXPECT_EQ(bed.view->thing(5)->position(), home + Vec2(40, 50)) << "nor moves the carried thing";
  other.up(bedDropPoint(6));
  EXPECT_TRUE(bed.view->held(5));
  carrying.cancel(home + Vec2(40, 0));
  EXPECT_FALSE(bed.view->held(5));
  bed.d.advance(0.55);
  EXPECT_EQ(bed.view->thing(5)->position(), home);
}

// --- done ----------------------------------------------------------------------------------------

TEST(BedTask, TenPutAwaysCelebrateAndAMovingFingerPostponesTheReturn) {
  Bed bed([] { eng::RandomControl::scriptRandom32(std::vector<uint32_t>(10, 0)); });
  bed.until(1.1);
  for (int k : kThings) putAway(bed.d, bed.view, k);
  const double lastMove = bed.d.time() - 1.0 / 60;
  EXPECT_EQ(bed.view->placedCount(), 10);
  EXPECT_EQ(bars(bed.d), (std::vector<float>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
  EXPECT_TRUE(bed.view->starBurst()->isVisible());
  EXPECT_TRUE(allAre(kBedFlags, false)) << "thing 4's flag cleared by the build";
  bed.d.advance(0.9);
  EXPECT_NEAR(playedAt(bed.d, "wow you did it so smartly.mp3") - lastMove, 0.8, 0.02);

  // A finger that keeps moving replays the sound and pushes the return back.
  Finger f(bed.d);
  bed.d.clearEvents();
  f.down({600, 600});
  for (int i = 0; i < 60; ++i) f.move({600.0f + float(i % 2), 600});
  const double lastOfThese = bed.d.time() - 1.0 / 60;
  EXPECT_EQ(timesPlayed(bed.d, "main screen particle.mp3"), 60);
  f.up({600, 600});
  whenTrue(bed.d, [&] { return bed.d.layerClass() != "bed_cloth_view"; }, 5);
  EXPECT_NEAR(bed.d.time() - lastOfThese, 4.0, 0.02);
  EXPECT_EQ(bed.d.layerClass(), "cloth_backview");
}

// The hub is built after every sound stopped, so its celebration is heard.
TEST(BedTask, TheReturnStopsTheSoundsBeforeTheHubSoItsCelebrationIsHeard) {
  Bed bed([] { setAll(kBedFlags, false); });   // as if the tenth thing had just gone
  Finger f(bed.d);
  f.down({600, 600});
  f.move({610, 600});   // the completion check runs
  f.up({610, 600});
  bed.d.clearEvents();
  ASSERT_GE(whenTrue(bed.d, [&] { return bed.d.layerClass() != "bed_cloth_view"; }, 5), 0);
  std::vector<std::string> log;
  for (const auto& e : bed.d.events("sound")) log.push_back(e.details);
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[log.size() - 2], "stopall");
  EXPECT_NE(log.back().find("sub screen particle.mp3"), std::string::npos) << "then the hub's build";
  bool celebrating = false;
  for (uint32_t id : eng::Audio::get().playing())
    celebrating = celebrating || eng::Audio::get().fileOf(id) == "sub screen particle.mp3";
  EXPECT_TRUE(celebrating);
}

// --- leaving -------------------------------------------------------------------------------------

struct LeaveCase {
  const char* what;
  bool finished;
  bool byArrow;
  bool flagsKept;      // the ten stay false
  double returnsAfter;
};

TEST(BedTask, LeavingByTheArrowOrAnyKeyGivesAnUnfinishedTaskItsFlagsBack) {
  const LeaveCase cases[] = {
      {"arrow, unfinished", false, true, false, 0.1},
      {"arrow, finished", true, true, true, 0.1},
      {"key, unfinished", false, false, false, 0},
      {"key, finished", true, false, true, 0},
  };
  for (const LeaveCase& c : cases) {
    Bed bed;
    bed.until(1.5);
    putAway(bed.d, bed.view, 1);
    if (c.finished)
      for (int k : kThings) *kBedFlags[size_t(k - 1)] = false;
    bed.d.clearEvents();
    const double pressed = bed.d.time();
    if (c.byArrow) Finger(bed.d).tap(kBackArrow);
    else bed.d.key(30);   // any key
    whenTrue(bed.d, [&] { return bed.d.layerClass() != "bed_cloth_view"; }, 1);
    EXPECT_EQ(bed.d.layerClass(), "cloth_backview") << c.what;
    EXPECT_NEAR(bed.d.time() - pressed, c.byArrow ? c.returnsAfter + 1.0 / 60 : 1.0 / 60, 0.02)
        << c.what;
    EXPECT_TRUE(changes(bed.d, "transition").empty()) << c.what;
    EXPECT_EQ(allAre(kBedFlags, false), c.flagsKept) << c.what;
    EXPECT_EQ(allAre(kBedFlags, true), !c.flagsKept) << c.what;
    EXPECT_EQ(bed.d.played("Other button.mp3"), c.byArrow) << c.what;
  }
}

// The arrow switches touch off at its press, keys stay on: nothing is put away after the
// reset, and the gift's box closing before the return leaves its flag alone.
TEST(BedTask, AfterTheArrowNothingIsPutAwayAndTheGiftsBoxNoLongerClears) {
  Bed bed;
  bed.until(1.5);
  const int gift = bed_cloth_view::kGift;
  Finger carrying(bed.d, 0), arrow(bed.d, 1);
  carrying.down(bed.view->home(gift));
  for (Vec2 p : pathThrough({bed.view->home(gift), bedDropPoint(gift)}))
    if (!bed.view->putAway(gift)) carrying.move(p);
  const double putAt = bed.d.time() - 1.0 / 60;
  carrying.up(bedDropPoint(gift));

  // Thing 2 carried to just short of the basket, then the arrow, 1.25 s after the gift went in.
  const auto path = pathThrough({bed.view->home(2), bedDropPoint(2)}, 5);
  carrying.down(bed.view->home(2));
  size_t i = 0;
  while (!bed.view->thing(2)->boundingBox().intersects(bed_cloth_view::targetOf(2))) {
    ASSERT_LT(i + 1, path.size());
    if (bed.view->thing(2)->boundingBox().origin.y - 25 > bed_cloth_view::targetOf(2).maxY()) {
      carrying.move(path[i++]);
      continue;
    }
    break;
  }
  while (bed.d.time() - putAt < 1.25) bed.d.frames(1);
  arrow.down(kBackArrow);
  EXPECT_TRUE(allAre(kBedFlags, true)) << "the press gives the unfinished task its flags back";
  carrying.move(bedDropPoint(2));
  EXPECT_TRUE(cloth2_touch_end) << "no put-away after the press";
  bed.d.advance(0.1);
  EXPECT_EQ(bed.d.layerClass(), "cloth_backview");
  EXPECT_FALSE(bed.d.played("door close.mp3"));
  EXPECT_TRUE(allAre(kBedFlags, true)) << "the box did not close on the gift: the task is untouched";
}

TEST(BedTask, TheKeyStillLeavesAtOnceAfterTheArrow) {
  Bed bed;
  bed.until(1.5);
  Finger(bed.d).down(kBackArrow);
  bed.d.backKey();
  EXPECT_EQ(bed.d.layerClass(), "cloth_backview");
}

}  // namespace
}  // namespace dressing_room_test
