// Level 6's second room played by touches and frames: from the level-screen icon through the
// shoe room's sub-next arrow into the book room, the books, the rubbish, the DVDs, the floor and
// the window, back to the hub each time (a bar, a clean picture and one sparkle more at each
// build), until the build that finds all five done stores the room's key and pulses sub-next;
// and the room finished by the DVDs, with the floor and the window done on earlier visits.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/game_app.h"
#include "engine/platform/random.h"
#include "engine/render/particles.h"
#include "engine/render/progress_bar.h"
#include "engine/render/sprite.h"
#include "engine/storage/store.h"
#include "levels/bookroom/book_backview.h"
#include "tests/bookroom/book_room_play.h"
#include "tests/bookroom/cleaning_play.h"
#include "tests/support/shots.h"
#include "tests/support/waiting.h"

namespace book_room_test {
namespace {

constexpr Vec2 kPlay{294, 243};
constexpr Vec2 kTv{510, 686};

// With SNUG_SHOTS_DIR set, the moments the closing note describes are saved for checking by eye.
void shot(eng::testing::Driver& d, const std::string& name) {
  EXPECT_TRUE(testsupport::shotForEyes(d, "bookroom-" + name));
}

book_backview* hub(const eng::testing::Driver& d) { return dynamic_cast<book_backview*>(d.layer()); }

// The hub, built this frame: waits until it listens (1.0 s).
void hubListens(eng::testing::Driver& d) { d.advance(1.0); }

// Scene changes and transitions over a whole road, kept across clearEvents().
struct Road {
  eng::testing::Driver& d;
  std::vector<std::string> scenes, transitions;
  void clear() {
    for (const std::string& s : sceneOrder(d))
      if (scenes.empty() || scenes.back() != s) scenes.push_back(s);
    for (const auto& t : changes(d, "transition")) transitions.push_back(t.details);
    d.clearEvents();
  }
};

// --- the five tasks, from the hub to the hub -----------------------------------------------------

void playBooks(eng::testing::Driver& d) {
  eng::RandomControl::scriptRandom32({2});   // arrangement 3: pink, yellow, blue, red
  Finger(d).tap(kBookSpot);
  ASSERT_EQ(d.layerClass(), "Book_area");
  EXPECT_TRUE(d.played("object particle.mp3"));
  auto* books = dynamic_cast<Book_area*>(d.layer());
  d.advance(2.2);
  EXPECT_TRUE(d.played("let's put the books in the correct shelf.mp3"));
  shot(d, "books-start");
  shelveAll(d, books);
  const double lastUp = d.time() - 1.0 / 60;
  EXPECT_EQ(books->placedCount(), 20);
  EXPECT_FLOAT_EQ(books->progressBar()->percentage(), 100);
  EXPECT_EQ(timesPlayed(d, "book put tap.mp3"), 20);
  EXPECT_FALSE(d.played("no the book doesn't come in that shelf.mp3"));
  EXPECT_FALSE(d.played("a aw it doesn't fit there.mp3"));
  for (bool* f : kBookFlags) EXPECT_TRUE(*f);
  d.advance(0.5);
  shot(d, "books-end");
  testsupport::secondsUntilLayer(d, "book_backview", 3);
  EXPECT_NEAR(d.time() - lastUp, 2.0, 0.02) << "the last lift asked for 2 s";
}

void playRubbish(eng::testing::Driver& d) {
  eng::RandomControl::scriptRandom32({5});   // layout 5
  Finger(d).tap(kRubbishSpot);
  ASSERT_EQ(d.layerClass(), "dust_view");
  auto* rubbish = dynamic_cast<dust_view*>(d.layer());
  EXPECT_EQ(rubbish->layout(), 5);
  d.advance(2.4);
  EXPECT_TRUE(d.played("lets clean the floor.mp3"));
  shot(d, "rubbish-start");
  for (int k = 1; k <= 8; ++k) binPiece(d, rubbish, k);
  const double lastMove = d.time() - 2.0 / 60;   // the up came one frame after it
  EXPECT_EQ(rubbish->binnedCount(), 8);
  EXPECT_FLOAT_EQ(rubbish->progressBar()->percentage(), 100);
  EXPECT_EQ(timesPlayed(d, "object throw in dustbin.mp3"), 8);
  for (bool* f : kDustFlags) EXPECT_FALSE(*f);
  d.advance(1.2);
  EXPECT_TRUE(d.played("aww it's all clean.mp3"));
  shot(d, "rubbish-end");
  testsupport::secondsUntilLayer(d, "book_backview", 3);
  EXPECT_NEAR(d.time() - lastMove, 3.0, 0.02) << "3 s after the last move event";
}

void playDvds(eng::testing::Driver& d) {
  // One shuffle pass in each of the seven runs, then seven praises and nothing.
  eng::RandomControl::scriptRandom32({4, 0, 4, 0, 4, 0, 4, 0, 4, 0, 4, 0, 4, 0, 0, 1, 2, 3, 4, 5, 6});
  Finger f(d);
  f.tap(kDvdSpot);
  ASSERT_EQ(d.layerClass(), "dvd_view");
  auto* dvds = dynamic_cast<dvd_view*>(d.layer());
  d.advance(1.5);
  EXPECT_TRUE(d.played("let's arrange the DVD.mp3"));
  shot(d, "dvd-start");
  for (int k = 1; k <= 7; ++k) placeDvd(d, dvds, k, 8 - k);   // DVD 1 into slot 7, and so on
  for (bool* flag : kDvdFlags) EXPECT_FALSE(*flag);
  EXPECT_TRUE(tv_on);
  for (const char* praise : {"great work.mp3", "good job.mp3", "very weldone.mp3", "bravo.mp3",
                             "fantastic.mp3", "good work.mp3", "very intelligent.mp3"})
    EXPECT_EQ(timesPlayed(d, praise), 1) << praise;
  d.advance(0.8);
  EXPECT_TRUE(d.played("let's play 1 DVD.mp3"));
  f.tap(kTv);
  const double ended = d.time() - 1.0 / 60;
  EXPECT_FALSE(tv_on);
  EXPECT_EQ(dvds->tv()->pictureName(), "tv_on.png");
  EXPECT_FLOAT_EQ(dvds->progressBar()->percentage(), 100);
  EXPECT_TRUE(d.played("wow it's so clean.mp3"));
  d.advance(0.5);
  shot(d, "dvd-end");
  testsupport::secondsUntilLayer(d, "book_backview", 4);
  EXPECT_NEAR(d.time() - ended, 3.5, 0.02) << "3.5 s after the TV touch ended";
}

// The mop over all fourteen checkpoints: a bar for each, 7.14 % a step, the floor clean in the
// move that counts the last, and the hub 2.3 s later.
void playFloor(eng::testing::Driver& d) {
  Finger f(d);
  f.tap(kFloorSpot);
  ASSERT_EQ(d.layerClass(), "floor_cleanview");
  auto* floor = dynamic_cast<floor_cleanview*>(d.layer());
  const double built = d.time() - 2.0 / 60;   // the tap's down opened it
  d.advance(2.6);
  EXPECT_NEAR(playedAt(d, "USE THE MOP AND CLEAN THE FLOOR.mp3") - built, 0.5, 0.03);
  shot(d, "floor-start");

  f.down(floor_cleanview::mopHome());
  EXPECT_TRUE(d.played("touch tap_vacum_cleaner.mp3"));
  double cleaned = -1;
  bool halfShot = false;
  for (Vec2 p : mopPath()) {
    f.move(p);
    if (!halfShot && floorFlagsSet() == 7) {
      shot(d, "floor-half");
      halfShot = true;
    }
    if (cleaned < 0 && floorFlagsSet() == floor_cleanview::kCheckpoints)
      cleaned = d.time() - 1.0 / 60;
  }
  f.up(mopPath().back());
  ASSERT_GE(cleaned, 0) << "the mop missed a checkpoint";
  EXPECT_TRUE(d.played("mop up.mp3"));
  std::vector<float> steps;
  for (int k = 1; k <= floor_cleanview::kCheckpoints; ++k) steps.push_back(float(k * 7.14));
  EXPECT_EQ(bars(d), steps) << "14 steps to 99.96";
  EXPECT_FLOAT_EQ(floor->progressBar()->percentage(), 99.96f);
  EXPECT_TRUE(d.played("wow it's tottaly clean.mp3"));
  EXPECT_FALSE(floor->dirtLayer()->isVisible());
  d.advance(0.5);
  shot(d, "floor-end");
  testsupport::secondsUntilLayer(d, "book_backview", 3);
  EXPECT_NEAR(d.time() - cleaned, 2.3, 0.02) << "2.3 s after the cleaning move";
}

// The bottle over the ten targets (52.6 %), the stage change 0.5 s after the last move over the
// window, the cloth over the nine markers (99.94 %), the window clean at the lift, the hub 2.5 s
// after it.
void playWindow(eng::testing::Driver& d) {
  Finger(d).tap(kWindowSpot);
  ASSERT_EQ(d.layerClass(), "window_cleanview");
  auto* window = dynamic_cast<window_cleanview*>(d.layer());
  const double built = d.time() - 2.0 / 60;
  d.advance(2.6);
  EXPECT_NEAR(playedAt(d, "ohho the window is very dirty lets clean it.mp3") - built, 0.5, 0.03);
  shot(d, "window-start");

  const double lastSpray = sprayTheWindow(d);
  EXPECT_TRUE(d.played("touch tap_spary.mp3"));
  EXPECT_TRUE(d.played("water spray.mp3"));
  EXPECT_EQ(window->sprayCount(), 10);
  EXPECT_FLOAT_EQ(window->progressBar()->percentage(), 52.6f) << "after spraying";
  EXPECT_FALSE(window->wipeStage());
  EXPECT_NEAR(testsupport::whenTrue(d, [&] { return window->wipeStage(); }, 1) - lastSpray, 0.5,
              0.02)
      << "the stage change";
  EXPECT_TRUE(d.played("wipe it off properly.mp3"));
  EXPECT_EQ(window->bottleState(), window_cleanview::kFinished);
  d.advance(0.4);
  shot(d, "window-baked");

  Finger f(d);
  f.down(kClothHome);
  bool halfShot = false;
  for (Vec2 p : wipePath()) {
    f.move(p);
    if (!halfShot && windowFlagsSet() == 4) {
      shot(d, "window-half");
      halfShot = true;
    }
  }
  EXPECT_EQ(windowFlagsSet(), 9);
  EXPECT_TRUE(d.played("wipe drag.mp3"));
  EXPECT_FALSE(d.played("wow it's tottaly clean.mp3")) << "not before the lift";
  f.up(wipePath().back());
  const double lifted = d.time() - 1.0 / 60;
  std::vector<float> steps;
  for (int k = 1; k <= 19; ++k) steps.push_back(float(k * 5.26));
  EXPECT_EQ(bars(d), steps) << "19 steps to 99.94";
  EXPECT_FLOAT_EQ(window->progressBar()->percentage(), 99.94f);
  EXPECT_TRUE(d.played("wow it's tottaly clean.mp3"));
  d.advance(0.5);
  shot(d, "window-end");
  testsupport::secondsUntilLayer(d, "book_backview", 3);
  EXPECT_NEAR(d.time() - lifted, 2.5, 0.02) << "2.5 s after the lift";
}

// The build that finds all five done: the finishing sequence 1.0 s after it, the key written
// and flushed, sub-next pulsing; no ring, no room voice.
void expectFinished(eng::testing::Driver& d, const std::string& name) {
  const double built = d.time();   // entered in this frame; its timers count from here
  book_backview* room = hub(d);
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(bars(d), (std::vector<float>{20, 40, 60, 80, 100}));
  EXPECT_EQ(timesPlayed(d, "sub screen particle.mp3"), 1) << "only the newest task";
  while (d.time() < built + 1.0 - 1.5 / 60) d.frames(1);
  EXPECT_FALSE(d.played(kFinishVoice));
  d.frames(1);
  EXPECT_NEAR(playedAt(d, kFinishVoice) - built, 1.0, 0.02);
  EXPECT_TRUE(d.played("main screen particle.mp3"));
  EXPECT_FALSE(d.played(kRoomVoice));
  ASSERT_NE(d.findPicture("PressView_Finish1Par.plist"), nullptr);
  EXPECT_EQ(d.findPicture("PressView_Finish1Par.plist")->position(), Vec2(510, 270));
  EXPECT_TRUE(level2_complete);
  EXPECT_EQ(eng::KeyValueStore::get().getInt("Completlevel_2"), 6);
  std::ifstream file(eng::KeyValueStore::get().path());
  std::stringstream onDisk;
  onDisk << file.rdbuf();
  EXPECT_NE(onDisk.str().find("Completlevel_2"), std::string::npos) << "flushed";
  EXPECT_EQ(room->sub_next_button->runningActionCount(), 1);
  EXPECT_EQ(room->book_spot->runningActionCount(), 0) << "no ring in the finished room";
  d.advance(0.25);
  EXPECT_NEAR(room->sub_next_button->scale(), 1.1f, 0.01f) << "sub-next pulses";
  shot(d, name);
}

// The hub after `done` tasks: bars 20 .. 20 × done, one sparkle for the newest, the room voice.
void expectHub(eng::testing::Driver& d, int done, const std::string& name) {
  book_backview* room = hub(d);
  ASSERT_NE(room, nullptr) << name;
  std::vector<float> want;
  for (int k = 1; k <= done; ++k) want.push_back(20.0f * float(k));
  EXPECT_EQ(bars(d), want) << name;
  EXPECT_EQ(timesPlayed(d, "sub screen particle.mp3"), done > 0 ? 1 : 0) << name << ": only the new one";
  const double built = d.time();   // entered in this frame; its timers count from here
  d.advance(1.0);
  EXPECT_NEAR(playedAt(d, kRoomVoice) - built, 1.0, 0.02) << name;
  shot(d, name);
}

TEST(BookRoomPlaythrough, FromTheLevelIconThroughTheShoeRoomIntoTheBookRoomAndAllFiveTasksToTheFinish) {
  eng::testing::Driver d;
  Road road{d};
  d.boot(makeGameApp);
  d.advance(3.6);
  d.tap(squeezed(kPlay));
  d.advance(3.5);
  ASSERT_EQ(d.layerClass(), "LevelScreen");
  road.clear();
  road.scenes.clear();
  road.transitions.clear();

  d.tap(squeezed(kLevel6Icon));
  d.advance(0.5);
  ASSERT_EQ(changes(d, "transition").size(), 1u);
  EXPECT_EQ(changes(d, "transition")[0].details, "iris 1 shoes_backview");
  d.advance(2.6);
  ASSERT_EQ(d.layerClass(), "shoes_backview");
  Finger(d).tap(kShoeRoomSubNext);
  EXPECT_LT(testsupport::secondsUntilLayer(d, "book_backview", 1), 0.25);
  EXPECT_TRUE(roomAtLoad());
  expectHub(d, 0, "hub-dirty");
  EXPECT_TRUE(hub(d)->book_spot->isVisible() && hub(d)->book_spot->opacity() == 255);

  road.clear();
  playBooks(d);
  expectHub(d, 1, "hub-books");
  EXPECT_TRUE(book_sound && book_partical);
  EXPECT_FLOAT_EQ(hub(d)->clean_shelf->scale(), 1);
  EXPECT_EQ(hub(d)->book_spot->opacity(), 0);
  EXPECT_TRUE(hub(d)->done_sparkles[book_backview::kBooks]->isVisible());

  road.clear();
  playRubbish(d);
  expectHub(d, 2, "hub-rubbish");
  EXPECT_TRUE(dust_sound && dust_partical);
  EXPECT_FALSE(hub(d)->rubbish_spot->isVisible());
  EXPECT_FALSE(hub(d)->done_sparkles[book_backview::kBooks]->isVisible()) << "celebrated before";
  EXPECT_TRUE(hub(d)->done_sparkles[book_backview::kRubbish]->isVisible());

  road.clear();
  playDvds(d);
  expectHub(d, 3, "hub-dvd");
  EXPECT_TRUE(dvd_sound && dvd_partical);
  EXPECT_TRUE(hub(d)->clean_dvd->isVisible());
  EXPECT_TRUE(hub(d)->tv_picture->isVisible());
  EXPECT_FALSE(hub(d)->dvd_spot->isVisible());
  EXPECT_FALSE(level2_complete);
  EXPECT_EQ(eng::KeyValueStore::get().getInt("Completlevel_2"), 0);

  road.clear();
  playFloor(d);
  EXPECT_EQ(floorFlagsSet(), 14);
  expectHub(d, 4, "hub-floor");
  EXPECT_TRUE(floor_sound && floor_partical);
  EXPECT_FALSE(hub(d)->floor_spot->isVisible());
  EXPECT_TRUE(hub(d)->done_sparkles[book_backview::kFloor]->isVisible());
  EXPECT_EQ(eng::KeyValueStore::get().getInt("Completlevel_2"), 0);

  road.clear();
  playWindow(d);
  EXPECT_EQ(windowFlagsSet(), 9);
  EXPECT_FALSE(touch_dumy_window10);
  EXPECT_TRUE(window_sound && window_partical);
  EXPECT_FALSE(hub(d)->window_spot->isVisible());
  EXPECT_FLOAT_EQ(hub(d)->clean_window->scale(), 1);
  EXPECT_TRUE(hub(d)->done_sparkles[book_backview::kWindow]->isVisible());
  expectFinished(d, "hub-done");

  road.clear();
  EXPECT_EQ(road.scenes, (std::vector<std::string>{"shoes_backview", "book_backview", "Book_area",
                                                   "book_backview", "dust_view", "book_backview",
                                                   "dvd_view", "book_backview", "floor_cleanview",
                                                   "book_backview", "window_cleanview",
                                                   "book_backview"}));
  EXPECT_EQ(road.transitions, std::vector<std::string>{"iris 1 shoes_backview"})
      << "hubs and tasks meet without a transition";
}

TEST(BookRoomPlaythrough, WithTheFloorAndTheWindowDoneTheThirdTaskFinishesTheRoom) {
  Built<book_backview> start([] {
    floorDone();
    windowDone();
    floor_partical = window_partical = true;   // celebrated on earlier visits
  });
  eng::testing::Driver& d = start.d;
  EXPECT_EQ(bars(d), (std::vector<float>{20, 40}));
  hubListens(d);
  playBooks(d);
  d.clearEvents();
  hubListens(d);
  playRubbish(d);
  d.clearEvents();
  hubListens(d);
  d.clearEvents();
  playDvds(d);
  expectFinished(d, "hub-done-by-dvd");

  Finger(d).tap(kHubSubNext);   // on to the dressing room, the room forgotten
  EXPECT_TRUE(roomAtLoad());
  EXPECT_LT(testsupport::secondsUntilLayer(d, "cloth_backview", 1), 0.25);
}

}  // namespace
}  // namespace book_room_test
