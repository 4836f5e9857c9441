// The kit's task hub, on a small room of its own: three tasks whose flags count in every way the
// level 6 rooms use (for both tests, only for the finished test, only for opening, only for the
// reset), hotspots that leave sight in each of the three ways, clean pictures shown or grown.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/input/input.h"
#include "engine/render/particles.h"
#include "engine/render/progress_bar.h"
#include "engine/render/sprite.h"
#include "engine/storage/store.h"
#include "kit/SceneInput.h"
#include "kit/TaskHub.h"
#include "kit/TaskScene.h"
#include "engine/platform/random.h"
#include "kit/helpers.h"
#include "kit_fixture.h"

using namespace apptest;
using eng::Vec2;

namespace {

// Task A: two flags for both tests, one only for the finished test (like the book room's TV),
// one only for opening (like its fifteenth floor marker). Task B: one flag, initially false.
// Task C: one flag, and one only reset (like the dressing room's spare mirror spots).
bool a1, a2, aDoneOnly, aOpenOnly, b1, c1, cReset;
// The groups hold the flags' addresses, so a flag that a test changes after its Room is built is
// the one the hub looks at next; the table needs no rebuilding.
bool* const kA[] = {&a1, &a2};
bool* const kADone[] = {&aDoneOnly};
bool* const kAOpen[] = {&aOpenOnly};
bool* const kB[] = {&b1};
bool* const kC[] = {&c1};
bool* const kCReset[] = {&cReset};
// These marks and the flags above outlive a Room. A Fresh Room starts from known values whatever
// ran before it, while an AsLeft one depends on what the Room before it left.
bool finishedA, finishedB, finishedC, celebratedA, celebratedB, celebratedC, completed;

eng::Scene* taskSceneA() { return eng::Scene::create(); }
// Tag 2 tells this scene from taskSceneA's, which keeps the untagged -1. Tasks A and C share
// taskSceneA, so the tag cannot tell those two apart.
eng::Scene* taskSceneB() {
  auto* s = eng::Scene::create();
  s->setTag(2);
  return s;
}

// A hub with its pictures on a test scene. Members are built in the order they are declared, and
// the hub and the sprites take k.layer, so k must stay first.
struct Room {
  KitScene k;
  TaskHub hub{k.layer, 25};
  eng::Sprite* spotA = createSprite(k.layer, "Setting_Level.png", Vec2(100, 100), 0);
  // The point (125, 100) lies in both hotspots, so a single touch there shows which task an open
  // rule prefers.
  eng::Sprite* spotB = createSprite(k.layer, "Setting_Level.png", Vec2(150, 100), 0);   // overlaps A
  eng::Sprite* spotC = createSprite(k.layer, "Setting_Level.png", Vec2(400, 100), 0);
  eng::Sprite* cleanA = createSprite(k.layer, "Setting_Next.png", Vec2(100, 300), 0);
  eng::Sprite* cleanB = createSprite(k.layer, "Setting_Next.png", Vec2(150, 300), 0);
  eng::ParticleEmitter* burstA = eng::ParticleEmitter::create("burst.plist");

