// Scene replacement and transitions: deferred to the draw phase, the last request wins, the
// incoming scene enters at the transition's start, the old scene goes without stop steps.
#include <functional>

#include "core_fixture.h"
#include "engine/actions/action.h"
#include "engine/scene/transition.h"

namespace core_test {
namespace {

using namespace eng;

// Follows scenes through replacement and transitions by the frame numbers at which their layers
// enter, get ready and exit. Noted wraps a layer class and writes these moments to the test's log,
// while the engine's own Trace tells which scenes were shown and when. Sixty frames make one
// second, so a layer that enters in frame n notes its one-second timer at n + 60. Most tests
// request a scene, run one frame so that the request takes effect, and take that frame as the
// start for all later counts.
class HubLayer : public Layer {};
class TaskLayer : public Layer {};
class OtherTaskLayer : public Layer {};

// A layer that notes its life: enter, exit, and a build timer of one second.
template <class Base>
class Noted : public Base {
 public:
  static Scene* scene(std::vector<std::string>* log, const std::string& name) {
    auto* s = Scene::create();
    auto* l = new Noted();
    l->init();
    l->autorelease();
    // Log and name are set before the layer joins the scene, because onEnter writes through both.
    l->log_ = log;
    l->name_ = name;
    // The timer holds a bare pointer to the layer, but it is scheduled on that same layer and goes
    // when the layer goes. For a scene that never enters it does not run.
    l->scheduleOnce(TimerKey::named("ready"), [l](float) {
      l->log_->push_back(l->name_ + ":ready@" + std::to_string(Clock::frame()));
    }, 1.0f);
    s->addChild(l);
    return s;
  }
  void onEnter() override {
    Base::onEnter();
    log_->push_back(name_ + ":enter@" + std::to_string(Clock::frame()));
  }
  void onExit() override {
    Base::onExit();
    log_->push_back(name_ + ":exit");
  }

