/*
 * Runs a dish-washing task in which seven vessels pass through the sink in turn, each scrubbed
 * with a sponge and then rinsed with a shower. The counter washStep drives it: odd values mean
 * scrubbing, even values rinsing, 1 to 14 in all. A touch on the hand picks up the tool whose
 * opacity is 255. Scrubbing ends when a vessel's checkpoints are all flagged, rinsing when its
 * foam has faded. scrubDone advances the step at once, while finishRinse goes through delayed
 * calls to setObjectEnable and then setTextureAll, which draws the next vessel's dirt and makes
 * the step odd again.
 */
#include "levels/kitchen/DishWashView.h"

#include <vector>

#include "app/LevelScreen.h"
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
#include "engine/scene/transition.h"
#include "engine/ui/menu.h"
#include "kit/DirtLayer.h"
#include "kit/HintAnimation.h"
#include "kit/Navigation.h"
#include "kit/ParticleSetup.h"
#include "kit/RoundFadeTransition.h"
#include "kit/SceneFrame.h"
#include "kit/StampWalk.h"
#include "kit/helpers.h"
#include "levels/aquarium/AquariumCleanView.h"
#include "levels/kitchen/KitchenView.h"
#include "state/globals.h"

using eng::Vec2;

// Global pointer to the celebration of the view built last. init() sets it and the destructor
// clears it; the object itself is a child of the view's layer.
ParticleSetup* objPartEvt = nullptr;

