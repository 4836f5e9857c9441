// The park's own rules, each from a scene built directly: the shuffle of the landing spots, the
// hover icons and the drop test, the voices' 2 s, pieces caught while they drop in, quick taps,
// and the input rules every level keeps (other fingers, cancels, the back key, the Level press).
#include <gtest/gtest.h>

#include <random>

#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "kit/HintAnimation.h"
#include "kit/ParticleSetup.h"
#include "tests/park/park_play.h"
#include "tests/support/scene_sounds.h"

namespace park_test {
namespace {

// The spot table shuffled `times` times by the engine's shuffle as it is meant to draw: one
// MT19937 with its default seed, j uniform in 0..m by rejection, swap k with k + j for k = 1..11.
std::vector<Vec2> shuffledTable(int times) {
  // A fresh generator in each call, so the result depends on `times` alone. Within one call its
  // stream runs on from shuffle to shuffle, so the second shuffle does not repeat the first one's
  // swaps.
  std::mt19937 source;   // seed 5489
  auto uniform = [&source](uint32_t m) {
    // The largest multiple of range that fits in 2^32; draws from there up are thrown away, or the
    // low remainders would come up slightly more often. For m = 11, range is 12 and limit
    // 4294967292, so the top four values are drawn again. The sums need 64 bits, since 2^32 itself
    // does not fit in 32.
    const uint64_t range = uint64_t(m) + 1, limit = (uint64_t(1) << 32) / range * range;
    uint32_t v;
    do v = source(); while (v >= limit);
    return uint32_t(v % range);
  };
  std::vector<Vec2> spots(std::begin(Park::kSpots), std::end(Park::kSpots));
  // Each round shuffles the result of the round before, not the table anew. The bound shrinks from
  // 11 at k = 1 to 1 at k = 11, so j never reaches past the last spot; j = 0 leaves the entry
  // where it is.
  for (int t = 0; t < times; ++t)
    for (size_t k = 1; k < spots.size(); ++k)
      if (const uint32_t j = uniform(uint32_t(spots.size() - k)); j != 0)
        std::swap(spots[k - 1], spots[k - 1 + j]);
  return spots;
}

// The rule behind the cases: another shuffle runs while the new draw modulo 50 is greater than the
// number of shuffles already done. A draw equal to that number stops it too.
TEST(ParkShuffle, EachShuffleWaitsForAFreshDrawAboveTheShufflesDone) {
  struct Case {
    const char* what;
    std::vector<uint32_t> draws;   // arc4random() after the clouds' draws
    int shuffles;
  };
  // Traced for {51, 52, 2}: 51 % 50 = 1 > 0 shuffles, 52 % 50 = 2 > 1 shuffles, 2 > 2 fails, so
  // two. For {5, 1}, keeping the 5 would give five shuffles; the fresh 1 stops after one.
  const Case cases[] = {
      {"a first draw of 0 keeps the table order", {0}, 0},
      {"50 is 0 modulo 50", {50}, 0},
      {"1, then 0: one shuffle", {1, 0}, 1},
      {"49, then 1: the second draw stops it", {49, 1}, 1},
      {"3, 7, 9, then 2: three shuffles", {3, 7, 9, 2}, 3},
      {"drawn afresh, not once: 5, 1", {5, 1}, 1},
      {"51, 52, 2: two", {51, 52, 2}, 2},
  };
  for (const Case& c : cases) {
    Built b(c.draws);
    const std::vector<Vec2> expected = shuffledTable(c.shuffles);
    // The spots are settled by the build itself, so they are compared before any piece has come
    // down; the second loop then checks that the pieces land on those same spots.
    for (int n = 1; n <= Park::kItems; ++n)
      EXPECT_EQ(b.park->spot(n), expected[size_t(n - 1)]) << c.what << ", piece " << n;
    b.landed();
    for (int n = 1; n <= Park::kItems; ++n)
      EXPECT_EQ(b.park->item(n)->position(), b.park->spot(n)) << c.what << ", piece " << n;
  }
}

TEST(ParkShuffle, PiecesDropInOneAfterAnotherAndTheHintStartsFromPieceTwo) {
  Built b;
  // After the first frame no drop-in has begun: the pieces wait 768 above their own spots, already
  // in shuffled places.
  for (int n = 1; n <= Park::kItems; ++n)
    EXPECT_EQ(b.park->item(n)->position(), b.park->spot(n) + Vec2(0, 768)) << n;
  // Piece n starts down at 0.5 + 0.1 * (n - 1) s: piece 5 at 0.9, piece 6 at 1.0. At 1.16 s piece
  // 5 has had 0.26 s and piece 6 only 0.16 s, which is why one is near its spot and the other well
  // above it.
  b.until(0.5 + 0.1 * 4 + 0.25 + 0.01);   // piece 5 has just come down
  EXPECT_NEAR(b.park->item(5)->position().y, b.park->spot(5).y, 8) << "bouncing on its spot";
  EXPECT_GT(b.park->item(6)->position().y, b.park->spot(6).y + 100) << "still falling";
  b.until(1.5);
  EXPECT_EQ(Ph3_hint->hand->position(), b.park->spot(2) + Vec2(50, -65));
  // One frame beyond 2.1 s, so that the last drop-in has also left its piece's action list, not
  // merely reached its end.
  b.until(2.1 + kFrame);
  for (int n = 1; n <= Park::kItems; ++n)
    EXPECT_EQ(b.park->item(n)->runningActionCount(), 0) << "piece " << n << " has landed";
}

// --- hovering and dropping --------------------------------------------------------------------

TEST(ParkBins, TheFirstUnmarkedBinAPieceMeetsShowsItsIconAndOnlyItsOwnMouthTakesIt) {
  // Icon and placing are separate expectations because they are separate tests in the park: a
  // piece can show an icon and still be refused, or show none and be taken.
  struct Case {
    const char* what;
    int piece;
    std::vector<Vec2> centres;   // where the held piece's centre goes, in order
    int icon;                    // the bin whose icon shows after the last move (−1: none)
    bool placed;
  };
  // The centres are the piece's, not the finger's: for {513, 100} the finger goes to {513, 30}. At
  // {460, 180} the left bin's icon shows but the release is wrong; at {513, 55} no icon shows and
  // the release still places the piece.
  const Case cases[] = {
      {"into its own bin's mouth", 2, {{513, 100}}, 0, true},
      {"into the right bin, a can", 7, {{948, 100}}, 2, true},
      {"over another bin's mouth", 2, {{732, 100}}, 1, false},
      {"over the rim, short of the mouth", 2, {{460, 180}}, 0, false},
      {"into the mouth below the rectangles", 2, {{513, 55}}, -1, true},
      {"out of the zone", 7, {{300, 300}}, -1, false},
      {"between the rectangles keeps the last icon", 2, {{513, 100}, {600, 140}}, 0, false},
      {"the next bin takes over from a marked one", 7, {{513, 100}, {730, 100}}, 1, false},
      {"leaving the zone clears the icons", 7, {{513, 100}, {300, 300}}, -1, false},
  };
  for (const Case& c : cases) {
    // A new scene for each case, so no mark, icon or placed piece carries over from the case
    // before.
    Built b;
    b.landed();
    Park& park = *b.park;
    Finger f(b.d);
    f.down(park.spot(c.piece));
    ASSERT_EQ(park.held(), c.piece) << c.what;
    // Four steps to each stop, so the points on the way are hovered too; the expected icon is what
    // remains after the whole path, not a test of the last point alone.
    for (Vec2 centre : c.centres) f.glide(fingerFor(centre), 4);
    EXPECT_EQ(park.item(c.piece)->position(), c.centres.back()) << c.what;
    for (int bin = 0; bin < 3; ++bin) {
      // All three bins are checked, which also proves that at most one icon shows and that the
      // closed bin's opacity changes together with its icon.
      EXPECT_EQ(park.binIcon(bin)->isVisible(), bin == c.icon) << c.what << ", bin " << bin;
      EXPECT_EQ(park.closedBin(bin)->opacity(),
                bin == c.icon ? Park::kMarkHovered : Park::kMarkFree) << c.what << ", bin " << bin;
    }
    // From here the log holds only what the release causes, so the burst can be counted exactly.
    b.d.clearEvents();
    f.up();
    // Placing is decided at the release itself; the position and the scale of 0 are checked only
    // after the 0.3 s in which the piece moves.
    EXPECT_EQ(park.isPlaced(c.piece), c.placed) << c.what;
    for (int bin = 0; bin < 3; ++bin) EXPECT_EQ(park.closedBin(bin)->opacity(), Park::kMarkFree);
    b.d.advance(0.3);
    for (int bin = 0; bin < 3; ++bin) EXPECT_FALSE(park.binIcon(bin)->isVisible()) << c.what;
    if (c.placed) {
      const Park::Bin& bin = Park::kBins[Park::binOf(c.piece)];
      EXPECT_EQ(park.item(c.piece)->position(), bin.placed) << c.what;
      EXPECT_EQ(park.item(c.piece)->scaleX(), 0) << c.what;
      EXPECT_EQ(phase_3_clean_view_parti->burstPosition, bin.burst) << c.what;
      EXPECT_EQ(testsupport::timesPlayed(b.d, "particleSound.mp3"), 1) << c.what;
    } else {
      EXPECT_EQ(park.item(c.piece)->position(), park.spot(c.piece)) << c.what << ": home";
      // Back down from the 10 that a grab gives it, or a returned piece would stay drawn above the
      // others.
      EXPECT_EQ(park.item(c.piece)->localZOrder(), 1) << c.what;
      EXPECT_EQ(testsupport::timesPlayed(b.d, "particleSound.mp3"), 0) << c.what;
    }
  }
}

TEST(ParkBins, OnlyTheTwelfthPlacedPieceEndsTheLevel) {
  Built b;
  b.landed();
  Park& park = *b.park;
  for (int n = 1; n <= Park::kItems; ++n) {
    Finger f(b.d);   // a wrong drop first: it never counts
    // Down and up on the piece's own spot: it is picked up and let go outside the bins, which
    // counts as a wrong release.
    f.tap(park.spot(n));
    // Touch is off for 0.25 s after a release; without this wait the next grab would be ignored.
    b.d.advance(0.3);
    EXPECT_FALSE(b.d.played("PARTICLE.mp3")) << n;
    binPiece(b.d, park, n);
    EXPECT_EQ(park.placed(), n);
    // The swallowed piece still sits at this point with scale 0, so a touch here must find nothing
    // to pick up.
    Finger(b.d).tap(Park::kBins[Park::binOf(n)].placed);   // a swallowed piece is gone
    EXPECT_EQ(park.held(), 0);
    b.d.advance(0.3);
  }
  EXPECT_TRUE(b.d.played("PARTICLE.mp3"));
  // The log is never cleared in this test, so one burst here covers all twelve placings and the
  // wrong drops between them.
  EXPECT_EQ(testsupport::timesPlayed(b.d, "PARTICLE.mp3"), 1);
  EXPECT_GT(park.level()->runningActionCount(), 0);
}

// --- voices -------------------------------------------------------------------------------------

int praiseCount(const eng::testing::Driver& d) {
  // Counts what was logged since the last clearEvents, so callers that compare two counts must not
  // clear in between.
  int n = 0;
  for (const std::string& f : d.soundsPlayed()) n += isPraise(f);
  return n;
}
int wrongCount(const eng::testing::Driver& d) {
  int n = 0;
  for (const std::string& f : d.soundsPlayed()) n += isWrong(f);
  return n;
}

TEST(ParkVoices, APraiseOrWrongVoiceKeepsTheNextOneOffForTwoSeconds) {
  Built b;
  // Starting this late keeps that reset from falling inside the two seconds measured below.
  b.until(7.0);   // past the instruction voice's own reset at 6.66 s
  Park& park = *b.park;
  b.d.clearEvents();
  binPiece(b.d, park, 1);
  EXPECT_EQ(praiseCount(b.d), 1);
  EXPECT_TRUE(park.isVocalBusy());
  // Read after binPiece's 0.3 s wait, so this lies a little after the praise began, and two
  // seconds from here are surely past its busy time.
  const double firstVoice = b.d.time();
  binPiece(b.d, park, 5);   // within 2 s: placed, burst, no voice
  EXPECT_TRUE(park.isPlaced(5));
  EXPECT_EQ(praiseCount(b.d), 1);
  EXPECT_EQ(testsupport::timesPlayed(b.d, "particleSound.mp3"), 2);
  Finger(b.d).tap(park.spot(7));   // a wrong release: no wrong voice either
  EXPECT_EQ(wrongCount(b.d), 0);
  while (b.d.time() < firstVoice + 2.0 - 1e-6) b.d.frames(1);
  b.d.frames(1);
  EXPECT_FALSE(park.isVocalBusy());
  Finger(b.d).tap(park.spot(7));
  EXPECT_EQ(wrongCount(b.d), 1);
  EXPECT_TRUE(park.isVocalBusy()) << "the wrong voice is busy for 2 s too";
  b.d.advance(0.3);
  // Piece 6 goes in while the wrong voice is busy, so the count stays at the single praise of
  // piece 1: the two kinds of voice share one busy time.
  binPiece(b.d, park, 6);
  EXPECT_EQ(praiseCount(b.d), 1);
}

TEST(ParkVoices, TheInstructionVoiceIsNotBusyAndTheFirstPraiseStopsIt) {
  Built b;
  b.landed();
  Park& park = *b.park;
  EXPECT_FALSE(park.isVocalBusy());
  // A play event carries "play", the sound's id and the file name in that order; 0 stands for not
  // found. The id is needed to ask about this very playback later.
  uint32_t instruction = 0;
  for (const auto& e : b.d.events("sound"))
    if (e.fields.size() >= 3 && e.fields[0] == "play" && e.fields[2] == Park::kInstructionVocal)
      instruction = uint32_t(std::stoul(e.fields[1]));
  ASSERT_NE(instruction, 0u);
  EXPECT_TRUE(eng::Audio::get().isPlaying(instruction));
  // At 2.2 s the instruction is still sounding, and as it does not count as busy, the praise is
  // allowed and cuts it short.
  binPiece(b.d, park, 3);
  EXPECT_EQ(praiseCount(b.d), 1);
  EXPECT_FALSE(eng::Audio::get().isPlaying(instruction));
}

TEST(ParkVoices, APraiseTakesTouchAwayForAQuarterSecondAsEveryReleaseDoes) {
  Built b;
  b.landed();
  Park& park = *b.park;
  for (bool correct : {true, false}) {
    Finger f(b.d);
    f.down(park.spot(correct ? 4 : 8));
    f.glide(correct ? dropFinger(park, 0) : fingerFor({300, 300}));
    f.up();
    // The release is counted from one frame before the clock reading, and touch is looked at once
    // per frame, hence the tolerance of one frame.
    const double released = b.d.time() - kFrame;
    EXPECT_FALSE(park.sceneInput().touch->isEnabled());
    while (!park.sceneInput().touch->isEnabled()) b.d.frames(1);
    EXPECT_NEAR(b.d.time() - released, 0.25, kFrame + 1e-6) << (correct ? "praise" : "wrong");
    // Past the two busy seconds, so the second round's wrong release meets the same free voice as
    // the praise did.
    b.d.advance(2.1);
  }
}

// --- grabbing -------------------------------------------------------------------------------------

// After five shuffles piece 8 falls through the place where piece 6, landed just before, still
// bounces: a finger there catches both while they drop in.
TEST(ParkGrab, APieceCaughtWhileDroppingInStopsDroppingTheOthersUnderTheFingerGoOn) {
  constexpr int kLower = 6, kHigher = 8;
  // Five draws of 5 pass, being greater than 0, 1, 2, 3 and 4 shuffles done; the 0 then stops it
  // at five.
  Built b({5, 5, 5, 5, 5, 0});
  Park& park = *b.park;
  eng::Sprite* lower = park.item(kLower);
  eng::Sprite* higher = park.item(kHigher);
  b.until(1.1);
  // The meeting is searched for frame by frame instead of fixed as a time; the assertion inside
  // ends the loop if the two never touch.
  while (!lower->boundingBox().intersects(higher->boundingBox())) {
    ASSERT_LT(b.elapsed(), 2.0) << "pieces " << kLower << " and " << kHigher << " meet";
    b.d.frames(1);
  }
  b.d.frames(1);   // well inside each other
  const eng::Rect a = lower->boundingBox(), c = higher->boundingBox();
  // The middle of the overlap: halfway between the larger minimum and the smaller maximum on each
  // axis. X ranges 100..200 and 140..240 overlap in 140..200, giving 170.
  const Vec2 both{(std::max(a.minX(), c.minX()) + std::min(a.maxX(), c.maxX())) / 2,
                  (std::max(a.minY(), c.minY()) + std::min(a.maxY(), c.maxY())) / 2};
  // Both must still be dropping in, or the checks after the grab would prove nothing.
  ASSERT_NE(lower->actionByTag(Park::kDropInTag), nullptr);
  ASSERT_NE(higher->actionByTag(Park::kDropInTag), nullptr);
  b.d.clearEvents();
  Finger f(b.d);
  f.down(both);
  EXPECT_EQ(park.held(), kHigher) << "the highest-numbered piece is held";
  EXPECT_EQ(testsupport::timesPlayed(b.d, "Other button.mp3"), 2) << "both are squashed";
  EXPECT_EQ(lower->localZOrder(), 10);
  EXPECT_EQ(higher->localZOrder(), 10);
  EXPECT_EQ(higher->actionByTag(Park::kDropInTag), nullptr) << "the held one stops dropping";
  EXPECT_EQ(higher->runningActionCount(), 1) << "and squashes";
  EXPECT_NE(lower->actionByTag(Park::kDropInTag), nullptr) << "the other drops on";
  EXPECT_EQ(park.pickedFrom(), park.spot(kHigher)) << "its way home is its spot";
  const Vec2 caught = higher->position();
  // Long enough for the rest of both drop-ins: had the held piece's one gone on, it would have
  // moved from where it was caught.
  b.d.advance(0.5);
  EXPECT_EQ(higher->position(), caught) << "no fight with the finger";
  EXPECT_FLOAT_EQ(higher->scaleX(), 1) << "the squash ran to its end";
  EXPECT_EQ(lower->position(), park.spot(kLower)) << "landed";
  f.glide(fingerFor({300, 450}));
  EXPECT_EQ(higher->position(), Vec2(300, 450));
  f.up();
  b.d.advance(0.3);
  EXPECT_EQ(higher->position(), park.spot(kHigher)) << "home on its spot, not in mid-air";
}

TEST(ParkGrab, QuickTapsCannotShrinkAPiece) {
  Built b;
  b.landed();
  Park& park = *b.park;
  for (int i = 0; i < 6; ++i) {
    Finger(b.d).tap(park.spot(10));
    EXPECT_FLOAT_EQ(park.item(10)->scaleX(), 1) << "tap " << i;
    EXPECT_FLOAT_EQ(park.item(10)->scaleY(), 1) << "tap " << i;
    // Just over the 0.25 s without touch, so each tap comes almost as early as the park accepts
    // one. Any scale lost per tap would add up over the six.
    b.d.advance(0.26);
  }
  b.d.advance(0.5);
  EXPECT_FLOAT_EQ(park.item(10)->scaleX(), 1);
  EXPECT_EQ(park.item(10)->position(), park.spot(10));
}

TEST(ParkGrab, TheHintGoesAtTheFirstGrabAndNeverComesBack) {
  Built b;
  b.landed();
  Park& park = *b.park;
  EXPECT_EQ(Ph3_hint->hand->opacity(), 255);
  Finger f(b.d);
  f.down(park.spot(6));
  EXPECT_EQ(Ph3_hint->hand->opacity(), 0);
  EXPECT_EQ(Ph3_hint->hand->position(), HintAnimation::kHidden);
  f.up();
  // Neither three idle seconds after a wrong release nor, below, a placed piece may bring the hand
  // back.
  b.d.advance(3.0);
  EXPECT_EQ(Ph3_hint->hand->opacity(), 0);
  binPiece(b.d, park, 6);
  EXPECT_EQ(Ph3_hint->hand->position(), HintAnimation::kHidden);
}

// --- the input rules of every level --------------------------------------------------------------

TEST(ParkInput, OtherFingersNeitherTakeMoveNorDropTheHeldPiece) {
  Built b;
  b.landed();
  Park& park = *b.park;
  Finger first(b.d, 0), second(b.d, 1);
  first.down(park.spot(2));
  first.glide(fingerFor({460, 300}), 2);
  second.down(park.spot(3));
  EXPECT_EQ(park.held(), 2);
  EXPECT_EQ(park.item(3)->localZOrder(), 1) << "not squashed or raised";
  // The second finger goes to the mouth of piece 2's own bin: if the park followed it, or took its
  // release for the holder's, piece 2 would be placed here.
  second.glide(dropFinger(park, 0), 3);
  EXPECT_EQ(park.item(2)->position(), Vec2(460, 300)) << "follows the first finger only";
  second.up();
  EXPECT_EQ(park.held(), 2) << "still held";
  first.glide(dropFinger(park, 0));
  first.up();
  EXPECT_TRUE(park.isPlaced(2));
  EXPECT_FALSE(park.isPlaced(3));
}

TEST(ParkInput, ACancelIsAReleaseWhereTheFingerWas) {
  for (bool overItsBin : {true, false}) {
    Built b;
    b.landed();
    Park& park = *b.park;
    Finger f(b.d);
    f.down(park.spot(11));
    f.glide(overItsBin ? dropFinger(park, 0) : fingerFor({700, 400}));
    f.cancel();
    EXPECT_EQ(park.held(), 0);
    EXPECT_EQ(park.isPlaced(11), overItsBin);
    b.d.advance(0.3);
    if (!overItsBin) {
      EXPECT_EQ(park.item(11)->position(), park.spot(11));
    }
  }
}

TEST(ParkInput, TheBackKeyDoesNothing) {
  Built b;
  b.landed();
  // The instruction voice began before this, so it is not in the log and any sound found below
  // would come from the key.
  b.d.clearEvents();
  b.d.backKey();
  b.d.advance(1.0);
  EXPECT_EQ(b.d.layerClass(), "phase_3_clean_view");
  EXPECT_TRUE(b.d.soundsPlayed().empty());
  EXPECT_TRUE(b.d.events("transition").empty());
}

TEST(ParkInput, AfterTheLevelPressNothingOfTheParkSoundsOrComesBack) {
  Built b;
  // Touch comes on at 1.0 s, when piece 1 has just landed; the later drop-ins and the hint at 1.5
  // s are still pending, so the press has something to stop.
  b.until(1.1);   // touch on; pieces still dropping, the hint about to start
  Park& park = *b.park;
  Finger holding(b.d, 0);
  holding.down(park.spot(1));   // piece 1 has landed
  ASSERT_EQ(park.held(), 1);
  const auto sounds = testsupport::soundsAfterPress(
      b.d,
      [&] {
        Finger(b.d, 1).tap(kLevelButton);   // another finger may still press Level
        // Let go after the Level press, with the piece outside its bin: normally this would play a
        // wrong voice and bring touch back after 0.25 s, well within the 0.45 s watched.
        holding.up();
      },
      0.45);   // the press springs back for 0.5 s; the park is there until then
  EXPECT_EQ(sounds, std::vector<std::string>{"Other button.mp3"}) << "no voice, no wrong voice";
  EXPECT_FALSE(park.sceneInput().touch->isEnabled()) << "a release's timer brings nothing back";
  // 0.45 + 0.1 s takes the clock past the 0.5 s spring, after which the fade starts.
  b.d.advance(0.1);
  EXPECT_EQ(b.d.events("transition").back().details, "fade 0.1 LevelScreen");
}

}  // namespace
}  // namespace park_test
