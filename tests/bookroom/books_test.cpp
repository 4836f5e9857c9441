// The book shelving task as a child meets it: the four starting orders and how each drop
// rearranges the row, which end a dropped book flies off and when, the drop in mid-drag, one
// rearrangement per drop (a book is not picked again before its own has run), the wrong-shelf
// voice, letting go, the bars and the return, and leaving by the arrow or the key.
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/platform/random.h"
#include "engine/render/progress_bar.h"
#include "levels/bookroom/Book_area.h"
#include "tests/bookroom/book_room_play.h"

namespace book_room_test {
namespace {

using Books = Built<Book_area>;
constexpr int kBlue = Book_area::kBlue, kRed = Book_area::kRed, kPink = Book_area::kPink,
              kYellow = Book_area::kYellow;

// The task in arrangement `a` (1 .. 4), listening (1.0 s) and the books home (1.7 s).
struct Shelves : Books {
  explicit Shelves(int a = 1, const std::function<void()>& flags = {})
      : Books([=] {
          eng::RandomControl::scriptRandom32({uint32_t(a - 1)});
          if (flags) flags();
        },
                eng::testing::logicOnly()) {
    until(1.8);
  }
  Vec2 at(int colour) const { return view->tableBook(colour)->position(); }
  // Drags the colour's book until it drops; returns the time the drop's timers count from.
  double drop(int colour) { return shelve(d, view, colour); }
};

const char* name(int colour) {
  static const char* const kNames[] = {"", "blue", "red", "pink", "yellow"};
  return kNames[colour];
}

// --- the row ---------------------------------------------------------------------------------------

struct RowCase {
  int arrangement;
  std::array<int, 4> start;                 // left to right
  std::array<std::array<int, 4>, 4> after;  // after a drop of blue, red, pink, yellow
};

TEST(BookShelving, EachArrangementStartsInItsOrderAndEachDropRearrangesByTheTable) {
  const RowCase rows[] = {
      {1, {kBlue, kRed, kPink, kYellow},
       {{{kRed, kPink, kYellow, kBlue}, {kBlue, kPink, kYellow, kRed},
         {kBlue, kRed, kYellow, kPink}, {kYellow, kBlue, kRed, kPink}}}},
      {2, {kYellow, kBlue, kRed, kPink},
       {{{kYellow, kRed, kPink, kBlue}, {kRed, kYellow, kBlue, kPink},
         {kPink, kYellow, kBlue, kRed}, {kBlue, kRed, kPink, kYellow}}}},
      {3, {kPink, kYellow, kBlue, kRed},
       {{{kBlue, kPink, kYellow, kRed}, {kRed, kPink, kYellow, kBlue},
         {kYellow, kBlue, kRed, kPink}, {kPink, kBlue, kRed, kYellow}}}},
      {4, {kRed, kPink, kYellow, kBlue},
       {{{kBlue, kRed, kPink, kYellow}, {kPink, kYellow, kBlue, kRed},
         {kRed, kYellow, kBlue, kPink}, {kYellow, kRed, kPink, kBlue}}}},
  };
  for (const RowCase& r : rows) {
    for (int dropped = kBlue; dropped <= kYellow; ++dropped) {
      Shelves t(r.arrangement);
      const std::string what = "arrangement " + std::to_string(r.arrangement) + ", " + name(dropped);
      ASSERT_EQ(t.view->arrangementNumber(), r.arrangement);
      for (int i = 0; i < 4; ++i)
        EXPECT_EQ(t.at(r.start[size_t(i)]), Book_area::rowPlace(i)) << what << ": the start row";

      // The flight-off: 0.2 s (blue) or 0.3 s (the others) after the drop, to the end the
      // dropped colour goes to.
      const double dropped_at = t.drop(dropped);
      const double delay = dropped == kBlue ? 0.2 : 0.3;
      const auto& row = r.after[size_t(dropped - 1)];
      const float side = row[3] == dropped ? 1300.0f : -300.0f;
      ASSERT_TRUE(row[0] == dropped || row[3] == dropped) << what;
      while (t.d.time() < dropped_at + delay - 1.5 / 60) t.d.frames(1);   // one frame before
      EXPECT_NE(t.at(dropped).x, side) << what << ": not before its delay";
      t.d.frames(1);
      EXPECT_EQ(t.at(dropped), Vec2(side, 190)) << what;
      EXPECT_EQ(t.view->tableBook(dropped)->opacity(), 0) << what;

      // The rearrangement at 0.5 s: the book opaque again, all four gliding 0.5 s.
      while (t.d.time() < dropped_at + 0.5 - 1e-6) t.d.frames(1);
      EXPECT_EQ(t.view->count(dropped), 1) << what;
      EXPECT_EQ(t.view->tableBook(dropped)->opacity(), 255) << what;
      t.d.advance(0.5);
      for (int i = 0; i < 4; ++i)
        EXPECT_EQ(t.at(row[size_t(i)]), Book_area::rowPlace(i)) << what << ": place " << i;
    }
  }
}

// --- the drop ------------------------------------------------------------------------------------

TEST(BookShelving, ABookDropsTheMomentItsBoxMeetsItsStripAndTheRestOfTheDragMovesNothing) {
  Shelves t;
  Finger f = bookFinger(t.d);
  const Vec2 from = t.at(kBlue);
  t.d.clearEvents();
  f.down(from);
  EXPECT_TRUE(t.view->held(kBlue));
  EXPECT_TRUE(t.view->highlight(kBlue)->isVisible());
  EXPECT_EQ(t.view->highlight(kBlue)->pictureName(), "red_book_indication.png");
  EXPECT_EQ(t.view->highlight(kBlue)->position(), Vec2(752, 420));
  EXPECT_FALSE(t.view->backButton()->isVisible());
  const auto path = shelvingPath(from, kBlue);
  size_t i = 0;
  while (i < path.size() && t.view->held(kBlue)) f.move(path[i++]);
  ASSERT_FALSE(t.view->held(kBlue)) << "dropped in mid-drag";
  EXPECT_LT(i, path.size()) << "before the finger reached the strip";
  EXPECT_TRUE(t.view->shelfBook(kBlue, 1)->isVisible());
  EXPECT_FALSE(t.view->shelfBook(kBlue, 2)->isVisible());
  EXPECT_EQ(timesPlayed(t.d, "book put tap.mp3"), 1);
  EXPECT_FALSE(t.view->highlight(kBlue)->isVisible());
  EXPECT_FLOAT_EQ(t.view->progressBar()->percentage(), 5);
  const Vec2 left = t.at(kBlue);
  f.move({600, 300});
  EXPECT_EQ(t.at(kBlue), left) << "the rest of the drag moves nothing";
  f.up({600, 300});
  EXPECT_TRUE(t.view->backButton()->isVisible());
}

// Decision 1: one rearrangement per drop; the book waits for its own before it can be picked.
TEST(BookShelving, ADroppedBookCannotBePickedBeforeItsOwnRearrangementHasRun) {
  Shelves t;
  Finger f = bookFinger(t.d);
  const double dropped = t.drop(kRed);
  const Vec2 strip{Book_area::strip(kRed).midX(), Book_area::strip(kRed).midY()};
  t.d.clearEvents();
  f.tap(strip);   // where the transparent book still stands
  EXPECT_FALSE(t.d.played("book touch tap.mp3"));
  EXPECT_FALSE(t.view->held(kRed));
  while (t.d.time() < dropped + 0.5 - 1e-6) t.d.frames(1);
  t.d.advance(0.5);
  f.down(t.at(kRed));
  EXPECT_TRUE(t.view->held(kRed)) << "picked again at its new place";
  f.up(t.at(kRed));
}

TEST(BookShelving, FiveDropsOfAColourSetItsFlagAndThatBookIsGoneForTheVisit) {
  Shelves t;
  for (int n = 1; n <= 5; ++n) {
    t.drop(kPink);
    EXPECT_EQ(pink_complete, n == 5) << n;
    EXPECT_TRUE(t.view->shelfBook(kPink, n)->isVisible()) << n;
  }
  EXPECT_FALSE(t.view->tableBook(kPink)->isVisible());
  EXPECT_EQ(t.view->tableBook(kPink)->scale(), 0);
  t.d.advance(1.0);
  EXPECT_EQ(t.view->count(kPink), 5);
  EXPECT_FALSE(t.view->tableBook(kPink)->isVisible()) << "not even after its rearrangement";
  EXPECT_FALSE(blue_complete || red_complete || yellow_complete);
  EXPECT_EQ(t.d.layerClass(), "Book_area") << "three colours to go";
}

TEST(BookShelving, TwoColoursDroppedMomentsApartAreBothCounted) {
  Shelves t;
  Finger f = bookFinger(t.d);
  auto quickDrop = [&](int colour) {   // straight onto the strip in one move
    const eng::Rect r = Book_area::strip(colour);
    f.down(t.at(colour));
    f.move({r.midX(), r.midY()});
    f.up({r.midX(), r.midY()});
  };
  quickDrop(kBlue);
  t.d.advance(0.15);
  quickDrop(kYellow);   // 0.2 s later, before blue's rearrangement
  t.d.advance(1.1);
  EXPECT_EQ(t.view->count(kBlue), 1);
  EXPECT_EQ(t.view->count(kYellow), 1);
  EXPECT_EQ(t.view->tableBook(kBlue)->opacity(), 255);
  EXPECT_EQ(t.view->tableBook(kYellow)->opacity(), 255);
  const auto row = Book_area::row(1, kYellow);   // the later drop's order stands
  for (int i = 0; i < 4; ++i) EXPECT_EQ(t.at(row[size_t(i)]), Book_area::rowPlace(i)) << i;
}

// --- the wrong shelf -----------------------------------------------------------------------------

TEST(BookShelving, AnotherColoursStripSaysSoOnceUntilTheNextReleaseOrDrop) {
  struct Case {
    int colour, over;
    const char* voice;
  };
  const Case cases[] = {
      {kBlue, kRed, "no the book doesn't come in that shelf.mp3"},
      {kRed, kBlue, "a aw it doesn't fit there.mp3"},
      {kPink, kYellow, "a aw it doesn't fit there.mp3"},
      {kYellow, kPink, "no the book doesn't come in that shelf.mp3"},
  };
  for (const Case& c : cases) {
    Shelves t;
    Finger f = bookFinger(t.d);
    const eng::Rect wrong = Book_area::strip(c.over);
    const Vec2 onWrong{wrong.midX(), wrong.midY()};
    int third = kBlue;   // a second wrong strip
    while (third == c.colour || third == c.over) ++third;
    const eng::Rect other = Book_area::strip(third);
    t.d.clearEvents();
    f.down(t.at(c.colour));
    f.move(onWrong);
    f.move({other.midX(), other.midY()});   // a second wrong strip in the same drag
    f.move(onWrong);
    EXPECT_EQ(timesPlayed(t.d, c.voice), 1) << name(c.colour);
    EXPECT_EQ(t.d.soundsPlayed().size(), 2u) << name(c.colour) << ": the tap and one voice";
    EXPECT_TRUE(t.view->held(c.colour)) << "the book stays under the finger";
    f.up(onWrong);
    t.d.advance(0.4);
    f.down(t.at(c.colour));
    f.move(onWrong);
    EXPECT_EQ(timesPlayed(t.d, c.voice), 2) << name(c.colour) << ": the release re-armed it";
    f.up(onWrong);
  }
}

// --- letting go ----------------------------------------------------------------------------------

TEST(BookShelving, ABookLetGoOrLostGlidesToThePlaceTheLastRearrangementGaveIt) {
  for (const bool cancelled : {false, true}) {
    Shelves t;
    Finger f = bookFinger(t.d);
    f.down(t.at(kPink));
    f.move({500, 300});
    cancelled ? f.cancel({500, 300}) : f.up({500, 300});
    EXPECT_FALSE(t.view->held(kPink));
    EXPECT_FLOAT_EQ(t.view->tableBook(kPink)->scale(), 1);
    t.d.advance(0.3);
    EXPECT_EQ(t.at(kPink), Book_area::rowPlace(2)) << "its first home";

    t.drop(kBlue);   // arrangement 1: pink moves from place 2 to place 1
    t.d.advance(1.0);
    f.down(t.at(kPink));
    f.move({500, 300});
    cancelled ? f.cancel({500, 300}) : f.up({500, 300});
    t.d.advance(0.3);
    EXPECT_EQ(t.at(kPink), Book_area::rowPlace(1)) << (cancelled ? "cancelled" : "released");
  }
}

TEST(BookShelving, AnotherFingerNeitherMovesNorDropsTheCarriedBook) {
  Shelves t;
  Finger one = bookFinger(t.d, 0), two = bookFinger(t.d, 1);
  one.down(t.at(kRed));
  one.move({400, 300});
  two.down(t.at(kYellow));
  EXPECT_FALSE(t.view->held(kYellow));
  two.move({600, 320});
  EXPECT_EQ(t.at(kRed), Vec2(400, 300));
  two.up({600, 320});
  EXPECT_TRUE(t.view->held(kRed));
  one.up({400, 300});
}

// --- the finish ----------------------------------------------------------------------------------

TEST(BookShelving, TwentyDropsFillTheBarAndTheLastMoveOrReleasePushesTheReturn) {
  Shelves t;
  shelveAll(t.d, t.view);
  EXPECT_EQ(t.view->placedCount(), 20);
  std::vector<float> want;
  for (int n = 1; n <= 20; ++n) want.push_back(5.0f * float(n));
  EXPECT_EQ(bars(t.d), want);
  EXPECT_TRUE(blue_complete && red_complete && pink_complete && yellow_complete);
  EXPECT_TRUE(t.d.findPicture("silverStars.plist")->isVisible());

  // A finger that keeps moving pushes the return 1 s on, its lift 2 s.
  t.d.advance(1.5);
  EXPECT_EQ(t.d.layerClass(), "Book_area") << "the lift asked for 2 s";
  t.d.clearEvents();
  Finger f = bookFinger(t.d);
  f.down({500, 500});
  f.move({510, 500});
  EXPECT_EQ(timesPlayed(t.d, "main screen particle.mp3"), 1);
  const double moved = t.d.time();
  while (t.d.layerClass() == "Book_area" && t.d.time() < moved + 3) t.d.frames(1);
  EXPECT_NEAR(t.d.time() - moved, 1.0, 0.02) << "the move asked for 1 s";
  EXPECT_EQ(t.d.layerClass(), "book_backview");
}

// --- leaving -------------------------------------------------------------------------------------

struct LeaveCase {
  const char* what;
  bool finished;   // all four colours shelved before leaving
  bool byKey;
  bool flagsAfter;
  double returnsAfter;
};

TEST(BookShelving, LeavingByTheArrowClearsTheColoursAlwaysAndByTheKeyOnlyWhenUnfinished) {
  const LeaveCase cases[] = {
      {"arrow, unfinished", false, false, false, 0.5},
      {"arrow, finished", true, false, false, 0.5},
      {"key, unfinished", false, true, false, 0},
      {"key, finished", true, true, true, 0},
  };
  for (const LeaveCase& c : cases) {
    Shelves t(1, [&] {
      if (c.finished) setAll(kBookFlags, true);   // as if the twentieth drop had just been
      else blue_complete = true;                  // one colour shelved in this visit
    });
    Finger f = bookFinger(t.d);
    t.d.clearEvents();
    if (c.byKey) {
      t.d.key(3);
    } else {
      f.down({45, 723});
      EXPECT_EQ(t.d.soundsPlayed(), std::vector<std::string>{"Other button.mp3"}) << c.what;
      f.up({45, 723});
      f.down(t.at(kRed));
      EXPECT_FALSE(t.view->held(kRed)) << c.what << ": input is off";
    }
    for (bool* flag : kBookFlags) EXPECT_EQ(*flag, c.flagsAfter) << c.what;
    if (c.returnsAfter > 0) {
      EXPECT_EQ(t.d.layerClass(), "Book_area") << c.what;
      t.d.advance(c.returnsAfter);
    } else {
      t.d.frames(1);
    }
    EXPECT_EQ(t.d.layerClass(), "book_backview") << c.what;
    EXPECT_EQ(book_sound, c.flagsAfter) << c.what << ": the hub finds the books done";
  }
}

TEST(BookShelving, NothingListensInTheFirstSecondAndTheVoicesComeAtOneAndSixSeconds) {
  Books t({}, eng::testing::logicOnly());
  Finger f = bookFinger(t.d);
  t.until(0.9);
  f.down({45, 723});
  t.d.key(3);
  EXPECT_EQ(t.d.layerClass(), "Book_area");
  EXPECT_TRUE(t.d.soundsPlayed().empty());
  f.up({45, 723});
  t.until(1.0);
  EXPECT_TRUE(t.d.played("let's put the books in the correct shelf.mp3"));
  t.until(5.98);
  EXPECT_FALSE(t.d.played("look at the color and place it.mp3"));
  t.until(6.0);
  EXPECT_TRUE(t.d.played("look at the color and place it.mp3"));
}

}  // namespace
}  // namespace book_room_test
