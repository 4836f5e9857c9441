/*
 * Runs a two-stage rubbing task on move events: a tool follows the finger, and a hidden probe
 * sprite carried with it is tested by bounding box against spots, then against bubbles. sprayAt()
 * raises the spots' counts until enough are sprayed, then schedules sparey_complete(), which
 * retires the bottle and wakes the towel. From there wipeAt() raises the bubbles' counts, sets
 * their global flags and ends in complete(), which schedules the return to the hub. Both stages
 * share rub_count, so it has to be emptied between strokes and at the change of stage.
 */
#include "levels/dressingroom/mirror_cleanview.h"

#include "bridge/GoogleAnalytics.h"
#include "bridge/demoClass.h"
#include "engine/actions/action.h"
#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/input/input.h"
#include "engine/render/particles.h"
#include "engine/render/progress_bar.h"
#include "engine/render/sprite.h"
#include "kit/Navigation.h"
#include "kit/ParticleSetup.h"
#include "kit/SceneFrame.h"
#include "kit/TaskScene.h"
#include "kit/helpers.h"
#include "levels/dressingroom/cloth_backview.h"
#include "state/dressing_room_flags.h"
#include "state/globals.h"

using eng::Vec2;

namespace {

// Entry k − 1 places both bubble k and its spray target. The order matters where targets overlap,
// because sprayAt() takes the lowest unsprayed number under the probe.
constexpr Vec2 kSpotPoints[mirror_cleanview::kSpots] = {
    {447, 662}, {503, 405}, {523, 612}, {385, 633}, {544, 464}, {444, 377}, {352, 565},
    {550, 536}, {351, 485}, {490, 635}, {377, 418}, {431, 558}, {494, 525}, {439, 482}};

constexpr Vec2 kCleanMirrorAt{452, 517};
constexpr Vec2 kDirtAt{453, 518};
constexpr float kMirrorScale = 0.75f;
constexpr Vec2 kFoamCloudAt{522, 426};
constexpr float kTargetScale = 0.3f;       // × s
constexpr float kProbeScale = 0.15f;       // × s
constexpr Vec2 kTowelHome{925, 325};       // anchor (0.5, 1) while it waits
constexpr Vec2 kTowelFrom{925, 2500};
constexpr Vec2 kBottleHome{775, 250};
constexpr Vec2 kBottleFrom{-1500, 250};
constexpr Vec2 kSprayParked{-3000, 500};   // in the bottle's own coordinates
constexpr Vec2 kSprayPutDown{2000, 2000};
constexpr Vec2 kSprayAway{1500, 1500};
constexpr Vec2 kSoapAt{25, 192};
constexpr Vec2 kHandAt{890, 106};
constexpr Vec2 kHandTurn{511, 458}, kHandBack{800, 130};
constexpr Vec2 kShineAt{450, 475};
constexpr Vec2 kStepBurstAt{450, 530};     // a screen point
// Far outside the scene, so a bubble moved here no longer meets the probe.
constexpr Vec2 kParked{100000, 100000};
// Where the tools and the probe stand from the finger.
constexpr float kToolLift = 50;
// With sx and sy at 1 and the finger at (400, 300), the bottle stands at (400, 350) and the probe
// at (335, 405).
constexpr Vec2 kSprayProbe{-65, 105};      // × (sx, sy)
constexpr Vec2 kBarAt{800, 711};
// The step count starts at 1, so the first sprayed spot shows 2 × 3.57 = 7.14 and the thirteenth
// 14 × 3.57 = 49.98. Wiping all fourteen bubbles would reach 28 steps, 99.96; complete() sets the
// full 100 itself.
constexpr double kBarStep = 3.57;

Vec2 design(Vec2 p) { return {p.x * sx(), p.y * sy()}; }

// Bubble k's flag: touch_dumy_mirror1 .. touch_dumy_mirror14.
bool& wiped(int k) { return k <= 9 ? *kMirrorFlags[k - 1] : *kMirrorSpareFlags[k - 10]; }

}  // namespace