namespace {

// --- data -------------------------------------------------------------------------------------

constexpr Vec2 kParked{100000, 100000};
// Design coordinates, passed through design() at each use. Both tools return here after a release
// or a finished step, and a pick tests the box of the hand, not of the tool.
constexpr Vec2 kHandHome{850, 58};      // 258 − 200
constexpr Vec2 kShowerHome{832, 158};

// A praise line after a half: "" none, kCoin = arc4random() & 1 picks GOOD JOB (0) or PERFECT (1).
constexpr const char* kCoin = "coin";
// What follows a finished half: an optional voice line and whether the rubbing sound is cut off
// with it.
struct Praise {
  const char* voice;
  bool stopsRubSound;
};

// One row per vessel, in washing order. Places are design coordinates scaled by design() when
// used, except dustOffset, which is in the waiting copy's own space and takes its scale from that
// parent.
struct WashVessel {
  const char* name;
  const char* picture;        // waiting copy and working copy
  const char* dust;
  const char* foamPicture;
  Vec2 waitingPlace;          // beside the sink (the pan has none: it starts in the sink)
  Vec2 dustOffset;            // the dust child inside the waiting copy
  Vec2 workingCopy, workingDust, workingFoam;
  Praise scrub, rinse;
};

// Washing order k = 1..7 (index k − 1). The jug's x values are 360·sx − 20 and 345·sx − 20 and the
// bowel's y 396·sy + 15 (the offsets are not scaled); with the design resolution they read as here.
constexpr WashVessel kWash[DishWashView::kVessels] = {
    {"pan", "DishWashV_pan.png", "DishWashV_pan_dust.png", "DishWashV_pan_foam.png", {0, 0}, {0, 0},
     {398, 431}, {398, 431}, {398, 431}, {"GOOD JOB .mp3", true}, {kCoin, true}},
    {"jug", "DishWashV_jug.png", "DishWashV_jug_dust.png", "DishWashV_jug_foam.png", {569, 364},
     {135, 185}, {340, 415}, {325, 438}, {340, 415}, {kCoin, true}, {"GOOD JOB .mp3", false}},
    {"bowel", "DishWashV_bowel.png", "DishWashV_bowel_dust.png", "DishWashV_bowel_foam.png",
     {269, 296}, {135, 90}, {286, 411}, {286, 411}, {286, 411}, {"", false},
     {"WELL DONE .mp3", false}},
    {"bowl2", "DishWashV_bowl2.png", "DishWash_bowel2_dust.png", "DishWash_bowel2_foam.png",
     {692, 446}, {145, 95}, {323, 429}, {323, 429}, {323, 429}, {kCoin, true},
     {"GOOD JOB .mp3", false}},
    {"plate1", "DishWashV_plate1.png", "DishWashV_plate1_dust.png", "DishWashV_plate1_foam.png",
     {675, 383}, {155, 105}, {330, 442}, {332, 442}, {330, 442}, {"", false}, {"", false}},
    {"plate2", "DishWashV_plate2.png", "DishWashV_plate2_dust.png", "DishWashV_plate2_foam.png",
     {354, 362}, {150, 100}, {330, 442}, {332, 442}, {330, 442}, {kCoin, true}, {"", false}},
    {"spoon", "DishWashV_spoon.png", "DishWashV_Spoon_dust.png", "DishWashV_Spoon_foam.png",
     {291, 315}, {150, 55}, {320, 376}, {320, 376}, {320, 376}, {"", false}, {kCoin, true}},
};
// The pan is index 0 and the only vessel without a waiting copy, so loops over waitingCopy have to
// leave it out.
constexpr int kPan = 0;
// The waiting copies are built in this order (the pan has none).
constexpr int kWaitingOrder[] = {5, 4, 3, 2, 1, 6};

// Checkpoints: the lower left corners of 5 × 5 squares, one group per vessel.
const std::vector<Vec2> kPoints[DishWashView::kVessels] = {
    {{308, 336}, {278, 356}, {243, 406}, {227, 457}, {270, 466}, {291, 439}, {316, 401},
     {344, 376}, {394, 386}, {383, 426}, {347, 456}, {341, 480}, {399, 476}, {421, 433},
     {445, 403}, {465, 428}, {469, 470}, {501, 497}, {533, 522}, {567, 535}, {592, 532}},
    {{272, 476}, {311, 477}, {341, 476}, {372, 453}, {376, 416}, {354, 395}, {326, 369},
     {298, 381}, {270, 410}, {261, 442}, {284, 450}, {308, 449}, {350, 432}, {315, 416},
     {459, 515}, {478, 485}, {477, 451}},
    {{267, 491}, {276, 470}, {292, 496}, {292, 477}, {297, 457}, {336, 504}, {323, 485},
     {350, 462}, {364, 483}, {384, 492}, {396, 476}, {277, 392}, {302, 402}, {321, 391},
     {356, 403}, {353, 374}, {401, 415}},
    {{220, 490}, {250, 505}, {290, 518}, {316, 523}, {312, 505}, {343, 497}, {359, 521},
     {391, 515}, {368, 492}, {378, 468}, {403, 477}, {435, 499}, {451, 479}, {447, 458},
     {420, 432}, {313, 483}},
    {{225, 508}, {226, 486}, {264, 528}, {283, 477}, {294, 497}, {308, 537}, {343, 529},
     {324, 490}, {314, 461}, {337, 426}, {351, 458}, {369, 496}, {398, 514}, {428, 502},
     {430, 468}, {427, 429}, {445, 443}, {464, 463}, {303, 506}, {342, 416}, {208, 487}},
    {{238, 498}, {222, 460}, {243, 418}, {255, 450}, {273, 491}, {301, 520}, {343, 524},
     {314, 486}, {292, 465}, {264, 423}, {253, 399}, {282, 373}, {322, 417}, {354, 459},
     {383, 503}, {400, 478}, {365, 431}, {348, 386}, {394, 402}, {421, 434}, {427, 466},
     {451, 444}},
    {{242, 460}, {290, 451}, {234, 449}, {228, 429}, {264, 438}, {289, 431}, {254, 385},
     {308, 388}, {269, 402}, {316, 430}, {330, 398}, {358, 400}, {392, 408}, {449, 421},
     {406, 428}, {364, 431}},
};

// Two steps for each of the seven vessels: 7 · 2 = 14 is the rinse of the spoon. Another vessel
// would raise this and the literal limits 12 and 13 used in the step tests below.
constexpr int kLastStep = 14;

// Turns design coordinates into screen ones, each axis by its own factor. Values that skip this
// helper, such as the sponge's place on the hand, are in a parent's space.
Vec2 design(Vec2 p) { return {p.x * sx(), p.y * sy()}; }
Vec2 design(float x, float y) { return {x * sx(), y * sy()}; }
Vec2 centre() { return eng::Director::get().windowCentre(); }

// kCoin is a marker and not a file name, so it has to be swapped for one of the two voices before
// anything is played. An empty voice plays nothing, but the rubbing sound is still stopped if the
// row asks for it.
void praise(const Praise& p, RubSound& rub) {
  std::string voice = p.voice;
  if (voice == kCoin) voice = (eng::random32() & 1) == 0 ? "GOOD JOB .mp3" : "PERFECT .mp3";
  if (!voice.empty()) eng::Audio::get().play(voice);
  if (p.stopsRubSound) rub.stop();
}

}  // namespace

