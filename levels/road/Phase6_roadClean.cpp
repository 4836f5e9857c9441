#include "levels/road/Phase6_roadClean.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "bridge/GoogleAnalytics.h"
#include "bridge/demoClass.h"
#include "engine/actions/action.h"
#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/platform/random.h"
#include "engine/render/particles.h"
#include "engine/render/sprite.h"
#include "kit/Navigation.h"
#include "kit/SceneFrame.h"
#include "kit/SequenceActions.h"
#include "kit/helpers.h"
#include "levels/laundry/Phase3_WashView.h"
#include "state/globals.h"

using eng::Vec2;

namespace {

constexpr Vec2 kTreePlaces[4] = {{133, 652}, {405, 638}, {749, 646}, {951, 643}};
constexpr Vec2 kPipePlaces[2] = {{47.7381f, 45.0595f}, {49.6837f, 104.9658f}};
constexpr Vec2 kDustFromBrush[2] = {{0, 50}, {0, -80}};   // in each pipe's space
constexpr const char* kPraise[4] = {"GOOD JOB .mp3", "FANTASTIC .mp3", "LOVELY .mp3",
                                    "YOU DID YOUR JOB WELL .mp3"};

Vec2 design(Vec2 p) { return {p.x * sx(), p.y * sy()}; }

// The automatic drive, one pass in 11.5 s: along the road's left, bottom and right sides, each
// leg with its fixed heading.
eng::Action* loopPass() {
  return eng::sequence({eng::delay(0.5), eng::moveTo(2, {250, 470}), eng::rotateTo(2, -100),
                        eng::moveTo(1, {250, 350}), eng::rotateTo(1, -180),
                        eng::moveTo(2, {870, 350}), eng::rotateTo(1, -260),
                        eng::moveTo(1, {870, 450}), eng::rotateTo(1, 0)});
}

}  // namespace

float Phase6_roadClean::headingTowards(Vec2 from, Vec2 to) {
  const double radians = std::atan2(double(to.y - from.y), double(to.x - from.x));
  const double degrees = radians * 180.0 / std::numbers::pi;
  return float(180.0 - degrees);
}

// --- build ---------------------------------------------------------------------------------------

eng::Scene* Phase6_roadClean::scene() { return sceneWith<Phase6_roadClean>(); }

Phase6_roadClean* Phase6_roadClean::create() { return eng::makeObject<Phase6_roadClean>(); }

bool Phase6_roadClean::init() {
  if (!eng::Layer::init()) return false;
  reportScreen("Phase6_roadClean");
  demoClass::ZorbPromotion_ShowHomeScreenPopup(false);
  demoClass::ZorbPromotion_HideMoreButton();
  roadCleaned = 0;
  appreciationBusy = 0;

  auto button = [this](const char* picture, Vec2 at) {
    auto* b = eng::Sprite::create(picture);
    b->setPosition(at);
    addChild(b, 50);
    return b;
  };
  levelButton = button(kLevelButtonPicture, Vec2(45 - edgeShift(), 723));
  nextButton = button(kNextButtonPicture, kParkedPlace);
  previousButton = button(kPreviousButtonPicture, kParkedPlace);

  // Everything of the street lies at z 2, drawn in the order it is added.
  backgroundSprite = createSprite(this, "Phase6_background_ipad.png", design({512, 384}), 2);
  for (int n = 1; n <= kPatches; ++n) {
    eng::Sprite* dirt = createSprite(this, "Phase6_drt.png", design(kPatchPlaces[n - 1]), 2);
    const float scale = n % 2 ? 0.5f : 0.3f;
    dirt->setScale(scale * sx(), scale * sy());
    dirtPatches[size_t(n - 1)] = dirt;
    patchOpacity[size_t(n - 1)] = 255;
  }
  addTruck();
  addTrees();
  tapIndication = createSprite(this, "tap_indication.png", kParkedPlace, 2);
  tapIndication->setScale(0.7f * sx(), 0.7f * sy());
  patchBurst = eng::ParticleEmitter::create("ToolCompleteParticle.plist");
  patchBurst->setPosition(kParkedPlace);
  patchBurst->setScale(sx(), sy());
  addChild(patchBurst, 2);

  scheduleOnce(&Phase6_roadClean::SimpleTruckMoved, 5.0f);
  schedule(&Phase6_roadClean::updatedopacity, 0);

  eng::Audio::get().stopAll();
  truckSoundId = eng::Audio::get().play("Road sweeper.mp3", true);
  say("TIME TO CLEAN THE ROAD.mp3", 1.5f);
  runAction(eng::sequence(
      {eng::delay(2), SoundAction::create("tap on the screen to move the machine.mp3", 4, 0)}));
  scheduleOnce(&Phase6_roadClean::touch_enable, 5.0f);

  if (isIphone5) {
    setScaleX(0.8f);
    backgroundSprite->setScaleX(1.25f);
  }

  input.install(this);
  scheduleOnce(&Phase6_roadClean::EnableTouch, 1.0f);
  scheduleOnce(&Phase6_roadClean::EnabledKeyBack, 1.0f);
  return true;
}

