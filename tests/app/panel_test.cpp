// The two components no scene creates: the settings panel and the cross-promotion button.
#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/platform/host.h"
#include "engine/render/image.h"
#include "engine/render/sprite.h"
#include "engine/storage/files.h"
#include "engine/audio/audio.h"
#include "engine/ui/menu.h"
#include "kit/MoreAppBTNCommon.h"
#include "kit/SettingPanel.h"
#include "kit_fixture.h"
#include "state/globals.h"

using namespace apptest;
using namespace eng;

namespace {

// The panel sits at x −44 in the phone layout; its gear corner is (60, 713).
Vec2 onScreen(Vec2 panelPoint) { return {panelPoint.x - 44, panelPoint.y}; }

// k is declared before panel, so the scene exists before the constructor body adds the panel to
// its layer. The panel pointer is a plain one and holds no reference, so it must not be used once
// the scene has been left.
struct Panel {
  KitScene k;
  SettingPanel* panel = nullptr;
  // The phone flags are set before the panel is created and laid out, because the tests expect the
  // layout shifted by 44. Direction 0 folds the buttons downwards, 1 to the right.
  Panel(bool withPrevious, bool withNext, int direction, bool graphics = false) : k(graphics) {
    isIphone5 = true;
    I5_Width = 44;
    panel = SettingPanel::create();
    k.layer->addChild(panel, 100);
    panel->setSettingPanel(withPrevious, withNext, direction);
  }
  void tap(Vec2 panelPoint) { k.driver.tap(onScreen(panelPoint)); }
  // Counts the calls recorded since the last clearEvents, so a test that wants just its own calls
  // clears first.
  int hostCalls(const std::string& method) {
    auto m = k.driver.hostMethods();
    return int(std::count(m.begin(), m.end(), method));
  }
};

}  // namespace

TEST(SettingPanel, WithoutLevelButtonsOnlyTheGearAndFour) {
  Panel p(false, false, 0);
  // The five are the gear, home, music, voice and share. Level buttons that were not asked for are
  // not created at all, so their pointers stay null and need a check before use.
  EXPECT_EQ(p.panel->menu->children().size(), 5u);
  EXPECT_EQ(p.panel->previousLevel, nullptr);
  EXPECT_EQ(p.panel->nextLevel, nullptr);
  EXPECT_FLOAT_EQ(p.panel->position().x, -44) << "moved left in the phone layout";
  for (MenuImageItem* b : {p.panel->home, p.panel->music, p.panel->voice, p.panel->share})
    EXPECT_FALSE(b->isEnabled());
}

TEST(SettingPanel, GearFoldsOutAndBack) {
  Panel p(false, false, 0);
  p.tap({60, 713});
  EXPECT_EQ(p.panel->isOpen, 1);
  EXPECT_TRUE(p.k.driver.played("Other button.mp3"));
  p.k.driver.advance(1.05);
  EXPECT_TRUE(p.panel->home->isEnabled());
  // The buttons unfold in steps of 100 below the gear at y 713: home 613, music 513, voice 413,
  // share 313.
  EXPECT_EQ(p.panel->home->position(), Vec2(60, 613));
  EXPECT_EQ(p.panel->share->position(), Vec2(60, 313));
  p.tap({60, 713});
  EXPECT_EQ(p.panel->isOpen, 0);
  // Closing disables the buttons at once, while they are still on their way back to the gear.
  EXPECT_FALSE(p.panel->home->isEnabled());
  p.k.driver.advance(1.05);
  EXPECT_EQ(p.panel->share->position(), Vec2(60, 713));
}

TEST(SettingPanel, MusicAndVoiceKeepTheirOwnSwitches) {
  Panel p(false, false, 0);
  p.tap({60, 713});
  p.k.driver.advance(1.05);
  p.tap({60, 513});   // music
  EXPECT_EQ(musicBG, 0);
  EXPECT_FLOAT_EQ(Audio::get().musicVolume(), 0);
  EXPECT_EQ(p.panel->music->resourceName(), "Setting_3_2.png");
  EXPECT_TRUE(isPlayBackgroundMusic) << "the title's switch is another one";
  p.k.driver.clearEvents();
  p.tap({60, 413});   // voice
  EXPECT_EQ(musicVocal, 0);
  EXPECT_FLOAT_EQ(Audio::get().effectsVolume(), 0);
  // The volume is already 0 when the voice is switched off, and no click is played. Events were
  // cleared before this tap, so the click found after the next one belongs to switching on.
  EXPECT_FALSE(p.k.driver.played("Other button.mp3"));
  p.k.driver.advance(0.3);
  p.tap({60, 413});
  EXPECT_EQ(musicVocal, 1);
  EXPECT_TRUE(p.k.driver.played("Other button.mp3"));
}

TEST(SettingPanel, TwoShareTapsWithinTwoSecondsMakeOnePicture) {
  Panel p(false, false, 0, true);
  Sprite* mark = Sprite::create("Indication.png");
  mark->setPosition(500, 400);
  // Nodes with this tag are hidden for the picture. The test checks that the mark and the menu are
  // both visible again afterwards.
  p.k.layer->addChild(mark, 5, SettingPanel::kHiddenWhileSharing);
  p.tap({60, 713});
  p.k.driver.advance(1.05);
  p.k.driver.clearEvents();
  p.tap({60, 313});
  p.k.driver.advance(0.5);
  p.tap({60, 313});
  EXPECT_EQ(p.hostCalls("SaveImageAndroidJNI"), 1);
  EXPECT_TRUE(Files::get().exists(Files::get().writablePath() + "Image_Save.png"));
  EXPECT_TRUE(mark->isVisible());
  EXPECT_TRUE(p.panel->menu->isVisible());
  // 0.5 + 1.6 = 2.1 s after the first tap, but only 1.6 s after the second. The guard must
  // therefore run from the tap that made the picture, and the refused tap must not extend it.
  p.k.driver.advance(1.6);
  p.tap({60, 313});
  EXPECT_EQ(p.hostCalls("SaveImageAndroidJNI"), 2) << "the guard clears after 2 s";
}

