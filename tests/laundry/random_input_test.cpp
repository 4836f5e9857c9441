// A child with no plan over the three laundry scenes: thousands of random taps, drags, several
// fingers at once (other fingers while one carries a cloth, the load or the iron), cancels, back
// keys and background switches, from fixed seeds, starting in each scene and in the machine's
// steps. Nothing may crash (this also runs in the sanitizer build), the scenes' counts stay
// within what they can be, and no looped sound plays once its scene has gone.
#include <gtest/gtest.h>

#include <random>

#include "engine/core/director.h"
#include "engine/platform/random.h"
#include "tests/laundry/laundry_play.h"
#include "tests/support/fingers.h"
#include "tests/support/scene_sounds.h"

namespace laundry_test {
namespace {

const std::set<std::string> kReachable = {"", "Phase3_WashView", "Phase3_DryCloth",
                                          "Phase3_IronView", "LevelScreen"};

// Where a child's fingers go in each scene (layer points); the ways out come rarely.
std::vector<Vec2> hotSpots(const std::string& scene) {
  if (scene == "Phase3_WashView") {
    std::vector<Vec2> out(std::begin(kPile), std::end(kPile));
    for (Vec2 p : {kPileGrip, kColourMarker, kWhiteMarker, kClosedDoor, kOpenDoor, kLoadRest,
                   kLoadRing, kSwitch, kAboveBaskets})
      out.push_back(p);
    return out;
  }
  if (scene == "Phase3_DryCloth") {
    std::vector<Vec2> out(std::begin(kDryTargets), std::end(kDryTargets));
    for (Vec2 p : {kDryHome, kClosedDoor}) out.push_back(p);
    return out;
  }
  std::vector<Vec2> out;
  for (int n = 1; n <= Phase3_IronView::kCheckpoints; n += 3)
    out.push_back(Phase3_IronView::checkpointPoints()[n - 1] + Vec2(30, 0) - kStampLift);
  for (Vec2 p : {kIronGrip, Vec2(300, 620)}) out.push_back(p);
  return out;
}

class Child {
 public:
  Child(eng::testing::Driver& d, uint32_t seed) : d_(d), rng_(seed) {}

  void play(int inputs) {
    while (inputs_ < inputs) {
      for (int n = 1 + pick(4); n > 0; --n) queueInput();
      d_.frames(pick(10) == 0 ? 1 + pick(40) : 1);
      const std::string cls = d_.layerClass();
      ASSERT_TRUE(kReachable.count(cls)) << cls;
      checkCounts();
      if (::testing::Test::HasFatalFailure()) return;
      comeBack();
    }
  }

  int visits = 1;

 private:
  int pick(int n) { return int(rng_() % uint32_t(n)); }
  float squeeze() const { return d_.layerClass() == "Phase3_IronView" ? 1.0f : 0.8f; }
  Vec2 screen(Vec2 layerPoint) const {
    return squeeze() == 1 ? layerPoint : squeezed(layerPoint, squeeze());
  }
  // Mostly near a hot spot of the scene, now and then anywhere (a little beyond the edges), and
  // rarely the Level button or a chain arrow.
  Vec2 point() {
    const std::string cls = d_.layerClass();
    const bool wash = cls == "Phase3_WashView", dry = cls == "Phase3_DryCloth";
    if (pick(300) == 0) return screen(wash ? kWashLevel : dry ? kDryLevel : kIronLevel);
    if (pick(150) == 0)
      return screen(wash  ? kWashSubNext
                    : dry ? (pick(2) ? kDrySubNext : kDrySubPrevious)
                          : kIronSubPrevious);
    const std::vector<Vec2> spots = hotSpots(cls);
    if (pick(5) != 0) {
      const Vec2 p = spots[size_t(pick(int(spots.size())))];
      return screen({p.x + float(pick(41) - 20), p.y + float(pick(41) - 20)});
    }
    return {float(pick(1100)) - 38, float(pick(840)) - 36};
  }

  void queueInput() {
    ++inputs_;
    const int finger = pick(8) == 0 ? 1 + pick(3) : 0;
    switch (pick(24)) {
      case 0:
      case 1:
      case 2:
        d_.down(at_[finger] = point(), finger);
        break;
      case 3:
      case 4:
      case 5:
      case 6:
      case 7:
      case 8:
      case 9: {
        Vec2& at = at_[finger];
        at = pick(6) == 0 ? point() : at + Vec2(float(pick(41) - 20), float(pick(41) - 20));
        d_.move(at, finger);
        break;
      }
      case 10:
      case 11:
      case 12:
        d_.up(at_[finger], finger);
        break;
      case 13:
        d_.cancel(at_[finger], finger);
        break;
      case 14: {
        std::vector<std::pair<int, Vec2>> touches;
        for (int id = 0, n = 2 + pick(3); id < n; ++id) touches.emplace_back(id, point());
        d_.touches(pick(4), touches);
        break;
      }
      case 15:
        d_.backKey();
        break;
      case 16:
        if (pick(3) == 0) {
          d_.background();
          d_.frames(1 + pick(3));
          d_.foreground();
        }
        break;
      case 17:
      case 18:
        testsupport::carryWithOtherFingers(
            d_, point(), [this] { return point(); },
            [this](uint32_t n) { return uint32_t(pick(int(n))); });
        at_[0] = Vec2();
        break;
      case 19:
      case 20:
        withPurpose();
        break;
      default:
        d_.tap(point(), finger);
        break;
    }
  }

