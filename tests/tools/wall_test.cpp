// The tool wall as a child meets it: where a drop is judged (100 above the finger, against the
// ring's pulsing box), wrong outlines and taps that change nothing, what a cancelled touch does
// to a drag, the towel's end, the back key, and the Level button before the opening voice.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/director.h"
#include "engine/input/input.h"
#include "engine/render/sprite.h"
#include "tests/tools/scene_fixture.h"

namespace tools_test {
namespace {

int count(const eng::testing::Driver& d, const std::string& file) {
  const auto sounds = d.soundsPlayed();
  return int(std::count(sounds.begin(), sounds.end(), file));
}

// --- drops -----------------------------------------------------------------------------------------

struct DropCase {
  const char* name;
  double startAt;    // seconds after the build: the ring is small until 1.5 s, near 1.3 at 6.25 s
  int tool;
  int outline;       // the outline whose place the finger heads for
  Vec2 fingerShift;  // from that outline's place, where the finger comes up
  bool placed;
};

class WallDrop : public testing::TestWithParam<DropCase> {};

TEST_P(WallDrop, TheToolIsJudgedWhereItIsDrawnAgainstItsOwnRing) {
  const DropCase& c = GetParam();
  Built<Phase3_Jigsaw> wall;
  wall.d.advance(c.startAt - wall.elapsed());
  Finger f(wall.d);
  f.down(kFloor[c.tool]);
  EXPECT_EQ(wall.view->heldTool(), c.tool);
  f.glide(kOutlines[c.outline] + c.fingerShift);
  EXPECT_TRUE(near(wall.view->toolPicture(c.tool)->position(), f.at() + kToolLift)) << "100 above the finger";
  wall.d.clearEvents();
  f.up();
  wall.d.advance(0.6);
  eng::Sprite* shadow = wall.view->toolShadow(c.tool);
  EXPECT_TRUE(shadow->isVisible());
  EXPECT_FALSE(wall.view->toolPicture(c.tool)->isVisible());
  EXPECT_TRUE(wall.view->buttons().level->isVisible());
  if (c.placed) {
    EXPECT_EQ(shadow->position(), kOutlines[c.tool]) << "it hangs on its outline";
    EXPECT_FALSE(wall.view->hintRing(c.tool)->isVisible());
    EXPECT_EQ(shadow->runningActionCount(), 0) << "its pulse stopped";
    EXPECT_EQ(count(wall.d, "put sound.mp3"), 1);
    EXPECT_EQ(count(wall.d, "particle 1.mp3"), 1);
    // A placed tool cannot be taken again.
    wall.d.clearEvents();
    Finger(wall.d).down(kOutlines[c.tool]);
    EXPECT_FALSE(wall.view->isDragging());
    EXPECT_TRUE(wall.d.soundsPlayed().empty());
    return;
  }
  EXPECT_EQ(shadow->position(), kFloor[c.tool]) << "back where it was taken";
  EXPECT_TRUE(wall.view->hintRing(c.tool)->isVisible());
  EXPECT_TRUE(wall.view->hintRing(c.outline)->isVisible());
  EXPECT_GT(wall.view->hintRing(c.outline)->runningActionCount(), 0) << "the other ring pulses on";
  EXPECT_EQ(count(wall.d, "put sound.mp3") + count(wall.d, "particle 1.mp3"), 0) << "a miss is silent";
  // It can be taken again.
  Finger(wall.d).down(kFloor[c.tool]);
  EXPECT_EQ(wall.view->heldTool(), c.tool);
  EXPECT_TRUE(wall.view->isDragging());
}

INSTANTIATE_TEST_SUITE_P(
    Drops, WallDrop,
    testing::Values(
        DropCase{"FingerBelowItsOutline", 1.1, 0, 0, -kToolLift, true},
        DropCase{"FingerOnItsOutline", 1.1, 0, 0, {0, 0}, false},
        DropCase{"ScissorsOnTheWaterSprayOutline", 1.1, 2, 3, -kToolLift, false},
        DropCase{"TapWithoutMoving", 1.1, 4, 4, kFloor[4] - kOutlines[4], false},
        // 55 off the outline: outside the ring at its smallest (0.9: 45 each way), inside it
        // near its largest (1.3: 65 each way).
        DropCase{"FiftyFiveOffTheSmallRing", 1.1, 5, 5, Vec2(0, 55) - kToolLift, false},
        DropCase{"FiftyFiveOffTheGrownRing", 6.25, 5, 5, Vec2(0, 55) - kToolLift, true}),
    [](const testing::TestParamInfo<DropCase>& i) { return std::string(i.param.name); });

TEST(WallTools, TheSixthDropStartsTheVeilOnceAndCountsOnlyItsOwnRings) {
  Built<Phase3_Jigsaw> wall;
  wall.d.advance(1.1);
  for (int i = 0; i < 5; ++i) placeTool(wall.d, i);
  wall.d.advance(2.0);
  EXPECT_EQ(wall.view->veil()->runningActionCount(), 0) << "five of six: no veil";
  placeTool(wall.d, 5);
  EXPECT_FALSE(wall.view->sceneInput().touch->isEnabled());
  EXPECT_EQ(wall.view->veil()->runningActionCount(), 1);
  wall.d.advance(1.45);
  EXPECT_EQ(wall.view->cleaner(), nullptr);
  wall.d.advance(0.1);
  ASSERT_NE(wall.view->cleaner(), nullptr);
  for (int i = 0; i < 6; ++i) EXPECT_FALSE(wall.view->toolOutline(i)->isVisible());
}

// --- cancelled touches (a cancel ends a drag as a miss) ---------------------------------------

TEST(WallCancel, ACancelledToolDragIsAMissEvenOverItsRing) {
  Built<Phase3_Jigsaw> wall;
  wall.d.advance(1.6);   // after the opening voice
  Finger f(wall.d);
  f.down(kFloor[1]);
  f.glide(kOutlines[1] - kToolLift);
  EXPECT_FALSE(wall.view->buttons().level->isVisible());
  wall.d.clearEvents();
  f.cancel();
  EXPECT_FALSE(wall.view->isDragging());
  EXPECT_TRUE(wall.view->buttons().level->isVisible());
  wall.d.advance(0.55);
  EXPECT_EQ(wall.view->toolShadow(1)->position(), kFloor[1]);
  EXPECT_TRUE(wall.view->toolShadow(1)->isVisible());
  EXPECT_TRUE(wall.view->hintRing(1)->isVisible());
  EXPECT_TRUE(wall.d.soundsPlayed().empty());
  // The next touch is claimed: the tool is taken again and placed.
  placeTool(wall.d, 1);
  wall.d.advance(0.6);
  EXPECT_EQ(wall.view->toolShadow(1)->position(), kOutlines[1]);
}

TEST(WallCancel, ACancelledTowelGoesBackToItsRestAndCanBeTakenAgain) {
  Built<Phase3_Jigsaw> wall;
  toShelf(wall);
  ASSERT_EQ(wall.view->towel->position(), kTowelRest);
  Finger f(wall.d);
  f.down(kTowelRest);
  EXPECT_EQ(wall.view->heldTool(), Phase3_Jigsaw::kTowel);
  f.glide(Vec2(300, 330), 4);
  f.cancel();
  EXPECT_FALSE(wall.view->isDragging());
  EXPECT_EQ(wall.view->heldTool(), 0);
  EXPECT_TRUE(wall.view->buttons().level->isVisible());
  wall.d.advance(0.55);
  EXPECT_EQ(wall.view->towel->position(), kTowelRest);
  f.down(kTowelRest);
  EXPECT_EQ(wall.view->heldTool(), Phase3_Jigsaw::kTowel);
  // The hits before the cancel stay counted.
  EXPECT_GT(wall.view->shelfHits(), 0);
}

TEST(WallCancel, TheShelfsOwnSwitchOffLeavesItsEndAsItIs) {
  Built<Phase3_Jigsaw> wall;
  toShelf(wall);
  Finger f(wall.d);
  f.down(kTowelRest);
  f.visitAll(Phase3_Jigsaw::shelfPoints(), Vec2() - kShelfLift, [&] { return wall.view->isDragging(); });
  ASSERT_GE(wall.view->shelfHits(), Phase3_Jigsaw::kShelfNeeded);
  // The claim the scene cut itself, then the host's cancel of that finger: nothing changes.
  f.cancel();
  wall.d.advance(1.1);
  EXPECT_TRUE(wall.view->buttons().level->isVisible());
  EXPECT_NEAR(wall.view->towel->position().x, kTowelRest.x + 512, 1e-3) << "off to the right";
  wall.d.advance(2.5);
  int fades = 0;
  for (const auto& e : wall.d.events("transition")) fades += e.details == "fade 1 Phase3_BulbView";
  EXPECT_EQ(fades, 1);
}

TEST(WallCancel, ASecondFingerOnLevelDuringADragMakesOneSceneChange) {
  Built<Phase3_Jigsaw> wall;
  wall.d.advance(1.1);
  Finger tool(wall.d, 0);
  tool.down(kFloor[3]);
  tool.glide(kOutlines[3] - kToolLift, 3);
  wall.d.clearEvents();
  Finger(wall.d, 1).down(kLevelButton);
  EXPECT_EQ(wall.d.soundsPlayed(), std::vector<std::string>{"Other button.mp3"});
  tool.glide(kFloor[3], 3);   // no longer received
  tool.cancel();
  tool.up();
  wall.d.advance(0.8);
  std::vector<std::string> changes;
  for (const auto& e : wall.d.events("transition")) changes.push_back(e.details);
  EXPECT_EQ(changes, std::vector<std::string>{"fade 0.1 LevelScreen"});
  EXPECT_EQ(wall.d.soundsPlayed(), std::vector<std::string>{"Other button.mp3"});
}

// --- the towel's end and the other touches -----------------------------------------------------

TEST(WallTowel, ItsEndShowsTheButtonsAndJudgesNoTool) {
  Built<Phase3_Jigsaw> wall;
  toShelf(wall);
  Finger f(wall.d);
  f.down(kTowelRest);
  EXPECT_FALSE(wall.view->buttons().level->isVisible());
  f.glide(kOutlines[2], 4);   // over a wall outline
  wall.d.clearEvents();
  f.up();
  EXPECT_TRUE(wall.view->buttons().level->isVisible());
  EXPECT_EQ(wall.view->heldTool(), 0);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(wall.view->toolShadow(i)->position(), kOutlines[i]);
  EXPECT_TRUE(wall.d.soundsPlayed().empty());
  wall.d.advance(0.55);
  EXPECT_EQ(wall.view->towel->position(), kTowelRest);
}

TEST(WallKeys, TheBackKeyDoesNothingAndLevelBeforeTheVoiceSilencesIt) {
  Built<Phase3_Jigsaw> wall;
  wall.d.advance(1.1);
  wall.d.backKey();
  EXPECT_EQ(wall.d.layerClass(), "Phase3_Jigsaw");
  EXPECT_TRUE(wall.d.soundsPlayed().empty());
  Finger(wall.d).down(kLevelButton);
  Finger(wall.d).up(kLevelButton);
  Finger(wall.d, 1).down(kFloor[0]);   // input is off: nothing is taken
  EXPECT_FALSE(wall.view->isDragging());
  wall.d.advance(0.6);
  EXPECT_EQ(wall.d.soundsPlayed(), std::vector<std::string>{"Other button.mp3"})
      << "the opening voice at 1.5 s never comes";
  const auto hosts = wall.d.hostMethods();
  EXPECT_NE(std::find(hosts.begin(), hosts.end(), "showInterstitialAd"), hosts.end());
}

}  // namespace
}  // namespace tools_test
