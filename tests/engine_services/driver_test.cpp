// The headless driver itself: touches reach a layer at the design points a test names, through
// a window of another size; one event per frame; entry points from another thread; a new
// process that keeps only the stored files; nothing left running once it has gone.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <map>

#include "engine/audio/audio.h"
#include "engine/core/clock.h"
#include "engine/core/director.h"
#include "engine/input/input.h"
#include "engine/platform/entry_points.h"
#include "engine/platform/random.h"
#include "engine/render/sprite.h"
#include "engine/scene/node.h"
#include "engine/storage/store.h"
#include "engine/testing/driver.h"
#include "engine/testing/monkey.h"

using namespace eng;
using eng::testing::Driver;
using eng::testing::DriverOptions;

// A layer that writes down every touch it gets, in its own space, with the frame it came in.
class TouchProbeLayer : public Layer {
 public:
  struct Got {
    char phase;
    Vec2 at;
    int id;
    uint64_t frame;
  };
  static TouchProbeLayer* create() { return makeObject<TouchProbeLayer>(); }
  bool init() override {
    if (!Layer::init()) return false;
    auto* l = SingleTouchListener::create();
    l->onBegan = [this](Touch& t) { note('b', t); return true; };
    l->onMoved = [this](Touch& t) { note('m', t); };
    l->onEnded = [this](Touch& t) { note('e', t); };
    l->onCancelled = [this](Touch& t) { note('c', t); };
    EventDispatcher::get().add(l, this);
    auto* k = KeyListener::create();
    k->onReleased = [this](int code) { keys.push_back(code); };
    EventDispatcher::get().add(k, this);
    return true;
  }
  std::vector<Got> got;
  std::vector<int> keys;

 private:
  void note(char phase, Touch& t) { got.push_back({phase, toNodeSpace(t.location), t.id, Clock::frame()}); }
};

namespace {

DriverOptions wideWindow() {
  DriverOptions o;
  o.graphics = false;
  o.frameSize = {2048, 1152};   // not the design size: the conversion is exercised
  return o;
}

Scene* sceneWith(Node* layer) {
  Scene* s = Scene::create();
  s->addChild(layer);
  return s;
}

}  // namespace

TEST(Driver, ATapArrivesAtItsDesignPointOneEventPerFrame) {
  Driver d(wideWindow());
  Director::get().setDesignResolution({1024, 768}, FitPolicy::ExactFit);
  auto* probe = TouchProbeLayer::create();
  d.runScene(sceneWith(probe));
  EXPECT_EQ(d.layerClass(), "TouchProbeLayer");
  uint64_t start = d.frame();
  d.tap({100, 700}, 3);
  ASSERT_EQ(probe->got.size(), 2u);
  EXPECT_EQ(probe->got[0].phase, 'b');
  EXPECT_EQ(probe->got[1].phase, 'e');
  for (const auto& g : probe->got) {
    EXPECT_NEAR(g.at.x, 100, 1e-3);
    EXPECT_NEAR(g.at.y, 700, 1e-3);
    EXPECT_EQ(g.id, 3);
  }
  EXPECT_EQ(probe->got[0].frame, start + 1);
  EXPECT_EQ(probe->got[1].frame, start + 2);
  EXPECT_EQ(d.frame(), start + 2);
}

TEST(Driver, ADragMovesOncePerFrameAlongTheLine) {
  Driver d(wideWindow());
  auto* probe = TouchProbeLayer::create();
  d.runScene(sceneWith(probe));
  d.drag({100, 100}, {400, 160}, 0.5);   // 30 frames
  ASSERT_EQ(probe->got.size(), 32u);
  EXPECT_EQ(probe->got.front().phase, 'b');
  EXPECT_EQ(probe->got.back().phase, 'e');
  for (size_t i = 1; i <= 30; ++i) {
    EXPECT_EQ(probe->got[i].phase, 'm');
    EXPECT_NEAR(probe->got[i].at.x, 100 + 10.0f * float(i), 1e-2);
    EXPECT_NEAR(probe->got[i].at.y, 100 + 2.0f * float(i), 1e-2);
    EXPECT_EQ(probe->got[i].frame, probe->got[i - 1].frame + 1);
  }
  EXPECT_NEAR(probe->got.back().at.x, 400, 1e-2);
}

