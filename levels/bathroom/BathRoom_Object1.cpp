/*
 * Runs the tub-washing scene as three steps: gel from the bottle onto the girl's sponge, scrubbing
 * with the sponge, rinsing with the shower. The bottle's drag is handled here, while the sponge
 * and shower belong to `wash`, which gets its sprites and rules in `setUpWash` and reports back
 * through hooks. `step` moves to 1, 2 and 3 in `soapProcessStep2`, `ShampooProcess` and
 * `ShaworStart`, and the hint and pulse callbacks choose their target from it, so it must be set
 * before they fire. Sprite opacity doubles as a flag: 255 means a tool may be taken, 254 that it
 * may not.
 */
#include "levels/bathroom/BathRoom_Object1.h"

#include <cstdio>
#include <utility>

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
#include "engine/skeleton/skeleton.h"
#include "engine/ui/menu.h"
#include "kit/DirtLayer.h"
#include "kit/HintAnimation.h"
#include "kit/Navigation.h"
#include "kit/ParticleSetup.h"
#include "kit/SceneFrame.h"
#include "kit/SkeletonSprite.h"
#include "kit/SequenceActions.h"
#include "kit/helpers.h"
#include "levels/bathroom/BathroomNavigation.h"
#include "levels/bathroom/BathRoom_Object2.h"
#include "state/globals.h"

using eng::Vec2;

// Points at the celebration layer of the latest build; `init` replaces it and the destructor
// clears it.
ParticleSetup* particalBathObj1 = nullptr;

namespace {

// Far outside the picture. A box parked here can no longer meet a touch or a tool, so parking also
// switches off its hit test.
constexpr Vec2 kPark{100000, 100000};

// A sprite's position in layer units and its z-order among the layer's children.
struct Place {
  Vec2 at;
  int z;
};

// The seven scenery layers "BVObj1_%d.png"; 3 and 4 are the dirt over the tub.
constexpr Place kLayers[7] = {
    {{540, 420}, 2}, {{193, 430}, 2}, {{186, 458}, 2}, {{196, 433}, 4},
    {{0, 732}, 6} /* x is 791 + I5_Width */, {{995, 614}, 6}, {{422, 355}, 6},
};

// The 88 checkpoints trace the inside of the tub; both cleaning steps use them.
constexpr Vec2 kCheckpoints[88] = {
    {209, 734}, {178, 716}, {144, 693}, {123, 661}, {116, 625}, {109, 587}, {107, 546}, {100, 507},
    {94, 467},  {84, 433},  {78, 388},  {69, 349},  {63, 312},  {55, 274},  {53, 237},  {61, 197},
    {83, 162},  {119, 138}, {166, 120}, {213, 117}, {252, 133}, {283, 160}, {305, 193}, {317, 236},
    {320, 280}, {327, 318}, {333, 358}, {333, 399}, {337, 439}, {336, 478}, {343, 521}, {350, 561},
    {354, 602}, {350, 645}, {327, 682}, {300, 711}, {271, 686}, {214, 693}, {183, 671}, {181, 673},
    {158, 639}, {154, 595}, {150, 550}, {145, 507}, {141, 462}, {131, 421}, {120, 372}, {113, 324},
    {102, 270}, {103, 216}, {136, 182}, {187, 158}, {237, 178}, {266, 221}, {276, 271}, {277, 320},
    {282, 366}, {285, 410}, {287, 461}, {293, 512}, {298, 562}, {302, 608}, {290, 648}, {232, 650},
    {207, 607}, {206, 555}, {194, 504}, {188, 457}, {186, 412}, {172, 366}, {164, 317}, {250, 596},
    {255, 546}, {242, 498}, {235, 443}, {231, 392}, {211, 338}, {238, 304}, {149, 276}, {154, 230},
    {198, 280}, {229, 243}, {196, 201}, {191, 244}, {256, 726}, {245, 353}, {199, 638}, {262, 625},
};

// The girl's idle loop: animation and the delay before "Idle" takes over.
struct IdleMove {
  const char* animation;
  // In seconds. It also sets the length of the whole pass, which `idelAnimation` ends 3 s after
  // this delay.
  float delay;
};
// "Idle_EB" stands here three times, so it comes up in 3 of 10 draws. The row count must match the
// modulus in `idelAnimation`.
constexpr IdleMove kIdleMoves[10] = {
    {"Idle_EB", 1.2f}, {"Down", 2},      {"Down_Left", 1.2f}, {"Idle_EB", 2}, {"Down_Right", 2},
    {"Right", 1.2f},   {"Idle_EB", 1.2f}, {"Up", 2},          {"Up_Left", 1.2f}, {"Up_Right", 2},
};

// The bottle slides to this spot at the start of step 1 and glides back to it after a missed drop.
constexpr Vec2 kBottleRest{130, 182};
// Where the shower stops when it slides in, and also its home in the table given to `wash`.
constexpr Vec2 kShowerRest{28, 134};
constexpr Vec2 kFoamAway{749, 185};
constexpr float kToolLift = 40;             // tools ride 40 units above the finger

}  // namespace