// --- build ------------------------------------------------------------------------------------

eng::Scene* DishWashView::scene() { return sceneWith<DishWashView>(); }

DishWashView* DishWashView::create() { return eng::makeObject<DishWashView>(); }

// The pointer is cleared only while it still names this view's child. When scenes change, the next
// view can store its own celebration before this one is destroyed, and that pointer must survive.
DishWashView::~DishWashView() {
  if (objPartEvt && objPartEvt->parent() == this) objPartEvt = nullptr;
}

// The order matters: setHandObjects has to make the working copies before setTextureAll can draw
// the pan's dirt from them, and washStep has to be 1 by then so that the pan is the vessel chosen.
// Touch and keys are switched on only after 1 s.
bool DishWashView::init() {
  if (!eng::Layer::init()) return false;
  // These globals outlive the view. leave() and pressNext() change some of them again on the way
  // out.
  nextPrevCount = 0;
  washStep = 1;
  kitchenLevelNo = 2;
  isDishWash = true;
  reportScreen("DishWashView");
  demoClass::ZorbPromotion_ShowHomeScreenPopup(false);
  demoClass::ZorbPromotion_HideMoreButton();

  auto* celebration = ParticleSetup::create();
  addChild(celebration, 300);
  objPartEvt = celebration;
  hintLayer = HintAnimation::create();
  addChild(hintLayer, 300);

  buildButtons();
  buildTools();
  buildWaitingCopies();

  // Each checkpoint is a square of 5 design units measured from its lower left corner, scaled like
  // the pictures. The pan's first, {308, 336}, covers x 308 to 313 and y 336 to 341.
  for (int k = 0; k < kVessels; ++k) {
    std::vector<Vec2> corners;
    for (Vec2 p : kPoints[k]) corners.push_back(design(p));
    checkpoints[k].buildBoxes(corners.data(), corners.size(), {5 * sx(), 5 * sy()});
  }

  setIndication();
  setHandObjects();
  setTextureAll();
  scheduleOnce(&DishWashView::setHandAction, 0.5f);
  scheduleOnce(&DishWashView::setStartingVocal, 0.5f);
  // Squeezing the layer does not upset the hit tests, because the touch handlers convert each
  // location with toNodeSpace before comparing it with the boxes of children.
  if (isIphone5) setScaleX(0.8f);
  input.install(this);
  scheduleOnce(&DishWashView::EnableTouch, 1.0f);
  scheduleOnce(&DishWashView::EnabledKeyBack, 1.0f);
  return true;
}

void DishWashView::buildButtons() {
  auto button = [this](const char* file, Vec2 p) {
    auto* b = eng::Sprite::create(file);
    b->setPosition(p);
    addChild(b, 50);
    return b;
  };
  levelButton = button("Setting_Level.png", design(50 - edgeShift(), 720));
  nextButton = button("Setting_Next.png", kParked);
  previousButton = button("Setting_Previous.png", design(130 - edgeShift(), 720));
  previousButton->setPosition(kParked);

  snowParticle = addSnow(this, 400);

  std::tie(subPreviousItem, subPreviousMenu) =
      addChainArrow(this, kSubPreviousButtonPicture, design(50 - edgeShift(), 630), 1000,
                    [this] { Previous_Action(); });

  std::tie(subNextItem, subNextMenu) =
      addChainArrow(this, kSubNextButtonPicture, design(980 + edgeShift(), 630), 1000,
                    [this] { Next_Action(); });
}

