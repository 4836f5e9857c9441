// Touch and key delivery: claims, swallowing, order, the two switches and cancels.
#include <functional>
#include <map>

#include "core_fixture.h"

namespace core_test {
namespace {

using namespace eng;

// Sends made-up touches and keys through the global EventDispatcher and checks the exact sequence
// of calls that listeners note in the shared log. Each test first calls run(), then hangs
// listeners on layer or on nodes under it, plays phases and compares the log. The helpers single
// and multi build listeners that write one entry per call, so an entry too many, too few or out of
// order fails the test. Tests that need several fingers in one event queue it themselves and then
// run a frame, while the others go through touchNow.
class InputTest : public CoreTest {
 protected:
  // A single-touch listener on `n` that notes every call as "name:phase".
  SingleTouchListener* single(Node* n, const std::string& name, bool claim, bool swallow = false,
                              bool withCancel = false) {
    auto* l = SingleTouchListener::create();
    l->setSwallowTouches(swallow);
    // The name and the claim are copied into the handlers, which run long after this helper has
    // returned; references to its parameters would dangle.
    l->onBegan = [=, this](Touch&) {
      log.push_back(name + ":began");
      return claim;
    };
    l->onMoved = [=, this](Touch&) { log.push_back(name + ":moved"); };
    l->onEnded = [=, this](Touch&) { log.push_back(name + ":ended"); };
    // The cancel handler is set only on request, because its mere presence changes what a listener
    // is told when a touch is cancelled or a switch goes off.
    if (withCancel) l->onCancelled = [=, this](Touch&) { log.push_back(name + ":cancelled"); };
    EventDispatcher::get().add(l, n);
    return l;
  }
  MultiTouchListener* multi(Node* n, const std::string& name, bool withCancel = false) {
    auto* l = MultiTouchListener::create();
    // Makes one handler per phase. The entry ends in the number of touches handed over, so two
    // fingers moving in one event give "moved2" and not two entries. The phase is kept as a bare
    // pointer, which is fine for the string literals passed below.
    auto note = [=, this](const char* phase) {
      return [=, this](std::vector<Touch*>& ts) {
        log.push_back(name + ":" + phase + std::to_string(ts.size()));
      };
    };
    l->onBegan = note("began");
    l->onMoved = note("moved");
    l->onEnded = note("ended");
    if (withCancel) l->onCancelled = note("cancelled");
    EventDispatcher::get().add(l, n);
    return l;
  }
  // Among children of equal z the one added last is drawn on top, so tests that use child(0) twice
  // depend on the order of their calls.
  Node* child(int z) {
    Node* n = Node::create();
    layer->addChild(n, z);
    return n;
  }
  // A listener that claims this finger notes three entries, one that refuses it notes only the
  // began.
  void stroke() {
    touchNow(TouchPhase::Began, {100, 100});
    touchNow(TouchPhase::Moved, {110, 100});
    touchNow(TouchPhase::Ended, {120, 100});
  }
};

// Both nodes have z 0, so the later one, "claims", is asked first. It claims without swallowing,
// which is why "refuses" is still asked, but its refusal costs it the move and the end.
TEST_F(InputTest, OnlyAClaimedTouchBringsMovesAndTheEnd) {
  run();
  single(child(0), "refuses", false);
  single(child(0), "claims", true);
  stroke();
  EXPECT_EQ(log, (Log{"claims:began", "refuses:began", "claims:moved", "claims:ended"}));
}

TEST_F(InputTest, SingleTouchListenersComeFirstTopmostFirstAndSwallowingStopsTheRest) {
  run();
  Node* back = child(-5);
  Node* front = child(10);
  // The multi-touch listener is registered first and sits on the topmost node, yet it is expected
  // last: neither registration nor z puts it ahead of a single-touch listener.
  multi(front, "all");
  single(back, "back", true);
  single(front, "front", true);
  single(layer, "layer", true);
  stroke();
  // The node at z -5 is drawn behind the layer itself, so its listener comes after the layer's.
  EXPECT_EQ(log, (Log{"front:began", "layer:began", "back:began", "all:began1", "front:moved",
                      "layer:moved", "back:moved", "all:moved1", "front:ended", "layer:ended",
                      "back:ended", "all:ended1"}));

  log.clear();
  Node* popup = child(20);
  popup->setVisible(false);  // a hidden node's listener is still served
  single(popup, "popup", true, /*swallow=*/true);
  stroke();
  EXPECT_EQ(log, (Log{"popup:began", "popup:moved", "popup:ended"}));

  // A swallowing listener that refuses lets the touch through.
  log.clear();
  // Glass lies above the popup and has swallowing set, but it refuses the touch; swallowing takes
  // hold only together with a claim.
  Node* glass = child(30);
  single(glass, "glass", false, true);
  touchNow(TouchPhase::Began, {1, 1});
  EXPECT_EQ(log.front(), "glass:began");
  EXPECT_EQ(log.at(1), "popup:began");
}

// Priority is the reverse of draw order over the whole tree, through nested subtrees: a child at
// z < 0 is drawn before its parent but after everything its parent is drawn above, and every z
// set (even to the same value) moves a node last among its equals.
TEST_F(InputTest, PriorityFollowsDrawOrderThroughNestedSubtrees) {
  struct Case {
    const char* name;
    std::function<void(std::map<std::string, Node*>&)> change;
    Log order;
  };
  // Each order is the draw order read backwards. As built, the tree is drawn layer, aBack, a,
  // aFront, bBack, b, so the touch is offered to b, bBack, aFront, a, aBack and layer.
  const Case cases[] = {
      {"as built", [](auto&) {},
       {"b", "bBack", "aFront", "a", "aBack", "layer"}},
      {"a set again to the same z comes last", [](auto& n) { n["a"]->setLocalZOrder(0); },
       {"aFront", "a", "aBack", "b", "bBack", "layer"}},
      {"a child raised above its sibling's subtree",
       [](auto& n) { n["aBack"]->setLocalZOrder(0); },
       {"b", "bBack", "aFront", "aBack", "a", "layer"}},
      {"a subtree sent behind its parent", [](auto& n) { n["b"]->setLocalZOrder(-1); },
       {"aFront", "a", "aBack", "layer", "b", "bBack"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework runs SetUp once per test, so each row calls it again to start from a new tree
    // without the listeners of the row before.
    SetUp();
    run();
    std::map<std::string, Node*> n{{"layer", layer}};
    n["a"] = child(0);
    n["b"] = child(0);
    auto under = [&](const char* parent, const char* name, int z) {
      n[name] = Node::create();
      n[parent]->addChild(n[name], z);
    };
    under("a", "aBack", -1);
    under("a", "aFront", 1);
    under("b", "bBack", -5);
    // The map hands out its nodes sorted by name, so listeners are registered as a, aBack, aFront,
    // b, bBack, layer. No expected order matches that, so registration order alone cannot pass.
    // All of them refuse and none swallows, so every one is asked.
    for (auto& [name, node] : n) single(node, name, false);
    // The tree changes after the listeners are registered, so priority has to follow the tree as
    // it stands at the touch.
    c.change(n);
    log.clear();
    touchNow(TouchPhase::Began, {10, 10});
    Log order;
    // Keeps the part before the colon: "bBack:began" becomes "bBack".
    for (const std::string& l : log) order.push_back(l.substr(0, l.find(':')));
    EXPECT_EQ(order, c.order);
  }
}

// Swallowing is decided per finger: in one event with two fingers, the finger the top listener
// swallows reaches nobody below, the other goes on to lower single listeners and multi ones.
TEST_F(InputTest, SwallowingHoldsPerFingerInAMultiFingerEvent) {
  run();
  auto* top = SingleTouchListener::create();
  top->setSwallowTouches(true);
  // Finger 0 starts at x 100 and is claimed, finger 1 at x 600 is refused. With swallowing on,
  // only finger 0 is withheld from the listeners below.
  top->onBegan = [this](Touch& t) {
    log.push_back("top:began" + std::to_string(t.id));
    return t.location.x < 200;   // the button on the left
  };
  top->onMoved = [this](Touch& t) { log.push_back("top:moved" + std::to_string(t.id)); };
  top->onEnded = [this](Touch& t) { log.push_back("top:ended" + std::to_string(t.id)); };
  EventDispatcher::get().add(top, child(5));
  auto* below = SingleTouchListener::create();
  below->onBegan = [this](Touch& t) {
    log.push_back("below:began" + std::to_string(t.id));
    return true;
  };
  below->onMoved = [this](Touch& t) { log.push_back("below:moved" + std::to_string(t.id)); };
  below->onEnded = [this](Touch& t) { log.push_back("below:ended" + std::to_string(t.id)); };
  EventDispatcher::get().add(below, layer);
  multi(layer, "all");
  // Puts both fingers into one event and delivers it with one frame; two touchNow calls would make
  // two events and miss the case. The queue takes view coordinates, hence the conversion from
  // design space.
  auto both = [](TouchPhase phase, float dx) {
    EventDispatcher::get().queueTouches(
        phase, {{0, Director::get().designToView({100 + dx, 100})},
                {1, Director::get().designToView({600 + dx, 100})}});
    frames(1);
  };
  both(TouchPhase::Began, 0);
  both(TouchPhase::Moved, 5);
  both(TouchPhase::Ended, 10);
  // The multi-touch listener counts one finger in every phase, since the swallowed finger 0 is
  // taken out of its list as well.
  EXPECT_EQ(log, (Log{"top:began0", "top:began1", "below:began1", "all:began1", "top:moved0",
                      "below:moved1", "all:moved1", "top:ended0", "below:ended1", "all:ended1"}));
}

TEST_F(InputTest, ListenersOfOneNodeRunInRegistrationOrderAndBothOfADoubleRegistrationRun) {
  run();
  Node* book = child(0);
  multi(book, "first");
  multi(book, "second");
  touchNow(TouchPhase::Began, {5, 5});
  EXPECT_EQ(log, (Log{"first:began1", "second:began1"}));
}

TEST_F(InputTest, SwitchingAListenerOffForgetsItsClaimsForGood) {
  struct Case {
    bool withCancel;
    Log expected;
  };
  // The two rows differ only in the cancel handler. Without one the claim ends silently, with one
  // the switch itself brings "cancelled" and nothing follows it.
  const Case cases[] = {{false, {"drag:began"}}, {true, {"drag:began", "drag:cancelled"}}};
  for (const Case& c : cases) {
    SetUp();
    run();
    log.clear();
    auto* l = single(layer, "drag", true, false, c.withCancel);
    touchNow(TouchPhase::Began, {100, 100});
    // The claim is dropped here, at the switch, and not when the next touch finds the listener
    // off. Switching back on must not bring it back, so both later moves and the end go unheard.
    l->setEnabled(false);
    touchNow(TouchPhase::Moved, {110, 100});
    l->setEnabled(true);  // back on while the finger is still down
    touchNow(TouchPhase::Moved, {120, 100});
    touchNow(TouchPhase::Ended, {130, 100});
    EXPECT_EQ(log, c.expected) << "no stray stroke after switching back on";
    log.clear();
    stroke();
    // Exactly began, moved and ended: the cancel handler of the second row must stay quiet in an
    // ordinary stroke.
    EXPECT_EQ(log.size(), 3u) << "a new touch is delivered again";
  }
}

TEST_F(InputTest, AMultiTouchListenerSwitchedOffMidStrokeGetsNoMoreOfIt) {
  struct Case {
    bool withCancel;
    Log expected;
  };
  const Case cases[] = {{false, {"rub:began1"}}, {true, {"rub:began1", "rub:cancelled1"}}};
  for (const Case& c : cases) {
    SetUp();
    run();
    log.clear();
    auto* l = multi(layer, "rub", c.withCancel);
    touchNow(TouchPhase::Began, {100, 100});
    // No event falls between off and on, so the listener cannot notice the gap by missing a touch.
    // Going off must itself end its share of the stroke, and the cancel, if handled, carries the
    // one finger that was down.
    l->setEnabled(false);
    l->setEnabled(true);
    touchNow(TouchPhase::Moved, {120, 100});
    touchNow(TouchPhase::Ended, {130, 100});
    EXPECT_EQ(log, c.expected);
  }
}

TEST_F(InputTest, TheDispatcherSwitchDropsEverythingAndForgetsClaims) {
  run();
  // The menu claims and swallows, so "all" never hears the began. It must not be handed the rest
  // of the stroke either once the menu's claim is gone.
  single(layer, "menu", true, true, true);
  multi(layer, "all");
  auto* keys = KeyListener::create();
  keys->onReleased = [this](int code) { log.push_back("key" + std::to_string(code)); };
  EventDispatcher::get().add(keys, layer);

  touchNow(TouchPhase::Began, {100, 100});
  EventDispatcher::get().setEnabled(false);
  // This key is queued while the dispatcher is off and must be lost, not kept until it is on
  // again.
  EventDispatcher::get().queueKey(kKeyBack, true);
  touchNow(TouchPhase::Moved, {110, 100});
  EventDispatcher::get().setEnabled(true);
  touchNow(TouchPhase::Moved, {120, 100});
  touchNow(TouchPhase::Ended, {130, 100});
  EXPECT_EQ(log, (Log{"menu:began", "menu:cancelled"}));

  log.clear();
  // The same key is heard once now. A second entry would mean that the one queued during the off
  // time had been held back.
  EventDispatcher::get().queueKey(kKeyBack, true);
  frames(1);
  EXPECT_EQ(log, Log{"key6"});
}

// A press handler that switches all input off and then still reads its touch (a button that
// locks the scene before it acts on the point) reads the point it was given.
TEST_F(InputTest, AHandlerThatSwitchesTheDispatcherOffStillReadsItsTouch) {
  run();
  std::vector<Vec2> seen;
  auto* press = SingleTouchListener::create();
  press->onBegan = [&](Touch& t) {
    // Switching off makes the dispatcher forget its claims while this handler still holds a
    // reference to the touch, so the touch has to outlive that clearing until the handler returns.
    EventDispatcher::get().setEnabled(false);
    seen.push_back(t.location);
    return true;
  };
  EventDispatcher::get().add(press, layer);
  touchNow(TouchPhase::Began, {100, 200});
  EXPECT_EQ(seen, (std::vector<Vec2>{{100, 200}}));

  // The same for the fingers handed to a multi-touch listener.
  seen.clear();
  // The first listener would switch the dispatcher off again at the next began, before the pinch
  // is reached. The dispatcher itself must be switched on because the handler above left it off.
  press->setEnabled(false);
  EventDispatcher::get().setEnabled(true);
  auto* pinch = MultiTouchListener::create();
  pinch->onMoved = [&](std::vector<Touch*>& ts) {
    EventDispatcher::get().setEnabled(false);
    // The list and the touches in it are both read after the switch, so neither may be cleared
    // under the running handler.
    for (Touch* t : ts) seen.push_back(t->location);
  };
  EventDispatcher::get().add(pinch, layer);
  // The fingers go down one at a time, which the pinch ignores for want of a began handler, and
  // then move in a single event so that it gets both in one list.
  touchNow(TouchPhase::Began, {100, 200}, 3);
  touchNow(TouchPhase::Began, {300, 400}, 4);
  EventDispatcher::get().queueTouches(TouchPhase::Moved,
                                      {{3, Director::get().designToView({110, 200})},
                                       {4, Director::get().designToView({310, 400})}});
  frames(1);
  EXPECT_EQ(seen, (std::vector<Vec2>{{110, 200}, {310, 400}}));
}

// The colouring book hangs two all-at-once listeners on itself: both run for every event, in the
// order they were registered, after the one-by-one listeners, with the same touches.
TEST_F(InputTest, TwoMultiTouchListenersOnOneNodeBothRunInRegistrationOrder) {
  run();
  Node* book = child(0);
  multi(book, "first");
  MultiTouchListener* second = multi(book, "second");
  single(child(5), "above", true);
  touchNow(TouchPhase::Began, {100, 100}, 0);
  touchNow(TouchPhase::Began, {200, 100}, 1);
  EventDispatcher::get().queueTouches(TouchPhase::Moved,
                                      {{0, Director::get().designToView({110, 100})},
                                       {1, Director::get().designToView({210, 100})}});
  frames(1);
  // For the shared move the single-touch listener is called once per finger, giving two entries,
  // while each multi-touch listener is called once with two touches.
  EXPECT_EQ(log, (Log{"above:began", "first:began1", "second:began1", "above:began", "first:began1",
                      "second:began1", "above:moved", "above:moved", "first:moved2", "second:moved2"}));
  log.clear();
  // This listener has no cancel handler, so going off leaves no entry, and the end reaches only
  // the first one.
  second->setEnabled(false);
  touchNow(TouchPhase::Ended, {110, 100}, 0);
  EXPECT_EQ(log, (Log{"above:ended", "first:ended1"}));
}

TEST_F(InputTest, ACancelGoesOnlyToListenersWithACancelHandler) {
  run();
  single(child(2), "plain", true);
  single(child(1), "menu", true, false, true);
  multi(layer, "allPlain");
  multi(layer, "allCancel", true);
  touchNow(TouchPhase::Began, {100, 100});
  log.clear();
  touchNow(TouchPhase::Cancelled, {100, 100});
  // Both "plain" and "allPlain" took part in the touch, yet they get neither a cancel nor an end
  // in its place.
  EXPECT_EQ(log, (Log{"menu:cancelled", "allCancel:cancelled1"})) << "nobody gets a made-up end";
}

// A handler tells a cancel the host sent from a claim ended by a switch: the switch reads off.
TEST_F(InputTest, ACancelFromASwitchComesWithTheSwitchAlreadyOff) {
  enum class Ender { Host, Listener, Dispatcher };
  for (Ender ender : {Ender::Host, Ender::Listener, Ender::Dispatcher}) {
    SetUp();
    run();
    std::vector<bool> switchesOn;
    auto* l = single(layer, "drag", true, false, true);
    // Replaces the handler that single() set, so nothing about the cancel goes to the log and the
    // reading of the switches is kept instead.
    l->onCancelled = [&switchesOn, l](Touch&) {
      switchesOn.push_back(l->isEnabled() && EventDispatcher::get().isEnabled());
    };
    touchNow(TouchPhase::Began, {100, 100});
    if (ender == Ender::Host) touchNow(TouchPhase::Cancelled, {100, 100});
    if (ender == Ender::Listener) l->setEnabled(false);
    if (ender == Ender::Dispatcher) EventDispatcher::get().setEnabled(false);
    // The list must hold exactly one value, so this also checks that each way of ending the claim
    // calls the handler once. Only the host's cancel finds both switches on.
    EXPECT_EQ(switchesOn, std::vector<bool>{ender == Ender::Host}) << static_cast<int>(ender);
  }
}

TEST_F(InputTest, SeveralFingersGoOneByOneToSingleListenersAndTogetherToMultiOnes) {
  run();
  std::vector<int> ids;
  auto* l = SingleTouchListener::create();
  l->onBegan = [&](Touch& t) {
    ids.push_back(t.id);
    return t.id == 1;
  };
  std::vector<Vec2> prev;
  l->onMoved = [&](Touch& t) { prev.push_back(t.previousLocation); };
  EventDispatcher::get().add(l, layer);
  multi(layer, "all");
  Vec2 a{100, 100}, b{300, 300};
  EventDispatcher::get().queueTouches(
      TouchPhase::Began,
      {{0, Director::get().designToView(a)}, {1, Director::get().designToView(b)}});
  frames(1);
  EXPECT_EQ(ids, (std::vector<int>{0, 1}));
  // Finger 1 is claimed by the single-touch listener but not swallowed, so the multi-touch one
  // still gets both fingers.
  EXPECT_EQ(log, Log{"all:began2"});
  touchNow(TouchPhase::Moved, {310, 300}, 1);
  // Stops the test here if no move arrived, because the next check reads the first element.
  ASSERT_EQ(prev.size(), 1u);
  EXPECT_EQ(prev[0], b) << "the first move's previous point is the began point";
}

TEST_F(InputTest, KeysReachEveryEnabledKeyListenerTopmostFirst) {
  run();
  auto keyListener = [this](Node* n, const std::string& name) {
    auto* k = KeyListener::create();
    k->onReleased = [=, this](int code) { log.push_back(name + std::to_string(code)); };
    EventDispatcher::get().add(k, n);
    return k;
  };
  keyListener(layer, "layer");
  keyListener(child(5), "popup");
  keyListener(child(1), "off")->setEnabled(false);
  EventDispatcher::get().queueKey(kKeyBack, true);
  EventDispatcher::get().queueKey(4, true);
  frames(1);
  // The first key goes to all enabled listeners before the second key starts. The layer's listener
  // was registered first but is heard after the popup's, which sits higher.
  EXPECT_EQ(log, (Log{"popup6", "layer6", "popup4", "layer4"}));
}

TEST_F(InputTest, NodesOffTheRunningTreeGetNoEvents) {
  run();
  // Held here because the node is taken out of the tree below and would otherwise have no owner.
  Retained<Node> parked(Node::create());
  single(parked, "parked", true);
  layer->addChild(parked);
  // Passing false keeps the listener registered: after the node is added again the stroke is heard
  // without another registration.
  parked->removeFromParent(false);
  stroke();
  EXPECT_TRUE(log.empty());
  layer->addChild(parked);
  stroke();
  EXPECT_EQ(log.size(), 3u);
}

}  // namespace
}  // namespace core_test
