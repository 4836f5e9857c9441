#include "levels/bookroom/window_cleanview.h"

#include "bridge/GoogleAnalytics.h"
#include "bridge/demoClass.h"
#include "engine/actions/action.h"
#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/input/input.h"
#include "engine/render/particles.h"
#include "engine/render/progress_bar.h"
#include "engine/render/render_target.h"
#include "engine/render/sprite.h"
#include "kit/DirtLayer.h"
#include "kit/Navigation.h"
#include "kit/SceneFrame.h"
#include "kit/SprayBottle.h"
#include "kit/StampWalk.h"
#include "kit/TaskScene.h"
#include "kit/helpers.h"
#include "levels/bookroom/book_backview.h"
#include "state/book_room_flags.h"
#include "state/globals.h"

using eng::Vec2;

namespace {

// Spray targets and the foam patch each shows (not at the target: at the patch's own place).
struct SprayTarget {
  Vec2 at;
  Vec2 foamAt;
  float foamTurn;
};
constexpr SprayTarget kSprayTargets[window_cleanview::kTargets] = {
    {{284, 623}, {440, 551}, 90}, {{464, 623}, {592, 529}, 0},  {{640, 636}, {425, 423}, 0},
    {{226, 456}, {579, 400}, 0},  {{388, 451}, {478, 295}, 90}, {{559, 458}, {580, 321}, 180},
    {{709, 469}, {350, 337}, 0},  {{281, 264}, {319, 523}, 0},  {{466, 266}, {714, 370}, 0},
    {{644, 272}, {724, 534}, 0},
};
constexpr Vec2 kWipeMarkers[window_cleanview::kMarkers] = {
    {400, 598}, {618, 589}, {351, 453}, {515, 455}, {671, 446},
    {350, 290}, {517, 272}, {652, 273}, {512, 648},
};
constexpr float kTargetScale = 0.5f;
constexpr float kSprayedFoamScale = 0.4f;
constexpr float kMarkerScale = 0.3f;    // × s, from the stage change

constexpr const char* kProbePicture = "for_interscet.png";
constexpr const char* kDirtPicture = "dust_window123.png";
constexpr Vec2 kWindowTop{481, 721};    // unscaled
constexpr Vec2 kCleanWindowAt{469, 398};
constexpr Vec2 kDirtAt{428, 463};
constexpr Vec2 kCurtainAt{470, 435};
constexpr float kSprayProbeScale = 0.6f, kWipeProbeScale = 0.15f;
constexpr Vec2 kStampScale{0.95f, 0.15f};
constexpr float kStampTurn = 7.5f;

constexpr const char* kClothRest = "cleaner_fix.png";
constexpr const char* kClothWiping = "cleaner_use.png";
constexpr Vec2 kBottleStart{1500, 189}, kBottleHome{858, 190}, kBottleAside{858, 189};
constexpr Vec2 kClothStart{-1500, 160}, kClothSlid{671, 143}, kClothHome{671, 160};
constexpr uint8_t kDimmed = 100;
// In the bottle's own content space, unscaled (the trigger and the nozzle are the kit's).
constexpr Vec2 kSprayOutOfSight{1500, 500}, kSprayAllDone{28, 192};

// From the finger: the probes' offsets × (sx, sy), the others as they stand.
constexpr Vec2 kToolLift{0, 50};
constexpr Vec2 kSprayProbeOffset{-50, 100}, kWipeProbeOffset{-10, 80};
constexpr Vec2 kStampLift{0, 100};

constexpr Vec2 kHandStart{890, 106}, kHandTurn{511, 458}, kHandBack{900, 106};
constexpr Vec2 kBackAt{45, 678};   // x less edgeShift(), scale 1
constexpr Vec2 kBarAt{800, 716}, kStripAt{800, 711};
constexpr int kBarZ = 200;
constexpr double kBarStep = 5.26;
constexpr Vec2 kShineAt{556, 425}, kShineScale{1.5f, 1};

constexpr const char* kOpeningVoice = "ohho the window is very dirty lets clean it.mp3";

Vec2 design(Vec2 p) { return {p.x * sx(), p.y * sy()}; }

bool windowIsClean() {
  for (bool* f : kWindowFlags)
    if (!*f) return false;
  return true;
}

void clearWindowFlags() {
  for (bool* f : kWindowFlags) *f = false;
  touch_dumy_window10 = false;
}

// The cloth's squash at a pick: to (0.9 sx, sy) and back, 0.2 s each way, once.
eng::Action* squashOnce() {
  return eng::sequence({eng::scaleTo(0.2, 0.9f * sx(), sy()), eng::scaleTo(0.2, sx(), sy())});
}

// A tool let go, or set aside, glides to its place after 0.1 s.
eng::Action* glideTo(Vec2 place) {
  return eng::sequence({eng::delay(0.1), eng::moveTo(0.2, design(place))});
}

}  // namespace

