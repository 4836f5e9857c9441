// Level 4 played from the level screen's fourth icon: the six repairs by touches and frames
// only (the colouring book's picture filled, brushed, stickered, photographed and done), to the
// pulsing Level button and back to the level screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/render/image.h"
#include "engine/render/label.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/menu.h"
#include "engine/storage/files.h"
#include "levels/repair/FloodFill.h"
#include "levels/repair/phase3_paint_view.h"
#include "levels/repair/repair_globals.h"
#include "tests/repair/repair_play.h"
#include "tests/support/shots.h"

namespace repair_test {
namespace {

void shot(eng::testing::Driver& d, const std::string& name) {
  EXPECT_TRUE(testsupport::shotForEyes(d, "repair-" + name));
}

// The voice lines heard since the last clearEvents(), without the effects.
std::vector<std::string> voices(const eng::testing::Driver& d) {
  static const std::set<std::string> kEffects = {
      "Tap Button.mp3", "Other button.mp3", "hammer.mp3",  "AC gas.mp3",  "fire.mp3",
      "color paint.mp3", "particleSound.mp3", "PARTICLE.mp3", "cable joint.mp3",
      "glass part put in window.mp3", "background change sparkle.mp3"};
  std::vector<std::string> out;
  for (const std::string& s : d.soundsPlayed())
    if (!kEffects.count(s) && std::find(std::begin(kPraise), std::end(kPraise), s) == std::end(kPraise))
      out.push_back(s);
  return out;
}

std::vector<int> record() {
  return {phase3_work_done_pro[1], phase3_work_done_pro[2], phase3_work_done_pro[3],
          phase3_work_done_pro[4], phase3_work_done_pro[5], phase3_work_done_pro[6]};
}

TEST(RepairPlaythrough, FromTheLevelIconThroughTheSixRepairsAndBack) {
  eng::testing::Driver d;
  openRoomFromLaunch(d);
  ASSERT_FALSE(HasFatalFailure());
  auto transitions = d.events("transition");
  ASSERT_FALSE(transitions.empty());
  EXPECT_EQ(transitions.back().details, "iris 1 Phase3");
  EXPECT_EQ(d.analytics(), (std::vector<std::string>{"Snugloft :: Phase3",
                                                      "Snugloft :: phase3_paint_view"}));
  EXPECT_EQ(nextPrevCount, 0);
  EXPECT_TRUE(d.played("LET'S FIX THE BED AND THE ROOM.mp3"));
  RoomPlay p(d);
  Phase3* room = p.room();
  ASSERT_NE(room, nullptr);
  shot(d, "1-room-start");

  // Step 1: the back, then the front.
  d.clearEvents();
  playBed(p);
  EXPECT_EQ(record(), (std::vector<int>{1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(voices(d), std::vector<std::string>{"REPAIR IT CAREFULLY .mp3"});
  EXPECT_EQ(praiseCount(d), 2);
  EXPECT_EQ(burstCount(d), 2);
  EXPECT_EQ(room->toolButton(Phase3::kHammer)->opacity(), 150);
  EXPECT_NE(d.findPicture("Phase3_full_back-part.png"), nullptr);
  EXPECT_NE(d.findPicture("Phase3_full_front-part.png"), nullptr);

  // Step 2: each lamp through its wire puzzle.
  d.clearEvents();
  bulbOnLamp(p, 0);
  ASSERT_NE(p.wirePuzzle(), nullptr);
  shot(d, "2-wire-open");
  for (int pair = 0; pair < 2; ++pair) dragEnd(p, pair, pair + 3);
  shot(d, "2-wire-two-joined");
  dragEnd(p, 2, 5);
  d.advance(0.2);
  EXPECT_EQ(p.wirePuzzle(), nullptr);
  EXPECT_EQ(room->lampSprite(0)->pictureName(), "Phase3_bulb-on.png");
  EXPECT_EQ(room->lampSprite(1)->pictureName(), "Phase3_bulb-off.png");
  bulbOnLamp(p, 1);
  joinAllWires(p);
  EXPECT_EQ(room->lampSprite(1)->pictureName(), "Phase3_bulb-on.png");
  EXPECT_EQ(record(), (std::vector<int>{1, 1, 0, 0, 0, 0}));
  EXPECT_EQ(voices(d), (std::vector<std::string>{"JOIN THE WIRES PROPERLY .mp3",
                                                 "JOIN THE WIRES PROPERLY .mp3"}));
  EXPECT_EQ(praiseCount(d), 2) << "one for each puzzle";
  EXPECT_EQ(countPlayed(d, "PARTICLE.mp3"), 6) << "one for each join";
  EXPECT_EQ(room->toolButton(Phase3::kBulb)->opacity(), 150);
  EXPECT_EQ(d.analytics(), (std::vector<std::string>{"Snugloft :: phase_3_wire_part",
                                                      "Snugloft :: phase_3_wire_part"}));

  // Step 3: the gas held into the green zone.
  d.clearEvents();
  playGas(p);
  EXPECT_EQ(record(), (std::vector<int>{1, 1, 1, 0, 0, 0}));
  EXPECT_EQ(voices(d), std::vector<std::string>{"FILL THE GAS IN THE AIR CONDITIONAR .mp3"});
  EXPECT_EQ(praiseCount(d), 1);
  EXPECT_NE(d.findPicture("Phase3_Repair_ac.png"), nullptr);
  EXPECT_EQ(room->toolButton(Phase3::kGas)->opacity(), 150);

  // Step 4: both cracks, then the third colour.
  d.clearEvents();
  playWall(p, 3);
  EXPECT_EQ(record(), (std::vector<int>{1, 1, 1, 1, 0, 0}));
  EXPECT_EQ(voices(d), (std::vector<std::string>{"LET'S COLOR THE WALLS .mp3",
                                                 "CHOOSE YOUR FAVORITE COLOR .mp3"}));
  EXPECT_EQ(praiseCount(d), 1) << "for the colour, none for the cracks";
  EXPECT_EQ(room->crackSprite(Phase3::kLeftCrack)->opacity(), 0);
  EXPECT_EQ(room->crackSprite(Phase3::kMiddleCrack)->opacity(), 0);
  EXPECT_NE(d.findPicture("Phase3_bg_bg03.png"), nullptr);
  EXPECT_EQ(room->toolButton(Phase3::kBrush)->opacity(), 150);

  // Step 5: the glass puzzle.
  d.clearEvents();
  glassOnWindow(p);
  ASSERT_NE(p.glassPuzzle(), nullptr);
  shot(d, "3-glass-open");
  for (int piece = 0; piece < 6; ++piece) fitGlass(p, piece);
  shot(d, "3-glass-all-in");
  p.waitFor([&] { return p.glassPuzzle() == nullptr; }, 2.5);
  d.advance(0.5);
  EXPECT_EQ(record(), (std::vector<int>{1, 1, 1, 1, 1, 0}));
  EXPECT_EQ(voices(d), std::vector<std::string>{"LET'S FIX THE WINDOW GLASS .mp3"});
  EXPECT_EQ(praiseCount(d), 1);
  EXPECT_EQ(countPlayed(d, "glass part put in window.mp3"), 6);
  EXPECT_NE(d.findPicture("Phase3_bg_window-done.png"), nullptr);
  EXPECT_EQ(room->toolButton(Phase3::kGlass)->opacity(), 150);
  EXPECT_EQ(d.analytics(), std::vector<std::string>{"Snugloft :: phase3_window_part"});
  shot(d, "4-room-after-step-5");

  // Step 6: the photo tool opens the book; its close gives the room back.
  d.clearEvents();
  openBook(p);
  EXPECT_TRUE(isPopupopen);
  EXPECT_EQ(paint->position(), eng::Vec2(0, 0));
  EXPECT_TRUE(d.analytics().empty()) << "the book was built with the room";
  closeBook(p);
  EXPECT_FALSE(isPopupopen);
  EXPECT_NE(paint->position(), eng::Vec2(0, 0));
  EXPECT_TRUE(room->levelButton()->isVisible());

  // Open again: the picker, its pages, picture 1.
  openBook(p);
  shot(d, "5-book-picker");
  p.tap(kPickerRightLater);
  EXPECT_EQ(paint->picker_page, 2);
  EXPECT_EQ(paint->thumbnail(5)->position(), kThumbnailSlot[0]);
  p.tap(kPickerLeftLater);
  EXPECT_EQ(paint->thumbnail(1)->position(), kThumbnailSlot[0]);
  d.advance(0.4);
  choosePicture(p, 1);
  FloodFill* fill = paint->floodFill();
  ASSERT_TRUE(fill->pictureLoaded);
  EXPECT_EQ(fill->position(), eng::Vec2(170, 301));
  EXPECT_EQ(fill->current(250, 80), (eng::Color4B{255, 255, 255, 255})) << "the house wall";
  EXPECT_LE(fill->current(220, 100).r, 9) << "its outline";

  // The green stick, then a tap on the wall: the wall is green, its outline black again.
  p.tap(colourItem(3));
  d.advance(1.1);
  p.tap(pixelPoint(250, 80));
  EXPECT_TRUE(d.played("color fill tap.mp3"));
  EXPECT_EQ(fill->current(250, 80), (eng::Color4B{153, 255, 51, 255}));
  EXPECT_EQ(fill->current(430, 200), (eng::Color4B{153, 255, 51, 255})) << "round the door and windows";
  EXPECT_LE(fill->current(220, 100).r, 9);
  EXPECT_EQ(fill->current(500, 300), (eng::Color4B{255, 255, 255, 255})) << "the sky stays white";
  d.advance(1.1);

  // The brush (big), the blue stick, one stroke through the sky.
  p.tap(kBrushTool);
  d.advance(1.1);
  p.tap(colourItem(5));
  d.advance(1.1);
  p.down(pixelPoint(250, 350));
  for (int x = 270; x <= 430; x += 20) p.move(pixelPoint(x, 350));
  p.up(pixelPoint(430, 350));
  EXPECT_EQ(fill->current(300, 355), (eng::Color4B{51, 51, 255, 255}));
  EXPECT_EQ(fill->current(300, 340), (eng::Color4B{255, 255, 255, 255})) << "below the stamp";
  EXPECT_TRUE(d.played("color paint.mp3"));
  shot(d, "6-book-painted");
  d.advance(1.1);

  // A sticker, dragged, then pinched wider with two fingers.
  p.tap(kStickerTool);
  d.advance(1.1);
  p.tap(stickerItem(0));
  eng::Sprite* sticker = paint->sticker(2);
  ASSERT_NE(sticker, nullptr);
  EXPECT_EQ(sticker->position(), kStickerLanding);
  EXPECT_TRUE(d.played("PARTICLE.mp3"));
  p.down(kStickerLanding);
  p.moveThrough({{490, 540}, {470, 520}, {450, 500}});
  p.up({450, 500});
  EXPECT_EQ(sticker->position(), eng::Vec2(450, 500));
  p.down({450, 500}, 0);
  p.down({560, 500}, 1);
  d.touches(1, {{0, squeezed({450, 500})}, {1, squeezed({570, 500})}});
  d.touches(2, {{0, squeezed({450, 500})}, {1, squeezed({570, 500})}});
  EXPECT_GT(sticker->scaleX(), 1.1f);
  EXPECT_LE(sticker->scaleX(), 1.5f);
  shot(d, "7-book-sticker");

  // The camera: the photo of the picture, tilted, until its close button.
  p.tap(kCameraTool);
  d.advance(0.3);
  EXPECT_TRUE(paint->photo_shown);
  EXPECT_TRUE(d.played("camera click.mp3"));
  shot(d, "8-book-photo");
  p.tap(kPhotoClose);
  d.advance(0.6);
  EXPECT_FALSE(paint->photo_shown);
  d.advance(1.1);

  // Done: the picture written whole before the room's photo_join runs.
  d.clearEvents();
  const std::string saved = d.dataDir() + "/Image_Save.png";
  pressDone(p);
  {
    eng::Retained<eng::Image> file = eng::Image::fromPng(saved);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->width(), 1024);
    EXPECT_EQ(file->height(), 768);
    EXPECT_EQ(file->pixel(5, 5).a, 0) << "transparent where nothing lies";
    EXPECT_EQ(file->pixel(170 + 250, 767 - (301 + 80)), (eng::Color4B{153, 255, 51, 255}));
  }
  EXPECT_EQ(eng::TextureCache::get().diskReads(eng::Files::get().writablePath() + "Image_Save.png"), 2)
      << "the photo, then the frame read it from disk";
  EXPECT_EQ(paint->sticker(2), nullptr) << "stickers go with done";
  d.advance(1.2);
  EXPECT_EQ(record(), (std::vector<int>{1, 1, 1, 1, 1, 1}));
  EXPECT_FALSE(isPopupopen);
  EXPECT_EQ(countPlayed(d, "PARTICLE.mp3"), 1);
  EXPECT_EQ(burstCount(d, "MainPhaseCompleteParticle.plist"), 1);
  EXPECT_EQ(room->levelButton()->runningActionCount(), 1) << "pulsing";
  // Step bursts: two for the bed, one for each wire puzzle, the gas, two cracks, the window, the
  // picture's choice and the photo; the wall colour has its own sparkle.
  EXPECT_EQ(burstCount(d), 10);
  EXPECT_EQ(burstCount(d, "ToolCompleteParticle.plist"), 1);
  shot(d, "9-room-end");

  // A second opening is reset: the picker again, no tools, no stickers.
  openBook(p);
  EXPECT_EQ(paint->thumbnail(1)->position(), kThumbnailSlot[0]);
  EXPECT_EQ(d.findPicture("done-process.png"), nullptr);
  EXPECT_EQ(d.findPicture("phase2_right.png"), nullptr);
  EXPECT_EQ(paint->picture_no, 0);
  closeBook(p);

  // The pulsing Level button leads back to the level screen.
  d.clearEvents();
  p.tap(kLevel);
  d.advance(0.4);
  EXPECT_EQ(d.layerClass(), "LevelScreen");
  EXPECT_EQ(d.events("transition").back().details, "fade 0.1 LevelScreen");
}

}  // namespace
}  // namespace repair_test
