// Actions as scenes use them: when stop steps run, stopping a sequence from inside its own
// call-back, instant and negative durations, repeat counts, easings and concurrent writers.
#include <cmath>
#include <functional>

#include "core_fixture.h"
#include "engine/actions/action.h"

namespace core_test {
namespace {

using namespace eng;

// A timed step that notes its start and stop steps (like a voice line that ends at its stop).
class Probe : public IntervalAction {
 public:
  Probe(double d, std::vector<std::string>* log, std::string name)
      : IntervalAction(d), log_(log), name_(std::move(name)) {}
  static Probe* make(double d, std::vector<std::string>* log, const std::string& name) {
    auto* p = new Probe(d, log, name);
    p->autorelease();
    return p;
  }
  void start(Node* t) override {
    Action::start(t);
    log_->push_back(name_ + ":start");
  }
  void stop() override { log_->push_back(name_ + ":stop"); }
  Action* clone() const override { return make(duration_, log_, name_); }

 private:
  std::vector<std::string>* log_;
  std::string name_;
};

using Log = std::vector<std::string>;

class ActionsTest : public CoreTest {
 protected:
  Node* node() {
    Node* n = Node::create();
    layer->addChild(n);
    return n;
  }
  Action* mark(const std::string& s) {
    return call([this, s] { log.push_back(s); });
  }
};

TEST_F(ActionsTest, StopStepsRunOnFinishAndSingleStopsButNotOnStopAllOrCleanup) {
  struct Case {
    const char* name;
    std::function<void(Node*, Action*)> stopHow;  // after 0.2 s of a 1 s voice
    Log expected;
  };
  const Case cases[] = {
      {"finishes", [](Node*, Action*) {}, {"voice:start", "voice:stop"}},
      {"stopAction", [](Node* n, Action* a) { n->stopAction(a); }, {"voice:start", "voice:stop"}},
      {"stopActionByTag", [](Node* n, Action*) { n->stopActionByTag(7); },
       {"voice:start", "voice:stop"}},
      {"stopAllActions", [](Node* n, Action*) { n->stopAllActions(); }, {"voice:start"}},
      {"removed with cleanup", [](Node* n, Action*) { n->removeFromParent(true); },
       {"voice:start"}},
      {"scene teardown", [](Node*, Action*) { eng::Director::get().replaceScene(Scene::create()); },
       {"voice:start"}},
  };
  for (const Case& c : cases) {
    SetUp();
    run();
    log.clear();
    Node* n = node();
    // The holding sequence forwards a single stop to its running step.
    Action* a = n->runAction(sequence({Probe::make(1.0, &log, "voice"), delay(0.5)}));
    a->setTag(7);
    frames(12);
    c.stopHow(n, a);
    frames(120);
    EXPECT_EQ(log, c.expected) << c.name;
  }
}

TEST_F(ActionsTest, RepeatRunsTheStopStepAtEveryIterationEnd) {
  run();
  Node* n = node();
  n->runAction(repeat(Probe::make(0.25, &log, "voice"), 3));
  frames(60);
  EXPECT_EQ(log, (Log{"voice:start", "voice:stop", "voice:start", "voice:stop", "voice:start",
                      "voice:stop"}));
  EXPECT_EQ(n->runningActionCount(), 0);
}

// The kitchen's drop sequence stops the node's actions in its first call-back; the steps that
// begin at that same instant still run (the enable flag, the praise voice's start), the rest and
// every stop step do not.
TEST_F(ActionsTest, StopFromInsideItsOwnSequenceFinishesOnlyThatInstant) {
  struct Case {
    const char* name;
    std::function<void(Node*)> stop;
  };
  const Case cases[] = {
      {"stopAllActions", [](Node* n) { n->stopAllActions(); }},
      {"removed with cleanup", [](Node* n) { n->removeFromParent(true); }},
      {"parent removed with cleanup", [](Node* n) { n->parent()->removeFromParent(true); }},
  };
  for (const Case& c : cases) {
    SetUp();
    run();
    log.clear();
    Node* holder = node();
    Retained<Node> keep(Node::create());
    Node* n = keep;
    holder->addChild(n);
    n->runAction(sequence({call([&, n] {
                             c.stop(n);
                             log.push_back("stopped");
                             n->runAction(call([this] { log.push_back("afterwards"); }));
                           }),
                           mark("objectEnable"), Probe::make(0.5, &log, "praise"), mark("never"),
                           Probe::make(0.5, &log, "neither")}));
    frames(1);
    EXPECT_EQ(log, (Log{"stopped", "objectEnable", "praise:start"})) << c.name;
    frames(60);
    if (n->isRunning()) {
      EXPECT_EQ(log.back(), "afterwards") << c.name << ": an action run in the call-back survives";
    } else {
      EXPECT_EQ(log.size(), 3u) << c.name;
    }
  }
}

// The same rule wherever the stopping call-back sits: after timed steps, in a sequence nested in
// another, or inside a repeat. What begins at that instant still begins; nothing after it runs,
// no stop step runs, and the repeat never starts another round.
TEST_F(ActionsTest, StopFromInsideHoldsMidSequenceNestedAndInsideARepeat) {
  struct Case {
    const char* name;
    std::function<Action*(Action* stop)> build;
    Log heard;
  };
  const Case cases[] = {
      {"mid-sequence",
       [this](Action* stop) {
         return sequence({Probe::make(0.2, &log, "first"), stop, mark("objectEnable"),
                          Probe::make(0.5, &log, "praise"), mark("never")});
       },
       {"first:start", "first:stop", "stopped", "objectEnable", "praise:start"}},
      // The stop falls between two frames: the steps due up to the frame's time after it stay cut.
      {"nested",
       [this](Action* stop) {
         return sequence({delay(0.19), sequence({stop, mark("inner")}), mark("outer"),
                          delay(0.001), mark("never")});
       },
       {"stopped", "inner", "outer"}},
      {"inside a repeat",
       [this](Action* stop) {
         return repeat(sequence({delay(0.2), stop, mark("same instant"),
                                 Probe::make(0.5, &log, "praise")}),
                       3);
       },
       {"stopped", "same instant", "praise:start"}},
      {"inside a repeat of rounds shorter than a frame",
       [this](Action* stop) { return repeat(sequence({stop, mark("same instant"), delay(0.005)}), 5); },
       {"stopped", "same instant"}},
      {"inside a repeat forever",
       [this](Action* stop) {
         return repeatForever(sequence({Probe::make(0.2, &log, "round"), stop, mark("same instant")}));
       },
       {"round:start", "round:stop", "stopped", "same instant"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    run();
    log.clear();
    Node* n = node();
    n->runAction(c.build(call([this, n] {
      n->stopAllActions();
      log.push_back("stopped");
    })));
    frames(120);
    EXPECT_EQ(log, c.heard);
    EXPECT_EQ(n->runningActionCount(), 0);
  }
}

// A single stop (by object or tag) reaches the running voice through every composite: a spawn's
// unfinished branches, an easing's inner action, the current round of an endless repeat.
// Stop-all reaches none of them.
TEST_F(ActionsTest, StopStepsAreForwardedThroughSpawnEasingAndRepeatForever) {
  struct Case {
    const char* name;
    std::function<Action*()> build;
    int stopAfterFrames;
    Log stopped, stoppedAll;
  };
  const Case cases[] = {
      {"spawn",
       [this] {
         return spawn({Probe::make(1, &log, "long"), Probe::make(0.1, &log, "short"),
                       Probe::make(0.8, &log, "other")});
       },
       12, {"long:start", "short:start", "other:start", "short:stop", "long:stop", "other:stop"},
       {"long:start", "short:start", "other:start", "short:stop"}},
      {"easing", [this] { return ease(Ease::SineInOut, Probe::make(1, &log, "voice")); }, 12,
       {"voice:start", "voice:stop"}, {"voice:start"}},
      {"repeat forever, second round",
       [this] { return repeatForever(Probe::make(0.5, &log, "voice")); }, 42,
       {"voice:start", "voice:stop", "voice:start", "voice:stop"},
       {"voice:start", "voice:stop", "voice:start"}},
      {"repeat forever of a sequence",
       [this] { return repeatForever(sequence({delay(0.1), Probe::make(1, &log, "voice")})); }, 30,
       {"voice:start", "voice:stop"}, {"voice:start"}},
  };
  for (const Case& c : cases) {
    for (bool all : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (all ? ", stop all" : ", stop by tag"));
      SetUp();
      run();
      log.clear();
      Node* n = node();
      n->runAction(c.build())->setTag(3);
      frames(c.stopAfterFrames);
      if (all)
        n->stopAllActions();
      else
        n->stopActionByTag(3);
      frames(120);
      EXPECT_EQ(log, all ? c.stoppedAll : c.stopped);
    }
  }
}

// The same rule when the call-back sits in one branch of a spawn: the other branches got their
// start at that instant and are gone with it; a slide beside the call does not move a frame.
TEST_F(ActionsTest, StopFromInsideASpawnLeavesTheOtherBranchesAtTheirStart) {
  run();
  Node* n = node();
  n->setPosition(100, 100);
  n->runAction(spawn({sequence({call([&] { n->stopAllActions(); }), delay(0.1), mark("never")}),
                      moveBy(1, {120, 0}), Probe::make(0.5, &log, "voice")}));
  frames(90);
  EXPECT_EQ(log, Log{"voice:start"}) << "started, never stopped";
  EXPECT_EQ(n->position(), Vec2(100, 100));
  EXPECT_EQ(n->runningActionCount(), 0);
}

TEST_F(ActionsTest, ZeroAndNegativeDurationsCompleteAtTheFirstUpdateNeverInsideRunAction) {
  const double durations[] = {0, -0.5, (505 - 700.0) * 6 / 378, 0.0001, 0.01};
  for (double d : durations) {
    SetUp();
    run();
    log.clear();
    Node* n = node();
    n->runAction(moveTo(d, {300, 200}));
    n->runAction(fadeTo(d, 0));
    n->runAction(sequence({delay(d), mark("called")}));
    EXPECT_EQ(n->position(), Vec2(0, 0)) << d;
    EXPECT_EQ(n->runningActionCount(), 3) << "a zero-length move counts until stepped";
    EXPECT_TRUE(log.empty());
    frames(1);
    EXPECT_EQ(n->position(), Vec2(300, 200)) << d;
    EXPECT_EQ(n->opacity(), 0) << d;
    EXPECT_EQ(log, Log{"called"}) << d;
    EXPECT_EQ(n->runningActionCount(), 0) << d;
  }
}

TEST_F(ActionsTest, RepeatCountsAreUnsignedAndLongRepeatsKeepExactBoundaries) {
  run();
  Node* zero = node();
  zero->runAction(repeat(mark("inner"), 0));
  frames(1);
  EXPECT_TRUE(log.empty()) << "Repeat(0) never starts its inner action";
  EXPECT_EQ(zero->runningActionCount(), 0);

  // -1 as a count is 4 294 967 295: effectively endless.
  int ticks = 0;
  Node* endless = node();
  endless->runAction(repeat(sequence({delay(0.5), call([&] { ++ticks; })}), uint32_t(-1)));
  // 5·10^8 iterations of 1.4 s: the time base neither stalls nor jitters.
  int blinks = 0;
  std::vector<uint64_t> blinkFrames;
  Node* blinker = node();
  blinker->runAction(repeat(sequence({delay(1.4), call([&] {
                                         ++blinks;
                                         blinkFrames.push_back(frame());
                                       })}),
                            500000000u));
  uint64_t f0 = frame();
  frames(60 * 14);
  EXPECT_EQ(ticks, 28);
  EXPECT_EQ(blinks, 10);
  for (size_t i = 0; i < blinkFrames.size(); ++i)
    EXPECT_EQ(blinkFrames[i] - f0, uint64_t(std::llround((i + 1) * 1.4 * 60))) << i;
  EXPECT_EQ(endless->runningActionCount(), 1);

  // An endless repeat of a zero-length step runs one iteration per frame.
  int perFrame = 0;
  node()->runAction(repeatForever(call([&] { ++perFrame; })));
  frames(5);
  EXPECT_EQ(perFrame, 5);
}

TEST_F(ActionsTest, EasingsStartAtZeroEndAtOneAndEasedActionsEndOnTarget) {
  const Ease curves[] = {Ease::BackIn,     Ease::BackOut,      Ease::BackInOut, Ease::ElasticIn,
                         Ease::ElasticOut, Ease::ElasticInOut, Ease::BounceIn,  Ease::BounceOut,
                         Ease::SineIn,     Ease::SineOut,      Ease::SineInOut, Ease::ExponentialIn,
                         Ease::ExponentialOut, Ease::ExponentialInOut, Ease::QuadIn, Ease::QuadOut};
  for (Ease c : curves) {
    EXPECT_EQ(easeValue(c, 0), 0.0f) << int(c);
    EXPECT_EQ(easeValue(c, 1), 1.0f) << int(c);
  }
  EXPECT_GT(easeValue(Ease::BackOut, 0.7f), 1.0f) << "back-out overshoots";
  EXPECT_LT(easeValue(Ease::BackIn, 0.2f), 0.0f) << "back-in pulls back first";
  EXPECT_NEAR(easeValue(Ease::SineOut, 0.5f), std::sin(3.14159265f / 4), 1e-6);

  run();
  for (Ease c : curves) {
    Node* n = node();
    n->setPosition(10, 10);
    n->runAction(ease(c, moveTo(0.5, {200, 300})));
    Node* s = node();  // a whole sequence eased
    s->runAction(ease(c, sequence({moveTo(0.25, {50, 0}), moveBy(0.25, {50, 100})})));
    frames(31);
    EXPECT_EQ(n->position(), Vec2(200, 300)) << int(c);
    EXPECT_EQ(s->position(), Vec2(100, 100)) << int(c);
  }
}

TEST_F(ActionsTest, ConcurrentActionsRelativeOnesStackAndTheLaterAbsoluteWriterWins) {
  run();
  Node* tray = node();
  for (int i = 0; i < 5; ++i) tray->runAction(moveBy(0.5, {512, 0}));
  Node* fish = node();
  fish->runAction(moveTo(1.0, {100, 0}));
  fish->runAction(moveTo(1.0, {0, 100}));  // started later: its value is what shows
  fish->runAction(rotateBy(0.5, 90));
  fish->runAction(rotateBy(0.5, 90));
  frames(30);
  EXPECT_EQ(tray->position(), Vec2(2560, 0));
  EXPECT_FLOAT_EQ(fish->rotation(), 180);
  frames(30);
  EXPECT_EQ(fish->position(), Vec2(0, 100));

  // A direct set during a relative move is kept: the move adds its remaining path to it.
  Node* n = node();
  n->runAction(moveBy(1.0, {60, 0}));
  frames(30);
  n->setPositionY(40);
  frames(30);
  EXPECT_EQ(n->position(), Vec2(60, 40));
}

// Relative actions end exactly on start + offset even where a frame's share is below a float's
// step (at 10^6 a 60th of 0.1 is lost in float sums), and they stack with each other: a jump and
// a move together land on the sum of their offsets.
TEST_F(ActionsTest, RelativeActionsEndExactlyAtLargeValuesAndStackWithAJump) {
  run();
  Node* far = node();
  far->setPosition(1e6f, -1e6f);
  far->setRotation(1e5f);
  far->runAction(moveBy(1.0, {0.1f, 64}));
  far->runAction(rotateBy(1.0, 33.3f));
  frames(60);
  EXPECT_EQ(far->position(), Vec2(1e6f + 0.1f, -1e6f + 64));
  EXPECT_EQ(far->rotation(), 1e5f + 33.3f);

  Node* fish = node();
  fish->setPosition(200, 100);
  fish->runAction(jumpBy(1.0, {100, 0}, 40, 2));
  fish->runAction(moveBy(1.0, {0, 300}));
  frames(15);   // the top of the first hop, a quarter of the way up
  EXPECT_NEAR(fish->position().x, 225, 1e-3);
  EXPECT_NEAR(fish->position().y, 100 + 40 + 75, 1e-3);
  frames(45);
  EXPECT_EQ(fish->position(), Vec2(300, 400));
}

TEST_F(ActionsTest, RotateToTakesTheShortestTurnAndEndsOnTheTargetValue) {
  struct Case {
    float from, to, halfway;
  };
  const Case cases[] = {{0, 720, 720}, {-260, 0, 50}, {-100, -180, -140}, {350, 10, 0},
                        {0, 180, 90}, {0, -180, -270}};
  run();
  for (const Case& c : cases) {
    Node* n = node();
    n->setRotation(c.from);
    n->runAction(rotateTo(1.0, c.to));
    frames(30);
    EXPECT_NEAR(n->rotation(), c.halfway, 1e-3) << c.from << " -> " << c.to;
    frames(30);
    EXPECT_EQ(n->rotation(), c.to) << c.from << " -> " << c.to;
  }
}

TEST_F(ActionsTest, FadesWriteTruncatedBytesAndEndExactlyOnTheTarget) {
  run();
  Node* n = node();
  n->setOpacity(150);
  n->runAction(fadeTo(1.0, 254));
  frames(30);
  EXPECT_EQ(n->opacity(), 202);  // trunc(150 + 104 * 0.5)
  frames(30);
  EXPECT_EQ(n->opacity(), 254);

  Node* m = node();
  m->setOpacity(100);
  m->runAction(fadeIn(0.5));
  Node* o = node();
  o->setOpacity(100);
  o->runAction(fadeOut(0.5));
  frames(30);
  EXPECT_EQ(m->opacity(), 255);
  EXPECT_EQ(o->opacity(), 0);
  m->setOpacity(uint8_t(300));  // setters take the byte as given
  EXPECT_EQ(m->opacity(), 44);
}

TEST_F(ActionsTest, JumpsHopAndLandOnTheirOffset) {
  run();
  Node* n = node();
  n->runAction(jumpBy(1.0, {100, 0}, 40, 2));
  frames(15);  // a quarter: the top of the first hop
  EXPECT_NEAR(n->position().x, 25, 1e-3);
  EXPECT_NEAR(n->position().y, 40, 1e-3);
  frames(45);
  EXPECT_EQ(n->position(), Vec2(100, 0));
}

TEST_F(ActionsTest, RunningActionCountCountsTopLevelActionsUntilTheyFinish) {
  run();
  Node* n = node();
  n->runAction(repeatForever(sequence({delay(0.1), delay(0.1)})));
  n->runAction(sequence({delay(0.5), show()}));
  n->runAction(spawn({scaleTo(0.25, 0), fadeOut(0.5)}));
  EXPECT_EQ(n->runningActionCount(), 3);
  frames(31);
  EXPECT_EQ(n->runningActionCount(), 1);
  ASSERT_EQ(n->runningActions().size(), 1u);
  EXPECT_EQ(n->runningActions()[0]->describe(), "RepeatForever");
  EXPECT_EQ(n->scale(), 0);
  n->stopAllActions();
  EXPECT_EQ(n->runningActionCount(), 0);
}

TEST_F(ActionsTest, ActionsWaitUntilTheirNodeEntersTheRunningTree) {
  run();
  Retained<Node> n(Node::create());
  n->runAction(moveTo(1.0, {120, 0}));
  frames(90);
  EXPECT_EQ(n->position(), Vec2(0, 0));
  layer->addChild(n);
  frames(30);
  EXPECT_NEAR(n->position().x, 60, 1e-3);
  n->removeFromParent(false);
  frames(90);
  layer->addChild(n);
  frames(30);
  EXPECT_EQ(n->position(), Vec2(120, 0));
}

}  // namespace
}  // namespace core_test
