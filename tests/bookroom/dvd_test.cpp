// The DVD rack and TV task as a child meets it: the shuffled floor (the engine's one shuffle, the
// same after every start of the app), the lowest free slot a DVD's box meets, the unseen DVD
// still filling a slot its point lands on, the lift home, the TV's gate and prompt, the
// celebration at every touch end, and leaving by the arrow (touch off at the press) or the key.
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/platform/random.h"
#include "engine/render/progress_bar.h"
#include "levels/bookroom/dvd_view.h"
#include "tests/bookroom/book_room_play.h"

namespace book_room_test {
namespace {

// Where taps aim for the TV; the last test checks that the view puts its TV at this same point.
constexpr Vec2 kTv{510, 686};
constexpr const char* kTvPrompt = "let's play 1 DVD.mp3";

// The task with the seven runs' draws scripted (by default none shuffles: table order),
// listening and the DVDs at rest (1.0 s).
struct Rack : Built<dvd_view> {
  // Each run needs at least one draw, so the default is seven zeros: a first draw with draw % 17
  // == 0 ends its run without a pass, and DVD k then starts at fixedPoint(k).
  explicit Rack(std::vector<uint32_t> draws = std::vector<uint32_t>(7, 0),
                const std::function<void()>& flags = {})
      : Built<dvd_view>([=] {
          eng::RandomControl::scriptRandom32(draws);
          if (flags) flags();
        },
                         eng::testing::logicOnly()) {
    until(1.05);
  }
  // Leaves all seven slot flags false, the state in which the TV accepts a tap. DVD k goes to slot
  // k, so it also works with shuffled starts, as no test here depends on which DVD sits where.
  void fillAll() {
    for (int k = 1; k <= 7; ++k) placeDvd(d, view, k, k);
  }
  // Indexed by DVD, not by place, so comparing it with fixedPoints() compares the order as well as
  // the set of points.
  std::vector<Vec2> starts() const {
    std::vector<Vec2> out;
    for (int k = 1; k <= 7; ++k) out.push_back(view->startPoint(k));
    return out;
  }
};

// The effect id a sound was given when it started.
uint32_t idOf(const eng::testing::Driver& d, const std::string& file) {
  // Takes the first start of the file since the last clearEvents(); fields are "play", the id,
  // then the file name. The size check comes first so that shorter sound events are passed over.
  for (const auto& e : d.events("sound"))
    if (e.fields.size() >= 3 && e.fields[0] == "play" && e.fields[2] == file)
      return uint32_t(std::stoul(e.fields[1]));
  return 0;
}

std::vector<Vec2> fixedPoints() {
  std::vector<Vec2> out;
  for (int k = 1; k <= 7; ++k) out.push_back(dvd_view::fixedPoint(k));
  return out;
}

// --- the shuffle (decision 4) ------------------------------------------------------------------------

TEST(DvdRack, TheSevenRunsShuffleWithTheEnginesOneShuffleAndTheLastRunDecides) {
  // Run 1: 3, 5, 0 (two passes: 0 < 3, 1 < 5, not 2 < 0); runs 2-6: one draw each, 34 % 17 = 0
  // among them; run 7: 2, 1 (one pass).
  std::vector<Vec2> want;
  {
    eng::testing::Driver fresh(eng::testing::logicOnly());   // a new process: the shuffle source from its seed
    for (int passes : {2, 0, 0, 0, 0, 0, 1}) {
      // Every run starts again from the table while the shuffle source keeps going. The two passes
      // of run 1 therefore leave no order behind, but they do change what the single pass of run 7
      // yields.
      want = fixedPoints();
      for (int i = 0; i < passes; ++i) eng::shuffleRange(want);
    }
  }
  Rack t({3, 5, 0, 0, 34, 0, 0, 0, 2, 1});
  EXPECT_EQ(t.starts(), want);
  EXPECT_NE(t.starts(), fixedPoints());
  std::vector<Vec2> sorted = t.starts(), fixed = fixedPoints();
  auto less = [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); };
  std::sort(sorted.begin(), sorted.end(), less);
  std::sort(fixed.begin(), fixed.end(), less);
  EXPECT_EQ(sorted, fixed) << "a permutation of the seven points";
  for (int k = 1; k <= 7; ++k) EXPECT_EQ(t.view->dvd(k)->position(), t.view->startPoint(k)) << k;
}

TEST(DvdRack, TheArrangementsComeInTheSameSequenceAfterEveryStartOfTheApp) {
  // Two draws a run: 0 < 5 gives a pass, then 1 < 0 fails and ends the run. Seven runs use up all
  // fourteen.
  const std::vector<uint32_t> onePassEach = {5, 0, 5, 0, 5, 0, 5, 0, 5, 0, 5, 0, 5, 0};
  std::vector<Vec2> first, second;
  {
    Rack visit(onePassEach);
    first = visit.starts();
    // The first visit has used up the script, so the second needs its own. Only the draws are
    // repeated; the shuffle source is left where it stood.
    eng::RandomControl::scriptRandom32(onePassEach);
    visit.d.runScene(dvd_view::scene());   // the next visit in the same run
    // The scene change replaced the layer, so the old pointer must not be used for the second
    // visit's starts.
    visit.view = dynamic_cast<dvd_view*>(visit.d.layer());
    second = visit.starts();
  }
  Rack restarted(onePassEach);
  EXPECT_EQ(restarted.starts(), first) << "a new start of the app repeats the first visit";
  EXPECT_NE(second, first) << "the next visit goes on where the first one stopped";
}

TEST(DvdRack, ALastRunWhoseFirstDrawIsAMultipleOf17LeavesTheTableOrder) {
  // Six runs of one pass each, then 17 % 17 = 0, which ends the seventh without a pass. The six
  // earlier shuffles leave no trace in the result.
  Rack t({5, 0, 5, 0, 5, 0, 5, 0, 5, 0, 5, 0, 17});
  EXPECT_EQ(t.starts(), fixedPoints());
}

// --- the rack ------------------------------------------------------------------------------------

TEST(DvdRack, ADvdFillsTheLowestFreeSlotItsBoxMeetsInMidDrag) {
  Rack t;
  Finger f(t.d);
  const Vec2 between{332.5f, 222};   // the box over slots 1 and 2
  t.d.clearEvents();
  f.down(t.view->startPoint(3));
  EXPECT_TRUE(t.view->picked(3));
  EXPECT_TRUE(t.view->glowSprite()->isVisible());
  f.move(between);
  // A slot's flag is true while the slot is free and turns false when it is filled. The box meets
  // both slots here, and only the lower one is taken, before the finger lifts.
  EXPECT_FALSE(manage_dvd1);
  EXPECT_TRUE(manage_dvd2);
  EXPECT_EQ(t.view->dvd(3)->scale(), 0);
  EXPECT_FLOAT_EQ(t.view->rackPicture(1)->scale(), 1);
  EXPECT_FALSE(t.view->glowSprite()->isVisible());
  EXPECT_TRUE(t.d.played("CD put tap.mp3"));
  // One step of eight: seven DVDs and the TV at 12.5 % each.
  EXPECT_FLOAT_EQ(t.view->progressBar()->percentage(), 12.5f);
  f.up(between);

  placeDvd(t.d, t.view, 5, 1);   // slot 1 is taken: the next one the box meets
  f.down(t.view->startPoint(6));
  f.move(between);
  EXPECT_FALSE(manage_dvd2) << "slot 2, the only free one it meets";
  f.up(between);
  // Neither DVD 5 nor DVD 6 may have spilled into a slot further along.
  for (int slot = 3; slot <= 7; ++slot) EXPECT_TRUE(*kDvdFlags[slot - 1]) << slot;
}

TEST(DvdRack, AnUnseenDvdStillOnTheFingerFillsAFreeSlotWhoseRectangleHoldsItsPoint) {
  Rack t;
  Finger f(t.d);
  f.down(t.view->startPoint(1));
  f.move(onSlot(4));
  ASSERT_FALSE(manage_dvd4);
  // Slot 4 has just taken this DVD, which is now unseen but still follows the finger. From here
  // its point must lie on a slot's rectangle, so 3 units to the side is already a miss.
  f.move(onSlot(6) + Vec2(3, 0));   // beside slot 6's rectangle
  EXPECT_TRUE(manage_dvd6);
  f.move(onSlot(6));
  EXPECT_FALSE(manage_dvd6) << "its point on the rectangle";
  // Steps count filled slots, not DVDs: this one DVD filled slots 4 and 6 in a single drag.
  EXPECT_EQ(t.view->stepCount(), 2);
  f.up(onSlot(6));
}

TEST(DvdRack, ALiftedDvdFliesHomeAndTurnsUprightOnlyOneToFiveSpinAgain) {
  struct Case {
    int dvd;
    bool spins;
    double upright;   // seconds after the lift
  };
  // DVDs 2 and 4 stand for those that spin again, 6 and 7 for those that stay still. The flight
  // home takes 0.4 s for each, but turning upright may take longer.
  for (const Case& c : {Case{2, true, 0.6}, Case{4, true, 0.4}, Case{6, false, 0.6}, Case{7, false, 0.6}}) {
    Rack t;
    Finger f(t.d);
    f.down(t.view->startPoint(c.dvd));
    f.move({500, 500});
    f.up({500, 500});
    EXPECT_FALSE(t.view->picked(c.dvd));
    EXPECT_TRUE(t.view->backButton()->isVisible());
    t.d.advance(0.4);
    EXPECT_EQ(t.view->dvd(c.dvd)->position(), t.view->startPoint(c.dvd)) << c.dvd;
    // Waits out the rest of the turn and one frame more: 0.2 s + 1/60 for DVD 2, a single frame
    // for DVD 4.
    t.d.advance(c.upright - 0.4 + 1.0 / 60);
    EXPECT_EQ(t.view->dvd(c.dvd)->runningActionCount(), c.spins ? 1 : 0) << c.dvd;
    // A DVD that spins again has already turned past upright by this frame, so its angle is not
    // checked.
    if (!c.spins) {
      EXPECT_FLOAT_EQ(t.view->dvd(c.dvd)->rotation(), 0) << c.dvd;
    }
    for (bool* flag : kDvdFlags) EXPECT_TRUE(*flag);
  }
}

TEST(DvdRack, AnotherFingerNeitherPicksNorMovesWhileADvdIsCarried) {
  Rack t;
  Finger one(t.d, 0), two(t.d, 1);
  one.down(t.view->startPoint(2));
  one.move({600, 500});
  two.down(t.view->startPoint(5));
  EXPECT_FALSE(t.view->picked(5));
  two.move(onSlot(1));
  two.up(onSlot(1));
  // Still true, so the second finger carried nothing over slot 1. Its lift did not drop the first
  // finger's DVD either.
  EXPECT_TRUE(manage_dvd1);
  EXPECT_TRUE(t.view->picked(2));
  one.up({600, 500});
}

// --- the TV ----------------------------------------------------------------------------------------

TEST(DvdRack, TheTvComesOnOnlyWithTheRackFullAndOnlyOnce) {
  Rack t;
  Finger f(t.d);
  placeDvd(t.d, t.view, 1, 1);
  t.d.clearEvents();
  f.tap(kTv);
  // tv_on reads the other way round: true means the TV has not been switched on yet, and the tap
  // that lights it makes it false.
  EXPECT_TRUE(tv_on);
  EXPECT_EQ(t.view->tv()->pictureName(), "tv_off.png");
  EXPECT_TRUE(t.d.soundsPlayed().empty());
  for (int k = 2; k <= 7; ++k) placeDvd(t.d, t.view, k, k);
  EXPECT_NEAR(t.view->pointingHand()->scale(), 0.5f, 0.01f) << "the hand on the TV";
  t.d.clearEvents();
  f.tap(kTv);
  EXPECT_FALSE(tv_on);
  EXPECT_EQ(t.view->tv()->pictureName(), "tv_on.png");
  EXPECT_FALSE(t.view->pointingHand()->isVisible());
  EXPECT_EQ(t.view->stepCount(), 8);
  EXPECT_FLOAT_EQ(t.view->progressBar()->percentage(), 100);
  EXPECT_EQ(timesPlayed(t.d, "Other button.mp3"), 1);
  f.tap(kTv);
  EXPECT_EQ(timesPlayed(t.d, "Other button.mp3"), 1) << "once on, it stays on";
  EXPECT_EQ(t.view->stepCount(), 8);
}

TEST(DvdRack, TheTvPromptComes0_7SecondsAfterTheLastDvdsLiftUnlessTheTvIsOnByThen) {
  struct Case {
    const char* what;
    double tapAfter;   // seconds after the lift; < 0: no tap
    double holdFor;
    bool prompted;
  };
  const Case cases[] = {
      {"no tap", -1, 0, true},
      {"a tap within 0.7 s", 0.3, 0, false},
      {"a TV touch held past 0.7 s", 0.3, 0.8, true},
  };
  // The TV comes on at the touch's end, not at its start. A tap at 0.3 s beats the 0.7 s prompt; a
  // touch from 0.3 s held for 0.8 s ends at 1.1 s, so the prompt starts under the finger and the
  // lift cuts it off.
  for (const Case& c : cases) {
    Rack t;
    t.fillAll();
    // The clock already stands one frame past the lift, so that frame is taken off to get the time
    // the scene's timers count from.
    const double lifted = t.d.time() - 1.0 / 60;
    t.d.clearEvents();
    Finger f(t.d);
    if (c.tapAfter >= 0) {
      while (t.d.time() < lifted + c.tapAfter) t.d.frames(1);
      f.down(kTv);
      t.d.advance(c.holdFor);
      EXPECT_EQ(t.d.played(kTvPrompt), c.prompted) << c.what << ": while held";
      f.up(kTv);
      if (c.prompted) {
        EXPECT_FALSE(eng::Audio::get().isPlaying(idOf(t.d, kTvPrompt))) << "stopped at the lift";
      }
    }
    while (t.d.time() < lifted + 1.5) t.d.frames(1);
    EXPECT_EQ(t.d.played(kTvPrompt), c.prompted) << c.what;
    if (c.tapAfter < 0) {
      EXPECT_NEAR(playedAt(t.d, kTvPrompt) - lifted, 0.7, 0.02);
    }
  }
}

TEST(DvdRack, EveryTouchEndOnceTheTvIsOnCelebratesAndPushesTheReturn) {
  Rack t;
  t.fillAll();
  Finger f(t.d);
  t.d.clearEvents();
  f.tap(kTv);
  EXPECT_TRUE(t.d.played("wow it's so clean.mp3"));
  EXPECT_TRUE(t.d.played("main screen particle.mp3"));
  EXPECT_TRUE(t.d.findPicture("silverStars.plist")->isVisible());
  // Stays inside the 3.5 s before the first return, so that the next touch can still push it back.
  t.d.advance(3.0);
  t.d.clearEvents();
  f.tap({600, 600});
  const double ended = t.d.time() - 1.0 / 60;
  EXPECT_EQ(timesPlayed(t.d, "wow it's so clean.mp3"), 1);
  EXPECT_EQ(timesPlayed(t.d, "main screen particle.mp3"), 1);
  while (t.d.layerClass() == "dvd_view" && t.d.time() < ended + 5) t.d.frames(1);
  // Had the first return stood, the hub would have come about 0.5 s after this second tap.
  EXPECT_NEAR(t.d.time() - ended, 3.5, 0.02);
  EXPECT_EQ(t.d.layerClass(), "book_backview");
  EXPECT_TRUE(dvd_sound) << "the hub finds it done";
}

// --- leaving (decision 3: the back arrow switches touch off at once; the key stays on) ---------

TEST(DvdRack, APlacementOrATvTapAfterTheBackArrowIsIgnoredAndTheTaskStaysOpen) {
  {
    Rack t;
    Finger carrying(t.d, 0), other(t.d, 1);
    carrying.down(t.view->startPoint(1));
    carrying.move({500, 450});
    // Only pressed, not lifted: the press alone must already stop the finger carrying the DVD.
    other.down(kBackArrow);
    EXPECT_TRUE(t.d.played("Other button.mp3"));
    carrying.move(onSlot(1));
    EXPECT_TRUE(manage_dvd1) << "the placement after the press is ignored";
    carrying.up(onSlot(1));
    other.up(kBackArrow);
    t.d.advance(0.5);
    ASSERT_EQ(t.d.layerClass(), "book_backview");
    t.d.advance(1.0);
    Finger(t.d).down(kDvdSpot);
    EXPECT_EQ(t.d.layerClass(), "dvd_view") << "the task opens again";
  }
  {
    Rack t;
    t.fillAll();
    Finger f(t.d);
    f.tap(kBackArrow);
    f.tap(kTv);
    EXPECT_TRUE(tv_on) << "the TV tap after the press is ignored";
    EXPECT_EQ(t.view->tv()->pictureName(), "tv_off.png");
    // Falls within the 0.5 s the arrow waits before returning, and the hub must not wait for the
    // rest of it.
    t.d.key(6);
    EXPECT_EQ(t.d.layerClass(), "book_backview") << "the key still returns at once";
    for (bool* flag : kDvdFlags) EXPECT_TRUE(*flag);
    EXPECT_FALSE(dvd_sound);
  }
}

// The cleaning tests have a struct of this name with other members in the same outer namespace;
// the unnamed namespace keeps the two apart.
struct LeaveCase {
  const char* what;
  bool finished;
  bool byKey;
  bool setBack;
};

TEST(DvdRack, LeavingByTheArrowSetsTheRackBackAlwaysAndByTheKeyOnlyWhenUnfinished) {
  const LeaveCase cases[] = {
      {"arrow, three in", false, false, true},
      {"arrow, TV on", true, false, true},
      {"key, three in", false, true, true},
      {"key, TV on", true, true, false},
  };
  for (const LeaveCase& c : cases) {
    Rack t;
    if (c.finished) {
      t.fillAll();
      Finger(t.d).tap(kTv);
    } else {
      for (int k = 1; k <= 3; ++k) placeDvd(t.d, t.view, k, k);
    }
    if (c.byKey) {
      t.d.key(60);   // any key
    } else {
      Finger(t.d).tap(kBackArrow);
      t.d.advance(0.5);
    }
    EXPECT_EQ(t.d.layerClass(), "book_backview") << c.what;
    EXPECT_EQ(tv_on, c.setBack || !c.finished) << c.what;
    // A slot set back is free, so its flag is true. After the key with the TV on, all seven must
    // stay false, which lets the hub find the task done.
    for (int slot = 1; slot <= 7; ++slot)
      EXPECT_EQ(*kDvdFlags[slot - 1], c.setBack || (!c.finished && slot > 3)) << c.what << " " << slot;
    EXPECT_EQ(dvd_sound, c.finished && !c.setBack) << c.what;
  }
}

TEST(DvdRack, NothingListensInTheFirstSecondAndTheVoicesComeAtOneAndFiveAndAHalfSeconds) {
  // Built directly because Rack would already have run to 1.05 s, past the stretch tested here.
  Built<dvd_view> t({}, eng::testing::logicOnly());
  Finger f(t.d);
  t.until(0.9);
  f.tap(kBackArrow);
  t.d.key(3);
  // An accepted key would have changed the layer at once; an accepted arrow would do so 0.5 s
  // later, at about 1.4 s, well before the second voice awaited below.
  EXPECT_EQ(t.d.layerClass(), "dvd_view");
  t.until(1.0);
  EXPECT_TRUE(t.d.played("let's arrange the DVD.mp3"));
  t.until(5.48);
  EXPECT_FALSE(t.d.played("place them 1 by 1.mp3"));
  t.until(5.5);
  EXPECT_TRUE(t.d.played("place them 1 by 1.mp3"));
  EXPECT_EQ(t.view->tv()->position(), Vec2(510, 686));
}

}  // namespace
}  // namespace book_room_test