// --- build ---------------------------------------------------------------------------------------

eng::Scene* BathRoom_Object1::scene() { return sceneWith<BathRoom_Object1>(); }

BathRoom_Object1* BathRoom_Object1::create() { return eng::makeObject<BathRoom_Object1>(); }

// The next scene may be built before this one is destroyed, and the global then belongs to the new
// layer. The parent test clears it only while it still points at this layer's own child.
BathRoom_Object1::~BathRoom_Object1() {
  if (particalBathObj1 && particalBathObj1->parent() == this) particalBathObj1 = nullptr;
}

// Builds every sprite first, then hands them to `wash`, then sets the timers that start the play.
// Touches and the back key are switched on by timers, so the intro begins before the child can
// act.
bool BathRoom_Object1::init() {
  if (!eng::Layer::init()) return false;

  // The pictures of the scenes played before do not stay in memory.
  auto& cache = eng::TextureCache::get();
  cache.removeAll();
  cache.removeUnused();
  cache.purge();

  // Of the four `BVObj` flags just the first is left on, which marks this scene as the current
  // one.
  nextPrevCount = 0;
  BVObj1 = true;
  BVObj2 = BVObj3 = BVObj4 = false;

  reportScreen("BathRoom_Object1");
  demoClass::ZorbPromotion_ShowHomeScreenPopup(false);
  demoClass::ZorbPromotion_HideMoreButton();

  const eng::Size win = eng::Director::get().windowSize();
  const Vec2 centre{win.width / 2, win.height / 2};

  particalBathObj1 = ParticleSetup::create();
  addChild(particalBathObj1, 100000);
  hint = HintAnimation::create();
  addChild(hint, 100000);

  // Navigation: the Level button at the left edge, Next and Previous parked for good.
  buttons = addParkedButtons(this, {50 - edgeShift(), 720 * sy()}, ButtonLayout::Squeezed);
  std::tie(subNextItem, subNextMenu) =
      addChainArrow(this, kSubNextButtonPicture, {980 * sx() + edgeShift(), 630 * sy()}, 100000,
                    [this] { Next_Action(); });

  addSnow(this, 40);

  background = eng::Sprite::create("BVObj1i-pad.png");
  background->setPosition(centre);
  addChild(background, 0);

  // The jet is created stopped and goes to `wash` together with the shower.
  showerParticle = eng::ParticleEmitter::create("shower_view1_particle.plist");
  addChild(showerParticle, 59);
  showerParticle->stop();

  for (int i = 0; i < 7; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "BVObj1_%d.png", i + 1);
    layers[i] = eng::Sprite::create(name);
    layers[i]->setPosition(kPark);
    Vec2 at = kLayers[i].at;
    // The fifth layer's x depends on `I5_Width`, so it is worked out here and replaces the 0 from
    // the table.
    if (i == 4) at.x = 791 + I5_Width;
    layers[i]->setPosition(at);
    addChild(layers[i], kLayers[i].z);
  }

  girlShadow = eng::Sprite::create("BVCharshadow.png");
  girlShadow->setPosition(899, 290);
  girlShadow->setScale(sx(), sy());
  addChild(girlShadow, 0);

  // The girl stands mirrored at the right; the sponge rides her bone "21".
  girl = eng::SkeletonNode::create("Girl.json", "Girl.atlas", 1);
  girl->setPosition(905 * sx() - 30, -100 * sy());
  girl->setScale(-0.6f * sx(), 0.6f * sy());
  addChild(girl, 10);
  girl->setSkin("default");
  girl->setAnimation(1, "Idle", false);
  HideSlot(girl, "Goggle");

  girlHand = SkeletonSprite::create("DummyHand.png", girl);
  // Stays zero when the hand sprite could not be made. The sponge then hangs on the girl node
  // itself, at offsets counted from zero.
  eng::Size hand{};
  if (girlHand) {
    girlHand->AttachBone("21", 0, 0);
    girlHand->setOpacity(0);  // opacity does not cascade: the sponge on it is still seen
    hand = girlHand->contentSize();
  }
  handSponge = eng::Sprite::create("BVObj1_sponge.png");
  handSponge->setPosition(hand.width / 1.38f, hand.height / 3 - 20 * sy());
  handSponge->setOpacity(254);
  if (girlHand) girlHand->addChild(handSponge);
  else girl->addChild(handSponge);
  // A child of the sponge, so it follows the hand. As opacity does not cascade, it has to be faded
  // and hidden separately from the sponge.
  handGel = eng::Sprite::create("BVObj1_shampoo1.png");
  handGel->setPosition(hand.width / 1.38f + 70, hand.height / 3 + 80);
  handGel->setOpacity(0);
  handSponge->addChild(handGel);

  woodenStand = createSprite(this, "img_wooden.png", Vec2(-500, 97), 10);

  // Starts beyond the left edge; the first pass of `soapProcessStep2` brings it in.
  gelBottle = eng::Sprite::create("BVObj1_shampoo.png");
  gelBottle->setPosition(-230, 182);
  gelBottle->setScale(sx(), sy());
  addChild(gelBottle, 10);

  // An invisible target near the girl's hand. Its bounding box still works while hidden, and the
  // bottle has only to overlap it to count as dropped.
  gelDropBox = eng::Sprite::create("DummyHand.png");
  gelDropBox->setPosition(648, 253);
  gelDropBox->setScale(sx(), sy());
  gelDropBox->setVisible(false);
  addChild(gelDropBox, 10);

  // The invisible touch area for the sponge, stretched 1.5 by 2.5 to be easy to hit. Its opacity
  // is never seen and serves as the lock: 254 is shut, and `ZoomInOutEffect` sets 255 in step 2.
  spongePickBox = eng::Sprite::create("DummyHand.png");
  spongePickBox->setPosition(744, 218);
  spongePickBox->setScale(1.5f * sx(), 2.5f * sy());
  spongePickBox->setVisible(false);
  spongePickBox->setOpacity(254);
  addChild(spongePickBox, 10);

  // A child of the bottle, so it moves and tilts with it. It stays transparent until
  // `ShampooProcess` lets it fall.
  gelDrop = eng::Sprite::create("BVObj1_drop.png");
  gelDrop->setPosition(70, 145);
  gelDrop->setRotation(-40);
  gelDrop->setOpacity(0);
  gelBottle->addChild(gelDrop, 10);

  // The sponge that follows the finger. It stays parked and transparent until `wash` reports the
  // first move and the one in her hand is hidden.
  foamSponge = eng::Sprite::create("BVObj1_spange-&-fome.png");
  foamSponge->setPosition(kPark);
  foamSponge->setScale(sx(), sy());
  foamSponge->setOpacity(0);
  addChild(foamSponge, 10);

  shower = eng::Sprite::create("BVObj1_shower.png");
  shower->setPosition(-298, 134);
  shower->setScale(sx(), sy());
  shower->setAnchorPoint({0.8f, 0.6f});
  addChild(shower, 10);

  // Bake the dirt: each dirt picture is drawn once into its layer, then shrunk away.
  spongeDirt = bakeDirt(this, 5, {layers[3]}, BakedPicture::Shrunk);
  showerDirt = bakeDirt(this, 3, {layers[2]}, BakedPicture::Shrunk);

  spongeStamp = makeEraserStamp(this, "BVObj1_spange-&-fome.png", s() * 0.5f, -1);
  waterStamp = makeEraserStamp(this, "BVObj1_water.png", s() * 1.8f, -1);

  // Must be built before `setUpWash`, which passes on its address, and before the idle loop, which
  // runs its actions on checkpoint 0.
  checkpoints.build(this, "DummyPoint.png", kCheckpoints, 88, Vec2(sx(), sy()), 100);

  dropIndicator = eng::Sprite::create("Indication.png");
  dropIndicator->setPosition(722, 264);
  dropIndicator->setScale(0.8f * sx());
  dropIndicator->setVisible(false);
  addChild(dropIndicator, 30);
  // The pulse runs on while the sprite is hidden, so showing the indicator later takes no more
  // than `setVisible`.
  dropIndicator->runAction(eng::repeatForever(eng::sequence(
      {eng::scaleTo(0.3, 0.6f * sx()), eng::scaleTo(0.3, 0.8f * sx())})));
  rubIndicator = eng::Sprite::create("rub_indication.png");
  rubIndicator->setPosition(208, 416);
  rubIndicator->setScale(0.8f * sx());
  rubIndicator->setVisible(false);
  addChild(rubIndicator, 30);
  rubIndicator->runAction(eng::repeatForever(eng::rotateBy(1, 360)));
  // Has to follow the sprites, the baked dirt and the stamps, because it copies their pointers
  // into `wash`.
  setUpWash();

  // Opening timeline: voice at 0.5 s, sponge raised at 1.0 s, bottle sliding in from 1.8 s to 2.3
  // s, then hint and pulse. Touches open at 2.0 s.
  scheduleOnce(&BathRoom_Object1::StartVocal, 0.5f);
  scheduleOnce(&BathRoom_Object1::soapProcessStep1, 1.0f);

  if (isIphone5) setScaleX(0.8f);

  input.install(this);
  // StartVocal sets this one again for 2.0 s: a pending call-back restarts its wait.
  scheduleOnce(&BathRoom_Object1::EnableTouch, 1.0f);
  scheduleOnce(&BathRoom_Object1::EnabledKeyBack, 1.0f);
  return true;
}

