// A child with no plan (the testing module's random child, aimed at the title's and the level
// screen's buttons): thousands of random taps, strokes, several fingers, back keys,
// background switches and host notices, from fixed seeds, over the title, the level screen and
// the entry scenes. Nothing may crash (this also runs in the sanitizer build), the game must
// always be on one of its screens, and the last one can still be left.
#include <gtest/gtest.h>

#include <set>

#include "app/LevelScreen.h"
#include "app_fixture.h"
#include "bridge/entry_points.h"
#include "engine/core/director.h"
#include "tests/support/random_run.h"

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

// The built levels have runs of their own tests; a child who lands in one is carried back to the
// level screen, as its Level button would.
void leaveBuiltLevels(Driver& d) {
  static const std::set<std::string> kBuilt = {
      "KitchenView", "DishWashView", "AquariumCleanView", "BathRoom_Object1",
      "BathRoom_Object2", "Phase1_ToiletView", "Phase1_BathroomClean", "Phase3_Jigsaw",
      "Phase3", "shoes_backview", "shoes_view", "sofa_cleanview", "BedRoom_RoomObject1",
      "BedRoom_WindowClean2", "BedRoom_TableClean3", "BedRoom_RoomClean4", "Phase3_WashView",
      "Phase3_DryCloth", "Phase3_IronView", "book_backview", "Book_area", "dust_view",
      "dvd_view", "floor_cleanview", "window_cleanview", "cloth_backview",
      "phase_3_clean_view", "Phase6_roadClean",
      "Swiming_Pool_Clening_View_part_2"};
  if (kBuilt.count(d.layerClass()) && !eng::Director::get().isTransitionRunning() &&
      !eng::Director::get().pendingScene()) {
    eng::Director::get().replaceScene(LevelScreen::scene());
    d.frames(1);
  }
}

// The host app's notices, now and then among the child's gestures.
void hostNotice(eng::testing::Monkey& m) {
  switch (m.pick(6)) {
    case 0: getMoreAppBtnImgPath({"a.png", "b.png"}, {"http://a"}); break;
    case 1: getMoreAppExtras({int(m.pick(5)), int(m.pick(5)), int(m.pick(5))}); break;
    case 2: ScaleMyView(std::to_string(m.pick(1u << 31))); break;
    case 3: FullAdClosedCallback(m.pick(2)); break;
    case 4: PauseView(); ResumeView(); break;
    default: saveShareCallback(); break;
  }
  m.frames(1);
}

}  // namespace

class RandomInput : public ::testing::TestWithParam<uint32_t> {};

TEST_P(RandomInput, NoCrashAndAlwaysOnAScreen) {
  eng::testing::DriverOptions o;
  o.graphics = GetParam() % 2 == 0;   // half the seeds also draw the share picture
  Driver d(o);
  d.boot(makeGameApp);
  eng::testing::MonkeyAim aim;
  aim.hotSpots = [](Driver&) { return hotSpots(); };
  aim.jitter = 0;
  eng::testing::Monkey child(d, GetParam(), aim);
  child.addGesture(hostNotice, 7);
  std::set<std::string> seen;
  child.play(6000, [&] {
    const std::string cls = d.layerClass();
    if (!kScreens.count(cls)) {
      ADD_FAILURE() << "unknown screen " << cls;
      return false;
    }
    seen.insert(cls);
    leaveBuiltLevels(d);
    return true;
  });
  testsupport::reportEvents(child);
  // The run went where a child goes: both screens and several entry scenes.
  EXPECT_TRUE(seen.count("MainScreen") && seen.count("LevelScreen"));
  EXPECT_GE(seen.size(), 6u);
  EXPECT_TRUE(child.leaveScene());
  d.advance(3);
  EXPECT_TRUE(kScreens.count(d.layerClass()));
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomInput, ::testing::Values(1u, 2u, 3u));
