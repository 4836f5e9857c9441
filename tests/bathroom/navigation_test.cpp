// How a child leaves and moves along the bathroom chain, and what the builds leave behind: the
// chain arrows from the very start, the Level button, the back key, the texture cache, and the
// throttled rub sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/render/texture.h"
#include "levels/bathroom/BathRoom_Object1.h"
#include "levels/bathroom/BathRoom_Object2.h"
#include "levels/bathroom/Phase1_BathroomClean.h"
#include "levels/bathroom/Phase1_ToiletView.h"
#include "tests/bathroom/scene_fixture.h"

namespace bathroom_test {
namespace {

struct Leave {
  const char* name;
  std::function<eng::Scene*()> build;
  double wait;            // seconds after the build
  Vec2 tap;               // screen point
  const char* transition; // expected "kind duration target"
};

class BathroomLeave : public testing::TestWithParam<Leave> {};

TEST_P(BathroomLeave, ATapLeadsAlongTheChainOrBackToTheLevelScreen) {
  const Leave& c = GetParam();
  isIphone5 = true;
  I5_Width = 44;
  eng::testing::Driver d;
  d.runScene(c.build());
  d.advance(c.wait);
  d.clearEvents();
  d.tap(c.tap);
  d.advance(0.5);
  auto transitions = d.events("transition");
  ASSERT_FALSE(transitions.empty()) << "nothing left " << c.name;
  EXPECT_EQ(transitions.front().details, c.transition);
  EXPECT_TRUE(d.played("Other button.mp3"));
  // A second tap while the iris runs reaches nobody.
  d.tap(c.tap);
  d.advance(1.5);
  for (const auto& t : d.events("transition")) EXPECT_EQ(t.details, c.transition);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, BathroomLeave,
    testing::Values(
        // The arrows work before anything is clean; the tub's and basin's sit beyond the
        // squeezed layer's edges.
        Leave{"TubSubNext", &BathRoom_Object1::scene, 0.1, squeezed(kSubNextSqueezed),
              "iris 1.5 BathRoom_Object2"},
        Leave{"TubLevel", &BathRoom_Object1::scene, 2.1, squeezed(kLevelSqueezed),
              "fade 0.1 LevelScreen"},
        Leave{"BasinSubPrevious", &BathRoom_Object2::scene, 0.1, squeezed(kSubPreviousSqueezed),
              "iris 1.5 BathRoom_Object1"},
        Leave{"BasinSubNext", &BathRoom_Object2::scene, 0.1, squeezed(kSubNextSqueezed),
              "iris 1.5 Phase1_ToiletView"},
        Leave{"BasinLevel", &BathRoom_Object2::scene, 1.6, squeezed(kLevelSqueezed),
              "fade 0.1 LevelScreen"},
        Leave{"ToiletSubNext", &Phase1_ToiletView::scene, 0.1, kToiletSubNext,
              "iris 1.5 Phase1_BathroomClean"},
        Leave{"ToiletSubPrevious", &Phase1_ToiletView::scene, 2.1, kToiletSubPrevious,
              "iris 1.5 BathRoom_Object2"},
        Leave{"ToiletLevel", &Phase1_ToiletView::scene, 1.1, kFixedLevel, "fade 0.1 LevelScreen"},
        Leave{"FloorSubPrevious", &Phase1_BathroomClean::scene, 0.1, kToiletSubPrevious,
              "iris 1.5 Phase1_ToiletView"},
        Leave{"FloorLevel", &Phase1_BathroomClean::scene, 1.1, kFixedLevel,
              "fade 0.1 LevelScreen"}),
    [](const testing::TestParamInfo<Leave>& i) { return std::string(i.param.name); });

TEST(BathroomToilet, TheSubPreviousArrowWaitsForTheFirstSetTouchOn) {
  Built<Phase1_ToiletView> toilet;
  toilet.d.advance(1.5);
  toilet.d.tap(kToiletSubPrevious);
  toilet.d.advance(0.2);
  EXPECT_TRUE(toilet.d.events("transition").empty()) << "disabled until 2 s after the build";
  toilet.d.advance(0.4);
  toilet.d.tap(kToiletSubPrevious);
  toilet.d.advance(0.1);
  ASSERT_FALSE(toilet.d.events("transition").empty());
  EXPECT_EQ(toilet.d.events("transition").front().details, "iris 1.5 BathRoom_Object2");
}

TEST(BathroomLevelButton, AsksForTheFullScreenAdvertisementBeforeTheFade) {
  Built<BathRoom_Object1> tub;
  tub.d.advance(2.1);
  tub.d.tap(squeezed(kLevelSqueezed));
  tub.d.advance(0.5);
  auto host = tub.d.hostMethods();
  EXPECT_NE(std::find(host.begin(), host.end(), "showInterstitialAd"), host.end());
  EXPECT_EQ(tub.d.layerClass(), "LevelScreen");
}

// --- the back key does nothing, in any step -------------------------------------------------------

template <class Scene>
void backKeyChangesNothing(double seconds) {
  Built<Scene> built;
  built.d.advance(seconds);
  built.d.clearEvents();
  for (int i = 0; i < 3; ++i) {
    built.d.backKey();
    built.d.frames(2);
  }
  EXPECT_EQ(built.d.layerClass(), built.view->className());
  EXPECT_TRUE(built.d.events("transition").empty());
  EXPECT_TRUE(built.d.hostMethods().empty());
}

TEST(BathroomBackKey, DoesNothingInAnyScene) {
  backKeyChangesNothing<BathRoom_Object1>(2.5);
  backKeyChangesNothing<BathRoom_Object2>(2.5);
  backKeyChangesNothing<Phase1_ToiletView>(2.5);
  backKeyChangesNothing<Phase1_BathroomClean>(2.5);
}

// --- the texture cache ----------------------------------------------------------------------------

bool cached(const std::string& name) {
  auto keys = eng::TextureCache::get().keys();
  return std::find(keys.begin(), keys.end(), name) != keys.end();
}

TEST(BathroomTextureCache, TheTubEmptiesItAndTheBasinKeepsWhatItFinds) {
  isIphone5 = true;
  I5_Width = 44;
  eng::testing::Driver d;
  d.runScene(Phase1_ToiletView::scene());
  d.frames(2);
  ASSERT_TRUE(cached("PH1_ToiletView_ipad.png"));
  d.runScene(BathRoom_Object1::scene());
  d.frames(2);
  EXPECT_FALSE(cached("PH1_ToiletView_ipad.png")) << "the tub's build frees what came before";
  EXPECT_TRUE(cached("BVObj1i-pad.png"));
  d.runScene(BathRoom_Object2::scene());
  d.frames(2);
  EXPECT_TRUE(cached("BVObj1i-pad.png")) << "the basin's build leaves the cache alone";
  EXPECT_TRUE(cached("BVObj2i-pad.png"));
}

// --- rub sounds last at most their throttle time while the tool keeps rubbing ---------------------

struct Throttle {
  const char* name;
  const char* sound;
  double seconds;
};

// Plays up to the rub and keeps rubbing for 3 s; returns the sound's plays and stops.
struct RubLog {
  std::vector<std::pair<double, uint32_t>> plays, stops;
};
RubLog rubFor3s(eng::testing::Driver& d, const char* sound, bool squeezedLayer,
                const std::vector<Vec2>& path) {
  Finger f(d, squeezedLayer);
  for (int i = 0; i < 180; ++i) f.move(path[size_t(i) % path.size()]);
  RubLog log;
  for (const auto& e : d.events("sound")) {
    if (e.fields.size() >= 3 && e.fields[0] == "play" && e.fields[2] == sound)
      log.plays.push_back({e.time, uint32_t(std::stoul(e.fields[1]))});
    if (e.fields.size() == 2 && e.fields[0] == "stop")
      log.stops.push_back({e.time, uint32_t(std::stoul(e.fields[1]))});
  }
  return log;
}

void expectThrottled(const RubLog& log, double seconds, const char* name) {
  ASSERT_GE(log.plays.size(), 2u) << name;
  for (size_t i = 0; i + 1 < log.plays.size(); ++i) {
    // The next rub after the throttle opens starts it again (on the next move event).
    EXPECT_NEAR(log.plays[i + 1].first - log.plays[i].first, seconds, 1.5 / 60) << name;
    bool stopped = false;
    for (auto [t, id] : log.stops)
      stopped = stopped || (id == log.plays[i].second && std::abs(t - log.plays[i].first - seconds) < 1.5 / 60);
    EXPECT_TRUE(stopped) << name << ": play " << i << " cut at its throttle time";
  }
}

TEST(BathroomRubSound, EachToolsSoundIsCutAtItsOwnTime) {
  {
    Built<BathRoom_Object1> tub;
    playTubGel(tub.d);
    tub.d.advance(2.3);
    Finger(tub.d, true).down(kTubSpongePick);
    tub.d.clearEvents();
    // Back and forth over two neighbouring points, never all 88.
    expectThrottled(rubFor3s(tub.d, "sponge rub.mp3", true, {kTubPoints[40], kTubPoints[41]}),
                    1.0, "tub sponge");
  }
  {
    Built<Phase1_ToiletView> toilet;
    toilet.d.advance(2.2);
    Finger(toilet.d, false).down(kToiletBottle);
    toilet.d.clearEvents();
    // Over the liquid but away from the pour points.
    expectThrottled(rubFor3s(toilet.d, "liquid pour.mp3", false, {{560, 600}, {580, 600}}), 1.0,
                    "toilet pour");
  }
  {
    Built<Phase1_BathroomClean> floor;
    floor.d.advance(2.1);
    Finger(floor.d, false).down(kMop);
    floor.d.clearEvents();
    expectThrottled(rubFor3s(floor.d, "mop sweep.mp3", false, {{300, 700}, {320, 700}}), 0.63,
                    "floor mop");
  }
}

}  // namespace
}  // namespace bathroom_test
