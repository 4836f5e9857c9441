// The colouring book as a child meets it: the touch-down palettes and their still release, the
// tap lock, stickers dragged, pinched and turned, the picture saved or not, close and reopening.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/input/input.h"
#include "engine/render/image.h"
#include "engine/render/sprite.h"
#include "engine/storage/files.h"
#include "engine/ui/menu.h"
#include "levels/repair/FloodFill.h"
#include "levels/repair/MenuTouchDown.h"
#include "levels/repair/phase3_paint_view.h"
#include "tests/repair/repair_play.h"

namespace repair_test {
namespace {

// --- the touch-down menu -----------------------------------------------------------------------------

// Two items side by side at mid-height and one low and one high item, in a plain scene, with a
// listener below that notes what reaches it.
class TouchDownMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    d.runScene(eng::Scene::create());
    auto item = [this](const char* name, Vec2 at) {
      auto* i = eng::MenuImageItem::create("phase3_color-stick.png", "phase3_color-stick.png",
                                           [this, name](eng::MenuItem*) { log.push_back(name); });
      i->setPosition(at);
      return i;
    };
    menu = MenuTouchDown::createWithArray({item("A", {300, 400}), item("B", {345, 400}),
                                           item("low", {600, 80}), item("high", {600, 700})});
    menu->setPosition(0, 0);
    d.runningScene()->addChild(menu, 1);
    auto* below = eng::SingleTouchListener::create();
    below->onBegan = [this](eng::Touch&) {
      log.push_back("below:began");
      return true;
    };
    below->onEnded = [this](eng::Touch&) { log.push_back("below:ended"); };
    eng::EventDispatcher::get().add(below, d.runningScene());
  }
  using Log = std::vector<std::string>;
  Log fired() const {
    Log out;
    for (const auto& s : log)
      if (s.rfind("below", 0) != 0) out.push_back(s);
    return out;
  }

  eng::testing::Driver d{{.graphics = false}};
  MenuTouchDown* menu = nullptr;
  Log log;
};

TEST_F(TouchDownMenu, AnItemFiresAtTouchDownAndAgainOnAStillRelease) {
  struct Case {
    const char* what;
    Vec2 down, up;
    Log fired;
  };
  const Case cases[] = {
      {"a still tap", {300, 400}, {300, 400}, {"A", "A"}},
      {"moved exactly 10", {300, 400}, {300, 410}, {"A", "A"}},
      {"moved 11 in y", {300, 400}, {300, 411}, {"A"}},
      {"moved 11 in x", {300, 400}, {289, 400}, {"A"}},
      {"slid onto B within 10", {318, 400}, {327, 400}, {"A", "B"}},
      {"slid off every item", {300, 400}, {300, 395}, {"A", "A"}},
      {"released on the band's low edge", {600, 80}, {600, 75}, {"low"}},
      {"released just above it", {600, 80}, {600, 76}, {"low", "low"}},
      {"released on the band's high edge", {600, 700}, {600, 702}, {"high"}},
      {"released just below it", {600, 700}, {600, 701}, {"high", "high"}},
  };
  for (const Case& c : cases) {
    log.clear();
    d.down(c.down);
    d.move(c.up);
    d.up(c.up);
    EXPECT_EQ(fired(), c.fired) << c.what;
    EXPECT_EQ(std::count(log.begin(), log.end(), "below:ended"), 1) << c.what << ": never swallowed";
    EXPECT_FALSE(menu->isTracking()) << c.what;
  }
}

TEST_F(TouchDownMenu, SlidingOffEveryItemFiresNothingAtRelease) {
  d.down({300, 400});
  d.move({300, 470});
  d.up({305, 470});
  EXPECT_EQ(fired(), Log{"A"});
}

TEST_F(TouchDownMenu, ASecondFingerIsRefusedAndACancelFiresNothing) {
  d.down({300, 400}, 0);
  d.down({345, 400}, 1);
  EXPECT_EQ(fired(), Log{"A"}) << "B's finger came while A's was tracked";
  d.up({345, 400}, 1);
  d.cancel({300, 400}, 0);
  EXPECT_EQ(fired(), Log{"A"});
  EXPECT_FALSE(menu->isTracking());
  EXPECT_FALSE(menu->children()[0]->isVisible() && dynamic_cast<eng::MenuItem*>(menu->children()[0])->isSelected());
  d.tap({345, 400});
  EXPECT_EQ(fired(), (Log{"A", "B", "B"}));
}

TEST_F(TouchDownMenu, AHiddenOrDisabledMenuTakesNoTouch) {
  menu->setEnabled(false);
  d.tap({300, 400});
  menu->setEnabled(true);
  d.runningScene()->setVisible(false);
  d.tap({300, 400});
  EXPECT_TRUE(fired().empty());
  EXPECT_EQ(std::count(log.begin(), log.end(), "below:began"), 2);
}

