#include "levels/tools/Phase3_ToolCleanerView.h"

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
#include "kit/SequenceActions.h"
#include "kit/StampWalk.h"
#include "kit/helpers.h"
#include "levels/tools/Phase3_Jigsaw.h"
#include "state/globals.h"

using eng::Vec2;
using tools::design;

namespace {

// Over both blades and both handles of "P3_Scissors.png" (handles up, points down).
constexpr Vec2 kScissors[Phase3_ToolCleanerView::kScissorsPoints] = {
    {257, 574}, {256, 542}, {268, 545}, {326, 572}, {319, 548}, {327, 546}, {279, 556}, {276, 565},
    {267, 571}, {257, 571}, {248, 565}, {245, 556}, {248, 547}, {257, 541}, {267, 541}, {276, 547},
    {329, 561}, {324, 569}, {316, 572}, {308, 569}, {303, 561}, {303, 551}, {308, 543}, {316, 540},
    {324, 543}, {329, 551}, {269, 519}, {316, 519}, {272, 509}, {314, 509}, {276, 498}, {312, 498},
    {279, 488}, {310, 488}, {282, 477}, {308, 477}, {286, 466}, {306, 466}, {289, 456}, {304, 456},
    {290, 419}, {302, 419}, {286, 409}, {305, 409}, {283, 398}, {307, 398}, {279, 387}, {310, 387},
    {275, 376}, {312, 376}, {271, 366}, {314, 366}, {268, 355}, {317, 355}, {264, 344}, {319, 344},
    {260, 334}, {322, 334}, {256, 323}, {324, 323}, {253, 312}, {326, 312}, {249, 301}, {329, 301},
    {286, 407}, {307, 407}, {283, 394}, {309, 394}, {279, 381}, {312, 381}, {276, 369}, {314, 369},
    {272, 356}, {317, 356}, {269, 343}, {319, 343}, {284, 500}, {248, 322}, {288, 437}, {305, 438},
};

// 0-47 once round the comb's outline (left end up, the upper edge to the right, down the right
// end, back along the lower edge); 48-192 fill it. (217, 408) is there twice, as 52 and 139.
constexpr Vec2 kComb[Phase3_ToolCleanerView::kCombPoints] = {
    {157, 297}, {157, 311}, {156, 335}, {158, 365}, {155, 394}, {155, 419}, {170, 431}, {196, 436},
    {221, 441}, {247, 446}, {273, 451}, {298, 456}, {324, 461}, {350, 466}, {375, 471}, {401, 476},
    {427, 481}, {452, 486}, {478, 491}, {504, 496}, {529, 501}, {555, 506}, {567, 492}, {569, 465},
    {571, 439}, {573, 412}, {575, 386}, {577, 359}, {579, 333}, {581, 306}, {566, 292}, {544, 292},
    {522, 292}, {500, 293}, {478, 293}, {456, 293}, {434, 293}, {412, 294}, {390, 294}, {368, 294},
    {346, 294}, {324, 295}, {302, 295}, {280, 295}, {258, 295}, {236, 296}, {214, 296}, {192, 296},
    {178, 310}, {199, 310}, {220, 310}, {241, 310}, {217, 408}, {262, 310}, {304, 310}, {325, 310},
    {346, 310}, {367, 310}, {388, 310}, {409, 310}, {430, 310}, {451, 310}, {472, 310}, {514, 310},
    {535, 310}, {556, 310}, {178, 329}, {199, 329}, {220, 329}, {241, 329}, {262, 329}, {283, 329},
    {325, 329}, {346, 329}, {367, 329}, {388, 329}, {409, 329}, {430, 329}, {451, 329}, {472, 329},
    {493, 329}, {535, 329}, {556, 329}, {178, 348}, {199, 348}, {220, 348}, {241, 348}, {262, 348},
    {283, 348}, {325, 348}, {346, 348}, {367, 348}, {388, 348}, {409, 348}, {430, 348}, {451, 348},
    {472, 348}, {493, 348}, {535, 348}, {556, 348}, {178, 367}, {199, 367}, {220, 367}, {241, 367},
    {262, 367}, {283, 367}, {304, 367}, {346, 367}, {367, 367}, {388, 367}, {409, 367}, {430, 367},
    {451, 367}, {472, 367}, {493, 367}, {514, 367}, {556, 367}, {178, 386}, {199, 386}, {220, 386},
    {241, 386}, {262, 386}, {283, 386}, {304, 386}, {325, 386}, {367, 386}, {388, 386}, {409, 386},
    {430, 386}, {451, 386}, {472, 386}, {493, 386}, {514, 386}, {535, 386}, {178, 405}, {199, 405},
    {220, 405}, {241, 405}, {262, 405}, {217, 408}, {283, 405}, {304, 405}, {325, 405}, {346, 405},
    {388, 405}, {409, 405}, {430, 405}, {451, 405}, {472, 405}, {493, 405}, {514, 405}, {535, 405},
    {556, 405}, {220, 424}, {241, 424}, {262, 424}, {283, 424}, {304, 424}, {325, 424}, {346, 424},
    {367, 424}, {409, 424}, {430, 424}, {451, 424}, {472, 424}, {493, 424}, {514, 424}, {535, 424},
    {556, 424}, {283, 443}, {325, 443}, {346, 443}, {367, 443}, {388, 443}, {409, 443}, {430, 443},
    {451, 443}, {472, 443}, {493, 443}, {535, 443}, {556, 443}, {388, 462}, {409, 462}, {430, 462},
    {451, 462}, {472, 462}, {493, 462}, {514, 462}, {556, 462}, {493, 481}, {514, 481}, {535, 481},
    {556, 481},
};

constexpr Vec2 kHitPark{10000, 100000};   // where a counted checkpoint goes
constexpr Vec2 kWaiting{10000, 10000};    // checkpoints the stage does not use

struct SprayPrompt {
  const char* voice;
  float seconds;
};
constexpr SprayPrompt kSprayPrompts[3] = {
    {"NOW SPRAY IT .mp3", 1.67f}, {"SPRAY SOME WATER .mp3", 1.54f}, {"SPRAY SOME WATER .mp3", 1.46f}};

}  // namespace

