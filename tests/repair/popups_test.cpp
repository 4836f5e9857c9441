// The two puzzle pop-ups as a child meets them: the wire puzzle's partners, hints, close and
// completion, and the glass puzzle's own places, mid-drag placing, close and completion poll.
#include <gtest/gtest.h>

#include "engine/render/sprite.h"
#include "kit/HintAnimation.h"
#include "tests/repair/repair_play.h"

namespace repair_test {
namespace {

// A room with the wire puzzle open for lamp 1.
struct WireOpen : Room {
  WireOpen() {
    bulbOnLamp(p, 0);
    wire = p.wirePuzzle();
  }
  phase_3_wire_part* wire = nullptr;
};

// --- the wire puzzle -------------------------------------------------------------------------------------

TEST(RepairWire, OnlyTheHeldEndsOwnPartnerJoins) {
  WireOpen w;
  ASSERT_NE(w.wire, nullptr);
  // L1 held over R2 and R3 joins nothing and jumps back to its terminal on release.
  w.p.down(kTerminal[0]);
  w.p.moveThrough({kTerminal[4], kTerminal[5]});
  EXPECT_EQ(w.wire->joinCount(), 0);
  w.p.up(kTerminal[5]);
  EXPECT_EQ(w.wire->endHandle(0)->position(), kTerminal[0]);
  EXPECT_FALSE(w.d.played("PARTICLE.mp3"));
  // R1 dragged onto L1 joins the red wire as L1 onto R1 would.
  dragEnd(w.p, 3, 0);
  EXPECT_EQ(w.wire->joinCount(), 1);
  EXPECT_TRUE(w.wire->wholeWire(phase_3_wire_part::kRed)->isVisible());
  EXPECT_FALSE(w.wire->wholeWire(phase_3_wire_part::kBlue)->isVisible());
  EXPECT_EQ(w.wire->endHandle(0)->scaleX(), 0) << "a joined pair cannot be grabbed";
  EXPECT_EQ(countPlayed(w.d, "PARTICLE.mp3"), 1);
}

// While an end is held, other fingers neither grab another end nor move or drop the held one.
TEST(RepairWire, OneFingerHoldsOneEnd) {
  WireOpen w;
  w.p.down(kTerminal[1], 0);
  w.p.down(kTerminal[2], 1);
  w.p.move(kTerminal[5], 1);
  EXPECT_EQ(w.wire->endHandle(2)->position(), kTerminal[2]);
  EXPECT_EQ(w.wire->endHandle(1)->position(), kTerminal[1]) << "the held end stays with its finger";
  w.p.up(kTerminal[5], 1);
  w.p.move(kTerminal[4], 0);
  EXPECT_EQ(w.wire->joinCount(), 1) << "blue, by the first finger";
}

// The third join calls the room 0.1 s later, once, and the puzzle is gone.
TEST(RepairWire, TheThirdJoinMendsTheLampOnce) {
  WireOpen w;
  dragEnd(w.p, 0, 3);
  dragEnd(w.p, 1, 4);
  w.d.advance(0.3);
  EXPECT_NE(w.p.wirePuzzle(), nullptr) << "two joins do nothing more";
  EXPECT_TRUE(isPopupopen);
  w.d.clearEvents();
  w.p.down(kTerminal[2]);
  w.p.move(kTerminal[5]);
  w.d.frames(5);
  EXPECT_EQ(w.p.wirePuzzle(), nullptr);
  EXPECT_FALSE(isPopupopen);
  w.p.up(kTerminal[5]);
  w.d.advance(0.5);
  EXPECT_EQ(praiseCount(w.d), 1);
  EXPECT_EQ(w.room->lampSprite(0)->pictureName(), "Phase3_bulb-on.png");
  EXPECT_TRUE(w.room->levelButton()->isVisible());
}

// Closing loses the joins; the room's input and panel come back; the next opening is all cut.
TEST(RepairWire, CloseLosesTheJoins) {
  WireOpen w;
  dragEnd(w.p, 0, 3);
  dragEnd(w.p, 1, 4);
  w.d.clearEvents();
  w.p.tap(kWireClose);
  EXPECT_TRUE(w.d.played("Tap Button.mp3"));
  EXPECT_EQ(w.p.wirePuzzle(), nullptr);
  EXPECT_FALSE(isPopupopen);
  EXPECT_TRUE(w.room->levelButton()->isVisible());
  EXPECT_EQ(w.room->lampSprite(0)->pictureName(), "Phase3_bulb-off.png");
  bulbOnLamp(w.p, 0);
  ASSERT_NE(w.p.wirePuzzle(), nullptr);
  EXPECT_EQ(w.p.wirePuzzle()->joinCount(), 0);
  for (int pair = 0; pair < 3; ++pair) EXPECT_FALSE(w.p.wirePuzzle()->wholeWire(pair)->isVisible());
}

// Untouched, the hand shows the red path from 1 s, the blue from 3 s and the yellow (from 44
// right of L3) from 5 s, and is gone at 6 s; a step whose wire is joined shows no hand.
TEST(RepairWire, TheHintChainShowsEachWireInTurn) {
  Room r;
  r.p.takeAlong(Phase3::kBulb, kToLamp[0]);
  r.p.up(kToLamp[0].back());
  r.p.waitFor([&] { return r.p.wirePuzzle() != nullptr; });
  phase_3_wire_part* wire = r.p.wirePuzzle();
  ASSERT_NE(wire, nullptr);
  eng::Sprite* hand = wire->hintLayer()->hand;
  const double opened = r.d.time() - 1.0 / 60;
  auto handAt = [&](double t) {
    while (r.d.time() < opened + t - 1e-9) r.d.frames(1);
    return hand->position();
  };
  const float right = 50;   // the glide runs 50 right of its points
  EXPECT_EQ(handAt(1.05).y > 400, true);
  EXPECT_NEAR(handAt(1.02).x, 332 + right, 15);
  EXPECT_NEAR(handAt(3.02).x, 393 + right, 15);
  EXPECT_NEAR(handAt(5.02).x, 366 + 44 + right, 15);
  EXPECT_EQ(handAt(6.1), HintAnimation::kHidden);

  WireOpen w;
  dragEnd(w.p, 1, 4);   // blue, before its step
  eng::Sprite* hand2 = w.wire->hintLayer()->hand;
  w.d.advance(1.0);     // 3.3 s after the opening: the blue step found its wire joined
  EXPECT_EQ(hand2->position(), HintAnimation::kHidden);
}

TEST(RepairWire, ACancelIsARelease) {
  WireOpen w;
  w.p.down(kTerminal[0]);
  w.p.move({500, 500});
  w.p.cancel({500, 500});
  EXPECT_EQ(w.wire->endHandle(0)->position(), kTerminal[0]);
  dragEnd(w.p, 1, 4);
  EXPECT_EQ(w.wire->joinCount(), 1) << "the next grab is taken";
}

TEST(RepairWire, TheBackKeyDoesNothing) {
  WireOpen w;
  w.d.clearEvents();
  w.d.backKey();
  w.d.advance(0.2);
  EXPECT_NE(w.p.wirePuzzle(), nullptr);
  EXPECT_TRUE(w.d.events("sound").empty());
}

// --- the glass puzzle -------------------------------------------------------------------------------------

struct GlassOpen : Room {
  GlassOpen() {
    glassOnWindow(p);
    glass = p.glassPuzzle();
  }
  phase3_window_part* glass = nullptr;
};

TEST(RepairGlass, APieceTakesOnlyItsOwnPlace) {
  GlassOpen g;
  ASSERT_NE(g.glass, nullptr);
  // Piece 1 over every other place, then released: back in the panel.
  g.p.down(kGlassIcon[0]);
  EXPECT_TRUE(g.d.played("Tap Button.mp3"));
  for (int other = 1; other < 6; ++other) g.p.move(glassAim(other));
  EXPECT_FALSE(g.glass->placed(0));
  g.p.up(glassAim(5));
  EXPECT_TRUE(g.glass->icon(0)->isVisible());
  EXPECT_EQ(g.glass->icon(0)->position(), kGlassIcon[0]);
  EXPECT_FALSE(g.glass->movingPiece(0)->isVisible());
  EXPECT_FALSE(g.d.played("glass part put in window.mp3"));
}

// Placed the moment it meets its square, mid-drag; the rest of the touch and its icon's place
// do nothing afterwards.
TEST(RepairGlass, APieceIsPlacedMidDrag) {
  GlassOpen g;
  g.p.down(kGlassIcon[3]);
  g.p.move(glassAim(3));
  EXPECT_TRUE(g.glass->placed(3));
  EXPECT_TRUE(g.d.played("glass part put in window.mp3"));
  EXPECT_TRUE(g.glass->target(3)->isVisible());
  EXPECT_EQ(g.glass->movingPiece(3)->scaleX(), 0);
  g.p.move({100, 100});
  g.p.up({100, 100});
  EXPECT_FALSE(g.glass->icon(3)->isVisible());
  g.d.clearEvents();
  g.p.tap(kGlassIcon[3]);
  EXPECT_FALSE(g.d.played("Tap Button.mp3")) << "a placed piece cannot be picked again";
}

// All six in: the room gets its input and the repair once, within 2 s, and the puzzle is gone.
TEST(RepairGlass, TheSixthPieceMendsTheWindowOnce) {
  GlassOpen g;
  for (int piece = 0; piece < 6; ++piece) fitGlass(g.p, piece);
  const double sixth = g.d.time();
  ASSERT_TRUE(g.p.waitFor([&] { return g.p.glassPuzzle() == nullptr; }, 2.1));
  EXPECT_LE(g.d.time() - sixth, 2.0 + 1.0 / 60);
  EXPECT_EQ(phase3_work_done_pro[5], 1) << "at once";
  EXPECT_FALSE(isPopupopen);
  g.d.advance(0.5);
  EXPECT_NE(g.d.findPicture("Phase3_bg_window-done.png"), nullptr);
  EXPECT_EQ(praiseCount(g.d), 1);
  EXPECT_EQ(g.room->toolButton(Phase3::kGlass)->opacity(), 150);
  g.d.advance(2.5);
  EXPECT_EQ(praiseCount(g.d), 1);
}

TEST(RepairGlass, CloseLosesThePieces) {
  GlassOpen g;
  fitGlass(g.p, 0);
  fitGlass(g.p, 1);
  g.d.clearEvents();
  g.p.tap(kGlassClose);
  EXPECT_TRUE(g.d.played("Other button.mp3"));
  EXPECT_EQ(g.p.glassPuzzle(), nullptr);
  EXPECT_FALSE(isPopupopen);
  EXPECT_EQ(phase3_work_done_pro[5], 0);
  glassOnWindow(g.p);
  ASSERT_NE(g.p.glassPuzzle(), nullptr);
  for (int piece = 0; piece < 6; ++piece) {
    EXPECT_FALSE(g.p.glassPuzzle()->placed(piece));
    EXPECT_TRUE(g.p.glassPuzzle()->icon(piece)->isVisible());
  }
}

// A cancel is a release; another finger neither picks nor moves while a piece is held.
TEST(RepairGlass, ACancelReturnsThePieceAndOtherFingersWait) {
  GlassOpen g;
  g.p.down(kGlassIcon[0], 0);
  g.p.down(kGlassIcon[1], 1);
  g.p.move(glassAim(1), 1);
  EXPECT_FALSE(g.glass->placed(1));
  EXPECT_TRUE(g.glass->icon(1)->isVisible());
  g.p.up(glassAim(1), 1);
  g.p.move({400, 400}, 0);
  g.p.cancel({400, 400}, 0);
  EXPECT_TRUE(g.glass->icon(0)->isVisible());
  EXPECT_FALSE(g.glass->movingPiece(0)->isVisible());
  fitGlass(g.p, 1);
  EXPECT_TRUE(g.glass->placed(1));
}

}  // namespace
}  // namespace repair_test