 private:
  std::vector<std::string>* log_ = nullptr;
  std::string name_;
};

class ScenesTest : public CoreTest {
 protected:
  // Gives an empty string when there is no running scene or it has no main layer, so a comparison
  // fails cleanly and no null pointer is followed.
  static std::string layerClass() {
    Scene* s = Director::get().runningScene();
    return s && s->mainLayer() ? s->mainLayer()->className() : "";
  }
  static std::string f(uint64_t n) { return std::to_string(n); }
};

TEST_F(ScenesTest, ReplacementTakesEffectInTheDrawPhaseAndTheLastRequestWins) {
  run();
  Scene* old = Director::get().runningScene();
  int oldCodeRan = 0;
  auto* l = SingleTouchListener::create();
  l->onBegan = [&](Touch&) {
    // Both requests come from one handler, so the first is replaced before it could take effect,
    // and the check below shows that the old scene is still the running one.
    Director::get().replaceScene(Noted<TaskLayer>::scene(&log, "superseded"));
    Director::get().replaceScene(Noted<OtherTaskLayer>::scene(&log, "task"));
    ++oldCodeRan;  // code after the request still runs on the old scene
    EXPECT_EQ(Director::get().runningScene(), old);
    return true;
  };
  EventDispatcher::get().add(l, layer);
  touchNow(TouchPhase::Began, {10, 10});
  uint64_t switched = frame();
  EXPECT_EQ(oldCodeRan, 1);
  EXPECT_EQ(layerClass(), "Noted<OtherTaskLayer>");
  // One frame more than the timer's 60. The superseded scene's timer would have been due by now as
  // well, had it been started.
  frames(61);
  EXPECT_EQ(log, (Log{"task:enter@" + f(switched), "task:ready@" + f(switched + 60)}))
      << "the superseded scene never entered and its timer never ran";
  auto shown = Trace::get().ofKind("scene");
  // The two entries are the scene from run() and the one that won; the superseded scene leaves
  // none.
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown.back().details, "Noted<OtherTaskLayer>");
}

// The last request wins even when it names the running scene: the earlier one is called off.
TEST_F(ScenesTest, ALastRequestForTheRunningSceneCallsOffTheEarlierOne) {
  run();
  Scene* running = Director::get().runningScene();
  Director::get().replaceScene(Noted<TaskLayer>::scene(&log, "called off"));
  // Asking for the scene that already runs clears the waiting one and leaves nothing pending; it
  // does not enter the scene again.
  Director::get().replaceScene(running);
  EXPECT_EQ(Director::get().pendingScene(), nullptr);
  // Longer than the 60 frames of the build timer, so a called-off scene that had entered after all
  // would be in the log.
  frames(70);
  EXPECT_EQ(Director::get().runningScene(), running);
  EXPECT_EQ(layerClass(), "PlayLayer");
  EXPECT_TRUE(log.empty()) << "the called-off scene never entered";
  EXPECT_EQ(Trace::get().ofKind("scene").size(), 1u);
}

TEST_F(ScenesTest, TheReplacedSceneIsTornDownWithoutStopSteps) {
  run();
  // Lasts 5 seconds, far beyond this test, so it is still running when the scene is replaced, and
  // a stop during the teardown would be counted.
  struct Voice : IntervalAction {
    explicit Voice(int* stops) : IntervalAction(5), stops_(stops) {}
    void stop() override { ++*stops_; }
    Action* clone() const override { return new Voice(stops_); }
    int* stops_;
  };
  int stops = 0, timerCalls = 0, touches = 0;
  Node* n = Node::create();
  layer->addChild(n);
  auto* voice = new Voice(&stops);
  voice->autorelease();
  n->runAction(voice);
  n->schedule(TimerKey::named("idle"), [&](float) { ++timerCalls; }, 0.1f);
  auto* l = SingleTouchListener::create();
  l->onBegan = [&](Touch&) { return ++touches > 0; };
  EventDispatcher::get().add(l, n);
  frames(10);
  int callsBefore = timerCalls;
  // With the node kept alive, its actions, timers and listeners cannot vanish merely by its
  // destruction; the teardown has to remove them.
  Retained<Node> keep(n);  // a global pointer that still holds the node
  Director::get().replaceScene(Noted<HubLayer>::scene(&log, "hub"));
  frames(30);
  // The action is gone from the node, but its stop() was never called. Code that relies on stop()
  // to clean up must not expect it when a scene is replaced.
  EXPECT_EQ(stops, 0);
  EXPECT_EQ(timerCalls, callsBefore);
  EXPECT_EQ(n->runningActionCount(), 0);
  EXPECT_TRUE(EventDispatcher::get().listenersFor(n).empty());
}

TEST_F(ScenesTest, AFadeEntersTheIncomingSceneAtOnceAndSwitchesInputOffUntilItFinishes) {
  run();
  Director::get().replaceScene(FadeTransition::create(0.1, Noted<TaskLayer>::scene(&log, "task")));
  frames(1);
  uint64_t started = frame();
  auto* t = dynamic_cast<FadeTransition*>(Director::get().runningScene());
  ASSERT_NE(t, nullptr) << "during a transition the running scene is the transition";
  EXPECT_TRUE(Director::get().isTransitionRunning());
  EXPECT_TRUE(t->incoming()->isRunning());
  EXPECT_TRUE(t->outgoing()->isRunning()) << "the outgoing scene runs until the finish";
  EXPECT_FALSE(EventDispatcher::get().isEnabled());
  EXPECT_EQ(log, Log{"task:enter@" + f(started)});
  // The fade of 0.1 s takes 6 frames. Three frames bring it to the middle, past half covered, and
  // three more finish it.
  frames(3);
  EXPECT_GT(t->fadeAmount(), 0.5f);
  frames(3);
  EXPECT_FALSE(Director::get().isTransitionRunning());
  EXPECT_EQ(layerClass(), "Noted<TaskLayer>");
  EXPECT_TRUE(EventDispatcher::get().isEnabled());
  frames(60);
  // Counted from the entry at the start of the fade, not from its end 6 frames later.
  EXPECT_EQ(log.back(), "task:ready@" + f(started + 60)) << "build timers count from the start";

  auto tr = Trace::get().ofKind("transition");
  ASSERT_EQ(tr.size(), 1u);
  EXPECT_EQ(tr[0].fields, (std::vector<std::string>{"fade", "0.1", "Noted<TaskLayer>"}));
}

// The frames a transition's steps fall on, counted from the frame it starts in: the 1.0 s fade
// swaps the two scenes at half time and finishes after 60 frames, the 0.1 s fade after 6, the
// 0.5 s wipe after 30 (no swap: the incoming scene shows from the start).
TEST_F(ScenesTest, TransitionsSwapAndFinishOnTheirFrames) {
  struct Case {
    const char* name;
    std::function<Scene*(Scene*)> make;
    int swapAfter;   // frames until the outgoing scene is hidden and the incoming one shown
    int finishAfter;
  };
  const Case cases[] = {
      {"fade 1.0 s", [](Scene* in) { return FadeTransition::create(1.0, in); }, 30, 60},
      {"fade 0.1 s", [](Scene* in) { return FadeTransition::create(0.1, in); }, 3, 6},
      {"wipe 0.5 s", [](Scene* in) { return WipeVerticalTransition::create(0.5, in); }, 0, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    run();
    // Holding both scenes lets the loop ask for their visibility after the finish, when the
    // director has let go of the old one.
    Retained<Scene> out(Director::get().runningScene());   // both outlive the transition here
    Retained<Scene> in(Noted<TaskLayer>::scene(&log, "task"));
    Director::get().replaceScene(c.make(in));
    frames(1);
    const uint64_t started = frame();
    int swapped = -1, finished = -1;
    // Each round looks before it runs a frame, so k is the number of frames since the start, with
    // 0 for the starting frame itself. The bound of 90 ends the loop if a transition never
    // finishes; finished then stays -1 and the check fails.
    for (int k = 0; k <= 90 && finished < 0; ++k) {
      if (swapped < 0 && in->isVisible() && !out->isVisible()) swapped = k;
      if (!Director::get().isTransitionRunning()) finished = k;
      if (finished < 0) frames(1);
    }
    // A swapAfter of 0 means that no swap is expected, and the visibility is then not checked.
    if (c.swapAfter > 0) {
      EXPECT_EQ(swapped, c.swapAfter);
    }
    EXPECT_EQ(finished, c.finishAfter);
    EXPECT_EQ(Director::get().runningScene(), in.get());
    auto shown = Trace::get().ofKind("scene");
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().frame, started + uint64_t(c.finishAfter));
  }
}

// The outgoing scene's layer hears once that its exit starts (when the fade begins), then exits at the
// fade's end.
TEST_F(ScenesTest, TheOutgoingSceneIsToldOnceThatItsExitStarts) {
  struct Leaving : Layer {
    Log* log = nullptr;
    void onExitTransitionDidStart() override {
      Layer::onExitTransitionDidStart();
      log->push_back("exit starts@" + f(Clock::frame()));
    }
    void onExit() override {
      Layer::onExit();
      log->push_back("exit@" + f(Clock::frame()));
    }
  };
  auto* leaving = new Leaving();
  leaving->init();
  leaving->autorelease();
  leaving->log = &log;
  auto* s = Scene::create();
  s->addChild(leaving);
  // Starts its own scene in place of run(), since the layer under test must be in the outgoing
  // scene.
  Director::get().runWithScene(s);
  frames(1);
  Director::get().replaceScene(FadeTransition::create(0.1, Noted<TaskLayer>::scene(&log, "task")));
  frames(1);
  uint64_t started = frame();
  frames(10);
  // The outgoing layer is told first, then the new one enters, both in the starting frame. The
  // exit comes 6 frames later, when the 0.1 s fade ends.
  EXPECT_EQ(log, (Log{"exit starts@" + f(started), "task:enter@" + f(started),
                      "exit@" + f(started + 6)}));
}

TEST_F(ScenesTest, RequestsDuringATransitionWaitForItsFinishUnlessTheOutgoingSceneMakesThem) {
  run();
  Node* dying = Node::create();
  layer->addChild(dying);
  Director::get().replaceScene(WipeVerticalTransition::create(0.5, Noted<HubLayer>::scene(&log, "hub")));
  frames(1);
  auto* t = dynamic_cast<Transition*>(Director::get().runningScene());
  ASSERT_NE(t, nullptr);
  // The outgoing scene's own code still runs during the wipe; its navigation is dropped.
  dying->runAction(call([&] { Director::get().replaceScene(Noted<TaskLayer>::scene(&log, "from dying")); }));
  // The incoming scene may navigate during the wipe, but its request is held until the finish and
  // not dropped.
  t->incoming()->mainLayer()->runAction(
      call([&] { Director::get().replaceScene(Noted<OtherTaskLayer>::scene(&log, "next")); }));
  frames(10);
  EXPECT_TRUE(Director::get().isTransitionRunning());
  EXPECT_EQ(Director::get().runningScene(), t);
  // Together with the 10 frames before, this goes past the 30 frames of the wipe.
  frames(25);
  EXPECT_EQ(layerClass(), "Noted<OtherTaskLayer>");
  for (auto& s : log) EXPECT_EQ(s.find("from dying"), std::string::npos) << s;
  int dropped = 0;
  for (const auto& e : Trace::get().ofKind("log"))
    if (e.details.find("outgoing scene") != std::string::npos) ++dropped;
  EXPECT_EQ(dropped, 1) << "the dropped request is logged";
  auto shown = Trace::get().ofKind("scene");
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(shown[shown.size() - 2].details, "Noted<HubLayer>");
  // The hub scene is still recorded as shown when the wipe ends, and the held request replaces it
  // in that same frame.
  EXPECT_EQ(shown.back().frame, shown[shown.size() - 2].frame) << "held, then applied at the finish";
}

TEST_F(ScenesTest, TheFirstSceneEntersInTheFirstFrameAndPauseStopsTheClock) {
  auto* s = Noted<HubLayer>::scene(&log, "hub");
  Director::get().runWithScene(s);
  // Starting a scene only marks it as pending; it becomes the running one in the first frame.
  EXPECT_EQ(Director::get().runningScene(), nullptr);
  EXPECT_EQ(Director::get().pendingScene(), s);
  frames(1);
  EXPECT_EQ(Director::get().runningScene(), s);
  Director::get().pause();
  double t = Clock::now();
  frames(120);
  // The time is compared exactly, as a paused clock must not advance by even a rounding step.
  EXPECT_EQ(Clock::now(), t);
  EXPECT_EQ(log, Log{"hub:enter@1"});
  Director::get().resume();
  frames(60);
  // Frames are still counted during the pause though time stands still: entered at 1, paused for
  // 120, then 60 frames for the timer make 181.
  EXPECT_EQ(log.back(), "hub:ready@181");
}

}  // namespace
}  // namespace core_test
