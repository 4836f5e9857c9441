// The rubbish task as a child meets it: the eight layouts and the pointing hand, the throw-in in
// mid-drag, letting go, the bars and the return, and leaving by the arrow (touch off at the
// press) or the key.
#include <gtest/gtest.h>

#include "engine/platform/random.h"
#include "engine/render/progress_bar.h"
#include "levels/bookroom/dust_view.h"
#include "tests/bookroom/book_room_play.h"

namespace book_room_test {
namespace {

// The task in layout L, listening (1.0 s).
struct Rubbish : Built<dust_view> {
  explicit Rubbish(uint32_t layout = 0, const std::function<void()>& flags = {})
      : Built<dust_view>([=] {
          // Scripted before the view is built, since the layout is drawn during the build. Both
          // arguments are captured by value.
          eng::RandomControl::scriptRandom32({layout});
          if (flags) flags();
        },
                          eng::testing::logicOnly()) {
    until(1.0);
  }
};

TEST(Rubbish, EachLayoutTurnsThePiecesOnePlaceAndTheHandStartsOnPieceThree) {
  for (uint32_t layout = 0; layout < 8; ++layout) {
    Rubbish t(layout + 8 * 3);   // only the low three bits count
    ASSERT_EQ(t.view->layout(), int(layout));
    for (int j = 1; j <= 8; ++j) {
      // Piece j stands layout places further on, wrapping after 8. In layout 6, piece 3 gets (2 +
      // 6) % 8 + 1 = 1, the first start point.
      const int point = int((j - 1 + layout) % 8) + 1;
      EXPECT_EQ(t.view->item(j)->position(), dust_view::startPoint(point)) << "L " << layout << " j " << j;
    }
    t.until(2.3);
    EXPECT_EQ(t.view->pointingHand()->position(), t.view->home(3)) << "L " << layout;
    EXPECT_NEAR(t.view->pointingHand()->scale(), 0.7f, 0.01f);
  }
  Rubbish first(0);
  // A literal position for one piece: the loop above compares the view with its own table and
  // would not notice if the table itself changed.
  EXPECT_EQ(first.view->home(3), Vec2(447, 362));
}

TEST(Rubbish, ThePointingHandLoopsToTheBinUntilTheFirstPickAndNeverComesBack) {
  Rubbish t;
  t.until(2.3 + 1.0);
  EXPECT_EQ(t.view->pointingHand()->position(), Vec2(940, 380));
  // The loop brings the hand back beside the piece and not onto it: in layout 0 that is (447 + 35,
  // 362 - 50) = (482, 312).
  t.until(2.3 + 1.25 + 0.5 + 0.01);
  EXPECT_EQ(t.view->pointingHand()->position(), t.view->home(3) + Vec2(35, -50));
  Finger f(t.d);
  // Piece five is not the one the hand points at; picking any piece is meant to end the hint, so a
  // different one is used.
  f.tap(t.view->home(5));
  EXPECT_EQ(t.view->pointingHand()->scale(), 0);
  EXPECT_EQ(t.view->pointingHand()->runningActionCount(), 0);
  // Several times longer than one loop of the hand, so a restart would show.
  t.d.advance(5);
  EXPECT_EQ(t.view->pointingHand()->scale(), 0);
}

TEST(Rubbish, APieceIsThrownInTheMomentItMeetsTheBinMouthAndEachOneGrowsTheBar) {
  Rubbish t;
  // Scripted after the task is built, so the layout has already had its own draw. 17 wraps to 0,
  // which is why the fifth piece gets the same praise as the first.
  eng::RandomControl::scriptRandom32({0, 10, 16, 9, 17, 1, 5, 3});   // the eight draws, mod 17
  const char* const praise[8] = {"great work.mp3", "",          "",          "very good.mp3",
                                 "great work.mp3", "good job.mp3", "good work.mp3", "bravo.mp3"};
  for (int k = 1; k <= 8; ++k) {
    // Clears the sounds of the piece before, so that the counts below belong to this piece alone.
    t.d.clearEvents();
    Finger f(t.d);
    f.down(t.view->home(k));
    EXPECT_TRUE(t.view->held(k));
    EXPECT_FALSE(t.view->backButton()->isVisible());
    EXPECT_TRUE(t.d.played("touch tap.mp3"));
    size_t moves = 0;
    // The path runs on beyond the bin, so reaching its end with the flag still set would mean the
    // piece was never thrown in on the way.
    const auto path = pathThrough({t.view->home(k), {900, 600}});   // past the mouth
    while (moves < path.size() && *kDustFlags[k - 1]) f.move(path[moves++]);
    EXPECT_LT(moves, path.size()) << k << ": thrown in before the finger got there";
    EXPECT_FALSE(*kDustFlags[k - 1]) << k;
    f.move({100, 100});
    // A held piece rides 100 above the finger, so a finger at (100, 100) would have put it at
    // (100, 200).
    EXPECT_NE(t.view->item(k)->position(), Vec2(100, 200)) << k << ": it no longer follows";
    f.up({100, 100});
    EXPECT_TRUE(t.view->backButton()->isVisible());
    EXPECT_EQ(t.view->binnedCount(), k);
    EXPECT_FLOAT_EQ(t.view->progressBar()->percentage(), 12.5f * float(k));
    EXPECT_TRUE(t.d.played("object throw in dustbin.mp3")) << k;
    EXPECT_TRUE(t.d.played("object particle.mp3")) << k;
    // The sound of the finished room is taken out of the total first. For the eighth piece it
    // plays twice, for the move that throws the piece in and for the move to (100, 100) after it.
    const size_t voices = t.d.soundsPlayed().size() - size_t(timesPlayed(t.d, "main screen particle.mp3"));
    EXPECT_EQ(voices, *praise[k - 1] ? 4u : 3u) << k << ": the tap, the throw, the burst, a praise";
    EXPECT_EQ(timesPlayed(t.d, "main screen particle.mp3"), k == 8 ? 2 : 0) << k << ": every move once all are in";
    if (*praise[k - 1]) {
      EXPECT_TRUE(t.d.played(praise[k - 1])) << k;
    }
  }
  // The record of the bars is not emptied by clearEvents, so all eight steps of 100 / 8 = 12.5 are
  // still there.
  EXPECT_EQ(bars(t.d), (std::vector<float>{12.5f, 25, 37.5f, 50, 62.5f, 75, 87.5f, 100}));
  t.d.advance(1.0);
  // The waits add up to 1.8 s, short of the 3 s after which the task returns to the hub, so the
  // piece can still be asked for its scale.
  t.d.advance(0.8);
  EXPECT_EQ(t.view->item(8)->scale(), 0) << "it shrinks away in the bin";
}

TEST(Rubbish, APieceLetGoOrLostAwayFromTheBinGlidesHomeAndHops) {
  // A cancelled touch has to end just as a lifted one does, or the piece would stay hanging in the
  // air.
  for (const bool cancelled : {false, true}) {
    Rubbish t;
    Finger f(t.d);
    f.down(t.view->home(2));
    f.move({600, 250});
    EXPECT_EQ(t.view->item(2)->position(), Vec2(600, 350)) << "100 above the finger";
    cancelled ? f.cancel({600, 250}) : f.up({600, 250});
    EXPECT_FALSE(t.view->held(2));
    t.d.advance(0.2);
    // Only x is compared here, because the hop that follows shows in y.
    EXPECT_EQ(t.view->item(2)->position().x, t.view->home(2).x) << "home in 0.2 s";
    t.d.advance(0.1);
    EXPECT_GT(t.view->item(2)->position().y, t.view->home(2).y) << "hopping";
    t.d.advance(0.4);
    EXPECT_EQ(t.view->item(2)->position(), t.view->home(2));
    // The flag stays true because the piece is still out.
    EXPECT_TRUE(dust2_touch_end);
    EXPECT_TRUE(bars(t.d).empty());
    EXPECT_EQ(t.view->bin()->runningActionCount(), 0) << "the bin stops its wobble";
  }
}

TEST(Rubbish, AnotherFingerNeitherMovesNorDropsTheCarriedPiece) {
  Rubbish t;
  Finger one(t.d, 0), two(t.d, 1);
  one.down(t.view->home(4));
  one.move({500, 250});
  two.down(t.view->home(6));
  EXPECT_FALSE(t.view->held(6));
  // If the view followed any finger, this move would carry piece four to the bin and throw it in.
  two.move(kOverTheBin);
  two.up(kOverTheBin);
  EXPECT_TRUE(t.view->held(4));
  EXPECT_TRUE(dust4_touch_end);
  EXPECT_EQ(t.view->item(4)->position(), Vec2(500, 350));
  one.up({500, 250});
}

TEST(Rubbish, TheLastPieceCelebratesAndEveryLaterMovePushesTheReturnThreeSecondsOn) {
  Rubbish t;
  for (int k = 1; k <= 8; ++k) binPiece(t.d, t.view, k);
  EXPECT_TRUE(t.d.findPicture("silverStars.plist")->isVisible());
  // Less than the 3 s to the return, so the task is still open when the late move comes.
  t.d.advance(2.0);
  // The closing voice has already played once by now; unless it is cleared, the wait for it below
  // would end at once.
  t.d.clearEvents();
  Finger f(t.d);
  f.down({500, 500});
  f.move({520, 500});
  // Finger's move lets one frame pass, so the move itself happened 1/60 s before the present time.
  const double moved = t.d.time() - 1.0 / 60;
  EXPECT_EQ(timesPlayed(t.d, "main screen particle.mp3"), 1);
  f.up({520, 500});
  while (!t.d.played("aww it's all clean.mp3")) t.d.frames(1);
  EXPECT_NEAR(t.d.time() - moved, 1.0, 0.02);
  while (t.d.layerClass() == "dust_view" && t.d.time() < moved + 5) t.d.frames(1);
  // Measured from the late move and not from the last throw-in, which lies about 2 s further back.
  // The tolerance of 0.02 s is a little over one frame.
  EXPECT_NEAR(t.d.time() - moved, 3.0, 0.02);
  EXPECT_EQ(t.d.layerClass(), "book_backview");
}

// Decision 3: the back arrow switches touch off at once; the key stays on.
TEST(Rubbish, AThrowInAfterTheBackArrowIsIgnoredAndTheTaskStaysOpen) {
  Rubbish t;
  Finger carrying(t.d, 0), other(t.d, 1);
  carrying.down(t.view->home(1));
  carrying.move({780, 300});   // not quite at the mouth
  // The arrow is hidden while a piece is held, but it still answers a second finger.
  other.down(kBackArrow);
  EXPECT_TRUE(t.d.played("Other button.mp3"));
  carrying.move(kOverTheBin);
  EXPECT_TRUE(dust1_touch_end) << "the throw-in after the press is ignored";
  carrying.up(kOverTheBin);
  other.up(kBackArrow);
  t.d.advance(0.5);
  ASSERT_EQ(t.d.layerClass(), "book_backview");
  for (bool* flag : kDustFlags) EXPECT_TRUE(*flag);
  // With this false the hub does not take the task for finished.
  EXPECT_FALSE(dust_sound);
  Finger(t.d).tap(kRubbishSpot);
  t.d.advance(1.0);
  Finger(t.d).down(kRubbishSpot);
  EXPECT_EQ(t.d.layerClass(), "dust_view") << "the task opens again";
}

TEST(Rubbish, AfterTheBackArrowTheKeyStillReturnsAtOnce) {
  Rubbish t;
  Finger(t.d).tap(kBackArrow);
  // Pressed with no wait after the tap, well inside the 0.5 s the arrow takes to return.
  t.d.key(3);
  EXPECT_EQ(t.d.layerClass(), "book_backview");
}

struct LeaveCase {
  const char* what;
  int binned;    // pieces thrown in before leaving
  bool byKey;
  // True when all eight flags are expected to read true again after leaving.
  bool flagsSetBack;
};

TEST(Rubbish, LeavingByTheArrowSetsThePiecesBackAlwaysAndByTheKeyOnlyWhenUnfinished) {
  const LeaveCase cases[] = {
      {"arrow, three in", 3, false, true},
      {"arrow, all in", 8, false, true},
      {"key, three in", 3, true, true},
      {"key, all in", 8, true, false},
  };
  for (const LeaveCase& c : cases) {
    Rubbish t;
    for (int k = 1; k <= c.binned; ++k) binPiece(t.d, t.view, k);
    t.d.clearEvents();
    if (c.byKey) {
      t.d.key(40);   // any key
      EXPECT_EQ(t.d.layerClass(), "book_backview") << c.what;
    } else {
      Finger(t.d).tap(kBackArrow);
      // The arrow returns only after a delay, whereas the key above changes the scene at once.
      EXPECT_EQ(t.d.layerClass(), "dust_view") << c.what;
      t.d.advance(0.5);
      EXPECT_EQ(t.d.layerClass(), "book_backview") << c.what;
    }
    // From here on only globals are read, as the task's scene has been left. Only the last case
    // expects false flags: nothing is set back and no k is above 8.
    for (int k = 1; k <= 8; ++k)
      EXPECT_EQ(*kDustFlags[k - 1], c.flagsSetBack || k > c.binned) << c.what << " piece " << k;
    EXPECT_EQ(dust_sound, !c.flagsSetBack && c.binned == 8) << c.what << ": the hub finds it done";
  }
}

TEST(Rubbish, NothingListensInTheFirstSecondAndTheOpeningVoiceComesAtHalfASecond) {
  // Built directly, because the Rubbish helper has already run past the first second when its
  // constructor ends.
  Built<dust_view> t({}, eng::testing::logicOnly());
  t.until(0.5);
  EXPECT_TRUE(t.d.played("lets clean the floor.mp3"));
  Finger f(t.d);
  // Just short of the 1.0 s at which the task starts to listen, to both touches and keys.
  t.until(0.9);
  f.down(t.view->home(1));
  t.d.key(3);
  EXPECT_FALSE(t.view->held(1));
  EXPECT_EQ(t.d.layerClass(), "dust_view");
  f.up(t.view->home(1));
}

}  // namespace
}  // namespace book_room_test
