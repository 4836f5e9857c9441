// The floor mopping task the way a child meets it: the mop coming in, the voice and the hand;
// picking the mop, mopping and putting it down; what the soft stamp leaves of the dirt (read back
// from the dirt layer, in its own frame), the probe that counts where the stamp does not erase,
// the throttled mop sound and its quirk; the last checkpoint ending the task mid-stroke.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/render/image.h"
#include "engine/render/particles.h"
#include "engine/render/progress_bar.h"
#include "engine/render/render_target.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "tests/bookroom/book_room_play.h"
#include "tests/bookroom/cleaning_play.h"

namespace book_room_test {
namespace {

// The floor task once touch is on (1.0 s) and the mop is home (1.2 s).
struct Floor : Built<floor_cleanview> {
  explicit Floor(const std::function<void()>& before = {}) : Built(before) { until(1.25); }
  Finger f{d};
  Vec2 home = floor_cleanview::mopHome();
};

// The dirt layer's pixel under a layer point (the layer is 1021 wide at the centre: a node drawn
// into it lands at its layer position counted from the layer's lower-left corner).
uint8_t dirtAlpha(floor_cleanview* v, Vec2 layerPoint) {
  return v->dirtLayer()->pixelAt(int(std::floor(layerPoint.x)), int(std::floor(layerPoint.y))).a;
}

// --- the build -----------------------------------------------------------------------------------

TEST(FloorTaskBuild, TheMopJumpsInTheVoiceAsksAndTheHandPointsFromTheMopToTheFloor) {
  Built<floor_cleanview> f;
  floor_cleanview* v = f.view;
  EXPECT_EQ(f.d.analytics().back(), "Snugloft :: floor_cleanview");
  EXPECT_EQ(v->dirtLayer()->pixelWidth(), 1021) << "not 1024";
  EXPECT_FALSE(v->dirtPicture()->isVisible()) << "drawn into the dirt layer, then hidden";
  EXPECT_GT(dirtAlpha(v, {605, 252}), 0);
  EXPECT_EQ(f.view->mop()->position(), Vec2(1500, 235));
  f.until(0.5);
  EXPECT_NEAR(playedAt(f.d, "USE THE MOP AND CLEAN THE FLOOR.mp3") - f.start, 0.5, 0.02);

  Finger(f.d).tap(floor_cleanview::mopHome() + Vec2(0, 30));   // at 0.53 s: touch is still off
  EXPECT_FALSE(f.d.played("touch tap_vacum_cleaner.mp3"));
  f.until(1.25);
  EXPECT_EQ(v->mop()->position(), floor_cleanview::mopHome()) << "home after 1.2 s";

  f.until(2.55);
  EXPECT_NEAR(v->pointingHand()->scale(), 0.7f, 1e-4f);
  EXPECT_TRUE(v->mop()->boundingBox().contains({870, 165})) << "the hand starts on the mop";
  f.until(3.5);
  EXPECT_NEAR(v->pointingHand()->position().x, 672, 1) << "on the floor 1 s later";
  EXPECT_NEAR(v->pointingHand()->position().y, 253, 1);
  f.until(3.95);
  EXPECT_NEAR(v->pointingHand()->position().x, 870, 1) << "and back to where it started";
}

TEST(FloorTaskBuild, EveryCheckpointLiesOnTheDirtAndTheMopMeetsTheDirtWhereverTheProbeCounts) {
  Floor f;
  const eng::Rect dirt = f.view->dirtPicture()->boundingBox();
  for (int k = 1; k <= floor_cleanview::kCheckpoints; ++k) {
    SCOPED_TRACE(k);
    const Vec2 c = floor_cleanview::checkpoint(k);
    EXPECT_TRUE(dirt.contains(c));
    EXPECT_GT(dirtAlpha(f.view, c), 0) << "dirt to mop there";
    f.view->mop()->setPosition(onCheckpoint(k));
    EXPECT_TRUE(f.view->mop()->boundingBox().intersects(dirt));
  }
}

// --- picking, mopping, putting down --------------------------------------------------------------

TEST(FloorTaskMop, APickTakesTheMopATapPutsItBackAndOnlyItsFingerMovesIt) {
  Floor f;
  f.d.clearEvents();
  f.f.down(f.home);
  EXPECT_TRUE(f.view->isPicked());
  EXPECT_TRUE(f.d.played("touch tap_vacum_cleaner.mp3"));
  EXPECT_FALSE(f.view->backButton()->isVisible());
  EXPECT_EQ(eng::Audio::get().playing().size(), 1u) << "the opening voice is stopped";

  Finger other(f.d, 1);
  other.down({500, 300});
  other.move({400, 250});
  EXPECT_EQ(f.view->mop()->position(), f.home) << "another finger does not move it";
  other.up({400, 250});
  EXPECT_TRUE(f.view->isPicked()) << "nor put it down";

  f.f.up(f.home);   // a tap: it jumps home where it is
  EXPECT_FALSE(f.view->isPicked());
  EXPECT_TRUE(f.view->backButton()->isVisible());
  EXPECT_TRUE(eng::Audio::get().playing().empty());
  f.d.advance(0.25);
  EXPECT_EQ(f.view->mop()->position(), f.home);
  EXPECT_EQ(f.view->stepCount(), 0);

  // A lost touch is a release: the mop goes home.
  f.f.down(f.home);
  f.f.moveThrough(pathThrough({f.home, {700, 300}}));
  f.f.cancel({700, 300});
  EXPECT_FALSE(f.view->isPicked());
  f.d.advance(0.25);
  EXPECT_EQ(f.view->mop()->position(), f.home);
}

// n stamps of a quarter-opaque brush piled on one point leave a·(1 − ¼)ⁿ of the dirt's
// alpha a there (8-bit rounding at each stamp: within n/255 of the exact share, in alpha
// units n).
TEST(FloorTaskStamps, EachMovePilesIntDStampsOnTheMopsPoint) {
  for (int n : {2, 3, 5, 8}) {
    SCOPED_TRACE(n);
    Floor f;
    std::vector<uint8_t> quarter(100 * 100 * 4, 255);
    for (size_t i = 3; i < quarter.size(); i += 4) quarter[i] = 64;
    f.view->eraserStamp()->setTexture(
        eng::Texture::fromRgba(quarter.data(), 100, 100, "soft brush"));
    f.view->eraserStamp()->setScale(0.55f, 0.35f);

    const Vec2 to = f.home - Vec2(float(n) + 0.5f, 0);
    const Vec2 at = to + floor_cleanview::stampOffset();
    const uint8_t a = dirtAlpha(f.view, at);
    ASSERT_GT(a, 0);
    f.f.down(f.home);
    f.f.move(to);
    const double alpha = 64 / 255.0;
    EXPECT_NEAR(dirtAlpha(f.view, at), a * std::pow(1 - alpha, n), n) << "on the mop's point";
  }
}

TEST(FloorTaskStamps, AMoveOfOneUnitOrLessErasesNothingButStillCounts) {
  Floor f;
  const Vec2 near = onCheckpoint(14) + Vec2(19.5f, 0);   // the probe just clear of it
  f.f.down(f.home);
  f.f.move(near);
  ASSERT_FALSE(touch_dumy_14);
  const std::vector<uint8_t> before = f.view->dirtLayer()->readImage()->pixels();   // a copy
  const int passes = f.view->dirtLayer()->passCount();
  f.f.move(near - Vec2(0.9f, 0));
  EXPECT_TRUE(touch_dumy_14);
  EXPECT_EQ(f.view->stepCount(), 1);
  EXPECT_FLOAT_EQ(f.view->progressBar()->percentage(), 7.14f);
  EXPECT_EQ(f.view->dirtLayer()->readImage()->pixels(), before) << "nothing erased";
  EXPECT_EQ(f.view->dirtLayer()->passCount(), passes + 1) << "an empty pass all the same";
  EXPECT_EQ(f.view->dirtLayer()->renderNowCount(), passes + 1);
}

TEST(FloorTaskStamps, OffTheDirtNothingIsDrawnAndAFastStrokeLeavesDirtBetweenItsMoves) {
  Floor f;
  const int passes = f.view->dirtLayer()->passCount();
  f.f.down(f.home);
  f.f.move({1000, 600});   // the mop's box clear of the dirt's
  EXPECT_EQ(f.view->dirtLayer()->passCount(), passes);
  EXPECT_FALSE(f.d.played("mop up.mp3"));

  f.f.move({700, 300});
  f.f.move({500, 300});    // 200 units in one move: 200 stamps, all at its end
  const Vec2 stamp = floor_cleanview::stampOffset();
  EXPECT_EQ(dirtAlpha(f.view, Vec2(500, 300) + stamp), 0);
  EXPECT_GT(dirtAlpha(f.view, Vec2(600, 300) + stamp), 0) << "untouched half-way";
  EXPECT_EQ(f.view->dirtLayer()->passCount(), passes + 2);
}

// "mop up.mp3" starts at most every 0.2 s while the mop is over the dirt; a re-pick within 0.2 s
// of it unschedules the re-arm, and the mop stays silent for the rest of the visit.
TEST(FloorTaskSound, TheMopSoundComesEveryFifthOfASecondUntilAQuickRepickSilencesIt) {
  Floor f;
  f.d.clearEvents();
  f.f.down(f.home);
  for (int i = 0; i < 60; ++i) f.f.move(f.home - Vec2(float(i % 2) * 4 + 2, 0));
  const std::vector<double> at = playTimes(f.d, "mop up.mp3");
  ASSERT_GE(at.size(), 4u);
  for (size_t i = 1; i < at.size(); ++i) {
    EXPECT_GE(at[i] - at[i - 1], 0.2 - 1e-6);
    EXPECT_LE(at[i] - at[i - 1], 0.25);
  }
  f.f.up(f.home);

  f.d.advance(0.3);
  f.f.down(f.home);
  f.f.move(f.home - Vec2(3, 0));   // plays, and closes the throttle
  f.f.up(f.home - Vec2(3, 0));
  f.f.down(f.home);                // within 0.2 s: the re-arm is unscheduled with all the rest
  f.d.clearEvents();
  for (int i = 0; i < 120; ++i) f.f.move(f.home - Vec2(float(i % 2) * 4 + 2, 0));
  EXPECT_FALSE(f.d.played("mop up.mp3")) << "silent for the visit";
}

// --- the end -------------------------------------------------------------------------------------

TEST(FloorTaskEnd, TheLastCheckpointEndsTheTaskInItsMoveAndTheHubFollows23SecondsLater) {
  Floor f;
  f.d.clearEvents();
  const double cleaned = mopTheFloor(f.d);
  EXPECT_EQ(floorFlagsSet(), 14);
  std::vector<float> want;
  for (int k = 1; k <= 14; ++k) want.push_back(float(k * 7.14));
  EXPECT_EQ(bars(f.d), want);
  EXPECT_FLOAT_EQ(f.view->progressBar()->percentage(), 99.96f);
  EXPECT_FALSE(f.view->dirtLayer()->isVisible());
  EXPECT_TRUE(f.view->completionStars()->isVisible());
  EXPECT_TRUE(f.d.played("wow it's tottaly clean.mp3"));
  EXPECT_TRUE(f.d.played("main screen particle.mp3"));
  EXPECT_FALSE(f.view->backButton()->isVisible()) << "the touch's end was never handled";
  f.d.advance(0.25);
  EXPECT_EQ(f.view->mop()->position(), f.home) << "jumped home, whatever the finger did";

  EXPECT_NEAR(whenInTheHub(f.d) - cleaned, 2.3, 0.02);
  EXPECT_TRUE(floor_sound) << "the hub finds the floor done";
}

}  // namespace
}  // namespace book_room_test