TEST(Driver, ARubWalksThePolylineEvenly) {
  Driver d(wideWindow());
  auto* probe = TouchProbeLayer::create();
  d.runScene(sceneWith(probe));
  d.rub({{0, 0}, {100, 0}, {100, 100}}, 4.0 / 60.0);   // 4 moves over 200 units
  ASSERT_EQ(probe->got.size(), 6u);
  const Vec2 want[] = {{50, 0}, {100, 0}, {100, 50}, {100, 100}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(probe->got[i + 1].at.x, want[i].x, 1e-2) << i;
    EXPECT_NEAR(probe->got[i + 1].at.y, want[i].y, 1e-2) << i;
  }
}

TEST(Driver, TheSqueezeHelperFindsPointsInASqueezedLayer) {
  Driver d(wideWindow());
  auto* probe = TouchProbeLayer::create();
  probe->setScaleX(0.8f);   // squeezed about the window centre
  d.runScene(sceneWith(probe));
  d.tap(eng::testing::squeezed({40, 300}));
  ASSERT_FALSE(probe->got.empty());
  EXPECT_NEAR(probe->got[0].at.x, 40, 1e-2);
  EXPECT_NEAR(probe->got[0].at.y, 300, 1e-2);
}

TEST(Driver, KeysAndCancelsAreDelivered) {
  Driver d(wideWindow());
  auto* probe = TouchProbeLayer::create();
  d.runScene(sceneWith(probe));
  d.down({10, 10}, 1);
  d.cancel({12, 10}, 1);
  d.backKey();
  d.key(4);
  ASSERT_EQ(probe->got.size(), 2u);
  EXPECT_EQ(probe->got[1].phase, 'c');
  EXPECT_EQ(probe->keys, (std::vector<int>{6, 4}));
}

TEST(Driver, AdvanceRunsWholeFrames) {
  Driver d(wideWindow());
  d.runScene(sceneWith(TouchProbeLayer::create()));
  struct Case { double seconds; int frames; };
  for (Case c : {Case{0, 0}, Case{1.0 / 60, 1}, Case{0.02, 2}, Case{1.0, 60}, Case{2.5, 150}}) {
    uint64_t before = d.frame();
    d.advance(c.seconds);
    EXPECT_EQ(d.frame() - before, uint64_t(c.frames)) << c.seconds;
  }
  EXPECT_NEAR(d.time(), d.frame() / 60.0, 1e-9);
}

TEST(Driver, EntryPointsFromAnotherThreadRunOnTheEngineThreadAfterAPump) {
  Driver d(wideWindow());
  d.runScene(sceneWith(TouchProbeLayer::create()));
  std::atomic<bool> ran{false};
  registerEntryPoint("test_PostedEntry", [&](const EntryArgs&) {
    Director::get().post([&] { ran = true; });
  });
  EXPECT_TRUE(d.entry("test_PostedEntry", {}, true));
  EXPECT_FALSE(ran);
  d.frames(1);
  EXPECT_TRUE(ran);
  EXPECT_FALSE(d.entry("no such entry point"));
}

TEST(Driver, ANewProcessKeepsOnlyTheStoredFiles) {
  Driver d(wideWindow());
  d.runScene(sceneWith(TouchProbeLayer::create()));
  Audio::get().play("Other button.mp3");
  KeyValueStore::get().setInt("Completlevel", 5);
  KeyValueStore::get().flush();
  KeyValueStore::get().setInt("unflushed", 1);
  RandomControl::scriptRandom32({1, 2, 3});
  d.frames(3);
  d.newProcess();
  EXPECT_EQ(d.runningScene(), nullptr);
  EXPECT_EQ(d.layerClass(), "");
  EXPECT_EQ(d.frame(), 0u);
  EXPECT_TRUE(d.events().empty());
  EXPECT_EQ(Audio::get().play("Other button.mp3"), 1u);
  EXPECT_EQ(KeyValueStore::get().getInt("Completlevel"), 5);
  EXPECT_FALSE(KeyValueStore::get().has("unflushed"));
  EXPECT_NE(random32(), 1u);
}