// The truck with its two pipes (each with its dust emitter) and its two spinning brushes, all in
// the truck's own unscaled coordinates.
void Phase6_roadClean::addTruck() {
  truckSprite = createSprite(this, "Phase6_cleaner-Truck.png", design(kTruckStart), 2);
  truckSprite->setScale(0.8f * sx(), 0.8f * sy());
  for (size_t i = 0; i < 2; ++i) {
    pipeSprites[i] = createSprite(truckSprite, "Phase6_cleaner_pipe.png", kPipePlaces[i], -1);
    brushSprites[i] = createSprite(truckSprite, "Phase6_cleaner_brush.png", kBrushPlaces[i], -2);
    brushSprites[i]->runAction(eng::repeatForever(eng::rotateBy(1, 360)));
    dustParticles[i] = eng::ParticleEmitter::create("dust_particles_big.plist");
    dustParticles[i]->setPosition(kParkedPlace);
    pipeSprites[i]->addChild(dustParticles[i], -1);
  }
  pipeSprites[1]->setRotation(20);
}

// Each tree waits its own while (drawn once), then sways to 10°, −10° and back, for ever.
void Phase6_roadClean::addTrees() {
  for (size_t i = 0; i < treeSprites.size(); ++i) {
    eng::Sprite* tree = createSprite(this, "Phase6_tree.png", design(kTreePlaces[i]), 2);
    tree->setAnchorPoint({0.5f, 0});
    const double wait = 1 + 2 * (double(eng::random32()) / 4294967296.0);
    tree->runAction(eng::repeatForever(eng::sequence({eng::delay(wait), eng::rotateTo(2, 10),
                                                      eng::rotateTo(2, -10), eng::rotateTo(2, 0)})));
    treeSprites[i] = tree;
  }
}

void Phase6_roadClean::say(const char* file, float seconds) {
  runAction(SoundAction::create(file, seconds, 0));
}

// --- listeners and buttons -----------------------------------------------------------------------

void Phase6_roadClean::EnableTouch(float) { input.touchOn(); }
void Phase6_roadClean::EnabledKeyBack(float) { input.keyOn(); }
void Phase6_roadClean::onKeyReleased(int) {}  // the back key has no effect here

void Phase6_roadClean::showButtons(bool on) {
  for (eng::Sprite* b : {levelButton, nextButton, previousButton}) b->setVisible(on);
}

