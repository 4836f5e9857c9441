// The frames task as a child meets it: the layout number's start slots, first silhouette, hint
// and homes; the next silhouettes in a drawn order that never repeats; markers that wait off the
// wall and shrink to points; frames hung mid-drag, the wrong voice once per hold, the
// celebration at the end of the touch, the circle's own exit, the hint a first pick dismisses
// for good, and every way out.
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/platform/random.h"
#include "engine/render/progress_bar.h"
#include "engine/render/sprite.h"
#include "levels/dressingroom/cloth_backview.h"
#include "tests/dressingroom/dressing_room_play.h"

namespace dressing_room_test {
namespace {

using Frames = Built<mirror_view>;
using F = mirror_view::Frame;

// A frames task on layout n whose later draws are `draws` (each hang draws a praise value first:
// 10, silent).
Frames onLayout(int n, const std::vector<uint32_t>& draws = {0, 1, 2, 3}) {
  // The first scripted value picks the layout, which is that value plus one, and each hang then
  // takes a pair, the praise and the next shape. For n = 3 the script is 2, 10, 0, 10, 1, 10, 2,
  // 10, 3. A script of another shape would hand a praise value to the shape draw.
  return Frames([=] {
    std::vector<uint32_t> script = {uint32_t(n - 1)};
    for (uint32_t a : draws) script.insert(script.end(), {10, a});
    eng::RandomControl::scriptRandom32(script);
  });
}

// Hangs whichever frame's shape is on the wall, once the frames rest at their homes (1.3 s after
// the last hang); returns it.
int hangCurrent(Frames& fr) {
  // The wait has to outlast the glide home, because hangFrame puts the finger down at home(f) and
  // the frame must be there already.
  fr.d.advance(1.4);
  // Read before the hang, since hanging the frame brings down the next shape.
  const int f = fr.view->comingDown();
  hangFrame(fr.d, fr.view, f);
  return f;
}

// Each row plays a whole round on a fresh view: the start slots, the single marker on the wall,
// the hint, the homes after the first hang, and the order of all five shapes.
TEST(FramesTask, EachLayoutPlacesTheFramesBringsItsFirstShapeAndShowsItsHomes) {
  struct Row {
    int n;
    F first;
    int slotOfSquare1;                 // frame k starts on slot k + n − 1
    std::vector<F> order;              // the shapes down, for draws 1, 2, 3, 4 in turn
  };
  // The first entry of each order is the layout's own shape and takes no draw. The other four
  // answer the script values 0 to 3, so on layout 3 the value 0 brings the semi-circle and the
  // value 1 square 2.
  const Row rows[] = {
      {1, F::kSemiCircle, 1, {F::kSemiCircle, F::kCircle, F::kSquare1, F::kSquare2, F::kSquare3}},
      {2, F::kCircle, 2, {F::kCircle, F::kSquare3, F::kSemiCircle, F::kSquare1, F::kSquare2}},
      {3, F::kSquare1, 3, {F::kSquare1, F::kSemiCircle, F::kSquare2, F::kSquare3, F::kCircle}},
      {4, F::kSquare2, 4, {F::kSquare2, F::kSquare1, F::kSquare3, F::kCircle, F::kSemiCircle}},
      {5, F::kSquare3, 5, {F::kSquare3, F::kSquare2, F::kCircle, F::kSemiCircle, F::kSquare1}},
  };
  for (const Row& r : rows) {
    Frames fr = onLayout(r.n);
    mirror_view* v = fr.view;
    EXPECT_EQ(v->layout(), r.n);
    EXPECT_EQ(v->startPoint(F::kSquare1), mirror_view::slotPoint(r.slotOfSquare1)) << r.n;
    // The slots run from 1 to 5 and wrap round. On layout 4, frame 1 starts on (1 + 3) % 5 + 1 =
    // slot 5 and frame 2 on (2 + 3) % 5 + 1 = slot 1.
    for (int f = 0; f < mirror_view::kFrames; ++f)
      EXPECT_EQ(v->startPoint(f), mirror_view::slotPoint((f + r.n - 1) % 5 + 1)) << r.n << " " << f;
    fr.until(0.5);
    for (int f = 0; f < mirror_view::kFrames; ++f)
      EXPECT_EQ(v->marker(f)->position().x, f == r.first ? mirror_view::markerPoint(f).x : 2500)
          << r.n << ": only the first shape's marker is on the wall";
    fr.until(3.2);
    EXPECT_TRUE(v->hintHand()->isVisible()) << r.n;
    EXPECT_EQ(v->hintHand()->position(), v->startPoint(r.first)) << r.n << ": on its frame";

    std::vector<F> down;
    // Five hangs use only four shape draws, because the first shape came with the layout.
    // hangCurrent waits before it hangs, so every round starts from frames at rest.
    for (int i = 0; i < 5; ++i) {
      down.push_back(F(hangCurrent(fr)));
      // The homes are compared with the hop targets after the first hang only, as it is that hang
      // which sends the frames gliding to them.
      if (i == 0) {
        fr.d.advance(1.4);   // the frames glide home and hop, and stand there
        for (int f = 0; f < mirror_view::kFrames; ++f) {
          EXPECT_EQ(v->home(f), mirror_view::hopTarget(r.n, f, 1)) << r.n;
          EXPECT_EQ(v->frame(f)->position(), v->home(f)) << r.n << " " << f;
        }
      }
    }
    EXPECT_EQ(down, r.order) << r.n;
    EXPECT_EQ(v->hungCount(), 5) << r.n;
  }
}

TEST(FramesTask, WithLayoutTwoTheHomesAreTheStartPoints) {
  Frames fr = onLayout(2);
  for (int f = 0; f < mirror_view::kFrames; ++f)
    EXPECT_EQ(mirror_view::hopTarget(2, f, 1), fr.view->startPoint(f));
}

// Layout 5 keeps its row as it is: the semi-circle and square 3 both hop to start point 4 first,
// and meet there before they part for their homes.
TEST(FramesTask, OnLayoutFiveTheSemiCircleAndSquare3FirstHopToTheSamePlace) {
  // With no script left to the default, the later draws here are 0 to 3, but only the first hang
  // matters to this test.
  Frames fr = onLayout(5);
  // This is the slot formula for the frame with index 3: (4 - 1 + 5 - 1) % 5 + 1 = 3, so start
  // point 4 lies on slot 3 in layout 5.
  const Vec2 s4 = mirror_view::slotPoint((4 - 1 + 5 - 1) % 5 + 1);
  EXPECT_EQ(mirror_view::hopTarget(5, F::kSemiCircle, 0), s4);
  EXPECT_EQ(mirror_view::hopTarget(5, F::kSquare3, 0), s4);
  hangCurrent(fr);   // square 3 comes down first on this layout
  const auto at = [&](int f) { return fr.view->frame(f)->position(); };
  // The frames are caught in motion, so their places are compared within a hundredth of a unit.
  // The resting places further down are compared exactly.
  const auto near = [](Vec2 a, Vec2 b) { return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f; };
  // Both frames must be there in the same frame of time, which two separate waits would not prove.
  // A negative result would mean it did not happen within the second.
  EXPECT_GE(whenTrue(fr.d, [&] { return near(at(F::kSemiCircle), s4) && near(at(F::kSquare3), s4); }, 1), 0)
      << "both on start point 4 at once";
  fr.d.advance(0.5);
  EXPECT_EQ(at(F::kSemiCircle), fr.view->home(F::kSemiCircle));
  EXPECT_EQ(at(F::kSquare3), fr.view->home(F::kSquare3));
  // Without this the two checks above could pass with both frames still lying on one spot.
  EXPECT_NE(fr.view->home(F::kSemiCircle), fr.view->home(F::kSquare3));
}

TEST(FramesTask, ARepeatedDrawIsDrawnAgain) {
  // Between the two zeros stands a praise value, but between the second 0 and the 1 there is none:
  // only the shape is drawn again, within the same hang.
  Frames again([] {   // layout 3; each hang a silent praise, then draws 1; 1 again, 2; 3; 4
    eng::RandomControl::scriptRandom32({2, 10, 0, 10, 0, 1, 10, 2, 10, 3});
  });
  std::vector<int> down;
  for (int i = 0; i < 5; ++i) down.push_back(hangCurrent(again));
  // Row 3: square 1 first, then draw 1 (semi-circle), 1 again → 2 (square 2), 3, 4.
  EXPECT_EQ(down, (std::vector<int>{F::kSquare1, F::kSemiCircle, F::kSquare2, F::kSquare3, F::kCircle}));
  // Five shape values are used up (0, 0, 1, 2, 3), yet the count is 4, so the rejected repeat does
  // not add to it.
  EXPECT_EQ(again.view->drawCount(), 4);
}

// --- the markers ---------------------------------------------------------------------------------

TEST(FramesTask, DraggingAnyFrameButTheSemiCircleShrinksTheOtherMarkersToPointsForGood) {
  struct Case {
    F dragged;
    bool shrinks;
  };
  // Square 1 is the shape on the wall in all three cases, so none of the dragged frames can be
  // hung by the short drag, and the only thing that differs is the frame picked.
  for (Case c : {Case{F::kSemiCircle, false}, Case{F::kSquare2, true}, Case{F::kCircle, true}}) {
    Frames fr = onLayout(3);   // square 1 first
    fr.until(2.0);
    // A drag of 10 units and a lift are enough to trigger the shrinking; the frame need not come
    // near a marker.
    Finger f(fr.d);
    const Vec2 home = fr.view->home(c.dragged);
    f.down(home);
    f.move(home + Vec2(0, 10));
    f.up(home + Vec2(0, 10));
    for (int m = 0; m < mirror_view::kFrames; ++m) {
      if (m == c.dragged) continue;
      // Compares two truths, so a case that must not shrink fails as well if even one marker has
      // gone to scale 0.
      EXPECT_EQ(fr.view->marker(m)->scale() == 0, c.shrinks) << c.dragged << " marker " << m;
    }
    EXPECT_GT(fr.view->marker(c.dragged)->scale(), 0) << "its own marker keeps its size";
    // Square 1's marker, a point now or not, still meets square 1 over it.
    hangFrame(fr.d, fr.view, F::kSquare1);
    // A false flag means hung. Scale 0 must therefore not take a marker out of the overlap test,
    // or no shape could be hung after the first drag.
    EXPECT_FALSE(square1_touch) << c.dragged;
  }
}

TEST(FramesTask, AShapeNotYetDownCannotBeHungAndAWrongFrameSaysSoOncePerHold) {
  Frames fr = onLayout(3);   // square 1 first
  fr.until(2.0);
  fr.d.clearEvents();
  Finger f(fr.d);
  const Vec2 home = fr.view->home(F::kSquare2), over = frameDropPoint(F::kSquare1);
  // 150 below the drop point, far enough to take the frame off the marker, so that the path meets
  // it twice in one hold.
  const Vec2 off{over.x, over.y - 150};
  f.down(home);
  f.moveThrough(pathThrough({home, over, off, over}));
  // The task flags start true and turn false on hanging, so true here means that the frame was
  // refused.
  EXPECT_TRUE(square2_touch) << "square 2 is not down yet";
  EXPECT_EQ(timesPlayed(fr.d, "hello not that frame.mp3"), 1) << "once per hold";
  f.up(over);
  fr.d.advance(0.25);
  EXPECT_EQ(fr.view->frame(F::kSquare2)->position(), home) << "back home in 0.2 s";
  // The event list was not cleared after the first hold, so the count goes from 1 to 2.
  f.down(home);
  f.moveThrough(pathThrough({home, over}));
  EXPECT_EQ(timesPlayed(fr.d, "hello not that frame.mp3"), 2) << "the release let it speak again";
  f.up(over);
}

// --- hanging -------------------------------------------------------------------------------------

TEST(FramesTask, AFrameHangsMidDragAndTheCircleLeavesItsOwnWay) {
  // Each of the two frames gets the layout that brings its own shape down first: layout 2 for the
  // circle, layout 3 for square 1. No earlier hang is needed.
  for (F f : {F::kSquare1, F::kCircle}) {
    Frames fr = onLayout(f == F::kCircle ? 2 : 3);
    fr.until(2.0);
    fr.d.clearEvents();
    Finger finger(fr.d);
    const auto path = pathThrough({fr.view->home(f), frameDropPoint(f)});
    finger.down(fr.view->home(f));
    finger.moveThrough(path);
    EXPECT_FALSE(*mirror_view::flagOf(f)) << "hung before the lift";
    // One frame of five is a fifth of the bar, 20.
    EXPECT_EQ(bars(fr.d), std::vector<float>{20});
    EXPECT_TRUE(fr.d.played("frame touch tap sparkle.mp3"));
    EXPECT_TRUE(fr.d.played("object particle.mp3"));
    // The circle's silhouette is hidden by opacity and keeps its scale, while the others are
    // shrunk to nothing. Code that looks for a hung shape by scale alone would miss the circle.
    if (f == F::kCircle) {
      EXPECT_EQ(fr.view->silhouette(f)->opacity(), 0);
      EXPECT_GT(fr.view->silhouette(f)->scale(), 0);
    } else {
      EXPECT_EQ(fr.view->silhouette(f)->scale(), 0);
    }
    // The marker of a hung frame is moved far off the wall, so that no other frame can meet it.
    EXPECT_EQ(fr.view->marker(f)->position(), Vec2(5000, 5000));
    finger.up(path.back());
    fr.d.advance(2.3);
    EXPECT_EQ(fr.view->hungPicture(f)->position().y, f == F::kCircle ? 512 : 520)
        << "the circle slides out at y 512";
    EXPECT_LT(fr.view->hungPicture(f)->position().x, 0);
    EXPECT_EQ(fr.view->frame(f)->opacity(), 100) << "back on the panel, faded";
    EXPECT_EQ(fr.view->frame(f)->runningActionCount(), 0) << "and still";
    // The sounds of the hang itself would include the pick, so they are dropped before the tap
    // that must stay silent.
    fr.d.clearEvents();
    Finger(fr.d).tap(fr.view->home(f));
    EXPECT_FALSE(fr.d.played("frame touch tap.mp3")) << "a hung frame is not picked";
  }
}

TEST(FramesTask, TheFifthFrameCelebratesAtTheEndOfItsTouchAndLaterTouchesPostponeTheReturn) {
  Frames fr = onLayout(1);
  for (int i = 0; i < 4; ++i) hangCurrent(fr);
  fr.d.advance(1.4);
  fr.d.clearEvents();
  const int last = fr.view->comingDown();
  Finger f(fr.d);
  const auto path = pathThrough({fr.view->home(last), frameDropPoint(last)});
  f.down(fr.view->home(last));
  f.moveThrough(path);
  // The fifth frame is already hung here, mid-drag; only the celebration is held back.
  EXPECT_FALSE(fr.d.played("main screen particle.mp3")) << "the celebration waits for the lift";
  f.up(path.back());
  EXPECT_FLOAT_EQ(fr.view->progressBar()->percentage(), 100);
  EXPECT_TRUE(fr.d.played("main screen particle.mp3"));
  EXPECT_EQ(eng::Audio::get().playing().size(), 1u) << "the sparkle and the praise are cut";
  // The tap comes about a second after the lift. Had it not restarted the wait, the layer would
  // change some 1.5 s after the tap and not 2.5 s.
  fr.d.advance(1.0);
  fr.d.clearEvents();
  f.tap({600, 600});
  // One frame is taken off because the clock has already moved on past the tap when it returns.
  const double lastTouch = fr.d.time() - 1.0 / 60;
  whenTrue(fr.d, [&] { return fr.d.layerClass() != "mirror_view"; }, 3);
  EXPECT_NEAR(fr.d.time() - lastTouch, 2.5, 0.02);
  EXPECT_NEAR(playedAt(fr.d, "very intelligent.mp3") - lastTouch, 0.5, 0.02);
  EXPECT_EQ(fr.d.layerClass(), "cloth_backview");
}

// --- the hint ------------------------------------------------------------------------------------

TEST(FramesTask, TheFirstPickDismissesTheHintForGoodEvenBeforeItShows) {
  // The hint shows by 3.2 s, so 1.0 picks before it and 3.5 while it is up. Layout 4 brings square
  // 2 first, so the tapped square 3 is not even the frame the hint stands on.
  for (double pickAt : {1.0, 3.5}) {
    Frames fr = onLayout(4);
    fr.until(pickAt);
    Finger f(fr.d);
    f.tap(fr.view->home(F::kSquare3));
    // Looking every half second up to 5.5 s catches a hint that is only delayed by the pick as
    // well as one that stays.
    for (double t = pickAt; t < 6; t += 0.5) {
      fr.until(t);
      EXPECT_FALSE(fr.view->hintHand()->isVisible()) << "picked at " << pickAt << ", at " << t;
    }
  }
}

// --- one finger ----------------------------------------------------------------------------------

TEST(FramesTask, OneFingerCarriesOneFrameAndACancelSendsItHome) {
  Frames fr = onLayout(3);
  fr.until(2.0);
  Finger carrying(fr.d, 0), other(fr.d, 1);
  const Vec2 home = fr.view->home(F::kSquare2);
  carrying.down(home);
  carrying.move(home + Vec2(0, 40));
  other.down(fr.view->home(F::kSquare1));
  other.moveThrough(pathThrough({fr.view->home(F::kSquare1), frameDropPoint(F::kSquare1)}));
  EXPECT_TRUE(square1_touch) << "the other finger hangs nothing";
  // The carried frame rides 65 above the finger, and the finger has moved up 40, so the frame
  // stands 105 above its home. The second finger must not disturb that.
  EXPECT_NEAR(fr.view->frame(F::kSquare2)->position().y, home.y + 105, 0.01f);
  other.up(frameDropPoint(F::kSquare1));
  carrying.cancel(home + Vec2(0, 40));
  EXPECT_FALSE(fr.view->grabbed(F::kSquare2));
  fr.d.advance(0.25);
  EXPECT_EQ(fr.view->frame(F::kSquare2)->position(), home);
}

// --- leaving -------------------------------------------------------------------------------------

TEST(FramesTask, LeavingGivesAnUnfinishedTaskItsFlagsBackAndKeepsAFinishedOnes) {
  // `after` is the time from the press to the change of layer: half a second for the arrow, none
  // for the key.
  struct Case {
    const char* what;
    bool finished, byArrow;
    double after;
  };
  const Case cases[] = {{"arrow, unfinished", false, true, 0.5},
                        {"arrow, finished", true, true, 0.5},
                        {"key, unfinished", false, false, 0},
                        {"key, finished", true, false, 0}};
  for (const Case& c : cases) {
    // An unfinished task starts with one flag already false, so there is something to give back.
    // With every flag still true, the check after leaving would prove nothing.
    Frames fr([&] { if (c.finished) framesDone(); else semi_circle_touch = false; });
    fr.until(1.0);
    fr.d.clearEvents();
    const double pressed = fr.d.time();
    if (c.byArrow) Finger(fr.d).tap(kBackArrow);
    else fr.d.key(30);
    whenTrue(fr.d, [&] { return fr.d.layerClass() != "mirror_view"; }, 1);
    EXPECT_NEAR(fr.d.time() - pressed, c.after + 1.0 / 60, 0.02) << c.what;
    EXPECT_EQ(fr.d.layerClass(), "cloth_backview") << c.what;
    // Both checks are needed, as a mixed set of flags is neither all false nor all true.
    EXPECT_EQ(allAre(kFrameFlags, false), c.finished) << c.what;
    EXPECT_EQ(allAre(kFrameFlags, true), !c.finished) << c.what;
  }
}

TEST(FramesTask, AfterTheArrowNothingHangs) {
  // Square 1 is the shape on the wall, so this drag would hang it if the arrow had not been
  // pressed first.
  Frames fr = onLayout(3);
  fr.until(2.0);
  Finger carrying(fr.d, 0), arrow(fr.d, 1);
  carrying.down(fr.view->home(F::kSquare1));
  arrow.down(kBackArrow);
  carrying.moveThrough(pathThrough({fr.view->home(F::kSquare1), frameDropPoint(F::kSquare1)}, 60));
  EXPECT_TRUE(square1_touch);
  // The arrow's half second runs out here with the frame still held, and the flags must come
  // through that as well.
  fr.d.advance(0.5);
  EXPECT_TRUE(allAre(kFrameFlags, true));
}

}  // namespace
}  // namespace dressing_room_test