void DishWashView::buildTools() {
  background = eng::Sprite::create("DishWashV_ipad.png");
  background->setPosition(centre());
  background->setScale(sx(), sy());
  addChild(background, 0);

  rightHand = eng::Sprite::create("DishWashV_right-hand.png");
  rightHand->setPosition(design(276, 201));
  rightHand->setScale(s());
  addChild(rightHand, 40);

  leftHand = eng::Sprite::create("DishWashV_left-hand.png");
  leftHand->setPosition(design(kHandHome));
  leftHand->setScale(s());
  addChild(leftHand, 45);
  // The sponge is a child of the hand, so it follows the hand without being moved itself. Its
  // position is in the hand's space and therefore not scaled, and z −1 puts it behind the hand.
  sponge = eng::Sprite::create("DishWashV_brush.png");
  sponge->setPosition(80, 840);
  leftHand->addChild(sponge, -1);
  sponge->setOpacity(255);

  // This sprite stays invisible and does two jobs: its box is tested against the foam, and its
  // action list holds the rinse timers. Any other action run on it would be ended together with
  // them by stopAllActions.
  showerHitBox = eng::Sprite::create("DummyForShowerP4.png");
  showerHitBox->setPosition(kParked);
  showerHitBox->setScale(s(), s());
  showerHitBox->setAnchorPoint({0.5f, 0.8f});
  showerHitBox->setRotation(30);
  showerHitBox->setVisible(false);
  addChild(showerHitBox, 60);

  shower = eng::Sprite::create("DishWashV_shower.png");
  shower->setPosition(kParked);
  shower->setScale(s());
  shower->setOpacity(0);
  addChild(shower, 44);

  showerParticle = eng::ParticleEmitter::create("shower_view1_particle.plist");
  addChild(showerParticle, 43);
  showerParticle->stop();
}

// Copies standing beside the sink, each with its dust as a child, so setObjectEnable hides and
// parks both by touching the copy alone.
void DishWashView::buildWaitingCopies() {
  for (int k : kWaitingOrder) {
    const WashVessel& v = kWash[k];
    waitingCopy[k] = eng::Sprite::create(v.picture);
    waitingCopy[k]->setPosition(design(v.waitingPlace));
    waitingCopy[k]->setScale(s());
    addChild(waitingCopy[k], 5);
    waitingDust[k] = eng::Sprite::create(v.dust);
    waitingDust[k]->setPosition(v.dustOffset);
    waitingCopy[k]->addChild(waitingDust[k]);
  }
}

// Makes the three working pictures of every vessel up front and parks them off screen;
// placeWorking brings a vessel's set into the sink when its turn comes. Foam starts at opacity 0
// and appears when the sponge is picked up.
void DishWashView::setHandObjects() {
  for (int k = 0; k < kVessels; ++k) {
    const WashVessel& v = kWash[k];
    workingCopy[k] = eng::Sprite::create(v.picture);
    workingCopy[k]->setScale(k == kPan ? s() : sx());
    addChild(workingCopy[k], 31);
    workingDust[k] = eng::Sprite::create(v.dust);
    workingDust[k]->setScale(s());
    addChild(workingDust[k], 5);
    foam[k] = eng::Sprite::create(v.foamPicture);
    foam[k]->setScale(s());
    foam[k]->setOpacity(0);
    addChild(foam[k], 31);
    for (auto* n : {workingCopy[k], workingDust[k], foam[k]}) n->setPosition(kParked);
  }
  placeWorking(kPan);   // the pan starts in the sink
}

void DishWashView::placeWorking(int k) {
  workingCopy[k]->setPosition(design(kWash[k].workingCopy));
  workingDust[k]->setPosition(design(kWash[k].workingDust));
  foam[k]->setPosition(design(kWash[k].workingFoam));
}

// The dirt of the current vessel: a fresh dirt layer and stamp, the dirty picture drawn once.
void DishWashView::setTextureAll(float) {
  // The layer lies at z 35, above the clean working copy and the foam at 31, so wiping it away
  // uncovers both.
  dirtLayer = makeDirtLayer(this, 35);
  eraserStamp = makeEraserStamp(this, "imgTexture.png", s(), -45);
  dirtLayer->begin();
  if (washStep == 1) {
    // The vessel is drawn first and its dust second, so the dust ends up on top in the layer.
    dirtLayer->visit(workingCopy[kPan]);
    dirtLayer->visit(workingDust[kPan]);
  } else if (washStep % 2 == 0 && washStep >= 2 && washStep <= 12) {
    // The step is even here, left over from the previous rinse. At step 4, next is 2 (the bowel)
    // and washStep becomes 5, for which currentVessel() gives the same index: (5 + 1) / 2 − 1 = 2.
    const int next = washStep / 2;   // vessel k + 1 has index k
    washStep += 1;
    placeWorking(next);
    dirtLayer->visit(workingCopy[next]);
    dirtLayer->visit(workingDust[next]);
  }
  dirtLayer->end();
  dirtLayer->renderNow();
  // Only the copies in the dirt layers are seen; the pictures lie behind the background.
  for (auto* dust : workingDust) dust->setLocalZOrder(-20);
}