// --- listeners and buttons -----------------------------------------------------------------------

void BathRoom_Object1::EnableTouch(float) { input.touchOn(); }
void BathRoom_Object1::DisableTouch(float) { input.touchOff(); }
void BathRoom_Object1::EnabledKeyBack(float) { input.keyOn(); }
void BathRoom_Object1::DisableKeyBack(float) { input.keyOff(); }

void BathRoom_Object1::onKeyReleased(int) {}  // the back key has no effect here

// Undoes the layer's own scale, including the 0.8 squeeze, so that the point can be compared with
// the bounding boxes of the layer's children.
eng::Vec2 BathRoom_Object1::toLayer(Vec2 designPoint) const { return toNodeSpace(designPoint); }

void BathRoom_Object1::showButtons(bool on) {
  showParkedButtons(buttons, on);
  subNextItem->setVisible(on);
}

// Unlike `showButtons`, this pair leaves the chain arrow `subNextItem` as it is.
void BathRoom_Object1::ShowOnShare() {
  showParkedButtons(buttons, true);
}

void BathRoom_Object1::HideOnShare() {
  showParkedButtons(buttons, false);
}

void BathRoom_Object1::pressButton(eng::Sprite* button, void (*move)()) {
  pressThen(button, 0.9f, 0.9f, 0.2f, move);
}