  // A room built for the first time (every flag at its initial value), or built again with the
  // flags and marks a previous build left.
  enum class Flags { Fresh, AsLeft };
  // The constructor fills the table but does not call read(), which leaves a test free to turn
  // flags first.
  explicit Room(Flags flags = Flags::Fresh) {
    // Each flag gets the initial value its group names in the table below: A's are true except
    // aOpenOnly, B's and C's are false.
    if (flags == Flags::Fresh) {
      a1 = a2 = aDoneOnly = true;
      aOpenOnly = false;
      b1 = c1 = cReset = false;
      finishedA = finishedB = finishedC = celebratedA = celebratedB = celebratedC = completed = false;
    }
    // The clean pictures and the burst start out of sight, so a test that finds them showing knows
    // that read() brought them in.
    cleanA->setVisible(false);
    cleanB->setScale(0);
    burstA->setVisible(false);
    k.layer->addChild(burstA);
    // The tests name tasks by their index here: 0 is A, 1 is B, 2 is C. A group gives its flags'
    // initial value and, where it is not for both tests, what it counts for. cleanA has no scale
    // and is merely shown; cleanB is grown to 0.5.
    hub.tasks = {
        {.flags = {{kA, true}, {kADone, true, TaskHub::Counts::DoneOnly},
                   {kAOpen, false, TaskHub::Counts::OpenOnly}},
         .finished = &finishedA, .celebrated = &celebratedA, .scene = &taskSceneA,
         .hotspot = spotA, .clean = {{cleanA}}, .doneBurst = burstA},
        {.flags = {{kB, false}}, .finished = &finishedB, .celebrated = &celebratedB,
         .scene = &taskSceneB, .hotspot = spotB, .gone = TaskHub::Gone::ShrunkTransparent,
         .clean = {{cleanB, 0.5f}}},
        {.flags = {{kC, false}, {kCReset, false, TaskHub::Counts::ResetOnly}},
         .finished = &finishedC, .celebrated = &celebratedC, .scene = &taskSceneA,
         .hotspot = spotC, .gone = TaskHub::Gone::Hidden},
    };
  }
};

// The percentages come in draw order, so the last one belongs to the bar on top and a comparison
// checks the stacking as well as the values.
std::vector<float> barsOf(eng::Node* layer) {
  std::vector<float> out;
  for (eng::Node* n : layer->childrenInDrawOrder())
    if (auto* bar = dynamic_cast<eng::ProgressBar*>(n)) out.push_back(bar->percentage());
  return out;
}

TEST(TaskHub, EachFlagCountsOnlyForTheTestsItsGroupNames) {
  struct Case {
    const char* what;
    bool a1, a2, aDoneOnly, aOpenOnly;
    // Both can be false: a task that is begun but not done is neither finished nor untouched.
    bool finished, untouched;
  };
  // Finished needs a1, a2 and aDoneOnly all turned from true to false. Untouched needs a1 and a2
  // still true and aOpenOnly still false. In the mix a1 alone has turned, which fails both.
  const Case cases[] = {
      {"all at their initial values", true, true, true, false, false, true},
      {"every flag that counts for finishing turned", false, false, false, false, true, false},
      {"... the opening-only flag does not matter", false, false, false, true, true, false},
      {"the finishing-only flag not yet turned", false, false, true, false, false, false},
      {"the finishing-only flag alone does not stop opening", true, true, false, false, false, true},
      {"the opening-only flag turned", true, true, true, true, false, false},
      {"a mix", false, true, true, false, false, false},
  };
  for (const Case& c : cases) {
    Room r;
    // The flags are set after the Room, because building a Fresh one puts them back to their
    // initial values.
    a1 = c.a1, a2 = c.a2, aDoneOnly = c.aDoneOnly, aOpenOnly = c.aOpenOnly;
    EXPECT_EQ(r.hub.isFinished(0), c.finished) << c.what;
    EXPECT_EQ(r.hub.isUntouched(0), c.untouched) << c.what;
  }
  Room r;
  // cReset has left its initial value while c1 has not, so an untouched answer shows that cReset
  // was passed over.
  cReset = true;
  EXPECT_TRUE(r.hub.isUntouched(2)) << "a reset-only flag is never tested";
  c1 = true;
  EXPECT_TRUE(r.hub.isFinished(2));
}

TEST(TaskHub, ABuildShowsFinishedTasksAddsABarEachAndCelebratesOnlyOnce) {
  Room r;
  a1 = a2 = aDoneOnly = false;
  b1 = true;
  // read() returns how many tasks are finished. Each bar shows the running total and not its own
  // share: with 25 a task, the first stands at 25 and the second at 50.
  EXPECT_EQ(r.hub.read(), 2);
  EXPECT_EQ(barsOf(r.k.layer), (std::vector<float>{25, 50})) << "the newest bar on top";
  EXPECT_EQ(r.hub.progressBar()->percentage(), 50);
  // Each hotspot leaves sight the way its task says; the clean pictures show or grow.
  EXPECT_EQ(r.spotA->scale(), 0);
  // A's task names no way of leaving, and the default both shrinks the hotspot and hides it.
  EXPECT_FALSE(r.spotA->isVisible());
  EXPECT_EQ(r.spotB->scale(), 0);
  // ShrunkTransparent leaves the node visible, with scale 0 and opacity 0, so visibility alone
  // does not tell that this hotspot is gone.
  EXPECT_TRUE(r.spotB->isVisible());
  EXPECT_EQ(r.spotB->opacity(), 0);
  EXPECT_TRUE(r.cleanA->isVisible());
  EXPECT_FLOAT_EQ(r.cleanB->scale(), 0.5f);
  EXPECT_TRUE(r.burstA->isVisible());
  // read() also writes the marks through the table's pointers; C's stays false because c1 has not
  // turned.
  EXPECT_TRUE(finishedA && finishedB && !finishedC);
  EXPECT_TRUE(celebratedA && celebratedB);
  EXPECT_FALSE(r.hub.allFinished());
  EXPECT_EQ(r.k.driver.soundsPlayed(),
            (std::vector<std::string>{"sub screen particle.mp3", "sub screen particle.mp3"}));

  // The next build finds the same: no celebration, the same bars.
  c1 = true;
  // AsLeft keeps A's and B's turned flags and their celebrated marks. Only c1 changed since the
  // last build, so one celebration is due.
  Room again(Room::Flags::AsLeft);
  again.hub.read();
  EXPECT_EQ(again.k.driver.soundsPlayed(), std::vector<std::string>{"sub screen particle.mp3"})
      << "only C is new; A and B were celebrated";
  // A is finished here too, but the burst belongs to the celebration and stays as the constructor
  // left it.
  EXPECT_FALSE(again.burstA->isVisible());
  EXPECT_EQ(barsOf(again.k.layer), (std::vector<float>{25, 50, 75}));
  EXPECT_FALSE(again.spotC->isVisible());
  EXPECT_EQ(again.spotC->scale(), 1) << "Hidden keeps the scale";
  EXPECT_TRUE(again.hub.allFinished());
}

TEST(TaskHub, AnAreaOpensItsTaskOnlyWhileUntouchedAndTheRuleSaysWhichOne) {
  struct Case {
    const char* what;
    TaskHub::OpenRule rule;
    bool aTouched;
    int runningTag;      // the scene that replaces the hub (taskSceneB is tagged 2)
  };
  // Every case touches (125, 100), where A and B overlap. B is untouched throughout, so the
  // last-openable rule picks it whether or not A can open; the first-openable rule reaches B only
  // when A is touched.
  const Case cases[] = {
      {"the first openable task in table order", TaskHub::OpenRule::FirstOpenable, false, -1},
      {"a touched task is passed over", TaskHub::OpenRule::FirstOpenable, true, 2},
      {"the last openable task in table order", TaskHub::OpenRule::LastOpenableOnce, false, 2},
      {"... a touched one passed over", TaskHub::OpenRule::LastOpenableOnce, true, 2},
  };
  for (const Case& c : cases) {
    Room r;
    // One turned flag is enough: A is no longer untouched, and with a2 and aDoneOnly unturned it
    // is not finished either.
    if (c.aTouched) a1 = false;
    r.hub.roomDirty("room.mp3");
    // The voice's handle is kept from before the opening, so the check below can ask about that
    // very sound.
    const uint32_t voice = r.hub.roomVoice();
    EXPECT_TRUE(r.hub.openAt({125, 100}, c.rule)) << c.what;
    EXPECT_EQ(r.k.driver.soundsPlayed(),
              (std::vector<std::string>{"room.mp3", "object particle.mp3"})) << c.what << ": one opening";
    EXPECT_FALSE(eng::Audio::get().isPlaying(voice)) << c.what;
    // The new scene takes over on the next frame, so one has to pass before the running scene is
    // looked at.
    r.k.driver.frames(1);
    EXPECT_EQ(eng::Director::get().runningScene()->tag(), c.runningTag) << c.what;
  }
  Room r;
  // B's only flag is turned, so B is done; A has one flag turned and is mixed. Neither hotspot
  // under the point can open.
  b1 = true;
  a1 = false;
  EXPECT_FALSE(r.hub.openAt({125, 100}, TaskHub::OpenRule::LastOpenableOnce)) << "both mixed or done";
  EXPECT_FALSE(r.hub.openAt({700, 700}, TaskHub::OpenRule::FirstOpenable)) << "nothing there";
}

TEST(TaskHub, OnceAHubOpenedATaskByTheLastOpenableRuleItOpensNoOther) {
  Room r;
  EXPECT_TRUE(r.hub.openAt({190, 100}, TaskHub::OpenRule::LastOpenableOnce));
  // C is untouched and the point is the middle of its hotspot, so only the earlier opening can be
  // the reason for the refusal. No frame runs between the two calls.
  EXPECT_FALSE(r.hub.openAt({400, 100}, TaskHub::OpenRule::LastOpenableOnce))
      << "a second finger in the same frame";
  EXPECT_EQ(r.k.driver.soundsPlayed(), std::vector<std::string>{"object particle.mp3"});
  r.k.driver.frames(1);
  EXPECT_EQ(eng::Director::get().runningScene()->tag(), 2) << "the first task's scene runs";
}

TEST(TaskHub, APressResetsTheRoomStopsTheSceneSquashesAndThenMoves) {
  Room r;
  SceneInput input;
  input.install(r.k.layer, {[](eng::Touch&) { return true; }, {}, {}}, {}, SceneInput::Start::On);
  // Every flag of all three tasks, the reset-only one included, is moved off its initial value, so
  // each one checked below must have been put back by press().
  a1 = a2 = aDoneOnly = false;
  aOpenOnly = b1 = c1 = cReset = true;
  finishedA = celebratedB = true;
  eng::Audio::get().play("room.mp3", true);
  int moved = 0;
  // The callback counts its calls, so a move made twice would show as well as one made too early.
  r.hub.press(r.spotC, input, [&] { ++moved; });
  // No time has passed yet: the flags, the marks, the input and the sounds are all dealt with
  // inside press(), before the squash plays.
  EXPECT_TRUE(a1 && a2 && aDoneOnly);
  EXPECT_FALSE(aOpenOnly || b1 || c1 || cReset || finishedA || celebratedB);
  EXPECT_FALSE(input.touch->isEnabled());
  EXPECT_FALSE(input.key->isEnabled());
  EXPECT_EQ(r.k.driver.soundsPlayed().back(), "Other button.mp3");
  EXPECT_EQ(eng::Audio::get().playing().size(), 1u) << "only the button sound";
  // At 0.1 s the hotspot is near 0.9 and the move still waits. By 0.22 s it is back at 1 and the
  // move has run once.
  r.k.driver.advance(0.1);
  EXPECT_NEAR(r.spotC->scale(), 0.9f, 0.02f);
  EXPECT_EQ(moved, 0);
  r.k.driver.advance(0.12);
  EXPECT_EQ(moved, 1);
  EXPECT_FLOAT_EQ(r.spotC->scale(), 1);
}

TEST(TaskHub, TheRingPulsesEachStepInTurnAndBringsAShrunkHotspotBack) {
  Room r;
  r.spotB->setScale(0);   // a finished task's hotspot
  // A's step takes the defaults, three pulses of 1 s down to 0.95; B's asks for a single short one
  // to 0.9.
  r.hub.pulseRing({{.node = r.spotA}, {.node = r.spotB, .times = 1, .factor = {0.9f, 0.9f},
                                       .seconds = 0.2f, .designScaled = false}});
  // Half a second is the middle of A's first pulse, its smallest point. B has not had its turn and
  // is still at 0.
  r.k.driver.advance(0.5);
  EXPECT_NEAR(r.spotA->scale(), 0.95f, 0.01f);
  EXPECT_EQ(r.spotB->scale(), 0);
  // 3.05 s have now passed, just over A's three pulses, so the ring has moved on to B.
  r.k.driver.advance(2.55);   // three pulses of 1 s
  EXPECT_EQ(r.spotB->runningActionCount(), 1);
  EXPECT_EQ(r.spotA->runningActionCount(), 0);
  // At 3.45 s B stands at 1 although it began at 0: its step ends at full size and not at the size
  // it found.
  r.k.driver.advance(0.4);
  EXPECT_NEAR(r.spotB->scale(), 1, 0.01f) << "back from 0, unseen";
  r.k.driver.advance(0.1);
  EXPECT_EQ(r.spotA->runningActionCount(), 1) << "round again";
}

TEST(TaskHub, TheFinishWritesTheKeyAndPulsesTheButtonThatLeadsOn) {
  Room r;
  r.hub.finish({.voice = "done.mp3", .burst = "burst.plist", .burstAt = {510, 270},
                .sound = "main screen particle.mp3", .completed = &completed, .key = "Completlevel_9",
                .value = 9, .leadsOn = r.spotC});
  EXPECT_EQ(r.k.driver.soundsPlayed(), (std::vector<std::string>{"done.mp3", "main screen particle.mp3"}));
  EXPECT_TRUE(completed);
  EXPECT_EQ(eng::KeyValueStore::get().getInt("Completlevel_9"), 9);
  EXPECT_GE(eng::KeyValueStore::get().flushCount(), 1);
  // Index 0 is the Room's own burstA, made from the same file; index 1 is the burst that finish()
  // added. The ASSERT stops the test before the next line uses a null pointer.
  ASSERT_NE(r.k.driver.findPicture("burst.plist", 1), nullptr);
  EXPECT_EQ(r.k.driver.findPicture("burst.plist", 1)->position(), Vec2(510, 270));
  // The button peaks at 0.25 s and again at 0.75 s, so a pulse takes 0.5 s and the second check
  // falls in the second one.
  r.k.driver.advance(0.25);
  EXPECT_NEAR(r.spotC->scale(), 1.1f, 0.01f);
  r.k.driver.advance(0.5);
  EXPECT_NEAR(r.spotC->scale(), 1.1f, 0.02f) << "forever";
}

}  // namespace

