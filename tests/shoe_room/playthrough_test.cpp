// Level 6's first room from its level-screen icon to the book room and back: the dirty room, six
// pairs of shoes, the half-done room, thirteen things sorted, the finished room with its key and
// pulsing sub-next arrow, the book room hub, its Level button, and the room dirty again.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/game_app.h"
#include "engine/platform/random.h"
#include "engine/render/progress_bar.h"
#include "engine/render/sprite.h"
#include "engine/storage/store.h"
#include "levels/shoe_room/shoes_backview.h"
#include "tests/shoe_room/shoe_room_play.h"
#include "tests/support/shots.h"
#include "tests/support/waiting.h"

namespace shoe_room_test {
namespace {

constexpr Vec2 kPlay{294, 243};

// With SNUG_SHOTS_DIR set, the moments the closing note describes are saved for checking by eye.
void shot(eng::testing::Driver& d, const std::string& name) {
  EXPECT_TRUE(testsupport::shotForEyes(d, "shoe_room-" + name));
}

shoes_backview* hub(const eng::testing::Driver& d) { return dynamic_cast<shoes_backview*>(d.layer()); }

TEST(ShoeRoomPlaythrough, FromTheLevelIconThroughBothTasksToTheBookRoomAndBackDirty) {
  eng::testing::Driver d;
  Finger f(d);
  // Scene changes and transitions over the whole road, kept across clearEvents().
  std::vector<std::string> scenes, transitions;
  auto clear = [&] {
    for (const std::string& s : sceneOrder(d))
      if (scenes.empty() || scenes.back() != s) scenes.push_back(s);
    for (const auto& t : changes(d, "transition")) transitions.push_back(t.details);
    d.clearEvents();
  };
  d.boot(makeGameApp);
  d.advance(1.1);
  d.advance(2.5);
  d.tap(squeezed(kPlay));
  d.advance(1.4);
  ASSERT_EQ(d.layerClass(), "LevelScreen");
  d.advance(2.1);
  clear();
  scenes.clear();
  transitions.clear();
  d.tap(squeezed(kLevel6Icon));
  d.advance(0.5);

  // --- the dirty room: the iris, the room-dirty voice at 1.0 s, touch from 2.0 s ---
  ASSERT_EQ(changes(d, "transition").size(), 1u);
  EXPECT_EQ(changes(d, "transition")[0].details, "iris 1 shoes_backview");
  const double built = changes(d, "transition")[0].time;
  EXPECT_EQ(nextPrevCount, 0);
  d.advance(1.0);
  ASSERT_EQ(d.layerClass(), "shoes_backview");
  EXPECT_NEAR(playedAt(d, "a aw the room is so dirty and messy let's clean it.mp3") - built, 1.0, 0.02);
  EXPECT_TRUE(bars(d).empty());
  while (d.time() - built < 2.0 - 1e-9) d.frames(1);
  shot(d, "hub-dirty");

  // --- the shoe task, with the floor places in table order ---
  eng::RandomControl::scriptRandom32({0, 0, 1, 2, 3, 4, 5});   // the shuffle's draw, six praises
  clear();
  f.tap(kShoesHotspot);
  ASSERT_EQ(d.layerClass(), "shoes_view");
  EXPECT_TRUE(d.played("object particle.mp3"));
  auto* shoes = dynamic_cast<shoes_view*>(d.layer());
  for (int c = 0; c < shoes_view::kColours; ++c)
    EXPECT_EQ(shoes->home(c), shoes_view::slotPoint(c + 1)) << "colour " << c;
  d.advance(4.2);
  shot(d, "shoes-start");
  for (int c = 0; c < shoes_view::kColours; ++c) pairShoe(d, shoes, c);
  const double lastMove = d.time() - 1.0 / 60;   // the up ran one frame after the last move
  EXPECT_EQ(shoes->pairCount(), 6);
  for (bool* flag : kShoeFlags) EXPECT_FALSE(*flag);
  EXPECT_FLOAT_EQ(shoes->progressBar()->percentage(), 99.96f);
  const std::vector<std::string> praise = {"great work.mp3", "good job.mp3", "very weldone.mp3",
                                           "bravo.mp3", "fantastic.mp3", "good work.mp3"};
  for (const std::string& p : praise) EXPECT_EQ(timesPlayed(d, p), 1) << p;
  EXPECT_EQ(timesPlayed(d, "shoe put tap.mp3"), 6);
  EXPECT_FALSE(d.played("a aa that's wrong.mp3"));
  EXPECT_FALSE(d.played("no that's not it's pair.mp3"));
  d.advance(1.6);
  shot(d, "shoes-end");
  EXPECT_NEAR(playedAt(d, "weldone you arrange them all.mp3") - lastMove, 1.5, 0.02);
  testsupport::secondsUntilLayer(d, "shoes_backview", 4);
  EXPECT_NEAR(d.time() - lastMove, 4.7, 0.02) << "the return, after the last move event";

  // --- the half-done room: the shoe box, a 50 % bar, one burst ---
  shoes_backview* room = hub(d);
  ASSERT_NE(room, nullptr);
  EXPECT_TRUE(room->shoe_box->isVisible());
  EXPECT_FALSE(room->shoes_hotspot->isVisible());
  EXPECT_EQ(bars(d), std::vector<float>{50});
  EXPECT_EQ(timesPlayed(d, "sub screen particle.mp3"), 1);
  const double halfBuilt = d.time() - 1.0 / 60;
  d.advance(2.0);
  shot(d, "hub-half");
  EXPECT_NEAR(playedAt(d, "a aw the room is so dirty and messy let's clean it.mp3") - halfBuilt, 1.0, 0.02);

  // --- the sofa task ---
  eng::RandomControl::scriptRandom32({6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});   // 11 praises
  clear();
  f.tap(kSofaHotspot);
  ASSERT_EQ(d.layerClass(), "sofa_cleanview");
  auto* sofa = dynamic_cast<sofa_cleanview*>(d.layer());
  d.advance(2.4);
  shot(d, "sofa-start");
  for (int k = 1; k <= sofa_cleanview::kItems; ++k) dropItem(d, sofa, k);
  const double lastDrop = d.time() - 1.0 / 60;
  for (bool* flag : kSofaFlags) EXPECT_TRUE(*flag);
  EXPECT_EQ(sofa->dropCount(), 13);
  EXPECT_FLOAT_EQ(sofa->progressBar()->percentage(), 99.97f);
  EXPECT_EQ(timesPlayed(d, "dustbin 1.mp3"), 4);
  EXPECT_EQ(timesPlayed(d, "dustbin 2.mp3"), 9);
  for (const char* p : {"very intelligent.mp3", "wonderful.mp3", "weldone.mp3", "very good.mp3"})
    EXPECT_EQ(timesPlayed(d, p), 1) << p;
  EXPECT_FALSE(d.played("oops it's a wrong bin.mp3"));
  d.advance(1.0);
  shot(d, "sofa-end");
  testsupport::secondsUntilLayer(d, "shoes_backview", 5);
  EXPECT_NEAR(d.time() - lastDrop, 4.5, 0.02);
  EXPECT_TRUE(d.played("wow you did it so smartly.mp3"));

  // --- the finished room: both corners, bars 50 and 100, the completion at 1.0 s ---
  room = hub(d);
  const double doneBuilt = d.time() - 1.0 / 60;
  EXPECT_EQ(bars(d), (std::vector<float>{50, 100}));
  EXPECT_TRUE(room->shoe_box->isVisible());
  EXPECT_NE(d.findPicture("sofa_clothback.png"), nullptr);
  EXPECT_TRUE(d.findPicture("sofa_clothback.png")->isVisible());
  EXPECT_EQ(timesPlayed(d, "sub screen particle.mp3"), 1) << "only the sofa's burst is new";
  clear();
  d.advance(1.0);
  EXPECT_NEAR(playedAt(d, "that looks beautiful.mp3") - doneBuilt, 1.0, 0.02);
  EXPECT_TRUE(d.played("main screen particle.mp3"));
  EXPECT_FALSE(d.played("a aw the room is so dirty and messy let's clean it.mp3"));
  EXPECT_NE(d.findPicture("PressView_Finish1Par.plist"), nullptr);
  EXPECT_EQ(eng::KeyValueStore::get().getInt("Completlevel"), 5);
  std::ifstream file(eng::KeyValueStore::get().path());
  std::stringstream onDisk;
  onDisk << file.rdbuf();
  EXPECT_NE(onDisk.str().find("Completlevel"), std::string::npos) << "flushed";
  EXPECT_TRUE(level1_complete);
  EXPECT_EQ(room->subnext_button->runningActionCount(), 1) << "the sub-next arrow pulses";
  d.advance(0.3);
  EXPECT_GT(room->subnext_button->scale(), 1.0f);
  shot(d, "hub-done");

  // --- on to the book room, without a transition; its Level button; the room dirty again ---
  clear();
  d.tap(squeezed(kHubSubNext));
  EXPECT_TRUE(d.played("Other button.mp3"));
  for (bool* flag : kShoeFlags) EXPECT_TRUE(*flag) << "the press resets the room";
  for (bool* flag : kSofaFlags) EXPECT_FALSE(*flag);
  EXPECT_FALSE(shoes_sound || sofa_sound || shoes_partical || sofa_partical);
  EXPECT_LT(testsupport::secondsUntilLayer(d, "book_backview", 1), 0.25);
  EXPECT_TRUE(changes(d, "transition").empty());
  d.advance(1.0);
  f.tap(kBookRoomLevel);
  d.advance(0.5);
  ASSERT_EQ(d.layerClass(), "LevelScreen");
  EXPECT_EQ(changes(d, "transition").at(0).details, "fade 0.1 LevelScreen");
  d.advance(2.1);
  d.tap(squeezed(kLevel6Icon));
  d.advance(2.6);
  ASSERT_EQ(d.layerClass(), "shoes_backview");
  room = hub(d);
  EXPECT_TRUE(bars(d).empty());
  EXPECT_TRUE(room->shoes_hotspot->isVisible());
  EXPECT_TRUE(room->sofa_hotspot->isVisible());
  EXPECT_FALSE(room->shoe_box->isVisible());
  EXPECT_TRUE(d.played("a aw the room is so dirty and messy let's clean it.mp3"));

  // Hub and tasks met without any transition in between.
  clear();
  EXPECT_EQ(scenes, (std::vector<std::string>{"shoes_backview", "shoes_view", "shoes_backview",
                                              "sofa_cleanview", "shoes_backview", "book_backview",
                                              "LevelScreen", "shoes_backview"}));
  EXPECT_EQ(transitions, (std::vector<std::string>{"iris 1 shoes_backview", "fade 0.1 LevelScreen",
                                                   "iris 1 shoes_backview"}));
}

}  // namespace
}  // namespace shoe_room_test
