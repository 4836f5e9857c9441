// The skeleton-data cache: one parse per atlas per run, the stored bookkeeping, the launch reset,
// and the cases a killed process or a full table leave behind.
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_data.h"
#include "engine/storage/store.h"
#include "kit/SkeletonDataCache.h"

using namespace apptest;
using eng::KeyValueStore;
using eng::SkeletonNode;

namespace {

KeyValueStore& kv() { return KeyValueStore::get(); }

// Title, then Play into the level screen.
void openTitleThenLevelScreen(eng::testing::Driver& d) {
  // Carries the run past the splash, which gives way to the title after about a second.
  d.advance(1.1);
  // Lets the title settle before Play is tapped.
  d.advance(2.6);
  d.tap(onScreen(kPlay));
  d.advance(1.5);
  // A failed assert in a helper returns only from the helper; the calling test carries on.
  ASSERT_EQ(d.layerClass(), "LevelScreen");
}

// The store writes in the order they happened, each as quoted key, type and value.
std::vector<std::string> kvWrites(const eng::testing::Driver& d) {
  std::vector<std::string> out;
  for (const auto& e : d.events("kv")) out.push_back(e.details);
  return out;
}

// The texts of the cache's log lines.
std::vector<std::string> logTexts(const eng::testing::Driver& d) {
  std::vector<std::string> out;
  for (const auto& e : d.events("log"))
    if (e.fields.at(0) == "SkeletonCache") out.push_back(e.fields.at(1));
  return out;
}

}  // namespace

TEST(SkeletonCache, TitleAndLevelScreenJournalAndTheNextLaunch) {
  Booted game;
  openTitleThenLevelScreen(game.driver);
  EXPECT_EQ(kv().getString("1000"), "UI_Girl.atlas");
  EXPECT_EQ(kv().getString("1001"), "Girl_2.atlas");
  // The journal counter starts at 1000 and names the next free entry: two atlases took 1000 and
  // 1001. The slot index starts at 1 and so stands at 3.
  EXPECT_EQ(kv().getInt("SpineResetData"), 1002);
  EXPECT_EQ(kv().getInt("SpineIndex"), 3);
  EXPECT_TRUE(kv().getBool("SpineDataFlag_UI_Girl.atlas"));
  EXPECT_EQ(kv().getInt("SpineDataIndexNumber_Girl_2.atlas"), 2);

  // The stored keys survive into the next launch, whose reset is what the rest of the test reads.
  game.driver.newProcess();
  game.driver.boot(makeGameApp);
  auto writes = kvWrites(game.driver);
  ASSERT_GE(writes.size(), 5u);
  // Order matters: the flags named by the journal are cleared first, and only then do the two
  // counters go back to their starting values.
  EXPECT_EQ(std::vector<std::string>(writes.begin(), writes.begin() + 5),
            (std::vector<std::string>{"\"SpineDataFlag_UI_Girl.atlas\" bool false",
                                      "\"SpineDataFlag_Girl_2.atlas\" bool false",
                                      "\"SpineIndex\" int 1",
                                      "\"IsAppOpenFirsTime_Spine\" bool false",
                                      "\"SpineResetData\" int 1000"}));
  EXPECT_EQ(kv().getString("1000"), "UI_Girl.atlas") << "journal strings stay";
}

TEST(SkeletonCache, FirstLaunchEverTouchesNoFlag) {
  Booted game;
  auto writes = kvWrites(game.driver);
  ASSERT_GE(writes.size(), 3u);
  // With an empty journal there is no flag to clear, so the index reset is the very first write.
  EXPECT_EQ(writes[0], "\"SpineIndex\" int 1");
  EXPECT_EQ(kv().getInt("SpineResetData"), 1000);
}

TEST(SkeletonCache, SecondBuildReadsNoFileAndOutlivesItsNodes) {
  Booted game;
  // The count runs on across builds, so the test compares against a baseline.
  int parses = SkeletonNode::parseCount();
  {
    game.driver.clearEvents();
    // Held in an inner block so that this reference is dropped before the second build, which
    // shows the data doesn't depend on the node that loaded it.
    eng::Retained<SkeletonNode> first = SkeletonNode::create("Girl.json", "Girl.atlas", 1);
    EXPECT_EQ(SkeletonNode::parseCount(), parses + 1);
    EXPECT_FALSE(first->ownsData()) << "published data belongs to the cache";
    EXPECT_EQ(logTexts(game.driver), std::vector<std::string>{"1 Created From File index"});
  }
  game.driver.frames(2);   // the first node is gone
  game.driver.clearEvents();
  eng::Retained<SkeletonNode> second = SkeletonNode::create("Girl.json", "Girl.atlas", 1);
  EXPECT_EQ(logTexts(game.driver),
            std::vector<std::string>{"Girl.atlas Created From Cache Animations "})
      << "the line ends in a blank";
  // A different json with the same atlas still gets the Girl data, and no parse is added.
  eng::Retained<SkeletonNode> third = SkeletonNode::create("UI_Girl.json", "Girl.atlas", 2);
  EXPECT_EQ(SkeletonNode::parseCount(), parses + 1);
  EXPECT_EQ(second->data(), third->data()) << "keyed by the atlas alone";
  EXPECT_TRUE(second->hasAnimation("Thing_On_Hand_Step_1"));
}

