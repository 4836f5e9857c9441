// The window task the way a child meets it: the tools coming in and the hand; the bottle over the
// window, one target per move and its foam; the bake and what a second one adds (read back from
// the dirt layer); the stage change 0.5 s after the last move over the window; the cloth's hard
// rectangular stamp and the markers, several per move; the back arrow hidden by every touch of
// the wiping stage; the completion at the touch's end and again at every later one.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/render/image.h"
#include "engine/render/particles.h"
#include "engine/render/progress_bar.h"
#include "engine/render/render_target.h"
#include "engine/render/sprite.h"
#include "tests/bookroom/book_room_play.h"
#include "tests/bookroom/cleaning_play.h"

namespace book_room_test {
namespace {

// The window task once touch is on and the bottle is home (1.1 s).
struct Window : Built<window_cleanview> {
  explicit Window(const std::function<void()>& before = {}) : Built(before) { until(1.15); }
  Finger f{d};
  // Sprayed and changed over to the cloth (the stage change 0.5 s after the last spraying move).
  void toWipingStage() {
    sprayTheWindow(d);
    d.advance(0.55);
    ASSERT_TRUE(view->wipeStage());
  }
};

uint8_t dirtAlpha(window_cleanview* v, Vec2 layerPoint) {
  return v->dirtLayer()->pixelAt(int(std::floor(layerPoint.x)), int(std::floor(layerPoint.y))).a;
}

// A point of a stamp turned 7.5° clockwise, from its own axes.
Vec2 onStamp(Vec2 centre, Vec2 local) {
  const double a = 7.5 * M_PI / 180;
  return centre + Vec2(float(local.x * std::cos(a) + local.y * std::sin(a)),
                       float(-local.x * std::sin(a) + local.y * std::cos(a)));
}

// --- the build -----------------------------------------------------------------------------------

TEST(WindowTaskBuild, TheToolsComeInTheVoiceSpeaksAndTheHandLoopsBackToAPlaceBesideItsStart) {
  Built<window_cleanview> w;
  window_cleanview* v = w.view;
  EXPECT_EQ(w.d.analytics().back(), "Snugloft :: window_cleanview");
  EXPECT_EQ(v->cloth()->opacity(), 100) << "dimmed while spraying";
  EXPECT_FLOAT_EQ(v->cloth()->rotation(), 90);
  EXPECT_TRUE(v->dirtPicture()->isVisible()) << "not yet in the dirt layer";
  EXPECT_FALSE(v->sprayArea()->isVisible());
  w.until(0.5);
  const char* voice = "ohho the window is very dirty lets clean it.mp3";
  EXPECT_NEAR(playedAt(w.d, voice) - w.start, 0.5, 0.02);
  w.until(1.15);
  EXPECT_EQ(v->bottle()->position(), kBottleHome);
  w.until(2.05);
  EXPECT_EQ(v->cloth()->position(), kClothHome);
  EXPECT_FLOAT_EQ(v->cloth()->rotation(), 0);
  w.until(2.55);
  EXPECT_NEAR(v->pointingHand()->scale(), 0.7f, 1e-4f);
  EXPECT_TRUE(v->bottle()->boundingBox().contains({890, 106})) << "the hand starts on the bottle";
  w.until(3.55);
  EXPECT_NEAR(v->pointingHand()->position().x, 511, 1);
  w.until(3.95);
  EXPECT_EQ(v->pointingHand()->position(), Vec2(900, 106)) << "not 890, where it first stood";
}

// Wherever a probe lies on its target or marker, the tool's box meets the window's: the stand-in
// sizes let every one of them be reached.
TEST(WindowTaskBuild, TheBottleMeetsTheWindowOverEveryTargetAndTheClothOverEveryMarker) {
  Window w;
  const eng::Rect window = w.view->sprayArea()->boundingBox();
  for (int k = 1; k <= window_cleanview::kTargets; ++k) {
    SCOPED_TRACE(k);
    w.view->bottle()->setPosition(onTarget(k) + window_cleanview::toolLift());
    EXPECT_TRUE(w.view->bottle()->boundingBox().intersects(window));
  }
  for (int k = 1; k <= window_cleanview::kMarkers; ++k) {
    SCOPED_TRACE(k);
    EXPECT_TRUE(window.contains(window_cleanview::marker(k)));
    w.view->cloth()->setPosition(onMarker(k) + window_cleanview::toolLift());
    EXPECT_TRUE(w.view->cloth()->boundingBox().intersects(window));
  }
}

// --- spraying ------------------------------------------------------------------------------------

TEST(WindowTaskSpray, OverTheWindowTheBottleSpraysItsTargetAndShowsThatTargetsOwnFoam) {
  Window w;
  window_cleanview* v = w.view;
  w.d.clearEvents();
  w.f.down(kBottleHome);
  EXPECT_EQ(v->bottleState(), window_cleanview::kHeld);
  EXPECT_TRUE(w.d.played("touch tap_spary.mp3"));
  EXPECT_FALSE(v->backButton()->isVisible());
  EXPECT_FALSE(v->pointingHand()->isVisible());

  w.f.move({980, 60});   // the bottle's box clear of the window's: it keeps its look
  EXPECT_EQ(v->bottle()->pictureName(), "sprey_fix.png");
  EXPECT_FALSE(v->trigger()->isVisible());
  EXPECT_EQ(v->bottle()->localZOrder(), 50);

  w.f.moveThrough(pathThrough({{980, 60}, onTarget(3) + Vec2(60, 0)}));
  EXPECT_EQ(v->sprayCount(), 0) << "over the window, no target under the probe";
  EXPECT_EQ(v->bottle()->pictureName(), "clin_botal_use.png");
  EXPECT_TRUE(v->trigger()->isVisible());
  EXPECT_EQ(v->trigger()->position(), Vec2(35, 176));
  EXPECT_EQ(v->trigger()->localZOrder(), -1);
  EXPECT_EQ(v->sprayParticle()->position(), Vec2(9, 207));
  EXPECT_TRUE(v->sprayParticle()->isVisible());
  EXPECT_TRUE(w.d.played("water spray.mp3"));

  w.f.move(onTarget(3));
  EXPECT_TRUE(v->sprayed(3));
  EXPECT_EQ(v->sprayCount(), 1);
  EXPECT_FLOAT_EQ(v->foam(3)->scale(), 0.4f);
  EXPECT_EQ(v->foam(3)->position(), Vec2(425, 423)) << "at the foam's own place";
  EXPECT_FLOAT_EQ(v->progressBar()->percentage(), 5.26f);
  EXPECT_EQ(v->progressBar()->localZOrder(), 200);

  // Lifted: the bottle goes home and stops spraying; picked again, what it sprayed stays sprayed.
  w.f.up(onTarget(3));
  EXPECT_TRUE(v->backButton()->isVisible());
  w.d.advance(0.35);
  EXPECT_EQ(v->bottle()->position(), kBottleHome);
  EXPECT_EQ(v->bottle()->pictureName(), "sprey_fix.png");
  EXPECT_FALSE(v->trigger()->isVisible());
  EXPECT_FALSE(v->sprayParticle()->isVisible());
  w.f.down(kBottleHome);
  w.f.move(onTarget(3));
  EXPECT_EQ(v->sprayCount(), 1);
  EXPECT_EQ(v->stepCount(), 1);

  // While spraying the cloth does not answer.
  Finger(w.d, 1).tap(kClothHome);
  EXPECT_EQ(v->clothState(), window_cleanview::kIdle);
}

// A probe as wide as three targets' spacing: one move sprays the first unsprayed target it meets,
// no more.
TEST(WindowTaskSpray, OneMoveSpraysOneTargetAtMost) {
  Window w;
  w.view->sprayProbe()->setScale(5);   // 500 x 500
  w.f.down(kBottleHome);
  const Vec2 wide = window_cleanview::target(5) - window_cleanview::sprayProbeOffset();
  std::vector<int> counts;
  w.f.move(wide);
  counts.push_back(w.view->sprayCount());
  w.f.move(wide + Vec2(2, 0));
  counts.push_back(w.view->sprayCount());
  EXPECT_EQ(counts, (std::vector<int>{1, 2}));
  EXPECT_TRUE(w.view->sprayed(1) && w.view->sprayed(2)) << "in table order";
}

// The move that finds all ten sprayed bakes the dirt and the foam into the dirt layer; the moves
// after it bake again, and add nothing, the pictures being hidden by then.
TEST(WindowTaskSpray, TheTenthTargetBakesTheWindowOnceAndLaterBakesAddNothing) {
  Window w;
  window_cleanview* v = w.view;
  const Vec2 dirty = window_cleanview::marker(4);   // under the dirt picture, no foam there
  ASSERT_EQ(dirtAlpha(v, dirty), 0) << "empty before the bake";
  w.f.down(kBottleHome);
  for (Vec2 p : sprayPath()) w.f.move(p);
  ASSERT_EQ(v->sprayCount(), 10);
  EXPECT_TRUE(v->wipeReady());
  EXPECT_FALSE(v->dirtPicture()->isVisible());
  for (int k = 1; k <= window_cleanview::kTargets; ++k) EXPECT_FALSE(v->foam(k)->isVisible()) << k;
  EXPECT_EQ(v->sprayParticle()->position(), Vec2(28, 192));
  const uint8_t baked = dirtAlpha(v, dirty);
  EXPECT_GT(baked, 0);
  EXPECT_LT(baked, 255) << "the translucent dirt, drawn once";
  EXPECT_GT(v->dirtLayer()->alphaCoverage({712, 505, 50, 58}), 0)
      << "foam 10, where it reaches past the dirt";

  const std::vector<uint8_t> once = v->dirtLayer()->readImage()->pixels();   // a copy
  const int passes = v->dirtLayer()->passCount();
  w.f.move(sprayPath().back() + Vec2(3, 0));
  EXPECT_EQ(v->dirtLayer()->passCount(), passes + 1) << "baked again";
  EXPECT_EQ(v->dirtLayer()->readImage()->pixels(), once) << "adding nothing";
}

// The stage change comes 0.5 s after the last move of the bottle over the window: moves off the
// window do not push it back.
TEST(WindowTaskSpray, TheClothWakesHalfASecondAfterTheLastMoveOverTheWindow) {
  Window w;
  window_cleanview* v = w.view;
  w.f.down(kBottleHome);
  for (Vec2 p : sprayPath()) w.f.move(p);
  w.d.advance(0.3);
  w.f.move(sprayPath().back() + Vec2(2, 0));   // over the window: pushed back
  const double last = w.d.time() - 1.0 / 60;
  w.f.move({990, 50});                          // off it: not
  EXPECT_NEAR(testsupport::whenTrue(w.d, [&] { return v->wipeStage(); }, 1) - last, 0.5, 0.02);
  w.d.clearEvents();
  w.d.frames(1);
  EXPECT_EQ(v->bottleState(), window_cleanview::kFinished);
  EXPECT_EQ(v->bottle()->opacity(), 100);
  EXPECT_EQ(v->bottle()->pictureName(), "sprey_fix.png");
  EXPECT_EQ(v->cloth()->opacity(), 255);
  EXPECT_GT(v->cloth()->runningActionCount(), 0) << "breathing";
  EXPECT_FLOAT_EQ(v->progressBar()->percentage(), 52.6f);
  w.d.advance(0.35);
  EXPECT_EQ(v->bottle()->position(), Vec2(858, 189));
  // The finger that held the bottle moves nothing now, and its lift puts nothing down.
  w.f.move({600, 400});
  EXPECT_EQ(v->bottle()->position(), Vec2(858, 189));
  w.f.up({600, 400});
  EXPECT_FALSE(v->backButton()->isVisible()) << "only a tool's lift shows it again";
  Finger(w.d, 1).down(kBottleHome);
  EXPECT_EQ(v->bottleState(), window_cleanview::kFinished) << "the bottle does not answer";
}

TEST(WindowTaskSpray, TheStageChangeSpeaksAndLaysTheMarkersOut) {
  Window w;
  w.toWipingStage();
  EXPECT_TRUE(w.d.played("wipe it off properly.mp3"));
  for (int k = 1; k <= window_cleanview::kMarkers; ++k)
    EXPECT_FALSE(*kWindowFlags[k - 1]) << "nothing counted yet: " << k;
  EXPECT_EQ(w.view->foam(1)->scale(), 0);
}

// --- wiping --------------------------------------------------------------------------------------

// The stamp clears its whole quad, turned 7.5°, through the translucent dirt; just outside the
// quad, inside its upright box, nothing changes. The cloth comes in from below the window in one
// move: its stamps walk down from the finger's point, so the topmost is the last move's own.
TEST(WindowTaskWipe, AStampClearsItsWholeTurnedQuadWhateverTheAlpha) {
  Window w;
  w.toWipingStage();
  window_cleanview* v = w.view;
  const Vec2 to{515, 355};
  const Vec2 centre = to + window_cleanview::stampLift();
  const Vec2 inside[] = {onStamp(centre, {0, 0}), onStamp(centre, {-44, 7}),
                         onStamp(centre, {40, -5})};
  // (44, 10.5) lies under an upright stamp of the same size: only the turn leaves it.
  const Vec2 outside[] = {onStamp(centre, {44, 10.5f}), onStamp(centre, {0, 10.5f})};
  for (Vec2 p : inside) {
    ASSERT_GT(dirtAlpha(v, p), 0);
    ASSERT_LT(dirtAlpha(v, p), 255) << "translucent dirt";
  }
  std::vector<uint8_t> before;
  for (Vec2 p : outside) before.push_back(dirtAlpha(v, p));
  const int renders = v->dirtLayer()->renderNowCount();
  w.f.down(kClothHome);
  w.f.move({to.x, 100});   // the cloth still below the window: nothing drawn
  ASSERT_FALSE(v->cloth()->boundingBox().intersects(v->dirtPicture()->boundingBox()));
  w.f.move(to);
  for (Vec2 p : inside) EXPECT_EQ(dirtAlpha(v, p), 0) << p.x << ", " << p.y;
  for (size_t i = 0; i < 2; ++i) EXPECT_EQ(dirtAlpha(v, outside[i]), before[i]) << i;
  EXPECT_EQ(v->dirtLayer()->renderNowCount(), renders) << "wiping does not render at once";
}

TEST(WindowTaskWipe, OneMoveCountsEveryMarkerTheProbeMeets) {
  Window w;
  w.toWipingStage();
  w.view->wipeProbe()->setScale(3.2f);   // 320 x 320 about marker 4
  w.f.down(kClothHome);
  w.f.move(onMarker(4));
  EXPECT_EQ(windowFlagsSet(), 6) << "markers 1 .. 6; 7, 8 and 9 lie beyond its reach";
  EXPECT_FALSE(touch_dumy_window7 || touch_dumy_window8 || touch_dumy_window9);
  EXPECT_EQ(w.view->stepCount(), 16);
  EXPECT_EQ(bars(w.d).size(), 16u) << "a bar each";
}

TEST(WindowTaskWipe, EveryTouchHidesTheArrowWhichStillAnswersHidden) {
  Window w;
  w.toWipingStage();
  window_cleanview* v = w.view;
  w.f.down(kClothHome);
  EXPECT_EQ(v->clothState(), window_cleanview::kHeld);
  EXPECT_EQ(v->cloth()->pictureName(), "cleaner_fix.png");
  w.f.move(onMarker(6));
  EXPECT_EQ(v->cloth()->pictureName(), "cleaner_use.png");
  EXPECT_EQ(v->cloth()->position(), onMarker(6) + window_cleanview::toolLift());
  EXPECT_TRUE(touch_dumy_window6);
  w.f.up(onMarker(6));
  EXPECT_TRUE(v->backButton()->isVisible());
  w.d.advance(0.35);
  EXPECT_EQ(v->cloth()->position(), kClothHome);
  EXPECT_EQ(v->cloth()->pictureName(), "cleaner_fix.png");

  Finger(w.d).tap({300, 100});   // anywhere: hidden, and a tap that held nothing shows it not
  EXPECT_FALSE(v->backButton()->isVisible());
  Finger(w.d).tap(kWindowBack);
  EXPECT_TRUE(w.d.played("Other button.mp3")) << "the hidden arrow answers";
  EXPECT_FALSE(touch_dumy_window6);
}

// While the tool rubs the window its sound starts again at most once per its own time: the
// spray every 0.5 s, the wipe every 1.0 s.
TEST(WindowTaskSounds, EachToolsSoundStartsAtMostOncePerItsTime) {
  struct Case {
    const char* sound;
    bool wiping;
    double every;
  };
  for (const Case& c : {Case{"water spray.mp3", false, 0.5}, Case{"wipe drag.mp3", true, 1.0}}) {
    SCOPED_TRACE(c.sound);
    Window w;
    if (c.wiping) w.toWipingStage();
    w.d.clearEvents();
    w.f.down(c.wiping ? kClothHome : kBottleHome);
    const Vec2 over = c.wiping ? onMarker(4) + Vec2(30, 0) : onTarget(5) + Vec2(0, 30);
    for (int i = 0; i < int(2.5 * c.every * 60); ++i) w.f.move(over + Vec2(float(i % 2) * 3, 0));
    const std::vector<double> at = playTimes(w.d, c.sound);
    ASSERT_EQ(at.size(), 3u);
    for (size_t i = 1; i < at.size(); ++i) EXPECT_NEAR(at[i] - at[i - 1], c.every, 0.02);
  }
}

// --- the end -------------------------------------------------------------------------------------

TEST(WindowTaskEnd, TheLiftAfterTheNinthMarkerFinishesAndEveryLaterLiftFinishesAgain) {
  Window w;
  window_cleanview* v = w.view;
  w.toWipingStage();
  w.d.clearEvents();
  const double lifted = wipeTheWindow(w.d);
  EXPECT_EQ(windowFlagsSet(), 9);
  EXPECT_FLOAT_EQ(v->progressBar()->percentage(), 99.94f);
  EXPECT_EQ(bars(w.d).size(), 19u);
  EXPECT_FALSE(v->dirtLayer()->isVisible());
  EXPECT_EQ(v->clothState(), window_cleanview::kFinished);
  EXPECT_EQ(v->cloth()->position(), kClothHome);
  EXPECT_EQ(v->cloth()->opacity(), 100);
  EXPECT_EQ(timesPlayed(w.d, "wow it's tottaly clean.mp3"), 1);
  EXPECT_NE(w.d.findPicture("afterFumeShines123.plist"), nullptr);
  EXPECT_EQ(w.d.findPicture("afterFumeShines123.plist", 1), nullptr) << "one sparkle";

  // A drag 1 s later: the cloth follows (no pick needed), and its lift finishes again.
  w.d.advance(1.0);
  Finger(w.d, 1).down({500, 400});
  Finger(w.d, 1).move({520, 420});
  EXPECT_EQ(v->cloth()->position(), Vec2(520, 470));
  Finger(w.d, 1).up({520, 420});
  const double again = w.d.time() - 1.0 / 60;
  EXPECT_EQ(v->cloth()->position(), kClothHome) << "snapped back";
  EXPECT_EQ(timesPlayed(w.d, "wow it's tottaly clean.mp3"), 2);
  EXPECT_EQ(timesPlayed(w.d, "main screen particle.mp3"), 2);
  EXPECT_NE(w.d.findPicture("afterFumeShines123.plist", 1), nullptr) << "another sparkle";
  EXPECT_GT(again - lifted, 1.0);
  EXPECT_NEAR(whenInTheHub(w.d) - again, 2.5, 0.02)
      << "the return pushed back to 2.5 s after that lift";
  EXPECT_TRUE(window_sound);
}

}  // namespace
}  // namespace book_room_test
