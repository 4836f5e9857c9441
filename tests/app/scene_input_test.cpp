// The kit's three input rules for level scenes: a cancel is a release, one finger carries one
// tool, and a navigation press stops the whole outgoing scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/action.h"
#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/input/input.h"
#include "engine/render/sprite.h"
#include "engine/ui/menu.h"
#include "kit/SceneFrame.h"
#include "kit/SceneInput.h"
#include "kit/SequenceActions.h"
#include "kit_fixture.h"

using namespace apptest;
using namespace eng;

namespace {

// A scene layer that notes what its handlers see: "began 0", "moved 1", "ended 0 @x,y".
// With a tool carried by the first finger that picks it (picks only at x < 100).
struct Notes {
  std::vector<std::string> log;
  void note(const std::string& what, const Touch& t, bool withPoint = false) {
    std::string line = what + " " + std::to_string(t.id);
    if (withPoint)
      line += " @" + std::to_string(int(t.location.x)) + "," + std::to_string(int(t.location.y));
    log.push_back(line);
  }
};

class Pad : public Layer {
 public:
  static Pad* create() { return makeObject<Pad>(); }
  bool init() override {
    input.install(this, SceneInput::Start::On);
    return true;
  }
  bool onTouchesBegan(Touch& t) {
    notes.note("began", t);
    if (input.carrier.busy()) return true;
    if (t.location.x < 100) input.carrier.take(t);
    return true;
  }
  void onTouchesMoved(Touch& t) { notes.note("moved", t); }
  void onTouchesEnded(Touch& t) { notes.note("ended", t, true); }
  void onKeyReleased(int) {}
  SceneInput input;
  Notes notes;
};

// The same with a cancel handler of its own.
class CancellingPad : public Pad {
 public:
  static CancellingPad* create() { return makeObject<CancellingPad>(); }
  bool init() override {
    input.install(this, SceneInput::Start::On);
    return true;
  }
  void onTouchesCancelled(Touch& t) { notes.note("cancelled", t, true); }
};

template <class P>
P* addPad(KitScene& k) {
  P* pad = P::create();
  k.layer->addChild(pad);
  return pad;
}

using Log = std::vector<std::string>;

}  // namespace

// --- cancel = release ---------------------------------------------------------------------------

TEST(CancelIsRelease, AHostCancelReleasesAtTheLastPointAndAClaimTheSceneEndedRunsNothing) {
  enum class Ender { Host, ListenerOff, DispatcherOff };
  struct Case {
    const char* name;
    bool ownCancelHandler;
    Ender ender;
    Log expected;
  };
  const Case cases[] = {
      {"host cancel, release handler", false, Ender::Host,
       {"began 0", "moved 0", "ended 0 @300,200"}},
      {"host cancel, cancel handler", true, Ender::Host,
       {"began 0", "moved 0", "cancelled 0 @300,200"}},
      {"touch listener switched off", false, Ender::ListenerOff, {"began 0", "moved 0"}},
      {"dispatcher switched off", true, Ender::DispatcherOff, {"began 0", "moved 0"}},
  };
  for (const Case& c : cases) {
    KitScene k;
    Pad* pad = c.ownCancelHandler ? addPad<CancellingPad>(k) : addPad<Pad>(k);
    k.driver.down({200, 200});
    k.driver.move({300, 200});
    switch (c.ender) {
      case Ender::Host: k.driver.cancel({900, 700}); break;   // the finger's last point wins
      case Ender::ListenerOff: pad->input.touchOff(); break;
      case Ender::DispatcherOff: EventDispatcher::get().setEnabled(false); break;
    }
    k.driver.frames(2);
    EXPECT_EQ(pad->notes.log, c.expected) << c.name;
  }
}

// Listeners a layer hangs itself take the same rule through cancelIsRelease.
TEST(CancelIsRelease, ListenersALayerHangsItselfReleaseAtTheLastPointToo) {
  for (bool hostCancel : {true, false}) {
    KitScene k;
    Log log;
    auto* one = SingleTouchListener::create();
    one->onBegan = [](Touch&) { return true; };
    cancelIsRelease(one, [&](Touch& t) {
      log.push_back("one " + std::to_string(int(t.location.x)));
    });
    auto* all = MultiTouchListener::create();
    cancelIsRelease(all, [&](std::vector<Touch*>& ts) {
      log.push_back("all " + std::to_string(ts.size()) + " " + std::to_string(int(ts[0]->location.x)));
    });
    EventDispatcher::get().add(one, k.layer);
    EventDispatcher::get().add(all, k.layer);
    k.driver.down({200, 200});
    k.driver.move({300, 200});
    if (hostCancel) k.driver.cancel({900, 700});
    else EventDispatcher::get().setEnabled(false);
    k.driver.frames(1);
    EXPECT_EQ(log, hostCancel ? (Log{"one 300", "all 1 300"}) : Log{}) << hostCancel;
    EventDispatcher::get().setEnabled(true);
  }
}