namespace {

TEST(TaskScene, PraiseSpeaksForTheFirstTenDrawsOfItsModulusAndBarsKeepTheirFloat) {
  KitScene k;
  // Traced by remainder: 15 % 15 is 0, great work; 24 % 15 is 9, very good; 25 % 15 is 10,
  // nothing; 20 % 17 is 3, bravo. With a silent zero, 17 % 17 is 0, nothing, and 18 % 17 is 1,
  // good job.
  eng::RandomControl::scriptRandom32({15, 24, 25, 17 + 3, 17, 17 + 1});
  for (int i = 0; i < 4; ++i) playPraise(i < 3 ? 15 : 17);
  for (int i = 0; i < 2; ++i) playPraise(17, PraiseZero::Silent);
  EXPECT_EQ(k.driver.soundsPlayed(),
            (std::vector<std::string>{"great work.mp3", "very good.mp3", "bravo.mp3", "good job.mp3"}))
      << "24 % 15 is 9, 25 % 15 is 10: nothing; a silent zero says nothing";
  // The product is not rounded up: 13 * 7.69 fills the bar to 99.97 and not to 100.
  EXPECT_FLOAT_EQ(addTaskBar(k.layer, {500, 711}, 13 * 7.69)->percentage(), 99.97f);
  EXPECT_FLOAT_EQ(addTaskBar(k.layer, {500, 711}, 6 * 16.66)->percentage(), 99.96f);
}

TEST(TaskScene, TheBarFrameAndTheBarsTakeTheirOwnPlaceAndScaleWhereAsked) {
  KitScene k;
  addBarFrame(k.layer, {495, 723}, {494, 718});
  EXPECT_EQ(k.driver.findPicture("strip.png")->position(), Vec2(494, 718));
  EXPECT_EQ(k.driver.findPicture("increse.png")->position(), Vec2(495, 723));
  // The last argument is the bar's width scale; left out, it is 1.05.
  EXPECT_FLOAT_EQ(addTaskBar(k.layer, {495, 723}, 5, 1)->scaleX(), 1);
  EXPECT_FLOAT_EQ(addTaskBar(k.layer, {495, 723}, 10)->scaleX(), 1.05f);

  // Over the tools: the frame at 200 and 201, the bars at 200, each new one over the last.
  addBarFrame(k.layer, {800, 716}, {800, 711}, 200);
  // Index 1 is the second frame, since the first one is still on the layer.
  EXPECT_EQ(k.driver.findPicture("strip.png", 1)->localZOrder(), 201);
  EXPECT_EQ(k.driver.findPicture("increse.png", 1)->localZOrder(), 200);
  eng::ProgressBar* first = addTaskBar(k.layer, {800, 716}, 5.26, 1.05f, 200);
  eng::ProgressBar* second = addTaskBar(k.layer, {800, 716}, 10.52, 1.05f, 200);
  EXPECT_EQ(second->localZOrder(), 200);
  // Both bars have order 200, so their place in the draw order comes from which was added first.
  const auto order = k.layer->childrenInDrawOrder();
  EXPECT_LT(std::find(order.begin(), order.end(), first), std::find(order.begin(), order.end(), second));
  EXPECT_EQ(order.back(), k.driver.findPicture("strip.png", 1)) << "the frame over every bar";
}

// A task's back key leaves at once: nothing of the task sounds in the frame it leaves.
TEST(TaskScene, ReturnNowLeavesForTheHubWithInputOffTimersDroppedAndSoundsStopped) {
  KitScene k;
  SceneInput input;
  input.install(k.layer, {[](eng::Touch&) { return true; }, {}, {}, {}}, [](int) {},
                SceneInput::Start::On);
  eng::Audio::get().play("great work.mp3");
  // With a delay of 0 this would fire in the very next frame. The frame run below gives it the
  // chance, so bravo.mp3 stays silent only if returnNow() dropped the timer.
  k.layer->scheduleOnce(eng::TimerKey::named("voice"),
                        [](float) { eng::Audio::get().play("bravo.mp3"); }, 0);
  returnNow(k.layer, input, &taskSceneB);
  EXPECT_TRUE(eng::Audio::get().playing().empty());
  k.driver.frames(1);
  EXPECT_FALSE(k.driver.played("bravo.mp3"));
  EXPECT_EQ(eng::Director::get().runningScene()->tag(), 2) << "the hub's new scene";
}

}  // namespace
