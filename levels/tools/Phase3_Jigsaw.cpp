#include "levels/tools/Phase3_Jigsaw.h"

#include <cstdio>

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
#include "engine/render/texture.h"
#include "engine/scene/transition.h"
#include "kit/DirtLayer.h"
#include "kit/RubSound.h"
#include "kit/SceneFrame.h"
#include "kit/StampWalk.h"
#include "kit/helpers.h"
#include "levels/tools/Phase3_BulbView.h"
#include "levels/tools/Phase3_ToolCleanerView.h"
#include "state/globals.h"

using eng::Vec2;
using tools::design;

namespace {

struct Tool {
  Vec2 outline;   // the black outline and its ring
  Vec2 floor;     // where the tool lies at the start
  const char* tapSound;
};
constexpr Tool kToolTable[Phase3_Jigsaw::kTools] = {
    {{294, 476}, {344, 199}, "Spray Bottle Tap.mp3"},
    {{366, 476}, {263, 247}, "Spray Bottle Tap.mp3"},
    {{325, 568}, {445, 205}, "Scissor Tap.mp3"},
    {{662, 486}, {381, 304}, "Water Spray Bottle Tap.mp3"},
    {{723, 486}, {542, 202}, "Razer Tap.mp3"},
    {{687, 384}, {790, 130}, "Trimmer Tap.mp3"},
};

// Three rows over the shelf: 31 points at y 344, the first 30 of those x at y 325, and all 31
// at y 305 with x 52 once more at the end (two checkpoints lie at (52, 305)).
constexpr float kShelfX[31] = {52,  81,  108, 135, 166, 190, 221, 251, 283, 312, 338,
                               362, 385, 411, 435, 460, 484, 509, 538, 566, 596, 625,
                               657, 709, 744, 777, 806, 841, 869, 902, 928};
constexpr int kShelfCount = 93;
struct ShelfPoints {
  Vec2 at[kShelfCount];
  constexpr ShelfPoints() : at() {
    int n = 0;
    for (float x : kShelfX) at[n++] = {x, 344};
    for (int i = 0; i < 30; ++i) at[n++] = {kShelfX[i], 325};
    for (float x : kShelfX) at[n++] = {x, 305};
    at[n++] = {52, 305};
  }
};
constexpr ShelfPoints kShelf;

constexpr Vec2 kHitPark{10000, 100000};   // where a counted checkpoint goes
constexpr Vec2 kTowelLift{0, 30};         // the towel rides above the finger
constexpr Vec2 kToolLift{0, 100};         // a held tool rides 100 above the finger
constexpr int kButtonZ = 501;
constexpr int kCleanerZ = 500;

std::string numbered(const char* format, int i) {
  char name[64];
  std::snprintf(name, sizeof name, format, i);
  return name;
}

}  // namespace

std::span<const Vec2> Phase3_Jigsaw::shelfPoints() { return kShelf.at; }

// --- build ---------------------------------------------------------------------------------------

eng::Scene* Phase3_Jigsaw::scene() { return sceneWith<Phase3_Jigsaw>(); }

Phase3_Jigsaw* Phase3_Jigsaw::create() { return eng::makeObject<Phase3_Jigsaw>(); }