void BathRoom_Object1::Next_Action() {
  stopForPress(this, input);
  subNextItem->runAction(eng::sequence({eng::scaleTo(0.2, s() * 0.9f), eng::scaleTo(0.2, s())}));
  // The next scene is built right here, as the argument, while this layer is still alive.
  goWithIris(BathRoom_Object2::scene(), 1.5);
}

// --- touches -------------------------------------------------------------------------------------

bool BathRoom_Object1::onTouchesBegan(eng::Touch& touch) {
  touchPoint = toLayer(touch.location);

  if (buttons.level->boundingBox().contains(touchPoint)) {
    stopForPress(this, input);
    pressButton(buttons.level, &bathroomLevelMove);
    return false;
  }
  if (buttons.next->boundingBox().contains(touchPoint)) {
    stopForPress(this, input);
    // Next shuts the whole event dispatcher, which goes beyond this layer's own listeners.
    eng::EventDispatcher::get().setEnabled(false);
    pressButton(buttons.next, &bathroomNextMove);
    return false;
  }
  // A press is ignored while an action still runs on the button, so its press animation cannot be
  // started twice.
  if (buttons.previous->boundingBox().contains(touchPoint) &&
      buttons.previous->runningActionCount() == 0) {
    stopForPress(this, input);
    pressButton(buttons.previous, &bathroomPreviousMove);
    return false;
  }

  if (input.carrier.busy()) return true;   // the finger carrying a tool rules
  // The bottle and sponge picks are stored first and the shower is tested first, so
  // short-circuiting skips none of the three. If one succeeds, this finger becomes the carrier.
  const bool bottle = pickBottle();
  const bool sponge = wash.pickSponge(touchPoint);
  if (wash.pickShower(touchPoint) || sponge || bottle) input.carrier.take(touch);
  return true;
}