// Level squashes to 0.8 and back (0.2 s each way); Previous, while it runs no action, swells to
// 1.1 and back (0.5 s each way). Next takes no press. The move runs when the animation ends.
bool Phase6_roadClean::pressButton(Vec2 p) {
  eng::Sprite* pressed = nullptr;
  eng::Action* animation = nullptr;
  std::function<void()> move;
  if (levelButton->boundingBox().contains(p)) {
    pressed = levelButton;
    animation = eng::sequence({eng::scaleTo(0.2, 0.8f), eng::scaleTo(0.2, 1.0f)});
    move = [] { goToLevelScreen(); };
  } else if (previousButton->boundingBox().contains(p) &&
             previousButton->runningActionCount() == 0) {
    pressed = previousButton;
    animation = eng::sequence({eng::scaleTo(0.5, 1.1f), eng::scaleTo(0.5, 1.0f)});
    move = [] { goWithIris(Phase3_WashView::scene(), 1.0); };
  } else {
    return false;
  }
  stopForPress(this, input);
  pressed->runAction(eng::sequence({animation, eng::call(std::move(move))}));
  return true;
}

// --- touches -------------------------------------------------------------------------------------

bool Phase6_roadClean::onTouchesBegan(eng::Touch& touch) {
  touchLocation = toNodeSpace(touch.location);
  if (pressButton(touchLocation)) return false;
  if (input.carrier.busy()) return true;   // the finger steering the truck rules
  unschedule(&Phase6_roadClean::hand_indication_check);
  steerTo(touchLocation);
  input.carrier.take(touch);
  return true;
}

// A finger put down: the truck turns towards it in 1 s and, after 0.5 s, drives there in 5 s,
// wherever it is (only drags are kept on the road).
void Phase6_roadClean::steerTo(Vec2 p) {
  truckSprite->stopAllActions();
  unschedule(&Phase6_roadClean::SimpleTruckMoved);
  truckTarget = p;
  tapIndication->setPosition(kParkedPlace);
  truckSprite->runAction(eng::rotateTo(1, headingTowards(truckSprite->position(), p)));
  truckSprite->runAction(eng::sequence({eng::delay(0.5), eng::moveTo(5, p)}));
}

// A drag turns the truck at once towards the finger's previous point and drives it towards the
// finger in 5 s, or, beyond the road, to the road's nearest point in 3 s.
void Phase6_roadClean::onTouchesMoved(eng::Touch& touch) {
  touchLocation = toNodeSpace(touch.location);
  truckSprite->stopAllActions();
  unschedule(&Phase6_roadClean::SimpleTruckMoved);
  unschedule(&Phase6_roadClean::upadtedtruckposition);
  showButtons(false);
  if (!appreciationBusy && !roadCleaned) {
    appreciationBusy = 1;
    scheduleOnce(&Phase6_roadClean::random_appreciation_sound, 0.1f);
    scheduleOnce(&Phase6_roadClean::clean_sound_value, 5.0f);
  }
  truckTarget = toNodeSpace(touch.previousLocation);
  truckSprite->setRotation(headingTowards(truckSprite->position(), truckTarget));
  truckSprite->runAction(eng::moveTo(5, touchLocation));
  if (!kDragArea.contains(touchLocation)) {
    truckSprite->stopAllActions();
    const Vec2 onRoad{std::clamp(touchLocation.x, kDragArea.minX(), kDragArea.maxX()),
                      std::clamp(touchLocation.y, kDragArea.minY(), kDragArea.maxY())};
    truckSprite->runAction(eng::moveTo(3, onRoad));
  }
}

void Phase6_roadClean::onTouchesEnded(eng::Touch& touch) {
  touchLocation = toNodeSpace(touch.location);
  showButtons(true);
  if (!roadCleaned) {
    truckSprite->stopAllActions();
    schedule(&Phase6_roadClean::upadtedtruckposition, 0);
    scheduleOnce(&Phase6_roadClean::SimpleTruckMoved, 0.1f);
  }
  scheduleOnce(&Phase6_roadClean::hand_indication_check, 5.0f);
}

// --- timed steps ---------------------------------------------------------------------------------

