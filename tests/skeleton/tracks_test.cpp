// Tracks: set replaces, queue starts by the delay rule, clear lets the pose hold.
#include <cmath>

#include "engine/core/clock.h"
#include "tests/skeleton/fixture.h"

using namespace skeleton_test;

namespace {

struct QueueCase {
  const char* what;
  const char* first;       // set on track 0 at t0 ("" leaves the track empty)
  bool firstLoop;
  int framesBefore;        // frames run before the queue call
  const char* queued;
  float delay;
  double expectedStart;    // relative to t0
};

// Durations in the fixture: A 1.0, B 0.5, L 1.0 (looped here), Z 0.
const QueueCase kQueueCases[] = {
    {"d = 0 behind a non-looping entry: at its end", "A", false, 0, "B", 0, 1.0},
    {"d < 0 acts as d = 0", "A", false, 0, "B", -2, 1.0},
    {"d > 0 counts from the previous start, not from now", "A", false, 30, "B", 0.8f, 0.8},
    {"d > 0 may cut the previous entry short", "A", false, 0, "B", 0.25f, 0.25},
    {"d > 0 already past starts at once", "A", false, 45, "B", 0.5f, 0.75},
    {"d = 0 behind a looping entry: end of the cycle in progress", "L", true, 138, "B", 0, 3.0},
    {"d = 0 behind a looping entry in its first cycle", "L", true, 0, "B", 0, 1.0},
    {"d = 0 behind a zero-length entry: at its start", "Z", true, 0, "B", 0, 0.0},
    {"empty track: after the delay from now", "", false, 30, "B", 0.25f, 0.75},
    {"empty track, d = 0: at once", "", false, 30, "B", 0, 0.5},
};

}  // namespace

class QueueRule : public SkeletonTest, public ::testing::WithParamInterface<QueueCase> {};

TEST_P(QueueRule, StartsWhereTheRuleSays) {
  const QueueCase& c = GetParam();
  auto n = nodeOf(kBoxSkeleton);
  double t0 = eng::Clock::now();  // the node's clock starts on the game clock
  if (*c.first) ASSERT_TRUE(n->setAnimation(0, c.first, c.firstLoop));
  frames(n, c.framesBefore);
  ASSERT_TRUE(n->addAnimation(0, c.queued, false, c.delay));

  auto expected = t0 + c.expectedStart;
  auto queued = n->queuedEntries(0);
  double start = queued.empty() ? n->currentEntry(0).start : queued.back().start;
  EXPECT_NEAR(start, expected, 1e-4) << c.what;

  // And it really takes over then: not one frame before, from the frame it is due.
  int due = int(std::ceil((expected - t0) * 60 - 1e-3));
  if (due > c.framesBefore) {
    frames(n, due - 1 - c.framesBefore);
    EXPECT_NE(n->currentEntry(0).animation, c.queued) << c.what;
    frames(n, 1);
  }
  EXPECT_EQ(n->currentEntry(0).animation, c.queued) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Skeleton, QueueRule, ::testing::ValuesIn(kQueueCases));

TEST_F(SkeletonTest, QueuedEntriesChainFromEachOthersStarts) {
  auto n = nodeOf(kBoxSkeleton);
  double t0 = eng::Clock::now();
  n->setAnimation(1, "A", false);
  n->addAnimation(1, "L", true, 0);     // at A's end: 1.0
  n->addAnimation(1, "B", false, 0);    // at the end of L's first cycle: 2.0
  n->addAnimation(1, "A", false, 0.3f); // 0.3 after B's future start: 2.3
  auto q = n->queuedEntries(1);
  ASSERT_EQ(q.size(), 3u);
  EXPECT_NEAR(q[0].start - t0, 1.0, 1e-6);
  EXPECT_NEAR(q[1].start - t0, 2.0, 1e-6);
  EXPECT_NEAR(q[2].start - t0, 2.3, 1e-6);
  EXPECT_TRUE(q[0].loop);
  frames(n, 121);
  EXPECT_EQ(n->currentEntry(1).animation, "B");
  frames(n, 18);
  EXPECT_EQ(n->currentEntry(1).animation, "A");
  EXPECT_TRUE(n->queuedEntries(1).empty());
}

TEST_F(SkeletonTest, SetReplacesTheEntryAndDropsTheQueue) {
  auto n = nodeOf(kBoxSkeleton);
  n->setAnimation(0, "A", false);
  n->addAnimation(0, "B", false, 0);
  n->addAnimation(0, "L", true, 0);
  frames(n, 10);
  ASSERT_TRUE(n->setAnimation(0, "L", true));
  EXPECT_EQ(n->currentEntry(0).animation, "L");
  EXPECT_TRUE(n->currentEntry(0).loop);
  EXPECT_TRUE(n->queuedEntries(0).empty());
}

