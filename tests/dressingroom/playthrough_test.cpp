// Level 6's last room played by touches and frames: from the level-screen icon through the shoe
// room's and the book room's sub-next arrows into the dressing room; the cupboard, the bed, the
// mirror and the frames, back to the hub each time (a bar, a tidy picture and one sparkle more at
// each build); the finished room storing "Completlevel_3" = 7 with its Level button pulsing; and
// the Level button to the level screen.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/platform/random.h"
#include "engine/render/particles.h"
#include "engine/render/progress_bar.h"
#include "engine/render/sprite.h"
#include "engine/storage/store.h"
#include "levels/dressingroom/cloth_backview.h"
#include "tests/dressingroom/dressing_room_play.h"
#include "tests/support/level_screen.h"
#include "tests/support/shots.h"
#include "tests/support/waiting.h"

namespace dressing_room_test {
namespace {

// With SNUG_SHOTS_DIR set, the moments the closing note describes are saved for checking by eye.
void shot(eng::testing::Driver& d, const std::string& name) {
  EXPECT_TRUE(testsupport::shotForEyes(d, "dressingroom-" + name));
}

cloth_backview* hub(const eng::testing::Driver& d) { return dynamic_cast<cloth_backview*>(d.layer()); }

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

// The hub after `done` tasks: bars 25 .. 25 × done, one sparkle for the newest; at 1.0 s the
// room voice, or with all four the finish.
void expectHub(eng::testing::Driver& d, int done, const std::string& name) {
  ASSERT_NE(hub(d), nullptr) << name;
  std::vector<float> want;
  for (int k = 1; k <= done; ++k) want.push_back(25.0f * float(k));
  EXPECT_EQ(bars(d), want) << name;
  EXPECT_EQ(timesPlayed(d, "sub screen particle.mp3"), done > 0 ? 1 : 0) << name << ": only the new one";
  const double built = d.time();
  d.advance(1.0);
  EXPECT_NEAR(playedAt(d, done < 4 ? kRoomVoice : kFinishVoice) - built, 1.0, 0.02) << name;
  shot(d, name);
}

// --- the four tasks, from the hub to the hub -----------------------------------------------------

void playCupboard(eng::testing::Driver& d) {
  eng::RandomControl::scriptRandom32({3, 0, 17, 9, 4, 1});   // praise: bravo, -, -, very good, ...
  Finger(d).tap(kCupboardArea);
  ASSERT_EQ(d.layerClass(), "cloth_view");
  auto* cupboard = dynamic_cast<cloth_view*>(d.layer());
  d.advance(2.1);
  EXPECT_TRUE(d.played("you need to arrange the clothes.mp3"));
  shot(d, "cupboard-start");
  const std::pair<int, int> order[] = {
      {cloth_view::kTop, cloth_view::kFirst},        {cloth_view::kBottom, cloth_view::kSecond},
      {cloth_view::kWhiteShoes, cloth_view::kFirst}, {cloth_view::kBlueDiaper, cloth_view::kSecond},
      {cloth_view::kBlueShoes, cloth_view::kSecond}, {cloth_view::kPinkDiaper, cloth_view::kFirst}};
  for (auto [item, target] : order) {
    ASSERT_GE(whenTrue(d, [&] { return cupboard->pickReady(); }, 2), 0);
    placeItem(d, item, target);
  }
  const double lastMove = d.time() - 2.0 / 60;   // the up came one frame after it
  EXPECT_EQ(cupboard->placedCount(), 6);
  EXPECT_FLOAT_EQ(cupboard->progressBar()->percentage(), 99.996f);
  EXPECT_TRUE(allAre(kCupboardFlags, false));
  EXPECT_FALSE(d.played("no it doesn't fit there.mp3"));
  for (const char* praise : {"bravo.mp3", "very good.mp3", "fantastic.mp3", "good job.mp3"})
    EXPECT_EQ(timesPlayed(d, praise), 1) << praise;
  EXPECT_FALSE(d.played("great work.mp3")) << "a draw of 0 says nothing here";
  d.advance(1.8);
  shot(d, "cupboard-end");
  EXPECT_NEAR(playedAt(d, "weldone.mp3") - lastMove, 1.7, 0.02);
  testsupport::secondsUntilLayer(d, "cloth_backview", 1);
  EXPECT_NEAR(d.time() - lastMove, 2.0, 0.02);
}

void playBed(eng::testing::Driver& d) {
  // The ten draws shuffle 0, 1, 0 ... and 2 times (the last decides), then ten praises.
  eng::RandomControl::scriptRandom32(
      {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  Finger(d).tap(kBedArea);
  ASSERT_EQ(d.layerClass(), "bed_cloth_view");
  auto* bed = dynamic_cast<bed_cloth_view*>(d.layer());
  EXPECT_FALSE(cloth4_touch_end);
  d.advance(2.4);
  EXPECT_TRUE(d.played("lets clean the room.mp3"));
  shot(d, "bed-start");
  for (int k : {1, 2, 3, 5, 6, 7, 8, 9, 10, 11}) putAway(d, bed, k);
  const double lastMove = d.time() - 2.0 / 60;
  EXPECT_EQ(bed->placedCount(), 10);
  EXPECT_FLOAT_EQ(bed->progressBar()->percentage(), 100);
  EXPECT_TRUE(allAre(kBedFlags, false));
  for (const char* praise : {"great work.mp3", "good job.mp3", "very weldone.mp3", "bravo.mp3",
                             "fantastic.mp3", "good work.mp3", "very intelligent.mp3",
                             "wonderful.mp3", "weldone.mp3", "very good.mp3"})
    EXPECT_EQ(timesPlayed(d, praise), 1) << praise;
  d.advance(1.4);
  shot(d, "bed-end");
  EXPECT_NEAR(playedAt(d, "wow you did it so smartly.mp3") - lastMove, 0.8, 0.02);
  EXPECT_TRUE(d.played("door close.mp3"));
  testsupport::secondsUntilLayer(d, "cloth_backview", 3);
  EXPECT_NEAR(d.time() - lastMove, 4.0, 0.02);
}

void playMirror(eng::testing::Driver& d) {
  Finger(d).tap(kMirrorSpot);
  ASSERT_EQ(d.layerClass(), "mirror_cleanview");
  auto* mirror = dynamic_cast<mirror_cleanview*>(d.layer());
  d.advance(2.6);
  EXPECT_TRUE(d.played("YOU NEED TO CLEAN THE MIRROR.mp3"));
  shot(d, "mirror-start");
  sprayStroke(d, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
  EXPECT_FLOAT_EQ(mirror->progressBar()->percentage(), 49.98f);
  EXPECT_TRUE(d.played("water spray.mp3"));
  d.advance(0.5);
  EXPECT_TRUE(d.played("wipe it off properly.mp3"));
  shot(d, "mirror-wipe");
  wipeStroke(d, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  const double done = playedAt(d, "wow it's so clean.mp3");
  EXPECT_FLOAT_EQ(mirror->progressBar()->percentage(), 100);
  EXPECT_TRUE(d.played("MIRROR WIPE.mp3"));
  EXPECT_TRUE(allAre(kMirrorFlags, true));
  d.advance(0.6);
  shot(d, "mirror-end");
  testsupport::secondsUntilLayer(d, "cloth_backview", 3);
  EXPECT_NEAR(d.time() - done, 3.0, 0.02);
}

void playFrames(eng::testing::Driver& d) {
  // Layout 2; after each hang a silent praise, then the draws 3, 3 again, 1, 4 and 2.
  eng::RandomControl::scriptRandom32({1, 12, 2, 12, 2, 0, 12, 3, 12, 1});
  Finger(d).tap(kFrameSpot);
  ASSERT_EQ(d.layerClass(), "mirror_view");
  auto* frames = dynamic_cast<mirror_view*>(d.layer());
  EXPECT_EQ(frames->layout(), 2);
  d.advance(3.5);
  EXPECT_TRUE(d.played("hang the frame according to it's shape.mp3"));
  shot(d, "frames-start");
  std::vector<int> hung;
  for (int i = 0; i < 5; ++i) {
    const int f = frames->comingDown();
    hung.push_back(f);
    hangFrame(d, frames, f);
    d.advance(1.4);
  }
  using F = mirror_view::Frame;
  // Row 2: the circle first, then draws 3, 1, 4, 2 bring square 1, square 3, square 2, semi-circle.
  EXPECT_EQ(hung, (std::vector<int>{F::kCircle, F::kSquare1, F::kSquare3, F::kSquare2, F::kSemiCircle}));
  EXPECT_TRUE(allAre(kFrameFlags, false));
  EXPECT_FLOAT_EQ(frames->progressBar()->percentage(), 100);
  EXPECT_FALSE(d.played("no it doesn't fit there.mp3"));
  EXPECT_FALSE(d.played("hello not that frame.mp3"));
  shot(d, "frames-end");
  testsupport::secondsUntilLayer(d, "cloth_backview", 2);
  EXPECT_TRUE(d.played("very intelligent.mp3"));
}

TEST(DressingRoomPlaythrough, FromTheLevelIconThroughBothHubsIntoTheDressingRoomAndItsFourTasks) {
  eng::testing::Driver d;
  Road road{d};
  ASSERT_GE(testsupport::openLevel(d, 6), 0);
  d.advance(2.6);
  ASSERT_EQ(d.layerClass(), "shoes_backview");
  road.clear();
  road.scenes.clear();
  road.transitions.clear();
  Finger(d).tap(kShoeRoomSubNext);
  EXPECT_LT(testsupport::secondsUntilLayer(d, "book_backview", 1), 0.25);
  d.advance(1.0);
  Finger(d).tap(kBookRoomSubNext);
  EXPECT_LT(testsupport::secondsUntilLayer(d, "cloth_backview", 1), 0.25);
  EXPECT_TRUE(roomAtLoad());
  expectHub(d, 0, "hub-dirty");

  road.clear();
  playCupboard(d);
  expectHub(d, 1, "hub-cupboard");
  EXPECT_TRUE(hub(d)->closed_cupboard->isVisible());
  EXPECT_TRUE(cup_sound && cup_partical);

  road.clear();
  playBed(d);
  expectHub(d, 2, "hub-bed");
  EXPECT_TRUE(hub(d)->made_bed->isVisible() && hub(d)->cady_picture->isVisible());
  EXPECT_FALSE(hub(d)->bed_spot->isVisible());

  road.clear();
  playMirror(d);
  expectHub(d, 3, "hub-mirror");
  EXPECT_TRUE(hub(d)->clean_mirror->isVisible());
  EXPECT_FALSE(level3_complete);

  road.clear();
  playFrames(d);
  const double built = d.time();
  ASSERT_NE(hub(d), nullptr);
  EXPECT_TRUE(hub(d)->hung_frames->isVisible());
  EXPECT_FALSE(hub(d)->frame_spot->isVisible());
  EXPECT_EQ(bars(d), (std::vector<float>{25, 50, 75, 100}));
  EXPECT_EQ(timesPlayed(d, "sub screen particle.mp3"), 1);
  d.advance(0.98);
  EXPECT_EQ(eng::KeyValueStore::get().getInt("Completlevel_3"), 0) << "not before 1.0 s";
  d.advance(0.02);

  // --- the finished room at 1.0 s ---
  EXPECT_NEAR(playedAt(d, kFinishVoice) - built, 1.0, 0.02);
  EXPECT_NEAR(playedAt(d, "PARTICLE.mp3") - built, 1.0, 0.02);
  EXPECT_NE(d.findPicture("MainPhaseCompleteParticle.plist"), nullptr);
  EXPECT_FALSE(d.played(kRoomVoice));
  EXPECT_EQ(eng::KeyValueStore::get().getInt("Completlevel_3"), 7);
  std::ifstream file(eng::KeyValueStore::get().path());
  std::stringstream onDisk;
  onDisk << file.rdbuf();
  EXPECT_NE(onDisk.str().find("Completlevel_3"), std::string::npos) << "flushed";
  EXPECT_TRUE(level3_complete);
  EXPECT_EQ(hub(d)->level_button->runningActionCount(), 1);
  d.advance(0.25);
  EXPECT_GT(hub(d)->level_button->scale(), 1.05f) << "the Level button pulses";
  shot(d, "hub-done");

  // --- the Level button: the advertisement, the 0.1 s fade, the level screen ---
  road.clear();
  Finger(d).tap(kHubLevel);
  EXPECT_TRUE(roomAtLoad()) << "the press forgets the room";
  EXPECT_TRUE(level3_complete);
  d.advance(0.5);
  ASSERT_EQ(d.layerClass(), "LevelScreen");
  const auto hosts = d.hostMethods();
  EXPECT_TRUE(!hosts.empty() && hosts[0] == "showInterstitialAd");
  road.clear();
  EXPECT_EQ(road.scenes,
            (std::vector<std::string>{"book_backview", "cloth_backview",
                                      "cloth_view", "cloth_backview", "bed_cloth_view",
                                      "cloth_backview", "mirror_cleanview", "cloth_backview",
                                      "mirror_view", "cloth_backview", "LevelScreen"}));
  EXPECT_EQ(road.transitions, std::vector<std::string>{"fade 0.1 LevelScreen"})
      << "hubs and tasks meet without a transition";
}

}  // namespace
}  // namespace dressing_room_test