// --- the book ---------------------------------------------------------------------------------------------

// A room with its book open on picture 1, in fill mode.
struct Book : Room {
  explicit Book(bool graphics = false) : Room(graphics) {
    openBook(p);
    choosePicture(p, 1);
    book = paint;
  }
  void tap(Vec2 at) { p.tap(at); }
  // Screen points for the two-finger gesture.
  static Vec2 screen(Vec2 book) { return squeezed(book); }
  phase3_paint_view* book = nullptr;
};

// A fill stick checks the stored x before it locks: its touch-down firing, refused on a stale x,
// leaves the release firing (which sees the same touch's own x) free to take the choice.
TEST(BookPalettes, AFillStickTapOutsideTheWindowBlocksNothing) {
  Book b;
  b.tap(pixelPoint(620, 200));   // the book keeps x 790 for the next palette tap
  b.d.advance(1.1);
  b.p.down(colourItem(3));
  EXPECT_EQ(flood_fill_color_choise, 0) << "refused: the stored x lies outside 265..720";
  EXPECT_FALSE(b.book->tapLocked());
  b.p.up(colourItem(3));
  EXPECT_EQ(flood_fill_color_choise, 5) << "the still release fires again, inside the window";
  EXPECT_TRUE(b.book->tapLocked());
}

TEST(BookPalettes, ABrushStickTapOutsideTheWindowStillLocksForASecond) {
  Book b;
  b.tap(kBrushTool);
  b.d.advance(1.1);
  b.tap(pixelPoint(620, 200));   // a stroke's end past 720 (its fill request takes the lock)
  b.d.advance(1.1);
  b.tap(colourItem(5));
  EXPECT_EQ(rand_color_choise, 0) << "refused after taking the lock";
  EXPECT_TRUE(b.book->tapLocked());
  b.tap(colourItem(4));
  EXPECT_EQ(rand_color_choise, 0) << "locked out, though x is inside now";
  b.tap(kPaletteRight);
  EXPECT_EQ(b.book->brush_page, 1) << "the palette arrows are locked out too";
  b.d.advance(1.0);
  b.tap(colourItem(4));
  EXPECT_EQ(rand_color_choise, 6);
  EXPECT_EQ(b.book->floodFill()->brush->scaleX(), 2.0f) << "the tool was pressed once: big brush";
}

TEST(BookPalettes, TwoTapsOnAStickWithinASecondCountOnceAndTheArrowsPage) {
  Book b;
  b.d.clearEvents();
  b.tap(colourItem(1));
  b.tap(colourItem(2));
  EXPECT_EQ(flood_fill_color_choise, 3);
  EXPECT_EQ(countPlayed(b.d, "Tap Button.mp3"), 1);
  b.d.advance(1.0);
  b.tap(kPaletteRight);
  EXPECT_EQ(b.book->fill_page, 2);
  b.d.advance(0.7);
  b.tap(kPaletteRight);
  EXPECT_EQ(b.book->fill_page, 2) << "no third page";
  b.d.advance(0.7);
  b.tap(kPaletteLeft);
  EXPECT_EQ(b.book->fill_page, 1);
}

TEST(BookPicker, ArrowsPageTheThumbnailsAndADimArrowOnlyJiggles) {
  Room r;
  openBook(r.p);
  r.d.clearEvents();
  r.p.tap(kPickerLeftFirst);
  EXPECT_EQ(paint->picker_page, 1);
  EXPECT_FALSE(r.d.played("Tap Button.mp3")) << "dim on page 1";
  r.p.tap(kPickerRightFirst);
  r.p.tap(kPickerRightFirst);
  EXPECT_EQ(paint->picker_page, 3);
  EXPECT_EQ(paint->thumbnail(9)->position(), kThumbnailSlot[0]);
  EXPECT_EQ(paint->thumbnail(5)->position().x, 3440);
  r.d.clearEvents();
  r.p.tap(kPickerRightFirst);
  EXPECT_EQ(paint->picker_page, 3);
  EXPECT_FALSE(r.d.played("Tap Button.mp3")) << "dim on page 3";
  r.p.tap(kThumbnailSlot[1]);
  EXPECT_EQ(paint->picture_no, 10) << "the second slot of page 3";
  r.d.advance(1.0);
  EXPECT_TRUE(paint->floodFill()->pictureLoaded);
}

TEST(BookPicker, ASecondThumbnailTapWithinASecondIsLost) {
  Room r;
  openBook(r.p);
  r.p.tap(kThumbnailSlot[0]);
  r.p.tap(kThumbnailSlot[1]);
  EXPECT_EQ(paint->picture_no, 1);
  r.d.advance(1.1);
  EXPECT_EQ(paint->floodFill()->position(), eng::Vec2(170, 301));
}