std::span<const Vec2> Phase3_ToolCleanerView::scissorsPoints() { return kScissors; }
std::span<const Vec2> Phase3_ToolCleanerView::combPoints() { return kComb; }

// --- build ---------------------------------------------------------------------------------------

Phase3_ToolCleanerView* Phase3_ToolCleanerView::create() {
  return eng::makeObject<Phase3_ToolCleanerView>();
}

bool Phase3_ToolCleanerView::init() {
  if (!eng::Layer::init()) return false;

  reportScreen("Phase3_ToolCleanerView");
  demoClass::ZorbPromotion_ShowHomeScreenPopup(false);
  demoClass::ZorbPromotion_HideMoreButton();

  eng::Audio::get().play("CLEAN THE SCISSORS .mp3");
  const SprayPrompt& prompt = kSprayPrompts[eng::random32() % 3];
  runAction(eng::sequence({eng::delay(2.0), voices.make(prompt.voice, prompt.seconds)}));
  sprayLoopId = eng::Audio::get().play("spray new.mp3", true);

  backdropSprite = createSprite(this, tools::kVeilPicture, eng::Director::get().windowCentre(), 0);
  scissorsSprite = createSprite(this, "P3_Scissors.png", design(281, 375), 2);
  combSprite = createSprite(this, "P3_combo.png", design(361, 400), 2);
  combSprite->setVisible(false);
  spray = tools::addSprayBottle(this, design(kRest.x, kRest.y), 10);
  tools::startSprayMotion(spray);
  towel = createSprite(this, "P3_towel.png", Vec2(kRest.x * sx() + 500, kRest.y), 10);
  scissorsHairs = createSprite(this, "P3_Hairs.png", design(285, 435), 2);
  scissorsWater = createSprite(this, "P3_Water.png", design(285, 410), 2);
  combHairs = createSprite(this, "P3_CombHairs.png", design(365, 395), 2);
  combHairs->setVisible(false);
  combSpray = createSprite(this, "P3_Spray.png", design(360, 395), 2);
  combSpray->setVisible(false);

  // The first spray stage: the dry scissors and their hair over the wet look beneath.
  dirtLayer = makeDirtLayer(this, 3);
  eraserStamp = makeEraserStamp(this, "P6_brush.png", 1, -1);
  const eng::Size bottleSize = spray.bottle->contentSize();
  eraserStamp->setPosition(bottleSize.width / 2, bottleSize.height / 2);
  eraserStamp->setScale(0.5f * sx(), 0.5f * sy());
  eraserStamp->setVisible(false);   // each step draws a fresh copy of it
  drawOnce(dirtLayer, {scissorsSprite, scissorsHairs});

  shineParticle = eng::ParticleEmitter::create("ShinePar.plist");
  shineParticle->setScale(sx(), sy());
  shineParticle->setPosition(-512, 384);
  shineParticle->setVisible(false);
  addChild(shineParticle, 100);
  checkpoints.build(this, "RtHiddenPoint.png", kComb, kCombPoints, 1.0f, 800);
  setRtCompletePoint(1);
  popupBg = tools::addVeil(this);

  input.install(this);
  scheduleOnce(&Phase3_ToolCleanerView::EnableTouch, 1.0f);
  scheduleOnce(&Phase3_ToolCleanerView::EnabledKeyBack, 1.0f);
  return true;
}

