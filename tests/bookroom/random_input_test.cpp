// Thousands of random inputs over the book room and its three built tasks, from fixed seeds:
// taps, drags, several fingers at once, cancels, fingers that never lift, back keys, background
// and foreground, in every state of the room. Nothing may crash (the sanitizer build runs the
// same), the child is always in the room (or where its buttons lead), a task's progress only
// grows within a visit, and a flag never says more than the task has done.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "engine/core/director.h"
#include "engine/platform/random.h"
#include "levels/bookroom/book_backview.h"
#include "tests/bookroom/book_room_play.h"

namespace book_room_test {
namespace {

constexpr Vec2 kTv{510, 686};

// Places worth touching more often than chance would (screen points), per scene.
std::vector<Vec2> hotSpots(eng::Node* scene) {
  std::vector<Vec2> layer;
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
  }
  std::vector<Vec2> out;
  for (Vec2 p : layer) out.push_back(squeezed(p, squeeze));
  return out;
}

class RandomChild {
 public:
  RandomChild(eng::testing::Driver& d, uint32_t seed) : d_(d), rng_(seed) {}

  Vec2 point() {
    if (d_.layer() != layer_) {
      layer_ = d_.layer();
      spots_ = hotSpots(layer_);
    }
    if (!chance(3) && !spots_.empty())
      return spots_[pick(spots_.size())] + Vec2(float(pick(41)) - 20, float(pick(41)) - 20);
    return {float(pick(1025)), float(pick(769))};
  }

  void act() {
    switch (pick(14)) {
      case 0: case 1: d_.tap(point(), int(pick(3))); break;
      case 2: case 3: case 4: case 5: {   // a drag along a few legs, lifted or cancelled
        Vec2 at = point();
        const int id = int(pick(2));
        d_.down(at, id);
        const int legs = 1 + int(pick(4));
        for (int leg = 0; leg < legs; ++leg) {
          const Vec2 to = point();
          const int steps = 1 + int(pick(6));
          for (int i = 1; i <= steps; ++i) d_.move(at + (to - at) * (float(i) / float(steps)), id);
          at = to;
        }
        if (chance(6)) d_.cancel(at, id);
        else d_.up(chance(4) ? point() : at, id);
        break;
      }
      case 6: {   // two fingers, one of them perhaps carrying, ended in any order
        const Vec2 a = point(), b = point();
        d_.down(a, 0);
        d_.move(a + Vec2(0, 30), 0);
        d_.down(b, 1);
        d_.move(point(), 1);
        d_.move(a + Vec2(10, 60), 0);
        if (chance(2)) { d_.up(b, 1); d_.up(a, 0); }
        else d_.touches(chance(2) ? 2 : 3, {{0, a}, {1, b}});
        break;
      }
      case 7: if (chance(3)) d_.key(chance(2) ? 6 : 30); else knowingDrag(); break;
      case 11: case 12: knowingDrag(); break;
      case 8: if (chance(3)) { d_.background(); d_.frames(int(pick(5))); d_.foreground(); } break;
      case 9: d_.down(point(), 2); break;          // a finger that may never come up
      case 10: d_.frames(int(pick(90))); break;    // the child waits
      default: d_.frames(1); break;
    }
  }

 private:
  // A child who knows the task: a book along its way to its strip, a piece to the bin, a DVD
  // to a slot, the TV; now and then let go or cancelled half-way.
  void knowingDrag() {
    std::vector<Vec2> path;
    Vec2 from;
    float squeeze = 0.8f;
    if (auto* books = dynamic_cast<Book_area*>(d_.layer())) {
      const int c = 1 + int(pick(4));
      squeeze = 1;
      from = books->tableBook(c)->position();
      path = shelvingPath(from, c);
    } else if (auto* rubbish = dynamic_cast<dust_view*>(d_.layer())) {
      const int k = 1 + int(pick(dust_view::kItems));
      from = rubbish->home(k);
      path = pathThrough({from, kOverTheBin});
    } else if (auto* rack = dynamic_cast<dvd_view*>(d_.layer())) {
      if (chance(4)) {
        d_.tap(squeezed(kTv));
        return;
      }
      const int k = 1 + int(pick(dvd_view::kDvds));
      from = rack->startPoint(k);
      path = {onSlot(1 + int(pick(dvd_view::kDvds)))};
    } else {
      d_.tap(point());
      return;
    }
    const int id = int(pick(2));
    d_.down(squeezed(from, squeeze), id);
    const size_t stop = chance(3) ? pick(path.size()) : path.size() - 1;
    for (size_t i = 0; i <= stop; ++i) d_.move(squeezed(path[i], squeeze), id);
    if (chance(5)) d_.cancel(squeezed(path[stop], squeeze), id);
    else d_.up(squeezed(path[stop], squeeze), id);
  }

