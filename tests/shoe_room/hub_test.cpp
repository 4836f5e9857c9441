// The shoe and sofa room as the child finds it after each visit: what the task flags make it
// show, celebrate and say, when it listens, which hotspot opens what, and where its buttons lead
// (each press forgets the room's progress).
#include <gtest/gtest.h>

#include "engine/actions/action.h"
#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/render/progress_bar.h"
#include "engine/render/sprite.h"
#include "engine/storage/store.h"
#include "levels/shoe_room/shoes_backview.h"
#include "tests/shoe_room/shoe_room_play.h"

namespace shoe_room_test {
namespace {

constexpr const char* kRoomVoice = "a aw the room is so dirty and messy let's clean it.mp3";

// Gives the first listener on the layer that casts to L, or null when none does. touchComesOnAt()
// uses the result unchecked, so the build must already have registered the touch listener, even if
// still disabled.
template <class L>
L* listenerOf(eng::Node* layer) {
  for (eng::Listener* l : eng::EventDispatcher::get().listenersFor(layer))
    if (auto* found = dynamic_cast<L*>(l)) return found;
  return nullptr;
}

// Seconds after the build until the hub's touch listener comes on.
double touchComesOnAt(Built<shoes_backview>& hub) {
  // Steps one frame at a time from wherever the clock stands. The table test calls this at 1.0 s,
  // so a touchOn of 1.0 means the listener is on by then. The 4 s limit ends the loop if it stays
  // off, and the time returned then misses the expected value.
  auto* touch = listenerOf<eng::SingleTouchListener>(hub.view);
  while (!touch->isEnabled() && hub.elapsed() < 4) hub.d.frames(1);
  return hub.elapsed();
}

// --- what a build shows, from the flags ------------------------------------------------------------

struct RoomCase {
  const char* what;
  bool shoesDone, sofaDone;
  bool shoesCelebrated, sofaCelebrated;   // by an earlier build
  // Percentages of the bars in order. They follow how many corners are finished, not which: one
  // gives {50}, whether shoes or sofa, and both give {50, 100}.
  std::vector<float> bars;
  // One for each corner finished but not yet celebrated: with both done and the shoes celebrated
  // earlier, 1.
  int bursts;                             // "sub screen particle.mp3" at the build
  const char* voiceAtOneSecond;
  double touchOn;
};

class ShoeRoomStates : public testing::TestWithParam<RoomCase> {};

TEST_P(ShoeRoomStates, TheBuildReadsTheFlags) {
  const RoomCase& c = GetParam();
  Built<shoes_backview> hub([&] {
    // The two flag sets run opposite ways: a shoe flag is true while its pair is still to be made,
    // a sofa flag turns true once its item is dropped. Hence the negation here and none on the
    // next line.
    setShoeFlags(!c.shoesDone);
    setSofaFlags(c.sofaDone);
    shoes_partical = c.shoesCelebrated;
    sofa_partical = c.sofaCelebrated;
  });
  shoes_backview* room = hub.view;
  EXPECT_EQ(bars(hub.d), c.bars);
  EXPECT_EQ(room->shoe_box->isVisible(), c.shoesDone);
  EXPECT_EQ(room->shoes_hotspot->isVisible(), !c.shoesDone);
  EXPECT_EQ(room->sofa_hotspot->isVisible(), !c.sofaDone);
  for (const char* clean : {"sofa_clothback.png", "pink_ground.png", "table_clothback.png"})
    EXPECT_EQ(hub.d.findPicture(clean)->isVisible(), c.sofaDone) << clean;
  EXPECT_EQ(timesPlayed(hub.d, "sub screen particle.mp3"), c.bursts);
  // Both bursts share one plist name, so only the index tells them apart: 1 is the shoes', 0 the
  // sofa's.
  EXPECT_EQ(hub.d.findPicture("Dressup_Particle.plist", 1)->isVisible(),
            c.shoesDone && !c.shoesCelebrated) << "the shoes' burst";
  EXPECT_EQ(hub.d.findPicture("Dressup_Particle.plist", 0)->isVisible(),
            c.sofaDone && !c.sofaCelebrated) << "the sofa's burst";
  EXPECT_EQ(shoes_sound, c.shoesDone);
  EXPECT_EQ(sofa_sound, c.sofaDone);
  // The build marks a finished corner as celebrated, and a mark left by an earlier build stays.
  // That mark keeps the burst from repeating on the next visit, as in the ShoesDoneBefore row.
  EXPECT_EQ(shoes_partical, c.shoesDone || c.shoesCelebrated);

  hub.until(0.98);
  // The bursts sound during the build itself, so any extra sound event here would be a voice that
  // came too early.
  EXPECT_TRUE(hub.d.events("sound").size() == size_t(c.bursts)) << "nothing before 1.0 s";
  hub.until(1.0);
  EXPECT_TRUE(hub.d.played(c.voiceAtOneSecond));
  const bool finished = c.shoesDone && c.sofaDone;
  EXPECT_EQ(hub.d.played(kRoomVoice), !finished);
  // The level is stored only once both corners are done. One finished corner leaves the key at 0.
  EXPECT_EQ(eng::KeyValueStore::get().getInt("Completlevel"), finished ? 5 : 0);
  EXPECT_EQ(level1_complete, finished);
  EXPECT_EQ(room->subnext_button->runningActionCount(), finished ? 1 : 0);
  // The tolerance is a little more than one frame at 60 a second (about 0.017 s), the step in
  // which the time is measured.
  EXPECT_NEAR(touchComesOnAt(hub), c.touchOn, 0.02);
}

// Each row's name becomes part of a test name, so it must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Hub, ShoeRoomStates,
    testing::Values(
        RoomCase{"Dirty", false, false, false, false, {}, 0, kRoomVoice, 2.0},
        RoomCase{"ShoesJustDone", true, false, false, false, {50}, 1, kRoomVoice, 2.0},
        RoomCase{"ShoesDoneBefore", true, false, true, false, {50}, 0, kRoomVoice, 2.0},
        RoomCase{"SofaJustDone", false, true, false, false, {50}, 1, kRoomVoice, 2.0},
        RoomCase{"BothJustDone", true, true, false, false, {50, 100}, 2, "that looks beautiful.mp3", 1.0},
        RoomCase{"SofaJustDoneShoesBefore", true, true, true, false, {50, 100}, 1,
                 "that looks beautiful.mp3", 1.0}),
    [](const testing::TestParamInfo<RoomCase>& i) { return std::string(i.param.what); });

TEST(ShoeRoomHub, BothCornersPulseInTurnFromHalfASecondAndAFinishedOneComesBackUnseen) {
  Built<shoes_backview> hub([] { setShoeFlags(false); });   // shrunk and hidden
  shoes_backview* room = hub.view;
  EXPECT_EQ(room->shoes_hotspot->scale(), 0);
  // Pulses start 3 s apart, sofa at 0.5 s, shoes at 3.5 s, sofa again at 6.5 s. A quarter of a
  // second into a pulse the hotspot is visibly shrunk.
  hub.until(0.5 + 0.25);
  EXPECT_LT(room->sofa_hotspot->scale(), 0.99f) << "the sofa first";
  hub.until(3.5 + 0.5);
  EXPECT_FLOAT_EQ(room->sofa_hotspot->scale(), 1);
  EXPECT_GT(room->shoes_hotspot->scale(), 0.9f) << "its pulse brings the scale back";
  // The pulse changes scale alone, so hiding the finished hotspot has to rest on visibility: scale
  // 0 would not last past 3.5 s.
  EXPECT_FALSE(room->shoes_hotspot->isVisible());
  hub.until(6.5 + 0.25);
  EXPECT_LT(room->sofa_hotspot->scale(), 0.99f) << "and round again";
}

// --- which hotspot opens what ----------------------------------------------------------------------

struct OpenCase {
  const char* what;
  Vec2 at;
  // Clearing starts at the front of the table: 0 leaves the task untouched, 2 makes it mixed, and
  // 6 finishes it.
  int shoesPaired;    // pairs made before (shoe flags cleared in table order)
  int sofaDropped;    // items dropped before
  const char* opens;  // "" when the touch opens nothing
};

TEST(ShoeRoomHub, AHotspotOpensItsTaskOnlyWhileAllItsFlagsAreUntouched) {
  const OpenCase cases[] = {
      {"the shoes hotspot", kShoesHotspot, 0, 0, "shoes_view"},
      {"the sofa hotspot", kSofaHotspot, 0, 0, "sofa_cleanview"},
      {"a mixed shoe task", kShoesHotspot, 2, 0, ""},
      {"a finished shoe task", kShoesHotspot, 6, 0, ""},
      {"a mixed sofa task", kSofaHotspot, 0, 5, ""},
      {"the sofa, the shoes mixed", kSofaHotspot, 3, 0, "sofa_cleanview"},
      {"between the corners", {640, 330}, 0, 0, ""},
  };
  for (const OpenCase& c : cases) {
    Built<shoes_backview> hub([&] {
      for (int i = 0; i < c.shoesPaired; ++i) *kShoeFlags[i] = false;
      for (int i = 0; i < c.sofaDropped; ++i) *kSofaFlags[i] = true;
    });
    Finger f(hub.d);
    // No row here has both tasks finished, so touch comes on at 2.0 s and this early tap must do
    // nothing.
    hub.until(1.9);
    f.tap(c.at);
    EXPECT_EQ(hub.d.layerClass(), "shoes_backview") << c.what << ": nothing before 2.0 s";
    hub.until(2.0);
    hub.d.clearEvents();
    // Down and up are sent apart because the task opens on the press. The checks between them see
    // the new layer before the finger lifts.
    f.down(c.at);
    EXPECT_EQ(hub.d.layerClass(), *c.opens ? c.opens : "shoes_backview") << c.what;
    EXPECT_EQ(hub.d.played("object particle.mp3"), *c.opens != 0) << c.what;
    f.up(c.at);
    const auto logs = hub.d.events("log");
    // The hub logs a location when a finger lifts. After a task has opened, the hub no longer
    // receives the lift, so no such line appears.
    const bool logged = !logs.empty() && logs.back().details.find("location :: ") != std::string::npos;
    EXPECT_EQ(logged, *c.opens == 0) << c.what << ": the hub is gone when the finger lifts";
  }
}

TEST(ShoeRoomHub, OpeningATaskStopsTheRoomVoice) {
  Built<shoes_backview> hub;
  hub.until(2.0);
  ASSERT_TRUE(hub.d.played(kRoomVoice));   // 3 s long: still playing
  const std::vector<uint32_t> before = eng::Audio::get().playing();
  // Exactly one sound is playing, so before[0] must be the room voice.
  ASSERT_EQ(before.size(), 1u);
  Finger(hub.d).down(kSofaHotspot);
  EXPECT_FALSE(eng::Audio::get().isPlaying(before[0]));
}

TEST(ShoeRoomHub, ALiftedFingerLogsWhereItLeftTheLayerAndTheBackKeyDoesNothing) {
  Built<shoes_backview> hub;
  hub.until(2.0);
  hub.d.clearEvents();
  Finger(hub.d).tap({600, 600});
  ASSERT_EQ(hub.d.events("log").size(), 1u);
  EXPECT_EQ(hub.d.events("log")[0].details, "game location :: 600.000000, 600.000000");
  hub.d.backKey();
  hub.d.advance(0.5);
  EXPECT_EQ(hub.d.layerClass(), "shoes_backview");
  EXPECT_TRUE(hub.d.events("sound").empty());
}

// --- the buttons -----------------------------------------------------------------------------------

TEST(ShoeRoomHub, EveryButtonForgetsTheRoomBeforeItLeads) {
  const testsupport::HubButton cases[] = {
      {"Level", kHubLevel, "Setting_Level.png", "LevelScreen", "fade 0.1 LevelScreen", true},
      {"sub-next", kHubSubNext, "Setting_SubNext.png", "book_backview", "", false},
  };
  for (const testsupport::HubButton& c : cases) {
    Built<shoes_backview> hub([] {
      setShoeFlags(false);
      setSofaFlags(true);
    });
    Finger f(hub.d);
    // By now the finished room's voice at 1.0 s has played and level1_complete is set. Clearing
    // the events next lets the test demand the button sound and nothing else.
    hub.until(1.05);
    hub.d.clearEvents();
    f.down(c.at);
    // Checked before the finger lifts: the reset belongs to the press, so the room is already
    // forgotten when the next scene is built.
    for (bool* flag : kShoeFlags) EXPECT_TRUE(*flag) << c.what;
    for (bool* flag : kSofaFlags) EXPECT_FALSE(*flag) << c.what;
    EXPECT_FALSE(shoes_sound || sofa_sound || shoes_partical || sofa_partical) << c.what;
    EXPECT_TRUE(level1_complete) << "nothing clears it";
    EXPECT_EQ(hub.d.soundsPlayed(), std::vector<std::string>{"Other button.mp3"}) << c.what;
    hub.d.clearEvents();
    f.up(c.at);
    EXPECT_TRUE(hub.d.events("log").empty()) << c.what << ": the press claimed no touch";
    // Shortly after the lift the hub is still there with its button near 0.9 scale. The scene
    // change comes later, within the next half second.
    hub.d.advance(0.08);
    EXPECT_NEAR(hub.d.findPicture(c.picture)->scale(), 0.9f, 0.03f) << c.what;
    hub.d.advance(0.5);
    testsupport::expectLedWhereItSays(hub.d, c);
  }
}

TEST(ShoeRoomHub, LevelFromTheFinishedRoomShowsTheAdAndTheNextVisitFindsItDirty) {
  Built<shoes_backview> hub([] {
    setShoeFlags(false);
    setSofaFlags(true);
  });
  Finger f(hub.d);
  hub.until(1.05);
  ASSERT_TRUE(hub.d.played("that looks beautiful.mp3"));
  hub.d.clearEvents();
  f.tap(kHubLevel);
  hub.d.advance(0.5);
  ASSERT_EQ(hub.d.layerClass(), "LevelScreen");
  EXPECT_EQ(hub.d.hostMethods().at(0), "showInterstitialAd");
  EXPECT_EQ(changes(hub.d, "transition").at(0).details, "fade 0.1 LevelScreen");
  EXPECT_EQ(nextPrevCount, 0) << "the level screen opens on level 6's page";
  hub.d.advance(2.1);
  // Drops the first visit's events, so the voice and burst checks below speak only of the new
  // visit.
  hub.d.clearEvents();
  // The driver's own tap takes screen points, so the layer point goes through squeezed(). Finger
  // is given layer points as they are.
  hub.d.tap(squeezed(kLevel6Icon));
  // Long enough for the way into the room and for the voice that follows 1.0 s after its build.
  hub.d.advance(2.6);
  ASSERT_EQ(hub.d.layerClass(), "shoes_backview");
  EXPECT_TRUE(bars(hub.d).empty());
  EXPECT_TRUE(hub.d.played(kRoomVoice));
  EXPECT_FALSE(hub.d.played("sub screen particle.mp3"));
}

}  // namespace
}  // namespace shoe_room_test
