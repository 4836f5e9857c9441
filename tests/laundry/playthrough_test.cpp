// Level 10 played from the level screen's tenth icon, by touches and frames only: thirteen
// clothes sorted, the machine loaded, run and stopped; the sub-next arrow's iris to the drying
// scene, seven clothes hung; the iris to the ironing scene, five clothes ironed; then the
// pulsing Level button's advertisement and fade back to the level screen.
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/render/particles.h"
#include "engine/render/sprite.h"
#include "kit/HintAnimation.h"
#include "tests/laundry/laundry_play.h"
#include "tests/support/shots.h"

namespace laundry_test {
namespace {

// The time and the details ("iris 1.5 Phase3_DryCloth") of the last transition into `cls`.
double transitionTo(const eng::testing::Driver& d, const std::string& cls,
                    std::string* how = nullptr) {
  // Later matches overwrite earlier ones, so the last visit to `cls` wins. With no match the
  // result is -1 and `how` keeps whatever it held before, so a caller that reuses one string may
  // read the previous transition's details.
  double t = -1;
  for (const auto& e : d.events("transition"))
    if (e.fields.size() >= 3 && e.fields[2] == cls) {
      t = e.time;
      if (how) *how = e.details;
    }
  return t;
}

// One driver runs through all the scenes, so each stage starts from the state and clock the one
// before left. Waits that must hit a scene's own timers are measured from its transition's start
// (`built`, `toDry`, `toIron`), not from the end of the iris.
TEST(LaundryPlaythrough, FromTheLevelIconThroughTheThreeScenesBackToTheLevelScreen) {
  eng::testing::Driver d;
  const double built = openLevel10(d);
  ASSERT_GT(built, 0);
  std::string how;
  transitionTo(d, "Phase3_WashView", &how);
  EXPECT_EQ(how, "iris 1 Phase3_WashView");
  auto* wash = dynamic_cast<Phase3_WashView*>(d.layer());
  ASSERT_NE(wash, nullptr);
  EXPECT_FALSE(isDishWash);

  // The machine's steps as the child meets them.
  std::vector<int> steps{wash->machineStep};
  // Only changes are recorded, so a step that lasts many frames appears once. Comparing with
  // `wash` keeps the steps of any other layer out of the list.
  d.afterEachFrame = [&] {
    if (auto* w = dynamic_cast<Phase3_WashView*>(d.layer());
        w == wash && w->machineStep != steps.back())
      steps.push_back(w->machineStep);
  };

  // --- washing
  // -------------------------------------------------------------------------------------
  d.advance(1.6);
  testsupport::shotForEyes(d, "laundry-1-wash-start");
  while (d.time() - built < 5.8) d.frames(1);  // praise is heard from 5.5 s on
  EXPECT_TRUE(wash->pointerHand->isVisible()) << "the hand over the pile from 5.7 s";
  sortAll(d);
  EXPECT_EQ(wash->sortedCount, 13);
  for (int n = 1; n <= 13; ++n) EXPECT_TRUE(wash->placed[n - 1]) << "cloth " << n;
  EXPECT_EQ(timesPlayed(d, "put sound.mp3"), 13);
  testsupport::shotForEyes(d, "laundry-2-wash-sorted");
  washLoad(d);
  // -1 is the wait between dropping the load and the voice that asks for the door to be closed.
  // Starting the machine adds no entry of its own; 5 comes about 3 s later, when it can be
  // stopped.
  EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, -1, 3, 4, 5}));
  d.advance(2.2);  // the level burst 2.0 s after the stop's voice
  EXPECT_GT(wash->subNextButton->runningActionCount(), 0) << "the sub-next arrow pulses";
  testsupport::shotForEyes(d, "laundry-3-wash-end");
  EXPECT_FALSE(eng::Audio::get().isPlaying(wash->runSoundId)) << "the machine is quiet";

  // The sub-next arrow's iris starts at the press.
  isDishWash = true;  // as the kitchen's second view would leave it
  Finger(d).tap(kWashSubNext);
  const double toDry = transitionTo(d, "Phase3_DryCloth", &how);
  EXPECT_EQ(how, "iris 1.5 Phase3_DryCloth");
  // A tap takes two frames, down and up, so the press lies two frames before the present time.
  EXPECT_NEAR(toDry, d.time() - 2.0 / 60, kFrame) << "in the frame of the press";
  // The driver already returns the incoming scene's layer while the iris is still running, so the
  // build's effects can be checked at once.
  auto* dry = dynamic_cast<Phase3_DryCloth*>(d.layer());
  ASSERT_NE(dry, nullptr);
  EXPECT_FALSE(isDishWash) << "cleared by the drying build";

  // --- drying
  // ----------------------------------------------------------------------------------------
  d.advance(1.6);
  ASSERT_EQ(d.layerClass(), "Phase3_DryCloth");
  testsupport::shotForEyes(d, "laundry-4-dry-start");
  while (d.time() - toDry < 5.2) d.frames(1);
  hangAll(d);
  EXPECT_EQ(dry->hungCount, 7);
  EXPECT_EQ(timesPlayed(d, "Cloth clip.mp3"), 7);
  d.advance(3.2);
  testsupport::shotForEyes(d, "laundry-5-dry-end");
  EXPECT_GT(dry->subNextButton->runningActionCount(), 0);

  // The drying build cleared the flag, so it is raised again; otherwise the check below would hold
  // even if the ironing build did nothing.
  isDishWash = true;
  Finger(d).tap(kDrySubNext);
  const double toIron = transitionTo(d, "Phase3_IronView", &how);
  EXPECT_EQ(how, "iris 1.5 Phase3_IronView");
  EXPECT_NEAR(toIron, d.time() - 2.0 / 60, kFrame);
  auto* iron = dynamic_cast<Phase3_IronView*>(d.layer());
  ASSERT_NE(iron, nullptr);
  EXPECT_FALSE(isDishWash) << "cleared by the ironing build";

  // --- ironing
  // ---------------------------------------------------------------------------------------
  d.advance(1.6);
  while (d.time() - toIron < 3.2) d.frames(1);
  testsupport::shotForEyes(d, "laundry-6-iron-start");
  int ironed = 0;
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE(n);
    ASSERT_EQ(iron->clothIndex, n);
    const double done = ironCloth(d, iron);
    ASSERT_GT(done, 0) << "cloth " << n << " done";
    ++ironed;
    if (n == 3) testsupport::shotForEyes(d, "laundry-7-iron-third-done");
    if (n < 5) {
      // `done` is the time of the finishing move, not of the finger's lift, so the 2.0 s to the
      // next cloth is measured from the last checkpoint. The fifth cloth has no successor, hence
      // the guard.
      EXPECT_NEAR(whenTrue(d, [&] { return iron->clothIndex == n + 1; }) - done, 2.0, kFrame);
      d.advance(2.2);  // ready 1.1 s after it starts in, touch 1.0 s later
    }
  }
  EXPECT_EQ(ironed, 5);
  EXPECT_TRUE(iron->allIroned);
  d.advance(1.5);
  testsupport::shotForEyes(d, "laundry-8-iron-end");
  EXPECT_GT(iron->buttons.level->runningActionCount(), 0) << "the Level button pulses";

  // --- back to the level screen ------------------------------------------------------------------
  const size_t heardBefore = d.soundsPlayed().size();
  // The counts before the press let the checks below look only at what the press itself adds.
  const size_t hostBefore = d.hostMethods().size();
  Finger(d, 1).tap(kIronLevel);
  // Held in one vector because the range below needs both its iterators from the same container.
  const std::vector<std::string> heardAtPress = d.soundsPlayed();
  EXPECT_EQ(std::vector<std::string>(heardAtPress.begin() + long(heardBefore), heardAtPress.end()),
            std::vector<std::string>{"Other button.mp3"});
  EXPECT_FALSE(eng::EventDispatcher::get().isEnabled()) << "the whole dispatcher is off";
  d.advance(0.35);
  ASSERT_GT(d.hostMethods().size(), hostBefore);
  EXPECT_EQ(d.hostMethods()[hostBefore], "showInterstitialAd");
  const double fade = transitionTo(d, "LevelScreen", &how);
  EXPECT_EQ(how, "fade 0.1 LevelScreen");
  EXPECT_GT(fade, 0);
  d.advance(0.2);
  EXPECT_EQ(d.layerClass(), "LevelScreen");
  // The hook refers to locals declared after `d`, which are destroyed before it, so it is detached
  // while they still exist.
  d.afterEachFrame = nullptr;

  // --- what was heard and reported ---------------------------------------------------------------
  const std::set<std::string> praise = {"GOOD .mp3",     "WELL DONE .mp3",  "SUPERB .mp3",
                                        "PERFECT .mp3",  "GOOD JOB .mp3",   "YES WONDERFUL .mp3",
                                        "VERY GOD .mp3", "THAT'S NICE .mp3"};
  // Names are compared as exact strings, so the spelling and the space before ".mp3" have to stay
  // as the scenes play them.
  std::vector<std::string> expected = {"IT'S TIME TO DO SOME LONDRY NOW.mp3",
                                       "SEPERATE THE COLOR CLOTHES AND THE WHITE CLOTHES .mp3"};
  expected.insert(expected.end(), 12, "<praise>");  // no praise for the thirteenth
  for (const char* v :
       {"WOW YOU SEPERATED ALL THE CLOTHES PERFECTLY .mp3", "OPEN THE DOOR .mp3",
        "PUT THE COLOR CLOTHES IN THE WASHING MACHINE FOR THE LONDRY .mp3", "CLOSE THE DOOR .mp3",
        "START THE WASHING MACHINE .mp3", "YES ALL THE COLOR CLOTHES ARE WASHED .mp3",
        "TIME TO TAKE OUT THE CLOTHES FOR THE WASHING MACHINE LET'S PUT THEM FOR DRYING .mp3"})
    expected.push_back(v);
  // Unlike the last sort, the last cloth hung and the last one ironed are praised too: 12 + 7 + 5
  // = 24 praises among 36 voices.
  expected.insert(expected.end(), 7, "<praise>");
  expected.push_back("LET THE CLOTHES DRY FOR SOMETIME .mp3");
  expected.push_back("IT'S TIME TO IRON THE CLOTHES .mp3");
  expected.insert(expected.end(), 5, "<praise>");
  expected.push_back("LOOK YOU IRONED ALL THE CLOTHES THAT'S A NICE WORK .mp3");
  std::vector<std::string> heard = voices(d, praise);
  // Drops the voices of the launch and the level screen. If the first washing voice was never
  // heard, `find` returns the end, the list becomes empty and the comparison fails.
  heard.erase(heard.begin(), std::find(heard.begin(), heard.end(), expected[0]));
  EXPECT_EQ(heard, expected);

  const std::vector<std::string> level10 = {
      "Snugloft :: Phase3_WashView", "Snugloft :: Phase3_DryCloth", "Snugloft :: Phase3_IronView",
      "Snugloft :: LevelScreen"};
  const std::vector<std::string> screens = d.analytics();
  // Stops here when the list is too short, since stepping back four from its end would otherwise
  // pass its beginning.
  ASSERT_GE(screens.size(), level10.size());
  EXPECT_EQ(std::vector<std::string>(screens.end() - long(level10.size()), screens.end()), level10);
  EXPECT_FALSE(isDishWash);
  EXPECT_EQ(nextPrevCount, 1) << "back on the page of level 10";
}

}  // namespace
}  // namespace laundry_test
