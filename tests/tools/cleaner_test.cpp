// The tool cleaner as a child meets it: the spray loop's life, a tool let go and taken again, the
// bottle's glide that keeps both tools out of reach, the rub sound's spacing, a second finger and
// a cancelled touch, and the hand-over that removes the layer from inside its own veil.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/render/sprite.h"
#include "tests/tools/scene_fixture.h"

namespace tools_test {
namespace {

// Clock times of the logged plays of one file, oldest first, so size() counts the plays and back()
// is the latest. The field count is checked first because fields[2] is read.
std::vector<double> playTimes(const eng::testing::Driver& d, const std::string& file) {
  std::vector<double> out;
  for (const auto& e : d.events("sound"))
    if (e.fields.size() >= 3 && e.fields[0] == "play" && e.fields[2] == file) out.push_back(e.time);
  return out;
}

// Follows the loop by its audio id, not its file name: both spray stages play "spray new.mp3", and
// only the id tells the scissors' loop from the comb's.
TEST(CleanerSprayLoop, PlaysFromTheBuildAndFromTheCombsStartUntilEachSprayStageEnds) {
  Built<Phase3_Jigsaw> wall;
  Phase3_ToolCleanerView* cleaner = toCleaner(wall);
  ASSERT_NE(cleaner, nullptr);
  const uint32_t first = cleaner->sprayLoop();
  EXPECT_TRUE(eng::Audio::get().isPlaying(first)) << "held or not";
  // A stroke let go half-way: the loop plays on.
  Finger f(wall.d);
  f.down(kTowelRest);
  // The negated kCleanerSpray shifts the finger so that the spray, not the finger itself, passes
  // over the points. Twenty points leave the stage unfinished.
  f.visitAll(Phase3_ToolCleanerView::scissorsPoints().first(20), Vec2() - kCleanerSpray);
  f.up();
  wall.d.advance(0.6);
  EXPECT_TRUE(eng::Audio::get().isPlaying(first));
  sprayCleaner(wall.d, Phase3_ToolCleanerView::scissorsPoints());
  EXPECT_FALSE(eng::Audio::get().isPlaying(first));
  wall.d.advance(2.3);
  wipeCleaner(wall.d, Phase3_ToolCleanerView::scissorsPoints());
  // The single play is the start of the scissors' loop; a second one would mean that the towel
  // stage had started a loop of its own.
  EXPECT_EQ(playTimes(wall.d, "spray new.mp3").size(), 1u) << "none during the towel";
  wall.d.advance(1.6);
  const uint32_t second = cleaner->sprayLoop();
  EXPECT_NE(second, first);
  EXPECT_TRUE(eng::Audio::get().isPlaying(second));
  wall.d.advance(0.7);
  sprayCleaner(wall.d, Phase3_ToolCleanerView::combPoints());
  EXPECT_FALSE(eng::Audio::get().isPlaying(second));
  EXPECT_EQ(playTimes(wall.d, "towel RUB.mp3").empty(), false) << "the scissors' towel rubbed";
}

TEST(CleanerTools, LetGoTheToolGlidesBackKeepsItsCountAndBlocksBothTools) {
  Built<Phase3_Jigsaw> wall;
  Phase3_ToolCleanerView* cleaner = toCleaner(wall);
  Finger f(wall.d);
  f.down(kTowelRest);
  EXPECT_TRUE(cleaner->isDragging());
  EXPECT_FALSE(wall.view->buttons().level->isVisible()) << "the wall's buttons hide";
  f.visitAll(Phase3_ToolCleanerView::scissorsPoints().first(30), Vec2() - kCleanerSpray);
  const int hits = cleaner->hits();
  EXPECT_GT(hits, 0);
  // Guards the premise: with enough hits the spray stage would be over, and letting go would no
  // longer be a plain release.
  EXPECT_LT(hits, Phase3_ToolCleanerView::kScissorsNeeded);
  f.up();
  EXPECT_TRUE(wall.view->buttons().level->isVisible());
  EXPECT_EQ(cleaner->heldToolNow(), Phase3_ToolCleanerView::kNothing);
  // While the bottle glides home, neither it nor anything else is taken.
  wall.d.advance(0.2);
  // The position is read in mid-glide so that the press lands on the bottle itself; a refusal then
  // comes from the glide and not from a miss.
  const Vec2 gliding = cleaner->bottle().bottle->position();
  f.down(gliding);
  EXPECT_FALSE(cleaner->isDragging());
  f.up();
  // With the frames run by the press and the release, about 0.2 + 2/60 + 0.35 = 0.58 s have passed
  // since the bottle was let go.
  wall.d.advance(0.35);
  EXPECT_EQ(cleaner->bottle().bottle->position(), kTowelRest);
  EXPECT_EQ(cleaner->hits(), hits) << "what was counted stays counted";
  f.down(kTowelRest);
  EXPECT_TRUE(cleaner->isDragging());
  EXPECT_EQ(cleaner->heldToolNow(), Phase3_ToolCleanerView::kBottle);
}

TEST(CleanerTowel, RubsAtMostOncePerSevenTenthsOfASecondAndTheSprayNever) {
  Built<Phase3_Jigsaw> wall;
  toCleaner(wall);
  sprayCleaner(wall.d, Phase3_ToolCleanerView::scissorsPoints());
  EXPECT_TRUE(playTimes(wall.d, "towel RUB.mp3").empty());
  wall.d.advance(2.3);
  wipeCleaner(wall.d, Phase3_ToolCleanerView::scissorsPoints());
  const std::vector<double> rubs = playTimes(wall.d, "towel RUB.mp3");
  // With fewer than two rubs the loop below would compare nothing and the test would pass empty.
  ASSERT_GE(rubs.size(), 2u);
  // The 1e-6 allows for rounding in the clock: rubs at 1.0 and 1.7 s pass, rubs at 1.0 and 1.68 s
  // do not.
  for (size_t i = 1; i < rubs.size(); ++i) EXPECT_GE(rubs[i] - rubs[i - 1], 0.7 - 1e-6);
}

TEST(CleanerFingers, ASecondFingerNeitherMovesNorDropsTheTool) {
  Built<Phase3_Jigsaw> wall;
  Phase3_ToolCleanerView* cleaner = toCleaner(wall);
  Finger spray(wall.d, 0), other(wall.d, 1);
  spray.down(kTowelRest);
  spray.move(kTowelRest + Vec2(-30, -20));
  const Vec2 held = cleaner->bottle().bottle->position();
  other.down({200, 600});
  other.glide({100, 650}, 3);
  other.up();
  EXPECT_TRUE(cleaner->isDragging());
  EXPECT_TRUE(near(cleaner->bottle().bottle->position(), held));
  // The first finger must still carry the bottle after the other has ended. Gripped exactly at its
  // rest point, the bottle stands where the finger is.
  spray.move(kTowelRest + Vec2(-60, -20));
  EXPECT_TRUE(near(cleaner->bottle().bottle->position(), kTowelRest + Vec2(-60, -20)));
}

TEST(CleanerFingers, ACancelledTouchLeavesTheToolHeldAndTheNextTouchCarriesItOn) {
  Built<Phase3_Jigsaw> wall;
  Phase3_ToolCleanerView* cleaner = toCleaner(wall);
  Finger spray(wall.d, 0);
  spray.down(kTowelRest);
  spray.move(kTowelRest + Vec2(-40, 0));
  spray.cancel();
  // Longer than the 0.55 s in which a released bottle gets home, so a cancel treated as a release
  // would show here.
  wall.d.advance(0.6);
  EXPECT_TRUE(cleaner->isDragging()) << "no handling for a cancel";
  EXPECT_TRUE(near(cleaner->bottle().bottle->position(), kTowelRest + Vec2(-40, 0)));
  EXPECT_FALSE(wall.view->buttons().level->isVisible());
  // The next touch, anywhere, carries the bottle on and lets it go.
  Finger next(wall.d, 3);
  // Finger 3 never gripped the bottle and comes down far from it, so the hold depends on neither
  // the finger's id nor where it touches.
  next.down({300, 100});
  next.move({320, 100});
  EXPECT_EQ(cleaner->bottle().bottle->runningActionCount(), 0);
  // The offset dates from the grip at kTowelRest. One taken afresh at (300, 100) would have moved
  // the bottle by just 20 from where the cancel left it.
  EXPECT_TRUE(near(cleaner->bottle().bottle->position(), Vec2(320, 100))) << "the first grip's offset, 0";
  next.up();
  EXPECT_FALSE(cleaner->isDragging());
  EXPECT_TRUE(wall.view->buttons().level->isVisible());
  wall.d.advance(0.55);
  EXPECT_EQ(cleaner->bottle().bottle->position(), kTowelRest);
}

TEST(CleanerHandOver, TheLayerRemovesItselfInsideItsVeilAndTheWallTakesOver) {
  Built<Phase3_Jigsaw> wall;
  toCleaner(wall);
  // Three stages (scissors sprayed and wiped, comb sprayed) leave the comb's wiping as the last,
  // which the test plays itself to time the hand-over.
  playCleanerStages(wall.d, 3);
  wall.d.advance(2.3);
  Phase3_ToolCleanerView* cleaner = wall.view->cleaner();
  ASSERT_NE(cleaner, nullptr);
  const double from = wall.d.time();
  wipeCleaner(wall.d, Phase3_ToolCleanerView::combPoints());
  EXPECT_EQ(cleaner->heldToolNow(), Phase3_ToolCleanerView::kHandOver);
  // The latest "particle 1.mp3" marks the end of the wiping and is the zero for the times below;
  // the check against `from` rules out a play from an earlier stage.
  const double end = playTimes(wall.d, "particle 1.mp3").back();
  ASSERT_GT(end, from);
  // Goes to 1.45 s after that sound, however long the wipe ran on: if the clock is already 0.1 s
  // past it, this advances 1.35 s.
  wall.d.advance(end + 1.45 - wall.d.time());
  ASSERT_EQ(wall.view->cleaner(), cleaner);
  EXPECT_GT(cleaner->veil()->opacity(), 200) << "nearly opaque: the hand-over comes at 1.5 s";
  while (wall.view->cleaner() && wall.d.time() - end < 2) wall.d.frames(1);
  // From here on `cleaner` points to a removed layer, so the checks go through the wall only. The
  // loop's 2 s cap makes a missing hand-over fail here instead of running forever.
  EXPECT_EQ(wall.view->cleaner(), nullptr);
  // Single frames find the removal to within a frame or so; 2/60 allows two frames, about 0.033 s,
  // either way.
  EXPECT_NEAR(wall.d.time() - end, 1.5, 2.0 / 60);
  EXPECT_NEAR(playTimes(wall.d, "CAN YOU CLEAN THE SHELF .mp3").at(0) - end, 1.5, 2.0 / 60);
  EXPECT_EQ(wall.view->towel->position(), kTowelRest);
  EXPECT_TRUE(wall.view->buttons().level->isVisible());
  EXPECT_EQ(wall.view->veil()->opacity(), 0) << "the wall's own veil never closed";
  // Nothing of the layer's sequence runs on, and the shelf stage is live.
  wall.d.advance(1.0);
  EXPECT_TRUE(wall.view->sceneInput().touch->isEnabled());
  Finger f(wall.d);
  // The same point that gripped the cleaner's bottle now has to give the wall's towel, which shows
  // that touches reach the wall again.
  f.down(kTowelRest);
  EXPECT_EQ(wall.view->heldTool(), Phase3_Jigsaw::kTowel);
}

}  // namespace
}  // namespace tools_test