// k counts from 1 and is not checked; it must lie in 1 .. kSpots.
Vec2 mirror_cleanview::spotPoint(int k) { return kSpotPoints[k - 1]; }

// Bubbles 11 to 14 do not count towards completion. The flags are globals that outlive the scene,
// so ones already set on entry count as wiped here.
bool mirror_cleanview::wipedOneToTen() const {
  for (int k = 1; k <= 10; ++k)
    if (!wiped(k)) return false;
  return true;
}

// --- build ---------------------------------------------------------------------------------------

eng::Scene* mirror_cleanview::scene() { return sceneWith<mirror_cleanview>(); }

mirror_cleanview* mirror_cleanview::create() { return eng::makeObject<mirror_cleanview>(); }

bool mirror_cleanview::init() {
  if (!eng::Layer::init()) return false;
  reportScreen("mirror_cleanview");
  demoClass::ZorbPromotion_ShowHomeScreenPopup(false);
  demoClass::ZorbPromotion_HideMoreButton();

  // Takes design coordinates and scales them to the screen. Positions set later without design()
  // must already be scaled, or be in a parent's own coordinates.
  auto sprite = [this](const char* file, Vec2 at, int z = 0) {
    auto* sp = eng::Sprite::create(file);
    sp->setPosition(design(at));
    addChild(sp, z);
    return sp;
  };
  background = sprite("mirror_clean_bg.png", {512, 384});
  background->setScale(isIphone5 ? 1.25f : 1.0f, sy());
  clean_mirror = sprite("mirror_clean.png", kCleanMirrorAt);
  clean_mirror->setScale(kMirrorScale);
  dirt_ = sprite("dust_on_mirror.png", kDirtAt);
  dirt_->setScale(kMirrorScale);
  foam_cloud = sprite("Bubbles.png", kFoamCloudAt, -5);   // behind the background
  foam_cloud->setScale(sx(), sy());
  // A bubble is hidden by scale 0, not by visibility; spraying it sets the scale to 1.
  for (int k = 1; k <= kSpots; ++k) {
    eng::Sprite* b = sprite("Bubbles.png", kSpotPoints[k - 1]);
    b->setScale(0);
    bubbles[size_t(k - 1)] = b;
  }
  // Spots need sprites of their own because an unsprayed bubble, at scale 0, has no area to hit.
  // They stay invisible and serve for their boxes alone.
  for (int k = 1; k <= kSpots; ++k) {
    eng::Sprite* t = sprite("for_interscet.png", kSpotPoints[k - 1]);
    t->setScale(kTargetScale * s());
    t->setVisible(false);
    spray_targets[size_t(k - 1)] = t;
  }
  towel_ = sprite("rumal1.png", kTowelFrom);
  towel_->setAnchorPoint({0.5f, 1});
  towel_->setScale(sx(), sy());
  // Faded while it cannot be used; sparey_complete() brings it to 255 and complete() fades it
  // again.
  towel_->setOpacity(100);
  spray = SprayBottle::build(this, kBottleFrom, 0, kSprayParked);
  hand = sprite("Indication_Hand.png", kHandAt, 150);
  hand->setScale(0);
  probe_ = sprite("for_interscet.png", {0, 0}, 100);
  probe_->setScale(kProbeScale * s());
  probe_->setVisible(false);
  back_button = sprite(kSubPreviousButtonPicture, {0, 723});
  // The edge shift must not be scaled, so x is set here past design(); the 0 given above is a
  // placeholder.
  back_button->setPositionX(45 * sx() - edgeShift());
  back_button->setScale(sx(), sy());
  addBarFrame(this, kBarAt);
  soap = eng::ParticleEmitter::create("bubblesSoap.plist");
  soap->setScale(sx(), sy());
  soap->setVisible(false);
  // As a child of the bottle the soap moves with it, and kSoapAt is measured in the bottle's
  // coordinates.
  spray.bottle->addChild(soap, 0);
  shine = addBurst(this, "afterFumeShines123.plist", kShineAt, {1, 1}, Shown::Yes);

  towel_->runAction(eng::ease(eng::Ease::BackOut, eng::moveTo(1.0, design(kTowelHome))));
  spray.bottle->runAction(eng::ease(
      eng::Ease::SineIn,
      eng::sequence({eng::moveTo(0.5, design(kBottleHome)), eng::rotateTo(0.3, -10),
                     eng::rotateTo(0.1, 0), eng::rotateTo(0.3, 10), eng::rotateTo(0.1, 0)})));
  spray.bottle->runAction(squashPulse());
  // The hand waits at scale 0, grows from 2.3 s to 2.5 s and then starts its loop.
  hand->runAction(eng::sequence({eng::delay(2.3), eng::scaleTo(0.2, 0.7f * s()),
                                 eng::call([this] { hand_movement(); })}));
  // The burst is created shown, so it is stopped here and stays quiet until complete() resets it.
  shine->stop();
  scheduleOnce(&mirror_cleanview::start_sound, 1.0f);
  setScaleX(isIphone5 ? 0.8f : 1.0f);

  // Installed last, once the nodes that the touch handlers dereference exist.
  input.install(this, SceneInput::Start::On);
  return true;
}