TEST(Driver, FindsNodesByPictureTagAndClassAndDumpsTheTree) {
  Driver d(wideWindow());
  auto* probe = TouchProbeLayer::create();
  auto* a = Sprite::create("Other button.png");
  auto* b = Sprite::create("Other button.png");
  a->setPosition(100, 200);
  b->setTag(77);
  probe->addChild(a, 2);
  probe->addChild(b, 1);
  d.runScene(sceneWith(probe));
  EXPECT_EQ(d.findPicture("Other button.png"), a);
  EXPECT_EQ(d.findPicture("Other button.png", 1), b);
  EXPECT_EQ(d.findPicture("Other button.png", 2), nullptr);
  EXPECT_EQ(d.findTag(77), b);
  EXPECT_EQ(d.findClass("TouchProbeLayer"), probe);
  std::string dump = d.dump();
  EXPECT_NE(dump.find("  TouchProbeLayer"), std::string::npos) << dump;
  EXPECT_NE(dump.find("    Sprite \"Other button.png\" pos=(100, 200)"), std::string::npos) << dump;
  // Children in draw order: the z 1 sprite before the z 2 one.
  EXPECT_LT(dump.find("tag=77"), dump.find("pos=(100, 200)"));
}

// The random child: it counts every event it sends, ends with no finger down, and leaves a
// scene whose only way out is a picture to tap (found on screen by itself).
TEST(Monkey, CountsItsEventsLiftsItsFingersAndFindsTheWayOut) {
  Driver d(wideWindow());
  auto* probe = TouchProbeLayer::create();
  auto* door = Sprite::create("the way out.png");   // a marked square: a picture all the same
  door->setPosition(900, 100);
  probe->addChild(door);
  auto* scene = Scene::create();
  scene->addChild(probe);
  d.runScene(scene);

  eng::testing::MonkeyAim aim;
  aim.hotSpots = [](Driver&) { return std::vector<Vec2>{{20, 700}, {500, 400}}; };
  eng::testing::Monkey child(d, 5, aim);
  child.play(300);
  child.liftAll();
  EXPECT_GE(child.events(), 300u);
  std::map<int, char> last;   // each finger's last phase, as the layer heard it
  for (const auto& g : probe->got) last[g.id] = g.phase;
  EXPECT_GT(last.size(), 1u);
  for (const auto& [id, phase] : last) EXPECT_TRUE(phase == 'e' || phase == 'c') << "finger " << id;

  auto* l = SingleTouchListener::create();
  l->onBegan = [&](Touch& t) {
    if (door->boundingBox().contains(probe->toNodeSpace(t.location)))
      Director::get().replaceScene(Scene::create());
    return false;
  };
  EventDispatcher::get().add(l, door);
  EXPECT_TRUE(child.leaveScene());
  EXPECT_NE(d.runningScene(), scene);
}

// The threads of this process (Linux lists one folder each).
static size_t threadCount() {
  size_t n = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator("/proc/self/task")) ++n;
  return n;
}

// Drawing and shots saved later leave nothing running once the driver has gone: the process ends
// with the threads it began with, so the leak check at exit never meets a thread of the graphics
// stack or of the shot writer half-way through its work.
TEST(Driver, DrawingAndShotsSavedLaterLeaveNoThreadRunning) {
  const size_t before = threadCount();
  {
    Driver d;   // with graphics
    d.runScene(sceneWith(TouchProbeLayer::create()));
    ASSERT_NE(d.screenshot(), nullptr) << "no headless OpenGL ES context";
    const std::string first = d.dataDir() + "first.png", second = d.dataDir() + "second.png";
    d.saveScreenshotLater(first);
    d.frames(2);
    d.saveScreenshotLater(second);
    EXPECT_TRUE(d.finishScreenshots().empty());
    EXPECT_TRUE(std::filesystem::exists(first));
    EXPECT_TRUE(std::filesystem::exists(second));
    EXPECT_LE(threadCount(), before + 1) << "the shot writer, and no rasteriser thread";
  }
  EXPECT_EQ(threadCount(), before);
}
