// Leaving the floor and the window tasks: by the back arrow or the back key, before and after the
// task is done, with the flags each way leaves and what the hub then shows; and the arrow's
// press switching touch off, so nothing a finger does in the 0.5 s before the return lands.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/audio.h"
#include "engine/render/sprite.h"
#include "levels/bookroom/book_backview.h"
#include "tests/bookroom/book_room_play.h"
#include "tests/bookroom/cleaning_play.h"

namespace book_room_test {
namespace {

enum class Task { Floor, Window };
enum class Way { Arrow, Key };

// The task built directly, played to the point the case leaves from.
struct Visit {
  Task task;
  std::function<void()> before;
  eng::testing::Driver* d = nullptr;
  std::unique_ptr<Built<floor_cleanview>> floor;
  std::unique_ptr<Built<window_cleanview>> window;
  double lastTouch = 0;   // what a finished task's return counts from
  void open(bool finished) {
    if (task == Task::Floor) {
      // Finished: thirteen checkpoints mopped on earlier strokes, the last one now.
      floor = std::make_unique<Built<floor_cleanview>>([&] {
        if (finished)
          for (int k = 0; k < 13; ++k) *kFloorFlags[k] = true;
      });
      d = &floor->d;
      floor->until(1.25);
      Finger f(*d);
      f.down(floor_cleanview::mopHome());
      const int last = finished ? 14 : 3;
      for (Vec2 p : pathThrough({floor_cleanview::mopHome(), onCheckpoint(1), onCheckpoint(2),
                                 onCheckpoint(3), onCheckpoint(last)}, 15))
        f.move(p);
      lastTouch = d->time() - 1.0 / 60;   // the move that cleaned it, when it did
      f.up(onCheckpoint(last));
    } else {
      window = std::make_unique<Built<window_cleanview>>([&] {
        touch_dumy_window10 = true;   // never set by the task: which way clears it?
        if (finished)
          for (int k = 0; k < 8; ++k) *kWindowFlags[k] = true;
      });
      d = &window->d;
      window->until(1.15);
      sprayTheWindow(*d);
      d->advance(0.55);
      Finger f(*d);
      f.down(kClothHome);
      const int last = finished ? 9 : 3;
      for (Vec2 p : pathThrough({kClothHome, onMarker(6), onMarker(last)}, 15)) f.move(p);
      f.up(onMarker(last));
      lastTouch = d->time() - 1.0 / 60;   // the lift that cleaned it, when it did
    }
  }
  Vec2 backArrow() const { return task == Task::Floor ? kFloorBack : kWindowBack; }
  int flagsLeft() const {
    return task == Task::Floor ? floorFlagsSet() : windowFlagsSet() + (touch_dumy_window10 ? 1 : 0);
  }
};

struct LeaveCase {
  const char* what;
  Task task;
  Way way;
  bool finished;
  bool answers;      // the arrow or key acts (input is still on)
  int flagsLeft;     // of 14, or of the window's 9 and flag 10
  double returnsIn;  // seconds from the press, or from the finish when it does not answer
  bool hubDone;      // the hub shows the task done
};

class CleaningLeave : public testing::TestWithParam<LeaveCase> {};

TEST_P(CleaningLeave, TheWayOutLeavesItsFlagsAndTheHubShowsThem) {
  const LeaveCase& c = GetParam();
  Visit visit{c.task};
  visit.open(c.finished);
  eng::testing::Driver& d = *visit.d;
  d.advance(0.2);
  d.clearEvents();
  const double pressed = d.time();
  if (c.way == Way::Arrow) Finger(d, 1).tap(visit.backArrow());
  else d.backKey();
  EXPECT_EQ(d.played("Other button.mp3"), c.answers && c.way == Way::Arrow);
  EXPECT_EQ(visit.flagsLeft(), c.flagsLeft);

  const double from = c.answers ? pressed : visit.lastTouch;
  const double back = whenInTheHub(d);
  ASSERT_GE(back, 0);
  EXPECT_NEAR(back - from, c.returnsIn, 0.04);
  EXPECT_EQ(visit.flagsLeft(), c.flagsLeft) << "the hub changes no flag";
  auto* hub = dynamic_cast<book_backview*>(d.layer());
  eng::Sprite* spot = c.task == Task::Floor ? hub->floor_spot : hub->window_spot;
  EXPECT_EQ(spot->isVisible(), !c.hubDone);
  EXPECT_EQ(c.task == Task::Floor ? floor_sound : window_sound, c.hubDone);
  EXPECT_EQ(hub->hub().doneCount(), c.hubDone ? 1 : 0);
}

// The arrow always clears (flag 10 too); the key clears before the task is done and keeps the
// flags after; a clean floor has switched input off, so neither acts there.
INSTANTIATE_TEST_SUITE_P(
    BookRoom, CleaningLeave,
    testing::Values(
        LeaveCase{"floor, arrow, half mopped", Task::Floor, Way::Arrow, false, true, 0, 0.5, false},
        LeaveCase{"floor, key, half mopped", Task::Floor, Way::Key, false, true, 0, 0.0, false},
        LeaveCase{"floor, arrow, clean", Task::Floor, Way::Arrow, true, false, 14, 2.3, true},
        LeaveCase{"floor, key, clean", Task::Floor, Way::Key, true, false, 14, 2.3, true},
        LeaveCase{"window, arrow, half wiped", Task::Window, Way::Arrow, false, true, 0, 0.5,
                  false},
        LeaveCase{"window, key, half wiped", Task::Window, Way::Key, false, true, 0, 0.0, false},
        LeaveCase{"window, arrow, clean", Task::Window, Way::Arrow, true, true, 0, 0.5, false},
        LeaveCase{"window, key, clean", Task::Window, Way::Key, true, true, 10, 0.0, true}),
    [](const testing::TestParamInfo<LeaveCase>& i) {
      std::string n;
      for (const char* p = i.param.what; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) n += *p;
      return n;
    });

// The arrow's press switches touch off: a mop picked in the 0.5 s after it (which would have
// unscheduled the return and counted again) or a wiping finger still down (which would have set
// flags after the arrow cleared them) does nothing; the return comes at 0.5 s, and a back key
// in between still leaves at once.
TEST(CleaningLeaveArrow, ThePressSwitchesTouchOffSoNothingLandsBeforeTheReturn) {
  {
    SCOPED_TRACE("floor");
    Built<floor_cleanview> f;
    f.until(1.25);
    Finger(f.d).tap(kFloorBack);
    const double pressed = f.d.time() - 2.0 / 60;   // the down came a frame before the up
    f.d.clearEvents();
    Finger mop(f.d);
    mop.down(floor_cleanview::mopHome());
    mop.moveThrough(pathThrough({floor_cleanview::mopHome(), onCheckpoint(14), onCheckpoint(13)}));
    EXPECT_FALSE(f.d.played("touch tap_vacum_cleaner.mp3"));
    EXPECT_EQ(floorFlagsSet(), 0);
    EXPECT_TRUE(bars(f.d).empty());
    EXPECT_NEAR(whenInTheHub(f.d) - pressed, 0.5, 0.02) << "the return was not unscheduled";
  }
  {
    SCOPED_TRACE("window");
    Built<window_cleanview> w;
    w.until(1.15);
    sprayTheWindow(w.d);
    w.d.advance(0.55);
    Finger cloth(w.d);
    cloth.down(kClothHome);
    cloth.move(onMarker(6));
    ASSERT_TRUE(touch_dumy_window6);
    Finger(w.d, 1).tap(kWindowBack);
    EXPECT_FALSE(touch_dumy_window6) << "cleared by the arrow";
    cloth.moveThrough(pathThrough({onMarker(6), onMarker(7), onMarker(8)}));
    EXPECT_EQ(windowFlagsSet(), 0) << "the wiping finger's claim ended with the press";
    w.d.backKey();
    EXPECT_EQ(w.d.layerClass(), "book_backview") << "the key still leaves at once";
  }
}

}  // namespace
}  // namespace book_room_test
