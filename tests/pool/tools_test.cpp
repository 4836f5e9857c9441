// The six tools' own rules: the pickers' grip, drop zone and drop lock; the net's one leaf per
// take and its way back; the trimmer waiting at a branch; the sponge's fading and the mop's
// shrinking (in 32-bit floats), with their rub sounds; and which draws bring praise.
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/platform/random.h"
#include "engine/render/sprite.h"
#include "kit/ParticleCommon.h"
#include "tests/pool/pool_play.h"

namespace pool_test {
namespace {

// Finished targets are moved to this point, far outside any place the tests touch, so comparing a
// position with it tells a target that is gone from one that is merely transparent, as a carried
// item is.
constexpr Vec2 kPark{100000, 100000};

// --- the pickers ---------------------------------------------------------------------------------

struct PickerCase {
  const char* name;
  int tool;
  int item;             // the item taken (1-based)
  const char* grip;     // the picker's picture while it carries that item
  // The picture the picker shows with nothing in its grip, after a drop as well as after letting
  // go of an item.
  const char* open;
};
// Item 3 in both rows lies within the four towels and the five pieces of trash, so one test body
// can run over either picker. The grip names must match that item number.
const PickerCase kPickers[] = {
    {"laundry", View::kLaundryPicker, 3, "clean_Puck_dirtyTowel_3.png",
     "Cleaning_ply_laundryPicker_open.png"},
    {"garbage", View::kGarbagePicker, 3, "clean_Puck_trash_3.png",
     "Cleaning_ply_garbagePicker_open.png"},
};
// Decides between the two kinds for the helpers below. Anything that is not the laundry picker
// counts as the garbage picker, so a third row in the table would need more than a new entry.
bool laundry(const PickerCase& c) { return c.tool == View::kLaundryPicker; }
// Items are counted from 1 and the spot tables from 0: item 3 reads entry 2. k must be at least 1
// and at most the number of items of that kind.
Vec2 itemSpot(const PickerCase& c, int k) {
  return laundry(c) ? pool::kTowelSpots[k - 1] : pool::kTrashSpots[k - 1];
}
eng::Sprite* item(const View* v, const PickerCase& c, int k) {
  return laundry(c) ? v->towel(k) : v->trash(k);
}
// The basket or the bin that slides in for the carried item. The tests read its x: 0 while it
// stands ready, 1500 once it is out of the way.
eng::Node* delivery(const View* v, const PickerCase& c) {
  return laundry(c) ? v->basket() : v->bin();
}
Vec2 zone(const PickerCase& c) { return laundry(c) ? kBasketZone : kBinZone; }

// Follows one item from its spot to its drop zone. The count must change at the zone and nowhere
// earlier, and the item stays in its place in the count until then, merely transparent.
TEST(PoolPickers, TakeAtTheMarkCarryWithTheItemsGripDropOnlyInTheZone) {
  for (const PickerCase& c : kPickers) {
    SCOPED_TRACE(c.name);
    Pool p;
    p.ready();
    Finger f = takeFromPanel(p.d, c.tool);
    eng::Sprite* picker = p.view->heldTool(c.tool);
    f.move(pickerOver(itemSpot(c, c.item)));
    EXPECT_TRUE(p.d.played("objects pick.mp3"));
    EXPECT_EQ(static_cast<eng::Sprite*>(picker)->pictureName(), c.grip);
    EXPECT_EQ(item(p.view, c, c.item)->opacity(), 0);
    EXPECT_EQ(delivery(p.view, c)->position().x, 0) << "slides in at once";
    // The marks of both pickers share one array: towels use 1 to 4 and trash 6 to 10. Item 3 is
    // therefore mark 3 for the laundry picker and mark 8 for the garbage picker.
    const int mark = laundry(c) ? c.item : c.item + 5;
    EXPECT_EQ(SwimParticle->indicator[mark]->opacity(), 0);

    f.move(pickerOver({700, 300}));   // over the water: nowhere to drop
    EXPECT_EQ(laundry(c) ? p.view->towelCount() : p.view->trashCount(), 0);
    f.move(pickerOver(zone(c)));
    EXPECT_EQ(laundry(c) ? p.view->towelCount() : p.view->trashCount(), 1);
    EXPECT_TRUE(p.d.played("object put in bin.mp3"));
    EXPECT_EQ(picker->pictureName(), c.open);
    // Once dropped, the item and its recorded spot are both parked. The spot matters too, because
    // the marks of later takes are placed from it.
    EXPECT_EQ(item(p.view, c, c.item)->position(), kPark);
    EXPECT_EQ(laundry(c) ? p.view->towelSpot(c.item) : p.view->trashSpot(c.item), kPark);
    // Just past the 0.8 s delay, so the basket or bin must already have gone out.
    p.d.advance(0.85);
    EXPECT_EQ(delivery(p.view, c)->position().x, 1500) << "out again 0.8 s after the drop";
  }
}

// The release comes while the item is still in the grip and outside the drop zone. Nothing is
// counted then: the item must be visible at its old spot again and the picker must show its empty
// picture, ready for another try.
TEST(PoolPickers, LettingGoOfACarriedItemPutsItBackAndSendsTheBasketOut) {
  for (const PickerCase& c : kPickers) {
    SCOPED_TRACE(c.name);
    Pool p;
    p.ready();
    Finger f = takeFromPanel(p.d, c.tool);
    f.move(pickerOver(itemSpot(c, 2)));
    f.up(pickerOver(itemSpot(c, 2)));
    EXPECT_EQ(item(p.view, c, 2)->opacity(), 255);
    EXPECT_EQ(item(p.view, c, 2)->position(), itemSpot(c, 2));
    EXPECT_EQ(p.view->heldTool(c.tool)->pictureName(), c.open);
    // The way home, the fade and the basket's exit are all short; 0.12 s covers them, far less
    // than the 0.8 s the basket stays after a real drop.
    p.d.advance(0.12);
    EXPECT_EQ(delivery(p.view, c)->position().x, 1500);
    EXPECT_EQ(p.view->heldTool(c.tool)->opacity(), 0) << "home and faded";
    EXPECT_EQ(p.view->icon(c.tool)->opacity(), View::kIconIdle);
  }
}

// After a drop the picker takes nothing for 0.9 s. Letting go clears the laundry picker's lock;
// the garbage picker's stays until its own 0.9 s are over.
TEST(PoolPickers, TheDropLockLastsNineTenthsAndOnlyTheLaundryPickersEndsOnRelease) {
  for (const PickerCase& c : kPickers) {
    SCOPED_TRACE(c.name);
    {
      // The finger stays down through this part, so a release cannot clear the lock and the full
      // 0.9 s is measured for both pickers.
      Pool p;
      p.ready();
      Finger f = takeFromPanel(p.d, c.tool);
      f.move(pickerOver(itemSpot(c, 1)));
      f.move(pickerOver(zone(c)));
      f.move(pickerOver(itemSpot(c, 2)));
      EXPECT_EQ(item(p.view, c, 2)->opacity(), 255) << "locked right after the drop";
      p.d.advance(0.8);
      // One point to the side, so this move differs from the last one while the picker still
      // covers the item. A refusal here is then due to the lock and not to a missed target.
      f.move(pickerOver(itemSpot(c, 2)) + Vec2(1, 0));
      EXPECT_EQ(item(p.view, c, 2)->opacity(), 255) << "still locked at 0.8 s";
      // Together with the 0.8 s before it this makes 0.95 s plus the frames of the moves, just
      // past the lock.
      p.d.advance(0.15);
      f.move(pickerOver(itemSpot(c, 2)));
      EXPECT_EQ(item(p.view, c, 2)->opacity(), 0) << "taken after 0.9 s";
    }
    {
      Pool p;
      p.ready();
      Finger f = takeFromPanel(p.d, c.tool);
      f.move(pickerOver(itemSpot(c, 1)));
      f.move(pickerOver(zone(c)));
      f.up(pickerOver(zone(c)));
      // Long enough for the general lock between takes, which opens 0.2 s after the release, and
      // well short of the 0.9 s drop lock. Whatever still refuses item 2 must be the picker's own
      // lock.
      p.d.advance(0.3);
      Finger again = takeFromPanel(p.d, c.tool);
      again.move(pickerOver(itemSpot(c, 2)));
      // Opacity 0 means the item was taken. The laundry picker takes it, while the garbage picker
      // leaves it visible at 255.
      EXPECT_EQ(item(p.view, c, 2)->opacity(), laundry(c) ? 0 : 255) << "0.3 s after the drop";
    }
  }
}

// --- the net -------------------------------------------------------------------------------------

TEST(PoolNet, TakesOneLeafPerTakeAndComesBackToThePanel) {
  Pool p;
  toStage(p, 2);
  Finger f = takeFromPanel(p.d, View::kNet);
  eng::Sprite* net = p.view->heldTool(View::kNet);
  f.move(netOver(pool::kLeafSpots[0]));
  // The hit is dated one frame before the clock's present reading, and the checks below allow two
  // frames either way.
  const double hit = p.d.time() - 1.0 / 60;
  EXPECT_EQ(p.view->leafCount(), 1);
  EXPECT_FALSE(p.view->holdsTool());
  EXPECT_TRUE(p.d.played("LEAVES COLLECT.mp3"));
  EXPECT_EQ(net->pictureName(), "Cleaning_pnl2net.png");
  // The finger is still down, but the hit has already taken the net from it, so passing over leaf
  // 3 (entry 2 of the table) must change nothing.
  f.move(netOver(pool::kLeafSpots[2]));   // the second leaf in the same stroke
  EXPECT_EQ(p.view->leafCount(), 1);
  EXPECT_EQ(p.view->leaf(3)->opacity(), 255);
  f.up(netOver(pool::kLeafSpots[2]));

  const double emptied =
      whenTrue(p.d, [&] { return net->pictureName() == "Cleaning_pnlCleaning_pnl_1net.png"; });
  EXPECT_NEAR(emptied - hit, 0.4, 2 * kFrame);
  const double dropped = whenTrue(p.d, [&] { return p.d.played("LEAVES DROP.mp3"); });
  EXPECT_NEAR(dropped - hit, 0.6, 2 * kFrame);
  // The count went up at the hit, but the spot is parked later, in the follow-up; by the time of
  // the drop sound it must be gone.
  EXPECT_EQ(p.view->leafSpot(1), kPark);
  const double back = whenTrue(p.d, [&] { return p.view->icon(View::kNet)->opacity() == 255; });
  EXPECT_NEAR(back - hit, 0.9 + 0.05 + 0.01, 2 * kFrame) << "TouchOn, then the icon";
  // The net must be upright and hidden again before the next take, or it would start that take
  // tilted.
  EXPECT_EQ(net->rotation(), 0);
  EXPECT_EQ(net->opacity(), 0);
  takeFromPanel(p.d, View::kNet);
  EXPECT_EQ(p.view->selected(), View::kNet) << "taken again for the next leaf";
}

TEST(PoolNet, TheThirdLeafFinishesItAndTheSweeperTakesThePileAway) {
  Pool p;
  toStage(p, 2);
  for (int k = 1; k <= 3; ++k) collectLeaf(p.d, k);
  EXPECT_EQ(p.view->icon(View::kNet)->opacity(), View::kIconFinished);
  // Two tools finished in stage one plus the net make 3. The trimmer is still to do, so stage two
  // goes on.
  EXPECT_EQ(p.view->finished(), 3);
  p.d.advance(2.5);
  EXPECT_TRUE(p.d.played("mop sweep.mp3"));
  EXPECT_EQ(p.view->leafPile()->position().x, 400) << "the pile and its sweeper off to the right";
}

// --- the trimmer ---------------------------------------------------------------------------------

// After a cut the trimmer waits at the branch; it can be taken from there once the cut is done
// (0.7 s), not before, so no branch is cut twice. Its icon stays empty meanwhile.
TEST(PoolTrimmer, WaitsAtTheBranchAndIsTakenFromThereOnceTheCutIsDone) {
  Pool p;
  toStage(p, 2);
  Finger f = takeFromPanel(p.d, View::kTrimmer);
  eng::Sprite* trimmer = p.view->heldTool(View::kTrimmer);
  f.move(trimmerOver(pool::kBranchSpots[1]));
  f.up(trimmerOver(pool::kBranchSpots[1]));
  EXPECT_EQ(p.view->branchCount(), 1);
  EXPECT_EQ(trimmer->position(), cuttingPoint(2));
  // The checks step through the 0.7 s cut: at 0.2 s the blades are closed, at 0.35 s a touch is
  // still refused, at 0.75 s the trimmer is open and can be taken. The frames of the touches come
  // on top.
  p.d.advance(0.2);
  EXPECT_TRUE(p.d.played("Scissor cut.mp3"));
  EXPECT_EQ(trimmer->pictureName(), "Clean_treeTrimmer_closed.png");

  p.d.advance(0.15);   // the lock is open, the cut is not done
  Finger early(p.d);
  early.down(onWaitingTrimmer(2));
  EXPECT_EQ(p.view->selected(), 0) << "not while it cuts";
  // The refused finger is lifted, so that it cannot hold up the take that follows.
  early.up(onWaitingTrimmer(2));
  p.d.advance(0.4);
  EXPECT_TRUE(p.view->trimmerWaitsAtBranch());
  EXPECT_EQ(trimmer->pictureName(), "Clean_treeTrimmer_open_New.png");
  EXPECT_EQ(p.view->icon(View::kTrimmer)->opacity(), View::kIconInHand);

  Finger next(p.d);
  next.down(onWaitingTrimmer(2));
  EXPECT_EQ(p.view->selected(), View::kTrimmer);
  // The trimmer is led over the branch it has just cut before going on to a new one. The count
  // must stay at 1 here and reach 2 at the third branch.
  next.move(trimmerOver(pool::kBranchSpots[1]));
  EXPECT_EQ(p.view->branchCount(), 1) << "the cut branch's mark stands far away";
  next.move(trimmerOver(pool::kBranchSpots[2]));
  EXPECT_EQ(p.view->branchCount(), 2);
}

// The finished trimmer lies transparent at (93, 257), over icon 4: a touch there takes nothing.
TEST(PoolTrimmer, TheFinishedTrimmerIsNotTakenAgainOverItsIcon) {
  Pool p;
  toStage(p, 2);
  for (int k = 1; k <= 4; ++k) cutBranch(p.d, k, k - 1);
  p.d.advance(0.2);
  EXPECT_EQ(p.view->finished(), 3) << "the net is not done: the panel stays";
  EXPECT_FALSE(p.view->trimmerWaitsAtBranch());
  eng::Sprite* trimmer = p.view->heldTool(View::kTrimmer);
  // Makes sure the touch below really lands on the transparent trimmer. Without the overlap the
  // test would pass without trying anything.
  EXPECT_TRUE(trimmer->boundingBox().contains(iconAt(View::kTrimmer)));
  p.d.clearEvents();
  takeFromPanel(p.d, View::kTrimmer);
  EXPECT_EQ(p.view->selected(), 0);
  EXPECT_FALSE(p.d.played("Tap Button.mp3"));
}

// --- the sponge and the mop ----------------------------------------------------------------------

TEST(PoolSponge, TwentyFiveMovesFadeAPatchAndTheTwentySixthClearsIt) {
  Pool p;
  toStage(p, 3);
  Finger f = takeFromPanel(p.d, View::kSponge);
  eng::Sprite* patch = p.view->algaePatch(1);
  rubOver(f, spongeOver(pool::kAlgaeSpots[0]), 1);
  EXPECT_FALSE(p.view->cleanSponge()->isVisible()) << "dirty from the first contact";
  EXPECT_TRUE(p.view->usedSponge()->isVisible());
  // With the single move above this makes 25.
  rubOver(f, spongeOver(pool::kAlgaeSpots[0]), 24);
  EXPECT_EQ(patch->opacity(), 5);
  EXPECT_EQ(p.view->algaeCount(), 0);
  rubOver(f, spongeOver(pool::kAlgaeSpots[0]), 1);
  EXPECT_EQ(p.view->algaeCount(), 1);
  EXPECT_EQ(patch->position(), kPark);
  f.up(spongeOver(pool::kAlgaeSpots[0]));
  EXPECT_TRUE(p.view->cleanSponge()->isVisible()) << "clean again once let go";
  EXPECT_FALSE(p.view->usedSponge()->isVisible());
}

// A move over two patches fades both; the move that clears one leaves the others as they are.
TEST(PoolSponge, AClearingMoveTouchesNoOtherPatch) {
  Pool p;
  toStage(p, 3);
  eng::Sprite* one = p.view->algaePatch(1);
  eng::Sprite* three = p.view->algaePatch(3);
  three->setPosition(pool::kAlgaeSpots[0] + Vec2(0, 30));   // both under one sponge
  Finger f = takeFromPanel(p.d, View::kSponge);
  rubOver(f, spongeOver(pool::kAlgaeSpots[0]), 1);
  EXPECT_EQ(one->opacity(), 245);
  EXPECT_EQ(three->opacity(), 245);
  // Puts patch 1 one move from clearing without 24 more rubs, which would have faded patch 3 as
  // well.
  one->setOpacity(5);
  rubOver(f, spongeOver(pool::kAlgaeSpots[0]), 1);
  EXPECT_EQ(p.view->algaeCount(), 1);
  // Patch 3 lies under the sponge but keeps its 245; had the clearing move gone on to it, it would
  // be at 235.
  EXPECT_EQ(three->opacity(), 245);
}

TEST(PoolMop, TenMovesShrinkAPatchJustBelowZeroInFloatAndTheEleventhClearsIt) {
  Pool p;
  toStage(p, 3);
  Finger f = takeFromPanel(p.d, View::kMop);
  eng::Sprite* patch = p.view->dirtPatch(1);
  // The scale is compared exactly, so the expected value repeats the ten subtractions in 32-bit
  // floats. Their rounding errors add up to slightly less than 0, whereas 1 less ten times 0.1 in
  // one step would give 0, and the same loop in doubles would end slightly above 0.
  float expected = 1.0f;
  for (int i = 0; i < 10; ++i) expected = expected - 0.1f;
  ASSERT_LT(expected, 0.0f);
  rubOver(f, mopOver(pool::kDirtSpots[0]), 10);
  EXPECT_EQ(patch->scaleX(), expected);
  EXPECT_EQ(patch->scaleY(), expected);
  // Bounds the rounding error, so a patch that had shrunk by a whole step too many would fail
  // here.
  EXPECT_GT(patch->scaleX(), -1e-6f) << "just below 0";
  EXPECT_EQ(p.view->dirtCount(), 0);
  rubOver(f, mopOver(pool::kDirtSpots[0]), 1);
  EXPECT_EQ(p.view->dirtCount(), 1);
  EXPECT_EQ(patch->position(), kPark);
}

TEST(PoolMop, AMoveOverTwoPatchesShrinksBoth) {
  Pool p;
  toStage(p, 3);
  Finger f = takeFromPanel(p.d, View::kMop);
  // Halfway between patches 1 and 2 the mop reaches both, so one move takes 0.1 off each. Patch 3
  // is out of reach and shows that the move does not shrink everything.
  const Vec2 between = (pool::kDirtSpots[0] + pool::kDirtSpots[1]) * 0.5f;
  rubOver(f, mopOver(between), 1);
  EXPECT_FLOAT_EQ(p.view->dirtPatch(1)->scaleX(), 0.9f);
  EXPECT_FLOAT_EQ(p.view->dirtPatch(2)->scaleX(), 0.9f);
  EXPECT_FLOAT_EQ(p.view->dirtPatch(3)->scaleX(), 1.0f);
}

// Both rub loops start paused at the take, play while a patch fades or shrinks and pause when
// one clears; the release stops them. Once a praise has stopped every sound, the loop is gone:
// rubbing on resumes nothing.
TEST(PoolRubSounds, PlayWhileAPatchGoesPauseWhenItClearsAndStayStoppedAfterPraise) {
  struct Case {
    const char* name;
    int tool;
    int movesToClear;
    // The view's getter for this tool's loop. It is called after the take, since the take is what
    // starts the loop.
    uint32_t (View::*sound)() const;
    Vec2 (*over)(Vec2);
    const Vec2* spots;
    uint32_t praiseDraw;   // a draw that brings praise for this tool
  };
  const Case cases[] = {
      {"sponge", View::kSponge, 26, &View::scrubSound, &spongeOver, pool::kAlgaeSpots, 1},
      {"mop", View::kMop, 11, &View::mopSound, &mopOver, pool::kDirtSpots, 0},
  };
  auto& audio = eng::Audio::get();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pool p;
    toStage(p, 3);
    Finger f = takeFromPanel(p.d, c.tool);
    const uint32_t loop = (p.view->*c.sound)();
    EXPECT_TRUE(audio.isPaused(loop)) << "paused at the take";
    rubOver(f, c.over(c.spots[0]), 1);
    EXPECT_TRUE(audio.isPlaying(loop)) << "while the patch goes";
    // Flipping the lowest bit turns a praising draw into a silent one for either tool: 1 becomes 0
    // for the sponge, 0 becomes 1 for the mop. A praise here would stop the loop, and the pause
    // could not be seen.
    eng::RandomControl::scriptRandom32({c.praiseDraw ^ 1u});   // no praise at this clear
    rubOver(f, c.over(c.spots[0]), c.movesToClear - 1);
    EXPECT_TRUE(audio.isPaused(loop)) << "the patch has cleared";
    rubOver(f, c.over(c.spots[1]), 1);
    EXPECT_TRUE(audio.isPlaying(loop)) << "the next patch";
    // The first number brings the praise and the second picks its voice. Both are set before the
    // rubbing because the draw happens inside the clearing move.
    eng::RandomControl::scriptRandom32({c.praiseDraw, 0});   // praise: "AHA .mp3"
    rubOver(f, c.over(c.spots[1]), c.movesToClear - 1);
    EXPECT_TRUE(p.d.played("AHA .mp3"));
    EXPECT_FALSE(audio.isPlaying(loop));
    EXPECT_FALSE(audio.isPaused(loop)) << "stopped, not paused";
    // Forgets the sounds so far, so the empty list below speaks for the rubbing after the praise
    // alone.
    p.d.clearEvents();
    // Three moves fade or shrink the third patch without clearing it (that takes 26 or 11), so no
    // new draw can add a voice.
    rubOver(f, c.over(c.spots[2]), 3);
    EXPECT_FALSE(audio.isPlaying(loop));
    EXPECT_TRUE(p.d.soundsPlayed().empty()) << "nothing resumes or starts";
    f.up(c.over(c.spots[2]));
  }
}

TEST(PoolRubSounds, TheReleaseStopsTheLoop) {
  for (int tool : {View::kSponge, View::kMop}) {
    Pool p;
    toStage(p, 3);
    Finger f = takeFromPanel(p.d, tool);
    const uint32_t loop = tool == View::kSponge ? p.view->scrubSound() : p.view->mopSound();
    const Vec2 at = tool == View::kSponge ? spongeOver(pool::kAlgaeSpots[0]) : mopOver(pool::kDirtSpots[0]);
    rubOver(f, at, 2);
    // The loop has to be running here, or the checks after the release would prove nothing.
    ASSERT_TRUE(eng::Audio::get().isPlaying(loop));
    f.up(at);
    // Neither playing nor paused means stopped; a loop that was merely paused would pass the first
    // check and fail the second.
    EXPECT_FALSE(eng::Audio::get().isPlaying(loop)) << tool;
    EXPECT_FALSE(eng::Audio::get().isPaused(loop)) << tool;
  }
}

// --- praise --------------------------------------------------------------------------------------

// A finished target draws once: even draws praise for the pickers, the leaves, the branches and
// the dirt, odd draws for the algae. The praise itself is the next draw's low three bits.
TEST(PoolPraise, EvenDrawsPraiseMostTargetsOddDrawsTheAlgae) {
  struct Case {
    const char* name;
    int stage;
    std::function<void(eng::testing::Driver&)> finishOne;   // the draw happens in it
    bool onOdd;
  };
  const Case cases[] = {
      {"towel", 1,
       [](eng::testing::Driver& d) {
         Finger f = takeFromPanel(d, View::kLaundryPicker);
         f.move(pickerOver(pool::kTowelSpots[0]));
         f.move(pickerOver(kBasketZone));
       },
       false},
      {"trash", 1,
       [](eng::testing::Driver& d) {
         Finger f = takeFromPanel(d, View::kGarbagePicker);
         f.move(pickerOver(pool::kTrashSpots[0]));
         f.move(pickerOver(kBinZone));
       },
       false},
      {"leaf", 2, [](eng::testing::Driver& d) { collectLeaf(d, 1); }, false},
      {"branch", 2, [](eng::testing::Driver& d) { cutBranch(d, 1, 0); }, false},
      {"algae", 3,
       [](eng::testing::Driver& d) {
         Finger f = takeFromPanel(d, View::kSponge);
         rubOver(f, spongeOver(pool::kAlgaeSpots[0]), 26);
       },
       true},
      {"dirt", 3,
       [](eng::testing::Driver& d) {
         Finger f = takeFromPanel(d, View::kMop);
         rubOver(f, mopOver(pool::kDirtSpots[0]), 11);
       },
       false},
  };
  for (const Case& c : cases) {
    // One even and one odd draw, so every kind of target is tried with praise and without.
    for (uint32_t draw : {4u, 7u}) {
      SCOPED_TRACE(std::string(c.name) + " draw " + std::to_string(draw));
      Pool p;
      toStage(p, c.stage);
      p.d.clearEvents();
      // Set after the stage is reached, because the targets finished on the way there draw too and
      // would use these numbers up. The 6 picks "THAT'S NICE .mp3" if the first draw praises.
      eng::RandomControl::scriptRandom32({draw, 6});
      c.finishOne(p.d);
      p.d.advance(0.1);
      // Draw 4 is even, so it praises where onOdd is false; draw 7 praises where it is true. For
      // the algae 4 gives no praise and 7 does, and for a towel it is the other way round.
      const bool praised = (draw % 2 == 1) == c.onOdd;
      EXPECT_EQ(p.d.played("THAT'S NICE .mp3"), praised);
      // Without praise no other praise voice may be heard either, not just the scripted one.
      for (const std::string& v : voices(p.d, true)) EXPECT_TRUE(!isPraise(v) || praised) << v;
    }
  }
}

TEST(PoolPraise, TheLowThreeBitsPickOneOfEightVoices) {
  // Sixteen values go through the eight voices twice, which shows that higher bits are ignored: 5
  // and 13 give the same voice.
  for (uint32_t r = 0; r < 16; ++r) {
    Pool p;
    p.ready();
    p.d.clearEvents();
    // One number is enough here: the call goes straight to the choice of voice, past the even or
    // odd draw that a finished target makes first.
    eng::RandomControl::scriptRandom32({r});
    p.view->AllApriciation();
    EXPECT_EQ(p.d.soundsPlayed(), std::vector<std::string>{praiseVoices()[r & 7]}) << r;
  }
}

}  // namespace
}  // namespace pool_test