// A press stops every effect, but a loop started afterwards, or one the teardown cuts short,
// would play on: whatever still loops stops with the layer.
void Phase3_ToolCleanerView::onExit() {
  eng::Layer::onExit();
  voices.stopAll();
  eng::Audio::get().stop(sprayLoopId);
}

void Phase3_ToolCleanerView::setRtCompletePoint(int which) {
  hitCount = 0;
  if (which != 1 && which != 2) return;
  checkpointCount = which == 1 ? kScissorsPoints : kCombPoints;
  Vec2 places[kCombPoints];
  const Vec2* table = which == 1 ? kScissors : kComb;
  for (int i = 0; i < checkpointCount; ++i) places[i] = design(table[i].x, table[i].y);
  checkpoints.layOut(places, size_t(checkpointCount), kWaiting);
}

// --- listeners -----------------------------------------------------------------------------------

void Phase3_ToolCleanerView::EnableTouch(float) { input.touchOn(); }
void Phase3_ToolCleanerView::EnabledKeyBack(float) { input.keyOn(); }
void Phase3_ToolCleanerView::onKeyReleased(int) {}   // the back key has no effect here
// The wall's own press has stopped every step of its tree, this layer's too.
void Phase3_ToolCleanerView::stopOnPress() { input.off(); }

Phase3_Jigsaw* Phase3_ToolCleanerView::wall() const { return dynamic_cast<Phase3_Jigsaw*>(parent()); }

eng::Sprite* Phase3_ToolCleanerView::held() const {
  return heldTool == kBottle ? spray.bottle : towel;
}

eng::Sprite* Phase3_ToolCleanerView::stageTool() const {
  return checkpointCount == kCombPoints ? combSprite : scissorsSprite;
}

// --- touches -------------------------------------------------------------------------------------

// Every touch is claimed. While a tool is held, another finger only carries it on once the
// holding finger's touch has gone without an end (the system cancelled it).
bool Phase3_ToolCleanerView::onTouchesBegan(eng::Touch& touch) {
  touchLocation = toNodeSpace(touch.location);
  if (input.carrier.busy()) return true;
  if (dragging) {
    input.carrier.take(touch);
    return true;
  }
  const bool bottleIdle = spray.bottle->runningActionCount() == 0;
  if (bottleIdle && spray.bottle->boundingBox().contains(touchLocation))
    take(spray.bottle, kBottle, touch);
  else if (bottleIdle && towel->boundingBox().contains(touchLocation))
    take(towel, kTowel, touch);
  return true;
}

void Phase3_ToolCleanerView::onTouchesMoved(eng::Touch& touch) {
  touchLocation = toNodeSpace(touch.location);
  if (dragging) stroke(touch);
}

void Phase3_ToolCleanerView::onTouchesEnded(eng::Touch& touch) {
  touchLocation = toNodeSpace(touch.location);
  if (!dragging) return;
  dragging = false;
  if (heldTool == kBottle || heldTool == kTowel) {
    if (Phase3_Jigsaw* w = wall()) w->ShowUI();
    held()->runAction(eng::moveTo(0.5, design(kRest.x, kRest.y)));
  }
  heldTool = kNothing;
}

void Phase3_ToolCleanerView::take(eng::Sprite* tool, int which, const eng::Touch& touch) {
  heldTool = which;
  input.carrier.take(touch);
  grabOffset = tool->position() - touchLocation;
  if (Phase3_Jigsaw* w = wall()) w->HideUI();
  dragging = true;
  tool->runAction(eng::sequence(
      {eng::scaleTo(0.3, 1.1f * sx(), 1.1f * sy()), eng::scaleTo(0.3, sx(), sy())}));
}

// The stamp walks from the tool's place (the bottle's spray lands up and to its left) by the
// finger's step; fresh copies of the hidden stamp erase, and the erase shows at once.
void Phase3_ToolCleanerView::stroke(const eng::Touch& touch) {
  eng::Sprite* tool = held();
  tool->setPosition(touchLocation + grabOffset);
  const Vec2 from = tool->position();
  const Vec2 step = touch.previousLocation - touch.location;
  const Vec2 offset = heldTool == kBottle ? design(kSprayOffset.x, kSprayOffset.y) : Vec2();
  walkStamp(dirtLayer, eraserStamp, from, from + step,
            {StampWalkOrder::ForwardSkippingShortMoves, offset, true, StampDraw::FreshCopy});
  shineParticle->setPosition(eraserStamp->position());

  checkpoints.countAndPark(eraserStamp->boundingBox(), kHitPark, [this](size_t) {
    ++hitCount;
    shineParticle->stopAllActions();
    shineParticle->setVisible(true);
    shineParticle->runAction(eng::sequence({eng::delay(0.5), eng::hide()}));
    // The hidden scissors stay the guard in the comb's stages too.
    if (heldTool == kTowel) rubWhenIdle(scissorsSprite, 0.7f, "towel RUB.mp3");
  });
  const bool done = (checkpointCount == kScissorsPoints && hitCount >= kScissorsNeeded) ||
                    (checkpointCount == kCombPoints && hitCount >= kCombNeeded);
  if (done) stageEnd();
}

