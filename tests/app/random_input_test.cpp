// A child with no plan: tens of thousands of random taps, drags, several fingers, back keys,
// background switches and host notices, from fixed seeds, over the title, the level screen and
// the entry scenes. Nothing may crash (this also runs in the sanitizer build), and the game must
// always be on one of its screens.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "app/LevelScreen.h"
#include "app_fixture.h"
#include "bridge/entry_points.h"
#include "engine/core/director.h"

using namespace apptest;
using eng::Vec2;
using eng::testing::Driver;

namespace {

const std::set<std::string> kScreens = {
    "", "SplashScreen", "MainScreen", "LevelScreen", "KitchenView", "DishWashView",
    "AquariumCleanView", "BathRoom_Object1", "BathRoom_Object2", "Phase1_ToiletView",
    "Phase1_BathroomClean", "Phase3", "BedRoom_RoomObject1", "BedRoom_WindowClean2",
    "BedRoom_TableClean3", "BedRoom_RoomClean4", "shoes_backview", "shoes_view",
    "sofa_cleanview", "book_backview", "Book_area", "dust_view", "dvd_view", "floor_cleanview",
    "window_cleanview", "cloth_backview", "Phase3_Jigsaw",
    "phase_3_clean_view", "Swiming_Pool_Clening_View_part_2", "Phase6_roadClean",
    "Phase3_WashView", "Phase3_DryCloth", "Phase3_IronView"};

// The places a child is drawn to: every button of the title, the level screen and the stand-ins.
std::vector<Vec2> hotSpots() {
  std::vector<Vec2> out = {onScreen(kPlay),  onScreen(kTitle),  onScreen(kShare),
                           onScreen(kMusic), onScreen(kVoice),  onScreen(kPrivacy),
                           onScreen(kGirl),  onScreen(kHome),   onScreen(kNextArrow),
                           onScreen(kPreviousArrow), kLevelButton};
  for (Vec2 icon : kIcons) out.push_back(onScreen(icon));
  return out;
}

class Child {
 public:
  Child(Driver& d, uint32_t seed) : d_(d), rng_(seed), spots_(hotSpots()) {}

  void play(int actions) {
    for (int i = 0; i < actions; ++i) {
      act();
      ASSERT_TRUE(kScreens.count(d_.layerClass())) << "unknown screen " << d_.layerClass();
      seen.insert(d_.layerClass());
      leaveBuiltLevels();
    }
  }

  // The built levels have runs of their own tests; a child who lands in one is carried back to
  // the level screen, as its Level button would.
  void leaveBuiltLevels() {
    static const std::set<std::string> kBuilt = {
        "KitchenView", "DishWashView", "AquariumCleanView", "BathRoom_Object1",
        "BathRoom_Object2", "Phase1_ToiletView", "Phase1_BathroomClean", "Phase3_Jigsaw",
        "Phase3", "shoes_backview", "shoes_view", "sofa_cleanview", "BedRoom_RoomObject1",
        "BedRoom_WindowClean2", "BedRoom_TableClean3", "BedRoom_RoomClean4", "Phase3_WashView",
        "Phase3_DryCloth", "Phase3_IronView", "book_backview", "Book_area", "dust_view",
        "dvd_view", "floor_cleanview", "window_cleanview", "cloth_backview",
        "phase_3_clean_view", "Phase6_roadClean",
        "Swiming_Pool_Clening_View_part_2"};
    if (kBuilt.count(d_.layerClass()) && !eng::Director::get().isTransitionRunning() &&
        !eng::Director::get().pendingScene()) {
      eng::Director::get().replaceScene(LevelScreen::scene());
      d_.frames(1);
    }
  }

 private:
  Vec2 point() {
    if (pick(2) == 0) return spots_[pick(int(spots_.size()))];
    return {float(pick(1200)) - 88, float(pick(900)) - 66};   // a little beyond the edges too
  }
  int pick(int n) { return int(rng_() % uint32_t(n)); }

  void act() {
    switch (pick(20)) {
      case 0: case 1: case 2: case 3: case 4: case 5: case 6:
        d_.tap(point(), pick(3));
        break;
      case 7: case 8:
        d_.drag(point(), point(), 0.02 + pick(20) / 100.0, pick(2));
        break;
      case 9: {   // several fingers at once, lifted in any order
        Vec2 a = point(), b = point(), c = point();
        d_.touches(0, {{1, a}, {2, b}});
        d_.touches(0, {{3, c}});
        d_.touches(1, {{1, b}, {3, a}});
        d_.touches(pick(2) ? 2 : 3, {{2, c}, {1, a}});
        d_.touches(2, {{3, b}});
        break;
      }
      case 10:
        d_.down(point(), 5);
        d_.cancel(point(), 5);
        break;
      case 11:
        d_.backKey();
        break;
      case 12:
        d_.background();
        d_.frames(pick(4));
        if (pick(3)) d_.foreground();
        else d_.background();   // twice in a row, then back
        d_.foreground();
        break;
      case 13:
        hostNotice();
        break;
      default:
        d_.frames(1 + pick(12));
        break;
    }
  }

  void hostNotice() {
    switch (pick(6)) {
      case 0: getMoreAppBtnImgPath({"a.png", "b.png"}, {"http://a"}); break;
      case 1: getMoreAppExtras({pick(5), pick(5), pick(5)}); break;
      case 2: ScaleMyView(std::to_string(int(rng_()))); break;
      case 3: FullAdClosedCallback(pick(2)); break;
      case 4: PauseView(); ResumeView(); break;
      default: saveShareCallback(); break;
    }
  }

  Driver& d_;
  std::mt19937 rng_;

 public:
  std::set<std::string> seen;

 private:
  std::vector<Vec2> spots_;
};

}  // namespace

class RandomInput : public ::testing::TestWithParam<uint32_t> {};

TEST_P(RandomInput, NoCrashAndAlwaysOnAScreen) {
  eng::testing::DriverOptions o;
  o.graphics = GetParam() % 2 == 0;   // half the seeds also draw the share picture
  Driver d(o);
  d.boot(makeGameApp);
  Child child(d, GetParam());
  child.play(8000);
  // The run went where a child goes: both screens and several entry scenes.
  EXPECT_TRUE(child.seen.count("MainScreen") && child.seen.count("LevelScreen"));
  EXPECT_GE(child.seen.size(), 6u);
  d.foreground();
  d.advance(3);
  EXPECT_TRUE(kScreens.count(d.layerClass()));
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomInput, ::testing::Values(1u, 2u, 3u));