// --- navigation -------------------------------------------------------------------------------

void DishWashView::showNavigation(bool show) {
  for (eng::Node* n : std::initializer_list<eng::Node*>{levelButton, nextButton, previousButton,
                                                         subPreviousMenu, subNextMenu})
    n->setVisible(show);
}

void DishWashView::HideShow_Button(bool show) { showNavigation(show); }

// Unlike showNavigation, this pair leaves the two chain arrows as they are.
void DishWashView::ShowOnShare() {
  for (auto* b : {levelButton, nextButton, previousButton}) b->setVisible(true);
}

void DishWashView::HideOnShare() {
  for (auto* b : {levelButton, nextButton, previousButton}) b->setVisible(false);
}

// Returns true if the touch was used up. The scene is replaced by the last action of the sequence,
// so the button finishes its 0.4 s bounce first.
bool DishWashView::pressLevel() {
  if (!levelButton->boundingBox().contains(touchPoint)) return false;
  stopForPress(this, input);
  levelButton->runAction(eng::sequence({eng::scaleTo(0.2, 0.9f), eng::scaleTo(0.2, 1.0f),
                                        eng::call([] {
                                          demoClass::ShowFullScreenAd();
                                          eng::Director::get().replaceScene(
                                              eng::FadeTransition::create(0.1, LevelScreen::scene()));
                                        })}));
  return true;
}

bool DishWashView::pressNext() {
  if (!nextButton->boundingBox().contains(touchPoint)) return false;
  bedRoomLevelNo = 1;
  kitchenLevelNo = 1;
  isDishWash = false;
  stopForPress(this, input);
  nextButton->runAction(eng::sequence(
      {eng::scaleTo(0.2, 0.9f), eng::scaleTo(0.2, 1.0f),
       eng::call([] { replaceWithIris(AquariumCleanView::scene(), 1.0); })}));
  return true;
}

// Going back sets kitchenLevelNo to 1 and isDishWash to false; going on keeps the 2 from init()
// and true. The same KitchenView scene follows in both cases, so these globals are the only
// difference passed on here. The transition is requested at once, not at the end of the arrow's 1
// s bounce.
void DishWashView::leave(bool toSecondView) {
  if (!toSecondView) kitchenLevelNo = 1;
  stopForPress(this, input);
  eng::MenuImageItem* item = toSecondView ? subNextItem : subPreviousItem;
  isDishWash = toSecondView;
  item->runAction(eng::sequence({eng::scaleTo(0.5, 0.9f * s()), eng::scaleTo(0.5, s())}));
  replaceWithIris(KitchenView::scene(), 1.5);
}

void DishWashView::Previous_Action() { leave(false); }
void DishWashView::Next_Action() { leave(true); }

// --- touch handlers ---------------------------------------------------------------------------

bool DishWashView::onTouchesBegan(eng::Touch& touch) {
  touchPoint = toNodeSpace(touch.location);
  if (pressLevel()) return false;
  if (pressNext()) return false;
  if (input.carrier.busy()) return true;   // the finger carrying a tool rules
  // Kept in a variable so that both picks are tried whatever the first returns. Only one can
  // succeed, since the sponge and the shower are not at opacity 255 together.
  const bool sponge = pickSponge();
  if (pickShower() || sponge) input.carrier.take(touch);
  return true;
}

void DishWashView::onTouchesMoved(eng::Touch& touch) {
  touchPoint = toNodeSpace(touch.location);
  if (spongeHeld) scrubStroke(touch);
  if (showerHeld) rinseStroke();
}

