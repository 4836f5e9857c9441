// Bars, labels and particle emitters as the scenes use them.
#include "engine/platform/trace.h"
#include "engine/render/image.h"
#include "engine/render/label.h"
#include "engine/render/particles.h"
#include "engine/render/progress_bar.h"
#include "render_fixture.h"

using namespace eng;
using render_test::RenderTest;

namespace {

// Counts events, not occurrences: an event that holds the text twice adds one, and a longer
// message that contains the text counts too.
int logLines(const std::string& text) {
  int n = 0;
  for (const TraceEvent& e : Trace::get().ofKind("log"))
    if (e.details.find(text) != std::string::npos) ++n;
  return n;
}

// Steps the emitter by hand, with no scene or driver, in whole frames of 1/60 s. Adding 0.5 rounds
// to the nearest frame count, so 0.2 s gives 12 steps even if the product falls just under 12.
void run(ParticleEmitter* e, double seconds) {
  for (int i = 0; i < int(seconds * 60 + 0.5); ++i) e->advance(1.0f / 60);
}

}  // namespace

TEST_F(RenderTest, ProgressPercentageIsClampedAndExact) {
  TextureCache::get().loadCatalogueText("a bar.png\t200\t20\n", "test.tsv");
  ProgressBar* bar = ProgressBar::create(Sprite::create("a bar.png"));
  ASSERT_NE(bar, nullptr);
  // Each pair is the value set and the value expected back. The comparison is exact, so 99.996
  // must not be rounded up to 100, while -5 and 137.5 stop at the ends of the range.
  const std::pair<float, float> cases[] = {
      {-5, 0}, {0, 0}, {25, 25}, {99.94f, 99.94f}, {99.996f, 99.996f}, {100, 100}, {137.5f, 100}};
  for (auto [set, got] : cases) {
    bar->setPercentage(set);
    EXPECT_EQ(bar->percentage(), got) << set;
  }
  // Neither a null sprite nor one whose picture is found nowhere makes a bar; callers get null for
  // both.
  EXPECT_EQ(ProgressBar::create(nullptr), nullptr);
  EXPECT_EQ(ProgressBar::create(Sprite::create("no such bar.png")), nullptr);
}

TEST_F(RenderTest, LabelSizeComesFromTheLaidOutText) {
  Label* one = Label::createTTF("1", "arial.ttf", 70);
  Label* three = Label::createTTF("123", "arial.ttf", 70);
  EXPECT_GT(one->contentSize().width, 10);
  EXPECT_GT(three->contentSize().width, 2.5f * one->contentSize().width);
  // 70 * 1.16 is 81.2, so heights from 71.2 to 91.2 pass.
  EXPECT_NEAR(one->contentSize().height, 70 * 1.16f, 10);
  // Two labels have asked for the font by now, yet the fallback is logged once.
  EXPECT_EQ(logLines("font arial.ttf not found, using DejaVu Sans"), 1);

  Label* bold = Label::createSystem("Privacy Policy", "Arial", 40);
  // The width is copied before the style changes, because the same label is measured again
  // afterwards.
  float plain = bold->contentSize().width;
  bold->setBold(true);
  EXPECT_GT(bold->contentSize().width, plain);
  bold->setText("");
  EXPECT_EQ(bold->contentSize().width, 0);
}

TEST_F(RenderTest, LabelDrawsInItsColour) {
  Label* l = Label::createSystem("ll", "Arial", 40);
  l->setTextColor({0, 255, 0, 255});
  l->setAnchorPoint({0, 0});
  RenderTarget* rt = RenderTarget::create(int(l->contentSize().width), int(l->contentSize().height));
  render_test::paint(rt, l);
  EXPECT_GT(rt->alphaCoverage(Rect(0, 0, l->contentSize().width, l->contentSize().height), 200), 0.05f);
  Image* img = rt->readImage();
  // Starts false, so a label without a single wholly opaque pixel fails the test.
  bool green = false;
  for (int y = 0; y < img->height(); ++y)
    for (int x = 0; x < img->width(); ++x)
      if (img->pixel(x, y).a == 255) green = img->pixel(x, y) == Color4B{0, 255, 0, 255};
  EXPECT_TRUE(green);
}

TEST_F(RenderTest, OneShotBurstFinishesAndStays) {
  ParticleEmitter* e = ParticleEmitter::create("eventPartical1.plist");
  EXPECT_FALSE(e->isContinuous());
  EXPECT_TRUE(e->isActive());
  run(e, 0.2);
  EXPECT_GT(e->liveParticles(), 0);
  // These 180 steps follow the first 12, so the burst has to be over after 3.2 s at the latest.
  run(e, 3);
  EXPECT_FALSE(e->isActive());
  EXPECT_TRUE(e->isFinished());
  e->reset();
  EXPECT_TRUE(e->isActive());
  // Creating the emitter does not count as a reset; only the explicit call does.
  EXPECT_EQ(e->resetCount(), 1);
  run(e, 0.2);
  EXPECT_GT(e->liveParticles(), 0);
}

