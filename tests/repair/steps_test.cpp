// The room's repairs one by one, as a child meets them: the bed in either order, the lamps and
// their wire puzzles, the gas gauge's green zone, the wall's cracks and colours, and the tools
// that land on the window and the frame.
#include <gtest/gtest.h>

#include "engine/render/label.h"
#include "engine/render/particles.h"
#include "engine/render/sprite.h"
#include "engine/ui/menu.h"
#include "tests/repair/repair_play.h"

namespace repair_test {
namespace {

// --- step 1: the bed -----------------------------------------------------------------------------------

TEST(RepairBed, EitherPartFirstMendsTheBedAndRecordsTheStep) {
  for (bool backFirst : {true, false}) {
    Room r;
    hammerBed(r.p, !backFirst);
    EXPECT_EQ(phase3_work_done_pro[1], 0) << "one part is not the bed";
    EXPECT_EQ(r.room->toolButton(Phase3::kHammer)->opacity(), 255);
    hammerBed(r.p, backFirst);
    EXPECT_EQ(phase3_work_done_pro[1], 1) << backFirst;
    EXPECT_EQ(r.room->toolButton(Phase3::kHammer)->opacity(), 150);
    EXPECT_TRUE(r.room->toolLocked(Phase3::kHammer));
    EXPECT_NE(r.d.findPicture("Phase3_full_back-part.png"), nullptr);
    EXPECT_NE(r.d.findPicture("Phase3_full_front-part.png"), nullptr);
    EXPECT_NE(r.d.findPicture("Phase3_sadow1.png"), nullptr);
    EXPECT_EQ(praiseCount(r.d), 2);
    EXPECT_EQ(burstCount(r.d), 2);
    EXPECT_EQ(countPlayed(r.d, "REPAIR IT CAREFULLY .mp3"), 1) << "once a visit";
  }
}

// The hammer swings on the part for a second (three hammer sounds), and a part hammered once
// is never hit again: the front's marker is parked for good, the back's target too.
TEST(RepairBed, AHammeredPartCannotBeHitAgain) {
  for (bool front : {true, false}) {
    Room r;
    hammerBed(r.p, front);
    EXPECT_EQ(countPlayed(r.d, "hammer.mp3") >= 3, true);
    r.d.clearEvents();
    r.d.advance(2.0);   // the marker's bob would have brought it back by now
    r.p.takeAlong(Phase3::kHammer, front ? kToBedFront : kToBedBack);
    EXPECT_FALSE(r.d.played("hammer.mp3")) << front;
    EXPECT_TRUE(r.room->toolDragging(Phase3::kHammer));
    r.p.up(front ? kToBedFront.back() : kToBedBack.back());
    EXPECT_EQ(r.room->toolButton(Phase3::kHammer)->scaleX(), 1) << "back in the panel";
  }
}

TEST(RepairBed, TheHammerCannotBeTakenWhileItSwings) {
  Room r;
  r.p.takeAlong(Phase3::kHammer, kToBedBack);
  r.p.up(kToBedBack.back());
  const eng::Vec2 swinging = r.room->toolSprite(Phase3::kHammer)->position();
  r.d.advance(0.3);
  r.p.down(swinging + eng::Vec2(0, 60));
  EXPECT_FALSE(r.room->toolActive(Phase3::kHammer));
  r.p.up(swinging + eng::Vec2(0, 60));
}

// --- step 2: the lamps ------------------------------------------------------------------------------------

eng::Vec2 lastBurst(const eng::testing::Driver& d) {
  auto bursts = d.findAll([](eng::Node* n) { return n->resourceName() == "eventPartical1.plist"; });
  return bursts.empty() ? eng::Vec2(-1, -1) : bursts.back()->position();
}

// Whichever lamp is mended last, both show lit, one praise plays and the burst shows at lamp 1.
TEST(RepairLamps, TheSecondLampLightsBothWithOnePraiseAndTheBurstAtLampOne) {
  for (int first : {0, 1}) {
    Room r;
    bulbOnLamp(r.p, first);
    joinAllWires(r.p);
    r.d.advance(0.3);
    EXPECT_EQ(r.room->lampSprite(first)->pictureName(), "Phase3_bulb-on.png");
    EXPECT_EQ(r.room->lampSprite(1 - first)->pictureName(), "Phase3_bulb-off.png");
    EXPECT_EQ(phase3_work_done_pro[2], 0);
    r.d.clearEvents();
    bulbOnLamp(r.p, 1 - first);
    joinAllWires(r.p);
    r.d.advance(0.3);
    for (int lamp : {0, 1}) EXPECT_EQ(r.room->lampSprite(lamp)->pictureName(), "Phase3_bulb-on.png");
    EXPECT_EQ(phase3_work_done_pro[2], 1);
    EXPECT_EQ(praiseCount(r.d), 1) << first;
    EXPECT_EQ(lastBurst(r.d), eng::Vec2(285, 525)) << first;
    EXPECT_EQ(r.room->toolButton(Phase3::kBulb)->opacity(), 150);
    EXPECT_FALSE(isPopupopen);
  }
}

TEST(RepairLamps, ALitLampTakesTheToolAgainAndOpensItsPuzzleAgain) {
  Room r;
  bulbOnLamp(r.p, 0);
  joinAllWires(r.p);
  r.d.clearEvents();
  bulbOnLamp(r.p, 0);
  EXPECT_NE(r.p.wirePuzzle(), nullptr);
  EXPECT_TRUE(r.d.played("JOIN THE WIRES PROPERLY .mp3"));
  EXPECT_EQ(r.room->lampTargeted(0), 1);
  EXPECT_EQ(r.room->lampTargeted(1), 0);
}

// A lamp whose puzzle was closed unfinished stays targeted: the other lamp's puzzle lights both.
TEST(RepairLamps, APuzzleClosedUnfinishedLeavesItsLampTargeted) {
  Room r;
  bulbOnLamp(r.p, 0);
  dragEnd(r.p, 0, 3);
  r.p.tap(kWireClose);
  EXPECT_EQ(r.p.wirePuzzle(), nullptr);
  EXPECT_EQ(r.room->lampSprite(0)->pictureName(), "Phase3_bulb-off.png");
  EXPECT_FALSE(isPopupopen);
  bulbOnLamp(r.p, 1);
  joinAllWires(r.p);
  for (int lamp : {0, 1}) EXPECT_EQ(r.room->lampSprite(lamp)->pictureName(), "Phase3_bulb-on.png");
  EXPECT_EQ(phase3_work_done_pro[2], 1);
}

// --- step 3: the gas -------------------------------------------------------------------------------------

struct GasCase {
  int ticks;     // counted when the finger lifts
  bool filled;
  bool fireHeard;
};

TEST(RepairGas, OnlyAReleaseInTheGreenZoneFills) {
  const GasCase cases[] = {{61, false, false}, {62, true, false}, {80, true, false}, {81, false, true}};
  for (const GasCase& c : cases) {
    Room r;
    holdGas(r.p, c.ticks);
    ASSERT_EQ(r.room->gasCount(), c.ticks) << "one tick a frame at most";
    EXPECT_EQ(r.room->gasCountLabel()->text(), std::to_string(c.ticks));
    r.p.up(kGasOnInlet);
    r.d.advance(0.3);
    EXPECT_EQ(phase3_work_done_pro[3], c.filled ? 1 : 0) << c.ticks;
    EXPECT_EQ(r.d.played("fire.mp3"), c.fireHeard) << c.ticks;
    EXPECT_EQ(r.room->gasGauge()->scaleX(), 0) << c.ticks;
    EXPECT_EQ(r.d.findPicture("Phase3_Repair_ac.png") != nullptr, c.filled) << c.ticks;
    EXPECT_EQ(r.d.findPicture("Phase3_ac01.png") != nullptr, !c.filled) << c.ticks;
    EXPECT_EQ(r.room->toolButton(Phase3::kGas)->opacity(), c.filled ? 150 : 255) << c.ticks;
    EXPECT_EQ(r.room->toolButton(Phase3::kGas)->scaleX(), 1) << "the tool is back in the panel";
    EXPECT_EQ(praiseCount(r.d), c.filled ? 1 : 0) << c.ticks;
  }
}

// 0.02 s ticks: green after 62 (1.24 s, never a tick every second frame), red from 81.
TEST(RepairGas, TheGaugeTurnsGreenAfterOnePointTwoFourSeconds) {
  Room r;
  holdGas(r.p, 1);
  const double attached = r.d.time() - 1.0 / 60;
  EXPECT_EQ(r.room->gasGauge()->scaleX(), 1);
  EXPECT_TRUE(r.d.played("AC gas.mp3"));
  r.p.waitFor([&] { return r.room->gasCount() >= 62; });
  EXPECT_NEAR(r.d.time() - attached, 1.24, 1.5 / 60);
  EXPECT_EQ(r.room->gasGauge()->pictureName(), "Phase3_Ac_Popup2.png");
  r.p.waitFor([&] { return r.room->gasCount() >= 81; });
  EXPECT_EQ(r.room->gasGauge()->pictureName(), "Phase3_Ac_Popup3.png");
  EXPECT_TRUE(r.d.played("fire.mp3"));
}

// At 90 the gauge overflows: fire, the tool back in the panel a second later, nothing recorded.
TEST(RepairGas, AnOverfillBurnsAndGivesTheToolBack) {
  Room r;
  holdGas(r.p, 89);
  r.d.frames(2);
  EXPECT_EQ(r.room->gasCount(), 0);
  EXPECT_NE(r.d.findPicture("fire.plist"), nullptr);
  EXPECT_EQ(countPlayed(r.d, "fire.mp3"), 10) << "ticks 81 to 90";
  r.d.advance(1.1);
  EXPECT_EQ(r.room->toolButton(Phase3::kGas)->scaleX(), 1);
  EXPECT_EQ(r.room->gasGauge()->scaleX(), 0);
  r.p.up(kGasOnInlet);
  EXPECT_EQ(phase3_work_done_pro[3], 0);
}

// Once attached, any move out of green starts over, unless an earlier move's put-back has
// brought the inlet back under the nozzle: then it attaches again and keeps its count.
TEST(RepairGas, AMoveAfterTheAttachStartsOverUnlessTheInletIsBack) {
  {
    Room r;
    holdGas(r.p, 30);
    r.p.move(kGasOnInlet + eng::Vec2(1, 0));
    EXPECT_EQ(r.room->gasCount(), 0);
    EXPECT_EQ(r.room->gasGauge()->scaleX(), 0);
  }
  {
    Room r;
    r.p.tap(kToolButton[Phase3::kGas]);
    r.p.down(kGasGrip);
    r.p.move({900, 400});          // a move away: the inlet is put back 2 s later
    r.d.advance(1.0);
    r.p.move(kGasOnInlet);         // attach
    r.p.waitFor([&] { return r.room->gasCount() >= 55; });
    ASSERT_EQ(r.room->gasCount(), 55);
    r.p.move(kGasOnInlet + eng::Vec2(1, 0));   // the inlet is back under the nozzle
    EXPECT_EQ(r.room->gasCount(), 55);
    EXPECT_EQ(r.room->gasGauge()->scaleX(), 1);
    r.p.waitFor([&] { return r.room->gasCount() >= 70; });
    r.p.up(kGasOnInlet);
    EXPECT_EQ(phase3_work_done_pro[3], 1);
  }
}

TEST(RepairGas, LeftOfTwoFortyTheToolStaysAndTheGasFallsSilent) {
  Room r;
  holdGas(r.p, 20);
  const eng::Vec2 at = r.room->toolSprite(Phase3::kGas)->position();
  r.d.clearEvents();
  r.p.move({200, 500});
  EXPECT_EQ(r.room->toolSprite(Phase3::kGas)->position(), at);
  ASSERT_FALSE(r.d.events("sound").empty());
  EXPECT_EQ(r.d.events("sound").front().details, "stopall");
}

// The gas tool is picked by its button and grabbed by a touch on its picture beside the panel.
TEST(RepairGas, PickingDoesNotGrab) {
  Room r;
  r.p.tap(kToolButton[Phase3::kGas]);
  EXPECT_TRUE(r.d.played("FILL THE GAS IN THE AIR CONDITIONAR .mp3"));
  EXPECT_FALSE(r.room->toolActive(Phase3::kGas));
  EXPECT_EQ(r.room->toolSprite(Phase3::kGas)->scaleX(), 1) << "it waits beside the panel";
  r.p.down(kGasGrip);
  EXPECT_TRUE(r.room->toolActive(Phase3::kGas));
  EXPECT_NE(r.d.findPicture("Phase3_ac02.png"), nullptr);
  EXPECT_EQ(r.room->markerSprite(Phase3::kMarkerAc)->scaleX(), 1);
}

// --- step 4: the wall -----------------------------------------------------------------------------------

// 51 move events paint a crack invisible; the 52nd counts it, with its burst, and the brush then
// stays where it is when the finger lifts.
TEST(RepairWall, ACrackCountsOnItsFiftySecondMoveEvent) {
  Room r;
  r.p.takeAlong(Phase3::kBrush, {{700, 450}, {400, 380}});
  EXPECT_TRUE(r.d.played("LET'S COLOR THE WALLS .mp3"));
  paintOver(r.p, kLeftCrackFinger, 51);
  EXPECT_EQ(r.room->crackSprite(Phase3::kLeftCrack)->opacity(), 0);
  r.d.advance(0.2);
  EXPECT_EQ(burstCount(r.d), 0) << "not done at 51";
  paintOver(r.p, kLeftCrackFinger, 1);
  r.d.advance(0.2);
  EXPECT_EQ(burstCount(r.d), 1);
  EXPECT_EQ(r.room->crackSprite(Phase3::kMiddleCrack)->opacity(), 255);
  const eng::Vec2 at = r.room->toolSprite(Phase3::kBrush)->position();
  r.p.up(kLeftCrackFinger);
  EXPECT_EQ(r.room->toolSprite(Phase3::kBrush)->position(), at);
  EXPECT_EQ(r.room->toolSprite(Phase3::kBrush)->scaleX(), 1);
  EXPECT_EQ(phase3_work_done_pro[4], 0) << "the left crack alone is not the wall";
  // Grabbed again where it lies, it paints the middle crack and finishes the wall.
  r.p.down(kLeftCrackFinger);
  r.p.moveThrough({{500, 400}});
  paintOver(r.p, kMiddleCrackFinger, 52);
  EXPECT_EQ(phase3_work_done_pro[4], 1);
  EXPECT_EQ(r.room->toolButton(Phase3::kBrush)->opacity(), 150);
  EXPECT_TRUE(r.d.played("CHOOSE YOUR FAVORITE COLOR .mp3"));
  EXPECT_TRUE(r.room->colourPanelOpen());
  EXPECT_EQ(countPlayed(r.d, "LET'S COLOR THE WALLS .mp3"), 1);
}

// The painting sound starts at most once each 0.7 s however many move events come.
TEST(RepairWall, ThePaintingSoundIsThrottled) {
  Room r;
  r.p.takeAlong(Phase3::kBrush, {{700, 450}, {400, 380}});
  paintOver(r.p, kLeftCrackFinger, 50);   // 50 frames: 0.83 s
  EXPECT_EQ(countPlayed(r.d, "color paint.mp3"), 2);
}

TEST(RepairWall, ASwatchColoursTheWallASecondLaterOnce) {
  Room r;
  playWall(r.p, 0);
  r.d.clearEvents();
  r.p.tap(kSwatchPlace[2]);
  r.p.tap(kSwatchPlace[1]);   // during that second: nothing
  r.d.advance(0.85);
  EXPECT_FALSE(r.d.played("background change sparkle.mp3"));
  r.d.advance(0.3);
  EXPECT_EQ(countPlayed(r.d, "background change sparkle.mp3"), 1);
  EXPECT_EQ(praiseCount(r.d), 1);
  EXPECT_NE(r.d.findPicture("Phase3_bg_bg03.png"), nullptr);
  EXPECT_EQ(r.d.findPicture("Phase3_bg_bg02.png"), nullptr);
  EXPECT_FLOAT_EQ(r.room->swatchSprite(3)->scaleX(), 1) << "swells to 1.1 and comes back to 1";
  EXPECT_EQ(burstCount(r.d, "ToolCompleteParticle.plist"), 1);
}

TEST(RepairWall, TheColourArrowsShowTheOtherFourAndDimThemselves) {
  Room r;
  playWall(r.p, 0);
  r.d.clearEvents();
  r.p.tap(kColourRight);
  EXPECT_TRUE(r.d.played("Other button.mp3"));
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(r.room->swatchSprite(n)->scaleX(), n > 4 ? 1 : 0) << n;
  r.d.clearEvents();
  r.p.tap(kColourRight);   // dim now: silent, the same page
  EXPECT_FALSE(r.d.played("Other button.mp3"));
  EXPECT_EQ(r.room->swatchSprite(5)->scaleX(), 1);
  r.p.tap(kColourLeft);
  EXPECT_TRUE(r.d.played("Other button.mp3"));
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(r.room->swatchSprite(n)->scaleX(), n > 4 ? 0 : 1) << n;
}

// The done button only slides the panel out of view; the first tool picked ends the choice.
TEST(RepairWall, PickingAToolEndsTheColourChoice) {
  Room r;
  playWall(r.p, 0);
  r.p.tap(kColourDone);
  r.d.advance(0.8);
  EXPECT_TRUE(r.room->colourPanelOpen());
  r.p.tap(kToolButton[Phase3::kPhoto]);   // picked and let go: back in the panel
  r.d.advance(0.6);
  EXPECT_TRUE(r.room->colourPanelOpen()) << "0.7 s after the pick";
  r.d.advance(0.2);
  EXPECT_FALSE(r.room->colourPanelOpen());
}

// --- steps 5 and 6: the tools that open the puzzles -----------------------------------------------------

TEST(RepairWindowAndFrame, TheGlassAndThePhotoToolOpenTheirPopUps) {
  Room r;
  r.p.takeAlong(Phase3::kGlass, kToWindow);
  EXPECT_FALSE(r.room->toolActive(Phase3::kGlass)) << "landed";
  r.p.up(kToWindow.back());
  r.d.advance(0.45);
  EXPECT_EQ(r.p.glassPuzzle(), nullptr);
  r.d.advance(0.1);
  EXPECT_NE(r.p.glassPuzzle(), nullptr);
  EXPECT_TRUE(r.d.played("LET'S FIX THE WINDOW GLASS .mp3"));
  EXPECT_TRUE(isPopupopen);
  EXPECT_FALSE(r.room->levelButton()->isVisible());
  EXPECT_EQ(r.room->toolButton(Phase3::kGlass)->scaleX(), 1) << "the tool is back in the panel";
  r.d.advance(0.5);   // the puzzle grows in
  r.p.tap(kGlassClose);
  EXPECT_FALSE(isPopupopen);
  EXPECT_NE(r.d.findPicture("Phase3_bg_window-break.png"), nullptr);

  openBook(r.p);
  EXPECT_EQ(paint->position(), eng::Vec2(0, 0));
  EXPECT_EQ(paint->containerLayer()->position(), eng::Vec2(0, 0));
  EXPECT_TRUE(isPopupopen);
  EXPECT_EQ(close_work1_done, 1);
  // The photo tool keeps the tilt of its last rock.
  r.d.advance(0.6);
  EXPECT_FLOAT_EQ(r.room->toolSprite(Phase3::kPhoto)->rotation(), -60);
}

}  // namespace
}  // namespace repair_test
