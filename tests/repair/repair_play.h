#pragma once
// Playing the room-repair level the way a child does: touches at the room layer's points (the
// layer is squeezed to X 0.8 about the window centre, so every point goes to the screen through
// squeezed(); the pop-ups and the book share the room's space) and whole frames of time.
//
// Each play helper starts with the room idle (no tool out, no pop-up open, input on) and leaves
// it so, its step done. The places follow the room's tables and the stand-in sizes of
// assets/standins/repair.tsv. Steps 1 to 5 can be played in any order; step 6 is the book's:
// openBook() puts the photo tool on the frame and leaves the book open on its picker.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "engine/core/types.h"
#include "engine/platform/trace.h"
#include "engine/scene/node.h"
#include "engine/testing/driver.h"
#include "engine/render/image.h"
#include "levels/repair/Phase3.h"
#include "levels/repair/phase3_paint_view.h"
#include "levels/repair/phase3_window_part.h"
#include "levels/repair/phase_3_wire_part.h"
#include "levels/repair/repair_globals.h"
#include "state/globals.h"

namespace repair_test {

using eng::Vec2;
using eng::testing::squeezed;

// --- places (room layer points) ------------------------------------------------------------------
inline constexpr Vec2 kLevel{50 - 2.9f * 44, 720};            // screen x 40.3
inline constexpr Vec2 kToolButton[Phase3::kTools] = {
    {994, 533}, {994, 389}, {994, 261}, {994, 523}, {994, 409}, {994, 261}};
inline constexpr int kToolPage[Phase3::kTools] = {1, 1, 1, 2, 2, 2};
inline constexpr Vec2 kNextPage{992, 170};
inline constexpr Vec2 kPreviousPage{992, 622};
inline constexpr Vec2 kGasGrip{1120, 236};        // the gas tool's left end, beside the panel
inline constexpr Vec2 kGasOnInlet{716, 588};      // puts the nozzle (finger − (80, −100)) on the inlet
inline constexpr Vec2 kLeftCrackFinger{100, 340};      // the brush (finger + (−50, 50)) over the crack
inline constexpr Vec2 kMiddleCrackFinger{900, 420};
inline constexpr Vec2 kSwatchPlace[4] = {{271, 178}, {416, 178}, {568, 178}, {711, 178}};
inline constexpr Vec2 kColourDone{830, 214};
inline constexpr Vec2 kColourRight{839, 150};
inline constexpr Vec2 kColourLeft{146, 149};
inline constexpr Vec2 kBookClose{867, 696};
inline constexpr Vec2 kWireClose{867, 671};
inline constexpr Vec2 kGlassClose{867, 706};

// The roads a dragged tool takes (finger points), each ending on its target.
inline const std::vector<Vec2> kToBedBack = {{900, 460}, {700, 455}, {537, 450}};
inline const std::vector<Vec2> kToBedFront = {{900, 300}, {700, 250}, {496, 240}};
inline const std::vector<Vec2> kToLamp[2] = {{{900, 420}, {600, 480}, {400, 520}, {250, 540}},
                                             {{900, 450}, {750, 545}}};
inline const std::vector<Vec2> kToInlet = {{1000, 300}, {850, 450}, kGasOnInlet};
inline const std::vector<Vec2> kToWindow = {{800, 450}, {500, 470}, {100, 480}};
inline const std::vector<Vec2> kToFrame = {{800, 400}, {500, 550}, {280, 600}};

// The wire puzzle's terminals, in the order L1, L2, L3, R1, R2, R3.
inline constexpr Vec2 kTerminal[6] = {{332, 495}, {393, 399}, {366, 263},
                                      {699, 544}, {690, 470}, {679, 314}};
// The glass puzzle: icons and the finger that aims each moving piece's centre (30 above the
// finger) into the square above-right of its target's centre.
inline constexpr Vec2 kGlassIcon[6] = {{223, 250}, {310, 247}, {407, 256},
                                       {513, 242}, {650, 246}, {776, 252}};
inline constexpr Vec2 kGlassTarget[6] = {{261, 545}, {375, 435}, {362, 584},
                                         {720, 557}, {671, 441}, {608, 537}};
inline Vec2 glassAim(int piece) { return kGlassTarget[piece] + Vec2(5, 5 - 30); }

// The level screen's fourth icon (layer point of the squeezed level screen).
inline constexpr Vec2 kLevel4Icon{736, 659};

inline constexpr const char* kPraise[11] = {
    "GOOD 1 .mp3",  "AWESOME .mp3",     "GOOD JOB .mp3",      "LOVELY .mp3",
    "PERFECT .mp3", "THAT'S NICE .mp3", "VERY BEAUTIFUL.mp3", "NICE CHOICE.mp3",
    "WELL DONE .mp3", "wonderful.mp3",  "WOW .mp3"};

// --- a finger over the room ---------------------------------------------------------------------------
class RoomPlay {
 public:
  explicit RoomPlay(eng::testing::Driver& d) : d(d) {}

