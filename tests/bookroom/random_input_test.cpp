// Thousands of random inputs over the book room and its five tasks, from fixed seeds:
// taps, drags, several fingers at once, cancels, fingers that never lift, back keys, background
// and foreground, in every state of the room. Nothing may crash (the sanitizer build runs the
// same), the child is always in the room (or where its buttons lead), a task's progress only
// grows within a visit, and a flag never says more than the task has done.
#include <gtest/gtest.h>

#include <set>

#include "engine/platform/random.h"
#include "levels/bookroom/book_backview.h"
#include "tests/bookroom/book_room_play.h"
#include "tests/bookroom/cleaning_play.h"
#include "tests/support/room_child.h"

namespace book_room_test {
namespace {

// Held in layer coordinates like the other spots, so it has to go through squeezed() before it
// serves as a screen point.
constexpr Vec2 kTv{510, 686};

// Places worth touching more often than chance would (screen points), per scene.
std::vector<Vec2> hotSpots(eng::Node* scene) {
  // Points are gathered in layer coordinates and turned into screen points together at the end. A
  // scene that matches no branch gives an empty list.
  std::vector<Vec2> layer;
  // The factor passed to squeezed(); only the book task replaces it, with 1.
  float squeeze = 0.8f;
  if (dynamic_cast<book_backview*>(scene)) {
    layer = {kBookSpot, kDvdSpot, kRubbishSpot, kWindowSpot, kFloorSpot, kHubLevel,
             kHubSubPrevious, kHubSubNext};
  } else if (auto* books = dynamic_cast<Book_area*>(scene)) {
    squeeze = 1;
    for (int c = Book_area::kBlue; c <= Book_area::kYellow; ++c) {
      const eng::Rect r = Book_area::strip(c);
      layer.push_back({r.midX(), r.midY()});
      layer.push_back(books->placeNow(c));
    }
  } else if (auto* rubbish = dynamic_cast<dust_view*>(scene)) {
    layer = {kOverTheBin};
    for (int k = 1; k <= dust_view::kItems; ++k) layer.push_back(rubbish->home(k));
  } else if (auto* rack = dynamic_cast<dvd_view*>(scene)) {
    layer = {kTv};
    for (int k = 1; k <= dvd_view::kDvds; ++k) {
      layer.push_back(rack->startPoint(k));
      layer.push_back(onSlot(k));
    }
  } else if (dynamic_cast<floor_cleanview*>(scene)) {
    layer = {floor_cleanview::mopHome(), kFloorBack};
    for (int k = 1; k <= floor_cleanview::kCheckpoints; ++k) layer.push_back(onCheckpoint(k));
  } else if (dynamic_cast<window_cleanview*>(scene)) {
    layer = {kBottleHome, kClothHome, kWindowBack};
    for (int k = 1; k <= window_cleanview::kTargets; ++k) layer.push_back(onTarget(k));
    for (int k = 1; k <= window_cleanview::kMarkers; ++k) layer.push_back(onMarker(k));
  }
  std::vector<Vec2> out;
  for (Vec2 p : layer) out.push_back(squeezed(p, squeeze));
  return out;
}

// A child who knows the task: a book along its way to its strip, a piece to the bin, a DVD
// to a slot, the TV, the mop over the floor, the bottle or the cloth over the window; now and
// then let go or cancelled half-way.
void knowingDrag(testsupport::RoomChild& child) {
  // The layer is looked up on each call, so the drag suits whichever scene the earlier inputs led
  // to.
  eng::testing::Driver& d = child.d;
  if (auto* books = dynamic_cast<Book_area*>(d.layer())) {
    // Books, pieces, DVDs and slots are numbered from 1, hence the 1 + before each pick.
    const int c = 1 + int(child.pick(4));
    // Read from the book itself, because the path has to start where the book lies at this moment.
    const Vec2 from = books->tableBook(c)->position();
    child.drag(from, shelvingPath(from, c), 1);
  } else if (auto* rubbish = dynamic_cast<dust_view*>(d.layer())) {
    const int k = 1 + int(child.pick(dust_view::kItems));
    child.drag(rubbish->home(k), pathThrough({rubbish->home(k), kOverTheBin}));
  } else if (auto* rack = dynamic_cast<dvd_view*>(d.layer())) {
    if (child.chance(4)) {
      d.tap(squeezed(kTv));
      return;
    }
    const int k = 1 + int(child.pick(dvd_view::kDvds));
    // The slot is picked independently of the DVD, so discs are also carried to slots that bear
    // another number.
    child.drag(rack->startPoint(k), {onSlot(1 + int(child.pick(dvd_view::kDvds)))});
  } else if (dynamic_cast<floor_cleanview*>(d.layer())) {
    child.drag(floor_cleanview::mopHome(), mopPath());
  } else if (auto* window = dynamic_cast<window_cleanview*>(d.layer())) {
    // The stage decides the tool: the cloth does not answer while spraying, nor the bottle once
    // wiping has begun.
    if (window->wipeStage()) child.drag(kClothHome, wipePath());
    else child.drag(kBottleHome, sprayPath());
  } else {
    // The hub, and any other layer without a branch above, has nothing to drag and gets a single
    // tap.
    d.tap(child.point());
  }
}

// Drops, throw-ins or steps, and how much of it the flags claim.
testsupport::RoomProgress progressOf(eng::Node* layer) {
  // Two separate accounts of the same work: count comes from the view's own counters, flagged from
  // the global flags. The flags may lag behind the view, so flagged may be smaller than count but
  // must not exceed it.
  testsupport::RoomProgress p;
  if (auto* books = dynamic_cast<Book_area*>(layer)) {
    p.count = books->placedCount();
    // A set flag stands for five books: two set flags claim 10, so placedCount() has to be at
    // least 10.
    for (bool* f : kBookFlags) p.flagged += *f ? 5 : 0;
  } else if (auto* rubbish = dynamic_cast<dust_view*>(layer)) {
    p.count = rubbish->binnedCount();
    // These flags run the other way from the book flags: true while the piece is still out, false
    // once it is in the bin. With three pieces in, three flags are false and the claim is 3.
    for (bool* f : kDustFlags) p.flagged += !*f;
  } else if (auto* rack = dynamic_cast<dvd_view*>(layer)) {
    p.count = rack->stepCount();
    for (bool* f : kDvdFlags) p.flagged += !*f;
    // The TV is one step more than the discs, and it too counts when its flag is false.
    p.flagged += !tv_on;
  } else if (auto* floor = dynamic_cast<floor_cleanview*>(layer)) {
    p.count = floor->stepCount();
    p.flagged = floorFlagsSet();
  } else if (auto* window = dynamic_cast<window_cleanview*>(layer)) {
    p.count = window->stepCount();
    // stepCount() covers both stages while the global flags know only the markers, so the sprays
    // are added here. After 10 sprays and 6 markers both sides come to 16.
    p.flagged = window->sprayCount() + windowFlagsSet();
  }
  // For the hub both numbers keep their defaults, as it has no progress of its own.
  return p;
}

// The state the room is in when the random inputs begin. The hub states are made by setting flags
// before the scene is built; the half-done task states are reached by playing the task with real
// touches.
enum class Start { HubDirty, HubThreeDone, HubFinished, BooksFresh, BooksOneLeft, RubbishFresh,
                   RubbishOneLeft, DvdFresh, DvdRackFull, FloorFresh, FloorOneLeft, WindowFresh,
                   WindowWiping, WindowOneLeft };

struct RandomRun {
  // Seeds both the game's random numbers and the child's choices, so one number fixes the whole
  // run.
  uint32_t seed;
  Start start;
  int inputs;
};

class BookRoomRandomInput : public testing::TestWithParam<RandomRun> {
 protected:
  eng::testing::Driver driver{eng::testing::logicOnly()};
};

TEST_P(BookRoomRandomInput, NeverCrashesStaysInTheRoomAndProgressOnlyGrows) {
  const RandomRun run = GetParam();
  static const std::set<std::string> kRoom = {"book_backview", "Book_area", "dust_view",
                                              "dvd_view", "floor_cleanview", "window_cleanview"};
  static const std::set<std::string> kElsewhere = {"LevelScreen", "shoes_backview",
                                                   "cloth_backview"};
  isIphone5 = true;
  I5_Width = 44;
  // This has to come before the scene is built, because building draws random numbers too, such as
  // the layout of the rubbish task.
  eng::RandomControl::seedAll(run.seed);
  switch (run.start) {
    case Start::HubThreeDone: booksDone(); rubbishDone(); dvdDone(); break;
    case Start::HubFinished: booksDone(); rubbishDone(); dvdDone(); floorDone(); windowDone(); break;
    // The dirty hub and the task starts need no flags set beforehand.
    default: break;
  }
  // Whatever is not a task start falls through to the hub at the end of the chain.
  eng::Scene* first = run.start == Start::BooksFresh || run.start == Start::BooksOneLeft
                          ? Book_area::scene()
                      : run.start == Start::RubbishFresh || run.start == Start::RubbishOneLeft
                          ? dust_view::scene()
                      : run.start == Start::DvdFresh || run.start == Start::DvdRackFull
                          ? dvd_view::scene()
                      : run.start == Start::FloorFresh || run.start == Start::FloorOneLeft
                          ? floor_cleanview::scene()
                      : run.start == Start::WindowFresh || run.start == Start::WindowWiping ||
                              run.start == Start::WindowOneLeft
                          ? window_cleanview::scene()
                          : book_backview::scene();
  driver.runScene(first);
  if (run.start == Start::BooksOneLeft) {
    driver.advance(1.8);
    auto* books = dynamic_cast<Book_area*>(driver.layer());
    // The colours take turns, so 19 books give the first three colours five each and the last one
    // four. One more book of that last colour finishes the task.
    for (int n = 0; n < 19; ++n) shelve(driver, books, Book_area::kBlue + n % 4);
  } else if (run.start == Start::RubbishOneLeft) {
    // The task ignores touches during its first second, so pieces carried earlier would not be
    // picked up.
    driver.advance(1.0);
    auto* rubbish = dynamic_cast<dust_view*>(driver.layer());
    // Stops before kItems, which leaves the last piece for the random inputs.
    for (int k = 1; k < dust_view::kItems; ++k) binPiece(driver, rubbish, k);
  } else if (run.start == Start::DvdRackFull) {
    driver.advance(1.05);
    auto* rack = dynamic_cast<dvd_view*>(driver.layer());
    // Each disc goes to the slot of its own number; the TV is left alone.
    for (int k = 1; k <= dvd_view::kDvds; ++k) placeDvd(driver, rack, k, k);
  } else if (run.start == Start::FloorOneLeft) {
    driver.advance(1.25);
    Finger f(driver);
    f.down(floor_cleanview::mopHome());
    for (Vec2 p : mopPath()) {
      // Checked before each move, so the mop stops with one checkpoint still to do. The comparison
      // is for equality, so the path has to pass through exactly this count on its way.
      if (floorFlagsSet() == floor_cleanview::kCheckpoints - 1) break;
      f.move(p);
    }
    f.up(floor_cleanview::mopHome());
  } else if (run.start == Start::WindowWiping || run.start == Start::WindowOneLeft) {
    driver.advance(1.15);
    sprayTheWindow(driver);
    // The cloth wakes 0.5 s after the last spraying move; 0.55 s leaves a little over, and without
    // the wait the cloth below could not be picked up.
    driver.advance(0.55);
    if (run.start == Start::WindowOneLeft) {
      Finger f(driver);
      f.down(kClothHome);
      for (Vec2 p : wipePath()) {
        // The same stop as for the mop: eight of the nine markers are wiped and the finger is then
        // lifted, so the finishing lift is still to come.
        if (windowFlagsSet() == window_cleanview::kMarkers - 1) break;
        f.move(p);
      }
      f.up(kClothHome);
    }
  }

  // Both callbacks look at the class of the current layer, so one child can play on through every
  // scene change.
  testsupport::RoomChild child(driver, run.seed, hotSpots, knowingDrag);
  testsupport::playTheRoom(child, run.inputs, kRoom, kElsewhere, progressOf, book_backview::scene);
}

// Every run has its own seed, so a failing one can be repeated by itself with the same inputs.
INSTANTIATE_TEST_SUITE_P(BookRoom, BookRoomRandomInput,
                         testing::Values(RandomRun{71, Start::HubDirty, 2500},
                                         RandomRun{72, Start::HubThreeDone, 1500},
                                         RandomRun{73, Start::HubFinished, 1000},
                                         RandomRun{74, Start::BooksFresh, 3000},
                                         RandomRun{75, Start::BooksOneLeft, 1500},
                                         RandomRun{76, Start::RubbishFresh, 2500},
                                         RandomRun{77, Start::RubbishOneLeft, 1500},
                                         RandomRun{78, Start::DvdFresh, 2500},
                                         RandomRun{79, Start::DvdRackFull, 1500},
                                         RandomRun{80, Start::FloorFresh, 1500},
                                         RandomRun{81, Start::FloorOneLeft, 600},
                                         RandomRun{82, Start::WindowFresh, 1500},
                                         RandomRun{83, Start::WindowWiping, 1000},
                                         RandomRun{84, Start::WindowOneLeft, 600}));

}  // namespace
}  // namespace book_room_test
