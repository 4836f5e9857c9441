// The room's frame as a child meets it: the tool panel's pages, locks and drops, one finger per
// tool, cancels, the navigation buttons and what a press stops, the first second and the back
// key, the level's end, and a second visit.
#include <gtest/gtest.h>

#include "engine/render/particles.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/storage/files.h"
#include "engine/ui/menu.h"
#include "tests/repair/repair_play.h"

namespace repair_test {
namespace {

// --- pages and locks ------------------------------------------------------------------------------------

TEST(RepairPanel, PagesShowThreeToolsAndDimTheirOwnArrow) {
  Room r;
  auto scales = [&] {
    std::vector<float> out;
    for (int n = 0; n < Phase3::kTools; ++n) out.push_back(r.room->toolButton(n)->scaleX());
    return out;
  };
  EXPECT_EQ(scales(), (std::vector<float>{0.9f, 0.9f, 0.9f, 0, 0, 0}));
  EXPECT_EQ(r.room->nextPageMenu()->opacity(), 255);
  EXPECT_EQ(r.room->previousPageMenu()->opacity(), 100);
  r.p.tap(kPreviousPage);   // dim: silent, page 1 again
  EXPECT_FALSE(r.d.played("Other button.mp3"));
  r.p.tap(kNextPage);
  EXPECT_TRUE(r.d.played("Other button.mp3"));
  EXPECT_EQ(scales(), (std::vector<float>{0, 0, 0, 0.9f, 0.9f, 0.9f}));
  EXPECT_EQ(r.room->nextPageMenu()->opacity(), 100);
  r.d.clearEvents();
  r.p.tap(kNextPage);   // dim now: nothing
  EXPECT_FALSE(r.d.played("Other button.mp3"));
  // On page 2 the shared slot takes tool 6, not the hidden tool 3.
  r.p.tap(kToolButton[Phase3::kPhoto]);
  EXPECT_TRUE(r.d.played("Tap Button.mp3"));
  EXPECT_FALSE(r.d.played("FILL THE GAS IN THE AIR CONDITIONAR .mp3"));
}

// A tool let go on nothing goes back at once, its button at 1, and can be taken again; a
// finished tool's button is dim and takes no tap.
TEST(RepairPanel, ToolsGoBackAndFinishedOnesStayDim) {
  Room r;
  r.p.carry(kToolButton[Phase3::kBulb], {500, 300});
  EXPECT_EQ(r.room->toolButton(Phase3::kBulb)->scaleX(), 1);
  EXPECT_EQ(r.room->toolSprite(Phase3::kBulb)->scaleX(), 0);
  r.p.tap(kToolButton[Phase3::kBulb]);   // picked and let go without a move
  EXPECT_EQ(r.room->toolButton(Phase3::kBulb)->scaleX(), 1);
  playBed(r.p);
  r.d.clearEvents();
  r.p.tap(kToolButton[Phase3::kHammer]);
  EXPECT_FALSE(r.d.played("Tap Button.mp3"));
  EXPECT_EQ(r.room->toolSprite(Phase3::kHammer)->scaleX(), 0);
  EXPECT_EQ(r.room->toolButton(Phase3::kHammer)->opacity(), 150);
}

// While a step plays out after its tool reached the target, the other tools are locked.
TEST(RepairPanel, OtherToolsWaitWhileAStepPlaysOut) {
  Room r;
  r.p.takeAlong(Phase3::kHammer, kToBedBack);
  r.p.up(kToBedBack.back());
  r.d.clearEvents();
  r.p.tap(kToolButton[Phase3::kBulb]);
  EXPECT_FALSE(r.d.played("Tap Button.mp3"));
  r.d.advance(1.0);
  r.p.tap(kToolButton[Phase3::kBulb]);
  EXPECT_TRUE(r.d.played("Tap Button.mp3")) << "the locks are refreshed a second after the hit";
}

// While a tool is dragged the Level button is hidden, and shown again when the finger lifts.
TEST(RepairPanel, TheLevelButtonHidesDuringADrag) {
  Room r;
  r.p.takeAlong(Phase3::kBulb, {{500, 300}});
  EXPECT_FALSE(r.room->levelButton()->isVisible());
  r.p.up({500, 300});
  EXPECT_TRUE(r.room->levelButton()->isVisible());
}

// --- one finger, cancels --------------------------------------------------------------------------------

// Another finger neither moves nor drops the carried tool, nor takes another one.
TEST(RepairFingers, OneFingerCarriesOneTool) {
  Room r;
  r.p.takeAlong(Phase3::kBulb, {{600, 300}});
  const eng::Vec2 at = r.room->toolSprite(Phase3::kBulb)->position();
  r.p.down(kToolButton[Phase3::kHammer], 1);
  r.p.move({300, 300}, 1);
  r.p.up({300, 300}, 1);
  EXPECT_EQ(r.room->toolSprite(Phase3::kBulb)->position(), at);
  EXPECT_TRUE(r.room->toolActive(Phase3::kBulb));
  EXPECT_FALSE(r.room->toolActive(Phase3::kHammer));
  r.p.moveThrough(kToLamp[1]);
  EXPECT_EQ(r.room->lampTargeted(1), 1) << "the first finger still carries it";
}

// A cancel drops the tools as a release does; the gas held in the green zone is not filled.
TEST(RepairFingers, ACancelIsARelease) {
  {
    Room r;
    r.p.takeAlong(Phase3::kHammer, {{700, 600}});
    r.p.cancel({700, 600});
    EXPECT_EQ(r.room->toolButton(Phase3::kHammer)->scaleX(), 1);
    EXPECT_EQ(r.room->toolSprite(Phase3::kHammer)->scaleX(), 0);
    EXPECT_TRUE(r.room->levelButton()->isVisible());
  }
  {
    Room r;
    holdGas(r.p, 70);
    r.p.cancel(kGasOnInlet);
    r.d.advance(0.3);
    EXPECT_EQ(phase3_work_done_pro[3], 0);
    EXPECT_EQ(praiseCount(r.d), 0);
    EXPECT_NE(r.d.findPicture("Phase3_ac01.png"), nullptr);
    EXPECT_EQ(r.room->toolButton(Phase3::kGas)->opacity(), 255);
    r.d.advance(2.0);   // the inlet parked at the attach is back 2 s after the moves before it
    playGas(r.p);
    EXPECT_EQ(phase3_work_done_pro[3], 1) << "and it can be tried again";
  }
}

// --- navigation ---------------------------------------------------------------------------------------------

TEST(RepairNavigation, TheFirstSecondAndTheBackKeyDoNothing) {
  eng::testing::Driver d({.graphics = false});
  isIphone5 = true;
  I5_Width = 44;
  d.runScene(Phase3::scene());
  RoomPlay p(d);
  p.tap(kToolButton[Phase3::kHammer]);
  p.tap(kLevel);
  EXPECT_FALSE(d.played("Tap Button.mp3"));
  EXPECT_FALSE(d.played("Other button.mp3"));
  d.advance(1.0);
  d.backKey();
  d.advance(0.3);
  EXPECT_EQ(d.layerClass(), "Phase3");
}

// The Level button's place takes the tap while the button is hidden by a drag (another
// finger); while a pop-up is open it does nothing.
TEST(RepairNavigation, LevelCountsWhileHiddenButNotUnderAPopUp) {
  {
    Room r;
    r.p.takeAlong(Phase3::kBulb, {{600, 300}});
    ASSERT_FALSE(r.room->levelButton()->isVisible());
    r.p.tap(kLevel, 1);
    r.d.advance(0.4);
    EXPECT_EQ(r.d.layerClass(), "LevelScreen");
  }
  {
    Room r;
    bulbOnLamp(r.p, 0);
    r.p.tap(kLevel);
    r.d.advance(0.4);
    EXPECT_EQ(r.d.layerClass(), "Phase3");
  }
}

// After a press nothing of the room sounds: a praise and a burst pending, the colour coming.
TEST(RepairNavigation, APressSilencesTheRoom) {
  Room r;
  playWall(r.p, 0);
  r.p.tap(kSwatchPlace[0]);
  r.d.clearEvents();
  r.p.tap(kLevel);
  r.d.advance(1.5);
  std::vector<std::string> after = r.d.soundsPlayed();
  EXPECT_EQ(after, std::vector<std::string>{"Other button.mp3"});
  EXPECT_EQ(r.d.layerClass(), "LevelScreen");
}

// --- the end of the level, a second visit -------------------------------------------------------------

// Entry 6 from the book's picture: the file is read again from disk (never from the cache), the
// Level button pulses, "PARTICLE.mp3" and the completion burst come once; the room stays playable.
TEST(RepairEnd, TheLevelEndsOnceWhenTheSixthStepIsRecorded) {
  Room r;
  playSteps1To5(r.p);
  openBook(r.p);
  r.d.clearEvents();
  finishBook(r.p);
  const std::string saved = eng::Files::get().writablePath() + "Image_Save.png";
  EXPECT_EQ(eng::TextureCache::get().diskReads(saved), 1);
  EXPECT_EQ(phase3_work_done_pro[6], 1);
  EXPECT_FALSE(isPopupopen);
  EXPECT_TRUE(r.d.findPicture("Phase3_01photo-frame-broken.png")->isVisible() == false);
  r.d.advance(1.1);
  EXPECT_EQ(countPlayed(r.d, "PARTICLE.mp3"), 1);
  EXPECT_EQ(burstCount(r.d, "MainPhaseCompleteParticle.plist"), 1);
  EXPECT_EQ(r.room->levelButton()->runningActionCount(), 1) << "pulsing";
  EXPECT_EQ(r.d.events("transition").size(), 0u) << "no change of scene";
  // A second picture replaces the first, read from its file again; the end does not repeat.
  openBook(r.p);
  finishBook(r.p, 2);
  EXPECT_EQ(eng::TextureCache::get().diskReads(saved), 2);
  r.d.advance(3.0);
  EXPECT_EQ(countPlayed(r.d, "PARTICLE.mp3"), 1);
  EXPECT_EQ(burstCount(r.d, "MainPhaseCompleteParticle.plist"), 1);
}

// A missing saved picture gets a marked square in the frame and a log line, never a crash.
TEST(RepairEnd, AMissingPictureStillRecordsTheStep) {
  Room r;
  openBook(r.p);
  r.room->scheduleOnce(&Phase3::photo_join, 0);
  r.d.frames(2);
  EXPECT_EQ(phase3_work_done_pro[6], 1);
  EXPECT_FALSE(isPopupopen);
}

TEST(RepairEnd, EveryVisitStartsWithAllSixToDo) {
  Room r;
  playBed(r.p);
  playGas(r.p);
  ASSERT_EQ(phase3_work_done_pro[1] + phase3_work_done_pro[3], 2);
  r.p.tap(kLevel);
  r.d.advance(0.4);
  ASSERT_EQ(r.d.layerClass(), "LevelScreen");
  buildRoom(r.d);
  for (int n = 1; n <= 6; ++n) EXPECT_EQ(phase3_work_done_pro[n], 0) << n;
  EXPECT_TRUE(r.d.findPicture("Phase3_01photo-frame-broken.png")->isVisible());
  EXPECT_EQ(r.p.room()->toolButton(Phase3::kHammer)->opacity(), 255);
}

}  // namespace
}  // namespace repair_test
