/*
 * Builds the basin scene and runs it from delayed call-backs and touches. init places the sprites,
 * gives the tools and both dirt layers to wash, and starts the timers that bring in the sponge and
 * the voice. Touches are turned into layer space, tried on the parked buttons first and only then
 * given to wash. Progress comes back through the hooks of setUpWash: scrubbed leads to step 2 and
 * the shower, rinsed to the closing burst. The hint and the pulse read step when their timers
 * fire, so step has to be set before they run out.
 */
#include "levels/bathroom/BathRoom_Object2.h"

#include <cstdio>
#include <utility>

#include "bridge/GoogleAnalytics.h"
#include "bridge/demoClass.h"
#include "engine/actions/action.h"
#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/input/input.h"
#include "engine/render/particles.h"
#include "engine/render/render_target.h"
#include "engine/render/sprite.h"
#include "engine/ui/menu.h"
#include "kit/DirtLayer.h"
#include "kit/HintAnimation.h"
#include "kit/Navigation.h"
#include "kit/ParticleSetup.h"
#include "kit/SceneFrame.h"
#include "kit/helpers.h"
#include "levels/bathroom/BathroomNavigation.h"
#include "levels/bathroom/BathRoom_Object1.h"
#include "levels/bathroom/Phase1_ToiletView.h"
#include "state/globals.h"

using eng::Vec2;

// Not an owning pointer: the layer is a child of the scene that built it.
ParticleSetup* particalBathObj2 = nullptr;

namespace {

constexpr Vec2 kPark{100000, 100000};

// A layer's position and z order. The position is used as written, not scaled by sx() or sy();
// only the x of entry 2 is worked out again in init.
struct Place {
  Vec2 at;
  int z;
};

// The ten scenery layers "BVObj2_%d.png"; 6 and 7 are the dirt of the basin.
constexpr Place kLayers[10] = {
    {{512, 332}, 2}, {{-26, 227}, 2}, {{219, 361}, 2} /* 189 × sx + 30 */, {{578, 845}, 2},
    {{598, 521}, 2}, {{595, 523}, 6}, {{597, 522}, 4}, {{907, 736}, 6},
    {{815, 419}, 6}, {{1048, 430}, 6},
};

// The 76 checkpoints cover the basin; both cleaning steps use them.
constexpr Vec2 kCheckpoints[76] = {
    {435, 672}, {481, 669}, {527, 669}, {570, 670}, {613, 669}, {660, 669}, {705, 667}, {751, 667},
    {414, 641}, {402, 601}, {391, 562}, {383, 526}, {378, 487}, {384, 448}, {403, 415}, {434, 389},
    {473, 374}, {516, 358}, {566, 352}, {612, 350}, {666, 355}, {714, 368}, {754, 389}, {784, 412},
    {807, 445}, {814, 486}, {809, 527}, {798, 566}, {788, 602}, {772, 637}, {457, 635}, {510, 635},
    {559, 634}, {605, 635}, {651, 626}, {697, 625}, {737, 620}, {450, 592}, {502, 589}, {549, 592},
    {549, 591}, {600, 593}, {656, 583}, {704, 572}, {750, 570}, {447, 551}, {424, 514}, {429, 474},
    {453, 434}, {498, 405}, {554, 390}, {622, 389}, {675, 397}, {724, 425}, {761, 468}, {757, 522},
    {495, 532}, {549, 549}, {599, 554}, {656, 534}, {707, 519}, {706, 475}, {679, 439}, {633, 425},
    {578, 425}, {518, 439}, {478, 467}, {466, 507}, {519, 496}, {564, 509}, {614, 514}, {662, 493},
    {640, 464}, {599, 486}, {603, 457}, {540, 472},
};

// Used unscaled, both as the end of the first slide in SponchStart and as the home given to wash,
// so the sponge returns to the spot where it was first seen.
constexpr Vec2 kSpongeRest{130, 182};
constexpr Vec2 kShowerRest{28, 134};

}  // namespace

// --- build ---------------------------------------------------------------------------------------

eng::Scene* BathRoom_Object2::scene() { return sceneWith<BathRoom_Object2>(); }

BathRoom_Object2* BathRoom_Object2::create() { return eng::makeObject<BathRoom_Object2>(); }

// Another build of this scene may already have put its own layer in the global. The parent test
// clears the pointer only while it still belongs to this scene.
BathRoom_Object2::~BathRoom_Object2() {
  if (particalBathObj2 && particalBathObj2->parent() == this) particalBathObj2 = nullptr;
}