TEST(SettingPanel, LevelButtonsStepThroughFourLevels) {
  Panel p(true, true, 0);
  EXPECT_EQ(p.panel->previousLevel->position(), Vec2(160, 713));
  // 1024 - 50 + 88 = 1062 in panel coordinates. The panel's shift of -44 puts it at 1018 on
  // screen, just inside the 1024 design width.
  EXPECT_EQ(p.panel->nextLevel->position(), Vec2(1024 - 50 + 88, 713));
  whichLevel = 1;
  p.tap({160, 713});
  EXPECT_EQ(whichLevel, 1) << "no level before the first";
  // A refused step must leave the guard clear, or the button would stay blocked.
  EXPECT_FALSE(p.panel->previousGuard);
  p.tap({1062, 713});
  EXPECT_EQ(whichLevel, 2);
  p.k.driver.advance(1.6);
  // whichLevel has its own numbering: 2 leads to the scene that the level screen opens from its
  // fifth icon.
  EXPECT_EQ(p.k.driver.layerClass(), "BedRoom_RoomObject1");
}

TEST(SettingPanel, HomeShowsAnAdAndFades) {
  Panel p(false, false, 1);
  p.tap({60, 713});
  p.k.driver.advance(2.05);   // folding right waits 2 s
  // Folding right moves home 100 along x, from 60 to 160, and keeps y at 713.
  EXPECT_EQ(p.panel->home->position(), Vec2(160, 713));
  p.k.driver.clearEvents();
  p.tap({160, 713});
  EXPECT_EQ(p.hostCalls("showInterstitialAd"), 1);
  p.k.driver.advance(0.2);
  EXPECT_EQ(p.k.driver.layerClass(), "LevelScreen");
}

// --- cross-promotion button ---------------------------------------------------------------------

namespace {

// Returns the full path, since MoreAppBTNImgPath holds full paths and not bare names.
std::string writePicture(const std::string& name) {
  const std::string path = Files::get().writablePath() + name;
  Retained<Image> img = Image::create(40, 40);
  img->savePng(path, true);
  return path;
}

}  // namespace

TEST(MoreAppButton, ShowsThePicturesInTurnAndOpensTheirLinks) {
  KitScene k;
  std::vector<std::string> pictures = {writePicture("m0.png"), writePicture("m1.png"),
                                       writePicture("m2.png")};
  auto* more = MoreAppBTNCommon::createWithScene({300, 300});
  k.layer->addChild(more);
  k.driver.frames(5);
  EXPECT_FALSE(more->button->isVisible()) << "nothing to show yet";
  MoreAppBTNImgPath = pictures;
  MoreAppBTNImgUrl = {"http://zero", "http://one"};   // more pictures than links
  k.driver.frames(2);
  ASSERT_TRUE(more->button->isVisible());
  EXPECT_EQ(more->button->position(), Vec2(0, 0)) << "the position is not applied";
  std::vector<int> shown;
  // The index is noted before each 3 s wait, giving 0, 1, 2, 0. The fourth wait still runs after
  // the last note, so the loop ends on picture 1.
  for (int i = 0; i < 4; ++i) {
    shown.push_back(more->index);
    k.driver.advance(3.0);
  }
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0}));

  k.driver.clearEvents();
  ASSERT_EQ(more->index, 1);
  // The button sits at the origin and not at the {300, 300} passed in, so the taps go to (5, 5).
  k.driver.tap({5, 5});
  k.driver.advance(3.0);   // now on picture 2, which has no link
  ASSERT_EQ(more->index, 2);
  k.driver.tap({5, 5});
  auto urls = k.driver.events("url");
  // One event for two taps: picture 1 opens its link, while picture 2 is past the end of the two
  // links and opens nothing.
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_EQ(urls[0].fields.at(0), "http://one");

  MoreAppBTNImgPath.clear();
  k.driver.advance(3.1);
  EXPECT_EQ(more->index, 2) << "an emptied list keeps the picture";
  EXPECT_TRUE(more->button->isVisible());
}

TEST(MoreAppButton, WaitsForTheFirstFile) {
  KitScene k;
  auto* more = MoreAppBTNCommon::createWithScene({0, 0});
  k.layer->addChild(more);
  // The list names a file that is not on disk yet, so a filled list alone must not show the
  // button.
  MoreAppBTNImgPath = {Files::get().writablePath() + "later.png"};
  k.driver.frames(30);
  EXPECT_FALSE(more->button->isVisible());
  k.driver.tap({0, 0});
  EXPECT_TRUE(k.driver.events("url").empty());
  writePicture("later.png");
  // A single frame is enough once the file exists: while waiting, the button does not hold to the
  // 3 s rhythm of changing pictures.
  k.driver.frames(1);
  EXPECT_TRUE(more->button->isVisible());
}
