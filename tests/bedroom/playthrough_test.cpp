// Level 5 played from the level screen's fifth icon through the four bedroom scenes, by touches
// and frames only, to the level screen again, and into the bedroom once more with its window
// clean.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/game_app.h"
#include "engine/audio/audio.h"
#include "engine/render/render_target.h"
#include "engine/render/sprite.h"
#include "tests/bedroom/bedroom_play.h"
#include "tests/support/shots.h"

namespace bedroom_test {
namespace {

void shot(eng::testing::Driver& d, const std::string& name) {
  EXPECT_TRUE(testsupport::shotForEyes(d, "bedroom-" + name));
}

// A failed ASSERT here leaves just this helper, so the caller has to test HasFailure() before it
// goes on. The helper returns 0.6 s after the tap on the icon, while the 1 s iris into the bedroom
// is still running.
void openLevel5(eng::testing::Driver& d) {
  d.boot(makeGameApp);
  d.advance(1.1);
  ASSERT_EQ(d.layerClass(), "MainScreen");
  d.advance(2.5);
  d.tap(squeezed({294, 243}));   // Play
  d.advance(1.4);
  ASSERT_EQ(d.layerClass(), "LevelScreen");
  d.advance(2.1);
  d.tap(squeezed(kLevel5Icon));
  d.advance(0.6);
}

// The voice lines among the sounds played since the last clearEvents, in order.
std::vector<std::string> voices(const eng::testing::Driver& d, const std::set<std::string>& of) {
  std::vector<std::string> out;
  for (const std::string& f : d.soundsPlayed())
    if (of.count(f)) out.push_back(f);
  return out;
}

const std::set<std::string> kPraise = {"WELL DONE .mp3", "THAT'S CORECT .mp3", "PERFECT .mp3",
                                       "VERY NICE.mp3",  "GOOD JOB .mp3",      "SO SMART .mp3"};

int wipedAway(const CheckpointSet& set) {
  int n = 0;
  // A wiped checkpoint stays in the set and is known by the far place it was moved to. The
  // comparison is exact, so it counts only while the scenes park their checkpoints at these very
  // values.
  for (size_t i = 0; i < set.size(); ++i) n += int(set.at(i)->position() == Vec2(1e13f, 1e6f));
  return n;
}

// The level's own voice lines, in the order a child hears them (the praise lines aside).
const std::vector<std::string> kVoices = {
    "THE ENTIRE ROOM IS SO MESSY PLACE ALL THE THINGS PROPERLY AND CLEAN THE ROOM.mp3",
    "WOW THE ROOM LOOKS SO TIDY AND CLEAN .mp3",
    "IT;S TIME TO CLEAN THE WINDOW AREA .mp3",
    "PUT ON SOME LIQUID .mp3",
    "WIPE IT OFF PROPERLY .mp3",
    "HEY IT'S SPARKLING NOW .mp3",
    "YES YOU DID A WONDERFUL JOB .mp3",
    "A AA LOOK THE TABLE AREA IS VERY DIRTY LET'S CLEAN IT WITH THE CLOTH .mp3",
    "CLEAN IT PROPERLY .mp3",
    "WOW VERY NICE .mp3",
    "THE TABLE IS TOTTLY CLEAN NOW .mp3",
    "THE ROOM IS VERY DIRTY .mp3",
    "USE THE VACCUME CLEANER TO CLEAN THE ROOM.mp3",
    "THE ROOM OF THE FLOOR IS COMPLETELY CLEAN YOU DID A WONDERFUL JOB .mp3",
    "THE ENTIRE ROOM IS SO MESSY PLACE ALL THE THINGS PROPERLY AND CLEAN THE ROOM.mp3",
};

TEST(BedroomPlaythrough, FromTheLevelIconThroughAllFourScenesAndBackWithTheWindowClean) {
  eng::testing::Driver d;
  std::vector<std::string> heard;   // every sound of the run, kept across clearEvents
  // Each clear in this test has to go through this lambda. A direct d.clearEvents() would drop
  // sounds before they reached heard, and the voice order compared at the end would have gaps.
  auto clearEvents = [&] {
    for (const std::string& f : d.soundsPlayed()) heard.push_back(f);
    d.clearEvents();
  };
  openLevel5(d);
  ASSERT_FALSE(HasFailure());
  ASSERT_FALSE(d.events("transition").empty());
  EXPECT_EQ(d.events("transition").back().details, "iris 1 BedRoom_RoomObject1");
  d.advance(1.0);
  ASSERT_EQ(d.layerClass(), "BedRoom_RoomObject1");
  EXPECT_FALSE(IsBedroomWindowCleaned);

  // --- things in place ---------------------------------------------------------------------------
  auto* room = dynamic_cast<BedRoom_RoomObject1*>(d.layer());
  ASSERT_NE(room, nullptr);
  eng::Node* windowDust = d.findPicture("BedRoom_RoomObject_Window_Dust.png");
  ASSERT_NE(windowDust, nullptr);
  EXPECT_TRUE(windowDust->isVisible());
  d.advance(1.0);
  EXPECT_TRUE(d.played(
      "THE ENTIRE ROOM IS SO MESSY PLACE ALL THE THINGS PROPERLY AND CLEAN THE ROOM.mp3"));
  shot(d, "1-things-start");
  clearEvents();
  playPlacements(d);
  for (int k = 1; k <= 5; ++k) EXPECT_TRUE(room->isPlaced(k)) << k;
  EXPECT_EQ(playCount(d, "put sound.mp3"), 5);
  EXPECT_EQ(playCount(d, "Tap Button.mp3"), 5);
  const auto praise = voices(d, kPraise);
  EXPECT_GE(praise.size(), 2u) << "a praise line, then none while one is busy for 2 s";
  EXPECT_LT(praise.size(), 5u);
  d.advance(1.0);
  EXPECT_TRUE(d.played("completion particle.mp3"));
  EXPECT_TRUE(d.played("WOW THE ROOM LOOKS SO TIDY AND CLEAN .mp3"));
  shot(d, "1-things-end");
  Finger(d, true).tap(kFirstSubNext);
  EXPECT_EQ(d.events("transition").back().details, "iris 1.5 BedRoom_WindowClean2");
  // The 1.5 s iris is over after 1.6 s. From here on room and windowDust point into the scene that
  // was left, so neither may be used again before it is looked up anew.
  d.advance(1.6);
  ASSERT_EQ(d.layerClass(), "BedRoom_WindowClean2");

  // --- the window --------------------------------------------------------------------------------
  auto* window = dynamic_cast<BedRoom_WindowClean2*>(d.layer());
  ASSERT_NE(window, nullptr);
  d.advance(1.5);
  EXPECT_TRUE(d.played("IT;S TIME TO CLEAN THE WINDOW AREA .mp3"));
  shot(d, "2-window-start");
  clearEvents();
  playSpray(d);
  EXPECT_EQ(voices(d, {"PUT ON SOME LIQUID .mp3"}).size(), 1u);
  EXPECT_TRUE(d.played("spray.mp3"));
  // The count is back at 0 for the wiping stage. Since 35 sprayed spots are enough, the loop below
  // checks that the remaining ones were shown as well.
  EXPECT_EQ(window->checkpointCount(), 0) << "35 sprayed: the stage is over";
  for (int i = 0; i < BedRoom_WindowClean2::kSpots; ++i)
    EXPECT_TRUE(window->spots().at(size_t(i))->isVisible()) << "every spot shows, hit or not";
  d.advance(1.6);   // the towel slides in
  shot(d, "2-window-sprayed");
  playWipe(d);
  EXPECT_TRUE(d.played("WIPE IT OFF PROPERLY .mp3"));
  EXPECT_TRUE(d.played("towel RUB.mp3"));
  EXPECT_TRUE(d.played("HEY IT'S SPARKLING NOW .mp3"));
  EXPECT_FALSE(IsBedroomWindowCleaned) << "only at the level end";
  // The flag was still false right after the last wipe. The level end follows 2.5 s later, so 2.6
  // s is enough to see both its voice line and the flag change.
  d.advance(2.6);
  EXPECT_TRUE(d.played("YES YOU DID A WONDERFUL JOB .mp3"));
  EXPECT_TRUE(IsBedroomWindowCleaned);
  shot(d, "2-window-end");
  Finger(d, true).tap(kSubNextSqueezed);
  EXPECT_EQ(d.events("transition").back().details, "iris 1.5 BedRoom_TableClean3");
  d.advance(1.6);
  ASSERT_EQ(d.layerClass(), "BedRoom_TableClean3");

  // --- the table ---------------------------------------------------------------------------------
  auto* table = dynamic_cast<BedRoom_TableClean3*>(d.layer());
  ASSERT_NE(table, nullptr);
  shot(d, "3-table-start");
  // The 1.6 s already spent since the arrow was pressed and these 3.5 s make 5.1 s, so the opening
  // voice is no longer busy when the wiping starts.
  d.advance(3.5);   // past the 5 s of its opening voice
  clearEvents();
  playTable(d);
  EXPECT_TRUE(d.played("CLEAN IT PROPERLY .mp3"));
  EXPECT_TRUE(d.played("WOW VERY NICE .mp3"));
  EXPECT_FALSE(table->isToolHeld());
  EXPECT_EQ(wipedAway(table->checkpointSet()), 70);
  d.advance(2.6);
  EXPECT_TRUE(d.played("THE TABLE IS TOTTLY CLEAN NOW .mp3"));
  shot(d, "3-table-end");
  Finger(d, true).tap(kSubNextSqueezed);
  EXPECT_EQ(d.events("transition").back().details, "iris 1.5 BedRoom_RoomClean4");
  d.advance(1.6);
  ASSERT_EQ(d.layerClass(), "BedRoom_RoomClean4");

  // --- the floor ---------------------------------------------------------------------------------
  auto* floor = dynamic_cast<BedRoom_RoomClean4*>(d.layer());
  ASSERT_NE(floor, nullptr);
  shot(d, "4-floor-start");
  d.advance(1.5);
  EXPECT_TRUE(d.played("THE ROOM IS VERY DIRTY .mp3"));
  clearEvents();
  playFloor(d);
  // This is a local copy, which keeps the machine iterator valid while further calls are made on
  // the driver.
  auto sounds = d.events("sound");
  // The field count is tested first because a stop event has just two fields. In a looped play
  // they are the action, the id, the file and the word loop.
  const auto machine = std::find_if(sounds.begin(), sounds.end(), [](const eng::TraceEvent& e) {
    return e.fields.size() >= 4 && e.fields[2] == "vaccume cleaner.mp3" && e.fields[3] == "loop";
  });
  ASSERT_NE(machine, sounds.end()) << "the machine sound loops";
  const std::string id = machine->fields[1];
  // The search starts at the play event, so a stop that came earlier cannot pass for this one. The
  // id is compared as text and turned into a number just for the audio engine.
  EXPECT_TRUE(std::any_of(machine, sounds.end(), [&](const eng::TraceEvent& e) {
    return e.fields.size() == 2 && e.fields[0] == "stop" && e.fields[1] == id;
  })) << "and stops at the 125th checkpoint";
  EXPECT_FALSE(eng::Audio::get().isPlaying(uint32_t(std::stoul(id))));
  EXPECT_TRUE(d.played("USE THE VACCUME CLEANER TO CLEAN THE ROOM.mp3"));
  // The floor has 126 places, as the random input test lists them, so one checkpoint is left
  // unwiped when the 125th ends the stage.
  EXPECT_EQ(wipedAway(floor->checkpointSet()), 125);
  d.advance(2.6);
  EXPECT_TRUE(d.played("PARTICLE.mp3"));
  EXPECT_TRUE(d.played("THE ROOM OF THE FLOOR IS COMPLETELY CLEAN YOU DID A WONDERFUL JOB .mp3"));
  shot(d, "4-floor-end");

  // --- the Level button, and the bedroom again with its window clean ------------------------------
  Finger(d, false).tap(kFloorLevel);
  d.advance(0.6);
  ASSERT_EQ(d.layerClass(), "LevelScreen");
  d.advance(2.1);
  d.tap(squeezed(kLevel5Icon));
  d.advance(1.6);
  ASSERT_EQ(d.layerClass(), "BedRoom_RoomObject1");
  // The picture is looked up again because the earlier pointer belonged to the first visit's
  // scene. It is hidden now since IsBedroomWindowCleaned has stayed true from the window's level
  // end; it is building the window scene that clears the flag.
  windowDust = d.findPicture("BedRoom_RoomObject_Window_Dust.png");
  ASSERT_NE(windowDust, nullptr);
  EXPECT_FALSE(windowDust->isVisible());
  EXPECT_FALSE(dynamic_cast<BedRoom_RoomObject1*>(d.layer())->isPlaced(1)) << "a new visit";
  shot(d, "1-things-again");

  // This last clear is there to move the remaining sounds into heard. Without it the opening line
  // of the second visit, the 15th and last entry of kVoices, would be absent.
  clearEvents();
  // The set holds the line that stands both first and last just once, which is enough for
  // filtering; order and repeats are checked against the vector.
  const std::set<std::string> voiceLines(kVoices.begin(), kVoices.end());
  std::vector<std::string> inOrder;
  for (const std::string& f : heard)
    if (voiceLines.count(f)) inOrder.push_back(f);
  EXPECT_EQ(inOrder, kVoices);
}

// Each link of the chain: the iris runs 1.5 s from its start to the new scene's own start.
TEST(BedroomPlaythrough, EveryChainArrowLeadsOnThroughTheIrisOfOneAndAHalfSeconds) {
  struct Link {
    eng::Scene* (*from)();
    bool squeezedLayer;
    Vec2 arrow;
    const char* to;
  };
  const Link links[] = {
      {&BedRoom_RoomObject1::scene, true, kFirstSubNext, "BedRoom_WindowClean2"},
      {&BedRoom_WindowClean2::scene, true, kSubNextSqueezed, "BedRoom_TableClean3"},
      {&BedRoom_WindowClean2::scene, true, kSubPreviousSqueezed, "BedRoom_RoomObject1"},
      {&BedRoom_TableClean3::scene, true, kSubNextSqueezed, "BedRoom_RoomClean4"},
      {&BedRoom_TableClean3::scene, true, kSubPreviousSqueezed, "BedRoom_WindowClean2"},
      {&BedRoom_RoomClean4::scene, false, kFloorSubPrevious, "BedRoom_TableClean3"},
  };
  for (const Link& l : links) {
    eng::testing::Driver d;
    isIphone5 = true;
    I5_Width = 44;
    d.runScene(l.from());
    d.advance(1.0);
    d.clearEvents();
    Finger(d, l.squeezedLayer).tap(l.arrow);
    const std::string target = l.to;
    ASSERT_EQ(d.events("transition").size(), 1u) << target;
    EXPECT_EQ(d.events("transition")[0].details, "iris 1.5 " + target);
    EXPECT_EQ(d.soundsPlayed().front(), "Other button.mp3");
    const double started = d.events("transition")[0].time;
    d.advance(1.6);
    // No scene event has a negative time, so a target that does not appear leaves -1 and fails the
    // check below rather than passing by chance.
    double shown = -1;
    for (const auto& e : d.events("scene"))
      if (e.details == target) shown = e.time;
    // The tolerance of 1.5 / 60 is 0.025 s, one and a half frames at 60 frames a second, which
    // allows for the scene starting on a frame boundary.
    EXPECT_NEAR(shown - started, 1.5, 1.5 / 60) << target;
  }
}

}  // namespace
}  // namespace bedroom_test
