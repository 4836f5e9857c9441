// Image menus the way a child presses them, and frame animations on sprites.
#include "core_fixture.h"
#include "engine/actions/frame_animation.h"
#include "engine/platform/log.h"
#include "engine/ui/menu.h"

namespace core_test {
namespace {

using namespace eng;

// Presses a menu of two picture items and reads from the log what each touch did. SetUp puts the
// menu above a layer listener that notes "below" and refuses, so an item's name in the log means
// its call-back ran, and "below" means a began got past the menu. Tests touch the left item, the
// right item or an empty place at (512, 700), and check that the menu ends with nothing tracked or
// selected. SetUp already calls run(), so the tests do not.
class MenuTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    setLogQuiet(true);
    run();
    auto item = [this](const std::string& name) {
      return MenuImageItem::create("Menu " + name + ".png", "Menu " + name + " pressed.png",
                                   [this, name](MenuItem*) { log.push_back(name); });
    };
    left = item("left");
    right = item("right");
    menu = Menu::create({left, right});
    menu->setPosition(512, 300);
    // Item positions are relative to the menu, so the two centres lie 400 apart and a touch on one
    // cannot be meant for the other.
    left->setPosition(-200, 0);
    right->setPosition(200, 0);
    layer->addChild(menu, 10);
    // Refusing every touch keeps this listener to one entry per began; it never notes moves or
    // ends.
    auto* below = SingleTouchListener::create();
    below->onBegan = [this](Touch&) {
      log.push_back("below");
      return false;
    };
    EventDispatcher::get().add(below, layer);
  }
  // Worked out anew at each call, so it follows a menu or item that has been moved. Only the
  // item's position is used, which keeps the point unchanged when the item is hidden or scaled to
  // 0.
  Vec2 at(MenuItem* i) const { return menu->toWorldSpace(i->position()); }
  void press(Vec2 p) { touchNow(TouchPhase::Began, p); }
  void release(Vec2 p) { touchNow(TouchPhase::Ended, p); }
  void tap(Vec2 p) {
    press(p);
    release(p);
  }

  // These are plain pointers kept alive by the tree. A test that takes the menu out of it and uses
  // it again has to hold it in a Retained.
  MenuImageItem *left = nullptr, *right = nullptr;
  Menu* menu = nullptr;
};

TEST_F(MenuTest, ATapOnAnItemRunsItsCallBackAndSwallowsTheTouch) {
  // An item without size could not be hit, and every later failure would point at the touch code
  // and not at the picture.
  ASSERT_GT(left->contentSize().width, 0);
  tap(at(left));
  // The absence of "below" is the proof that the touch was swallowed.
  EXPECT_EQ(log, Log{"left"});
  log.clear();
  tap({512, 700});  // between the items: the touch goes on to the layer
  EXPECT_EQ(log, Log{"below"});
}

TEST_F(MenuTest, TheSelectionFollowsTheFingerAndACancelRunsNothing) {
  press(at(left));
  EXPECT_TRUE(left->isSelected());
  touchNow(TouchPhase::Moved, at(right));
  EXPECT_FALSE(left->isSelected());
  EXPECT_TRUE(right->isSelected());
  // The item that runs is the one under the finger, not the one first pressed, because the move
  // has shifted the selection to it.
  release(at(right));
  EXPECT_EQ(log, Log{"right"});
  EXPECT_FALSE(right->isSelected());

  log.clear();
  press(at(left));
  touchNow(TouchPhase::Cancelled, at(left));
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(menu->isTracking());
  EXPECT_FALSE(left->isSelected());
}