// Sounds, spray and the round hint are stopped on every release, whichever tool was held. The
// pointing hint is scheduled afresh each time, so it returns 0.5 s after the last release.
// Progress is kept: checkpoint flags and foam opacity are not reset, so a half can be spread over
// several holds.
void DishWashView::onTouchesEnded(eng::Touch& touch) {
  touchPoint = toNodeSpace(touch.location);
  showerParticle->stop();
  showerParticle->setVisible(false);
  eng::Audio::get().stop(showerSoundId);
  rubSound.stop();
  hintLayer->HideRoundHint();
  unschedule(&DishWashView::setIndication);
  scheduleOnce(&DishWashView::setIndication, 0.5f);

  if (spongeHeld) {
    showNavigation(true);
    spongeHeld = false;
    leftHand->setPosition(design(kHandHome));
    eraserStamp->setPosition(kParked);
    rubSound.stop();
    unschedule(&DishWashView::setHandAction);
    scheduleOnce(&DishWashView::setHandAction, 0.5f);
  }
  if (showerHeld) {
    showNavigation(true);
    showerHeld = false;
    showerParticle->stop();
    unschedule(&DishWashView::setHandAction);
    scheduleOnce(&DishWashView::setHandAction, 0.5f);
    showerHitBox->stopAllActions();   // ends every rinse timer
    showerHitBox->setPosition(kParked);
    shower->setPosition(design(kShowerHome));
    leftHand->setPosition(design(kHandHome));
  }
}

void DishWashView::onKeyReleased(int) {}

void DishWashView::EnableTouch(float) { input.touchOn(); }
void DishWashView::EnabledKeyBack(float) { input.keyOn(); }
void DishWashView::DisableTouch() { input.touchOff(); }
void DishWashView::DisableKeyBack() { input.keyOff(); }

// Maps both steps of a vessel to one index by integer division: step 5 gives 6 / 2 − 1 = 2 and
// step 6 gives 7 / 2 − 1 = 2.
int DishWashView::currentVessel() const { return (washStep + 1) / 2 - 1; }

// Which tool can be taken is decided by the two opacities alone.
bool DishWashView::pickSponge() {
  if (!leftHand->boundingBox().contains(touchPoint) || spongeHeld || sponge->opacity() != 255)
    return false;
  spongeHeld = true;
  hintLayer->HideHint();
  sponge->stopAllActions();
  shower->stopAllActions();
  if (!spongeVoicePlayed) {
    spongeVoicePlayed = true;
    eng::Audio::get().play("CLEAN IT WITH THE SPONGE .mp3");
  }
  eng::Audio::get().play("Tap Button.mp3");
  // Points at the sink until the stamp meets a checkpoint, which hides the hint again in
  // scrubStroke.
  hintLayer->RoundHint(design(375, 429), 0.1f);
  if (washStep % 2 == 1 && washStep >= 1 && washStep <= 13) {
    const int k = currentVessel();
    // Stays set between holds until scrubDone clears it; scrubStroke ignores vessels without it.
    scrubbing[k] = true;
    foam[k]->setOpacity(255);
    foam[k]->setLocalZOrder(31);
  }
  return true;
}

bool DishWashView::pickShower() {
  if (!leftHand->boundingBox().contains(touchPoint) || showerHeld || shower->opacity() != 255)
    return false;
  eng::Audio::get().play("Tap Button.mp3");
  sponge->stopAllActions();
  shower->stopAllActions();
  if (!showerVoicePlayed) {
    showerVoicePlayed = true;
    eng::Audio::get().play("TIME TO WASH THEM WITH WATER  .mp3");
  }
  showerHeld = true;
  showerParticle->reset();
  showerParticle->setVisible(true);
  showerParticle->setPosition(design(679, 616));
  hintLayer->HideHint();
  // Allows timers to start again for this hold. The foam keeps the opacity the last hold left it
  // with.
  rinseDone = false;
  showerSoundId = eng::Audio::get().play("Shower.mp3", true);
  return true;
}

// --- scrubbing --------------------------------------------------------------------------------