// --- stage changes -------------------------------------------------------------------------------

void Phase3_ToolCleanerView::stageEnd() {
  input.touchOff();
  dragging = false;
  dirtLayer->removeFromParent();
  dirtLayer = nullptr;
  const Vec2 rest = design(kRest.x, kRest.y);
  eng::Sprite* cleaned = stageTool();
  if (heldTool == kBottle) {
    spray.bottle->runAction(eng::sequence(
        {eng::moveTo(0.5, rest), eng::delay(0.5),
         eng::moveBy(0.5, Vec2(500 * sx() + 3 * I5_Width, 0))}));
    popupBg->runAction(eng::sequence(
        {tools::veilChange(1.0f, [this] { ChangeTool(); }, [this] { input.touchOn(); }),
         voices.make("NOW CLEAN IT .mp3", 1.72f)}));
    eng::Audio::get().stop(sprayLoopId);
  } else {
    if (checkpointCount == kCombPoints) heldTool = kHandOver;
    towel->runAction(eng::sequence(
        {eng::moveTo(0.5, rest), eng::delay(0.5), eng::moveBy(0.5, Vec2(500 * sx(), 0))}));
    popupBg->runAction(
        tools::veilChange(1.0f, [this] { ChangeTool(); }, [this] { input.touchOn(); }));
  }
  tools::toolBurst(this, cleaned->position());
  if (Phase3_Jigsaw* w = wall()) w->ShowUI();
}

void Phase3_ToolCleanerView::newDirtLayer(std::initializer_list<eng::Node*> pictures) {
  dirtLayer = makeDirtLayer(this, 3);
  drawOnce(dirtLayer, pictures);
}

// Runs under the opaque veil.
void Phase3_ToolCleanerView::ChangeTool() {
  const Vec2 rest = design(kRest.x, kRest.y);
  switch (heldTool) {
    case kBottle: {   // a spray stage ended: its towel stage begins
      // Drawing skips hidden pictures: the wet look is shown, drawn and hidden again, so that
      // wiping uncovers the clean tool alone.
      for (eng::Sprite* wet : {scissorsHairs, scissorsWater, combHairs, combSpray}) wet->setVisible(true);
      if (checkpointCount == kCombPoints) {
        newDirtLayer({combSprite, combHairs, combSpray});
        setRtCompletePoint(2);
      } else {
        newDirtLayer({scissorsSprite, scissorsHairs, scissorsWater});
        setRtCompletePoint(1);
      }
      for (eng::Sprite* wet : {scissorsHairs, scissorsWater, combHairs, combSpray}) wet->setVisible(false);
      towel->runAction(eng::moveTo(0, rest));
      eraserStamp->setScale(sx(), sy());
      break;
    }
    case kTowel:   // the scissors are clean: the comb's spray stage begins
      for (eng::Sprite* gone : {scissorsSprite, scissorsHairs, scissorsWater}) gone->setVisible(false);
      combSprite->setVisible(true);
      combHairs->setVisible(true);
      combSpray->setVisible(false);
      eng::Audio::get().play("IT'S TIME TO CLEAN THE COMB .mp3");
      sprayLoopId = eng::Audio::get().play("spray new.mp3", true);
      newDirtLayer({combSprite, combHairs});
      combSpray->setVisible(true);
      spray.bottle->runAction(eng::moveTo(0, rest));
      setRtCompletePoint(2);
      eraserStamp->setScale(0.5f * sx(), 0.5f * sy());
      break;
    case kHandOver:   // the comb is clean: the wall's shelf stage begins
      eng::Audio::get().play("CAN YOU CLEAN THE SHELF .mp3");
      if (Phase3_Jigsaw* w = wall()) {
        w->towel->setPosition(design(Phase3_Jigsaw::kTowelRest.x, Phase3_Jigsaw::kTowelRest.y));
        w->ShowUI();
      }
      popupBg->stopAllActions();   // the rest of the veil's sequence goes with the layer
      heldTool = kNothing;
      removeFromParent();          // the engine keeps this layer alive until the call-back returns
      return;
    default:
      break;
  }
  heldTool = kNothing;
}