// One press from first finger down to last finger up: a step is a finger's phase at an item or
// at the empty place between them, or the dispatcher switched off or on.
TEST_F(MenuTest, APressRunsItsItemOnlyWhenReleasedOnIt) {
  enum Where { Left, Right, Empty };
  struct Step {
    TouchPhase phase;
    Where where;
    int finger = 0;
    // Any value from 0 up turns the step into a switch, and its phase, place and finger are then
    // ignored.
    int dispatcher = -1;   // 0 / 1: switch the dispatcher off / on instead of touching
  };
  const auto off = Step{TouchPhase::Began, Empty, 0, 0}, on = Step{TouchPhase::Began, Empty, 0, 1};
  struct Case {
    const char* name;
    std::vector<Step> steps;
    Log heard;
  };
  // An item runs when it is selected by the last began or move and the release also falls on it.
  // Sliding Left, Empty, Left selects, clears and selects again, so the release there gives
  // "left". Pressing Left and releasing on Right without a move gives nothing, as Right was never
  // selected.
  const Case cases[] = {
      {"released off the item, no move between",
       {{TouchPhase::Began, Left}, {TouchPhase::Ended, Empty}}, {}},
      {"released on the other item, no move between",
       {{TouchPhase::Began, Left}, {TouchPhase::Ended, Right}}, {}},
      {"slid off and back before lifting",
       {{TouchPhase::Began, Left}, {TouchPhase::Moved, Empty}, {TouchPhase::Moved, Left},
        {TouchPhase::Ended, Left}},
       {"left"}},
      {"slid off, lifted outside",
       {{TouchPhase::Began, Left}, {TouchPhase::Moved, Empty}, {TouchPhase::Ended, Empty}}, {}},
      // The menu tracks one finger: a second one goes on below and its release presses nothing.
      {"a second finger while tracking",
       {{TouchPhase::Began, Left}, {TouchPhase::Began, Right, 1}, {TouchPhase::Ended, Right, 1},
        {TouchPhase::Ended, Left}},
       {"below", "left"}},
      {"the second finger lifted on the first one's item",
       {{TouchPhase::Began, Left}, {TouchPhase::Began, Right, 1}, {TouchPhase::Ended, Left, 1},
        {TouchPhase::Ended, Empty}},
       {"below"}},
      // Switching the dispatcher off mid-press ends the press: no call-back, nothing tracked.
      {"dispatcher off during the press",
       {{TouchPhase::Began, Left}, off, on, {TouchPhase::Ended, Left}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All rows share one menu without a new SetUp, so each must leave it idle for the next; the
    // checks after the steps make sure of that.
    log.clear();
    for (const Step& s : c.steps) {
      if (s.dispatcher >= 0) {
        EventDispatcher::get().setEnabled(s.dispatcher == 1);
        continue;
      }
      Vec2 p = s.where == Left ? at(left) : s.where == Right ? at(right) : Vec2{512, 700};
      touchNow(s.phase, p, s.finger);
    }
    EXPECT_EQ(log, c.heard);
    EXPECT_FALSE(menu->isTracking());
    EXPECT_FALSE(left->isSelected());
    EXPECT_FALSE(right->isSelected());
    log.clear();
    // A menu that still believed it was tracking the earlier finger would not take this press.
    tap(at(right));   // the menu takes the next tap as usual
    EXPECT_EQ(log, Log{"right"});
  }
}

// A menu may let its touches go on below (the colouring book's palettes sit over a scroll view).
TEST_F(MenuTest, AMenuThatLetsTouchesThroughStillPressesOnRelease) {
  menu->setSwallowTouches(false);
  tap(at(left));
  // The layer hears the touch at the press and the item runs only at the release, hence "below"
  // first.
  EXPECT_EQ(log, (Log{"below", "left"}));
  menu->setSwallowTouches(true);
  log.clear();
  tap(at(left));
  EXPECT_EQ(log, Log{"left"});
}

// A press keeps the camera it began under until its release or cancel.
TEST_F(MenuTest, APressKeepsTheCameraItBeganUnder) {
  EXPECT_EQ(menu->trackedCamera(), nullptr);
  press(at(left));
  EXPECT_EQ(menu->trackedCamera(), Camera::visiting());
  release(at(left));
  EXPECT_EQ(menu->trackedCamera(), nullptr);
  press(at(right));
  // A cancel has to drop the camera just as a release does, or the menu would go on pointing at it
  // after the press.
  touchNow(TouchPhase::Cancelled, at(right));
  EXPECT_EQ(menu->trackedCamera(), nullptr);
  // A touch made by hand with only its location set is enough here, since the lookup is asked
  // directly and no event is delivered.
  Touch t;
  t.location = at(right);
  EXPECT_EQ(menu->itemForTouch(t, Camera::visiting()), right) << "the default camera sees design space";
}

TEST_F(MenuTest, DisabledOrHiddenMenusAndDisabledItemsTakeNoTap) {
  struct Case {
    const char* name;
    std::function<void()> set, undo;
  };
  // In every row the touch must pass on to the layer and not vanish in the menu. With the layer
  // hidden its own listener is still served, so the menu has to find out for itself that a node
  // above it is hidden.
  const Case cases[] = {
      {"menu disabled", [this] { menu->setEnabled(false); }, [this] { menu->setEnabled(true); }},
      {"menu hidden", [this] { menu->setVisible(false); }, [this] { menu->setVisible(true); }},
      {"layer hidden", [this] { layer->setVisible(false); }, [this] { layer->setVisible(true); }},
      {"item disabled", [this] { left->setEnabled(false); }, [this] { left->setEnabled(true); }},
      {"item hidden", [this] { left->setVisible(false); }, [this] { left->setVisible(true); }},
      {"item scale 0", [this] { left->setScale(0); }, [this] { left->setScale(1); }},
  };
  for (const Case& c : cases) {
    log.clear();
    c.set();
    tap(at(left));
    EXPECT_EQ(log, Log{"below"}) << c.name;
    c.undo();
    log.clear();
    // The second tap shows that the setting alone blocked the first one, and that undoing it is
    // enough.
    tap(at(left));
    EXPECT_EQ(log, Log{"left"}) << c.name;
  }
}

TEST_F(MenuTest, AMenuParkedDuringAPressTakesTapsAgainWhenItComesBack) {
  // The tree gives up the menu below, so this holder keeps it alive until it is added again.
  Retained<Menu> keep(menu);
  press(at(left));
  menu->removeFromParent(false);
  // The finger lifts while the menu is off the tree, so it never hears the release. The tap after
  // its return works only if the unfinished press has been forgotten.
  release(at(left));
  EXPECT_TRUE(log.empty());
  layer->addChild(menu);
  tap(at(left));
  EXPECT_EQ(log, Log{"left"});
}

TEST_F(MenuTest, AMenuRemovedInsideItsOwnCallBackStaysAliveUntilTheCallReturns) {
  bool ranAfter = false;
  left->onActivate = [&](MenuItem* sender) {
    // The tree drops the menu while the menu's own code is still calling this handler, so
    // something else has to hold both menu and item until it returns.
    menu->removeFromParent(true);
    sender->setOpacity(150);  // code after the removal still runs on a live item
    ranAfter = true;
  };
  tap(at(left));
  frames(1);
  EXPECT_TRUE(ranAfter);
  EXPECT_EQ(layer->children().size(), 0u);
}

TEST_F(MenuTest, OpacityCascadesFromMenuToItemsAndTheirPictures) {
  menu->setOpacity(150);
  left->setOpacity(100);
  EXPECT_EQ(menu->opacity(), 150);
  EXPECT_EQ(left->opacity(), 100) << "getters return the node's own value";
  // The values multiply and are cut to a whole number: 100 * 150 / 255 gives 58. The picture has
  // no opacity of its own set here, so it shows the same 58.
  EXPECT_EQ(left->displayedOpacity(), 100 * 150 / 255);
  EXPECT_EQ(left->normalSprite()->displayedOpacity(), 100 * 150 / 255);
}

TEST_F(MenuTest, AlignHorizontallyCentresTheRowOnTheOrigin) {
  float w = left->contentSize().width;
  menu->alignHorizontally(20);
  // Two items of width w and a gap of 20 make a row of 2w + 20. With w = 100 the centres lie at
  // -60 and 60, and the row runs from -110 to 110.
  EXPECT_FLOAT_EQ(left->position().x, -(w + 20) / 2);
  EXPECT_FLOAT_EQ(right->position().x, (w + 20) / 2);
}

TEST_F(MenuTest, AFrameAnimationShowsEachPictureAndEndsOnTheLast) {
  auto* water = Sprite::create("Water 1.png");
  layer->addChild(water);
  // Held because the animation is used again for the second sprite, many frames after it was made.
  Retained<FrameAnimation> anim(
      FrameAnimation::create({"Water 1.png", "Water 2.png", "Water 3.png"}, 0.15f));
  water->runAction(animate(anim));
  frames(1);
  EXPECT_EQ(water->pictureName(), "Water 1.png");
  // At 60 frames a second, 0.15 s is 9 frames. This reaches frame 8, still on the first picture;
  // the next frame is the ninth and shows the second.
  frames(7);
  EXPECT_EQ(water->pictureName(), "Water 1.png");
  frames(1);
  EXPECT_EQ(water->pictureName(), "Water 2.png") << "each picture from the frame it is due, 0.15 s";
  frames(9);
  EXPECT_EQ(water->pictureName(), "Water 3.png");
  frames(12);
  EXPECT_EQ(water->pictureName(), "Water 3.png") << "no restore of the first picture";
  EXPECT_EQ(water->runningActionCount(), 0);
  // One animation object serves many runs.
  auto* other = Sprite::create("Water 3.png");
  layer->addChild(other);
  other->runAction(repeatForever(animate(anim)));
  // One round lasts 27 frames, so frame 28 is in the second round and shows the first picture
  // again. A run that had stopped would still show the third.
  frames(28);
  EXPECT_EQ(other->pictureName(), "Water 1.png");
}

}  // namespace
}  // namespace core_test
