// The book and living room as the child finds it after each visit: what the task flags make it
// show, celebrate and say, when it listens, which hotspot opens what, how its hotspots pulse, and
// where its buttons lead (each press forgets the room's progress).
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/input/input.h"
#include "engine/render/particles.h"
#include "engine/render/sprite.h"
#include "engine/storage/store.h"
#include "levels/bookroom/book_backview.h"
#include "tests/bookroom/book_room_play.h"

namespace book_room_test {
namespace {

using Hub = Built<book_backview>;

// --- what a build shows, from the flags ----------------------------------------------------------

struct RoomCase {
  // Also becomes the test's name suffix, so it must be unique in the table and made of letters,
  // digits or underscores only.
  const char* what;
  std::function<void()> flags;   // as earlier visits left them
  // The bar's steps at the build, in order. The length doubles as the expected number of finished
  // tasks: {20, 40} also means doneCount() is 2.
  std::vector<float> bars;
  int sparkles;                  // "sub screen particle.mp3" at the build
  bool finished;
};

// Marks the five tasks done but leaves the _partical flags alone, so a build after it still
// celebrates all five.
void everyTaskDone() {
  booksDone();
  dvdDone();
  rubbishDone();
  floorDone();
  windowDone();
}

// Adds nothing to the plain fixture. The hub is built in the test body because the flags have to
// be in place before the build reads them.
class BookRoomStates : public testing::TestWithParam<RoomCase> {};

TEST_P(BookRoomStates, TheBuildReadsTheFlags) {
  const RoomCase& c = GetParam();
  Hub hub(c.flags);
  book_backview* room = hub.view;
  EXPECT_EQ(bars(hub.d), c.bars);
  EXPECT_EQ(timesPlayed(hub.d, "sub screen particle.mp3"), c.sparkles);
  EXPECT_EQ(room->hub().doneCount(), int(c.bars.size()));

  // Each finished task's hotspot out of sight, its clean picture in.
  EXPECT_EQ(room->book_spot->scale() == 0 && room->book_spot->opacity() == 0, book_sound);
  EXPECT_TRUE(room->book_spot->isVisible()) << "the book hotspot only goes transparent";
  // The shelf and window pictures are hidden by scale, the DVD and TV pictures by visibility, so
  // each is checked its own way. The expected side comes from the live _sound flags; the
  // doneCount() check above ties the number of finished tasks to the table.
  EXPECT_FLOAT_EQ(room->clean_shelf->scale(), book_sound ? 1 : 0);
  EXPECT_EQ(room->dvd_spot->isVisible(), !dvd_sound);
  EXPECT_EQ(room->clean_dvd->isVisible(), dvd_sound);
  EXPECT_EQ(room->tv_picture->isVisible(), dvd_sound);
  EXPECT_EQ(room->rubbish_spot->isVisible(), !dust_sound);
  EXPECT_EQ(room->window_spot->isVisible(), !window_sound);
  EXPECT_FLOAT_EQ(room->clean_window->scale(), window_sound ? 1 : 0);
  EXPECT_EQ(room->floor_spot->isVisible(), !floor_sound);

  // 0.1 s into the first pulse. The ring starts with the books even when they are done, so one
  // action is expected in every unfinished case.
  hub.until(0.5 + 0.1);
  EXPECT_EQ(room->book_spot->runningActionCount(), c.finished ? 0 : 1) << "the ring from 0.5 s";
  // Just over one frame short of 1.0 s. The total must equal the sparkle count, so any other sound
  // since the build fails here.
  hub.until(0.98);
  EXPECT_EQ(hub.d.soundsPlayed().size(), size_t(c.sparkles)) << "nothing more before 1.0 s";
  hub.until(1.0);
  EXPECT_EQ(hub.d.played(kRoomVoice), !c.finished);
  EXPECT_EQ(hub.d.played(kFinishVoice), c.finished);
  EXPECT_EQ(hub.d.played("main screen particle.mp3"), c.finished);
  EXPECT_EQ(hub.d.findPicture("PressView_Finish1Par.plist") != nullptr, c.finished);
  // The 0 expected of unfinished rooms holds only if no earlier case's key is still in the store.
  EXPECT_EQ(eng::KeyValueStore::get().getInt("Completlevel_2"), c.finished ? 6 : 0);
  EXPECT_EQ(level2_complete, c.finished);
  EXPECT_EQ(room->sub_next_button->runningActionCount(), c.finished ? 1 : 0);
  if (c.finished) {
    hub.until(1.25);
    EXPECT_NEAR(room->sub_next_button->scale(), 1.1f, 0.01f) << "the sub-next arrow swells";
    EXPECT_EQ(room->book_spot->runningActionCount(), 0) << "nothing else pulses";
  }
}

// Each finished task adds 20, so two give {20, 40} and five end at 100. Sparkles count only tasks
// whose _partical flag was still unset: DvdDoneBooksBefore has two bars but one sound. Rows with a
// task half done, or lacking its last condition, expect no bar at all.
INSTANTIATE_TEST_SUITE_P(
    Hub, BookRoomStates,
    testing::Values(
        RoomCase{"Dirty", {}, {}, 0, false},
        RoomCase{"BooksJustDone", booksDone, {20}, 1, false},
        RoomCase{"DvdDoneBooksBefore", [] { booksDone(); book_partical = true; dvdDone(); },
                 {20, 40}, 1, false},
        RoomCase{"RackFullTvStillOff", [] { setAll(kDvdFlags, false); }, {}, 0, false},
        RoomCase{"TvOnRackEmpty", [] { tv_on = false; }, {}, 0, false},
        RoomCase{"RubbishHalfIn", [] { setAll(kDustFlags, 4, false); }, {}, 0, false},
        RoomCase{"FloorFourteenTheFifteenthNeverSet", floorDone, {20}, 1, false},
        RoomCase{"WindowNineTheTenthNeverSet", windowDone, {20}, 1, false},
        RoomCase{"WindowTenthAloneCountsForNothing", [] { touch_dumy_window10 = true; }, {}, 0, false},
        RoomCase{"AllFiveJustDone", everyTaskDone, {20, 40, 60, 80, 100}, 5, true},
        RoomCase{"AllFiveCelebratedBefore",
                 [] {
                   everyTaskDone();
                   book_partical = dvd_partical = dust_partical = floor_partical = window_partical = true;
                 },
                 {20, 40, 60, 80, 100}, 0, true}),
    [](const testing::TestParamInfo<RoomCase>& i) { return std::string(i.param.what); });

TEST(BookRoomHub, ACelebrationShowsItsTasksSparkleOnceAndTheFinishedRoomWritesItsKeyEveryBuild) {
  Hub hub(windowDone);
  EXPECT_TRUE(hub.view->done_sparkles[book_backview::kWindow]->isVisible());
  for (int t : {book_backview::kBooks, book_backview::kDvd, book_backview::kRubbish,
                book_backview::kFloor})
    EXPECT_FALSE(hub.view->done_sparkles[t]->isVisible()) << t;
  EXPECT_TRUE(window_sound && window_partical);

  hub.d.runScene(book_backview::scene());   // the next visit, nothing new
  // The scene was replaced, so hub.view belongs to the earlier visit; the new room has to be
  // fetched from the driver.
  auto* again = dynamic_cast<book_backview*>(hub.d.layer());
  EXPECT_FALSE(again->done_sparkles[book_backview::kWindow]->isVisible());

  Hub finished([] {
    everyTaskDone();
    book_partical = dvd_partical = dust_partical = floor_partical = window_partical = true;
  });
  finished.until(1.0);
  ASSERT_EQ(eng::KeyValueStore::get().getInt("Completlevel_2"), 6);
  // Wiping the stored 6 means that a 6 read later can only have been written by the second build.
  eng::KeyValueStore::get().setInt("Completlevel_2", 0);
  finished.d.runScene(book_backview::scene());
  // The key is written by the finishing sequence 1.0 s after the build, not by the build itself.
  finished.d.advance(1.0);
  EXPECT_EQ(eng::KeyValueStore::get().getInt("Completlevel_2"), 6) << "written again";
}

// --- the pulse ring ------------------------------------------------------------------------------

TEST(BookRoomHub, TheHotspotsPulseBooksDvdWindowRubbishFloorAndRoundAgainEvery5_2Seconds) {
  Hub hub(booksDone);   // a finished hotspot is pulsed too, unseen
  book_backview* room = hub.view;
  struct Moment {
    double at;
    eng::Sprite* pulsing;
  };
  // Each time is a pulse's start plus 0.2 s, which lands inside the pulse. Starts are 1.2 s apart
  // up to the floor at 5.3 s, but the books follow the floor after only 0.4 s: 4 × 1.2 + 0.4 = 5.2
  // s a round, so 0.5 s comes round again at 5.7 s.
  const Moment moments[] = {{0.5 + 0.2, room->book_spot},   {1.7 + 0.2, room->dvd_spot},
                            {2.9 + 0.2, room->window_spot}, {4.1 + 0.2, room->rubbish_spot},
                            {5.3 + 0.2, room->floor_spot},  {5.7 + 0.2, room->book_spot}};
  for (const Moment& m : moments) {
    hub.until(m.at);
    // Checks all five spots at each moment, so a pulse that overran into the next one's turn would
    // fail as well as a missing one.
    for (eng::Sprite* spot : {room->book_spot, room->dvd_spot, room->window_spot,
                              room->rubbish_spot, room->floor_spot})
      EXPECT_EQ(spot->runningActionCount(), spot == m.pulsing ? 1 : 0) << "at " << m.at;
  }
  hub.until(0.5 + 0.2);
  hub.until(5.7 + 0.2);
  EXPECT_NEAR(room->book_spot->scaleY(), 0.95f, 0.01f) << "the books dip in height only";
  EXPECT_FLOAT_EQ(room->book_spot->scaleX(), 1);
  // The build left the finished spot at scale 0 and opacity 0. The pulse writes the scale back to
  // about 1, so from then on the opacity alone hides it.
  EXPECT_EQ(room->book_spot->opacity(), 0) << "its scale comes back, unseen";
  // 10.7 s, the floor's pulse in the second round.
  hub.until(5.3 + 0.2 + 5.2);
  EXPECT_NEAR(room->floor_spot->scale(), 0.9f, 0.01f) << "the floor dips once to 0.9";
}

// --- what opens ----------------------------------------------------------------------------------

struct OpenCase {
  const char* what;
  std::function<void()> flags;
  Vec2 at;
  const char* opens;   // "" when the touch opens nothing
};

TEST(BookRoomHub, AHotspotOpensItsTaskOnlyWhileAllItsFlagsAreUntouched) {
  // The flags run both ways: book and floor flags start false and are set by progress, DVD and
  // rubbish flags start true and are cleared. The two spare markers differ too: the floor's
  // fifteenth, not needed to finish the floor, still keeps it from opening, while the window's
  // tenth is ignored.
  const OpenCase cases[] = {
      {"the books", {}, kBookSpot, "Book_area"},
      {"the DVD rack", {}, kDvdSpot, "dvd_view"},
      {"the rubbish", {}, kRubbishSpot, "dust_view"},
      {"the window", {}, kWindowSpot, "window_cleanview"},
      {"the floor", {}, kFloorSpot, "floor_cleanview"},
      {"one book colour done", [] { red_complete = true; }, kBookSpot, ""},
      {"the DVD rack with the TV on", [] { tv_on = false; }, kDvdSpot, "dvd_view"},
      {"one DVD in the rack", [] { manage_dvd4 = false; }, kDvdSpot, ""},
      {"one piece binned", [] { dust8_touch_end = false; }, kRubbishSpot, ""},
      {"the floor's fifteenth marker", [] { touch_dumy_15 = true; }, kFloorSpot, ""},
      {"the window's tenth marker", [] { touch_dumy_window10 = true; }, kWindowSpot, "window_cleanview"},
      {"a finished floor", floorDone, kFloorSpot, ""},
      {"the rubbish, the books mixed", [] { blue_complete = true; }, kRubbishSpot, "dust_view"},
      {"between the hotspots", {}, {560, 420}, ""},
  };
  for (const OpenCase& c : cases) {
    // Each row needs a hub that starts from untouched flags. The row with the books mixed expects
    // the rubbish to open although an earlier row cleared dust8_touch_end.
    Hub hub(c.flags);
    Finger f(hub.d);
    // A tap takes two frames, about 0.03 s, so both its down and its up fall before 1.0 s.
    hub.until(0.95);
    f.tap(c.at);
    EXPECT_EQ(hub.d.layerClass(), "book_backview") << c.what << ": nothing before 1.0 s";
    hub.until(1.0);
    hub.d.clearEvents();
    // The down alone must open the task; the up comes only after the checks.
    f.down(c.at);
    // An empty string's first character is the terminating zero, so *c.opens is false exactly for
    // the rows that open nothing.
    EXPECT_EQ(hub.d.layerClass(), *c.opens ? c.opens : "book_backview") << c.what;
    EXPECT_EQ(hub.d.played("object particle.mp3"), *c.opens != 0) << c.what;
    f.up(c.at);
  }
}

TEST(BookRoomHub, AHotspotThatMayNotOpenPassesTheTouchToTheNextOneUnderIt) {
  Hub hub(booksDone);
  // With both spots at one place, the finished books get the touch first, and the rack opens only
  // if they let it through.
  hub.view->dvd_spot->setPosition(kBookSpot);   // under the finished books, as a bigger rack would be
  hub.until(1.0);
  Finger(hub.d).down(kBookSpot);
  EXPECT_EQ(hub.d.layerClass(), "dvd_view");
}

TEST(BookRoomHub, OpeningStopsTheRoomVoiceAndShowsTheTasksOpeningSparkle) {
  Hub hub;
  hub.until(1.1);
  ASSERT_TRUE(hub.d.played(kRoomVoice));
  const std::vector<uint32_t> before = eng::Audio::get().playing();
  // Exactly one sound is playing and the room voice has been played, so before[0] is that voice;
  // the assert also guards the indexing below.
  ASSERT_EQ(before.size(), 1u);
  // The hub is gone once the task runs: keep its two sparkles to look at.
  eng::Retained<eng::ParticleEmitter> window(hub.view->opening_sparkles[book_backview::kWindow]);
  eng::Retained<eng::ParticleEmitter> floor(hub.view->opening_sparkles[book_backview::kFloor]);
  Finger(hub.d).down(kWindowSpot);
  ASSERT_EQ(hub.d.layerClass(), "window_cleanview");
  EXPECT_FALSE(eng::Audio::get().isPlaying(before[0]));
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(floor->isVisible());
}

// Both touches reach the hub before the scene changes. The books' task is built first and then
// displaced by the rubbish, so the layer shows only the winner; the analytics lines, one for each
// build, prove that both were made.
TEST(BookRoomHub, TwoHotspotsTouchedInOneFrameBuildBothTasksAndTheLastOneRuns) {
  Hub hub;
  hub.until(1.0);
  hub.d.clearEvents();
  hub.d.touches(0, {{0, squeezed(kBookSpot)}, {1, squeezed(kRubbishSpot)}});
  EXPECT_EQ(hub.d.layerClass(), "dust_view");
  EXPECT_EQ(hub.d.analytics(),
            (std::vector<std::string>{"Snugloft :: Book_area", "Snugloft :: dust_view"}));
}

TEST(BookRoomHub, TheBackKeyDoesNothing) {
  Hub hub;
  // Past the room voice at 1.0 s, so once the events are cleared any sound can only come from the
  // keys.
  hub.until(1.1);
  hub.d.clearEvents();
  hub.d.backKey();
  hub.d.key(3);
  hub.d.advance(0.5);
  EXPECT_EQ(hub.d.layerClass(), "book_backview");
  EXPECT_TRUE(hub.d.events("sound").empty());
}

// --- the buttons ---------------------------------------------------------------------------------

TEST(BookRoomHub, EveryButtonForgetsTheRoomBeforeItLeads) {
  const testsupport::HubButton cases[] = {
      {"Level", kHubLevel, "Setting_Level.png", "LevelScreen", "fade 0.1 LevelScreen", true},
      {"sub-previous", kHubSubPrevious, "Setting_SubPrevious.png", "shoes_backview", "", false},
      {"sub-next", kHubSubNext, "Setting_SubNext.png", "cloth_backview", "", false},
  };
  for (const testsupport::HubButton& c : cases) {
    Hub hub([] {
      everyTaskDone();
      // Finishing the tasks never sets these two, so they are set by hand to make roomAtLoad()
      // prove that the press clears them too.
      touch_dumy_15 = touch_dumy_window10 = true;
    });
    Finger f(hub.d);
    // Just after the finishing sequence at 1.0 s, so there is a finish voice for the press to
    // stop.
    hub.until(1.05);
    ASSERT_TRUE(level2_complete);
    hub.d.clearEvents();
    f.down(c.at);
    // Checked before the finger lifts: the flags are reset by the down, not when the next scene
    // arrives.
    EXPECT_TRUE(roomAtLoad()) << c.what;
    EXPECT_TRUE(level2_complete) << "nothing clears it";
    EXPECT_EQ(hub.d.soundsPlayed(), std::vector<std::string>{"Other button.mp3"}) << c.what;
    EXPECT_TRUE(eng::Audio::get().playing().size() == 1) << c.what << ": the finish voice stopped";
    f.move(c.at + Vec2(5, 0));
    f.up(c.at);
    // The press has already reset the flags, so by them alone the window's task could open again;
    // the room must ignore touches once a button is pressed.
    f.tap(kWindowSpot);   // a second touch during the squash
    hub.d.advance(0.05);
    EXPECT_NEAR(hub.d.findPicture(c.picture)->scale(), 0.9f, 0.04f) << c.what;
    hub.d.advance(0.5);
    testsupport::expectLedWhereItSays(hub.d, c);
    EXPECT_FALSE(hub.d.played("object particle.mp3")) << c.what << ": the window did not open";
  }
}

TEST(BookRoomHub, PreviousAndNextWaitAtTheParkPlace) {
  Hub hub;
  // Far outside the screen, where no touch can reach them.
  for (eng::Sprite* b : {hub.view->previous_button, hub.view->next_button})
    EXPECT_EQ(b->position(), Vec2(100000, 100000));
}

TEST(BookRoomHub, LeavingForTheDressingRoomAndComingBackShowsEveryTaskOpenAndCelebratesAgain) {
  Hub hub(booksDone);
  Finger f(hub.d);
  hub.until(1.0);
  f.tap(kHubSubNext);
  hub.d.advance(0.3);
  ASSERT_EQ(hub.d.layerClass(), "cloth_backview");
  hub.d.advance(1.0);
  f.tap(kHubSubPrevious);   // the dressing room's sub-previous arrow stands where this room's does
  hub.d.advance(0.3);
  ASSERT_EQ(hub.d.layerClass(), "book_backview");
  // bars() covers only the layer now running, so the 20 from the first build does not show up
  // here.
  EXPECT_TRUE(bars(hub.d).empty());
  // Set while the room is already running, so it takes the rebuild below for the flags to be read.
  // The sparkle sounds again only because leaving also cleared book_partical.
  booksDone();
  hub.d.clearEvents();
  hub.d.runScene(book_backview::scene());
  EXPECT_EQ(timesPlayed(hub.d, "sub screen particle.mp3"), 1) << "celebrated again";
}

}  // namespace
}  // namespace book_room_test
