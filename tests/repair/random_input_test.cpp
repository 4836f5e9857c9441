// A child with no plan over the room and its pop-ups: tens of thousands of random taps, drags,
// several fingers at once (other fingers while one carries a tool or a wire end), cancels, back
// keys and background switches, from fixed seeds, starting in the room, in each puzzle and in
// the book (on its picker and painting: fills, strokes, stickers pinched and turned by two and
// three fingers, photos and done). Nothing may crash (this also runs in the sanitizer build); the room is never stuck
// (its pop-up flag is set exactly while a pop-up or the book is open); a recorded step is never
// lost within a visit; and no looped sound plays once the room has gone.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/platform/random.h"
#include "tests/repair/repair_play.h"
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

class Child {
 public:
  Child(eng::testing::Driver& d, uint32_t seed) : d_(d), rng_(seed), spots_(hotSpots()) {}

  void play(int inputs) {
    while (inputs_ < inputs) {
      for (int n = 1 + pick(5); n > 0; --n) queueInput();
      d_.frames(pick(12) == 0 ? 1 + pick(40) : 1);
      const std::string cls = d_.layerClass();
      ASSERT_TRUE(cls == "Phase3" || cls == "LevelScreen" || cls.empty()) << cls;
      checkRoom();
      if (::testing::Test::HasFatalFailure()) return;
      comeBack();
    }
  }

  int visits = 1;

 private:
  int pick(int n) { return int(rng_() % uint32_t(n)); }
  // A screen point: mostly near a hot spot, now and then anywhere (a little beyond the edges),
  // rarely the Level button.
  Vec2 point() {
    if (pick(400) == 0) return squeezed(kLevel);
    if (pick(6) != 0) {
      const Vec2 p = spots_[pick(int(spots_.size()))];
      return squeezed({p.x + float(pick(31) - 15), p.y + float(pick(31) - 15)});
    }
    return {float(pick(1100)) - 38, float(pick(840)) - 36};
  }

  void queueInput() {
    ++inputs_;
    const int finger = pick(8) == 0 ? 1 + pick(3) : 0;
    switch (pick(26)) {
      case 0: case 1: case 2:
        d_.down(at_[finger] = point(), finger);
        break;
      case 3: case 4: case 5: case 6: case 7: case 8: case 9: case 10: case 11: {
        Vec2& at = at_[finger];
        at = pick(6) == 0 ? point() : at + Vec2(float(pick(41) - 20), float(pick(41) - 20));
        d_.move(at, finger);
        break;
      }
      case 12: case 13: case 14:
        d_.up(at_[finger], finger);
        break;
      case 15:
        d_.cancel(at_[finger], finger);
        break;
      case 16: {
        std::vector<std::pair<int, Vec2>> touches;
        for (int id = 0, n = 2 + pick(3); id < n; ++id) touches.emplace_back(id, point());
        d_.touches(pick(4), touches);
        break;
      }
      case 17:
        d_.backKey();
        break;
      case 18:
        if (pick(3) == 0) {
          d_.background();
          d_.frames(1 + pick(3));
          d_.foreground();
        }
        break;
      case 19: case 20:
        carryWithOtherFingers();
        break;
      case 21: case 22:
        withPurpose();
        break;
      default:
        d_.tap(point(), finger);
        break;
    }
  }

  // One finger takes something at a hot spot and moves it while other fingers come and go.
  void carryWithOtherFingers() {
    const Vec2 from = squeezed(spots_[pick(int(spots_.size()))]);
    d_.down(at_[0] = from, 0);
    for (int n = 1 + pick(4); n > 0; --n) {
      const int other = 1 + pick(3);
      const Vec2 p = point();
      d_.down(p, other);
      at_[0] = at_[0] + Vec2(float(pick(61) - 30), float(pick(61) - 30));
      d_.move(at_[0], 0);
      d_.move(p + Vec2(float(pick(41) - 20), 0), other);
      if (pick(2) == 0) d_.up(p, other); else d_.cancel(p, other);
    }
    if (pick(4) == 0) d_.cancel(at_[0], 0); else d_.up(at_[0], 0);
  }