  Phase3* room() const { return dynamic_cast<Phase3*>(d.layer()); }
  phase_3_wire_part* wirePuzzle() const {
    return dynamic_cast<phase_3_wire_part*>(d.findClass("phase_3_wire_part"));
  }
  phase3_window_part* glassPuzzle() const {
    return dynamic_cast<phase3_window_part*>(d.findClass("phase3_window_part"));
  }

  // Each input is one event and one frame (the driver runs the frame).
  void down(Vec2 p, int id = 0) { d.down(squeezed(p), id); }
  void move(Vec2 p, int id = 0) { d.move(squeezed(p), id); }
  void up(Vec2 p, int id = 0) { d.up(squeezed(p), id); }
  void cancel(Vec2 p, int id = 0) { d.cancel(squeezed(p), id); }
  void tap(Vec2 p, int id = 0) { d.tap(squeezed(p), id); }
  void moveThrough(const std::vector<Vec2>& road, int id = 0) {
    for (Vec2 p : road) move(p, id);
  }
  // Down on `from`, `steps` moves along the line, up on `to`.
  void carry(Vec2 from, Vec2 to, int steps = 6) {
    down(from);
    for (int i = 1; i <= steps; ++i) move(from + (to - from) * (float(i) / steps));
    up(to);
  }

  // The page that shows `tool`'s button (the arrow taps are harmless when it already shows).
  void showPageOf(int tool) { tap(kToolPage[tool] == 1 ? kPreviousPage : kNextPage); }
  // Takes the tool out (one touch picks and grabs it) and carries it along the road; the
  // finger stays down.
  void takeAlong(int tool, const std::vector<Vec2>& road) {
    showPageOf(tool);
    down(kToolButton[tool]);
    moveThrough(road);
  }

  // Frames until `done` holds or `seconds` pass.
  template <class Done>
  bool waitFor(Done done, double seconds = 5) {
    for (int i = 0; i < int(seconds * 60) && !done(); ++i) d.frames(1);
    return done();
  }