bool BathRoom_Object2::init() {
  if (!eng::Layer::init()) return false;

  nextPrevCount = 0;
  // Of the four flags set here only this scene's own stays true.
  BVObj2 = true;
  BVObj1 = BVObj3 = BVObj4 = false;

  const eng::Size win = eng::Director::get().windowSize();
  const Vec2 centre{win.width / 2, win.height / 2};

  addSnow(this, 40);

  buttons = addParkedButtons(this, {50 - edgeShift(), 720 * sy()}, ButtonLayout::Squeezed);

  std::tie(subPreviousItem, subPreviousMenu) =
      addChainArrow(this, kSubPreviousButtonPicture, {50 * sx() - edgeShift(), 630 * sy()}, 100000,
                    [this] { Previous_Action(); });
  std::tie(subNextItem, subNextMenu) =
      addChainArrow(this, kSubNextButtonPicture, {980 * sx() + edgeShift(), 630 * sy()}, 100000,
                    [this] { Next_Action(); });

  particalBathObj2 = ParticleSetup::create();
  addChild(particalBathObj2, 100000);
  hint = HintAnimation::create();
  addChild(hint, 100000);

  background = eng::Sprite::create("BVObj2i-pad.png");
  background->setPosition(centre);
  background->setScale(sx(), sy());
  addChild(background, 0);

  // Stopped at once, so no water runs before the shower is in use; wash receives the emitter in
  // setUpWash.
  showerParticle = eng::ParticleEmitter::create("shower_view1_particle.plist");
  addChild(showerParticle, 59);
  showerParticle->stop();

  for (int i = 0; i < 10; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "BVObj2_%d.png", i + 1);
    layers[i] = eng::Sprite::create(name);
    layers[i]->setPosition(kPark);
    Vec2 at = kLayers[i].at;
    // This x follows the window's scale. At sx() 1 it gives 189 + 30 = 219, the table's value; at
    // 0.9 it gives about 200.
    if (i == 2) at.x = 189 * sx() + 30;
    layers[i]->setPosition(at);
    layers[i]->setScale(sx(), sy());
    addChild(layers[i], kLayers[i].z);
  }

  sponge = eng::Sprite::create("BVObj1_spange-&-fome.png");
  // Starts left of the window, at x -230; SponchStart slides it in to x 130.
  sponge->setPosition(-230, 182);
  sponge->setScale(sx(), sy());
  addChild(sponge, 10);
  woodenStand = createSprite(this, "img_wooden.png", Vec2(-500, 176), 10);
  shower = eng::Sprite::create("BVObj1_shower.png");
  shower->setPosition(-298, 134);
  shower->setScale(sx(), sy());
  // The position now marks a point 80% across the picture, so most of the shower lies to the left
  // of it. Changing the anchor would shift the rest place and the offsets measured from the
  // finger.
  shower->setAnchorPoint({0.8f, 0.6f});
  addChild(shower, 10);

  // The picture numbers run against the order of play: layers[6] is the dirt for the sponge, which
  // comes first, and layers[5] the dirt for the shower.
  spongeDirt = bakeDirt(this, 5, {layers[6]}, BakedPicture::Shrunk);
  showerDirt = bakeDirt(this, 3, {layers[5]}, BakedPicture::Shrunk);

  // The stamps are sprites apart from the tools the child sees, so their scale can set the size of
  // the wiped area without changing the tools.
  spongeStamp = makeEraserStamp(this, "BVObj1_spange-&-fome.png", s() * 0.5f, -1);
  waterStamp = makeEraserStamp(this, "BVObj1_water.png", s() * 1.8f, -1);

  // The count repeats the length of kCheckpoints and has to change with it.
  checkpoints.build(this, "DummyPoint.png", kCheckpoints, 76, Vec2(sx(), sy()), 100);

  rubIndicator = eng::Sprite::create("rub_indication.png");
  rubIndicator->setPosition(594, 419);
  rubIndicator->setScale(0.8f * sx());
  rubIndicator->setVisible(false);
  addChild(rubIndicator, 30);
  // Turns once a second from the start, even while hidden, so showing it is enough to get a
  // spinning sign.
  rubIndicator->runAction(eng::repeatForever(eng::rotateBy(1, 360)));
  // Comes after the tools, dirt layers, stamps, checkpoints and hint are made, because it hands
  // over the pointers as they are now; called earlier, it would pass null ones.
  setUpWash();

  scheduleOnce(&BathRoom_Object2::StartVocal, 0.5f);
  // Fires before the voice: the sponge starts at 0.2 s and arrives at 0.7 s, while StartVocal runs
  // at 0.5 s.
  scheduleOnce(&BathRoom_Object2::SponchStart, 0.2f);

  // The squeeze pulls points towards the centre, which is why edgeShift() moves the edge buttons
  // outwards. On a window 1024 wide, x -128 lands on the left edge: 512 + 0.8 × (-128 - 512) = 0.
  if (isIphone5) setScaleX(0.8f);

  reportScreen("BathRoom_Object2");
  demoClass::ZorbPromotion_ShowHomeScreenPopup(false);
  demoClass::ZorbPromotion_HideMoreButton();

  input.install(this);
  // StartVocal sets this one again for 1.5 s: a pending call-back restarts its wait.
  scheduleOnce(&BathRoom_Object2::EnableTouch, 1.0f);
  // StartVocal does not set this one again, so the key listener opens at 1.0 s, before touches do.
  scheduleOnce(&BathRoom_Object2::EnabledKeyBack, 1.0f);
  return true;
}

