#include "levels/laundry/Phase3_IronView.h"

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
#include "kit/Navigation.h"
#include "kit/ParticleSetup.h"
#include "kit/SceneFrame.h"
#include "kit/StampWalk.h"
#include "kit/helpers.h"
#include "levels/laundry/Phase3_DryCloth.h"
#include "state/globals.h"

using eng::Vec2;
using laundry::design;

ParticleSetup* particalIron = nullptr;

namespace {

// Eight rows over the ironing place and one more point; checkpoint (x, y) stands at
// (x·sx + 30, y·sy), the 30 not scaled.
constexpr Vec2 kCheckpointPlaces[Phase3_IronView::kCheckpoints] = {
    {224, 597}, {268, 592}, {324, 589}, {377, 586}, {426, 591},
    {226, 546}, {270, 540}, {327, 542}, {380, 539}, {433, 541},
    {227, 491}, {273, 494}, {329, 492}, {390, 485}, {442, 489},
    {228, 438}, {283, 434}, {336, 431}, {395, 434}, {452, 437},
    {199, 384}, {246, 383}, {313, 380}, {375, 376}, {437, 377}, {486, 383},
    {181, 336}, {233, 334}, {295, 328}, {361, 325}, {435, 324}, {479, 327}, {521, 331},
    {170, 291}, {220, 291}, {276, 278}, {326, 273}, {375, 271}, {436, 275}, {497, 281},
    {157, 241}, {159, 247}, {209, 241}, {261, 227}, {317, 219}, {377, 219}, {448, 223},
    {503, 228}, {557, 242},
    {543, 287}};

constexpr Vec2 kOffScreenLeft{-500, 349};  // where the clothes and creases wait
constexpr Vec2 kIronHome{952, 83};
constexpr Vec2 kLeaving{-1000, 413};
constexpr Vec2 kStampLift{0, 60};   // the erase point above the finger, not scaled
constexpr float kClampAbove = 580;  // the finger's y above which the iron and steam stop

constexpr const char* kPraise[4] = {"VERY GOD .mp3", "PERFECT .mp3", "GOOD JOB .mp3",
                                    "THAT'S NICE .mp3"};

// Where cloth n and its crease are ironed: (390·sx + 15, 413·sy) and (386·sx + 15, 422·sy).
Vec2 clothPlace() { return {390 * sx() + 15, 413 * sy()}; }
Vec2 creasePlace() { return {386 * sx() + 15, 422 * sy()}; }
Vec2 ironHome() { return design(kIronHome.x, kIronHome.y); }

// The phone layout's presses squash the narrowed buttons unevenly.
eng::Action* levelPress() {
  if (isIphone5)
    return eng::sequence({eng::scaleTo(0.2, 0.9f, 1.1f), eng::scaleTo(0.1, 0.8f, 1.0f)});
  return eng::sequence({eng::scaleTo(0.2, 0.8f), eng::scaleTo(0.1, 1.0f)});
}
eng::Action* parkedPress() {
  if (isIphone5)
    return eng::sequence({eng::scaleTo(0.1, 0.75f, 0.9f), eng::scaleTo(0.1, 0.8f, 1.0f)});
  return eng::sequence({eng::scaleTo(0.1, 0.9f), eng::scaleTo(0.1, 1.0f)});
}
const laundry::Presses kPresses{&levelPress, &parkedPress, true};

void play(const char* file) { eng::Audio::get().play(file); }

}  // namespace

const Vec2* Phase3_IronView::checkpointPoints() { return kCheckpointPlaces; }

// --- build ---------------------------------------------------------------------------------------

eng::Scene* Phase3_IronView::scene() { return sceneWith<Phase3_IronView>(); }

Phase3_IronView* Phase3_IronView::create() { return eng::makeObject<Phase3_IronView>(); }

Phase3_IronView::~Phase3_IronView() {
  if (particalIron && particalIron->parent() == this) particalIron = nullptr;
}