void BathRoom_Object1::onTouchesMoved(eng::Touch& touch) {
  touchPoint = toLayer(touch.location);
  // The flag drops as soon as the gel is delivered, so the rest of the same drag no longer moves
  // the bottle.
  if (bottleDragging) dragBottle();
  wash.move(touch, touchPoint);
}

void BathRoom_Object1::onTouchesEnded(eng::Touch& touch) {
  touchPoint = toLayer(touch.location);
  // Still set only if the bottle never reached the hand. After a hit, the release must not send it
  // home.
  if (bottleDragging) releaseBottle();
  wash.release();
}

// --- step 1: the gel -------------------------------------------------------------------------------

bool BathRoom_Object1::pickBottle() {
  // The exact test for 255 is the lock: `ShampooProcess` sets 254, which looks the same but
  // refuses every later pick.
  if (!gelBottle->boundingBox().contains(touchPoint) || gelBottle->opacity() != 255) return false;
  gelBottle->setPicture("img_bottle_move.png");
  eng::Audio::get().play("Tap Button.mp3");
  bottleDragging = true;
  return true;
}

void BathRoom_Object1::dragBottle() {
  showButtons(false);
  dropIndicator->setVisible(true);
  // Ends the slide-in or the endless pulse. The pulse can be cut at any size, so the scale is
  // reset on the next line.
  gelBottle->stopAllActions();
  gelBottle->setScale(sx(), sy());
  hint->HideHint();
  // With `sy()` at 1, a finger at (600, 200) puts the bottle at (600, 240), where the finger does
  // not cover it.
  gelBottle->setPosition(touchPoint.x, touchPoint.y + kToolLift * sy());
  if (!gelBottle->boundingBox().intersects(gelDropBox->boundingBox())) return;
  // Parked instead of hidden, because `releaseBottle`, which hides it, is skipped once the flag
  // below is cleared.
  dropIndicator->setPosition(kPark);
  bottleDragging = false;
  gelBottle->stopAllActions();
  gelBottle->setRotation(45);
  gelBottle->setPosition(649 * sx() + 15, 291 * sy());
  ShampooProcess();
}

void BathRoom_Object1::releaseBottle() {
  dropIndicator->setVisible(false);
  bottleDragging = false;
  // Touches stay off for 0.5 s while the glide home takes 0.4 s, so the bottle is back at rest
  // before it can be taken again.
  input.touchOff();
  scheduleOnce(&BathRoom_Object1::EnableTouch, 0.5f);
  scheduleOnce(&BathRoom_Object1::EndActions, 0.5f);
  gelBottle->runAction(eng::moveTo(0.4, kBottleRest));
  gelBottle->setPicture("BVObj1_shampoo.png");
}

