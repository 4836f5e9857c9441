// Timers as scenes use them: restarts, next-tick waits, catch-ups within a frame, same-frame
// order, self-rescheduling, unschedule-all, and waiting off the running tree.
#include <cmath>
#include <functional>
#include <utility>

#include "core_fixture.h"
#include "engine/actions/action.h"
#include "engine/schedule/scheduler.h"

namespace core_test {
namespace {

using eng::TimerKey;

class SchedulerTest : public CoreTest {
 protected:
  // A one-shot that notes the frame it fires in.
  void once(eng::Node* n, const std::string& name, float delay) {
    n->scheduleOnce(TimerKey::named(name), [this, name](float) {
      log.push_back(name + "@" + std::to_string(frame()));
    }, delay);
  }
  std::string at(const std::string& name, uint64_t f) { return name + "@" + std::to_string(f); }
};

TEST_F(SchedulerTest, ReschedulingAPendingOneShotRestartsItsWait) {
  run();
  uint64_t f0 = frame();
  once(layer, "touchOn", 2.0f);
  frames(60);  // halfway through, the scene asks again
  once(layer, "touchOn", 2.0f);
  EXPECT_EQ(eng::Scheduler::get().timers(layer).size(), 1u) << "never a second entry";
  frames(120);
  EXPECT_EQ(log, std::vector<std::string>{at("touchOn", f0 + 180)});
}

TEST_F(SchedulerTest, DelayZeroFiresOnTheNextTick) {
  run();
  // From outside a frame (like a build in phase 5): the next frame.
  uint64_t f0 = frame();
  once(layer, "fromBuild", 0);
  frames(1);
  ASSERT_EQ(log, std::vector<std::string>{at("fromBuild", f0 + 1)});

  // From a call-back in the timer phase: the next frame, never the same one.
  log.clear();
  layer->scheduleOnce(TimerKey::named("outer"), [this](float) { once(layer, "inner", 0); }, 0);
  frames(1);
  uint64_t outerFrame = frame();
  frames(1);
  EXPECT_EQ(log, std::vector<std::string>{at("inner", outerFrame + 1)});

  // From a touch handler: the same frame's timer phase.
  log.clear();
  auto* l = eng::SingleTouchListener::create();
  l->onBegan = [this](eng::Touch&) {
    once(layer, "fromTouch", 0);
    return true;
  };
  eng::EventDispatcher::get().add(l, layer);
  touchNow(eng::TouchPhase::Began, {100, 100});
  EXPECT_EQ(log, std::vector<std::string>{at("fromTouch", frame())});
}

// The time work counts from depends on where it was made: in the posted work and the input phase
// of frame k it counts from the previous frame's time (a 0.5 s wait ends at k + 29, a zero
// delay fires in k's own timer phase); in the timer, action and draw phases, from k's time (k +
// 30, and k + 1).
TEST_F(SchedulerTest, WorkCountsFromTheTimeOfThePhaseThatMadeIt) {
  struct Ticker : eng::Node {
    std::function<void()> once;
    void update(float) override {
      if (auto fn = std::exchange(once, nullptr)) fn();
    }
  };
  struct Entering : eng::Layer {
    std::function<void()> onEntered;
    void onEnter() override {
      eng::Layer::onEnter();
      if (onEntered) onEntered();
    }
  };
  enum class Origin { Posted, Touch, Update, Timer, Action, Enter };
  struct Case {
    const char* name;
    Origin origin;
    bool countsFromThePreviousFrame;
  };
  const Case cases[] = {
      {"posted work", Origin::Posted, true},     {"touch handler", Origin::Touch, true},
      {"per-frame update", Origin::Update, false}, {"timer", Origin::Timer, false},
      {"action", Origin::Action, false},          {"enter", Origin::Enter, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    run();
    log.clear();
    uint64_t made = 0;
    eng::Node* host = nullptr;
    // A 0.5 s timer, a zero-delay timer and a 0.5 s wait in an action, made at once.
    auto makeWork = [&] {
      made = frame();
      once(host, "wait", 0.5f);
      once(host, "zero", 0);
      host->runAction(eng::sequence({eng::delay(0.5), eng::call([this] {
                                       log.push_back("action@" + std::to_string(frame()));
                                     })}));
    };
    host = layer;
    switch (c.origin) {
      case Origin::Posted:
        eng::Director::get().post(makeWork);
        frames(1);
        break;
      case Origin::Touch: {
        auto* l = eng::SingleTouchListener::create();
        l->onBegan = [&](eng::Touch&) {
          makeWork();
          return true;
        };
        eng::EventDispatcher::get().add(l, layer);
        touchNow(eng::TouchPhase::Began, {100, 100});
        break;
      }
      case Origin::Update: {
        auto* t = new Ticker();
        t->autorelease();
        t->once = makeWork;
        layer->addChild(t);
        t->scheduleUpdate();
        frames(1);
        break;
      }
      case Origin::Timer:
        layer->scheduleOnce(TimerKey::named("maker"), [&](float) { makeWork(); }, 0.1f);
        frames(6);
        break;
      case Origin::Action:
        layer->runAction(eng::sequence({eng::delay(0.1), eng::call(makeWork)}));
        frames(6);
        break;
      case Origin::Enter: {
        auto* scene = eng::Scene::create();
        auto* l = new Entering();
        l->init();
        l->autorelease();
        l->onEntered = [&, l] {
          host = l;
          makeWork();
        };
        scene->addChild(l);
        eng::Director::get().replaceScene(scene);
        frames(1);
        break;
      }
    }
    ASSERT_GT(made, 0u);
    frames(40);
    uint64_t base = c.countsFromThePreviousFrame ? made - 1 : made;
    EXPECT_EQ(log, (std::vector<std::string>{at("zero", base + 1), at("wait", base + 30),
                                             at("action", base + 30)}));
  }
}

TEST_F(SchedulerTest, RepeatingTimersFireAsOftenAsTheyAreDueWithinAFrame) {
  struct Case {
    float interval;
    int frames;
    int calls;
  };
  // 0.005 s fires three or four times a frame; 0.02 s at most once and sometimes not (its 62nd
  // call falls at 1.24 s); interval 0 once per frame.
  const Case cases[] = {{0.005f, 60, 200}, {0.02f, 74, 61}, {0.02f, 75, 62}, {0.02f, 108, 90},
                        {0.0f, 10, 10},    {0.1f, 59, 9},   {0.1f, 60, 10}};
  for (const Case& c : cases) {
    SetUp();
    run();
    int calls = 0, maxPerFrame = 0, thisFrame = 0;
    uint64_t last = 0;
    std::vector<float> dts;
    layer->schedule(TimerKey::named("tick"), [&](float dt) {
      if (frame() != last) thisFrame = 0;
      last = frame();
      maxPerFrame = std::max(maxPerFrame, ++thisFrame);
      ++calls;
      dts.push_back(dt);
    }, c.interval);
    frames(c.frames);
    EXPECT_EQ(calls, c.calls) << "interval " << c.interval << " after " << c.frames << " frames";
    if (c.interval >= 0.02f) {
      EXPECT_LE(maxPerFrame, 1);
    }
    for (float dt : dts) {
      EXPECT_FLOAT_EQ(dt, c.interval > 0 ? c.interval : float(eng::Clock::kFrameStep))
          << "each call gets the interval";
    }
  }
}

TEST_F(SchedulerTest, RepeatCountMeansThatManyExtraCalls) {
  run();
  int calls = 0;
  layer->schedule(TimerKey::named("blink"), [&](float) { ++calls; }, 0.1f, 2, 0.5f);
  frames(29);
  EXPECT_EQ(calls, 0) << "the first call waits for the delay";
  frames(1);
  EXPECT_EQ(calls, 1);
  frames(60);
  EXPECT_EQ(calls, 3);
  EXPECT_FALSE(layer->isScheduled(TimerKey::named("blink")));
}

TEST_F(SchedulerTest, SameFrameOrderIsUpdatesThenDueTimeThenSchedulingOrder) {
  run();
  struct Ticker : eng::Node {
    std::vector<std::string>* log = nullptr;
    void update(float) override { log->push_back("update"); }
  };
  auto* t = new Ticker();
  t->log = &log;
  t->autorelease();
  layer->addChild(t);
  // All of these fall in the same frame (30.3 and 30.6 frames away round up to 31).
  once(layer, "late", 0.51f);
  once(layer, "early", 0.505f);
  once(t, "earlyToo", 0.505f);
  once(layer, "renewed", 0.505f);
  once(layer, "early", 0.505f);  // asked again: its tie-break place is renewed
  layer->runAction(eng::sequence({eng::delay(0.505), eng::call([this] { log.push_back("action"); })}));
  frames(30);
  log.clear();
  t->scheduleUpdate();
  t->scheduleUpdate();  // asking while on changes nothing
  frames(1);
  std::vector<std::string> names;
  for (auto& s : log) names.push_back(s.substr(0, s.find('@')));
  EXPECT_EQ(names, (std::vector<std::string>{"update", "earlyToo", "renewed", "early", "late",
                                             "action"}));
}

TEST_F(SchedulerTest, AOneShotReschedulingItselfInItsCallSurvives) {
  run();
  int calls = 0;
  std::function<void(float)> again = [&](float) {
    ++calls;
    layer->scheduleOnce(TimerKey::named("setTouchOn"), again, 0.1f);
  };
  layer->scheduleOnce(TimerKey::named("setTouchOn"), again, 0.1f);
  frames(61);
  EXPECT_EQ(calls, 10);
  EXPECT_TRUE(layer->isScheduled(TimerKey::named("setTouchOn")));
}

TEST_F(SchedulerTest, UnschedulingOrReschedulingInsideTheCallDropsTheFramesCatchUps) {
  struct Case {
    const char* name;
    bool reschedule;
    int callsAfterFiveFrames;
  };
  // 0.004 s would fire four times a frame; the second call changes the timer.
  const Case cases[] = {{"unscheduled", false, 2}, {"rescheduled every 0.05 s", true, 3}};
  for (const Case& c : cases) {
    SetUp();
    run();
    int calls = 0;
    std::function<void(float)> fn = [&](float) {
      if (++calls != 2) return;
      if (c.reschedule) layer->schedule(TimerKey::named("count"), fn, 0.05f);
      else layer->unschedule(TimerKey::named("count"));
    };
    layer->schedule(TimerKey::named("count"), fn, 0.004f);
    frames(5);
    EXPECT_EQ(calls, c.callsAfterFiveFrames) << c.name;
  }
}

TEST_F(SchedulerTest, UnscheduleAllLeavesActionsAndChildrenAlone) {
  run();
  struct Counter : eng::Node {
    int updates = 0;
    void update(float) override { ++updates; }
  };
  auto* n = new Counter();
  n->autorelease();
  layer->addChild(n);
  eng::Node* burst = eng::Node::create();  // like a particle set-up's pending burst
  n->addChild(burst);
  once(n, "own", 0.1f);
  once(burst, "pendingBurst", 0.1f);
  n->scheduleUpdate();
  n->runAction(eng::moveTo(0.2, {100, 0}));
  n->unscheduleAll();
  frames(13);
  EXPECT_EQ(n->updates, 0);
  EXPECT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].substr(0, 12), "pendingBurst");
  EXPECT_EQ(n->position(), eng::Vec2(100, 0)) << "the action still ran";
}

TEST_F(SchedulerTest, TimersOffTheRunningTreeWaitWithTheirRemainingTime) {
  run();
  eng::Retained<eng::Node> n(eng::Node::create());  // kept by the scene's code, not on the tree
  once(n, "fromEnter", 1.0f);
  frames(30);  // built, not yet added: nothing counts
  uint64_t entered = frame();
  layer->addChild(n);
  frames(30);
  n->removeFromParent(false);  // parked with half its wait left
  frames(100);
  EXPECT_TRUE(log.empty());
  layer->addChild(n);
  uint64_t back = frame();
  frames(30);
  EXPECT_EQ(log, std::vector<std::string>{at("fromEnter", back + 30)});
  EXPECT_EQ(back - entered, 130u);
}

}  // namespace
}  // namespace core_test