Vec2 window_cleanview::target(int k) { return design(kSprayTargets[k - 1].at); }
Vec2 window_cleanview::marker(int k) { return design(kWipeMarkers[k - 1]); }
Vec2 window_cleanview::sprayProbeOffset() { return design(kSprayProbeOffset); }
Vec2 window_cleanview::wipeProbeOffset() { return design(kWipeProbeOffset); }
Vec2 window_cleanview::toolLift() { return kToolLift; }
Vec2 window_cleanview::stampLift() { return kStampLift; }

// --- build ---------------------------------------------------------------------------------------

eng::Scene* window_cleanview::scene() { return sceneWith<window_cleanview>(); }

window_cleanview* window_cleanview::create() { return eng::makeObject<window_cleanview>(); }

bool window_cleanview::init() {
  if (!eng::Layer::init()) return false;
  reportScreen("window_cleanview");
  demoClass::ZorbPromotion_ShowHomeScreenPopup(false);
  demoClass::ZorbPromotion_HideMoreButton();
  cloth_state = bottle_state = kIdle;
  spray_count = step_count = 0;
  wipe_ready = wipe_stage = false;

  // Pictures at scale 1, at the place given (design() where the table says scaled).
  auto add = [](eng::Node* parent, const char* file, Vec2 at, int z = 0) {
    auto* sprite = eng::Sprite::create(file);
    sprite->setPosition(at);
    parent->addChild(sprite, z);
    return sprite;
  };
  const Vec2 centre = eng::Director::get().windowCentre();
  background = add(this, "bg_window.png", centre);
  background->setScaleX(isIphone5 ? 1.25f : 1.0f);
  add(this, "window_up-strick123.png", kWindowTop);
  dirt = makeDirtLayer(this, 12);
  stamp = makeEraserStamp(this, "P6_brush.png", 1, 6, kEraseClearBlend);
  stamp->setScale(kStampScale.x, kStampScale.y);
  stamp->setRotation(kStampTurn);
  stamp->setPosition(centre);
  stamp->setLocalZOrder(-50);   // behind the background, never seen
  add(this, "window_clean123.png", design(kCleanWindowAt))->setScale(sx(), sy());
  spray_area = add(this, kDirtPicture, design(kDirtAt));
  spray_area->setVisible(false);   // only its box is used
  dirt_picture = add(this, kDirtPicture, design(kDirtAt));
  spray_probe = add(this, kProbePicture, {});
  spray_probe->setScale(kSprayProbeScale);
  spray_probe->setVisible(false);
  wipe_probe = add(this, kProbePicture, {});
  wipe_probe->setScale(kWipeProbeScale);
  wipe_probe->setVisible(false);

  Vec2 places[kTargets];
  for (int i = 0; i < kTargets; ++i) places[i] = design(kSprayTargets[i].at);
  targets.build(this, kProbePicture, places, kTargets, kTargetScale, 0);
  baked = {dirt_picture};
  for (int i = 0; i < kTargets; ++i) {
    foam_[size_t(i)] = add(this, "spre_fire123.png", design(kSprayTargets[i].foamAt));
    foam_[size_t(i)]->setRotation(kSprayTargets[i].foamTurn);
    foam_[size_t(i)]->setScale(0);   // unseen until its target is sprayed
    baked.push_back(foam_[size_t(i)]);
  }

  add(this, "window_curtain123.png", design(kCurtainAt), 20);
  cloth_ = add(this, kClothRest, design(kClothStart), 25);
  cloth_->setRotation(90);
  cloth_->setOpacity(kDimmed);
  tools = SprayBottle::build(this, kBottleStart, 25, kSprayOutOfSight);

  hand = createSprite(this, "Indication_Hand.png", design(kHandStart), 150);
  hand->setScale(0);

  for (int i = 0; i < kMarkers; ++i) places[i] = design(kWipeMarkers[i]);
  markers.build(this, kProbePicture, places, kMarkers, 0, 0);

  back_button =
      add(this, kSubPreviousButtonPicture, {kBackAt.x * sx() - edgeShift(), kBackAt.y * sy()});
  addBarFrame(this, kBarAt, kStripAt, kBarZ);

  cloth_->runAction(eng::sequence({eng::moveTo(1.0, design(kClothSlid)),
                                   eng::jumpTo(0.5, design(kClothHome), 20, 2),
                                   eng::rotateTo(0.5, 0)}));
  tools.bottle->runAction(eng::sequence({eng::moveTo(0.5, design(kBottleHome)),
                                         eng::rotateTo(0.2, -10), eng::rotateTo(0.1, 0),
                                         eng::rotateTo(0.2, 10), eng::rotateTo(0.1, 0)}));
  tools.bottle->runAction(squashPulse());
  hand->runAction(eng::sequence({eng::delay(2.3), eng::scaleTo(0.2, 0.7f * s()),
                                 eng::call([this] { hand_movement(); })}));

  scheduleOnce(&window_cleanview::sound_window, 0.5f);
  setScaleX(isIphone5 ? 0.8f : 1.0f);

  input.install(this);
  scheduleOnce(&window_cleanview::EnableTouch, 1.0f);
  scheduleOnce(&window_cleanview::EnabledKeyBack, 1.0f);
  return true;
}