void BathRoom_Object1::ShampooProcess() {
  gelBottle->setOpacity(254);  // it cannot be taken again
  // Each of the three passes shows the drop, moves it by (20, -20), hides it and moves it back
  // unseen. The moves cancel out, so the next drop starts from the same place.
  gelDrop->runAction(eng::repeat(
      eng::sequence({eng::fadeTo(0.05, 255), SoundAction::create("shampoo  drop.mp3", 0.2f, 1),
                     eng::moveBy(0.2, {20, -20}), eng::fadeTo(0.05, 0), eng::moveBy(0.2, {-20, 20})}),
      3));
  // The background carries the delayed voice because the layer's own actions are stopped whenever
  // the sponge is taken or the girl cheers, which would cut the voice off.
  background->runAction(
      eng::sequence({eng::delay(2.2), SoundAction::create("VERY GOOD .mp3", 4, 0)}));
  // Fades in over the same 2 s after which `ZoomInOutEffect` unlocks the sponge.
  handGel->runAction(eng::fadeTo(2, 255));
  gelDropBox->setPosition(kPark);
  gelBottle->runAction(eng::sequence({eng::delay(2), eng::moveTo(0.3, {-330, 182})}));
  woodenStand->runAction(eng::sequence({eng::delay(2), eng::moveTo(0.3, {-500, 97})}));
  // Set before the callback below is due, since `ZoomInOutEffect` unlocks the sponge only when it
  // finds step 2.
  step = 2;
  scheduleOnce(&BathRoom_Object1::ZoomInOutEffect, 2.0f);
  particalBathObj1->ResetParticle(false, Vec2(750 * sx(), 235 * sy()), 2, true);
}

// --- steps 2 and 3: the sponge and the shower -------------------------------------------------------

void BathRoom_Object1::setUpWash() {
  ScrubAndRinse::Table table;
  table.readyMark = true;
  table.spongePickSound = "Tap Button.mp3";
  table.spongeHome = kFoamAway;   // back to her hand: the foam sponge glides there and vanishes
  table.spongeVanishesAtHome = true;
  table.releaseOpensRub = true;
  table.scrubbedTo = kFoamAway;
  table.showerHome = kShowerRest;
  table.showerFromFinger = {-70, -50};
  // The jet keeps the same offset at the pick and during the drag: its place on the shower plus
  // the shower's own shift from the finger. With both scales at 1 that is (120 - 70, 180 - 50) =
  // (50, 130).
  table.jetAtPick = table.jetFromFinger = {120 - 70 * sx(), 180 - 50 * sy()};
  table.waterStampOffset = {200 * sx(), 70 * sy()};

  ScrubAndRinse::Hooks hooks;
  hooks.showButtons = [this](bool on) { showButtons(on); };
  hooks.lock = ScrubAndRinse::touchLock(this, input);
  // Swaps the sponge loop for the idle loop. The pending callback is removed as well, or it could
  // start the sponge loop again during the drag.
  hooks.spongeTaken = [this] {
    stopAllActions();  // ends the sponge loop
    girl->setAnimation(1, "Thing_On_Hand_Step_3", false);
    unschedule(&BathRoom_Object1::soapProcessStep2);
    scheduleOnce(&BathRoom_Object1::idelAnimation, 0.2f);
  };
  // Makes the change from the sponge in her hand to the one under the finger. Gel and sponge are
  // hidden separately because opacity does not cascade.
  hooks.spongeMoved = [this] {
    foamSponge->setOpacity(255);
    handSponge->setOpacity(0);
    handGel->setOpacity(0);
  };
  // The reverse of `spongeTaken`: the idle loop is stopped both as a pending callback and as an
  // action on checkpoint 0 before the sponge loop starts again.
  hooks.spongeReleased = [this] {
    girl->setAnimation(1, "Thing_On_Hand_Step_2", false);
    unschedule(&BathRoom_Object1::idelAnimation);
    checkpoints.at(0)->stopAllActions();
    scheduleOnce(&BathRoom_Object1::soapProcessStep2, 0.0f);  // the sponge loop restarts
  };
  hooks.scrubbed = [this] { SponchDone(); };
  hooks.rinsed = [this] { ShaworDone(); };
  wash.setUp(this,
             {spongePickBox, foamSponge, shower, showerParticle, spongeDirt, showerDirt,
              spongeStamp, waterStamp, rubIndicator, &checkpoints, hint},
             table, std::move(hooks));
}