TEST(SkeletonCache, StaleFlagOfAKilledProcessGetsNoOtherAtlasData) {
  Booted game;
  // A killed run left Girl.atlas flagged at slot 1; this run publishes UI_Girl.atlas in slot 1.
  kv().setBool("SpineDataFlag_Girl.atlas", true);
  kv().setInt("SpineDataIndexNumber_Girl.atlas", 1);
  eng::Retained<SkeletonNode> ui = SkeletonNode::create("UI_Girl.json", "UI_Girl.atlas", 1);
  // Makes sure the clash is real: both atlases now claim slot 1 in the store.
  ASSERT_EQ(kv().getInt("SpineDataIndexNumber_UI_Girl.atlas"), 1);
  int parses = SkeletonNode::parseCount();
  // The flag and index alone would lead to UI_Girl's data. The build has to notice that the slot
  // holds another atlas, parse its own files and keep the result for itself.
  eng::Retained<SkeletonNode> girl = SkeletonNode::create("Girl.json", "Girl.atlas", 1);
  EXPECT_EQ(SkeletonNode::parseCount(), parses + 1) << "parsed from its own files";
  EXPECT_NE(girl->data(), ui->data());
  EXPECT_TRUE(girl->ownsData()) << "not published behind a stale flag";
  EXPECT_TRUE(girl->hasAnimation("Sad"));
}

TEST(SkeletonCache, StoredIndexOutsideTheTableIsAMiss) {
  Booted game;
  // Publishing hands out slots 1 to 199, so 0 and 200 lie just outside on either side; the other
  // two are far off.
  for (int bad : {0, 200, -5, 100000}) {
    SkeletonDataCache cache;
    kv().setBool("SpineDataFlag_X.atlas", true);
    kv().setInt("SpineDataIndexNumber_X.atlas", bad);
    EXPECT_EQ(cache.find("X.atlas"), nullptr) << bad;
  }
}

TEST(SkeletonCache, FullTablePublishesNothingAndWritesNoKey) {
  Booted game;
  SkeletonDataCache cache;
  // 199 is the last usable slot: one publish still fits and moves the index to 200, which means
  // full.
  kv().setInt("SpineIndex", 199);
  EXPECT_TRUE(cache.publish("Last.atlas", std::make_shared<eng::SkeletonData>()));
  EXPECT_EQ(kv().getInt("SpineIndex"), 200);
  EXPECT_NE(cache.find("Last.atlas"), nullptr);

  game.driver.clearEvents();
  EXPECT_FALSE(cache.publish("OneTooMany.atlas", std::make_shared<eng::SkeletonData>()));
  // The second refusal is there for the log check below: two attempts, one line.
  EXPECT_FALSE(cache.publish("OneTooMany.atlas", std::make_shared<eng::SkeletonData>()));
  EXPECT_TRUE(game.driver.events("kv").empty());
  EXPECT_FALSE(kv().getBool("SpineDataFlag_OneTooMany.atlas", false));
  int notes = 0;
  for (const auto& e : game.driver.events("log"))
    if (e.details.find("OneTooMany.atlas") != std::string::npos) ++notes;
  EXPECT_EQ(notes, 1);
}

TEST(SkeletonCache, LaunchReplayIsClampedToOneRunOfJournal) {
  Booted game;
  // Replaying from 1000 up to this value would take about two billion steps. The reset stops at
  // 199 flags, as many as one run has slots to publish, and still puts both counters back.
  kv().setInt("SpineResetData", 2000000000);   // a corrupt counter
  game.driver.clearEvents();
  SkeletonDataCache::resetAtLaunch();
  int flagWrites = 0;
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  for (const auto& e : game.driver.events("kv"))
    if (e.details.rfind("\"SpineDataFlag_", 0) == 0) ++flagWrites;
  EXPECT_EQ(flagWrites, 199);
  EXPECT_EQ(kv().getInt("SpineResetData"), 1000);
  EXPECT_EQ(kv().getInt("SpineIndex"), 1);
}