// --- touches -------------------------------------------------------------------------------------

bool mirror_cleanview::onTouchesBegan(eng::Touch& touch) {
  // Converting to the layer's space undoes its X squeeze, so p can be compared with the children's
  // boxes and used as their position.
  const Vec2 p = toNodeSpace(touch.location);
  if (!input.carrier.busy()) {   // the finger carrying a tool rules
    // At most one tool can be picked: the towel is not ready while the bottle is in use, and the
    // bottle is in state 2 by the time the towel is.
    if (bottle_state != 2 && spray.bottle->boundingBox().contains(p)) pickBottle();
    if (towel_ready && towel_state != 2 && towel_->boundingBox().contains(p)) pickTowel();
    if (bottle_state == 1 || towel_state == 1) input.carrier.take(touch);
  }
  if (back_button->boundingBox().contains(p)) pressBack();   // hidden or not
  return true;
}

void mirror_cleanview::pickBottle() {
  back_button->setVisible(false);
  bottle_state = 1;
  hand->setVisible(false);   // for good; its loop goes on unseen
  eng::Audio::get().play("touch tap_mirror.mp3");
  spray.bottle->runAction(squashPulse());   // beside the breathing it has
}

void mirror_cleanview::pickTowel() {
  back_button->setVisible(false);
  towel_state = 1;
  eng::Audio::get().play("touch tap_mirror.mp3");
  towel_->runAction(squashPulse());
}

void mirror_cleanview::onTouchesMoved(eng::Touch& touch) {
  const Vec2 p = toNodeSpace(touch.location);
  // The stage decides which tool moves. After the change bottle_state stays 2, so spray_stage has
  // to be false for control to reach the towel; after completion towel_active blocks that branch
  // too.
  if (bottle_state != 0 && spray_stage) sprayAt(p);
  else if (towel_state != 0 && towel_active) wipeAt(p);
}

