// Level 11 played from the level screen's eleventh icon, by a held finger and frames only: the
// opening voices, the automatic drive and the tap mark, then every patch the drive left steered
// under a brush, the level end's burst and voices, the pulsing Level button, and back to the
// level screen through the advertisement and the 0.1 s fade.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/render/particles.h"
#include "tests/road/road_play.h"

namespace road_test {
namespace {

// The voice lines (names in capitals but the burst's sound, and the one prompt in lower case) in
// the order they began.
std::vector<std::string> voices(const std::vector<std::string>& sounds) {
  std::vector<std::string> out;
  for (const std::string& f : sounds) {
    const std::string name = f.substr(0, f.size() - 4);
    if ((std::none_of(name.begin(), name.end(), [](char c) { return std::islower(c); }) &&
         f != "PARTICLE.mp3") ||
        f == "tap on the screen to move the machine.mp3")
      out.push_back(f);
  }
  return out;
}

bool isPraise(const std::string& f) {
  return f == "GOOD JOB .mp3" || f == "FANTASTIC .mp3" || f == "LOVELY .mp3" ||
         f == "YOU DID YOUR JOB WELL .mp3";
}

int cleanPatches(const Road& road) {
  int n = 0;
  for (int i = 1; i <= Road::kPatches; ++i) n += road.patchLeft(i) == 0;
  return n;
}

TEST(RoadPlaythrough, FromTheLevelIconThroughAllPatchesToThePulsingLevelButtonAndBack) {
  eng::testing::Driver d;
  const double built = testsupport::openLevel(d, 11);
  ASSERT_GT(built, 0);
  EXPECT_EQ(d.events("transition").back().details, "iris 1 Phase6_roadClean");
  EXPECT_EQ(d.analytics().back(), "Snugloft :: Phase6_roadClean");
  auto* road = dynamic_cast<Road*>(d.layer());
  ASSERT_NE(road, nullptr);
  EXPECT_FLOAT_EQ(road->scaleX(), 0.8f);
  EXPECT_EQ(road->truck()->position(), Road::kTruckStart);

  // --- the opening: the truck's loop, two voices, touch at 1 s ---------------------------------
  d.frames(1);
  const auto sounds = d.events("sound");
  const auto machine = std::find_if(sounds.begin(), sounds.end(), [](const eng::TraceEvent& e) {
    return e.fields.size() >= 4 && e.fields[2] == "Road sweeper.mp3" && e.fields[3] == "loop";
  });
  ASSERT_NE(machine, sounds.end()) << "the truck's sound loops";
  const uint32_t machineId = uint32_t(std::stoul(machine->fields[1]));
  EXPECT_NEAR(playedAt(d, "TIME TO CLEAN THE ROAD.mp3"), built, kFrame + 1e-6);
  while (!road->sceneInput().touch->isEnabled()) d.frames(1);
  EXPECT_NEAR(d.time() - built, 1.0, kFrame + 1e-6);
  d.advance(1.1);
  EXPECT_NEAR(playedAt(d, "tap on the screen to move the machine.mp3") - built, 2.0, kFrame + 1e-6);
  testsupport::shotForEyes(d, "road-1-start");

  // --- 5 s: the automatic drive and the tap mark ----------------------------------------------
  while (d.time() - built < 5.0 - 1e-6) d.frames(1);
  d.frames(1);
  EXPECT_EQ(road->tapMark()->position(), Road::kTapMarkPlace);
  EXPECT_GT(road->truck()->runningActionCount(), 0) << "driving by itself";
  d.advance(11.5);   // one pass of the loop
  const int byItself = cleanPatches(*road);
  EXPECT_GT(byItself, 0) << "the loop sweeps the patches on its way";
  EXPECT_LT(byItself, Road::kPatches);
  testsupport::shotForEyes(d, "road-2-after-one-loop");

  // --- the child steers the truck over every patch left -----------------------------------------
  SteeringFinger finger(d);
  finger.down(road->truck()->position());
  EXPECT_EQ(road->tapMark()->position(), Vec2(100000, 100000)) << "parked by the touch";
  d.advance(0.2);
  for (int n = 1; n <= Road::kPatches; ++n) {
    ASSERT_TRUE(finger.clean(*road, n)) << "patch " << n;
    const Vec2 centre = road->truck()->position();
    EXPECT_TRUE(Road::kTurnBackArea.contains(centre)) << "patch " << n;
    if (n == Road::kPatches - 1) testsupport::shotForEyes(d, "road-3-last-patch");
  }
  ASSERT_TRUE(road->isRoadCleaned());
  EXPECT_EQ(cleanPatches(*road), Road::kPatches);
  for (int n = 1; n <= Road::kPatches; ++n) EXPECT_FALSE(road->patch(n)->isVisible()) << n;
  EXPECT_FALSE(eng::Audio::get().isPlaying(machineId)) << "the truck falls silent";
  EXPECT_TRUE(d.played("PARTICLE.mp3"));
  EXPECT_NE(d.findPicture("MainPhaseCompleteParticle.plist"), nullptr);
  finger.up();
  EXPECT_TRUE(d.played("WOW THE ROAD IS CLEAN NOW .mp3"));
  d.advance(3.2);
  EXPECT_TRUE(d.played("VERY WELDONE .mp3"));
  EXPECT_GT(road->level()->runningActionCount(), 0) << "the Level button pulses";
  testsupport::shotForEyes(d, "road-4-end");

  const std::vector<std::string> heard = voices(d.soundsPlayed());
  std::vector<std::string> lines;
  int praises = 0;
  for (const std::string& v : heard) {
    if (isPraise(v)) ++praises;
    else lines.push_back(v);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "TIME TO CLEAN THE ROAD.mp3", "tap on the screen to move the machine.mp3",
                       "WOW THE ROAD IS CLEAN NOW .mp3", "VERY WELDONE .mp3"}));
  EXPECT_GT(praises, 0) << "praise while the finger drags";
  EXPECT_EQ(heard.back(), "VERY WELDONE .mp3") << "no praise after the level end";

  // --- the Level button: the advertisement, then the 0.1 s fade ---------------------------------
  d.clearEvents();
  d.tap(squeezed(kLevelButton));
  EXPECT_EQ(d.soundsPlayed().front(), "Other button.mp3");
  d.advance(0.45);
  ASSERT_FALSE(d.events("transition").empty());
  EXPECT_EQ(d.events("transition").back().details, "fade 0.1 LevelScreen");
  EXPECT_EQ(d.hostMethods().front(), "showInterstitialAd");
  d.advance(0.2);
  EXPECT_EQ(d.layerClass(), "LevelScreen");
  EXPECT_EQ(nextPrevCount, 1) << "the second page, where the road's icon is";
  EXPECT_EQ(d.analytics(), std::vector<std::string>{"Snugloft :: LevelScreen"});
}

}  // namespace
}  // namespace road_test