// --- listeners -----------------------------------------------------------------------------------

void window_cleanview::EnableTouch(float) { input.touchOn(); }
void window_cleanview::EnabledKeyBack(float) { input.keyOn(); }
void window_cleanview::DisableTouch() { input.touchOff(); }
void window_cleanview::DisableKeyBack() { input.keyOff(); }

// --- touches -------------------------------------------------------------------------------------

// Three tests, each on its own: the cloth (wiping stage), the bottle, the back arrow, shown or
// not. The finger carrying a tool rules; another can only go back.
bool window_cleanview::onTouchesBegan(eng::Touch& touch) {
  const Vec2 p = toNodeSpace(touch.location);
  if (!input.carrier.busy()) {
    if (wipe_stage) {
      back_button->setVisible(false);   // wherever the touch lands
      if (cloth_state != kFinished && cloth_->boundingBox().contains(p)) {
        pickCloth();
        input.carrier.take(touch);
      }
    }
    if (bottle_state != kFinished && tools.bottle->boundingBox().contains(p)) {
      pickBottle();
      input.carrier.take(touch);
    }
  }
  if (back_button->boundingBox().contains(p)) pressBack();
  return true;
}

void window_cleanview::pickCloth() {
  cloth_state = kHeld;
  cloth_->runAction(squashOnce());
  eng::Audio::get().play("touch tap_spary.mp3");
  eng::Audio::get().stop(opening_voice_id);
}

void window_cleanview::pickBottle() {
  back_button->setVisible(false);
  bottle_state = kHeld;
  tools.bottle->runAction(squashPulse());   // over the build's, if that still runs
  hand->setVisible(false);                  // its loop goes on unseen
  eng::Audio::get().play("touch tap_spary.mp3");
  eng::Audio::get().stop(opening_voice_id);
}

void window_cleanview::onTouchesMoved(eng::Touch& touch) {
  const Vec2 p = toNodeSpace(touch.location);
  tools.spray->setLocalZOrder(-10);
  if (bottle_state == kHeld) spray(p);
  else if (cloth_state != kIdle) wipe(touch, p);
}

// --- spraying ------------------------------------------------------------------------------------

void window_cleanview::spray(Vec2 p) {
  tools.bottle->stopAllActions();
  tools.bottle->setPosition(p + kToolLift);
  tools.bottle->setLocalZOrder(50);
  if (!tools.bottle->boundingBox().intersects(spray_area->boundingBox())) return;   // keeps its look

  tools.aim(SprayBottle::Trigger::Behind);
  spray_probe->setPosition(p + sprayProbeOffset());
  if (spray_sound.rub("water spray.mp3")) schedule(&window_cleanview::sound_true, 0.5f);

  const int k = targets.flagFirstMeeting(spray_probe->boundingBox());   // one per move at most
  if (k >= 0) {
    foam_[size_t(k)]->setScale(kSprayedFoamScale);
    ++step_count;
    funProgress_1();
    ++spray_count;
  }
  if (targets.allFlagged()) {   // on every move over the window from now on
    bakeWindow();
    tools.spray->setPosition(kSprayAllDone);
    if (spray_count == kTargets) {
      wipe_ready = true;
      scheduleOnce(&window_cleanview::sparey_complete, 0.5f);   // 0.5 s after the last such move
      eng::Audio::get().stop(opening_voice_id);
    }
  }
}

// Only the first bake adds anything: the pictures are hidden after it.
void window_cleanview::bakeWindow() {
  drawOnce(dirt, baked);
  for (eng::Node* n : baked) n->setVisible(false);
}

// --- wiping --------------------------------------------------------------------------------------

