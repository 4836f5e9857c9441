// The Level button pressed just before each voice or loop of level 7 would start: from the press
// on nothing of the level plays (the wall's press reaches the tool cleaner's steps too, the
// floor's the bucket's), and no loop of it plays on in the level screen. (Between its stages the
// floor's touch is off, so its Level button works only while a tool or the bucket is up.)
#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/audio.h"
#include "tests/support/scene_sounds.h"
#include "tests/tools/scene_fixture.h"

namespace tools_test {
namespace {

// When the last "particle 1.mp3" started (a cleaner stage's end, a drop, a placement).
double lastParticle(const eng::testing::Driver& d) {
  double t = -1;
  for (const auto& e : d.events("sound"))
    if (e.fields.size() >= 3 && e.fields[0] == "play" && e.fields[2] == "particle 1.mp3") t = e.time;
  return t;
}

void waitUntil(eng::testing::Driver& d, double t) { d.advance(t - d.time()); }

struct PressCase {
  const char* name;
  const char* stopped;                          // what the press keeps from starting
  std::function<Level7Scene()> upTo;            // plays to just before it
};

class LevelPress : public testing::TestWithParam<PressCase> {};

TEST_P(LevelPress, NothingOfTheLevelPlaysAfterwards) {
  testsupport::LoopWatch watch;
  Level7Scene scene = GetParam().upTo();
  eng::testing::Driver& d = scene.d();
  const auto after =
      testsupport::soundsAfterPress(d, [&] { d.tap(scene.levelButton()); }, 1.5);
  EXPECT_EQ(after, std::vector<std::string>{"Other button.mp3"}) << GetParam().stopped;
  EXPECT_EQ(d.layerClass(), "LevelScreen");
  EXPECT_FALSE(testsupport::anyLoopPlaying());
  EXPECT_TRUE(watch.outlived().empty());
}

// The cleaner's stage `stage` (0: the scissors' spray) has just ended; then the wait before the
// press.
Level7Scene cleanerStageEnd(int stage, double pressAfterEnd) {
  Level7Scene s = Level7Scene::toolWall();
  toCleaner(*s.wall);
  playCleanerStages(s.wall->d, stage + 1);
  waitUntil(s.wall->d, lastParticle(s.wall->d) + pressAfterEnd);
  return s;
}

Level7Scene bulbsDropped(int count, double pressAfter) {
  Level7Scene s = Level7Scene::bulbScene();
  Built<Phase3_BulbView>& bulbs = *s.bulbs;
  bulbs.d.advance(1.1);
  if (count == 5) dropAllBulbs(bulbs.d);
  else binBulb(bulbs.d, 0);
  waitUntil(bulbs.d, bulbs.d.time() - 2.0 / 60 + pressAfter);   // dropped on the last move
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    Moments, LevelPress,
    testing::Values(
        PressCase{"WallOpeningVoice", "PUT ALL THE TOOLS ... (1.5 s)",
                  [] {
                    Level7Scene s = Level7Scene::toolWall();
                    s.wall->d.advance(1.45 - s.wall->elapsed());
                    return s;
                  }},
        PressCase{"CleanerSprayPrompt", "the looped spray prompt (2.0 s after the build)",
                  [] {
                    Level7Scene s = Level7Scene::toolWall();
                    s.wall->d.advance(1.1);
                    for (int i = 0; i < 6; ++i) placeTool(s.wall->d, i);
                    whenTrue(s.wall->d, [&] { return s.wall->view->cleaner() != nullptr; });
                    s.wall->d.advance(1.9);
                    return s;
                  }},
        PressCase{"CleanerNowCleanIt", "the looped \"NOW CLEAN IT\" (2.2 s after a spray stage)",
                  [] { return cleanerStageEnd(0, 2.15); }},
        PressCase{"CleanerCombSprayLoop", "the comb's voice and spray loop (1.5 s after the scissors)",
                  [] { return cleanerStageEnd(1, 1.45); }},
        PressCase{"CleanerHandOver", "the shelf's voice (1.5 s after the comb)",
                  [] { return cleanerStageEnd(3, 1.45); }},
        PressCase{"BinLoop", "the looped \"Bulb Put In Bin\" (0.7 s after a drop)",
                  [] { return bulbsDropped(1, 0.65); }},
        PressCase{"BinLid", "the lid's sound (1.0 s after the bin closes)",
                  [] { return bulbsDropped(1, 0.95); }},
        PressCase{"TrayVoice", "the looped tray voice (2.7 s after the fifth drop)",
                  [] { return bulbsDropped(5, 2.65); }},
        PressCase{"MirrorSprayLoop", "the mirror's voices and spray loop (0.3 s after the fifth bulb)",
                  [] {
                    Level7Scene s = Level7Scene::bulbScene();
                    toTray(*s.bulbs);
                    placeAllBulbs(s.bulbs->d);
                    s.bulbs->d.advance(0.2);
                    return s;
                  }},
        PressCase{"FloorOpeningVoice", "\"CLEAN THE FLOOR\" (3.0 s)",
                  [] {
                    Level7Scene s = Level7Scene::floorScene();
                    s.floor->d.advance(2.95 - s.floor->elapsed());
                    return s;
                  }},
        PressCase{"BucketHandBack", "the hand-back and its voice (2.5 s after the fourth bubble)",
                  [] {
                    Level7Scene s = Level7Scene::floorScene();
                    eng::testing::Driver& d = s.floor->d;
                    playFloorTo(d, FloorStep::Pop);
                    popBubbles(d);
                    waitUntil(d, d.time() - 2.0 / 60 + 2.45);
                    return s;
                  }},
        PressCase{"FloorSprayLoop", "the spray loop, playing through the spray stage",
                  [] {
                    Level7Scene s = Level7Scene::floorScene();
                    playFloorTo(s.floor->d, FloorStep::Spray);
                    return s;
                  }}),
    [](const testing::TestParamInfo<PressCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace tools_test