void DishWashView::scrubStroke(eng::Touch& touch) {
  const Vec2 current = touchPoint;
  const Vec2 previous = toNodeSpace(touch.previousLocation);
  showNavigation(false);
  // The hand hangs 280 design units below the finger, which leaves the sponge at its upper end in
  // view.
  leftHand->setPosition(current.x, current.y - 280 * sy());
  hintLayer->HideHint();

  eraserStamp->setRotation(randomStampAngle());
  walkStamp(dirtLayer, eraserStamp, current, previous,
            {StampWalkOrder::ForwardSkippingShortMoves, {-110 * sx(), 190 * sy()}});

  // The stamp is read where it was drawn last (parked until the first drawing move).
  const eng::Rect box = eraserStamp->boundingBox();
  // Only a vessel that has been started and not finished passes this test, so one stroke cannot
  // flag checkpoints of vessels still to come.
  for (int k = 0; k < kVessels; ++k) {
    if (!scrubbing[k] || scrubbed[k]) continue;
    // When rub() returns true, setIsSFX follows 2 s later and calls open() on the sound.
    if (box.intersects(foam[k]->boundingBox()) && rubSound.rub("sponge.mp3"))
      scheduleOnce(&DishWashView::setIsSFX, 2.0f);
    checkpoints[k].flagMeeting(box, [this](size_t) { hintLayer->HideRoundHint(); });
    if (checkpoints[k].allFlagged()) scrubDone(k);
  }
}

// Ends the scrub of vessel k from inside a stroke, without waiting for the finger to lift. It
// therefore repeats the release work itself: the tool is dropped, the hand sent home and the stamp
// parked.
void DishWashView::scrubDone(int k) {
  showNavigation(true);
  scrubbed[k] = true;
  // Checkpoints cover only spots of the vessel, so dirt between them can remain; this wipes the
  // rest.
  dirtLayer->clear(0, 0, 0, 0);
  spongeHeld = false;
  input.carrier.drop();
  scrubbing[k] = false;

  objPartEvt->ResetParticle(false, centre(), 0.3f, true);
  praise(kWash[k].scrub, rubSound);

  leftHand->setPosition(design(kHandHome));
  unschedule(&DishWashView::setHandAction);
  scheduleOnce(&DishWashView::setHandAction, 1.0f);
  // Works only while washStep is odd; it hides the sponge, shows the shower and makes the step
  // even, which starts the rinse.
  setShowerEnable();
  eraserStamp->setPosition(kParked);
}

// --- rinsing ----------------------------------------------------------------------------------

void DishWashView::rinseStroke() {
  const Vec2 p = touchPoint;
  showNavigation(false);
  showerParticle->setVisible(true);
  hintLayer->HideHint();
  hintLayer->HideRoundHint();

  // The 530, 210 and 100 are not scaled.
  shower->setPosition(p.x - 20 * sx(), p.y - 530 - 25 * sy());
  showerHitBox->setPosition(p.x - 300 * sx(), p.y - 210 - 25 * sy());
  showerParticle->setPosition(p.x - 180 * sx(), p.y - 100 - 25 * sy());
  leftHand->setPosition(p.x, p.y - 600 * sy());

  if (washStep % 2 != 0) return;
  const int k = currentVessel();
  if (!foam[k]->boundingBox().intersects(showerHitBox->boundingBox())) {
    showerHitBox->stopAllActions();   // off the foam: every rinse timer ends
  } else if (!rinseDone) {
    // One more timer per move over the foam: steady movement rinses within seconds.
    showerHitBox->runAction(eng::repeatForever(
        eng::sequence({eng::delay(2.0), eng::call([this] { setShower(); })})));
  }
}

void DishWashView::setShower() {
  if (washStep % 2 != 0 || washStep < 2 || washStep > kLastStep) return;
  const int k = currentVessel();
  // Starting from 255, steps of 2 stay on odd values and reach 5 after 125 calls, where the rinse
  // ends before the byte could pass below 0. A different start value or step size has to keep that
  // property.
  foam[k]->setOpacity(uint8_t(foam[k]->opacity() - 2));   // one byte
  if (foam[k]->opacity() > 5) return;
  finishRinse(k);
}