bool Phase3_IronView::init() {
  if (!eng::Layer::init()) return false;
  isDishWash = false;
  reportScreen("Phase3_IronView");
  demoClass::ZorbPromotion_ShowHomeScreenPopup(false);
  demoClass::ZorbPromotion_HideMoreButton();

  ironingState = 0;
  clothIndex = 0;
  particalIron = ParticleSetup::create();
  addChild(particalIron, 10000);
  scheduleOnce(&Phase3_IronView::StartingVocal, 1.0f);

  buttons = laundry::addButtons(this, Vec2(50, 720), narrowedScaleX());
  background = createSprite(this, "p3_iron_ipadbg.png", eng::Director::get().windowCentre(), 0);
  addSnow(this, 40);
  for (int n = 1; n <= kClothes; ++n) {
    const Vec2 waiting = design(kOffScreenLeft.x, kOffScreenLeft.y);
    cloth[n - 1] = createSprite(this, getFormatedString("p3_iron_cloth%d.png", n), waiting, 0);
    crease[n - 1] = createSprite(this, getFormatedString("p3_iron_crease%d.png", n), waiting, 29);
  }
  iron = createSprite(this, "p3_iron_.png", design(2000, 83), 40);

  Vec2 places[kCheckpoints];
  for (int i = 0; i < kCheckpoints; ++i)
    places[i] = Vec2(kCheckpointPlaces[i].x * sx() + 30, kCheckpointPlaces[i].y * sy());
  checkpoints.build(this, "CloseNormal.png", places, kCheckpoints, s(), -40);

  dirtLayer = makeDirtLayer(this, 30);
  eraserStamp = makeEraserStamp(this, "CloseSelected.png", 1.5f * s(), -40);

  steam = eng::ParticleEmitter::create("IronSmok.plist");
  steam->setPosition(kParkedPlace);
  steam->setVisible(false);
  addChild(steam, 35);
  pointerHand = laundry::addPointerHand(this, design(877, 548), design(856, 508), 55);
  rubHint = createSprite(this, "rub_indication.png", design(376, 425), 55);
  rubHint->setScale(1.1f * s());
  rubHint->setVisible(false);
  rubHint->runAction(eng::repeatForever(eng::rotateBy(1.0, 360)));
  rightMark = createSprite(this, "BadRoom_right.png", design(386, 410), 10);
  rightMark->setScale(0);
  subPreviousButton = createSprite(this, kSubPreviousButtonPicture, design(45, 630), 50);
  subPreviousButton->setScale(s());
  subPreviousButton->setScaleX(narrowedScaleX());

  scheduleOnce(&Phase3_IronView::ClothAction, 0.5f);

  // Touch is on from the build; the key listener comes on after 1.0 s.
  input.install(this, SceneInput::Start::On);
  input.keyOff();
  scheduleOnce(&Phase3_IronView::EnabledKeyBack, 1.0f);
  return true;
}

// --- listeners and buttons -----------------------------------------------------------------------

void Phase3_IronView::EnableTouch(float) { input.touchOn(); }
void Phase3_IronView::EnabledKeyBack(float) { input.keyOn(); }
void Phase3_IronView::onKeyReleased(int) {}

void Phase3_IronView::showNavigation(bool on) {
  laundry::showButtons(buttons, on);
  subPreviousButton->setVisible(on);
}

void Phase3_IronView::pressSubPrevious() {
  eng::Action* squash =
      isIphone5 ? eng::sequence({eng::scaleTo(0.5, 0.9f, 1.1f), eng::scaleTo(0.5, 0.8f, 1.0f)})
                : eng::sequence({eng::scaleTo(0.5, 1.1f), eng::scaleTo(0.5, 1.0f)});
  laundry::pressChainArrow(this, input, subPreviousButton, squash, Phase3_DryCloth::scene());
}

// --- touches -------------------------------------------------------------------------------------