// --- stickers -----------------------------------------------------------------------------------------------

// The sticker palette and one sticker on the picture (tag 2, at (510, 560)).
eng::Sprite* placeSticker(Book& b, int item = 0) {
  b.tap(kStickerTool);
  b.d.advance(1.1);
  b.tap(stickerItem(item));
  b.d.advance(1.1);
  return b.book->sticker(b.book->next_clip_tag - 1);
}

TEST(BookStickers, ADraggedStickerStaysInsideThePicture) {
  Book b;
  eng::Sprite* s = placeSticker(b);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->tag(), 2);
  EXPECT_EQ(s->localZOrder(), 30);
  struct Case {
    Vec2 to, at;
  };
  for (Case c : {Case{{100, 300}, {200, 349}}, Case{{100, 500}, {200, 500}}, Case{{900, 300}, {800, 348}},
                 Case{{500, 700}, {500, 670}}, Case{{900, 700}, {800, 670}}, Case{{480, 500}, {480, 500}}}) {
    b.p.down(s->position());
    b.p.move(c.to);
    EXPECT_NEAR(s->position().x, c.at.x, 0.01f) << c.to.x << ", " << c.to.y;
    EXPECT_NEAR(s->position().y, c.at.y, 0.01f) << c.to.x << ", " << c.to.y;
    b.p.up(c.to);
  }
  EXPECT_EQ(s->localZOrder(), 35) << "grabbed once: on top from then on";
}

TEST(BookStickers, OnlyTheGrabbingFingerDragsTheSticker) {
  Book b;
  eng::Sprite* s = placeSticker(b);
  b.p.down(kStickerLanding, 0);
  b.p.down({300, 400}, 1);
  b.p.move({320, 420}, 1);
  EXPECT_EQ(s->position(), kStickerLanding) << "another finger's moves";
  b.p.move({480, 520}, 0);
  EXPECT_NEAR(s->position().x, 480, 0.01f);
  b.p.up({320, 420}, 1);
  b.p.move({460, 500}, 0);
  EXPECT_NEAR(s->position().x, 480, 0.01f) << "lifting any finger ends the gesture";
  b.p.up({460, 500}, 0);
}

TEST(BookStickers, TheNewerOfTwoOverlappingStickersIsGrabbed) {
  Book b;
  placeSticker(b, 0);
  b.tap(stickerItem(1));
  b.d.advance(1.1);
  ASSERT_NE(b.book->sticker(3), nullptr);
  b.p.down(kStickerLanding);
  EXPECT_EQ(b.book->selected_clip_tag, 3);
  b.p.up(kStickerLanding);
}

// Finger 0 holds the sticker; finger 1 comes down `apart` screen units to the right and moves to
// `to` (an offset from finger 0) in one move event.
void pinch(Book& b, float apart, Vec2 to) {
  Vec2 f0 = Book::screen(kStickerLanding);
  b.d.down(f0, 0);
  b.d.down(f0 + Vec2(apart, 0), 1);
  b.d.touches(1, {{0, f0}, {1, f0 + to}});
}

TEST(BookStickers, APinchScalesTwicePerEventWithinItsClamps) {
  struct Case {
    const char* what;
    float apart;
    Vec2 to;
    float scale;
  };
  for (Case c : {Case{"100 to 110", 100, {110, 0}, 1.21f}, Case{"100 to 150", 100, {150, 0}, 1.5f},
                 Case{"100 to 50", 100, {50, 0}, 0.6f}, Case{"fingers together", 100, {0.1f, 0}, 0.6f}}) {
    Book b;
    eng::Sprite* s = placeSticker(b);
    pinch(b, c.apart, c.to);
    EXPECT_NEAR(s->scaleX(), c.scale, 0.001f) << c.what;
    EXPECT_EQ(s->scaleX(), s->scaleY()) << c.what;
  }
}

TEST(BookStickers, TwoFingersTurnTheStickerAndLowFingersDoNotMoveIt) {
  Book b;
  eng::Sprite* s = placeSticker(b);
  pinch(b, 100, {0, 100});   // finger 1 straight above finger 0
  EXPECT_NEAR(s->rotation(), -90.05f, 0.01f);
  b.d.touches(2, {{0, Book::screen(kStickerLanding)}, {1, Book::screen(kStickerLanding) + Vec2(0, 100)}});
  // Fingers below y 230 (the first finger's, in book space): turned and scaled, not moved.
  Vec2 at = s->position();
  b.p.down(at, 0);
  b.d.down({550, 200}, 1);   // clear of the tool buttons, which would swallow it
  b.d.touches(1, {{0, {450, 200}}, {1, {550, 200}}});
  EXPECT_EQ(s->position(), at);
  EXPECT_NEAR(s->rotation(), 0, 0.01f);
}