TEST_F(SkeletonTest, ANonLoopingEntryEndsTheTrackAndThePoseHolds) {
  auto n = nodeOf(kBoxSkeleton);
  auto* root = n->findBone("root");
  n->setAnimation(0, "A", false);
  frames(n, 30);
  EXPECT_NEAR(root->rotation(), 5, 0.1);
  frames(n, 40);
  EXPECT_EQ(n->currentEntry(0).animation, "");
  EXPECT_FLOAT_EQ(root->rotation(), 10);   // the last frame stays

  // A looping entry never ends by itself.
  n->setAnimation(0, "L", true);
  frames(n, 600);
  EXPECT_EQ(n->currentEntry(0).animation, "L");
}

TEST_F(SkeletonTest, ClearingLetsThePoseHoldWhereItWas) {
  auto n = nodeOf(kBoxSkeleton);
  auto* root = n->findBone("root");
  n->setAnimation(0, "A", false);
  n->addAnimation(0, "B", false, 0);
  n->setAnimation(1, "L", true);
  frames(n, 30);
  n->clearTrack(0);
  EXPECT_EQ(n->currentEntry(0).animation, "");
  EXPECT_TRUE(n->queuedEntries(0).empty());
  EXPECT_EQ(n->currentEntry(1).animation, "L");   // other tracks untouched
  frames(n, 60);
  EXPECT_NEAR(root->rotation(), 5, 0.1);          // B never came
  n->clearTracks();
  EXPECT_EQ(n->currentEntry(1).animation, "");
  float x = root->worldX();
  frames(n, 20);
  EXPECT_FLOAT_EQ(root->worldX(), x);
  // Queue on a cleared track: as on an empty one.
  n->addAnimation(0, "B", false, 0);
  EXPECT_EQ(n->currentEntry(0).animation, "B");
}

TEST_F(SkeletonTest, HigherTracksOverrideWhatTheyKey) {
  auto n = nodeOf(kBoxSkeleton);
  auto* root = n->findBone("root");
  n->setAnimation(0, "B", true);   // rotation 20
  n->setAnimation(1, "L", true);   // translation only
  frames(n, 30);
  EXPECT_FLOAT_EQ(root->rotation(), 20);
  EXPECT_NEAR(root->worldX(), 5, 0.1);
  n->setAnimation(2, "A", true);   // rotation again, above B
  frames(n, 30);
  EXPECT_NEAR(root->rotation(), 5, 0.1);
}

TEST_F(SkeletonTest, TimeScaleSpeedsTracksUp) {
  auto n = nodeOf(kBoxSkeleton);
  n->setTimeScale(2);
  EXPECT_FLOAT_EQ(n->timeScale(), 2);
  n->setAnimation(0, "A", false);
  frames(n, 29);
  EXPECT_EQ(n->currentEntry(0).animation, "A");
  frames(n, 1);
  EXPECT_EQ(n->currentEntry(0).animation, "");
  n->setTimeScale(0);
  n->setAnimation(0, "A", false);
  frames(n, 600);
  EXPECT_EQ(n->currentEntry(0).animation, "A");
}

TEST_F(SkeletonTest, UnknownNamesAreLoggedNoOps) {
  auto n = nodeOf(kBoxSkeleton);
  n->setAnimation(0, "A", true);
  EXPECT_FALSE(n->setAnimation(0, "a", false));     // names are case-sensitive
  EXPECT_FALSE(n->addAnimation(0, "Nope", false, 0));
  EXPECT_FALSE(n->setAnimation(-1, "A", false));
  EXPECT_EQ(n->currentEntry(0).animation, "A");
  EXPECT_TRUE(n->queuedEntries(0).empty());
  EXPECT_EQ(logLines("has no animation \"a\""), 1);
  EXPECT_EQ(logLines("has no animation \"Nope\""), 1);
  EXPECT_EQ(n->currentEntry(7).animation, "");      // never used tracks read empty
  EXPECT_TRUE(n->queuedEntries(7).empty());
}

// The bath tub's sponge loop queues a looped step every 1.5 s behind a looped step: each entry
// waits for the cycle end, so the queue never grows.
TEST_F(SkeletonTest, ALoopQueuedBehindItselfStaysBounded) {
  auto n = eng::Retained<eng::SkeletonNode>(eng::SkeletonNode::create("Girl.json", "Girl.atlas"));
  ASSERT_TRUE(n->setAnimation(1, "Thing_On_Hand_Step_1", false));
  size_t longest = 0;
  for (int pass = 0; pass < 40; ++pass) {
    frames(n, 90);
    n->addAnimation(1, "Thing_On_Hand_Step_2", true, 0);
    longest = std::max(longest, n->queuedEntries(1).size());
  }
  EXPECT_LE(longest, 1u);
  EXPECT_EQ(n->currentEntry(1).animation, "Thing_On_Hand_Step_2");
}