// The probe is tested where the previous move left it before it follows the bottle; at most one
// spot advances, the first unsprayed one under the probe.
void mirror_cleanview::sprayAt(Vec2 p) {
  spray.bottle->setPosition(p.x, p.y + kToolLift);
  spray.bottle->setLocalZOrder(50);
  // rub() tells whether the sound started; if so, the timer opens the gate for the next one.
  if (probe_->boundingBox().intersects(dirt_->boundingBox())) {
    if (spray_sound.rub("water spray.mp3")) schedule(&mirror_cleanview::sound_true1, 0.5f);
    spray.aim(SprayBottle::Trigger::InFront);
  }
  probe_->setPosition(p.x + kSprayProbe.x * sx(), p.y + kSprayProbe.y * sy());
  // For the 0.5 s before sparey_complete() the bottle still follows the finger and sounds, but no
  // spot advances and the change is not scheduled twice.
  if (spray_done) return;
  for (int k = 1; k <= kSpots; ++k) {
    const size_t i = size_t(k - 1);
    if (sprayed_[i] || !spray_targets[i]->boundingBox().intersects(probe_->boundingBox())) continue;
    spray.aim(SprayBottle::Trigger::InFront);
    // The count is tested before it is raised: events one to ten take it from 0 to 10, and the
    // eleventh finds 10 and sprays the spot.
    if (rub_count[i] == kSprayAt) {
      bubbles[i]->setScale(1);
      sprayed_[i] = true;
      ++step_count;
      funProgress_1();
      ++sprayed_count;
    } else {
      ++rub_count[i];
    }
    if (k == 1) {   // the soap foams from the bottle from now on
      soap->setPosition(kSoapAt);
      soap->setVisible(true);
    }
    // One spot may still be unsprayed at this point. Its bubble is shown with the others, so it
    // can be wiped like them.
    if (sprayed_count >= kSprayedToWipe) {
      spray_done = true;
      for (eng::Sprite* b : bubbles) b->setScale(1);
      scheduleOnce(&mirror_cleanview::sparey_complete, 0.5f);
    }
    return;
  }
}

// Every bubble under the probe advances; one whose flag is set already stays.
void mirror_cleanview::wipeAt(Vec2 p) {
  const Vec2 at{p.x, p.y + kToolLift};
  towel_->setPosition(at);
  probe_->setPosition(at);
  // The waiting towel hangs from its top edge. In the hand it is centred on its position, the
  // point where the probe stands as well.
  towel_->setAnchorPoint({0.5f, 0.5f});
  towel_->setLocalZOrder(50);
  if (spray_done) {
    if (towel_->boundingBox().intersects(dirt_->boundingBox()) && wipe_sound.rub("MIRROR WIPE.mp3"))
      schedule(&mirror_cleanview::sound_true, 0.5f);
    for (int k = 1; k <= kSpots; ++k) {
      const size_t i = size_t(k - 1);
      eng::Sprite* b = bubbles[i];
      if (wiped(k) || b->opacity() == 0 || !b->boundingBox().intersects(probe_->boundingBox())) continue;
      // Fifteen events raise the count from 0 to 15; the sixteenth wipes the bubble.
      if (rub_count[i] == kWipeAt) {
        b->setOpacity(0);
        b->setPosition(kParked);
        wiped(k) = true;
        ++step_count;
        funProgress_1();
      } else {
        ++rub_count[i];
      }
    }
  }
  // Tested on every towel move, not just after a wipe, so flags that were all set beforehand
  // complete the task on the first move.
  if (wipedOneToTen()) complete();
}

// Runs once: with towel_active false, onTouchesMoved() no longer reaches wipeAt(), and putDown()
// leaves the towel to the move started here. State 2 keeps it from being picked again.
void mirror_cleanview::complete() {
  if (progress_bar) progress_bar->setPercentage(100);
  towel_state = 2;
  towel_active = false;
  input.carrier.drop();
  towel_->stopAllActions();
  foam_cloud->setOpacity(0);
  auto& audio = eng::Audio::get();
  // Must come before the two plays below, or it would silence them.
  audio.stopAll();
  towel_->runAction(eng::moveTo(0.1, design(kTowelHome)));
  scheduleOnce(&mirror_cleanview::scene_replace, 3.0f);
  audio.play("wow it's so clean.mp3");
  shine->reset();
  audio.play("main screen particle.mp3");
  towel_->setOpacity(100);
  // Clears away what was not wiped, such as bubbles 11 to 14, which completion does not wait for.
  for (eng::Sprite* b : bubbles) {
    b->setOpacity(0);
    b->setPosition(kParked);
  }
}

void mirror_cleanview::onTouchesEnded(eng::Touch&) { putDown(); }