bool Phase3_Jigsaw::init() {
  if (!eng::Layer::init()) return false;

  reportScreen("Phase3_Jigsaw");
  demoClass::ZorbPromotion_ShowHomeScreenPopup(false);
  demoClass::ZorbPromotion_HideMoreButton();
  nextPrevCount = 1;   // the Level button opens the level screen's second page
  scheduleOnce(&Phase3_Jigsaw::startKeyBack, 1.5f);

  const Vec2 centre = eng::Director::get().windowCentre();
  backgroundSprite = createSprite(this, "Phase3_JIgsaw_Bg.png", centre, 0);
  shelfHairs = createSprite(this, "Phase3_JIgsaw_Hairs.png", design(375, 360), 0);
  dirtLayer = bakeDirt(this, 0, {shelfHairs}, BakedPicture::Hidden);

  // The stamp is drawn itself, so it stays shown, tucked behind the background.
  eraserStamp = makeEraserStamp(this, "P6_brush.png", 1, -1);
  eraserStamp->setScale(sx(), sy());
  eraserStamp->setPosition(design(kTowelRest.x, kTowelRest.y));

  const Vec2 away{10000, 10000};
  for (int i = 0; i < kTools; ++i) {
    const Tool& tool = kToolTable[i];
    toolOutlines[i] = createSprite(this, numbered("Phase3_JIgsaw_Tool_Black%d.png", i), away, 1);
    toolShadows[i] = createSprite(this, numbered("Phase3_JIgsaw_Tool_Shedow%d.png", i), away, 3);
    const float grow = 0.3f + 0.2f * float(eng::random32() / 4294967295.0);
    const float shrink = 0.5f + 0.2f * float(eng::random32() / 4294967295.0);
    toolShadows[i]->runAction(eng::repeatForever(eng::sequence(
        {eng::scaleTo(grow, 1.05f * sx(), 1.05f * sy()),
         eng::scaleTo(shrink, 0.95f * sx(), 0.95f * sy())})));
    toolSprites[i] = createSprite(this, numbered("Phase3_JIgsaw_Tool%d.png", i), away, 5);
    toolSprites[i]->setVisible(false);
    hintRings[i] = createSprite(this, tools::kRingPicture, away, 8);

    toolOutlines[i]->setPosition(design(tool.outline.x, tool.outline.y));
    toolShadows[i]->setPosition(design(tool.floor.x, tool.floor.y));
    toolSprites[i]->setPosition(design(tool.floor.x, tool.floor.y));
    hintRings[i]->setPosition(design(tool.outline.x, tool.outline.y));
    hintRings[i]->setOpacity(0);
    hintRings[i]->setScale(0.9f * s());
    hintRings[i]->runAction(tools::ringPulse());
  }

  // Off screen to the right under the squeeze until the tool cleaner hands it back.
  towel = createSprite(this, "P3_towel.png", Vec2(kTowelRest.x * sx() + 500, kTowelRest.y), 50);

  hairParticle = eng::ParticleEmitter::create("HAirParticle.plist");
  hairParticle->setScale(sx(), sy());
  hairParticle->setPosition(-512, 384);
  hairParticle->setVisible(false);
  hairParticle->setTexture(eng::TextureCache::get().load("HairTexture.png"));
  addChild(hairParticle, 100);

  Vec2 shelf[kShelfCount];
  for (int i = 0; i < kShelfCount; ++i) shelf[i] = design(kShelf.at[i].x, kShelf.at[i].y);
  checkpoints.build(this, "RtHiddenPoint.png", shelf, kShelfCount, 1.0f, 800);
  checkpointCount = kShelfCount;

  popupBg = tools::addVeil(this);

  navigation = tools::addButtons(this, kButtonZ);

  setScaleX(isIphone5 ? 0.8f : 1.0f);

  input.install(this);
  scheduleOnce(&Phase3_Jigsaw::EnableTouch, 1.0f);
  scheduleOnce(&Phase3_Jigsaw::EnabledKeyBack, 1.0f);
  return true;
}

// --- listeners and buttons -----------------------------------------------------------------------

void Phase3_Jigsaw::startKeyBack(float) {
  eng::Audio::get().play("PUT ALL THE TOOLS AT THE CORRECT PLACES .mp3");
}
void Phase3_Jigsaw::EnableTouch(float) { input.touchOn(); }
void Phase3_Jigsaw::EnabledKeyBack(float) { input.keyOn(); }
void Phase3_Jigsaw::onKeyReleased(int) {}   // the back key has no effect here

void Phase3_Jigsaw::HideUI() { tools::showButtons(navigation, false); }
void Phase3_Jigsaw::ShowUI() { tools::showButtons(navigation, true); }

