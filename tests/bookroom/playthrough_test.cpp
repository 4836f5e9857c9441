// Level 6's second room played by touches and frames: from the level-screen icon through the
// shoe room's sub-next arrow into the book room, the books, the rubbish and the DVDs, back to the
// hub each time (a bar, a clean picture and one sparkle more at each build); and the room
// finished, with the floor and the window done before, storing its key and pulsing sub-next.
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
#include "tests/support/shots.h"

namespace book_room_test {
namespace {

constexpr Vec2 kPlay{294, 243};
constexpr Vec2 kTv{510, 686};

// With SNUG_SHOTS_DIR set, the moments the closing note describes are saved for checking by eye.
void shot(eng::testing::Driver& d, const std::string& name) {
  EXPECT_TRUE(testsupport::shotForEyes(d, "bookroom-" + name));
}

book_backview* hub(const eng::testing::Driver& d) { return dynamic_cast<book_backview*>(d.layer()); }

// Frames until the running layer is of class `cls` (at most `seconds`); the time it took.
double waitFor(eng::testing::Driver& d, const std::string& cls, double seconds) {
  const double t0 = d.time();
  while (d.layerClass() != cls && d.time() - t0 < seconds) d.frames(1);
  return d.time() - t0;
}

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

// --- the three tasks, from the hub to the hub ----------------------------------------------------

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
  waitFor(d, "book_backview", 3);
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
  waitFor(d, "book_backview", 3);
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
  waitFor(d, "book_backview", 4);
  EXPECT_NEAR(d.time() - ended, 3.5, 0.02) << "3.5 s after the TV touch ended";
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

TEST(BookRoomPlaythrough, FromTheLevelIconThroughTheShoeRoomIntoTheBookRoomAndItsThreeTasks) {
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
  EXPECT_LT(waitFor(d, "book_backview", 1), 0.25);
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
  EXPECT_EQ(road.scenes, (std::vector<std::string>{"shoes_backview", "book_backview", "Book_area",
                                                   "book_backview", "dust_view", "book_backview",
                                                   "dvd_view", "book_backview"}));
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

  const double built = d.time();   // entered in this frame; its timers count from here
  book_backview* room = hub(d);
  EXPECT_EQ(bars(d), (std::vector<float>{20, 40, 60, 80, 100}));
  EXPECT_EQ(timesPlayed(d, "sub screen particle.mp3"), 1) << "only the DVD task is new";
  while (d.time() < built + 1.0 - 1.5 / 60) d.frames(1);
  EXPECT_FALSE(d.played(kFinishVoice));
  d.frames(1);
  EXPECT_NEAR(playedAt(d, kFinishVoice) - built, 1.0, 0.02);
  EXPECT_TRUE(d.played("main screen particle.mp3"));
  EXPECT_FALSE(d.played(kRoomVoice));
  EXPECT_NE(d.findPicture("PressView_Finish1Par.plist"), nullptr);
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
  EXPECT_NEAR(room->sub_next_button->scale(), 1.1f, 0.01f);
  shot(d, "hub-done");

  Finger(d).tap(kHubSubNext);   // on to the dressing room, the room forgotten
  EXPECT_TRUE(roomAtLoad());
  EXPECT_LT(waitFor(d, "cloth_backview", 1), 0.25);
}

}  // namespace
}  // namespace book_room_test
