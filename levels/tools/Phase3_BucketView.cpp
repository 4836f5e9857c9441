#include "levels/tools/Phase3_BucketView.h"

#include "bridge/GoogleAnalytics.h"
#include "bridge/demoClass.h"
#include "engine/actions/action.h"
#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/input/input.h"
#include "engine/platform/random.h"
#include "engine/render/particles.h"
#include "engine/render/render_target.h"
#include "engine/render/sprite.h"
#include "kit/DirtLayer.h"
#include "kit/RubSound.h"
#include "kit/StampWalk.h"
#include "kit/helpers.h"
#include "levels/tools/Floor_Cleaning.h"
#include "levels/tools/ToolsLevel.h"
#include "state/globals.h"

using eng::Vec2;
using tools::design;

namespace {

// Rings over the water's ellipse about (532, 400), half-axes 195 × 125: its four extreme points
// and its centre first, then the rest of the full ring (40 points), three quarters (30), one half
// (20) and one quarter (9). Neighbours lie about 26 apart, so a 50-wide stream meets a few at once.
constexpr Vec2 kPour[Phase3_BucketView::kPourPoints] = {
    {338, 403}, {723, 425}, {513, 525}, {541, 276}, {531, 411}, {725, 420}, {717, 439}, {706, 457},
    {690, 473}, {670, 488}, {647, 501}, {621, 511}, {592, 519}, {563, 523}, {501, 523}, {472, 519},
    {443, 511}, {417, 501}, {394, 488}, {374, 473}, {358, 457}, {347, 439}, {339, 420}, {339, 380},
    {347, 361}, {358, 343}, {374, 327}, {394, 312}, {417, 299}, {443, 289}, {472, 281}, {501, 277},
    {563, 277}, {592, 281}, {621, 289}, {647, 299}, {670, 312}, {690, 327}, {706, 343}, {717, 361},
    {725, 380}, {677, 410}, {671, 429}, {659, 447}, {641, 463}, {618, 476}, {591, 486}, {562, 492},
    {532, 494}, {502, 492}, {473, 486}, {446, 476}, {423, 463}, {405, 447}, {393, 429}, {387, 410},
    {387, 390}, {393, 371}, {405, 353}, {423, 337}, {446, 324}, {473, 314}, {502, 308}, {532, 306},
    {562, 308}, {591, 314}, {618, 324}, {641, 337}, {659, 353}, {671, 371}, {677, 390}, {630, 400},
    {625, 419}, {611, 437}, {589, 451}, {562, 459}, {532, 462}, {502, 459}, {475, 451}, {453, 437},
    {439, 419}, {434, 400}, {439, 381}, {453, 363}, {475, 349}, {502, 341}, {532, 338}, {562, 341},
    {589, 349}, {611, 363}, {625, 381}, {578, 411}, {556, 427}, {524, 431}, {495, 420}, {483, 400},
    {495, 380}, {524, 369}, {556, 373}, {578, 389},
};

struct BubbleStart {
  Vec2 at;
  float scale;
};
constexpr BubbleStart kBubbleStarts[Phase3_BucketView::kBubbles] = {
    {{520, 426}, 1}, {{869, 580}, 1}, {{162, 621}, 0.5f}, {{178, 155}, 0.75f}};

constexpr Vec2 kHitPark{10000, 100000};   // where a counted checkpoint goes
constexpr Vec2 kAway{10000, 10000};       // the stream while nothing pours, the nodes at first
constexpr float kBubbleHalf = 112;        // half the bubble picture at scale 1

}  // namespace

std::span<const Vec2> Phase3_BucketView::pourPoints() { return kPour; }

// --- build ---------------------------------------------------------------------------------------

Phase3_BucketView* Phase3_BucketView::create() { return eng::makeObject<Phase3_BucketView>(); }