// --- listeners and buttons -----------------------------------------------------------------------

void BathRoom_Object2::EnableTouch(float) { input.touchOn(); }
void BathRoom_Object2::DisableTouch(float) { input.touchOff(); }
void BathRoom_Object2::EnabledKeyBack(float) { input.keyOn(); }
void BathRoom_Object2::DisableKeyBack(float) { input.keyOff(); }

void BathRoom_Object2::onKeyReleased(int) {}  // the back key has no effect here

// Undoes the layer's squeeze so that touches compare with sprite positions. With X 0.8 and a
// window 1024 wide, a finger at x 112 becomes 512 + (112 - 512) / 0.8 = 12.
eng::Vec2 BathRoom_Object2::toLayer(Vec2 designPoint) const { return toNodeSpace(designPoint); }

void BathRoom_Object2::showButtons(bool on) {
  showParkedButtons(buttons, on);
  subPreviousItem->setVisible(on);
  subNextItem->setVisible(on);
}

// Unlike showButtons, this pair leaves the two chain arrows as they are.
void BathRoom_Object2::ShowOnShare() {
  showParkedButtons(buttons, true);
}

void BathRoom_Object2::HideOnShare() {
  showParkedButtons(buttons, false);
}

// The dip takes 0.4 s in all. The callers start the iris right after it without waiting for the
// end.
void BathRoom_Object2::chainArrowPressed(eng::MenuImageItem* arrow) {
  stopForPress(this, input);
  arrow->runAction(eng::sequence({eng::scaleTo(0.2, s() * 0.9f), eng::scaleTo(0.2, s())}));
}

void BathRoom_Object2::Previous_Action() {
  chainArrowPressed(subPreviousItem);
  goWithIris(BathRoom_Object1::scene(), 1.5);
}

void BathRoom_Object2::Next_Action() {
  chainArrowPressed(subNextItem);
  goWithIris(Phase1_ToiletView::scene(), 1.5);
}

// --- touches -------------------------------------------------------------------------------------

bool BathRoom_Object2::onTouchesBegan(eng::Touch& touch) {
  touchPoint = toLayer(touch.location);
  if (pressParkedButton(this, input, touchPoint, buttons,
                        ButtonLayout::Squeezed))
    return false;
  if (input.carrier.busy()) return true;   // the finger carrying a tool rules
  // Both picks run for a touch that gets this far: the sponge's result is stored first, and
  // pickShower stands left of the ||, so short-circuiting cannot skip it.
  const bool sponge = wash.pickSponge(touchPoint);
  if (wash.pickShower(touchPoint) || sponge) input.carrier.take(touch);
  return true;
}

void BathRoom_Object2::onTouchesMoved(eng::Touch& touch) {
  touchPoint = toLayer(touch.location);
  wash.move(touch, touchPoint);
}

void BathRoom_Object2::onTouchesEnded(eng::Touch& touch) {
  touchPoint = toLayer(touch.location);
  wash.release();
}

// --- steps 1 and 2: the sponge and the shower -------------------------------------------------------

void BathRoom_Object2::setUpWash() {
  ScrubAndRinse::Table table;
  table.spongePickSound = "Other button.mp3";
  table.spongeHome = kSpongeRest;   // back on the stand, ready again
  table.scrubbedTo = {749, 185};
  table.showerHome = kShowerRest;
  table.jetAtPick = {120 * sx(), 180 * sy()};
  table.jetFromFinger = {130 * sx(), 230 * sy()};
  table.waterStampOffset = {280 * sx(), 100 * sy()};
  table.rinseStopsAllSounds = true;

  ScrubAndRinse::Hooks hooks;
  hooks.showButtons = [this](bool on) { showButtons(on); };
  hooks.lock = ScrubAndRinse::touchLock(this, input);
  // Stopping the pulse can leave the sponge at a size between the two ends, so the plain scale is
  // put back.
  hooks.spongeMoved = [this] {
    sponge->stopAllActions();
    sponge->setScale(sx(), sy());
    hint->HideHint();
  };
  // May be called for many checkpoints; the flag lets the praise be scheduled once per build of
  // the scene.
  hooks.checkpointMet = [this] {
    if (scrubVoicePlayed) return;
    scrubVoicePlayed = 1;
    scheduleOnce(&BathRoom_Object2::MiddleVocal, 0.4f);
  };
  hooks.scrubbed = [this] { SponchDone(); };
  hooks.rinsed = [this] { ShaworDone(); };
  // The list is matched by position and several entries share a type, so two swapped sprites or
  // dirt layers would still compile.
  wash.setUp(this,
             {sponge, sponge, shower, showerParticle, spongeDirt, showerDirt, spongeStamp,
              waterStamp, rubIndicator, &checkpoints, hint},
             table, std::move(hooks));
}