bool Phase3_IronView::onTouchesBegan(eng::Touch& touch) {
  touchPoint = toNodeSpace(touch.location);
  if (laundry::pressButton(this, input, touchPoint, buttons, kPresses)) return false;
  if (subPreviousButton->boundingBox().contains(touchPoint)) {
    pressSubPrevious();
    return true;
  }
  if (input.carrier.busy()) return true;  // the iron is in another finger
  if (!allIroned && iron->boundingBox().contains(touchPoint)) {
    grabIron();
    input.carrier.take(touch);
  }
  return true;
}

void Phase3_IronView::onTouchesMoved(eng::Touch& touch) {
  touchPoint = toNodeSpace(touch.location);
  if (ironingState == 1) ironStroke(touch);
}

// The end of a stroke: what was ironed stays ironed, the iron goes home and breathes again.
void Phase3_IronView::onTouchesEnded(eng::Touch& touch) {
  touchPoint = toNodeSpace(touch.location);
  if (ironingState != 1) return;
  rubHint->setVisible(false);
  eng::Audio::get().stop(ironSoundId);
  ironingState = -1;
  steam->setVisible(false);
  eraserStamp->setPosition(kStampParked);
  iron->runAction(eng::moveTo(0.5, ironHome()));
  showNavigation(true);
  if (allIroned) return;
  pointerHand->runAction(eng::sequence({eng::delay(0.7), eng::show()}));
  breathe();
}

// --- ironing -------------------------------------------------------------------------------------

// The iron is taken anew for every stroke.
void Phase3_IronView::grabIron() {
  play("Tap Button.mp3");
  ironingState = 1;
  rubHint->setVisible(true);
  pointerHand->setVisible(false);
  iron->stopAllActions();
  iron->setScale(sx(), sy());
  showNavigation(false);
}

void Phase3_IronView::breathe() {
  iron->runAction(eng::repeatForever(eng::sequence(
      {eng::scaleTo(0.7, 0.95f * sx(), 0.95f * sy()), eng::scaleTo(0.7, sx(), sy())})));
}

void Phase3_IronView::ironStroke(eng::Touch& touch) {
  const Vec2 p = touchPoint;
  Vec2 steamAt{p.x, p.y + 100};
  Vec2 ironAt{p.x + 200 * sx() - 30, p.y - 380 * sy() + 170};
  if (p.y > kClampAbove) {  // neither climbs further, both still follow sideways
    steamAt.y = 680;
    ironAt.y = 370;
  }
  steam->setPosition(steamAt);
  iron->setPosition(ironAt);

  walkStamp(dirtLayer, eraserStamp, p, toNodeSpace(touch.previousLocation),
            {StampWalkOrder::ForwardSkippingShortMoves, kStampLift, true, StampDraw::Stamp});

  // Tested where the stamp was drawn last (the sub-step nearest the previous point); once the
  // cloth is done the stamp is parked and meets nothing more.
  checkpoints.countAndShrink(*eraserStamp, [this](size_t) {
    ++ironedCount;
    rubHint->setVisible(false);
    pointerHand->setVisible(false);
    steam->setVisible(true);
    if (!ironSoundBusy) {
      ironSoundBusy = true;
      ironSoundId = eng::Audio::get().play("iron.mp3");
      scheduleOnce(&Phase3_IronView::IronSFX, 3.0f);
    }
    if (ironedCount == kIronedNeeded && clothFinished == 0) clothDone();
  });
}

void Phase3_IronView::clothDone() {
  ironedCount = 0;
  showNavigation(true);
  clothFinished = 1;
  ironingState = -1;
  input.touchOff();              // the rest of this stroke is not received
  dirtLayer->clear(0, 0, 0, 0);  // also where the iron never passed
  eraserStamp->setPosition(kStampParked);
  steam->setVisible(false);
  particalIron->ResetParticle(false, design(438, 368), 0.1f, true);
  eng::Audio::get().stop(ironSoundId);
  iron->runAction(eng::moveTo(0.5, ironHome()));
  rightMark->runAction(laundry::tickPop(0.3f, 0.1f));
  IronDoneAction();
}

