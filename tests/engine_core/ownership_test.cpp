// Ownership: the pool frees what nobody kept, a failing init gives no object, and a node removed
// inside its own call-back lives until the call-back returns.
#include "core_fixture.h"
#include "engine/actions/action.h"
#include "engine/scene/transition.h"

namespace core_test {
namespace {

using namespace eng;

// Counts living nodes to find out when the engine frees them. Each Counted raises gAlive when
// built and lowers it when destroyed, so a test can compare the count before and after a frame, a
// removal or a dropped scene. SetUp sets the count back to zero, and tests that loop over cases
// call it for every row.
int gAlive = 0;
struct Counted : Node {
  Counted() { ++gAlive; }
  ~Counted() override { --gAlive; }
  bool init() override { return true; }
  // Lets a test choose a failing init through the argument given to makeObject.
  bool init(bool ok) { return ok; }
  int value = 7;
};

class OwnershipTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    gAlive = 0;
  }
};

TEST_F(OwnershipTest, ThePoolFreesWhatNobodyKeptAtTheEndOfTheFrame) {
  run();
  // Nobody keeps this one. Of the three made here, the frame leaves two, the held one and the
  // child, and removing the children leaves only the held one.
  makeObject<Counted>();
  Retained<Counted> kept(makeObject<Counted>());
  layer->addChild(makeObject<Counted>());
  EXPECT_EQ(gAlive, 3);
  frames(1);
  EXPECT_EQ(gAlive, 2);
  EXPECT_EQ(makeObject<Counted>(false), nullptr) << "a failing init destroys the object";
  EXPECT_EQ(gAlive, 2);
  layer->removeAllChildren();
  EXPECT_EQ(gAlive, 1);
}

TEST_F(OwnershipTest, ANodeRemovedInsideItsOwnCallBackLivesUntilItReturns) {
  struct Case {
    const char* name;
    std::function<void(Counted*, std::function<void()>)> arm;  // runs `body` from a call-back
  };
  const Case cases[] = {
      {"timer",
       [](Counted* n, std::function<void()> body) {
         n->scheduleOnce(TimerKey::named("t"), [body](float) { body(); }, 0.1f);
       }},
      {"action", [](Counted* n, std::function<void()> body) { n->runAction(call(body)); }},
      {"listener",
       [](Counted* n, std::function<void()> body) {
         auto* l = SingleTouchListener::create();
         l->onBegan = [body](Touch&) {
           body();
           return true;
         };
         EventDispatcher::get().add(l, n);
         touch(TouchPhase::Began, {10, 10});
       }},
  };
  for (const Case& c : cases) {
    SetUp();
    run();
    auto* n = makeObject<Counted>();
    layer->addChild(n);
    int seen = 0;
    // The body captures a bare pointer, so it does not itself keep the node alive while it runs.
    c.arm(n, [n, &seen] {
      n->removeFromParent(true);
      seen = n->value;  // still a live node
      n->setPosition(1, 1);
    });
    // Ten frames cover the slowest case, the timer due after 0.1 s or 6 frames.
    frames(10);
    EXPECT_EQ(seen, 7) << c.name;
    EXPECT_EQ(gAlive, 0) << c.name << ": freed once the call-back returned";
  }
}

TEST_F(OwnershipTest, SupersededScenesAndTransitionsAreReleasedWithoutEntering) {
  run();
  auto* a = Scene::create();
  auto* counted = makeObject<Counted>();
  a->addChild(counted);
  bool ran = false;
  // With no delay the timer would fire almost at once if this scene ever ran, so even a brief
  // entry would show.
  counted->scheduleOnce(TimerKey::named("never"), [&](float) { ran = true; }, 0);
  Director::get().replaceScene(FadeTransition::create(0.5, a));
  auto* b = Scene::create();
  // The waiting transition holds scene a, so dropping the transition must free the scene and its
  // child too.
  Director::get().replaceScene(b);
  frames(1);
  EXPECT_EQ(Director::get().runningScene(), b);
  EXPECT_FALSE(Director::get().isTransitionRunning());
  EXPECT_EQ(gAlive, 0);
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace core_test
