// A child with no plan (the testing module's random child, aimed at the room's panel, tools,
// roads, targets, wires, glass and the book's buttons and picture) over the room and its
// pop-ups: thousands of random taps, strokes, several fingers at once (other fingers while one
// carries a tool or a wire end), cancels, back keys and background switches, from fixed seeds,
// starting in the room, in each puzzle and in the book (on its picker and painting: fills,
// strokes, stickers pinched and turned by two and three fingers, photos and done). Nothing may
// crash (this also runs in the sanitizer build); the room is never stuck (its pop-up flag is set
// exactly while a pop-up or the book is open); a recorded step is never lost within a visit; and
// no looped sound plays once the room has gone.
#include <gtest/gtest.h>

#include <set>

#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/platform/random.h"
#include "tests/repair/repair_play.h"
#include "tests/support/random_run.h"
#include "tests/support/scene_sounds.h"

namespace repair_test {
namespace {

// Where a child's fingers go (room layer points): the panel, the tools' grips and roads, the
// targets, the wires' terminals, the glass icons and places, the swatches and the close buttons.
std::vector<Vec2> hotSpots() {
  std::vector<Vec2> out(std::begin(kToolButton), std::end(kToolButton));
  for (Vec2 p : {kNextPage, kPreviousPage, kGasGrip, kGasOnInlet, kLeftCrackFinger,
                 kMiddleCrackFinger, kColourDone, kColourRight, kColourLeft, kBookClose,
                 kWireClose, kGlassClose})
    out.push_back(p);
  for (const auto* road : {&kToBedBack, &kToBedFront, &kToLamp[0], &kToLamp[1], &kToInlet,
                           &kToWindow, &kToFrame})
    out.insert(out.end(), road->begin(), road->end());
  out.insert(out.end(), std::begin(kTerminal), std::end(kTerminal));
  out.insert(out.end(), std::begin(kGlassIcon), std::end(kGlassIcon));
  for (int piece = 0; piece < 6; ++piece) out.push_back(glassAim(piece));
  out.insert(out.end(), std::begin(kSwatchPlace), std::end(kSwatchPlace));
  // The book: thumbnails, arrows, tools, palette items, the picture, the landed sticker.
  out.insert(out.end(), std::begin(kThumbnailSlot), std::end(kThumbnailSlot));
  for (Vec2 p : {kPickerLeftFirst, kPickerRightFirst, kPickerLeftLater, kPickerRightLater,
                 kBrushTool, kFillTool, kStickerTool, kCameraTool, kDoneTool, kPaletteRight,
                 kPaletteLeft, kPhotoClose, kStickerLanding})
    out.push_back(p);
  for (int i = 0; i < 6; ++i) out.push_back(colourItem(i));
  for (int i = 0; i < 4; ++i) out.push_back(stickerItem(i));
  for (int y = 40; y < 380; y += 60)
    for (int x = 40; x < 640; x += 90) out.push_back(pixelPoint(x, y));
  return out;
}

Vec2 jitter(eng::testing::Monkey& child, Vec2 p, int by) {
  const uint32_t span = uint32_t(2 * by + 1);
  return squeezed({p.x + float(int(child.pick(span)) - by), p.y + float(int(child.pick(span)) - by)});
}

// Along a road with a shaky hand, then up (or, now and then, cancelled).
void along(eng::testing::Monkey& child, Vec2 from, const std::vector<Vec2>& road, int wait = 0) {
  Vec2 at = jitter(child, from, 4);
  child.down(at, 0);
  for (Vec2 p : road) child.move(at = jitter(child, p, 12), 0);
  if (wait > 0) child.frames(wait);
  if (child.chance(5)) child.cancel(at, 0);
  else child.up(at, 0);
}

// What a child who has watched the hints does: takes a tool along its road, holds the gas,
// paints a crack, joins a wire, fits a piece of glass.
void withPurpose(eng::testing::Monkey& child) {
  static const std::vector<Vec2>* kRoads[] = {&kToBedBack, &kToBedFront, &kToLamp[0],
                                              &kToLamp[1], &kToWindow, &kToFrame};
  static const int kRoadTool[] = {Phase3::kHammer, Phase3::kHammer, Phase3::kBulb,
                                  Phase3::kBulb, Phase3::kGlass, Phase3::kPhoto};
  auto pick = [&](uint32_t n) { return int(child.pick(n)); };
  switch (pick(6)) {
    case 0: {
      const int r = pick(6);
      child.tap(squeezed(kToolPage[kRoadTool[r]] == 1 ? kPreviousPage : kNextPage));
      along(child, kToolButton[kRoadTool[r]], *kRoads[r]);
      break;
    }
    case 1:
      child.tap(squeezed(kPreviousPage));
      child.tap(squeezed(kToolButton[Phase3::kGas]));
      along(child, kGasGrip, kToInlet, 60 + pick(50));
      break;
    case 2: {
      child.tap(squeezed(kNextPage));
      std::vector<Vec2> strokes(size_t(20 + pick(40)), pick(2) ? kLeftCrackFinger : kMiddleCrackFinger);
      along(child, kToolButton[Phase3::kBrush], strokes);
      break;
    }
    case 3: case 4:
      along(child, kTerminal[pick(6)], {kTerminal[pick(6)], kTerminal[pick(6)]});
      break;
    default: {
      const int piece = pick(6);
      along(child, kGlassIcon[piece], {(kGlassIcon[piece] + glassAim(piece)) * 0.5f, glassAim(pick(6))});
      break;
    }
  }
}

// The pop-up flag is set exactly while a puzzle or the book is open, and what was recorded in
// this visit stays recorded.
class RoomCheck {
 public:
  void check(eng::testing::Driver& d, uint64_t events) {
    auto* room = dynamic_cast<Phase3*>(d.layer());
    if (!room || eng::Director::get().isTransitionRunning()) return;
    if (room->userValue() == 0) {   // a new visit (marked, since a new room may reuse the address)
      room->setUserValue(1);
      for (int n = 1; n <= 6; ++n) record_[n] = 0;
    }
    // The book is open while it and its container are on screen (done parks only the container).
    const bool open = d.findClass("phase_3_wire_part") || d.findClass("phase3_window_part") ||
                      (paint && paint->position() == Vec2(0, 0) &&
                       paint->containerLayer()->position() == Vec2(0, 0));
    ASSERT_EQ(isPopupopen, open) << "event " << events;
    for (int n = 1; n <= 6; ++n) {
      ASSERT_GE(phase3_work_done_pro[n], record_[n]) << "step " << n << " lost, event " << events;
      record_[n] = phase3_work_done_pro[n];
    }
  }

