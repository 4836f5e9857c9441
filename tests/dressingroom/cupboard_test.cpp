// The cupboard task as a child meets it: each kind's two targets and who holds them, the pick
// gate, the wrong-kind warning once per drag, where the hangers wobble and the slots glow, the
// bar and the return a moving finger postpones, and every way out (the arrow by a vertical wipe).
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/platform/random.h"
#include "engine/render/particles.h"
#include "engine/render/progress_bar.h"
#include "engine/render/sprite.h"
#include "levels/dressingroom/cloth_backview.h"
#include "tests/dressingroom/dressing_room_play.h"

namespace dressing_room_test {
namespace {

using Cupboard = Built<cloth_view>;
using V = cloth_view;

// The id tells fingers apart, so a test can hold an item with finger 0 while finger 1 presses
// something else.
Finger flat(eng::testing::Driver& d, int id = 0) { return Finger(d, id, 1); }

// Waits until the pick gate has opened again after the last pick.
void gateOpens(Cupboard& c) {
  // A failed ASSERT leaves just this helper, so the calling test runs on with the gate still
  // closed. The 2 s limit leaves room for the slowest gate, the diapers' 1.7 s.
  ASSERT_GE(whenTrue(c.d, [&] { return c.view->pickReady(); }, 2), 0);
}

// --- targets and holders -------------------------------------------------------------------------

TEST(CupboardTask, EachItemTakesTheFirstFreeTargetOfItsKindItMeets) {
  // Two items of one kind are placed one after the other. The target an item is carried to can
  // differ from the one it ends on, which is how a row says that a held target refuses a second
  // item.
  struct Case {
    const char* what;
    int first, firstTo;     // the first item and the target its path goes to
    int second, secondTo;
    int firstHolds, secondHolds;   // the targets they end on; −1 for none
  };
  const Case cases[] = {
      {"the top on the left hanger, the bottom then on the right", V::kTop, V::kFirst, V::kBottom,
       V::kSecond, V::kFirst, V::kSecond},
      {"the bottom over the held left hanger takes nothing", V::kTop, V::kFirst, V::kBottom,
       V::kFirst, V::kFirst, -1},
      {"the bottom first on the right hanger, the top then on the left", V::kBottom, V::kSecond,
       V::kTop, V::kFirst, V::kSecond, V::kFirst},
      {"blue shoes in the lower slot, white shoes in the upper", V::kBlueShoes, V::kSecond,
       V::kWhiteShoes, V::kFirst, V::kSecond, V::kFirst},
      {"white shoes over the slot the blue ones hold take nothing", V::kBlueShoes, V::kFirst,
       V::kWhiteShoes, V::kFirst, V::kFirst, -1},
      {"the pink diaper upper, the blue one lower", V::kPinkDiaper, V::kFirst, V::kBlueDiaper,
       V::kSecond, V::kFirst, V::kSecond},
  };
  for (const Case& c : cases) {
    Cupboard cup;
    cup.until(1.6);   // the items have glided in
    placeItem(cup.d, c.first, c.firstTo);
    // The first pick closed the gate. Without this wait the second item would never be picked up,
    // and the rows that expect −1 would pass without testing a held target.
    gateOpens(cup);
    cup.d.clearEvents();
    placeItem(cup.d, c.second, c.secondTo);
    // Both items in a row share a kind, so the first one's kind also serves to look up the second
    // one's holder.
    const int kind = V::kindOf(c.first);
    EXPECT_EQ(cup.view->holder(kind, c.firstHolds), c.first) << c.what;
    // A flag stays true while its item is still to be placed and turns false on placement, so an
    // item that ended on no target must still have true here.
    EXPECT_EQ(*kCupboardFlags[c.second], c.secondHolds < 0) << c.what;
    if (c.secondHolds >= 0) {
      EXPECT_EQ(cup.view->holder(kind, c.secondHolds), c.second) << c.what;
      // An item has two pictures: the panel picture, which is dragged and hops home, and the
      // placed picture, which stands at the target. A refused item must keep the first visible and
      // the second hidden.
      EXPECT_EQ(cup.view->placedPicture(c.second)->position(), V::restPoint(c.second, c.secondHolds))
          << c.what;
    } else {
      EXPECT_FALSE(cup.d.played("no it doesn't fit there.mp3")) << c.what << ": no voice either";
      cup.d.advance(0.95);
      EXPECT_EQ(cup.view->panelPicture(c.second)->position(), V::startPointOf(c.second))
          << c.what << ": it hops home";
      EXPECT_TRUE(cup.view->panelPicture(c.second)->isVisible()) << c.what;
      EXPECT_FALSE(cup.view->placedPicture(c.second)->isVisible()) << c.what;
    }
  }
}

TEST(CupboardTask, APlacementSparklesPraisesFromOneToNineAndFillsABarOfASixth) {
  // The draws probe the edges of the praised range. 0 and 10 lie just outside one to nine, and 1
  // is its lower end. 17 + 9 is 26, which still earns praise because the draw counts by its
  // remainder: 26 % 17 is 9, the upper end.
  const uint32_t draws[] = {0, 1, 17 + 9, 10};
  const char* praise[] = {nullptr, "good job.mp3", "very good.mp3", nullptr};
  for (int i = 0; i < 4; ++i) {
    Cupboard cup;
    cup.until(1.6);
    cup.d.clearEvents();
    // Scripted after the build and the glide, right before the placement, so that nothing drawn
    // earlier can use the value up.
    eng::RandomControl::scriptRandom32({draws[i]});
    placeItem(cup.d, V::kWhiteShoes, V::kFirst);
    // The whole list is compared, so order matters and an extra sound fails: first the pick's tap
    // and prompt, then the placement's two sounds, then the praise if the draw gives one.
    std::vector<std::string> expected = {"touch tap_cloth_view.mp3", "arrange the pair of socks.mp3",
                                         "object particle.mp3", "cloth touch drag tap.mp3"};
    if (praise[i]) expected.push_back(praise[i]);
    EXPECT_EQ(cup.d.soundsPlayed(), expected) << "draw " << draws[i];
    EXPECT_FALSE(touch_white_shoes);
    EXPECT_EQ(cup.d.findPicture("try_start.plist")->position(), Vec2(130, 397));
    // The burst is not removed after half a second but parked far off the left edge, so it can
    // still be found by name.
    cup.d.advance(0.55);
    EXPECT_EQ(cup.d.findPicture("try_start.plist")->position(), Vec2(-1500, 442));
    ASSERT_EQ(bars(cup.d).size(), 1u);
    EXPECT_FLOAT_EQ(bars(cup.d)[0], 16.666f);
  }
}

// --- showing where it may go ---------------------------------------------------------------------

TEST(CupboardTask, APickShowsOnlyTheTargetsItsKindStillHasFree) {
  Cupboard cup;
  // An unfinished drop would count as a running action too, and the counts of 1 below could not be
  // put down to the wobble.
  cup.until(2.1);   // the hangers have dropped in
  Finger f = flat(cup.d);
  f.down(V::startPointOf(V::kTop));
  EXPECT_EQ(cup.view->hanger(V::kFirst)->runningActionCount(), 1) << "both hangers wobble";
  EXPECT_EQ(cup.view->hanger(V::kSecond)->runningActionCount(), 1);
  f.up(V::startPointOf(V::kTop));
  cup.d.advance(0.6);
  gateOpens(cup);
  placeItem(cup.d, V::kTop, V::kFirst);
  // The hanger that took the top hops for a moment. Picking the bottom before that ends would find
  // an action on it and spoil the count of 0.
  cup.d.advance(0.6);   // the hop of the left hanger is over
  gateOpens(cup);
  f.down(V::startPointOf(V::kBottom));
  EXPECT_EQ(cup.view->hanger(V::kFirst)->runningActionCount(), 0) << "the held one stays still";
  EXPECT_EQ(cup.view->hanger(V::kSecond)->runningActionCount(), 1);
  f.up(V::startPointOf(V::kBottom));
  gateOpens(cup);

  placeItem(cup.d, V::kBlueDiaper, V::kSecond);
  gateOpens(cup);
  f.down(V::startPointOf(V::kPinkDiaper));
  // The glow grows from scale 0, so it needs some time before its size tells a glowing slot from
  // an idle one.
  cup.d.advance(0.5);
  EXPECT_GT(cup.view->glow(V::kFirst)->scale(), 0.6f) << "the free upper slot glows";
  EXPECT_EQ(cup.view->glow(V::kFirst)->position(), Vec2(343, 434));
  EXPECT_EQ(cup.view->glow(V::kSecond)->scale(), 0) << "the held lower one does not";
  f.up(V::startPointOf(V::kPinkDiaper));
  EXPECT_EQ(cup.view->glow(V::kFirst)->scale(), 0);
}

// --- the pick gate -------------------------------------------------------------------------------

TEST(CupboardTask, APickClosesTheGateUntilItsKindsPromptHasPlayed) {
  // opensAfter counts from the pick, not from the prompt. The prompt starts 0.2 s after the pick,
  // so the gate opens 1.0 s into it for garments and shoes and 1.5 s into it for diapers.
  struct Case {
    int item;
    const char* prompt;
    double opensAfter;
  };
  // No row picks the white shoes, so they are still on the panel for the second finger to try
  // before and after the gate opens.
  const Case cases[] = {{V::kTop, "hang the top for drying.mp3", 1.2},
                        {V::kBottom, "hang the bottoms properly.mp3", 1.2},
                        {V::kBlueShoes, "arrange the pair of socks.mp3", 1.2},
                        {V::kPinkDiaper, "arrange the diper in the correct place.mp3", 1.7}};
  for (const Case& c : cases) {
    Cupboard cup;
    cup.until(1.6);
    cup.d.clearEvents();
    Finger f = flat(cup.d), other = flat(cup.d, 1);
    const double picked = cup.d.time();
    f.tap(V::startPointOf(c.item));   // released at once: that does not open the gate
    EXPECT_FALSE(cup.view->pickReady()) << c.item;
    cup.d.advance(0.3);
    EXPECT_NEAR(playedAt(cup.d, c.prompt) - picked, 0.2, 0.02) << c.item;
    other.tap(V::startPointOf(V::kWhiteShoes));
    EXPECT_FALSE(cup.view->dragging(V::kWhiteShoes)) << c.item << ": nothing picked yet";
    whenTrue(cup.d, [&] { return cup.view->pickReady(); }, 2);
    // The tolerance is a little over one frame of 1/60 s, since the gate can be seen open only at
    // a frame's end.
    EXPECT_NEAR(cup.d.time() - picked, c.opensAfter, 0.02) << c.item;
    other.down(V::startPointOf(V::kWhiteShoes));
    EXPECT_TRUE(cup.view->dragging(V::kWhiteShoes)) << c.item;
    other.up(V::startPointOf(V::kWhiteShoes));
  }
}

TEST(CupboardTask, WhileTheGateIsClosedTheBackArrowStillAnswers) {
  Cupboard cup;
  cup.until(1.6);
  // This pick closes the gate for 1.2 s, and the arrow is pressed well within that time.
  flat(cup.d).tap(V::startPointOf(V::kTop));
  flat(cup.d).down(kCupboardBack);
  EXPECT_TRUE(cup.d.played("Other button.mp3"));
}

TEST(CupboardTask, AnItemPickedWhileItGlidesInCanBePlacedAtOnce) {
  Cupboard cup;
  cup.until(0.4);
  Finger f = flat(cup.d);
  // The picture is still on its way, so the finger must go down where it is now; startPointOf
  // gives the place where the glide ends.
  const Vec2 now = cup.view->panelPicture(V::kWhiteShoes)->position();
  f.down(now);
  EXPECT_TRUE(cup.view->dragging(V::kWhiteShoes));
  const Vec2 to{137, 246};   // the lower shoe slot, 50 below
  // The finger first reaches the slot's height and then goes straight across. The item is taken
  // during the move, with no lift needed.
  f.moveThrough(pathThrough({now, {now.x, 246}, to}));
  EXPECT_FALSE(touch_white_shoes);
}

// --- the wrong-kind warning ----------------------------------------------------------------------

TEST(CupboardTask, ShoesOverADiaperSlotSayTheyDoNotFitOncePerDrag) {
  struct Case {
    const char* what;
    int item;
    int otherKind;
    bool warns;
  };
  // Shoes and diapers warn over each other's slots, while a garment over a shoe slot stays silent.
  // None of the three is placed.
  const Case cases[] = {{"shoes over a diaper slot", V::kWhiteShoes, V::kDiaper, true},
                        {"a diaper over a shoe slot", V::kPinkDiaper, V::kShoes, true},
                        {"a garment over a shoe slot", V::kBottom, V::kShoes, false}};
  for (const Case& c : cases) {
    Cupboard cup;
    cup.until(1.6);
    cup.d.clearEvents();
    Finger f = flat(cup.d);
    const eng::Rect slot = V::targetRect(c.otherKind, V::kSecond);
    // A dragged item rides 50 above the finger, so the finger aims 50 below the middle of the slot
    // to bring the item onto it. The away point, 120 lower still, takes the item off the slot
    // between two visits.
    const Vec2 start = V::startPointOf(c.item), over{slot.midX(), slot.midY() - 50};
    const Vec2 away{over.x, over.y - 120};
    f.down(start);
    // The item meets the slot twice in one drag, so a warning given per visit would be counted
    // twice.
    f.moveThrough(pathThrough({start, away, over, away, over}));
    EXPECT_EQ(timesPlayed(cup.d, "no it doesn't fit there.mp3"), c.warns ? 1 : 0) << c.what;
    EXPECT_TRUE(*kCupboardFlags[c.item]) << c.what;
    f.up(over);
    // The item has to finish its hop home before the finger can pick it up at its start point
    // again.
    cup.d.advance(1.0);
    gateOpens(cup);
    f.down(start);
    f.moveThrough(pathThrough({start, away, over}));
    // The events were not cleared between the drags, so the count is the running total: one
    // warning from each drag makes 2.
    EXPECT_EQ(timesPlayed(cup.d, "no it doesn't fit there.mp3"), c.warns ? 2 : 0)
        << c.what << ": the next drag may warn again";
    f.up(over);
  }
}

// --- done ----------------------------------------------------------------------------------------

TEST(CupboardTask, SixPlacementsCelebrateAndTheReturnComesTwoSecondsAfterTheLastMove) {
  Cupboard cup;
  cup.until(1.6);
  // The order mixes the kinds and gives each kind's two items different targets, so no item meets
  // a slot that is already held.
  const std::pair<int, int> order[] = {{V::kTop, V::kFirst},        {V::kBottom, V::kSecond},
                                       {V::kWhiteShoes, V::kFirst}, {V::kBlueDiaper, V::kFirst},
                                       {V::kBlueShoes, V::kSecond}, {V::kPinkDiaper, V::kSecond}};
  for (auto [item, target] : order) {
    gateOpens(cup);
    placeItem(cup.d, item, target);
  }
  EXPECT_EQ(cup.view->placedCount(), 6);
  // Six steps of 16.666 add up to 99.996, so a full bar never reads exactly 100.
  EXPECT_FLOAT_EQ(cup.view->progressBar()->percentage(), 99.996f);
  EXPECT_TRUE(cup.view->starBurst()->isVisible());
  EXPECT_TRUE(allAre(kCupboardFlags, false));

  Finger f = flat(cup.d);
  cup.d.clearEvents();
  f.tap(V::startPointOf(V::kTop));
  EXPECT_FALSE(cup.d.played("touch tap_cloth_view.mp3")) << "a tap after completion picks nothing";
  cup.d.clearEvents();
  f.down({600, 600});
  // The x switches between 600 and 601 so that each step really moves the finger. Each move plays
  // the sound once and starts the wait for the return again.
  for (int i = 0; i < 30; ++i) f.move({600.0f + float(i % 2), 600});
  // A move takes one frame, so the last one happened 1/60 s before the present time. Lifting the
  // finger afterwards does not restart the wait.
  const double last = cup.d.time() - 1.0 / 60;
  EXPECT_EQ(timesPlayed(cup.d, "main screen particle.mp3"), 30);
  f.up({600, 600});
  whenTrue(cup.d, [&] { return cup.d.layerClass() != "cloth_view"; }, 3);
  EXPECT_NEAR(cup.d.time() - last, 2.0, 0.02);
  EXPECT_NEAR(playedAt(cup.d, "weldone.mp3") - last, 1.7, 0.02);
  // The return after completion swaps the layer directly; the wipe belongs to the arrow.
  EXPECT_TRUE(changes(cup.d, "transition").empty());
  EXPECT_EQ(cup.d.layerClass(), "cloth_backview");
}

// --- leaving -------------------------------------------------------------------------------------

TEST(CupboardTask, TheArrowAlwaysGivesTheFlagsBackTheKeyOnlyAnUnfinishedTasks) {
  struct Case {
    const char* what;
    bool finished, byArrow;
    bool allBack;              // all six true afterwards
    const char* transition;
    double after;
  };
  // The two exits differ on a finished task: the arrow sets all six flags back to true, while a
  // key leaves them all false. An unfinished task gets them back either way.
  const Case cases[] = {
      {"arrow, unfinished", false, true, true, "wipe 0.5 cloth_backview", 0.5},
      {"arrow, finished", true, true, true, "wipe 0.5 cloth_backview", 0.5},
      {"key, unfinished", false, false, true, "", 0},
      {"key, finished", true, false, false, "", 0},
  };
  for (const Case& c : cases) {
    Cupboard cup([&] { if (c.finished) cupboardDone(); });
    cup.until(1.6);
    // One placement turns a flag false, so the unfinished rows have something for the exit to give
    // back.
    if (!c.finished) placeItem(cup.d, V::kTop, V::kFirst);
    cup.d.clearEvents();
    const double pressed = cup.d.time();
    if (c.byArrow) flat(cup.d).down(kCupboardBack);
    else cup.d.key(30);
    // Checked straight after the press, before the wipe starts: the flags are reset by the press,
    // not by the change of layer.
    EXPECT_EQ(allAre(kCupboardFlags, true), c.allBack) << c.what;
    EXPECT_EQ(allAre(kCupboardFlags, false), !c.allBack) << c.what;
    if (c.byArrow) {
      cup.d.advance(0.1);
      EXPECT_NEAR(cup.view->backButton()->scaleX(), 0.75f, 0.01f) << c.what << ": only its width";
      EXPECT_FLOAT_EQ(cup.view->backButton()->scaleY(), 1) << c.what;
    }
    // The arrow's wait ends when its wipe starts, 0.5 s after the press. A key makes no
    // transition, so there the change of layer ends the wait.
    whenTrue(cup.d, [&] {
      return !changes(cup.d, "transition").empty() || cup.d.layerClass() != "cloth_view";
    }, 1);
    const auto t = changes(cup.d, "transition");
    EXPECT_EQ(t.empty() ? "" : t[0].details, c.transition) << c.what;
    EXPECT_NEAR(cup.d.time() - pressed, c.after + 1.0 / 60, 0.02) << c.what;
    // The wipe itself lasts 0.5 s, and the layer is read once it is over.
    cup.d.advance(0.6);
    EXPECT_EQ(cup.d.layerClass(), "cloth_backview") << c.what;
  }
}

TEST(CupboardTask, AfterTheArrowNothingIsPlaced) {
  Cupboard cup;
  cup.until(1.6);
  Finger carrying = flat(cup.d), arrow = flat(cup.d, 1);
  const auto path = cupboardPath(V::kTop, V::kFirst);
  // The top is already held when the arrow is pressed, so the press must also stop a drag in
  // progress, even on a path that leads to a free hanger.
  carrying.down(V::startPointOf(V::kTop));
  arrow.down(kCupboardBack);
  carrying.moveThrough(path);
  EXPECT_TRUE(touch_pink_dress);
  EXPECT_TRUE(allAre(kCupboardFlags, true));
}

TEST(CupboardTask, TheEndOfEveryTouchShowsTheBackArrowAndACancelHopsTheItemHome) {
  Cupboard cup;
  cup.until(1.6);
  Finger f = flat(cup.d);
  const Vec2 start = V::startPointOf(V::kBottom);
  f.down(start);
  EXPECT_FALSE(cup.view->backButton()->isVisible());
  f.move(start + Vec2(0, 60));
  f.cancel(start + Vec2(0, 60));
  EXPECT_TRUE(cup.view->backButton()->isVisible());
  EXPECT_FALSE(cup.view->dragging(V::kBottom));
  cup.d.advance(0.95);
  EXPECT_EQ(cup.view->panelPicture(V::kBottom)->position(), start);
  // A touch that picks nothing must leave the arrow visible as well when it ends.
  flat(cup.d).tap({600, 600});
  EXPECT_TRUE(cup.view->backButton()->isVisible());
}

}  // namespace
}  // namespace dressing_room_test