// The girl cheers and the shower comes (the sponge's own way out is the shared piece's).
void BathRoom_Object1::SponchDone() {
  // The burst is placed over the tub, whose scrubbing has just been completed.
  particalBathObj1->ResetParticle(false, Vec2(207 * sx(), 430 * sy()), 0.01f, true);
  girlCheers();
  scheduleOnce(&BathRoom_Object1::ShaworStart, 0.2f);
  handSponge->setOpacity(0);
}

// Each loop can be alive as a running action or as a pending callback, so both forms of both loops
// are stopped. A pass left over would replace "Happy"; the idle loop comes back after 1.5 s.
void BathRoom_Object1::girlCheers() {
  stopAllActions();
  checkpoints.at(0)->stopAllActions();
  girl->setAnimation(1, "Happy", false);
  unschedule(&BathRoom_Object1::soapProcessStep2);
  unschedule(&BathRoom_Object1::idelAnimation);
  scheduleOnce(&BathRoom_Object1::idelAnimation, 1.5f);
}

void BathRoom_Object1::ShaworStart(float) {
  step = 3;
  // The shower needs 0.5 s to slide in, so the hint and the pulse wait 0.6 s and start when it is
  // at rest.
  scheduleOnce(&BathRoom_Object1::HintAnimations, 0.6f);
  scheduleOnce(&BathRoom_Object1::ZoomInOutEffect, 0.6f);
  shower->runAction(eng::moveTo(0.5, kShowerRest));
  woodenStand->runAction(eng::moveTo(0.5, {67, 182}));
}

// The tub is clean: the girl cheers, the stand leaves, the level burst and the pulsing arrow.
void BathRoom_Object1::ShaworDone() {
  girlCheers();
  woodenStand->runAction(eng::sequence({eng::delay(0.55), eng::moveTo(0.5, {-500, 170})}));
  particalBathObj1->ResetParticle(true, Vec2(395 * sx(), 369 * sy()), 0.01f, true);
  subNextItem->runAction(pulseForever(0.9f, s(), s(), 0.2f));
  // The low bit of the random number picks one of two closing lines.
  eng::Audio::get().play(eng::random32() % 2 ? "NICE IT'S SPARKLING .mp3" : "IT'S READY TO BE USED .mp3");
}

// --- timed steps -----------------------------------------------------------------------------------

void BathRoom_Object1::StartVocal(float) {
  voiceId = eng::Audio::get().play("LET'S CLEAN THE BATH ROOM PLEASE.mp3");
  background->runAction(eng::sequence(
      {eng::delay(1.7), SoundAction::create("PUT ON SOME GEL TO CLEAN IT .mp3", 4, 0)}));
  scheduleOnce(&BathRoom_Object1::EnableTouch, 1.5f);
}

void BathRoom_Object1::soapProcessStep1(float) {
  const eng::Size hand = girlHand ? girlHand->contentSize() : eng::Size{};
  // Lifts the sponge from where `init` placed it. With both scales at 1 it goes 20 to the right
  // and, from -20 to +45, 65 up.
  handSponge->runAction(
      eng::moveTo(0.3, {hand.width / 1.38f + 20 * sx(), hand.height / 3 + 45 * sy()}));
  girl->setAnimation(1, "Thing_On_Hand_Step_1", false);
  scheduleOnce(&BathRoom_Object1::soapProcessStep2, 0.8f);
}