bool Phase3_BucketView::init() {
  if (!eng::Layer::init()) return false;

  reportScreen("Phase3_BucketView");
  demoClass::ZorbPromotion_ShowHomeScreenPopup(false);
  demoClass::ZorbPromotion_HideMoreButton();
  mopDirection = 1;
  eng::Audio::get().play("ADD SOME FLOOR CLEANER .mp3");

  const Vec2 centre = eng::Director::get().windowCentre();
  bucketBg = createSprite(this, "Ph3_Bucket_Bg.png", centre, 0);
  bucketBack = createSprite(this, "Ph3_Bucket_Back.png", design(601, 326), 1);
  water = createSprite(this, "Ph3_Bucket_Water.png", design(530, 370), 1);
  mixedWater = createSprite(this, "Ph3_Bucket_After_Liquid.png", design(530, 370), 1);
  foam = createSprite(this, "Ph3_Bucket_Foam.png", design(528, 405), 1);
  foam->setOpacity(0);
  bucketFront = createSprite(this, "Ph3_Bucket_Front.png", design(601, 326), 10);
  // The plain water, drawn once over the mixed water (it stays shown beneath both).
  dirtLayer = makeDirtLayer(this, 1);
  drawOnce(dirtLayer, {water});

  eraserStamp = makeEraserStamp(this, "P6_brush.png", 1, -1);
  eraserStamp->setPosition(507, 340);
  eraserStamp->setScale(0.5f * sx(), 0.5f * sy());
  cleanerBottle = createSprite(this, "Ph3_Bucket_Liquid.png", kBottleHome, 15);
  cleanerBottle->setRotation(75);
  mop = createSprite(this, "Ph3_Bucket_Tool1.png", design(kMopHome.x + 1024, kMopHome.y), 15);
  dipZone = createSprite(this, "WaterDummy.png", design(530, 400), 15);
  dipZone->setVisible(false);

  liquidParticle = eng::ParticleEmitter::create("LiqParticle.plist");
  liquidParticle->setScale(sx(), sy());
  liquidParticle->setPosition(design(kAway.x, kAway.y));
  addChild(liquidParticle, 1000);

  for (int i = 0; i < kBubbles; ++i) {
    bubbles[i] = createSprite(this, "Ph3_Bucket_Bubble.png", kAway, 50);
    bubbles[i]->setOpacity(0);
    bubbles[i]->setPosition(design(kBubbleStarts[i].at.x, kBubbleStarts[i].at.y));
    bubbles[i]->setScale(kBubbleStarts[i].scale * sx(), kBubbleStarts[i].scale * sy());
    RandomBubbleAction(bubbles[i]);
  }

  Vec2 spots[kPourPoints];
  for (int i = 0; i < kPourPoints; ++i) spots[i] = design(kPour[i].x, kPour[i].y);
  checkpoints.build(this, "RtHiddenPoint.png", spots, kPourPoints, 1.0f, 800);

  popupBg = tools::addVeil(this);

  input.install(this);
  scheduleOnce(&Phase3_BucketView::EnableTouch, 1.0f);
  scheduleOnce(&Phase3_BucketView::EnabledKeyBack, 1.0f);
  return true;
}

// --- listeners -----------------------------------------------------------------------------------

void Phase3_BucketView::EnableTouch(float) { input.touchOn(); }
void Phase3_BucketView::EnabledKeyBack(float) { input.keyOn(); }
void Phase3_BucketView::stopOnPress() { input.off(); }

Floor_Cleaning* Phase3_BucketView::floor() const { return dynamic_cast<Floor_Cleaning*>(parent()); }

// --- the bubbles ---------------------------------------------------------------------------------

// Across to the other edge in 6 to 10 s (in double), at a height drawn anew, for ever, shown or
// not. A smaller bubble goes further out, so that it leaves the screen as far as a whole one; the
// lowest height differs with the way it goes (112 + my going left, 112 − my going right).
void Phase3_BucketView::RandomBubbleAction(eng::Sprite* bubble) {
  const float mx = (1 - bubble->scaleX()) * kBubbleHalf;
  const float my = (1 - bubble->scaleY()) * kBubbleHalf;
  const double t = eng::random32() * 4.0 / 4294967295.0 + 6.0;
  const float r = float(eng::random32() / 4294967296.0);
  const float top = 656 + my;
  Vec2 target;
  if (bubble->position().x >= 512) {
    const float low = kBubbleHalf + my;
    target = {kBubbleHalf * sx() - float(edgeShift()) - mx, sy() * (low + r * (top - low))};
  } else {
    const float low = kBubbleHalf - my;
    target = {float(edgeShift()) + 912 * sx() + mx, sy() * (low + r * (top - low))};
  }
  bubble->runAction(eng::sequence(
      {eng::moveTo(t, target), eng::call([this, bubble] { RandomBubbleAction(bubble); })}));
}

