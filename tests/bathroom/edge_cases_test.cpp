// What a child meets around the main road of the bath tub, the basin, the toilet and the floor:
// voice lines that come once per visit however often a tool is taken, the pause after a tool is
// let go, the rub sound a release leaves running, and the chain arrows that hide while a tool is
// held.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/render_target.h"
#include "engine/ui/menu.h"
#include "levels/bathroom/BathRoom_Object1.h"
#include "levels/bathroom/BathRoom_Object2.h"
#include "levels/bathroom/Phase1_BathroomClean.h"
#include "levels/bathroom/Phase1_ToiletView.h"
#include "tests/bathroom/scene_fixture.h"

namespace bathroom_test {
namespace {

int timesPlayed(const eng::testing::Driver& d, const std::string& file) {
  int n = 0;
  for (const std::string& s : d.soundsPlayed()) n += s == file ? 1 : 0;
  return n;
}

// --- voices that come once per visit ---------------------------------------------------------------

TEST(BathroomOnceAVisit, TheTubsWashVoiceComesOnceThoughTheShowerIsTakenAgain) {
  Built<BathRoom_Object1> tub;
  playTubGel(tub.d);
  playTubSponge(tub.d);
  tub.d.advance(0.3);
  ASSERT_EQ(tub.view->currentStep(), 3);
  Finger f(tub.d, true);
  for (int take = 0; take < 3; ++take) {
    tub.d.advance(1.0);
    f.down(kShowerGrip);
    f.move({100, 400});
    f.move({110, 400});
    f.up({110, 400});
  }
  tub.d.advance(1.5);  // the step-3 effect has run after every release
  EXPECT_EQ(tub.view->currentStep(), 3);
  EXPECT_EQ(timesPlayed(tub.d, "WASH THE BATH TUB .mp3"), 1);
}

TEST(BathroomOnceAVisit, TheBasinsScrubVoiceComesAfterTheFirstHitAndNeverAgain) {
  Built<BathRoom_Object2> basin;
  Finger f(basin.d, true);
  basin.d.advance(2.0);
  f.down(kBasinSponge);
  // A stroke's last stamp stands near its previous point: the second move meets the first point.
  f.move(kBasinPoints[0]);
  f.move(kBasinPoints[0] + Vec2(3, 0));
  f.move(kBasinPoints[1]);
  f.move(kBasinPoints[1] + Vec2(3, 0));
  basin.d.advance(0.6);
  auto firstPlay = [&](const std::string& file) {
    for (const auto& e : basin.d.events("sound"))
      if (e.fields.size() >= 3 && e.fields[0] == "play" && e.fields[2] == file) return e.time;
    return -1.0;
  };
  const double firstHit = firstPlay("sponge rub.mp3");
  ASSERT_GE(firstHit, 0);
  EXPECT_NEAR(firstPlay("VERY GOOD SCRUB IT WELL .mp3") - firstHit, 0.4, 1.5 / 60);
  f.up(kBasinPoints[1]);
  for (int take = 0; take < 2; ++take) {
    basin.d.advance(1.0);
    f.down(kBasinSponge);
    f.move(kBasinPoints[3 + take]);
    f.move(kBasinPoints[3 + take] + Vec2(3, 0));
    f.up(kBasinPoints[5 + take]);
  }
  basin.d.advance(1.0);
  EXPECT_GE(timesPlayed(basin.d, "sponge rub.mp3"), 3) << "every take met a checkpoint";
  EXPECT_EQ(timesPlayed(basin.d, "VERY GOOD SCRUB IT WELL .mp3"), 1);
}

// --- letting a tool go -----------------------------------------------------------------------------

TEST(BathroomLetGo, TheBasinIgnoresTouchesForAHalfSecondAndLeavesTheRubSoundToItsTimer) {
  Built<BathRoom_Object2> basin;
  Finger f(basin.d, true);
  basin.d.advance(2.0);
  f.down(kBasinSponge);
  f.move(kBasinPoints[12]);
  basin.d.clearEvents();
  f.move(kBasinPoints[12] + Vec2(3, 0));
  auto plays = basin.d.events("sound");
  ASSERT_FALSE(plays.empty());
  const double rubStart = plays.front().time;
  const std::string rubId = plays.front().fields.at(1);
  // Let go where the sponge rests: it glides back onto the same place.
  f.move(kBasinSponge);
  f.up(kBasinSponge);
  for (const auto& e : basin.d.events("sound"))
    EXPECT_FALSE(e.fields.size() == 2 && e.fields[0] == "stop" && e.fields[1] == rubId)
        << "the release does not stop the rub sound";
  basin.d.advance(1.0);
  bool cut = false;
  for (const auto& e : basin.d.events("sound"))
    cut = cut || (e.fields.size() == 2 && e.fields[0] == "stop" && e.fields[1] == rubId &&
                  std::abs(e.time - rubStart - 1.0) < 1.5 / 60);
  EXPECT_TRUE(cut) << "setIsSFX cuts it 1.0 s after it started";

  // Touch is off for 0.56 s after the release.
  Built<BathRoom_Object2> again;
  Finger g(again.d, true);
  again.d.advance(2.0);
  g.down(kBasinSponge);
  g.move(kBasinSponge + Vec2(30, 0));
  g.up(kBasinSponge);
  const double released = again.d.time();
  again.d.advance(0.3);
  again.d.clearEvents();
  g.tap(kBasinSponge);
  EXPECT_FALSE(again.d.played("Other button.mp3")) << "0.3 s after the release";
  while (again.d.time() - released < 0.6) again.d.frames(1);
  g.tap(kBasinSponge);
  EXPECT_TRUE(again.d.played("Other button.mp3")) << "0.6 s after the release";
}

// The toilet's arrows hide while a tool is held and come back 0.2 s after it is let go; the
// floor's single arrow does the same.
template <class Scene>
void arrowsHideWhileHeld(double wait, Vec2 tool, Vec2 away, int menus) {
  Built<Scene> built;
  built.d.advance(wait);
  std::vector<eng::Menu*> arrows;
  for (int i = 0; i < menus; ++i)
    arrows.push_back(dynamic_cast<eng::Menu*>(built.d.findClass("Menu", i)));
  for (eng::Menu* m : arrows) {
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->isVisible());
  }
  Finger f(built.d, false);
  f.down(tool);
  f.move(away);
  for (eng::Menu* m : arrows) EXPECT_FALSE(m->isVisible()) << built.view->className();
  f.up(away);
  const double released = built.d.time() - 1.0 / 60;
  while (!arrows.front()->isVisible() && built.d.time() - released < 1) built.d.frames(1);
  EXPECT_NEAR(built.d.time() - released, 0.2, 1.5 / 60) << built.view->className();
  for (eng::Menu* m : arrows) EXPECT_TRUE(m->isVisible());
}

TEST(BathroomLetGo, TheChainArrowsHideWhileAToolIsHeld) {
  arrowsHideWhileHeld<Phase1_ToiletView>(2.2, kToiletBottle, {420, 390}, 2);
  arrowsHideWhileHeld<Phase1_BathroomClean>(2.1, kMop, {600, 600}, 1);
}

// --- when a stroke's erase shows -------------------------------------------------------------------

// The tub's sponge and the toilet's bottle make the engine render their dirt layer at once on
// every move; the floor's mop does not (its wiping shows with the next frame).
TEST(BathroomStroke, TheFloorAloneLeavesItsWipingToTheNextFrame) {
  {
    Built<BathRoom_Object1> tub;
    playTubGel(tub.d);
    tub.d.advance(2.3);
    Finger f(tub.d, true);
    f.down(kTubSpongePick);
    const int before = tub.view->spongeDirtLayer()->renderNowCount();
    f.moveThrough({kTubPoints[40], kTubPoints[41], kTubPoints[42]});
    EXPECT_EQ(tub.view->spongeDirtLayer()->renderNowCount(), before + 3) << "tub sponge";
  }
  {
    Built<Phase1_ToiletView> toilet;
    toilet.d.advance(2.2);
    Finger f(toilet.d, false);
    f.down(kToiletBottle);
    const int before = toilet.view->coverLayer()->renderNowCount();
    f.moveThrough({{420, 390}, {430, 400}, {440, 410}});
    EXPECT_EQ(toilet.view->coverLayer()->renderNowCount(), before + 3) << "toilet pour";
  }
  {
    Built<Phase1_BathroomClean> floor;
    floor.d.advance(2.1);
    Finger f(floor.d, false);
    f.down(kMop);
    const int before = floor.view->dirtLayer()->renderNowCount();
    const int passes = floor.view->dirtLayer()->passCount();
    f.moveThrough({{600, 300}, {620, 300}, {640, 300}});
    EXPECT_EQ(floor.view->dirtLayer()->passCount(), passes + 3) << "the mop still wipes";
    EXPECT_EQ(floor.view->dirtLayer()->renderNowCount(), before) << "floor mop";
  }
}

// --- the basin's shower ----------------------------------------------------------------------------

TEST(BathroomBasinShower, RightOfX434TheHeadWaitsAndTheJetHangsAtX534WhileTheEraseFollows) {
  Built<BathRoom_Object2> basin;
  playBasinSponge(basin.d);
  basin.d.advance(1.0);
  ASSERT_EQ(basin.view->currentStep(), 2);
  Finger f(basin.d, true);
  f.down(kShowerGrip);
  f.move({500, 300});
  f.move({520, 300});
  eng::Node* shower = basin.d.findPicture("BVObj1_shower.png");
  eng::Node* jet = basin.d.findPicture("shower_view1_particle.plist");
  ASSERT_NE(shower, nullptr);
  ASSERT_NE(jet, nullptr);
  EXPECT_NEAR(shower->position().x, 434, 1e-3);
  EXPECT_NEAR(shower->position().y, 300, 1e-3);
  EXPECT_NEAR(jet->position().x, 534, 1e-3);
  EXPECT_NEAR(jet->position().y, 530, 1e-3);
  // The erase followed the finger: the stroke's last stamp, (501, 300) + (280, 100), met
  // (784, 412).
  EXPECT_TRUE(basin.view->checkpointSet().isFlagged(23));
  // Left of it the head is at the finger and the jet at finger + (130, 230).
  f.move({300, 400});
  EXPECT_NEAR(shower->position().x, 300, 1e-3);
  EXPECT_NEAR(jet->position().x, 430, 1e-3);
  EXPECT_NEAR(jet->position().y, 630, 1e-3);
}

}  // namespace
}  // namespace bathroom_test