// Every frame: the brushes' hit points (half each brush's place on the truck, through the truck's
// transform); a patch under either one raises dust and fades by 5, and at 0 it bursts and hides.
// Clean patches still raise dust.
void Phase6_roadClean::updatedopacity(float) {
  const eng::Affine toLayer = truckSprite->localTransform();
  for (size_t i = 0; i < 2; ++i) brushPoints[i] = toLayer.apply(kBrushPlaces[i] * 0.5f);
  for (int n = 1; n <= kPatches; ++n) {
    eng::Sprite* dirt = patch(n);
    const eng::Rect box = dirt->boundingBox();
    if (!box.contains(brushPoints[0]) && !box.contains(brushPoints[1])) continue;
    for (size_t i = 0; i < 2; ++i) {
      dustParticles[i]->setPosition(kBrushPlaces[i] * 0.5f + kDustFromBrush[i]);
      dustParticles[i]->reset();
    }
    int& left = patchOpacity[size_t(n - 1)];
    if (left >= 1) {
      left -= kFadeStep;
      dirt->setOpacity(uint8_t(left));
    }
    if (left == 0 && dirt->isVisible()) {
      patchBurst->setPosition(dirt->position());
      patchBurst->reset();
      dirt->setOpacity(0);
      dirt->setVisible(false);
    }
  }
  if (std::all_of(dirtPatches.begin(), dirtPatches.end(),
                  [](eng::Sprite* dirt) { return dirt->opacity() == 0; }))
    roadDone();
}

void Phase6_roadClean::roadDone() {
  eng::Audio::get().stop(truckSoundId);
  for (eng::ParticleEmitter* dust : dustParticles) dust->setPosition(kParkedPlace);
  roadCleaned = 1;
  truckSprite->stopAllActions();
  unschedule(&Phase6_roadClean::updatedopacity);
  unschedule(&Phase6_roadClean::upadtedtruckposition);
  unschedule(&Phase6_roadClean::SimpleTruckMoved);
  auto* burst = eng::ParticleEmitter::create("MainPhaseCompleteParticle.plist");
  burst->setPosition(design({512, 384}));
  burst->setScale(sx(), sy());
  addChild(burst, 3);
  eng::Audio::get().play("PARTICLE.mp3");
  say("WOW THE ROAD IS CLEAN NOW .mp3", 3);
  runAction(eng::sequence({eng::delay(3), SoundAction::create("VERY WELDONE .mp3", 4, 0)}));
  levelButton->runAction(
      eng::repeatForever(eng::sequence({eng::scaleTo(0.3, 1.1f), eng::scaleTo(0.3, 1.0f)})));
}

// The automatic drive, from wherever the truck stands: it turns towards the loop's first point
// in 1 s while the endless loop begins.
void Phase6_roadClean::SimpleTruckMoved(float) {
  truckTarget = kLoopHeading;
  truckSprite->runAction(
      eng::rotateTo(1, headingTowards(truckSprite->position(), kLoopHeading)));
  truckSprite->runAction(eng::repeatForever(loopPass()));
}

void Phase6_roadClean::touch_enable(float) {
  tapIndication->setPosition(design(kTapMarkPlace));
  tapIndication->runAction(eng::repeatForever(eng::sequence(
      {eng::scaleTo(0.8, 0.5f * sx(), 0.5f * sy()), eng::scaleTo(0.8, 0.7f * sx(), 0.7f * sy())})));
}

void Phase6_roadClean::random_appreciation_sound(float) { say(kPraise[eng::random32() % 4], 2); }

void Phase6_roadClean::clean_sound_value(float) { appreciationBusy = 0; }

// From a release on, every frame until it acts or a drag comes: a truck off the road turns about.
void Phase6_roadClean::upadtedtruckposition(float) {
  if (kTurnBackArea.contains(truckSprite->position())) return;
  truckSprite->stopAllActions();
  truckSprite->runAction(eng::rotateTo(3, truckSprite->rotation() + 180));
  unschedule(&Phase6_roadClean::upadtedtruckposition);
}

// The tap mark goes to the highest-numbered patch not yet clean.
void Phase6_roadClean::hand_indication_check(float) {
  for (int n = 1; n <= kPatches; ++n) {
    if (patch(n)->opacity() < 3) continue;
    tapIndication->setVisible(true);
    tapIndication->setPosition(patch(n)->position());
  }
}