// --- touches -------------------------------------------------------------------------------------

// A pick does not end the began step: the bubbles are tested after it all the same. A pop takes
// no claim.
bool Phase3_BucketView::onTouchesBegan(eng::Touch& touch) {
  touchLocation = toNodeSpace(touch.location);
  if (input.carrier.busy()) return false;   // the bottle or the mop belongs to another finger
  const bool picked = pickTool();
  if (popBubble()) return false;
  if (picked) input.carrier.take(touch);
  return true;
}

void Phase3_BucketView::onTouchesMoved(eng::Touch& touch) {
  touchLocation = toNodeSpace(touch.location);
  if (bottleActive) pour(touch);
  else if (mopActive) dip(touch);
}

void Phase3_BucketView::onTouchesEnded(eng::Touch& touch) {
  touchLocation = toNodeSpace(touch.location);
  if (Floor_Cleaning* f = floor()) f->ShowUI();
  if (bottleActive) {
    bottleActive = false;
    cleanerBottle->stopAllActions();
    cleanerBottle->runAction(eng::moveTo(0.5, kBottleHome));
    liquidParticle->setPosition(design(kAway.x, kAway.y));
  }
  if (mopActive) {
    mopActive = false;
    mop->stopAllActions();
    mop->runAction(eng::moveTo(0.5, design(kMopHome.x, kMopHome.y)));
  }
}

bool Phase3_BucketView::pickTool() {
  auto idleUnder = [this](eng::Sprite* tool) {
    return tool->boundingBox().contains(touchLocation) && tool->runningActionCount() == 0;
  };
  eng::Sprite* tool = nullptr;
  if (!bottleActive && idleUnder(cleanerBottle)) {
    bottleActive = true;
    tool = cleanerBottle;
  } else if (!mopActive && idleUnder(mop)) {
    mopActive = true;
    tool = mop;
  }
  if (!tool) return false;
  grabOffset = tool->position() - touchLocation;
  eng::Audio::get().play("Tap Button.mp3");
  if (Floor_Cleaning* f = floor()) f->HideUI();
  return true;
}

// The first bubble (in number order) under the finger that is fully shown pops: one per tap.
bool Phase3_BucketView::popBubble() {
  for (eng::Sprite* b : bubbles) {
    if (b->opacity() != 255 || !b->boundingBox().contains(touchLocation)) continue;
    b->setOpacity(0);
    eng::Audio::get().play("Bubble pop.mp3");
    auto* burst = eng::ParticleEmitter::create("BubbleParticle.plist");
    burst->setScale(sx() * b->scaleX(), sy() * b->scaleY());
    burst->setPosition(b->position());
    addChild(burst, 200);
    bool allPopped = true;
    for (eng::Sprite* other : bubbles) allPopped = allPopped && other->opacity() == 0;
    if (allPopped) scheduleOnce(&Phase3_BucketView::TransitonEffect, 1.0f);
    return true;
  }
  return false;
}

// --- the pour ------------------------------------------------------------------------------------