 private:
  int record_[7] = {};
};

// The level screen is another test's business: a child who lands there comes back to a new
// room.
void comeBack(eng::testing::Driver& d) {
  auto& director = eng::Director::get();
  if (d.layerClass() != "LevelScreen" || director.isTransitionRunning() || director.pendingScene())
    return;
  director.replaceScene(Phase3::scene());
  d.advance(1.05);
}

enum class Where { Room, Wires, Glass, AfterFiveSteps, Book, BookPainting };

struct RandomRun {
  const char* name;
  Where where;
  uint32_t seed;
};

class RepairRandomInput : public ::testing::TestWithParam<RandomRun> {};

TEST_P(RepairRandomInput, NothingBreaksAndTheRoomNeverSticks) {
  const RandomRun& run = GetParam();
  // The book's picture has pixels only with graphics: its runs paint, fill and save for real.
  const bool book = run.where == Where::Book || run.where == Where::BookPainting;
  eng::testing::Driver d({.graphics = book});
  eng::RandomControl::seedAll(run.seed);
  buildRoom(d);
  RoomPlay p(d);
  switch (run.where) {
    case Where::Wires: bulbOnLamp(p, 0); break;
    case Where::Glass: glassOnWindow(p); break;
    case Where::AfterFiveSteps: playSteps1To5(p); break;
    case Where::Book: openBook(p); break;
    case Where::BookPainting:
      openBook(p);
      choosePicture(p, 1 + int(run.seed % 4));
      break;
    default: break;
  }
  testsupport::LoopWatch loops;
  eng::testing::MonkeyAim aim;
  aim.hotSpots = [](eng::testing::Driver&) {
    std::vector<Vec2> out;
    for (Vec2 p : hotSpots()) out.push_back(squeezed(p));
    return out;
  };
  aim.hotPercent = 83;
  aim.jitter = 15;
  aim.rareSpots = {squeezed(kLevel)};
  aim.rareOneIn = 400;
  eng::testing::Monkey child(d, run.seed, aim);
  child.addGesture(withPurpose, 10);
  RoomCheck room;
  while (child.events() < 3000) {
    child.act();
    const std::string cls = d.layerClass();
    ASSERT_TRUE(cls == "Phase3" || cls == "LevelScreen" || cls.empty()) << cls;
    room.check(d, child.events());
    if (HasFatalFailure()) return;
    comeBack(d);
  }
  testsupport::reportEvents(child);
  EXPECT_TRUE(loops.outlived().empty()) << "a loop outlived its scene: " << loops.outlived().front();
  EXPECT_TRUE(d.played("Tap Button.mp3"));   // the child did take things
  if (run.where == Where::BookPainting) EXPECT_TRUE(d.played("color fill tap.mp3"));
}

INSTANTIATE_TEST_SUITE_P(
    RepairSeeds, RepairRandomInput,
    ::testing::Values(RandomRun{"Room1", Where::Room, 1}, RandomRun{"Room2", Where::Room, 404},
                      RandomRun{"Wires1", Where::Wires, 2}, RandomRun{"Wires2", Where::Wires, 77},
                      RandomRun{"Glass1", Where::Glass, 3}, RandomRun{"Glass2", Where::Glass, 1234},
                      RandomRun{"AfterFive", Where::AfterFiveSteps, 5}, RandomRun{"Book", Where::Book, 6},
                      RandomRun{"BookPainting1", Where::BookPainting, 7},
                      RandomRun{"BookPainting2", Where::BookPainting, 2026}),
    [](const ::testing::TestParamInfo<RandomRun>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace repair_test