TEST_F(RenderTest, ContinuousEmitterRunsUntilStopped) {
  ParticleEmitter* e = ParticleEmitter::create("New_Snow_Falling.plist");
  EXPECT_TRUE(e->isContinuous());
  run(e, 5);
  EXPECT_TRUE(e->isActive());
  EXPECT_GT(e->liveParticles(), 10);
  e->stop();
  EXPECT_FALSE(e->isActive());
  EXPECT_FALSE(e->isFinished());   // its particles die out first
}

TEST_F(RenderTest, EmitterRandomnessIsItsOwnAndRepeatable) {
  // Each call builds a new emitter. If both drew from one shared random sequence, the second would
  // carry on where the first ended and the pixels would differ.
  auto firstDraw = [] {
    ParticleEmitter* e = ParticleEmitter::create("eventPartical1.plist");
    e->setAnchorPoint({0, 0});
    e->setPosition(32, 32);
    run(e, 0.3);
    RenderTarget* rt = RenderTarget::create(64, 64);
    render_test::paint(rt, e);
    return rt->readImage()->pixels();
  };
  EXPECT_EQ(firstDraw(), firstDraw());
}

TEST_F(RenderTest, MissingParticleFileGivesASmallBurst) {
  ParticleEmitter* e = ParticleEmitter::create("no such effect.plist");
  ASSERT_NE(e, nullptr);
  // Created a second time only so that the count below proves the name is logged once.
  ParticleEmitter::create("no such effect.plist");
  EXPECT_EQ(logLines("missing particle file no such effect.plist"), 1);
  run(e, 0.3);
  EXPECT_GT(e->liveParticles(), 0);
  run(e, 3);
  EXPECT_TRUE(e->isFinished());
}

// On the running tree an emitter advances with the frames, hidden or not; one asked to remove
// itself leaves its parent when its burst is over, others stay.
TEST_F(RenderTest, EmittersRunOnTheTreeAndRemoveThemselvesWhenAsked) {
  Scene* s = Scene::create();
  Layer* layer = Layer::create();
  s->addChild(layer);
  ParticleEmitter* hidden = ParticleEmitter::create("eventPartical1.plist");
  hidden->setVisible(false);
  ParticleEmitter* leaving = ParticleEmitter::create("eventPartical1.plist");
  leaving->setAutoRemoveOnFinish(true);
  leaving->retain();   // so the test can still look at it once it is gone from the tree
  ParticleEmitter* built = ParticleEmitter::create("eventPartical1.plist");   // never added
  // No parent holds this one, so the retain keeps it alive through the driver's frames; it is
  // paired with the release at the end.
  built->retain();
  layer->addChild(hidden);
  layer->addChild(leaving);
  driver_.runScene(s);
  driver_.advance(0.2);
  EXPECT_GT(hidden->liveParticles(), 0);
  // Nothing calls advance on an emitter outside the tree, so it has no particles.
  EXPECT_EQ(built->liveParticles(), 0);
  driver_.advance(4);
  EXPECT_EQ(leaving->parent(), nullptr);
  // Its burst is over as well, but it was never asked to remove itself.
  EXPECT_EQ(hidden->parent(), layer);
  EXPECT_TRUE(hidden->isFinished());
  built->release();
  leaving->release();
}

// Particles already out stay where they were born when the emitter moves (the bubbles trail the
// brush); new ones start at the emitter.
TEST_F(RenderTest, FreeParticlesStayBehindAMovingEmitter) {
  ParticleEmitter* e = ParticleEmitter::create("eventPartical1.plist");
  e->setPosition(16, 32);
  run(e, 0.1);
  ASSERT_GT(e->liveParticles(), 0);
  // Stopping before the move means no particle can be born at x 48, so whatever is drawn came from
  // x 16.
  e->stop();
  e->setPosition(48, 32);
  RenderTarget* rt = RenderTarget::create(64, 64);
  render_test::paint(rt, e);
  EXPECT_GT(rt->alphaCoverage(Rect(0, 0, 32, 64)), 0.02f);
  // Two equal boxes, centred on the new position (48, 32) and the old one (16, 32).
  EXPECT_LT(rt->alphaCoverage(Rect(40, 24, 16, 16)), rt->alphaCoverage(Rect(8, 24, 16, 16)));
}

// Particles drawn only now and then stand where particles drawn every frame stand: the steps
// not drawn are caught up, the same steps in the same order.
TEST_F(RenderTest, ParticlesDrawnLateStandWhereParticlesDrawnEveryFrameStand) {
  auto picture = [](bool everyFrame) {
    ParticleEmitter* e = ParticleEmitter::create("New_Snow_Falling.plist");
    e->setAnchorPoint({0, 0});
    e->setPosition(128, 200);
    RenderTarget* rt = RenderTarget::create(256, 256);
    for (int i = 0; i < 90; ++i) {
      e->advance(1.0f / 60);
      if (everyFrame) render_test::paint(rt, e);
    }
    // Wipes what the every-frame run painted along the way, so both runs are compared on one final
    // paint. In the other run that paint is the first and has all 90 steps to catch up.
    rt->clear(0, 0, 0, 0);
    render_test::paint(rt, e);
    return rt->readImage()->pixels();
  };
  EXPECT_EQ(picture(false), picture(true));
}