void mirror_cleanview::putDown() {
  back_button->setVisible(true);
  auto& audio = eng::Audio::get();
  // Once the stage has changed this does nothing, since sparey_complete() has already sent the
  // bottle home.
  if (bottle_state == 1 && spray_stage) {
    // Ends the pulses as well as any move still running, so nothing pulls against the trip home.
    spray.bottle->stopAllActions();
    spray.bottle->runAction(eng::moveTo(0.2, design(kBottleHome)));
    bottle_state = 0;
    spray.spray->setLocalZOrder(-10);
    spray.spray->setPosition(kSprayPutDown);
    spray.rest();
    audio.stopAll();
    // A spot at count 9 starts again from 0 with the next stroke; spots already sprayed keep their
    // state.
    resetCounts();
  }
  if (towel_state == 1 && towel_active) {
    towel_->stopAllActions();
    // Back to the top anchor, because kTowelHome is measured for it.
    towel_->setAnchorPoint({0.5f, 1});
    towel_->runAction(eng::moveTo(0.2, design(kTowelHome)));
    towel_state = 0;
    audio.stopAll();
    resetCounts();
  }
}

void mirror_cleanview::resetCounts() { rub_count.fill(0); }

// --- the stage change ----------------------------------------------------------------------------

void mirror_cleanview::sparey_complete(float) {
  back_button->setVisible(true);
  spray.bottle->stopAllActions();
  spray.bottle->runAction(eng::moveTo(0.2, design(kBottleHome)));
  spray.bottle->setOpacity(100);
  spray.rest();
  // From here moves go to the towel, and the release of the finger that held the bottle no longer
  // triggers the bottle's put-down.
  spray_stage = false;
  spray.spray->setPosition(kSprayAway);
  input.carrier.drop();   // the bottle leaves the finger

  auto* burst = ParticleSetup::create();
  addChild(burst);
  burst->ResetParticle(false, kStepBurstAt, 0, true);

  bottle_state = 2;
  eng::Audio::get().stopAll();
  dirt_->setVisible(false);
  // Sprayed spots still hold 10. Without this their bubbles would come off after 6 events instead
  // of 16.
  resetCounts();
  towel_->runAction(squashPulse());
  towel_->setOpacity(255);
  towel_ready = true;
  eng::Audio::get().play("wipe it off properly.mp3");
}

// --- leaving -------------------------------------------------------------------------------------

void mirror_cleanview::pressBack() {
  stopForPress(this, input);   // nothing is wiped after the press
  input.keyOn();   // a key still returns at once
  back_button->runAction(jellyWobble());
  // The delay leaves time for the button's wobble before the scene is replaced.
  scheduleOnce(&mirror_cleanview::scene_replace, 0.5f);
  for (bool* f : kMirrorFlags) *f = false;   // even after completion
}

void mirror_cleanview::onKeyReleased(int) {
  // Tested before anything is cleared, so a key pressed during the 3 s after completion keeps the
  // result.
  if (!wipedOneToTen())
    for (bool* f : kMirrorFlags) *f = false;
  returnNow(this, input, &cloth_backview::scene);
}

void mirror_cleanview::scene_replace(float) {
  eng::Director::get().replaceScene(cloth_backview::scene());
}

// --- timed steps ---------------------------------------------------------------------------------

void mirror_cleanview::start_sound(float) {
  start_voice_id = eng::Audio::get().play("YOU NEED TO CLEAN THE MIRROR.mp3");
  scheduleOnce(&mirror_cleanview::touch_true, 1.7f);
}

void mirror_cleanview::touch_true(float) {}

void mirror_cleanview::hand_movement() { hand->runAction(hintLoop(kHandTurn, kHandBack)); }

void mirror_cleanview::sound_true1(float) { spray_sound.open(); }

void mirror_cleanview::sound_true(float) { wipe_sound.open(); }

// Called after step_count is raised. If no bar comes back, the previous pointer is kept, which is
// why complete() tests it for null.
void mirror_cleanview::funProgress_1(int) {
  if (auto* bar = addTaskBar(this, kBarAt, step_count * kBarStep)) progress_bar = bar;
}