Phase3_ToolCleanerView* Phase3_Jigsaw::cleaner() const {
  for (eng::Node* child : children())
    if (auto* layer = dynamic_cast<Phase3_ToolCleanerView*>(child)) return layer;
  return nullptr;
}

// --- touches -------------------------------------------------------------------------------------

bool Phase3_Jigsaw::onTouchesBegan(eng::Touch& touch) {
  touchLocation = toNodeSpace(touch.location);
  if (tools::pressButton(this, input, touchLocation, navigation)) {
    if (Phase3_ToolCleanerView* layer = cleaner()) layer->stopOnPress();
    return false;
  }
  if (input.carrier.busy()) return false;   // the held tool or towel belongs to another finger
  if (!pickTowel() && !pickTool()) return false;
  input.carrier.take(touch);
  return true;
}

void Phase3_Jigsaw::onTouchesMoved(eng::Touch& touch) {
  touchLocation = toNodeSpace(touch.location);
  if (!dragging) return;
  if (selectedTool == kTowel) wipeShelf(touch);
  else dragTool();
}

void Phase3_Jigsaw::onTouchesEnded(eng::Touch& touch) { endTouch(touch, true); }

// A cancel from the host ends the drag as a miss, never as a drop. (A claim the scene ended
// itself, switching its touch off at the shelf's end or for a press, runs nothing.)
void Phase3_Jigsaw::onTouchesCancelled(eng::Touch& touch) { endTouch(touch, false); }

// Every end shows the buttons; the towel goes back to its rest, a tool is judged as a drop only
// when its finger lifted.
void Phase3_Jigsaw::endTouch(const eng::Touch& touch, bool lifted) {
  touchLocation = toNodeSpace(touch.location);
  ShowUI();
  if (!dragging) return;
  dragging = false;
  if (selectedTool == kTowel) letTowelGo();
  else dropTool(lifted);
}

// --- placing the tools ---------------------------------------------------------------------------

bool Phase3_Jigsaw::pickTowel() {
  if (!towel->boundingBox().contains(touchLocation)) return false;
  selectedTool = kTowel;
  dragging = true;
  dragStart = towel->position();
  towel->setLocalZOrder(20);
  HideUI();
  return true;
}

// A tool is taken by its (hidden) picture's box while its shadow lies on the floor and its
// outline's ring still shows.
bool Phase3_Jigsaw::pickTool() {
  for (int i = 0; i < kTools; ++i) {
    if (!toolSprites[i]->boundingBox().contains(touchLocation) || !toolShadows[i]->isVisible() ||
        !hintRings[i]->isVisible())
      continue;
    selectedTool = i;
    dragging = true;
    toolShadows[i]->setVisible(false);
    toolSprites[i]->setVisible(true);
    dragStart = toolSprites[i]->position();
    toolSprites[i]->setLocalZOrder(10);
    HideUI();
    eng::Audio::get().play(kToolTable[i].tapSound);
    return true;
  }
  return false;
}

void Phase3_Jigsaw::dragTool() {
  const Vec2 at = touchLocation + kToolLift;
  toolSprites[selectedTool]->setPosition(at);
  toolShadows[selectedTool]->setPosition(at);
}

// The drop is judged where the tool is drawn, 100 above the finger, against its own ring's
// current (pulsing) box; a cancelled drag is never judged.
void Phase3_Jigsaw::dropTool(bool judged) {
  const int i = selectedTool;
  eng::Sprite* tool = toolSprites[i];
  eng::Sprite* shadow = toolShadows[i];
  const bool placed = judged && hintRings[i]->isVisible() &&
                      hintRings[i]->boundingBox().contains(tool->position());
  if (!placed) {
    tool->runAction(eng::sequence({eng::moveTo(0.5, dragStart), eng::hide()}));
    shadow->runAction(eng::sequence({eng::moveTo(0.5, dragStart), eng::show()}));
    return;
  }
  const Vec2 outline = toolOutlines[i]->position();
  hintRings[i]->setVisible(false);
  shadow->stopAllActions();
  tool->stopAllActions();
  tool->runAction(eng::sequence({eng::moveTo(0.5, outline), eng::call([this, tool] {
                                   PlayParticleEffect(tool);
                                 }),
                                 eng::hide(),
                                 eng::call([] { eng::Audio::get().play("put sound.mp3"); })}));
  shadow->runAction(eng::sequence({eng::moveTo(0.5, outline), eng::show()}));
  for (eng::Sprite* ring : hintRings)
    if (ring->isVisible()) return;
  TransitonEffect();
}

