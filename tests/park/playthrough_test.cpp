// Level 8 played from the level screen's eighth icon, by touches and frames only: the pieces
// drop in, the instruction voice and the hint hand, a wrong drop that sends a piece home, all
// twelve into their bins with their bursts and voices, the level end, and back to the level
// screen's second page through the advertisement and the 0.1 s fade.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "kit/HintAnimation.h"
#include "tests/park/park_play.h"

namespace park_test {
namespace {

TEST(ParkPlaythrough, FromTheLevelIconAllTwelveBinnedToThePulsingLevelButtonAndBack) {
  eng::testing::Driver d;
  std::vector<std::string> heard;   // every sound of the run, kept across clearEvents
  auto clearEvents = [&] {
    for (const std::string& f : d.soundsPlayed()) heard.push_back(f);
    d.clearEvents();
  };
  const double built = testsupport::openLevel(d, 8);
  ASSERT_GT(built, 0);
  EXPECT_EQ(d.events("transition").back().details, "iris 1 phase_3_clean_view");
  EXPECT_EQ(d.analytics().back(), "Snugloft :: phase_3_clean_view");
  EXPECT_EQ(nextPrevCount, 1);
  auto* park = dynamic_cast<Park*>(d.layer());
  ASSERT_NE(park, nullptr);
  EXPECT_FLOAT_EQ(park->scaleX(), 0.8f);

  // --- the opening: touch and the instruction voice at 1 s, the hint at 1.5 s, all down at 2.1 s
  while (!park->sceneInput().touch->isEnabled()) d.frames(1);
  EXPECT_NEAR(d.time() - built, 1.0, kFrame + 1e-6);
  EXPECT_TRUE(park->sceneInput().key->isEnabled());
  d.frames(1);
  EXPECT_TRUE(d.played(Park::kInstructionVocal));
  testsupport::shotForEyes(d, "park-1-dropping-in");
  while (d.time() - built < 1.5 - 1e-6) d.frames(1);
  EXPECT_EQ(Ph3_hint->hand->position(), park->spot(2) + Vec2(50, -65)) << "by piece 2";
  EXPECT_EQ(Ph3_hint->hand->opacity(), 255) << "from 1.5 s on";
  while (d.time() - built < 2.2) d.frames(1);
  for (int n = 1; n <= Park::kItems; ++n)
    EXPECT_EQ(park->item(n)->position(), park->spot(n)) << "piece " << n << " has landed";
  testsupport::shotForEyes(d, "park-2-start");

  // --- a piece let go outside its bin goes home with a wrong voice --------------------------------
  d.advance(5.0);   // past the instruction voice's 5.66 s
  clearEvents();
  dragPiece(d, *park, 7, dropFinger(*park, 0));   // a can over the left bin
  EXPECT_TRUE(park->binIcon(0)->isVisible());
  Finger(d).up();
  EXPECT_EQ(park->placed(), 0);
  d.advance(0.3);
  EXPECT_EQ(park->item(7)->position(), park->spot(7));
  int wrongs = 0;
  for (const std::string& f : d.soundsPlayed()) wrongs += isWrong(f);
  EXPECT_EQ(wrongs, 1);
  d.advance(2.0);

  // --- all twelve into their bins --------------------------------------------------------------
  int praises = 0;
  for (int n = 1; n <= Park::kItems; ++n) {
    clearEvents();
    binPiece(d, *park, n);
    EXPECT_TRUE(park->isPlaced(n)) << "piece " << n;
    EXPECT_EQ(park->item(n)->scaleX(), 0) << "swallowed by its bin";
    EXPECT_EQ(park->item(n)->position(), Park::kBins[Park::binOf(n)].placed);
    EXPECT_EQ(testsupport::timesPlayed(d, "particleSound.mp3"), 1) << "piece " << n << "'s burst";
    for (const std::string& f : d.soundsPlayed()) praises += isPraise(f);
    if (n == 11) testsupport::shotForEyes(d, "park-3-eleven-binned");
  }
  EXPECT_EQ(park->placed(), Park::kItems);
  EXPECT_GE(praises, 3) << "a praise at least every 2 s";
  EXPECT_LT(praises, Park::kItems) << "none while another voice is busy";
  EXPECT_TRUE(d.played("PARTICLE.mp3"));
  EXPECT_NE(d.findPicture("MainPhaseCompleteParticle.plist"), nullptr);
  d.advance(1.0);
  EXPECT_GT(park->level()->runningActionCount(), 0) << "the Level button pulses";
  testsupport::shotForEyes(d, "park-4-end");

  // The voices in order: the instruction, the wrong voice, then praise only.
  clearEvents();
  std::vector<std::string> voices;
  for (const std::string& f : heard)
    if (f == Park::kInstructionVocal || isPraise(f) || isWrong(f)) voices.push_back(f);
  ASSERT_GE(voices.size(), 5u);
  EXPECT_EQ(voices[0], Park::kInstructionVocal);
  EXPECT_TRUE(isWrong(voices[1])) << voices[1];
  EXPECT_TRUE(std::all_of(voices.begin() + 2, voices.end(), isPraise));

  // --- the Level button: the advertisement, then the 0.1 s fade to the second page --------------
  Finger level(d);
  level.down(kLevelButton);
  EXPECT_EQ(d.soundsPlayed().front(), "Other button.mp3");
  EXPECT_LT(park->level()->scaleX(), 0.9f) << "jumps to 0.7 and springs back";
  level.up();
  d.advance(0.5);
  ASSERT_FALSE(d.events("transition").empty());
  EXPECT_EQ(d.events("transition").back().details, "fade 0.1 LevelScreen");
  EXPECT_EQ(d.hostMethods().front(), "showInterstitialAd");
  d.advance(0.2);
  EXPECT_EQ(d.layerClass(), "LevelScreen");
  EXPECT_EQ(nextPrevCount, 1);
  EXPECT_EQ(d.analytics(), std::vector<std::string>{"Snugloft :: LevelScreen"});
}

}  // namespace
}  // namespace park_test