// The burst, and the shower comes (the sponge's own way out is the shared piece's).
void BathRoom_Object2::SponchDone() {
  particalBathObj2->ResetParticle(false, Vec2(597 * sx(), 485 * sy()), 0.01f, true);
  scheduleOnce(&BathRoom_Object2::ShaworStart, 0.2f);
  // Only made transparent: the sponge remains a child of the layer and wash's pointer to it stays
  // valid.
  sponge->setOpacity(0);
}

// The slide lasts 0.5 s and the hint and pulse wait 0.6 s, so they begin once the shower is at
// rest.
void BathRoom_Object2::ShaworStart(float) {
  step = 2;
  scheduleOnce(&BathRoom_Object2::HintAnimations, 0.6f);
  scheduleOnce(&BathRoom_Object2::ZoomInOutEffect, 0.6f);
  shower->runAction(eng::moveTo(0.5, kShowerRest));
  // The stand waits at x -500 until now. With sx() 1 and I5_Width 0 it stops at x 126.
  woodenStand->runAction(eng::moveTo(0.5, {126 * sx() - 1.2f * I5_Width, 176}));
}

// The basin is clean: the stand leaves, the level burst, the pulsing arrow and the voice.
void BathRoom_Object2::ShaworDone() {
  // The stand jumps back to its starting place after 0.55 s; it does not slide.
  woodenStand->runAction(eng::sequence({eng::delay(0.55), eng::place({-500, 176})}));
  particalBathObj2->ResetParticle(true, Vec2(395 * sx(), 369 * sy()), 0.01f, true);
  subNextItem->runAction(pulseForever(0.9f, s(), s(), 0.2f));
  eng::Audio::get().play("LOOK IT'S SO CLEAN NOW .mp3");
}

// --- timed steps -----------------------------------------------------------------------------------

void BathRoom_Object2::SponchStart(float) {
  step = 1;
  sponge->runAction(eng::moveTo(0.5, kSpongeRest));
  scheduleOnce(&BathRoom_Object2::ZoomInOutEffect, 0.5f);
  scheduleOnce(&BathRoom_Object2::HintAnimations, 0.5f);
}

void BathRoom_Object2::StartVocal(float) {
  voiceId = eng::Audio::get().play("LET'S CLEAN THE WASH BASIN .mp3");
  scheduleOnce(&BathRoom_Object2::EnableTouch, 1.0f);
}

void BathRoom_Object2::MiddleVocal(float) {
  voiceId = eng::Audio::get().play("VERY GOOD SCRUB IT WELL .mp3");
}

// Does nothing while step is 0. Both steps share the point (504, 440) in the basin and differ in
// the other one, which lies near the resting tool.
void BathRoom_Object2::HintAnimations(float) {
  if (step == 1)
    hint->OneWayHintAnimation(0.2f, 200 * sx(), 105 * sy(), 504 * sx(), 440 * sy(), 10000, 1);
  else if (step == 2)
    hint->OneWayHintAnimation(0.2f, 85 * sx(), 202 * sy(), 504 * sx(), 440 * sy(), 10000, 1);
}

void BathRoom_Object2::ZoomInOutEffect(float) {
  if (step == 1) sponge->runAction(pulseForever(1.05f, sx(), sy(), 0.3f));
  else if (step == 2) shower->runAction(pulseForever(1.05f, sx(), sy(), 0.3f));
}

// Shows the buttons again and, 0.1 s later, repeats the hint and the pulse for whichever step is
// current by then.
void BathRoom_Object2::EndActions(float) {
  showButtons(true);
  scheduleOnce(&BathRoom_Object2::HintAnimations, 0.1f);
  scheduleOnce(&BathRoom_Object2::ZoomInOutEffect, 0.1f);
}

void BathRoom_Object2::setIsSFX(float) { wash.reopenRub(); }
