// The bathroom's wrong moves: a touch the system cancels, a second finger while a tool is carried,
// Level pressed during the tub's gel drop, an arrow tapped during Level's squash, the girl's
// queue while the child waits, and the floor that must read as a dirty floor.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "engine/audio/audio.h"
#include "engine/render/image.h"
#include "engine/skeleton/skeleton.h"
#include "levels/bathroom/BathRoom_Object1.h"
#include "levels/bathroom/BathRoom_Object2.h"
#include "levels/bathroom/Phase1_BathroomClean.h"
#include "levels/bathroom/Phase1_ToiletView.h"
#include "tests/bathroom/scene_fixture.h"
#include "tests/support/scene_sounds.h"

namespace bathroom_test {
namespace {

using testsupport::anyLoopPlaying;
using testsupport::soundsAfterPress;

// One of the four scenes, built and brought to the moment its tool waits.
struct Rig {
  virtual ~Rig() = default;
  virtual eng::testing::Driver& d() = 0;
  bool squeezedLayer = true;
  Vec2 screen(Vec2 p) const { return squeezedLayer ? squeezed(p) : p; }
  void down(Vec2 p, int id = 0) { d().down(screen(p), id); d().frames(1); }
  void move(Vec2 p, int id = 0) { d().move(screen(p), id); d().frames(1); }
  void up(Vec2 p, int id = 0) { d().up(screen(p), id); d().frames(1); }
  void cancel(Vec2 p, int id = 0) { d().cancel(screen(p), id); d().frames(1); }
};

template <class Scene>
struct SceneRig : Rig {
  Built<Scene> built;
  eng::testing::Driver& d() override { return built.d; }
  Scene* view() { return built.view; }
};

struct Carried {
  const char* tool;
  std::function<std::unique_ptr<Rig>()> start;   // the tool waits for the finger
  Vec2 grip, to;
  std::function<bool(Rig&)> held;
};

template <class Scene>
Scene* viewOf(Rig& r) {
  return static_cast<SceneRig<Scene>&>(r).view();
}

template <class Scene>
std::unique_ptr<Rig> rig(bool squeezedLayer, const std::function<void(eng::testing::Driver&)>& wait) {
  auto r = std::make_unique<SceneRig<Scene>>();
  r->squeezedLayer = squeezedLayer;
  wait(r->d());
  return r;
}

const std::vector<Carried>& carriedTools() {
  using Tub = BathRoom_Object1;
  using Basin = BathRoom_Object2;
  using Toilet = Phase1_ToiletView;
  using Floor = Phase1_BathroomClean;
  static const std::vector<Carried> cases = {
      {"tub bottle", [] { return rig<Tub>(true, [](auto& d) { d.advance(2.5); }); },
       kTubBottle, {300, 300}, [](Rig& r) { return viewOf<Tub>(r)->bottleHeld(); }},
      {"tub sponge",
       [] { return rig<Tub>(true, [](auto& d) { playTubGel(d); d.advance(2.3); }); },
       kTubSpongePick, kTubPoints[12],
       [](Rig& r) { return viewOf<Tub>(r)->washSteps().spongeHeld(); }},
      {"tub shower",
       [] {
         return rig<Tub>(true, [](auto& d) { playTubGel(d); playTubSponge(d); d.advance(1.0); });
       },
       kShowerGrip, {300, 400}, [](Rig& r) { return viewOf<Tub>(r)->washSteps().showerHeld(); }},
      {"basin sponge", [] { return rig<Basin>(true, [](auto& d) { d.advance(2.0); }); },
       kBasinSponge, kBasinPoints[12],
       [](Rig& r) { return viewOf<Basin>(r)->washSteps().spongeHeld(); }},
      {"basin shower",
       [] { return rig<Basin>(true, [](auto& d) { playBasinSponge(d); d.advance(1.0); }); },
       kShowerGrip, {300, 400}, [](Rig& r) { return viewOf<Basin>(r)->washSteps().showerHeld(); }},
      {"toilet bottle", [] { return rig<Toilet>(false, [](auto& d) { d.advance(2.2); }); },
       kToiletBottle, {420, 390},
       [](Rig& r) { return viewOf<Toilet>(r)->toiletStep() == Toilet::kPouring; }},
      {"toilet brush",
       [] { return rig<Toilet>(false, [](auto& d) { playToiletPour(d); d.advance(2.2); }); },
       kToiletBrush, {400, 300},
       [](Rig& r) { return viewOf<Toilet>(r)->toiletStep() == Toilet::kBrushing; }},
      {"mop", [] { return rig<Floor>(false, [](auto& d) { d.advance(2.1); }); }, kMop,
       {600, 300}, [](Rig& r) { return viewOf<Floor>(r)->floorStep() == Floor::kMopping; }},
  };
  return cases;
}

// The scene of `c` with its tool taken by finger 0 and moved to `c.to`.
std::unique_ptr<Rig> taken(const Carried& c) {
  auto r = c.start();
  r->down(c.grip);
  r->move(c.to);
  EXPECT_TRUE(c.held(*r)) << c.tool;
  return r;
}

int loopsPlaying() {
  int n = 0;
  for (uint32_t id : eng::Audio::get().playing()) {
    eng::EffectInfo info;
    if (eng::Audio::get().effect(id, info) && info.loop) ++n;
  }
  return n;
}

TEST(BathroomCancel, ACancelledTouchLetsGoOfEveryTool) {
  for (const Carried& c : carriedTools()) {
    SCOPED_TRACE(c.tool);
    auto r = taken(c);
    if (::testing::Test::HasFailure()) return;
    r->cancel({900, 50});   // wherever the system reports it
    EXPECT_FALSE(c.held(*r)) << "let go where the finger was";
    EXPECT_EQ(loopsPlaying(), 0) << "the shower's loop stops";
    // The scene takes the next touch again: no drag left waiting for it.
    r->d().advance(1.5);
    r->down(c.grip);
    EXPECT_TRUE(c.held(*r) || std::string(c.tool) == "tub bottle") << "the tool can be taken again";
  }
}

TEST(BathroomSecondFinger, AnotherFingerNeitherMovesNorDropsTheToolNorStartsASecondLoop) {
  for (const Carried& c : carriedTools()) {
    SCOPED_TRACE(c.tool);
    auto r = taken(c);
    if (::testing::Test::HasFailure()) return;
    const int loops = loopsPlaying();
    for (Vec2 p : {c.grip, kShowerGrip, kTubSpongePick, Vec2{600, 300}}) {
      r->down(p, 1);
      r->move(p + Vec2(40, 40), 1);
      r->up(p + Vec2(40, 40), 1);
      r->down(p, 2);
      r->cancel(p, 2);
    }
    EXPECT_TRUE(c.held(*r)) << "still under the first finger";
    EXPECT_EQ(loopsPlaying(), loops) << "one shower loop at most";
    r->up(c.to);
    EXPECT_FALSE(c.held(*r));
    EXPECT_EQ(loopsPlaying(), 0) << "no loop plays on after the step";
  }
}

// --- navigation presses -------------------------------------------------------------------------

// Level pressed while the gel drops: its looped drop sound and the praise belong to the tub.
TEST(BathroomPress, LevelDuringTheGelDropLeavesNothingSounding) {
  Built<BathRoom_Object1> tub;
  playTubGel(tub.d);
  const auto sounds = soundsAfterPress(tub.d, [&] { tub.d.tap(squeezed(kLevelSqueezed)); }, 2.5);
  EXPECT_EQ(sounds, std::vector<std::string>{"Other button.mp3"});
  EXPECT_EQ(tub.d.layerClass(), "LevelScreen");
  EXPECT_FALSE(anyLoopPlaying());
}

// An arrow tapped 0.1 s after Level does nothing: Level's fade wins in every scene.
template <class Scene>
void levelThenArrow(const char* scene, Vec2 level, Vec2 arrow, bool squeezedLayer, double wait) {
  SCOPED_TRACE(scene);
  Built<Scene> built;
  built.d.advance(wait);
  built.d.clearEvents();
  auto screen = [&](Vec2 p) { return squeezedLayer ? squeezed(p) : p; };
  built.d.tap(screen(level));
  built.d.advance(0.1);
  built.d.tap(screen(arrow));
  built.d.advance(1.0);
  EXPECT_EQ(built.d.layerClass(), "LevelScreen");
  ASSERT_EQ(built.d.events("transition").size(), 1u);
  EXPECT_EQ(built.d.events("transition").front().details, "fade 0.1 LevelScreen");
}

TEST(BathroomPress, AnArrowTappedDuringLevelsSquashDoesNothing) {
  levelThenArrow<BathRoom_Object1>("tub", kLevelSqueezed, kSubNextSqueezed, true, 2.5);
  levelThenArrow<BathRoom_Object2>("basin", kLevelSqueezed, kSubNextSqueezed, true, 2.5);
  levelThenArrow<BathRoom_Object2>("basin", kLevelSqueezed, kSubPreviousSqueezed, true, 2.5);
  levelThenArrow<Phase1_ToiletView>("toilet", kFixedLevel, kToiletSubNext, false, 3.0);
  levelThenArrow<Phase1_ToiletView>("toilet", kFixedLevel, kToiletSubPrevious, false, 3.0);
  levelThenArrow<Phase1_BathroomClean>("floor", kFixedLevel, kToiletSubPrevious, false, 3.0);
}

// --- stand-ins ----------------------------------------------------------------------------------

// While the child waits with the sponge in the girl's hand, her queue stays a few entries long.
TEST(BathroomGirl, HerQueueStaysShortHoweverLongTheChildWaits) {
  Built<BathRoom_Object1> tub;
  playTubGel(tub.d);
  size_t longest = 0;
  for (int second = 0; second < 300; ++second) {
    tub.d.advance(1.0);
    longest = std::max(longest, tub.view->girlNode()->queuedEntries(1).size());
  }
  EXPECT_LE(longest, 3u);
}

// The floor's dirt covers the floor only: the walls and the things on them show as they are.
TEST(BathroomFloor, TheDirtCoversTheFloorAndNotTheWalls) {
  Built<Phase1_BathroomClean> floor;
  floor.d.advance(0.5);
  eng::Image* shot = floor.d.screenshot();
  ASSERT_NE(shot, nullptr);
  auto at = [shot](int x, int yUp) { return shot->pixel(x, shot->height() - 1 - yUp); };
  const eng::Color4B wall = at(500, 700), floorDirt = at(500, 300);
  EXPECT_EQ(wall.r, 0xf6) << "the wall is the background's own colour";
  EXPECT_LT(floorDirt.r, 0xc0) << "the floor is brown with dirt";
}

}  // namespace
}  // namespace bathroom_test