  uint32_t pick(size_t n) { return uint32_t(rng_() % n); }
  bool chance(int oneIn) { return pick(size_t(oneIn)) == 0; }
  eng::testing::Driver& d_;
  std::mt19937 rng_;
  eng::Node* layer_ = nullptr;
  std::vector<Vec2> spots_;
};

// A task's progress a player would notice, and how much of it the flags claim.
struct Progress {
  int count = -1;     // drops, throw-ins or steps; −1 in the hub and elsewhere
  int flagged = 0;    // what the flags say is done, in the same units
};

Progress progressOf(eng::Node* layer) {
  Progress p;
  if (auto* books = dynamic_cast<Book_area*>(layer)) {
    p.count = books->placedCount();
    for (bool* f : kBookFlags) p.flagged += *f ? 5 : 0;
  } else if (auto* rubbish = dynamic_cast<dust_view*>(layer)) {
    p.count = rubbish->binnedCount();
    for (bool* f : kDustFlags) p.flagged += !*f;
  } else if (auto* rack = dynamic_cast<dvd_view*>(layer)) {
    p.count = rack->stepCount();
    for (bool* f : kDvdFlags) p.flagged += !*f;
    p.flagged += !tv_on;
  }
  return p;
}

enum class Start { HubDirty, HubThreeDone, HubFinished, BooksFresh, BooksOneLeft, RubbishFresh,
                   RubbishOneLeft, DvdFresh, DvdRackFull };

struct RandomRun {
  uint32_t seed;
  Start start;
  int inputs;
};

class BookRoomRandomInput : public testing::TestWithParam<RandomRun> {
 protected:
  static eng::testing::DriverOptions logicOnly() {
    eng::testing::DriverOptions o;
    o.graphics = false;
    return o;
  }
  eng::testing::Driver driver{logicOnly()};
};

TEST_P(BookRoomRandomInput, NeverCrashesStaysInTheRoomAndProgressOnlyGrows) {
  const RandomRun run = GetParam();
  static const std::set<std::string> kRoom = {"book_backview", "Book_area", "dust_view",
                                              "dvd_view"};
  static const std::set<std::string> kElsewhere = {"LevelScreen", "shoes_backview",
                                                   "cloth_backview", "floor_cleanview",
                                                   "window_cleanview"};
  isIphone5 = true;
  I5_Width = 44;
  eng::RandomControl::seedAll(run.seed);
  switch (run.start) {
    case Start::HubThreeDone: booksDone(); rubbishDone(); dvdDone(); break;
    case Start::HubFinished: booksDone(); rubbishDone(); dvdDone(); floorDone(); windowDone(); break;
    default: break;
  }
  eng::Scene* first = run.start == Start::BooksFresh || run.start == Start::BooksOneLeft
                          ? Book_area::scene()
                      : run.start == Start::RubbishFresh || run.start == Start::RubbishOneLeft
                          ? dust_view::scene()
                      : run.start == Start::DvdFresh || run.start == Start::DvdRackFull
                          ? dvd_view::scene()
                          : book_backview::scene();
  driver.runScene(first);
  if (run.start == Start::BooksOneLeft) {
    driver.advance(1.8);
    auto* books = dynamic_cast<Book_area*>(driver.layer());
    for (int n = 0; n < 19; ++n) shelve(driver, books, Book_area::kBlue + n % 4);
  } else if (run.start == Start::RubbishOneLeft) {
    driver.advance(1.0);
    auto* rubbish = dynamic_cast<dust_view*>(driver.layer());
    for (int k = 1; k < dust_view::kItems; ++k) binPiece(driver, rubbish, k);
  } else if (run.start == Start::DvdRackFull) {
    driver.advance(1.05);
    auto* rack = dynamic_cast<dvd_view*>(driver.layer());
    for (int k = 1; k <= dvd_view::kDvds; ++k) placeDvd(driver, rack, k, k);
  }

  RandomChild child(driver, run.seed);
  eng::Node* visited = driver.layer();
  int last = progressOf(visited).count;
  for (int i = 0; i < run.inputs; ++i) {
    child.act();
    if (eng::Director::get().isTransitionRunning()) continue;
    const std::string cls = driver.layerClass();
    ASSERT_TRUE(kRoom.count(cls) || kElsewhere.count(cls)) << "input " << i << ": " << cls;
    eng::Node* layer = driver.layer();
    const Progress p = progressOf(layer);
    if (layer != visited) {
      visited = layer;
      last = p.count;
    }
    ASSERT_GE(p.count, last) << cls << " input " << i;
    ASSERT_LE(p.flagged, p.count < 0 ? 99 : p.count) << cls << " input " << i << ": a flag ran ahead";
    last = p.count;
    if (kElsewhere.count(cls)) {   // a button or a stand-in led away: back into the room
      driver.frames(30);
      driver.runScene(book_backview::scene());
      visited = driver.layer();
      last = -1;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BookRoom, BookRoomRandomInput,
                         testing::Values(RandomRun{71, Start::HubDirty, 2500},
                                         RandomRun{72, Start::HubThreeDone, 1500},
                                         RandomRun{73, Start::HubFinished, 1000},
                                         RandomRun{74, Start::BooksFresh, 3000},
                                         RandomRun{75, Start::BooksOneLeft, 1500},
                                         RandomRun{76, Start::RubbishFresh, 2500},
                                         RandomRun{77, Start::RubbishOneLeft, 1500},
                                         RandomRun{78, Start::DvdFresh, 2500},
                                         RandomRun{79, Start::DvdRackFull, 1500}));

}  // namespace
}  // namespace book_room_test
