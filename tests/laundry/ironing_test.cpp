// The ironing scene's own rules as a child meets them: the cloth is done on the event that
// counts the 48th checkpoint and that event counts nothing after it; the iron and the steam stop
// climbing above y 580; a finished cloth's two uncounted checkpoints count into the next cloth
// once touch is back at 3.1 s; the iron is taken anew for every stroke; and its sound.
#include <gtest/gtest.h>

#include <initializer_list>

#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/render/particles.h"
#include "engine/render/render_target.h"
#include "engine/render/sprite.h"
#include "kit/DirtLayer.h"
#include "tests/laundry/laundry_play.h"

namespace laundry_test {
namespace {

using Iron = Built<Phase3_IronView>;

// Where the finger goes for the stamp to stand on checkpoint n (1 to 50).
Vec2 fingerOn(int n) {
  return Phase3_IronView::checkpointPoints()[n - 1] + Vec2(30, 0) - kStampLift;
}

// A cloth already ironed but for `armed` (checkpoint numbers), with `count` counted: the others
// are shrunk, as counted checkpoints are.
void ironedBut(Phase3_IronView* view, std::initializer_list<int> armed, int count) {
  for (int i = 0; i < Phase3_IronView::kCheckpoints; ++i) {
    const bool keep = std::find(armed.begin(), armed.end(), i + 1) != armed.end();
    if (!keep) view->checkpoints.at(size_t(i))->setScale(0);
  }
  view->ironedCount = count;
}

int shrunk(const Phase3_IronView* view) {
  int n = 0;
  for (int i = 0; i < Phase3_IronView::kCheckpoints; ++i)
    n += view->checkpoints.at(size_t(i))->scaleX() == 0 ? 1 : 0;
  return n;
}

// Checkpoints 41 and 42 lie 6 apart: one stamp meets both.
TEST(IronCount, TheClothIsDoneAtFortyEightAndTheEventCountsNothingAfter) {
  Iron w;
  w.until(2.6);  // the cloth is ready and the iron at home
  ironedBut(w.view, {5, 6, 41, 42}, 46);
  Finger f(w.d, 1);
  f.down(kIronGrip);
  ASSERT_EQ(w.view->ironingState, 1);
  f.visit(fingerOn(5));
  EXPECT_EQ(w.view->ironedCount, 47);
  EXPECT_EQ(w.view->clothFinished, 0) << "47 is not enough";
  EXPECT_EQ(w.view->dirtLayer->clearCount(), 0);
  f.visit(fingerOn(41));
  EXPECT_EQ(w.view->clothFinished, 1) << "done on the 48th";
  EXPECT_EQ(w.view->ironedCount, 0);
  EXPECT_EQ(w.view->checkpoints.at(40)->scaleX(), 0);
  EXPECT_GT(w.view->checkpoints.at(41)->scaleX(), 0) << "42 was under the stamp, and not counted";
  EXPECT_GT(w.view->checkpoints.at(5)->scaleX(), 0);
  EXPECT_EQ(w.view->dirtLayer->clearCount(), 1) << "the whole crease copy goes at once";
  EXPECT_EQ(w.view->eraserStamp->position(), kStampParked);
  EXPECT_FALSE(w.view->input.touch->isEnabled()) << "the rest of the stroke is not received";
  EXPECT_EQ(w.view->ironingState, -1);
  const Vec2 ironAt = w.view->iron->position();
  f.visit(fingerOn(42));
  EXPECT_GT(w.view->checkpoints.at(41)->scaleX(), 0);
  f.up();
  w.d.advance(0.55);
  EXPECT_EQ(w.view->iron->position(), Vec2(952, 83)) << "home in 0.5 s from " << ironAt.x;
  EXPECT_TRUE(w.d.played("particleSound.mp3")) << "the step burst 0.1 s after";
  w.d.advance(1.5);
  EXPECT_EQ(w.view->cloth[0]->position(), Vec2(-1000, 413)) << "the cloth has left";
}

TEST(IronStroke, AboveY580TheIronAndTheSteamStopClimbingButFollowSideways) {
  Iron w;
  w.until(2.6);
  Finger f(w.d, 1);
  f.down(kIronGrip);
  struct Case {
    Vec2 finger, iron, steam;
  };
  for (const Case& c :
       {Case{{300, 500}, {470, 290}, {300, 600}}, Case{{300, 600}, {470, 370}, {300, 680}},
        Case{{340, 700}, {510, 370}, {340, 680}}, Case{{340, 580}, {510, 370}, {340, 680}}}) {
    f.move(c.finger);
    EXPECT_EQ(w.view->iron->position(), c.iron) << c.finger.x << ", " << c.finger.y;
    EXPECT_EQ(w.view->steam->position(), c.steam) << c.finger.x << ", " << c.finger.y;
  }
  f.up();
}

// Cloth 1 done before 3.1 s: the opening voice's touch switch brings touch back then, and the
// two checkpoints it left count while it leaves, into cloth 2, which is done after 46.
TEST(IronCount, AFinishedClothsLeftoverCheckpointsCountIntoTheNext) {
  Iron w;
  w.until(1.65);  // cloth 1 is ready; touch has been on since the build
  ironedBut(w.view, {5, 6, 41, 42}, 46);
  w.until(2.1);
  Finger f(w.d, 1);
  f.down({1010, 300});  // the iron, still coming in from the right
  ASSERT_EQ(w.view->ironingState, 1);
  f.visit(fingerOn(5));
  f.visit(fingerOn(6));
  f.up();
  ASSERT_EQ(w.view->clothFinished, 1);
  ASSERT_LT(w.elapsed(), 3.0);
  EXPECT_FALSE(w.view->input.touch->isEnabled());
  w.until(3.1 + kFrame);
  EXPECT_TRUE(w.view->input.touch->isEnabled()) << "on at 3.1 s in any case";
  f.down(kIronGrip);
  f.visit(fingerOn(41));
  f.up();
  EXPECT_EQ(w.view->ironedCount, 2) << "cloth 1 is finished: no end, only the count";
  EXPECT_EQ(w.view->clothIndex, 1);
  whenTrue(w.d, [&] { return w.view->clothIndex == 2 && w.view->clothFinished == 0; });
  EXPECT_EQ(shrunk(w.view), 0) << "every checkpoint is armed for cloth 2";
  EXPECT_EQ(w.view->ironedCount, 2);
  ASSERT_GT(ironCloth(w.d, w.view), 0);
  EXPECT_EQ(shrunk(w.view), 46) << "2 + 46 = 48";
}

TEST(IronStroke, TheIronIsTakenAnewForEveryStrokeAndAStrokeElsewhereDoesNothing) {
  Iron w;
  w.until(2.6);
  Finger f(w.d, 1);
  f.down({400, 400});
  f.glide(fingerOn(20));
  f.up();
  EXPECT_EQ(w.view->ironingState, 0);
  EXPECT_EQ(w.view->iron->position(), Vec2(952, 83));
  EXPECT_EQ(w.view->ironedCount, 0);
  EXPECT_EQ(w.view->eraserStamp->position(), kStampParked);
  // A stroke that stops short keeps what it counted; the iron goes home and breathes again.
  f.down(kIronGrip);
  EXPECT_TRUE(w.view->rubHint->isVisible());
  EXPECT_FALSE(w.view->buttons.level->isVisible());
  for (int n : {1, 2, 3}) f.visit(fingerOn(n));
  const int counted = w.view->ironedCount;
  EXPECT_GT(counted, 0);
  f.up();
  EXPECT_EQ(w.view->ironingState, -1);
  EXPECT_TRUE(w.view->buttons.level->isVisible());
  EXPECT_FALSE(w.view->steam->isVisible());
  w.d.advance(0.75);
  EXPECT_EQ(w.view->iron->position(), Vec2(952, 83));
  EXPECT_TRUE(w.view->pointerHand->isVisible()) << "0.7 s after the lift";
  EXPECT_EQ(w.view->ironedCount, counted);
  f.down({400, 400});
  f.glide(fingerOn(30));
  f.up();
  EXPECT_EQ(w.view->ironedCount, counted) << "not taken again: nothing counts";
  f.down(kIronGrip);
  f.visit(fingerOn(30));
  EXPECT_GT(w.view->ironedCount, counted);
  f.up();
}

TEST(IronStroke, TheIronSoundStartsAtMostEveryThreeSecondsAndStopsWithTheStroke) {
  Iron w;
  w.until(2.6);
  Finger f(w.d, 1);
  f.down(kIronGrip);
  EXPECT_EQ(timesPlayed(w.d, "iron.mp3"), 0) << "only a counted checkpoint starts it";
  f.visit(fingerOn(1));
  EXPECT_EQ(timesPlayed(w.d, "iron.mp3"), 1);
  EXPECT_TRUE(eng::Audio::get().isPlaying(w.view->ironSoundId));
  f.visit(fingerOn(11));
  f.up();
  EXPECT_FALSE(eng::Audio::get().isPlaying(w.view->ironSoundId)) << "stopped with the stroke";
  f.down(kIronGrip);
  f.visit(fingerOn(21));
  EXPECT_EQ(timesPlayed(w.d, "iron.mp3"), 1) << "within 3 s of the last start";
  f.up();
  w.d.advance(3.0);
  f.down(kIronGrip);
  f.visit(fingerOn(34));
  EXPECT_EQ(timesPlayed(w.d, "iron.mp3"), 2);
  f.up();
}

TEST(IronEnd, AfterTheFifthClothTheIronStaysAndTheLevelButtonPulses) {
  Iron w({.graphics = false});
  w.until(2.6);
  for (int n = 1; n <= 5; ++n) {
    ASSERT_GT(ironCloth(w.d, w.view), 0) << n;
    if (n < 5) w.d.advance(4.2);
  }
  EXPECT_TRUE(w.view->allIroned);
  w.d.advance(1.4);
  EXPECT_TRUE(w.d.played("LOOK YOU IRONED ALL THE CLOTHES THAT'S A NICE WORK .mp3"));
  EXPECT_TRUE(w.d.played("PARTICLE.mp3"));
  EXPECT_NE(w.d.findPicture("MainPhaseCompleteParticle.plist"), nullptr);
  EXPECT_TRUE(w.view->input.touch->isEnabled());
  EXPECT_GT(w.view->buttons.level->runningActionCount(), 0);
  const int taps = timesPlayed(w.d, "Tap Button.mp3");
  Finger f(w.d, 1);
  f.down(kIronGrip);
  f.glide(fingerOn(20));
  f.up();
  EXPECT_EQ(timesPlayed(w.d, "Tap Button.mp3"), taps) << "the iron is not taken any more";
  EXPECT_EQ(w.view->iron->position(), Vec2(952, 83));
  f.tap(kIronSubPrevious);
  w.d.advance(0.1);
  EXPECT_EQ(w.d.layerClass(), "Phase3_DryCloth") << "the arrow still leads back";
}

}  // namespace
}  // namespace laundry_test