  eng::testing::Driver& d;
};

// --- builds --------------------------------------------------------------------------------------------

// The room built directly (no launch) with the phone layout the launch sets; its input is on.
inline void buildRoom(eng::testing::Driver& d) {
  isIphone5 = true;
  I5_Width = 44;
  d.runScene(Phase3::scene());
  d.advance(1.05);
}

// A room built directly, input on, for the focused tests (pictures not drawn unless asked).
struct Room {
  static eng::testing::DriverOptions options(bool graphics) {
    eng::testing::DriverOptions o;
    o.graphics = graphics;
    return o;
  }
  explicit Room(bool graphics = false) : d(options(graphics)), p(d) {
    buildRoom(d);
    room = p.room();
  }
  eng::testing::Driver d;
  RoomPlay p;
  Phase3* room = nullptr;
};

// Launch, title, level screen, the fourth icon, and the iris into the room (input on); the
// event log starts at the icon's tap.
inline void openRoomFromLaunch(eng::testing::Driver& d) {
  d.boot(makeGameApp);
  d.advance(1.1);
  ASSERT_EQ(d.layerClass(), "MainScreen");
  d.advance(2.5);
  d.tap(squeezed({294, 243}));  // Play
  d.advance(1.4);
  ASSERT_EQ(d.layerClass(), "LevelScreen");
  d.advance(2.1);
  d.clearEvents();
  d.tap(squeezed(kLevel4Icon));
  d.advance(1.6);
  ASSERT_EQ(d.layerClass(), "Phase3");
  d.advance(1.05);
}

// --- the steps -------------------------------------------------------------------------------------------

// Step 1, one part: the hammer onto the bed's back or front; waits for the hammering (1 s) and
// the check that records the step.
inline void hammerBed(RoomPlay& p, bool front) {
  p.takeAlong(Phase3::kHammer, front ? kToBedFront : kToBedBack);
  p.up(front ? kToBedFront.back() : kToBedBack.back());
  p.d.advance(1.2);
}
inline void playBed(RoomPlay& p, bool backFirst = true) {
  hammerBed(p, !backFirst);
  hammerBed(p, backFirst);
}

// The bulb tool onto a lamp; leaves the wire puzzle open and grown in.
inline void bulbOnLamp(RoomPlay& p, int lamp) {
  p.takeAlong(Phase3::kBulb, kToLamp[lamp]);
  p.up(kToLamp[lamp].back());
  p.d.advance(2.3);
}
// Drags end `from` onto the terminal of `to` (the join is tested on every move).
inline void dragEnd(RoomPlay& p, int from, int to, int steps = 6) {
  p.carry(kTerminal[from], kTerminal[to], steps);
}
// Joins all three wires (L onto R) and waits for the puzzle to hand back.
inline void joinAllWires(RoomPlay& p) {
  for (int pair = 0; pair < 3; ++pair) dragEnd(p, pair, pair + 3);
  p.d.advance(0.2);
}
// Step 2: both lamps, each through its wire puzzle.
inline void playLamps(RoomPlay& p) {
  for (int lamp : {0, 1}) {
    bulbOnLamp(p, lamp);
    joinAllWires(p);
  }
}

// The gas tool out and held on the inlet, then still frames until the gauge has counted
// `ticks`; the finger stays down.
inline void holdGas(RoomPlay& p, int ticks) {
  p.showPageOf(Phase3::kGas);
  p.tap(kToolButton[Phase3::kGas]);
  p.down(kGasGrip);
  p.moveThrough(kToInlet);
  p.waitFor([&] { return p.room()->gasCount() >= ticks; }, 3);
}
// Step 3: held into the green zone and let go.
inline void playGas(RoomPlay& p) {
  holdGas(p, 70);
  p.up(kGasOnInlet);
  p.d.advance(0.3);
}

// `events` move events with the brush over one crack (alternating between two fingers' places a
// unit apart, so every event moves).
inline void paintOver(RoomPlay& p, Vec2 finger, int events) {
  for (int i = 0; i < events; ++i) p.move(finger + Vec2(float(i % 2), 0));
}
// Step 4: both cracks (52 move events each), then swatch `swatch` (0 = none) from the panel's
// first page; waits for the colour.
inline void playWall(RoomPlay& p, int swatch = 3) {
  p.takeAlong(Phase3::kBrush, {{700, 450}, {400, 380}});
  paintOver(p, kLeftCrackFinger, 52);
  p.moveThrough({{500, 400}});
  paintOver(p, kMiddleCrackFinger, 52);
  p.up(kMiddleCrackFinger);
  p.d.advance(0.8);   // the colour panel slides in
  if (swatch > 0) {
    p.tap(kSwatchPlace[swatch - 1]);
    p.d.advance(1.3);
  }
}

// The glass onto the window; leaves the glass puzzle open and grown in.
inline void glassOnWindow(RoomPlay& p) {
  p.takeAlong(Phase3::kGlass, kToWindow);
  p.up(kToWindow.back());
  p.d.advance(1.2);
}
// One glass piece from its icon to its place (placed mid-drag; the finger lifts afterwards).
inline void fitGlass(RoomPlay& p, int piece) { p.carry(kGlassIcon[piece], glassAim(piece), 5); }
// Step 5: the six pieces, and the wait for the completion poll and the window.
inline void playWindow(RoomPlay& p) {
  glassOnWindow(p);
  for (int piece = 0; piece < 6; ++piece) fitGlass(p, piece);
  p.waitFor([&] { return p.glassPuzzle() == nullptr; }, 2.5);
  p.d.advance(0.5);
}

// The photo tool onto the broken frame: leaves the book open.
inline void openBook(RoomPlay& p) {
  p.takeAlong(Phase3::kPhoto, kToFrame);
  p.up(kToFrame.back());
  p.d.advance(1.6);
}
// The book's close button; waits for the room's input to come back (1 s).
inline void closeBook(RoomPlay& p) {
  p.tap(kBookClose);
  p.d.advance(1.1);
}

// --- the colouring book (book space is the room layer's) ----------------------------------------------

inline constexpr Vec2 kThumbnailSlot[4] = {{344, 578}, {671, 579}, {348, 316}, {673, 321}};
inline constexpr Vec2 kPickerLeftFirst{165, 448}, kPickerRightFirst{859, 446};
inline constexpr Vec2 kPickerLeftLater{165, 398}, kPickerRightLater{859, 396};
inline constexpr Vec2 kBrushTool{390, 145}, kFillTool{290, 145}, kStickerTool{490, 145},
                      kCameraTool{590, 145}, kDoneTool{811, 199};
inline constexpr Vec2 kPaletteRight{759, 259}, kPaletteLeft{245, 254};
inline constexpr Vec2 kPhotoClose{820, 610};
inline constexpr Vec2 kStickerLanding{510, 560};
inline constexpr Vec2 kPictureOrigin{170, 301};   // the flood-fill layer's place
// The first page of a colour palette: item i (0 the magic stick, then the sticks in tag order)
// and of the sticker palette (item i is sticker i + 1).
inline Vec2 colourItem(int i) { return {317.0f + 60 * i, 241}; }
inline Vec2 stickerItem(int i) { return {342.0f + 80 * i, 241}; }
// A pixel of the picture (x from the left, y from the bottom) as a book point.
inline Vec2 pixelPoint(int x, int y) { return kPictureOrigin + Vec2(float(x) + 0.5f, float(y) + 0.5f); }

// Picture n (1 to 4 on the first page): the choice, the second the dispatcher stays off and
// the palette's slide.
inline void choosePicture(RoomPlay& p, int n = 1) {
  p.tap(kThumbnailSlot[(n - 1) % 4]);
  p.d.advance(2.1);
}
// The done button; photo_join runs at the next tick.
inline void pressDone(RoomPlay& p) {
  p.tap(kDoneTool);
  p.d.frames(1);
}
// A picture chosen and done pressed at once.
inline void finishBook(RoomPlay& p, int picture = 1) {
  choosePicture(p, picture);
  pressDone(p);
}

// Steps 1 to 5, each as a child plays it.
inline void playSteps1To5(RoomPlay& p) {
  playBed(p);
  playLamps(p);
  playGas(p);
  playWall(p);
  playWindow(p);
}

// --- what was heard ----------------------------------------------------------------------------------------

inline int countPlayed(const eng::testing::Driver& d, const std::string& file) {
  int n = 0;
  for (const std::string& s : d.soundsPlayed()) n += s == file;
  return n;
}
inline int praiseCount(const eng::testing::Driver& d) {
  int n = 0;
  for (const char* v : kPraise) n += countPlayed(d, v);
  return n;
}
// The step bursts the celebration has shown (its emitters stay on the layer).
inline int burstCount(const eng::testing::Driver& d, const std::string& plist = "eventPartical1.plist") {
  return int(d.findAll([&](eng::Node* n) { return n->resourceName() == plist; }).size());
}

}  // namespace repair_test