void Phase3_IronView::IronDoneAction() {
  Appreciation();
  currentCloth()->runAction(eng::sequence({eng::moveTo(0.6, clothPlace()), eng::rotateTo(0.2, -20),
                                           eng::rotateTo(0.2, 20), eng::rotateTo(0.2, 0),
                                           eng::moveTo(0.6, design(kLeaving.x, kLeaving.y))}));
  if (clothIndex > 4) {
    scheduleOnce(&Phase3_IronView::Leveldone, 1.3f);
    allIroned = true;
  } else {
    scheduleOnce(&Phase3_IronView::ClothAction, 2.0f);
  }
}

void Phase3_IronView::Appreciation() { play(kPraise[eng::random32() & 3]); }

// --- timed steps ---------------------------------------------------------------------------------

// Its touch switch is a timer of its own: the cloth's EnableTouch does not replace it, so touch
// comes on at 3.1 s in any case (also when the first cloth is already done by then).
void Phase3_IronView::StartingVocal(float) {
  play("IT'S TIME TO IRON THE CLOTHES .mp3");
  scheduleOnce(
      eng::TimerKey::named("touch after the opening voice"), [this](float dt) { EnableTouch(dt); },
      2.1f);
}

void Phase3_IronView::ClothAction(float) {
  ++clothIndex;
  cloth[clothIndex - 1]->runAction(eng::moveTo(1.0, clothPlace()));
  crease[clothIndex - 1]->runAction(eng::moveTo(1.0, creasePlace()));
  iron->runAction(eng::moveTo(2.0, ironHome()));
  scheduleOnce(&Phase3_IronView::ClothVisit, 1.1f);
}

// The cloth and its crease have arrived: both are copied into the dirt layer (drawn at the
// running scene's vertical scale 1), and only the copy shows the creases from now on.
void Phase3_IronView::ClothVisit(float) {
  pointerHand->runAction(eng::sequence({eng::delay(0.7), eng::show()}));
  breathe();
  eng::Scene* running = eng::Director::get().runningScene();
  const float scaleY = running ? running->scaleY() : 1;
  if (running) running->setScaleY(1);
  drawOnce(dirtLayer, {currentCloth(), crease[clothIndex - 1]});
  if (running) running->setScaleY(scaleY);
  crease[clothIndex - 1]->setScaleX(0);
  clothFinished = 0;
  checkpoints.restoreScale(s());  // what was counted on the last cloth counts again
  scheduleOnce(&Phase3_IronView::EnableTouch, 1.0f);
}

void Phase3_IronView::IronSFX(float) { ironSoundBusy = false; }

void Phase3_IronView::Leveldone(float) {
  iron->stopAllActions();
  iron->setScale(sx(), sy());
  for (size_t i = 0; i < checkpoints.size(); ++i) checkpoints.at(i)->setPosition(kParkedPlace);
  input.touchOn();
  play("LOOK YOU IRONED ALL THE CLOTHES THAT'S A NICE WORK .mp3");
  auto* burst = eng::ParticleEmitter::create("MainPhaseCompleteParticle.plist");
  burst->setPosition(eng::Director::get().windowCentre());
  addChild(burst, 0);
  play("PARTICLE.mp3");
  eraserStamp->setPosition(kStampParked);
  buttons.level->runAction(isIphone5
                               ? eng::repeatForever(eng::sequence({eng::scaleTo(0.25, 0.75f, 0.9f),
                                                                   eng::scaleTo(0.25, 0.8f, 1.0f)}))
                               : eng::repeatForever(eng::sequence(
                                     {eng::scaleTo(0.25, 0.9f), eng::scaleTo(0.25, 1.0f)})));
}
