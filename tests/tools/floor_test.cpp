// The floor scene built directly and played through: the stage order and the veil's times, each
// stage's voices, counts and tool arrivals, the bucket's three steps and its hand-back, and the
// end (bursts, the pulse, touch on). Then what a child meets on the floor: short moves and quick
// swipes, tools that slide, the texture purge, and the Level button pressed twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/render/image.h"
#include "engine/render/particles.h"
#include "engine/render/render_target.h"
#include "engine/render/texture.h"
#include "tests/tools/scene_fixture.h"

namespace tools_test {
namespace {

constexpr double kFrame = 1.0 / 60 + 1e-6;

bool enabled(const SceneInput& input) { return input.touch && input.touch->isEnabled(); }
bool keyOn(const SceneInput& input) { return input.key && input.key->isEnabled(); }

// Where the last burst of `file` was added, and how many there are.
int bursts(eng::testing::Driver& d, const std::string& file, Vec2* at = nullptr) {
  const auto all = d.findAll([&](eng::Node* n) {
    return n->resourceName() == file && dynamic_cast<eng::ParticleEmitter*>(n) != nullptr;
  });
  if (at && !all.empty()) *at = all.back()->position();
  return int(all.size());
}

bool offScreen(eng::Sprite* s) { return s->boundingBox().origin.x > 1024; }

TEST(FloorScene, PlaysItsStagesInOrderWithTheBucketBetweenAndEndsOnThePulsingLevelButton) {
  Built<Floor_Cleaning> floor;
  eng::testing::Driver& d = floor.d;
  Floor_Cleaning* view = floor.view;
  ASSERT_NE(view, nullptr);

  // --- the build ---------------------------------------------------------------------------------
  EXPECT_EQ(d.analytics().back(), "Snugloft :: Floor_Cleaning");
  EXPECT_EQ(d.hostMethods().back(), "hideMore");
  EXPECT_EQ(view->stageNow(), 0);
  EXPECT_EQ(view->broomSprite()->position(), Floor_Cleaning::kToolPlace);
  EXPECT_TRUE(offScreen(view->mopSprite()) && offScreen(view->bottle().bottle) &&
              offScreen(view->towelSprite()))
      << "the tools still to come wait off screen to the right";
  EXPECT_EQ(view->buttons().level->position(), kFloorLevelButton);
  EXPECT_FLOAT_EQ(view->buttons().level->scaleX(), 0.8f);
  EXPECT_EQ(view->buttons().level->localZOrder(), 1001);
  EXPECT_EQ(view->buttons().next->position(), Vec2(100000, 100000));
  EXPECT_EQ(view->buttons().previous->position(), Vec2(100000, 100000));
  EXPECT_FALSE(enabled(view->sceneInput()));
  EXPECT_NEAR(whenTrue(d, [&] { return enabled(view->sceneInput()); }) - floor.start, 1.0, kFrame);
  EXPECT_TRUE(keyOn(view->sceneInput()));
  d.clearEvents();
  d.backKey();   // nothing, ever
  EXPECT_TRUE(d.soundsPlayed().empty());
  EXPECT_EQ(d.layerClass(), "Floor_Cleaning");
  d.advance(2.1);
  EXPECT_NEAR(playedAt(d, "CLEAN THE FLOOR .mp3") - floor.start, 3.0, kFrame);

  // --- the broom: 55 of 57; the bucket opens under the veil 1.2 s later --------------------------
  EXPECT_EQ(view->checkpointsInUse(), 57);
  sweepFloor(d);
  EXPECT_EQ(view->hits(), 55);
  EXPECT_EQ(view->stageNow(), 2);
  EXPECT_TRUE(view->blocked());
  EXPECT_FALSE(enabled(view->sceneInput()));
  EXPECT_EQ(view->dirt(), nullptr);
  const double swept = playedAt(d, "particle 1.mp3");
  ASSERT_GT(swept, 0);
  Vec2 burstAt;
  EXPECT_EQ(bursts(d, "Tool_Completion_Particle.plist", &burstAt), 1);
  EXPECT_EQ(burstAt, Vec2(512, 120)) << "every tool's burst shows at the foam's place";
  EXPECT_GT(view->broomSprite()->runningActionCount(), 0) << "the broom slides away";
  EXPECT_NEAR(whenTrue(d, [&] { return view->bucket() != nullptr; }) - swept, 1.2, kFrame);
  Phase3_BucketView* bucket = view->bucket();
  EXPECT_EQ(view->veil()->opacity(), 255);
  EXPECT_EQ(bucket->localZOrder(), Floor_Cleaning::kBucketZ);
  EXPECT_TRUE(enabled(view->sceneInput()) && keyOn(view->sceneInput())) << "for the Level button";
  EXPECT_TRUE(view->blocked()) << "but not for the floor's tools";
  EXPECT_NEAR(playedAt(d, "ADD SOME FLOOR CLEANER .mp3", swept) - swept, 1.2, kFrame);
  EXPECT_EQ(d.analytics().back(), "Snugloft :: Phase3_BucketView");
  EXPECT_NEAR(whenTrue(d, [&] { return view->veil()->opacity() == 0; }) - swept, 1.9, kFrame);
  const double opened = swept + 1.2;
  EXPECT_NEAR(whenTrue(d, [&] { return enabled(bucket->sceneInput()); }) - opened, 1.0, kFrame);

  // --- the bucket: pour, dip, pop -----------------------------------------------------------------
  pourCleaner(d);
  EXPECT_GT(bucket->poured(), 95);
  EXPECT_EQ(bucket->dirt(), nullptr) << "the water with cleaner shows in full";
  EXPECT_EQ(bucket->stream()->position(), Vec2(10000, 10000));
  EXPECT_FALSE(enabled(bucket->sceneInput()) || keyOn(bucket->sceneInput()));
  const double poured = playedAt(d, "AWESOME NOW WIPE IT .mp3");
  ASSERT_GT(poured, 0);
  EXPECT_NEAR(playedAt(d, "particle 1.mp3", poured) - poured, 0, 1e-9);
  EXPECT_NEAR(whenTrue(d, [&] { return enabled(bucket->sceneInput()); }) - poured, 1.2, kFrame)
      << "touch with the mop's arrival";
  EXPECT_EQ(bucket->mopSprite()->position(), Phase3_BucketView::kMopHome);
  EXPECT_FALSE(keyOn(bucket->sceneInput())) << "the key stays off from the pour on";
  EXPECT_LT(bucket->bottleSprite()->boundingBox().origin.x + bucket->bottleSprite()->boundingBox().size.width, 0);

  dipMop(d, 83);
  EXPECT_FALSE(bucket->dipping());
  const double dipped = playedAt(d, "POP THE BUBBLE .mp3");
  ASSERT_GT(dipped, 0);
  EXPECT_NEAR(whenTrue(d, [&] { return bucket->foamSprite()->opacity() == 255; }) - dipped, 0.5, kFrame);
  EXPECT_NEAR(whenTrue(d, [&] { return enabled(bucket->sceneInput()); }) - dipped, 1.0, kFrame)
      << "touch once the bubbles are shown";
  for (int i = 0; i < Phase3_BucketView::kBubbles; ++i) EXPECT_EQ(bucket->bubble(i)->opacity(), 255);

  popBubbles(d);
  const auto sounds = d.soundsPlayed();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Bubble pop.mp3"), 4);
  const double popped = d.time() - 2.0 / 60;   // the fourth tap's down
  d.advance(1.05);
  EXPECT_FALSE(enabled(bucket->sceneInput())) << "the closing: nothing to do";
  EXPECT_NEAR(whenTrue(d, [&] { return view->bucket() == nullptr; }) - popped, 2.5, kFrame);

  // --- the hand-back: the floor's touch, the mop stage, the layer gone, the voice -----------------
  EXPECT_TRUE(enabled(view->sceneInput()));
  EXPECT_FALSE(view->blocked());
  EXPECT_NE(view->dirt(), nullptr) << "the dust, drawn into a new dirt layer";
  EXPECT_EQ(view->checkpointsInUse(), 57);
  EXPECT_EQ(view->hits(), 0);
  EXPECT_GT(view->mopSprite()->runningActionCount(), 0) << "the mop slides in";
  EXPECT_NEAR(playedAt(d, "CLEAN THE FLOOR .mp3", popped) - popped, 2.5, kFrame);
  EXPECT_EQ(eng::TextureCache::get().find("Ph3_Bucket_Bg.png"), nullptr) << "the texture cache was emptied";
  const double handedBack = d.time();
  EXPECT_NEAR(whenTrue(d, [&] { return view->mopSprite()->runningActionCount() == 0; }) - handedBack,
              0.5, 2 * kFrame);
  EXPECT_EQ(view->mopSprite()->position(), Floor_Cleaning::kToolPlace);

  // --- the mop, then 2.0 s later the spray set up; the spray, then the towel ------------------------
  struct Stage {
    const char* name;
    void (*play)(eng::testing::Driver&);
    int stage, checkpoints, needed;
    const char* voice;             // 2.0 s after the stage ends, with the next tool's set-up
    eng::Sprite* (*next)(Floor_Cleaning*);
  };
  const Stage stages[] = {
      {"mop", &mopFloor, 2, 57, 55, "LET'S SPRAY ON THE FLOOR .mp3",
       [](Floor_Cleaning* f) { return f->bottle().bottle; }},
      {"spray", &sprayFloor, 3, 210, 200, "CLEAN THE FLOOR .mp3",
       [](Floor_Cleaning* f) { return f->towelSprite(); }},
  };
  for (const Stage& s : stages) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(view->stageNow(), s.stage);
    EXPECT_EQ(view->checkpointsInUse(), s.checkpoints);
    s.play(d);
    EXPECT_EQ(view->hits(), s.needed);
    EXPECT_EQ(view->stageNow(), s.stage + 1);
    EXPECT_FALSE(enabled(view->sceneInput()));
    EXPECT_EQ(view->dirt(), nullptr);
    const double end = playedAt(d, "particle 1.mp3", d.time() - 0.1);
    ASSERT_GT(end, 0);
    if (s.stage == 3) {
      EXPECT_FALSE(eng::Audio::get().isPlaying(view->sprayLoop())) << "the loop ends with the spray";
    }
    EXPECT_NEAR(whenTrue(d, [&] { return playedAt(d, s.voice, end + 0.1) > 0; }) - end, 2.0, kFrame);
    if (s.stage == 2) {
      EXPECT_TRUE(eng::Audio::get().isPlaying(view->sprayLoop())) << "the spray loop starts";
    }
    EXPECT_NEAR(whenTrue(d, [&] { return enabled(view->sceneInput()); }) - end, 2.5, 2 * kFrame);
    EXPECT_EQ(s.next(view)->position(), Floor_Cleaning::kToolPlace);
    EXPECT_FALSE(view->blocked());
  }
  EXPECT_TRUE(view->foam()->isVisible() == false) << "the foam is in the towel's dirt layer";