  // What a child who has watched the hints does: a cloth from the pile to a basket or a place on
  // the line (the door opened first now and then), the load into the door, a stroke of the iron
  // over a run of checkpoints.
  void withPurpose() {
    const std::string cls = d_.layerClass();
    if (cls == "Phase3_IronView") {
      d_.down(screen(kIronGrip), 0);
      const int first = pick(Phase3_IronView::kCheckpoints);
      for (int n = first, end = first + 5 + pick(25); n < end; ++n) {
        const Vec2 cp = Phase3_IronView::checkpointPoints()[n % Phase3_IronView::kCheckpoints];
        d_.move(at_[0] = cp + Vec2(30 + float(pick(9) - 4), float(pick(9) - 4)) - kStampLift, 0);
        d_.move(at_[0] = at_[0] + Vec2(1.5f, 0), 0);
      }
      if (pick(5) == 0)
        d_.cancel(at_[0], 0);
      else
        d_.up(at_[0], 0);
      return;
    }
    Vec2 from, to;
    if (cls == "Phase3_WashView") {
      from = pick(3) == 0 ? kLoadRest : kPileGrip;
      to = from == kLoadRest ? kLoadRing : (pick(2) ? kColourMarker : kWhiteMarker);
    } else if (cls == "Phase3_DryCloth") {
      if (pick(4) == 0) d_.tap(screen(kClosedDoor), 0);
      from = kDryHome;
      to = kDryTargets[pick(7)];
    } else {
      return;
    }
    d_.down(screen(from), 0);
    const int steps = 3 + pick(8);
    for (int i = 1; i <= steps; ++i) {
      const Vec2 p = from + (to - kClothLift - from) * (float(i) / float(steps));
      d_.move(at_[0] = screen({p.x + float(pick(9) - 4), p.y + float(pick(9) - 4)}), 0);
    }
    if (pick(5) == 0)
      d_.cancel(at_[0], 0);
    else
      d_.up(at_[0], 0);
  }

  // What each scene counts stays within what it can be.
  void checkCounts() {
    if (auto* wash = dynamic_cast<Phase3_WashView*>(d_.layer())) {
      int placed = 0;
      for (bool p : wash->placed) placed += p ? 1 : 0;
      ASSERT_EQ(wash->sortedCount, placed) << "input " << inputs_;
      ASSERT_GE(wash->machineStep, -1);
      ASSERT_LE(wash->machineStep, 5);
    } else if (auto* dry = dynamic_cast<Phase3_DryCloth*>(d_.layer())) {
      ASSERT_LE(dry->hungCount, 7);
      ASSERT_LE(dry->idleTicks, 10);
    } else if (auto* iron = dynamic_cast<Phase3_IronView*>(d_.layer())) {
      ASSERT_LE(iron->clothIndex, 5);
      ASSERT_LT(iron->ironedCount, Phase3_IronView::kCheckpoints);
    }
  }

  // The level screen is another test's business: a child who lands there comes back to one of
  // the three scenes.
  void comeBack() {
    auto& director = eng::Director::get();
    if (d_.layerClass() != "LevelScreen" || director.isTransitionRunning() ||
        director.pendingScene())
      return;
    eng::Scene* (*scenes[])() = {&Phase3_WashView::scene, &Phase3_DryCloth::scene,
                                 &Phase3_IronView::scene};
    director.replaceScene(scenes[pick(3)]());
    ++visits;
    d_.advance(1.05);
  }

  eng::testing::Driver& d_;
  std::mt19937 rng_;
  Vec2 at_[4];
  int inputs_ = 0;
};

enum class Where { Washing, Machine, Drying, Ironing };

struct RandomRun {
  const char* name;
  Where where;
  uint32_t seed;
};

class LaundryRandomInput : public ::testing::TestWithParam<RandomRun> {};

TEST_P(LaundryRandomInput, NothingBreaksAndNoLoopOutlivesItsScene) {
  const RandomRun& run = GetParam();
  eng::testing::Driver d({.graphics = false});
  isIphone5 = true;
  I5_Width = 44;
  eng::RandomControl::seedAll(run.seed);
  switch (run.where) {
    case Where::Washing:
    case Where::Machine:
      d.runScene(Phase3_WashView::scene());
      d.advance(1.05);
      if (run.where == Where::Machine) {
        sortAll(d);
        d.advance(3.2);
      }
      break;
    case Where::Drying:
      d.runScene(Phase3_DryCloth::scene());
      d.advance(5.2);
      break;
    case Where::Ironing:
      d.runScene(Phase3_IronView::scene());
      d.advance(2.6);
      break;
  }
  testsupport::LoopWatch loops;
  Child child(d, run.seed);
  child.play(3000);
  EXPECT_TRUE(loops.outlived().empty())
      << "a loop outlived its scene: " << loops.outlived().front();
  EXPECT_TRUE(d.played("Tap Button.mp3")) << "the child did take things";
}

INSTANTIATE_TEST_SUITE_P(LaundrySeeds, LaundryRandomInput,
                         ::testing::Values(RandomRun{"Washing1", Where::Washing, 10},
                                           RandomRun{"Washing2", Where::Washing, 1010},
                                           RandomRun{"Machine", Where::Machine, 11},
                                           RandomRun{"Drying1", Where::Drying, 12},
                                           RandomRun{"Drying2", Where::Drying, 512},
                                           RandomRun{"Ironing1", Where::Ironing, 13},
                                           RandomRun{"Ironing2", Where::Ironing, 913}),
                         [](const ::testing::TestParamInfo<RandomRun>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace laundry_test