void window_cleanview::wipe(eng::Touch& touch, Vec2 p) {
  auto& audio = eng::Audio::get();
  cloth_->stopAllActions();
  cloth_->setLocalZOrder(51);
  cloth_->setPosition(p + kToolLift);
  cloth_->setPicture(kClothWiping);
  wipe_probe->setPosition(p + wipeProbeOffset());
  audio.stop(opening_voice_id);
  // The dirt picture is hidden but keeps its box.
  if (!wipe_ready || !cloth_->boundingBox().intersects(dirt_picture->boundingBox())) return;

  if (wipe_sound.rub("wipe drag.mp3")) schedule(&window_cleanview::sound_true1, 1.0f);
  walkStamp(dirt, stamp, p, toNodeSpace(touch.previousLocation),
            {.order = StampWalkOrder::ForwardSkippingShortMoves,
             .offset = kStampLift,
             .renderAtOnce = false,
             .draw = StampDraw::FreshCopy});
  countMarkers();
}

// Several markers may count in one move.
void window_cleanview::countMarkers() {
  markers.flagMeeting(wipe_probe->boundingBox(), [this](size_t i) {
    if (*kWindowFlags[i]) return;
    *kWindowFlags[i] = true;
    ++step_count;
    funProgress_1();
  });
}

// --- putting down, completion --------------------------------------------------------------------

void window_cleanview::onTouchesEnded(eng::Touch&) {
  if (cloth_state == kHeld) {
    cloth_state = kIdle;
    putDown(cloth_, kClothHome);
    cloth_->setPicture(kClothRest);
  } else if (bottle_state == kHeld) {
    bottle_state = kIdle;
    putDown(tools.bottle, kBottleHome);
    tools.rest();
    tools.spray->setVisible(false);
    tools.spray->setLocalZOrder(-10);
  }
  if (windowIsClean()) windowClean();   // at every touch end from then on
}

void window_cleanview::putDown(eng::Sprite* tool, Vec2 home) {
  back_button->setVisible(true);
  tool->stopAllActions();
  tool->runAction(glideTo(home));
  eng::Audio::get().stopAll();
}

void window_cleanview::windowClean() {
  auto& audio = eng::Audio::get();
  audio.stopAll();
  unschedule(&window_cleanview::sound_true1);
  cloth_->stopAllActions();
  addBurst(this, "afterFumeShines123.plist", kShineAt, kShineScale, Shown::Yes);
  dirt->stopAllActions();
  dirt->setVisible(false);
  scheduleOnce(&window_cleanview::scene_replace, 2.5f);
  cloth_->setOpacity(kDimmed);
  cloth_state = kFinished;   // it still follows any drag
  cloth_->setPicture(kClothRest);
  cloth_->setPosition(design(kClothHome));
  audio.play("wow it's tottaly clean.mp3");
  audio.play("main screen particle.mp3");
}

// --- leaving -------------------------------------------------------------------------------------

// Touch goes off at the press: a stroke in the next 0.5 s would set flags the press cleared.
void window_cleanview::pressBack() {
  stopForPress(this, input);   // the opening voice stops with every other sound
  input.keyOn();               // a back key still returns at once
  back_button->runAction(jellyWobble());
  scheduleOnce(&window_cleanview::scene_replace, 0.5f);
  clearWindowFlags();          // even once the window is clean
}

void window_cleanview::onKeyReleased(int) {
  if (!windowIsClean()) clearWindowFlags();
  returnNow(this, input, &book_backview::scene);
}

void window_cleanview::scene_replace(float) {
  eng::Director::get().replaceScene(book_backview::scene());
}

// --- timed steps ---------------------------------------------------------------------------------

void window_cleanview::sound_window(float) {
  opening_voice_id = eng::Audio::get().play(kOpeningVoice);
  scheduleOnce(&window_cleanview::touch_true, 4.0f);
}

void window_cleanview::touch_true(float) {}   // the end of the voice's 4 s: nothing to do

// Back to (900, 106), not to (890, 106) where the hand first stood.
void window_cleanview::hand_movement() { hand->runAction(hintLoop(kHandTurn, kHandBack)); }

void window_cleanview::sound_true(float) { spray_sound.open(); }
void window_cleanview::sound_true1(float) { wipe_sound.open(); }

// The bottle is set aside and the cloth wakes.
void window_cleanview::sparey_complete(float) {
  bottle_state = kFinished;
  input.carrier.drop();   // the bottle left the finger that held it
  tools.bottle->stopAllActions();
  tools.bottle->runAction(glideTo(kBottleAside));
  tools.bottle->setOpacity(kDimmed);
  tools.rest();
  tools.spray->setScale(0);
  eng::Audio::get().stopAll();
  for (eng::Sprite* f : foam_) f->setScale(0);
  markers.restoreScale(kMarkerScale * s());   // from now on they can be met
  cloth_->runAction(squashPulse());
  cloth_->setOpacity(255);
  wipe_stage = true;
  eng::Audio::get().play("wipe it off properly.mp3");
}

void window_cleanview::funProgress_1(int) {
  if (auto* bar = addTaskBar(this, kBarAt, step_count * kBarStep, 1.05f, kBarZ))
    progress_bar = bar;
}
