// The panel and the stages: which tools can be taken when, how the second finished tool of a
// stage opens the next, the lock between takes (also after a net or trimmer hit has taken the
// tool from the finger), the prompts and the marks a take shows.
#include <gtest/gtest.h>

#include "engine/render/sprite.h"
#include "kit/ParticleCommon.h"
#include "tests/pool/pool_play.h"

namespace pool_test {
namespace {

constexpr Vec2 kPark{100000, 100000};
const Vec2 kMarkAway{50000, 1000};

// Only the stage's own two icons can be taken: the icons of the stages stand on one another, so a
// tap on any icon's place takes one of the stage's tools or nothing, and each of the two is
// taken from its own place.
TEST(PoolStages, EachStageOffersItsOwnTwoTools) {
  for (int stage = 1; stage <= 3; ++stage) {
    SCOPED_TRACE(stage);
    Pool p;
    toStage(p, stage);
    const int a = 2 * stage - 1, b = 2 * stage;
    for (int t = 1; t <= 6; ++t) {
      p.d.clearEvents();
      Finger f = takeFromPanel(p.d, t);
      const int taken = p.view->selected();
      if (t == a || t == b) {
        EXPECT_EQ(taken, t);
        EXPECT_EQ(p.view->icon(t)->opacity(), View::kIconInHand);
      } else {
        EXPECT_TRUE(taken == 0 || taken == a || taken == b) << "tool " << t << " took " << taken;
      }
      EXPECT_EQ(p.d.played("Tap Button.mp3"), taken != 0) << "tool " << t;
      f.up(iconAt(t));
      p.d.advance(0.25);
      if (taken != 0) {
        EXPECT_EQ(p.view->icon(taken)->opacity(), View::kIconIdle) << "back on the panel";
      }
    }
  }
}

// The second finished tool of a stage opens the next one, whichever it is; the net last waits
// 2.0 s, the trimmer last 1.0 s; the level ends 0.5 s after the last stage's second tool.
TEST(PoolStages, TheSecondFinishedToolOfAStageOpensTheNext) {
  struct Case {
    const char* name;
    int stage;
    std::function<void(eng::testing::Driver&)> first, second;
    double wait;
  };
  auto net = [](eng::testing::Driver& d) {
    for (int k = 1; k <= 3; ++k) collectLeaf(d, k);
  };
  auto trimmer = [](eng::testing::Driver& d) {
    for (int k = 1; k <= 4; ++k) cutBranch(d, k, k - 1);
  };
  auto laundry = [](eng::testing::Driver& d) { deliverAll(d, View::kLaundryPicker); };
  auto garbage = [](eng::testing::Driver& d) { deliverAll(d, View::kGarbagePicker); };
  const Case cases[] = {
      {"garbage last", 1, laundry, garbage, 1.0},   {"laundry last", 1, garbage, laundry, 1.0},
      {"trimmer last", 2, net, trimmer, 1.0},       {"net last", 2, trimmer, net, 2.0},
      {"mop last", 3, scrubAll, mopAll, 0.5},       {"sponge last", 3, mopAll, scrubAll, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pool p;
    toStage(p, c.stage);
    c.first(p.d);
    p.d.advance(0.3);
    double finishedAt = -1;
    const int before = p.view->finished();
    p.d.afterEachFrame = [&] {
      if (finishedAt < 0 && p.view->finished() > before) finishedAt = p.d.time() - 1.0 / 60;
    };
    c.second(p.d);
    p.d.afterEachFrame = {};
    ASSERT_GT(finishedAt, 0);
    EXPECT_EQ(p.view->finished(), 2 * c.stage);
    std::function<bool()> opened;
    if (c.stage == 1) opened = [&] { return p.view->icon(3)->scaleX() == 1; };
    if (c.stage == 2) opened = [&] { return p.view->icon(5)->scaleX() == 1; };
    if (c.stage == 3)
      opened = [&] { return p.view->levelButtonSprite()->runningActionCount() > 0; };
    const double at = opened() ? p.d.time() : whenTrue(p.d, opened);
    EXPECT_NEAR(at - finishedAt, c.wait, 2 * kFrame);
    if (c.stage < 3) {
      // The finished stage's icons leave the panel, the next one's come up.
      EXPECT_EQ(p.view->icon(2 * c.stage - 1)->position(), kPark);
      EXPECT_EQ(p.view->icon(2 * c.stage)->position(), kPark);
      EXPECT_EQ(p.view->icon(2 * c.stage + 2)->scaleX(), 1);
    }
  }
}

TEST(PoolStages, AFinishedToolsIconCannotBeTakenAgain) {
  Pool p;
  toStage(p, 1);
  deliverAll(p.d, View::kLaundryPicker);
  p.d.advance(0.3);
  EXPECT_EQ(p.view->icon(1)->opacity(), View::kIconFinished);
  p.d.clearEvents();
  Finger f = takeFromPanel(p.d, View::kLaundryPicker);
  EXPECT_EQ(p.view->selected(), 0);
  EXPECT_FALSE(p.d.played("Tap Button.mp3"));
  f.up(iconAt(View::kLaundryPicker));
}

// --- the lock between takes ----------------------------------------------------------------------

TEST(PoolTakes, ASecondToolWaitsUntilTwoTenthsAfterTheFirstsTouchEnds) {
  Pool p;
  toStage(p, 1);
  Finger first = takeFromPanel(p.d, View::kLaundryPicker);
  Finger second = takeFromPanel(p.d, View::kGarbagePicker, 1);
  EXPECT_EQ(p.view->selected(), View::kLaundryPicker) << "one tool in hand at a time";
  second.up(iconAt(View::kGarbagePicker));
  first.up(iconAt(View::kLaundryPicker));
  EXPECT_TRUE(p.view->pickLocked());
  p.d.advance(0.1);
  Finger early = takeFromPanel(p.d, View::kGarbagePicker);
  EXPECT_EQ(p.view->selected(), 0) << "0.1 s after the end";
  early.up(iconAt(View::kGarbagePicker));
  p.d.advance(0.25);
  EXPECT_FALSE(p.view->pickLocked());
  takeFromPanel(p.d, View::kGarbagePicker);
  EXPECT_EQ(p.view->selected(), View::kGarbagePicker);
}

// A hit of the net or the trimmer, or a finished tool, takes the tool from the finger; the
// finger's release still opens the lock 0.2 s later, so the next take works.
TEST(PoolTakes, TheLockOpensAfterAToolLeftTheFinger) {
  struct Case {
    const char* name;
    int stage;
    int tool;
    std::function<void(Finger&, eng::testing::Driver&)> work;
    Vec2 end;
  };
  const Case cases[] = {
      {"net hit", 2, View::kNet,
       [](Finger& f, eng::testing::Driver&) { f.move(netOver(pool::kLeafSpots[0])); },
       netOver(pool::kLeafSpots[0])},
      {"trimmer hit", 2, View::kTrimmer,
       [](Finger& f, eng::testing::Driver&) { f.move(trimmerOver(pool::kBranchSpots[0])); },
       trimmerOver(pool::kBranchSpots[0])},
      {"mop finished", 3, View::kMop,
       [](Finger& f, eng::testing::Driver&) {
         for (Vec2 spot : pool::kDirtSpots) rubOver(f, mopOver(spot), 11);
       },
       mopOver(pool::kDirtSpots[2])},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pool p;
    toStage(p, c.stage);
    Finger f = takeFromPanel(p.d, c.tool);
    c.work(f, p.d);
    EXPECT_FALSE(p.view->holdsTool());
    EXPECT_TRUE(p.view->pickLocked());
    f.up(c.end);
    p.d.advance(0.1);
    EXPECT_TRUE(p.view->pickLocked());
    p.d.advance(0.15);
    EXPECT_FALSE(p.view->pickLocked()) << "0.2 s after the release";
  }
}

// --- prompts and marks ---------------------------------------------------------------------------

TEST(PoolTakes, TheFirstTakeSaysTheToolsPromptLaterTakesOnlyTap) {
  struct Case {
    int stage;
    int tool;
    const char* prompt;
  };
  const Case cases[] = {
      {1, 1, "REMOVE ALL THE DIRTY CLOTHES.mp3"},
      {1, 2, "THROW ALL THE TRASH IN THE DUST BIN .mp3"},
      {2, 3, "REMOVE ALL THE LEAVES AND FLOWERS .mp3"},
      {2, 4, "TIME TO CUT THE WEEDS .mp3"},
      {3, 5, "AWW NEED TO CLEAN THE FENSE OF THE POOL .mp3"},
      {3, 6, "CLEAN THE AREA AROUND THE SWIMMING POOL .mp3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    Pool p;
    toStage(p, c.stage);
    for (int take = 0; take < 2; ++take) {
      p.d.clearEvents();
      Finger f = takeFromPanel(p.d, c.tool);
      std::vector<std::string> heard = {"Tap Button.mp3"};
      if (take == 0) heard.push_back(c.prompt);
      if (c.tool == View::kSponge) heard.push_back("scrubber.mp3");
      if (c.tool == View::kMop) heard.push_back("mop sweep.mp3");
      EXPECT_EQ(p.d.soundsPlayed(), heard) << "take " << take;
      f.up(iconAt(c.tool));
      p.d.advance(0.25);
    }
  }
}

TEST(PoolTakes, TheTrimmerTakenFromABranchSaysNoPrompt) {
  Pool p;
  toStage(p, 2);
  cutBranch(p.d, 1, 0);
  p.d.clearEvents();
  Finger f(p.d);
  f.down(onWaitingTrimmer(1));
  EXPECT_EQ(p.view->selected(), View::kTrimmer);
  EXPECT_EQ(p.d.soundsPlayed(), std::vector<std::string>{"Tap Button.mp3"});
}

// A take shows the tool's marks on its targets' spots (a finished target's spot is the park
// place); a release hides them again.
TEST(PoolTakes, MarksStandOnTheHeldToolsTargets) {
  struct Case {
    int stage;
    int tool;
    int firstMark;
    std::vector<Vec2> spots;
  };
  auto spots = [](const auto& table) { return std::vector<Vec2>(std::begin(table), std::end(table)); };
  const Case cases[] = {
      {1, 1, 1, spots(pool::kTowelSpots)}, {1, 2, 6, spots(pool::kTrashSpots)},
      {2, 3, 1, spots(pool::kLeafSpots)},  {2, 4, 5, spots(pool::kBranchSpots)},
      {3, 5, 2, spots(pool::kAlgaeSpots)}, {3, 6, 5, spots(pool::kDirtSpots)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    Pool p;
    toStage(p, c.stage);
    Finger f = takeFromPanel(p.d, c.tool);
    const int last = c.firstMark + int(c.spots.size()) - 1;
    for (int i = 1; i <= 12; ++i) {
      eng::Sprite* mark = SwimParticle->indicator[i];
      if (i >= c.firstMark && i <= last) {
        EXPECT_EQ(mark->position(), c.spots[i - c.firstMark]) << "mark " << i;
        EXPECT_EQ(mark->opacity(), 255) << "mark " << i;
      } else {
        EXPECT_EQ(mark->position(), kMarkAway) << "mark " << i;
      }
    }
    f.up(iconAt(c.tool));
    for (int i = c.firstMark; i <= last; ++i) {
      EXPECT_EQ(SwimParticle->indicator[i]->position(), kMarkAway) << "mark " << i;
      EXPECT_EQ(SwimParticle->indicator[i]->opacity(), 0) << "mark " << i;
    }
  }
}

TEST(PoolTakes, AFinishedTargetsMarkStandsFarAwayOnTheNextTake) {
  Pool p;
  toStage(p, 1);
  Finger f = takeFromPanel(p.d, View::kLaundryPicker);
  f.move(pickerOver(pool::kTowelSpots[0]));
  f.move(pickerOver(kBasketZone));
  f.up(pickerOver(kBasketZone));
  p.d.advance(1.0);
  takeFromPanel(p.d, View::kLaundryPicker);
  EXPECT_EQ(SwimParticle->indicator[1]->position(), kPark);
  EXPECT_EQ(SwimParticle->indicator[2]->position(), pool::kTowelSpots[1]);
}

}  // namespace
}  // namespace pool_test