  Vec2 jitter(Vec2 p, int by) {
    return squeezed({p.x + float(pick(2 * by + 1) - by), p.y + float(pick(2 * by + 1) - by)});
  }
  // Along a road with a shaky hand, then up (or, now and then, cancelled).
  void along(Vec2 from, const std::vector<Vec2>& road, int wait = 0) {
    d_.down(jitter(from, 4), 0);
    for (Vec2 p : road) d_.move(at_[0] = jitter(p, 12), 0);
    if (wait > 0) d_.frames(wait);
    if (pick(5) == 0) d_.cancel(at_[0], 0); else d_.up(at_[0], 0);
  }
  // What a child who has watched the hints does: takes a tool along its road, holds the gas,
  // paints a crack, joins a wire, fits a piece of glass.
  void withPurpose() {
    static const std::vector<Vec2>* kRoads[] = {&kToBedBack, &kToBedFront, &kToLamp[0],
                                                &kToLamp[1], &kToWindow, &kToFrame};
    static const int kRoadTool[] = {Phase3::kHammer, Phase3::kHammer, Phase3::kBulb,
                                    Phase3::kBulb, Phase3::kGlass, Phase3::kPhoto};
    switch (pick(6)) {
      case 0: {
        const int r = pick(6);
        d_.tap(squeezed(kToolPage[kRoadTool[r]] == 1 ? kPreviousPage : kNextPage));
        along(kToolButton[kRoadTool[r]], *kRoads[r]);
        break;
      }
      case 1:
        d_.tap(squeezed(kPreviousPage));
        d_.tap(squeezed(kToolButton[Phase3::kGas]));
        along(kGasGrip, kToInlet, 60 + pick(50));
        break;
      case 2: {
        d_.tap(squeezed(kNextPage));
        std::vector<Vec2> strokes(20 + pick(40), pick(2) ? kLeftCrackFinger : kMiddleCrackFinger);
        along(kToolButton[Phase3::kBrush], strokes);
        break;
      }
      case 3: case 4:
        along(kTerminal[pick(6)], {kTerminal[pick(6)], kTerminal[pick(6)]});
        break;
      default: {
        const int piece = pick(6);
        along(kGlassIcon[piece], {(kGlassIcon[piece] + glassAim(piece)) * 0.5f, glassAim(pick(6))});
        break;
      }
    }
  }

  // The pop-up flag is set exactly while a puzzle or the book is open, and what was recorded in
  // this visit stays recorded.
  void checkRoom() {
    auto* room = dynamic_cast<Phase3*>(d_.layer());
    if (!room || eng::Director::get().isTransitionRunning()) return;
    if (room->userValue() == 0) {   // a new visit (marked, since a new room may reuse the address)
      room->setUserValue(1);
      for (int n = 1; n <= 6; ++n) record_[n] = 0;
    }
    // The book is open while it and its container are on screen (done parks only the container).
    const bool open = d_.findClass("phase_3_wire_part") || d_.findClass("phase3_window_part") ||
                      (paint && paint->position() == Vec2(0, 0) &&
                       paint->containerLayer()->position() == Vec2(0, 0));
    ASSERT_EQ(isPopupopen, open) << "input " << inputs_;
    for (int n = 1; n <= 6; ++n) {
      ASSERT_GE(phase3_work_done_pro[n], record_[n]) << "step " << n << " lost, input " << inputs_;
      record_[n] = phase3_work_done_pro[n];
    }
  }

  // The level screen is another test's business: a child who lands there comes back to a new
  // room.
  void comeBack() {
    auto& director = eng::Director::get();
    if (d_.layerClass() != "LevelScreen" || director.isTransitionRunning() || director.pendingScene())
      return;
    director.replaceScene(Phase3::scene());
    ++visits;
    d_.advance(1.05);
  }

  eng::testing::Driver& d_;
  std::mt19937 rng_;
  std::vector<Vec2> spots_;
  Vec2 at_[4];
  int inputs_ = 0;
  int record_[7] = {};
};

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
  Child child(d, run.seed);
  child.play(3000);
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