// The stream falls from the bottle's neck (as is, not scaled); every event counts what lies under
// its last place, however short the move.
void Phase3_BucketView::pour(const eng::Touch& touch) {
  cleanerBottle->setPosition(touchLocation + grabOffset);
  const Vec2 previous = toNodeSpace(touch.previousLocation);
  const Vec2 from = cleanerBottle->position();
  walkStamp(dirtLayer, eraserStamp, from, from + (previous - touchLocation),
            {.order = StampWalkOrder::ForwardSkippingStillMoves,
             .offset = kPourOffset,
             .draw = StampDraw::FreshCopyThenStamp,
             .copyTurn = CopyTurn::RandomDegrees});
  if (touchLocation.distance(previous) > 0) liquidParticle->setPosition(eraserStamp->position());

  checkpoints.countAndPark(eraserStamp->boundingBox(), kHitPark, [this](size_t) {
    ++pourCount;
    rubWhenIdle(bucketBg, 0.42f, "Mop dip in water.mp3");
  });
  if (pourCount > kPouredOver) pourDone();
}

void Phase3_BucketView::pourDone() {
  input.off();
  bottleActive = false;
  dirtLayer->removeFromParent();   // the mixed water shows in full
  dirtLayer = nullptr;
  cleanerBottle->stopAllActions();
  cleanerBottle->runAction(eng::moveBy(1.0, Vec2(-1024, 0)));
  if (Floor_Cleaning* f = floor()) f->ShowUI();
  mop->stopAllActions();
  mop->runAction(eng::sequence({eng::delay(0.2), eng::moveTo(1.0, design(kMopHome.x, kMopHome.y)),
                                eng::call([this] { input.touchOn(); })}));
  liquidParticle->setPosition(design(kAway.x, kAway.y));
  eng::Audio::get().play("AWESOME NOW WIPE IT .mp3");
  burstAtZone();
}

void Phase3_BucketView::burstAtZone() { particle = tools::toolBurst(this, dipZone->position()); }

// --- the dip -------------------------------------------------------------------------------------

// Each event with the mop's head in the water whips the foam up by 3, however small the move; the
// first event that finds it at 245 or more ends the dip (the 83rd from nothing: 82 raises make
// 246).
void Phase3_BucketView::dip(const eng::Touch& touch) {
  mop->setPosition(touchLocation + grabOffset);
  const float previousX = toNodeSpace(touch.previousLocation).x;
  if (touchLocation.x > previousX && mopDirection != 2) {
    mopDirection = 2;
    mop->setPicture("Ph3_Bucket_Tool1.png");
  } else if (touchLocation.x < previousX && mopDirection != 1) {
    mopDirection = 1;
    mop->setPicture("Ph3_Bucket_Tool2.png");
  }
  eraserStamp->setPosition(mop->position() + design(kDipProbe.x, kDipProbe.y));
  if (!dipZone->boundingBox().contains(eraserStamp->position())) return;
  if (foam->opacity() < kFoamFull) {
    foam->setOpacity(uint8_t(foam->opacity() + 3));
    rubWhenIdle(bucketBg, 0.42f, "Mop dip in water.mp3");
  } else {
    dipDone();
  }
}

void Phase3_BucketView::dipDone() {
  mopActive = false;
  foam->runAction(eng::fadeTo(0.5, 255));
  input.touchOff();
  mop->stopAllActions();
  mop->runAction(eng::moveBy(1.5, Vec2(1500, 0)));
  if (Floor_Cleaning* f = floor()) f->ShowUI();
  for (eng::Sprite* b : bubbles)
    b->runAction(eng::sequence({eng::fadeTo(1.0, 255), eng::call([this] { input.touchOn(); })}));
  eng::Audio::get().play("POP THE BUBBLE .mp3");
  burstAtZone();
}

// --- closing -------------------------------------------------------------------------------------

// The hand-back keeps its order: the floor's touch, the floor's mop stage (which empties the
// texture cache while this layer's sprites still hold theirs), this layer's removal (the engine
// keeps it alive until the call-back returns; the rest of the veil's sequence goes with it), and
// the floor's voice.
void Phase3_BucketView::TransitonEffect(float) {
  input.off();
  popupBg->runAction(eng::sequence({eng::delay(1.0), eng::fadeTo(0.5, 255), eng::call([this] {
                                      Floor_Cleaning* f = floor();
                                      if (f) {
                                        f->touchOn();
                                        f->ChangeTool();
                                      }
                                      removeFromParent();
                                      eng::Audio::get().play("CLEAN THE FLOOR .mp3");
                                    })}));
}