void Phase3_Jigsaw::PlayParticleEffect(eng::Node* node) {
  particle = tools::toolBurst(this, node->position());
}

// --- the tool cleaner ----------------------------------------------------------------------------

void Phase3_Jigsaw::TransitonEffect() {
  input.touchOff();
  popupBg->runAction(tools::veilChange(1.0f, [this] { ToolCleanerViewCall(); },
                                       [this] { input.touchOn(); }));
}

void Phase3_Jigsaw::ToolCleanerViewCall() {
  for (int i = 0; i < kTools; ++i) {
    toolOutlines[i]->setVisible(false);
    toolSprites[i]->stopAllActions();
    toolSprites[i]->setScale(sx(), sy());
  }
  // Under the buttons (z 501) and the veil; this layer's touch stays on, so Level still works.
  if (auto* layer = Phase3_ToolCleanerView::create()) addChild(layer, kCleanerZ);
}

// --- the shelf -----------------------------------------------------------------------------------

void Phase3_Jigsaw::wipeShelf(const eng::Touch& touch) {
  towel->setPosition(touchLocation + kTowelLift);
  // Layer-space towel, view-space step: the walk keeps the finger's step from the towel.
  const Vec2 from = towel->position();
  const Vec2 step = touch.previousLocation - touch.location;
  if (walkStamp(dirtLayer, eraserStamp, from, from + step,
                {StampWalkOrder::ForwardSkippingStillMoves, {}, false, StampDraw::Stamp}) > 0)
    hairParticle->setPosition(eraserStamp->position());

  checkpoints.countAndPark(eraserStamp->boundingBox(), kHitPark, [this](size_t) {
    ++hitCount;
    hairParticle->stopAllActions();
    hairParticle->setVisible(true);
    hairParticle->runAction(eng::sequence({eng::delay(0.5), eng::hide()}));
    rubWhenIdle(towel, 0.7f, "towel RUB.mp3");
  });
  if (hitCount >= kShelfNeeded) shelfDone();
}

void Phase3_Jigsaw::letTowelGo() {
  selectedTool = 0;
  towel->runAction(eng::moveTo(0.5, design(kTowelRest.x, kTowelRest.y)));
}

void Phase3_Jigsaw::shelfDone() {
  input.touchOff();
  dragging = false;
  selectedTool = 0;
  dirtLayer->removeFromParent();
  dirtLayer = nullptr;
  auto* burst = eng::ParticleEmitter::create("PhaseCompleteParticle.plist");
  burst->setScale(sx(), sy());
  burst->setPosition(eng::Director::get().windowCentre());
  addChild(burst, 1000);
  eng::Audio::get().play("particle 1.mp3");
  const Vec2 rest = design(kTowelRest.x, kTowelRest.y);
  towel->runAction(
      eng::sequence({eng::moveTo(0.5, rest), eng::moveBy(0.5, Vec2(512 * sx(), 0))}));
  popupBg->runAction(eng::sequence({eng::delay(2.0), eng::fadeTo(0.5, 255), eng::call([] {
    eng::Director::get().replaceScene(eng::FadeTransition::create(1.0, Phase3_BulbView::scene()));
  })}));
  eng::Audio::get().play("IT LOOKS SO NEAT AND CLEAN .mp3");
  ShowUI();
}