// --- one finger carries one tool ----------------------------------------------------------------

TEST(OneFingerOneTool, OtherFingersNeitherMoveNorDropTheCarriedTool) {
  KitScene k;
  Pad* pad = addPad<Pad>(k);
  k.driver.down({50, 50}, 0);        // picks the tool
  k.driver.down({500, 50}, 1);       // another finger: began still reaches navigation
  k.driver.down({60, 60}, 2);        // and cannot pick a second tool
  k.driver.move({510, 60}, 1);
  k.driver.up({510, 60}, 1);
  k.driver.cancel({60, 60}, 2);
  k.driver.move({70, 70}, 0);
  EXPECT_TRUE(pad->input.carrier.busy());
  k.driver.up({80, 80}, 0);
  EXPECT_FALSE(pad->input.carrier.busy()) << "the carrying finger's release puts the tool down";
  EXPECT_EQ(pad->notes.log, (Log{"began 0", "began 1", "began 2", "moved 0", "ended 0 @80,80"}));

  // Nothing carried: every finger is the scene's again.
  pad->notes.log.clear();
  k.driver.down({500, 50}, 1);
  k.driver.up({500, 50}, 1);
  EXPECT_EQ(pad->notes.log, (Log{"began 1", "ended 1 @500,50"}));
}

TEST(OneFingerOneTool, TheToolIsPutDownByACancelByTouchGoingOffAndByTheScene) {
  enum class PutDown { Cancel, TouchOff, DispatcherOff, Drop };
  for (PutDown how : {PutDown::Cancel, PutDown::TouchOff, PutDown::DispatcherOff, PutDown::Drop}) {
    KitScene k;
    Pad* pad = addPad<Pad>(k);
    k.driver.down({50, 50}, 0);
    ASSERT_TRUE(pad->input.carrier.busy());
    switch (how) {
      case PutDown::Cancel: k.driver.cancel({50, 50}, 0); break;
      case PutDown::TouchOff:
        pad->input.touchOff();
        pad->input.touchOn();
        break;
      case PutDown::DispatcherOff:
        EventDispatcher::get().setEnabled(false);
        EventDispatcher::get().setEnabled(true);
        break;
      case PutDown::Drop: pad->input.carrier.drop(); break;
    }
    EXPECT_FALSE(pad->input.carrier.busy()) << static_cast<int>(how);
    pad->notes.log.clear();
    k.driver.down({40, 40}, 3);
    EXPECT_TRUE(pad->input.carrier.carries(Touch{3})) << "a new finger can pick again";
  }
}

// --- the navigation press -----------------------------------------------------------------------

// A scene with steps on several nodes: a voice queued on a child, a looped sound in a sequence
// on a grandchild, a pending one-shot on a child layer, and a chain arrow. A button's press plays
// its sound; a back key that leaves stops the same and stays silent.
TEST(NavigationPress, StopsEveryStepOfTheSceneItsSoundsAndItsMenus) {
  for (PressSound sound : {PressSound::Tap, PressSound::Silent}) {
    KitScene k;
    Pad* pad = addPad<Pad>(k);
    Audio::get().playMusic("level screen.mp3");
    auto* girl = Sprite::create();
    pad->addChild(girl);
    girl->runAction(sequence({delay(0.5), SoundAction::create("Happy.mp3", 1.0f, 0)}));
    auto* tap = Sprite::create();
    girl->addChild(tap);
    tap->runAction(sequence({delay(0.2), SoundAction::create("Shower.mp3", 10.0f, 1)}));
    auto* tick = Layer::create();
    pad->addChild(tick);
    tick->scheduleOnce(TimerKey::named("tick"), [](float) { Audio::get().play("VERY GOOD .mp3"); }, 0.3f);
    int arrowPresses = 0;
    addChainArrow(pad, "Setting_SubNext.png", {900, 600}, 10, [&] { ++arrowPresses; });
    uint32_t loop = Audio::get().play("aquarium sound1.mp3", true);

    k.driver.clearEvents();
    stopForPress(pad, pad->input, sound);
    EXPECT_FALSE(Audio::get().isPlaying(loop));
    k.driver.tap({900, 600});
    k.driver.advance(2.0);
    const std::vector<std::string> heard =
        sound == PressSound::Tap ? std::vector<std::string>{"Other button.mp3"} : std::vector<std::string>{};
    EXPECT_EQ(k.driver.soundsPlayed(), heard);
    EXPECT_EQ(arrowPresses, 0) << "an arrow after the press does nothing";
    EXPECT_EQ(Audio::get().music(), "level screen.mp3");
    for (Node* n : {static_cast<Node*>(pad), static_cast<Node*>(girl), static_cast<Node*>(tap),
                    static_cast<Node*>(tick)})
      EXPECT_EQ(n->runningActionCount(), 0);
    EXPECT_FALSE(pad->input.touch->isEnabled());
    EXPECT_FALSE(pad->input.key->isEnabled());
  }
}