TEST(BookStickers, OnceGrabbedEveryTouchEndTurnsTheBrushOnAndMultiTouchOff) {
  Book b;
  placeSticker(b);
  b.p.down(kStickerLanding);
  EXPECT_FALSE(rand_texture_work);
  b.p.up(kStickerLanding);
  b.d.clearEvents();
  b.tap(kFillTool);   // a fill palette; the tap's end still counts
  b.d.advance(1.1);
  rand_texture_work = false;
  b.tap(pixelPoint(100, 100));
  EXPECT_TRUE(rand_texture_work);
  std::vector<std::string> host = b.d.hostMethods();
  EXPECT_NE(std::find(host.begin(), host.end(), "multitouchoff"), host.end());
}

// Decision: done and close take the held sticker away with the others; the finger still down
// then moves nothing.
TEST(BookStickers, AFingerHoldingAStickerThroughDoneOrCloseMovesNothing) {
  for (Vec2 button : {kDoneTool, kBookClose}) {
    Book b;
    placeSticker(b);
    b.p.down(kStickerLanding, 0);
    ASSERT_EQ(b.book->selected_clip_tag, 2);
    b.p.tap(button, 1);
    EXPECT_EQ(b.book->sticker(2), nullptr);
    EXPECT_EQ(b.book->selected_clip_tag, 0);
    EXPECT_EQ(b.book->pinch_state, 1);
    b.p.move({450, 500}, 0);
    b.p.up({450, 500}, 0);
  }
}

TEST(BookStickers, CloseAfterSwitchingToTheBrushLeavesNoStickerForTheNextOpening) {
  Book b;
  placeSticker(b);
  b.tap(kBrushTool);
  b.d.advance(1.1);
  closeBook(b.p);
  EXPECT_EQ(b.book->sticker(2), nullptr);
  openBook(b.p);
  EXPECT_EQ(b.book->thumbnail(1)->position(), kThumbnailSlot[0]);
  EXPECT_EQ(b.d.findPicture("pahse_3_clipart01.png"), nullptr);
  EXPECT_EQ(b.book->next_clip_tag, 2);
}

// --- saving -----------------------------------------------------------------------------------------------------

// Decision: a picture that cannot be written hands the room back as a close does: the frame
// keeps what it showed, step 6 stays to do; a photo that cannot be written is not shown.
TEST(BookSaving, AnUnwritableFolderLeavesTheFrameAsItWas) {
  Book b;
  const std::string blocked = b.d.dataDir() + "/not-a-folder";
  std::ofstream(blocked) << "a file where the folder should be";
  eng::Files::get().setWritablePath(blocked + "/");
  b.d.clearEvents();
  b.tap(kCameraTool);
  EXPECT_FALSE(b.book->photo_shown);
  b.d.advance(1.1);
  pressDone(b.p);
  EXPECT_FALSE(isPopupopen);
  b.d.advance(1.1);
  EXPECT_EQ(phase3_work_done_pro[6], 0);
  EXPECT_TRUE(b.d.findPicture("Phase3_01photo-frame-broken.png")->isVisible());
  EXPECT_TRUE(b.room->levelButton()->isVisible()) << "the room's input is back";
  int logged = 0;
  for (const auto& e : b.d.events("log")) logged += e.details.find("could not save the picture") != std::string::npos;
  EXPECT_EQ(logged, 2) << "once for the photo, once for done";
  // The room plays on: the photo tool opens the book again.
  openBook(b.p);
  EXPECT_TRUE(isPopupopen);
  EXPECT_EQ(b.book->thumbnail(1)->position(), kThumbnailSlot[0]);
}

// Decision: a page larger than the grids is refused with a log line; the book still works, and
// a fill only plays its tap.
TEST(BookSaving, APageLargerThanTheGridsIsRefused) {
  Room r;
  const std::string dir = r.d.dataDir() + "/big/";
  std::filesystem::create_directories(dir);
  eng::Retained<eng::Image> page = eng::Image::create(1100, 800);
  ASSERT_TRUE(page->savePng(dir + "phase3_back_ground_picbg01 (2).png", false));
  std::vector<std::string> paths = eng::Files::get().searchPaths();
  paths.insert(paths.begin(), dir);
  eng::Files::get().setSearchPaths(paths);
  openBook(r.p);
  choosePicture(r.p, 1);
  FloodFill* fill = paint->floodFill();
  EXPECT_FALSE(fill->pictureLoaded);
  EXPECT_EQ(fill->pictureSize, (eng::Size{0, 0}));
  r.d.clearEvents();
  r.p.tap(pixelPoint(250, 80));
  EXPECT_TRUE(r.d.played("color fill tap.mp3"));
  EXPECT_FALSE(fill->fillDone);
  pressDone(r.p);
  EXPECT_EQ(phase3_work_done_pro[6], 1) << "an empty picture is still a picture";
}

}  // namespace
}  // namespace repair_test