  // --- the towel: the end ------------------------------------------------------------------------------
  EXPECT_EQ(view->checkpointsInUse(), 210);
  d.clearEvents();
  wipeFloor(d);
  EXPECT_EQ(view->hits(), 200);
  EXPECT_EQ(view->stageNow(), 5);
  EXPECT_EQ(view->dirt(), nullptr);
  const std::vector<std::string> end = {"WOW IT LOOKS SO NEAT AND CLEAN THANKS FOR THE HELP .mp3",
                                        "particle 1.mp3", "PARTICLE.mp3"};
  std::vector<std::string> heard = d.soundsPlayed();
  heard.erase(std::remove(heard.begin(), heard.end(), "towel RUB.mp3"), heard.end());
  EXPECT_EQ(heard, end);
  Vec2 levelBurst;
  EXPECT_EQ(bursts(d, "MainPhaseCompleteParticle.plist", &levelBurst), 1);
  EXPECT_EQ(levelBurst, Vec2(512, 384));
  EXPECT_EQ(bursts(d, "Tool_Completion_Particle.plist", &burstAt), 4) << "one for each floor tool";
  EXPECT_EQ(burstAt, Vec2(512, 120));
  EXPECT_TRUE(enabled(view->sceneInput()));
  EXPECT_FALSE(view->blocked());
  // The Level button pulses for ever: (0.8, 1) to (0.75, 0.9) and back, 0.25 s each way.
  d.advance(5);
  eng::Vec2 least{1, 1}, most{0, 0};
  for (int i = 0; i < 30; ++i) {
    d.frames(1);
    const eng::Sprite* level = view->buttons().level;
    least = {std::min(least.x, level->scaleX()), std::min(least.y, level->scaleY())};
    most = {std::max(most.x, level->scaleX()), std::max(most.y, level->scaleY())};
  }
  EXPECT_NEAR(least.x, 0.75f, 1e-3f);
  EXPECT_NEAR(least.y, 0.9f, 1e-3f);
  EXPECT_NEAR(most.x, 0.8f, 1e-3f);
  EXPECT_NEAR(most.y, 1.0f, 1e-3f);
  // Touches on the floor do nothing any more.
  d.clearEvents();
  d.drag(Floor_Cleaning::kToolPlace, {300, 120}, 0.3);
  d.tap({512, 120});
  EXPECT_TRUE(d.soundsPlayed().empty());
  EXPECT_EQ(d.layerClass(), "Floor_Cleaning");
}

// --- strokes -------------------------------------------------------------------------------------

TEST(FloorStroke, AMoveOfAUnitSoundsButNeitherDrawsNorCounts) {
  Built<Floor_Cleaning> floor;
  eng::testing::Driver& d = floor.d;
  d.advance(1.1);
  // The broom's stamp right on the first checkpoint: a unit's move there counts nothing.
  const Vec2 onFirst = Floor_Cleaning::smallGrid()[0] - kBroomStamp;
  Finger f(d, 0, kFlat);
  f.down(Floor_Cleaning::kToolPlace);
  f.move(onFirst + Vec2(40, 0));
  const int hits = floor.view->hits();
  d.advance(0.7);   // the rub sound's spacing has passed
  d.clearEvents();
  const int passes = floor.view->dirt()->passCount();
  d.move(onFirst + Vec2(39, 0));   // exactly one unit
  EXPECT_EQ(d.soundsPlayed(), std::vector<std::string>{"Broom stick.mp3"});
  EXPECT_EQ(floor.view->hits(), hits);
  EXPECT_EQ(floor.view->dirt()->passCount(), passes) << "not even an empty pass";
  d.move(onFirst + Vec2(37.5f, 0));   // one and a half: one stamp, on the current point
  EXPECT_EQ(floor.view->dirt()->passCount(), passes + 1);
  EXPECT_EQ(floor.view->stamp()->position(), onFirst + Vec2(37.5f, 0) + kBroomStamp);
}

// One fast move over a row is tested only where its last stamp lies (next to where it came
// from); the same path in small moves counts every checkpoint on it.
TEST(FloorStroke, AQuickSwipeCountsFewerThanASlowStrokeOverTheSamePath) {
  const Vec2 rowStart = Floor_Cleaning::smallGrid()[0] - kBroomStamp;   // (50, 90) under the stamp
  const Vec2 rowEnd = Floor_Cleaning::smallGrid()[18] - kBroomStamp;    // (950, 90)
  auto countFor = [&](int moves) {
    Built<Floor_Cleaning> floor;
    floor.d.advance(1.1);
    Finger f(floor.d, 0, kFlat);
    f.down(Floor_Cleaning::kToolPlace);
    f.move(rowEnd);   // its last stamp lies next to the tool's place: nothing counted yet
    const int before = floor.view->hits();
    f.glide(rowStart, moves);
    return floor.view->hits() - before;
  };
  const int quick = countFor(1);
  const int slow = countFor(90);
  EXPECT_EQ(quick, 1) << "the last stamp of one move lies next to where it came from";
  EXPECT_EQ(slow, 19) << "every checkpoint of the row";
  EXPECT_LT(quick, slow);
}

// --- tools that slide cannot be taken ------------------------------------------------------------

struct SlideCase {
  const char* name;
  FloorStep step;                                // played up to its start
  std::function<void(eng::testing::Driver&)> setUp;   // then this, which leaves the tool sliding
  std::function<eng::Sprite*(eng::testing::Driver&)> tool;
  std::function<bool(eng::testing::Driver&)> held;
};

class SlidingTool : public testing::TestWithParam<SlideCase> {};

TEST_P(SlidingTool, CannotBeTakenWhileItSlides) {
  const SlideCase& c = GetParam();
  Built<Floor_Cleaning> floor;
  eng::testing::Driver& d = floor.d;
  playFloorTo(d, c.step);
  c.setUp(d);
  eng::Sprite* tool = c.tool(d);
  ASSERT_GT(tool->runningActionCount(), 0) << "it slides";
  const Vec2 at = tool->position();
  Finger f(d, 0, kFlat);
  f.down(at);
  f.move(at + Vec2(-60, -40));
  EXPECT_FALSE(c.held(d));
  EXPECT_NE(tool->position(), at + Vec2(-60, -40)) << "it goes its way, not the finger's";
  f.up();
}

// A tool taken, moved a little and let go: it glides home for 0.5 s.
void letGoOf(eng::testing::Driver& d, Vec2 at) {
  Finger f(d, 0, kFlat);
  f.down(at);
  f.move(at + Vec2(-30, -20));
  f.up();
}

INSTANTIATE_TEST_SUITE_P(
    Floor, SlidingTool,
    testing::Values(
        SlideCase{"BroomGoingHome", FloorStep::Broom,
                  [](eng::testing::Driver& d) { letGoOf(d, Floor_Cleaning::kToolPlace); },
                  [](eng::testing::Driver& d) { return floorOf(d)->broomSprite(); },
                  [](eng::testing::Driver& d) { return floorOf(d)->holding(); }},
        SlideCase{"FloorMopComingAfterTheBucket", FloorStep::Pop,
                  [](eng::testing::Driver& d) {
                    popBubbles(d);
                    whenTrue(d, [&] { return bucketOf(d) == nullptr; });
                    d.frames(3);
                  },
                  [](eng::testing::Driver& d) { return floorOf(d)->mopSprite(); },
                  [](eng::testing::Driver& d) { return floorOf(d)->holding(); }},
        SlideCase{"BottleGoingBack", FloorStep::Spray,
                  [](eng::testing::Driver& d) { letGoOf(d, Floor_Cleaning::kToolPlace); },
                  [](eng::testing::Driver& d) { return floorOf(d)->bottle().bottle; },
                  [](eng::testing::Driver& d) { return floorOf(d)->holding(); }},
        SlideCase{"BucketBottleGoingHome", FloorStep::Pour,
                  [](eng::testing::Driver& d) { letGoOf(d, Phase3_BucketView::kBottleHome); },
                  [](eng::testing::Driver& d) { return bucketOf(d)->bottleSprite(); },
                  [](eng::testing::Driver& d) { return bucketOf(d)->pouring(); }},
        SlideCase{"BucketMopGoingHome", FloorStep::Dip,
                  [](eng::testing::Driver& d) { letGoOf(d, Phase3_BucketView::kMopHome); },
                  [](eng::testing::Driver& d) { return bucketOf(d)->mopSprite(); },
                  [](eng::testing::Driver& d) { return bucketOf(d)->dipping(); }},
        SlideCase{"BucketMopComingAfterThePour", FloorStep::Pour,
                  [](eng::testing::Driver& d) {
                    pourCleaner(d);
                    d.advance(1.0);   // the mop is still on its way (0.2 s, then 1.0 s)
                  },
                  [](eng::testing::Driver& d) { return bucketOf(d)->mopSprite(); },
                  [](eng::testing::Driver& d) { return bucketOf(d)->dipping(); }}),
    [](const testing::TestParamInfo<SlideCase>& i) { return std::string(i.param.name); });

// --- the texture purge ---------------------------------------------------------------------------

// The mop stage empties the texture cache while the bucket's and the floor's sprites are alive:
// they keep their pictures, and a picture first used afterwards loads again.
TEST(FloorPurge, AScreenshotAfterThePurgeStillShowsEveryPicture) {
  Built<Floor_Cleaning> floor(Pixels::Drawn);
  eng::testing::Driver& d = floor.d;
  d.advance(1.1);
  struct Spot {
    const char* what;
    Vec2 at;   // screen point, y up
  };
  const Spot spots[] = {{"the room's wall", {300, 650}}, {"the floor", {300, 320}},
                        {"the Level button", {45, 723}}, {"the dust", {300, 205}}};
  auto pixel = [&](eng::Image* shot, Vec2 p) {
    return shot->pixel(int(p.x), int(768 - 1 - p.y));
  };
  eng::Image* before = d.screenshot();
  std::vector<eng::Color4B> was;
  for (const Spot& s : spots) was.push_back(pixel(before, s.at));
  const eng::Color4B floorUnderMop = pixel(before, {690, 250});

  playFloorTo(d, FloorStep::Mop);
  ASSERT_EQ(eng::TextureCache::get().find("Phase3_FV_Floor.png"), nullptr) << "the cache was emptied";
  eng::Image* after = d.screenshot();
  for (size_t i = 0; i < std::size(spots); ++i) {
    const eng::Color4B now = pixel(after, spots[i].at);
    EXPECT_EQ(now.r, was[i].r) << spots[i].what;
    EXPECT_EQ(now.g, was[i].g) << spots[i].what;
    EXPECT_EQ(now.b, was[i].b) << spots[i].what;
  }
  const eng::Color4B mop = pixel(after, {690, 250});
  EXPECT_NE(mop.b, floorUnderMop.b) << "the mop is drawn over the floor";

  // Turning left, the mop shows its other picture: loaded after the purge, and drawn.
  Finger f(d, 0, kFlat);
  f.down(Floor_Cleaning::kToolPlace);
  f.move(Floor_Cleaning::kToolPlace + Vec2(20, 0));   // the mop starts as if going left
  f.move(Floor_Cleaning::kToolPlace + Vec2(-20, 0));
  EXPECT_EQ(floor.view->mopSprite()->resourceName(), "Ph3_Bucket_Tool2.png");
  EXPECT_NE(eng::TextureCache::get().find("Ph3_Bucket_Tool2.png"), nullptr);
  eng::Image* turned = d.screenshot();
  const eng::Color4B left = pixel(turned, {670, 250});
  EXPECT_NE(left.r, floorUnderMop.r) << "the other mop picture is drawn";
}

// --- the Level button ----------------------------------------------------------------------------

// One navigation per visit: once pressed, the scene takes no touch, even when the bucket's
// hand-back (or the mop's arrival) switches its listener back on within the squash.
TEST(FloorPress, TwoPressesGiveOneAdvertisementAndOneSceneChange) {
  Built<Floor_Cleaning> floor;
  eng::testing::Driver& d = floor.d;
  playFloorTo(d, FloorStep::Pop);
  d.clearEvents();
  d.tap(kFloorLevelButton);
  floor.view->touchOn();   // what the bucket's hand-back would do
  EXPECT_TRUE(enabled(floor.view->sceneInput()));
  d.tap(kFloorLevelButton);
  d.advance(1.0);
  EXPECT_EQ(d.soundsPlayed(), std::vector<std::string>{"Other button.mp3"});
  const auto hosts = d.hostMethods();
  EXPECT_EQ(std::count(hosts.begin(), hosts.end(), "showInterstitialAd"), 1);
  EXPECT_EQ(d.events("transition").size(), 1u);
  EXPECT_EQ(d.events("transition").front().details, "fade 0.1 LevelScreen");
  EXPECT_EQ(d.layerClass(), "LevelScreen");
}

// While the bucket is up, its own touches go on, the floor's tools stay out of reach, and the
// Level button (above the bucket) leaves: the bucket's input goes off with the press.
TEST(FloorPress, TheLevelButtonWorksOverTheBucketAndSwitchesItOff) {
  Built<Floor_Cleaning> floor;
  eng::testing::Driver& d = floor.d;
  playFloorTo(d, FloorStep::Pour);
  Phase3_BucketView* bucket = floorOf(d)->bucket();
  ASSERT_NE(bucket, nullptr);
  // A touch where the floor's mop will stand reaches no floor tool.
  d.tap(Floor_Cleaning::kToolPlace);
  EXPECT_FALSE(floor.view->holding());
  // The bottle in one finger, the Level button under another.
  Finger pour(d, 0, kFlat);
  pour.down(Phase3_BucketView::kBottleHome);
  pour.move(Phase3_BucketView::kBottleHome + Vec2(10, -5));
  ASSERT_TRUE(bucket->pouring());
  d.clearEvents();
  Finger(d, 1, kFlat).down(kFloorLevelButton);
  EXPECT_FALSE(enabled(bucket->sceneInput()));
  const int poured = bucket->poured();
  pour.glide(Phase3_BucketView::pourPoints()[4] - Phase3_BucketView::kPourOffset);
  EXPECT_EQ(bucket->poured(), poured) << "the bucket no longer answers";
  d.advance(0.6);
  EXPECT_EQ(d.soundsPlayed(), std::vector<std::string>{"Other button.mp3"});
  EXPECT_EQ(d.layerClass(), "LevelScreen");
}

}  // namespace
}  // namespace tools_test