// Reached from a rinse timer, so the finger may still be down; like scrubDone, it does the release
// work itself. washStep is left even here, because setObjectEnable and setTextureAll both derive
// the next vessel from it.
void DishWashView::finishRinse(int k) {
  rinseDone = true;
  foam[k]->setOpacity(0);
  showerHeld = false;
  input.carrier.drop();
  eng::Audio::get().stop(showerSoundId);
  praise(kWash[k].rinse, rubSound);
  showNavigation(true);
  showerParticle->stop();
  showerParticle->setPosition(kParked);
  showerParticle->setVisible(false);
  unschedule(&DishWashView::setObjectEnable);
  // The wait is longer than the 0.5 s the clean vessel takes to shrink away, so the sink is empty
  // when the next one appears.
  scheduleOnce(&DishWashView::setObjectEnable, 1.0f);
  showerHitBox->stopAllActions();
  showerHitBox->setPosition(kParked);
  leftHand->setPosition(design(kHandHome));
  unschedule(&DishWashView::setHandAction);
  scheduleOnce(&DishWashView::setHandAction, 1.0f);
  // The sponge is still at opacity 0 from setShowerEnable, so neither tool can be picked until
  // setObjectEnable brings the sponge back.
  shower->setOpacity(0);

  workingCopy[k]->runAction(eng::ease(eng::Ease::BackIn, eng::scaleTo(0.5, 0)));
  for (auto* n : {workingDust[k], foam[k]}) {
    n->setPosition(kParked);
    n->setScale(0);
  }
  objPartEvt->ResetParticle(false, centre(), 0.5f, true);

  if (washStep == kLastStep) {
    // Later calls to setIndication still run after releases; with the layer parked, their hint
    // stays out of sight.
    hintLayer->setPosition(kParked);
    hintLayer->setLocalZOrder(-100);
    scheduleOnce(&DishWashView::setLevelComp, 2.0f);
  }
}

// --- timed steps ------------------------------------------------------------------------------

void DishWashView::setIndication(float) {
  const Vec2 from = design(718, 499);
  const Vec2 to = design(367, 436);
  hintLayer->OneWayHintAnimation(1.0f, from.x, from.y, to.x, to.y, 1000000, 1);
}

// Pulses both tools, though only the one with opacity is seen. Old actions are stopped first so
// that repeated calls do not stack pulses, and a pick stops them as well.
void DishWashView::setHandAction(float) {
  sponge->stopAllActions();
  shower->stopAllActions();
  sponge->runAction(eng::repeatForever(
      eng::sequence({eng::scaleTo(0.5, s()), eng::scaleTo(0.5, 1.1f * s())})));
  shower->runAction(eng::repeatForever(
      eng::sequence({eng::scaleTo(0.5, s()), eng::scaleTo(0.5, 1.05f * s())})));
}

void DishWashView::setStartingVocal(float) {
  eng::Audio::get().play("LET'S WASH ALL THE VESSELS.mp3");
}

// Called from scrubDone. The step range keeps it from firing during a rinse, where it would skip
// half a vessel.
void DishWashView::setShowerEnable() {
  if (washStep % 2 != 1 || washStep < 1 || washStep > 13) return;
  sponge->setOpacity(0);
  shower->setPosition(design(kShowerHome));
  shower->setOpacity(255);
  washStep += 1;
}

void DishWashView::setObjectEnable(float) {
  if (washStep % 2 != 0 || washStep < 2 || washStep > kLastStep) return;
  // With the step still even, half of it is the next index: after the pan's rinse, 2 / 2 = 1 is
  // the jug.
  const int k = washStep / 2;   // index of vessel k + 1
  shower->setOpacity(0);
  shower->setPosition(kParked);
  if (washStep == kLastStep) return;   // nothing can be picked any more
  sponge->setOpacity(255);
  // The waiting copy leaves in the same call that puts the working set in the sink, so the vessel
  // is not seen twice.
  waitingCopy[k]->setVisible(false);
  waitingCopy[k]->setPosition(kParked);
  placeWorking(k);
  unschedule(&DishWashView::setTextureAll);
  scheduleOnce(&DishWashView::setTextureAll, 0.0f);
}

void DishWashView::setLevelComp(float) {
  eng::Audio::get().play("LOOK ALL THE VESSELS ARE SO CLEAN NOW .mp3");
  objPartEvt->ResetParticle(true, centre(), 1.0f, true);
  // The pulsing arrow invites the child onward. The view does not change scene by itself at the
  // end; Next_Action does that when the arrow is pressed.
  subNextItem->runAction(
      eng::repeatForever(eng::sequence({eng::scaleTo(0.5, 0.9f * s()), eng::scaleTo(0.5, s())})));
}

void DishWashView::setIsSFX(float) { rubSound.open(); }

// Empties the current dirt layer without touching washStep or the checkpoints; with no layer it
// does nothing.
void DishWashView::clearRenderTexture() {
  if (dirtLayer) dirtLayer->clear(0, 0, 0, 0);
}