// One pass of the sponge loop; it runs on the layer itself, so stopping the layer's actions ends it.
void BathRoom_Object1::soapProcessStep2(float) {
  checkpoints.at(0)->stopAllActions();  // checkpoint 0 carries the idle loop
  unschedule(&BathRoom_Object1::idelAnimation);
  // Brings in the bottle on the first pass only. Later passes, including the restart after a
  // released sponge, must not set `step` back to 1 or fetch the bottle again.
  if (soapLoopStarted == 0) {
    step = 1;
    soapLoopStarted = 1;
    gelBottle->runAction(eng::moveTo(0.5, kBottleRest));
    woodenStand->runAction(eng::sequence({eng::delay(0), eng::moveTo(0.5, {65, 109})}));
    scheduleOnce(&BathRoom_Object1::HintAnimations, 0.5f);
    scheduleOnce(&BathRoom_Object1::ZoomInOutEffect, 0.5f);
  }
  if ((eng::random32() & 1) == 0) {  // r & 3 is 0 or 2
    girl->addAnimation(1, "Thing_On_Hand_Step_2", true, 0);
  } else {
    girl->addAnimation(1, "Thing_On_Hand_Step_2_Eb", false, 0);
    girl->addAnimation(1, "Thing_On_Hand_Step_2", true, 0);
  }
  // The pass starts its successor after 1.5 s. As a layer action it ends with `stopAllActions`,
  // which `unschedule` alone would not achieve.
  runAction(eng::sequence({eng::delay(1.5), eng::call([this] { soapProcessStep2(); })}));
}

void BathRoom_Object1::soapProcessStep3(float) {
  girl->setAnimation(1, "Thing_On_Hand_Step_3", false);
}

// One pass of the girl's idle loop; it runs on checkpoint 0, which is hidden and still runs.
void BathRoom_Object1::idelAnimation(float) {
  const IdleMove& move = kIdleMoves[eng::random32() % 10];
  girl->setAnimation(1, move.animation, false);
  // "Idle" is queued behind the chosen move. For "Down" the delay is 2 s, so the next pass begins
  // after 2 + 3 = 5 s.
  girl->addAnimation(1, "Idle", true, move.delay);
  checkpoints.at(0)->runAction(
      eng::sequence({eng::delay(move.delay + 3), eng::call([this] { idelAnimation(); })}));
}

void BathRoom_Object1::HintAnimations(float) {
  // The hint hand travels from the tool's resting place to its target: bottle to girl in step 1,
  // shower to tub in step 3. Step 2 shows no hint from here.
  if (step == 1)
    hint->OneWayHintAnimation(0.2f, 159 * sx(), 160 * sy(), 755 * sx(), 187 * sy(), 10000, 1);
  else if (step == 3)
    hint->OneWayHintAnimation(0.2f, 99 * sx(), 185 * sy(), 401 * sx(), 371 * sy(), 10000, 1);
}

// Makes the current step's tool pulse and does what must happen when that step opens. For step 2
// this is the moment the sponge becomes available.
void BathRoom_Object1::ZoomInOutEffect(float) {
  if (step == 1) {
    gelBottle->runAction(pulseForever(1.05f, sx(), sy(), 0.3f));
  } else if (step == 2) {
    bottleDragging = false;
    handSponge->setOpacity(255);
    handGel->setOpacity(255);
    spongePickBox->setOpacity(255);  // the sponge can now be taken
    // `dragBottle` hid the buttons, and after a successful drop no `EndActions` follows, so they
    // return here.
    showButtons(true);
    handSponge->runAction(pulseForever(1.05f, 1, 1, 0.3f));
  } else if (step == 3) {
    // Keeps the spoken instruction to a single time, however often step 3 comes through here.
    if (!washVoicePlayed) {
      washVoicePlayed = 1;
      background->runAction(
          eng::sequence({eng::delay(0.5), SoundAction::create("WASH THE BATH TUB .mp3", 4, 0)}));
    }
    shower->runAction(pulseForever(1.05f, sx(), sy(), 0.3f));
  }
}

// Follows a missed bottle drop. The drag hid the buttons and stopped the hint and the pulse, so
// all three are brought back, the last two 0.1 s later.
void BathRoom_Object1::EndActions(float) {
  showButtons(true);
  scheduleOnce(&BathRoom_Object1::HintAnimations, 0.1f);
  scheduleOnce(&BathRoom_Object1::ZoomInOutEffect, 0.1f);
}

void BathRoom_Object1::setIsSFX(float) { wash.reopenRub(); }
