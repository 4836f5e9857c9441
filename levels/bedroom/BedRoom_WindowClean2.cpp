/*
 * Runs two games in a row on one layer, first spraying and then wiping, with the same checkpoints,
 * count and stamp serving both. The tools' tags tell which tool is still in use: the bottle's
 * drops to kDone when enough spots show, the towel's when enough are wiped. Touches pick a tool,
 * moves go to spray or wipe, and a release sends the tool home. Each stage ends inside a move, so
 * its closing method must also undo what the pick started, because the release is no longer
 * received. Timers then bring touch back and, after the second stage, finish the level.
 */
#include "levels/bedroom/BedRoom_WindowClean2.h"

#include "bridge/GoogleAnalytics.h"
#include "bridge/demoClass.h"
#include "engine/actions/action.h"
#include "engine/actions/frame_animation.h"
#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/render/particles.h"
#include "engine/render/render_target.h"
#include "engine/render/sprite.h"
#include "kit/DirtLayer.h"
#include "kit/HintAnimation.h"
#include "kit/ParticleSetup.h"
#include "kit/SceneFrame.h"
#include "kit/helpers.h"
#include "state/globals.h"

using eng::Vec2;

namespace {


constexpr Vec2 kBottleHome{370, 225};
constexpr Vec2 kTowelHome{150, 282};
constexpr Vec2 kTowelWaiting{-200, 282};
// Each tool has its own hint path, from near its home to the glass; onTouchesEnded picks the pair
// that belongs to the tool just released.
constexpr Vec2 kBottleHintFrom{433, 224}, kBottleHintTo{572, 502};
constexpr Vec2 kTowelHintFrom{198, 277}, kTowelHintTo{604, 426};
constexpr Vec2 kBurst{518, 407};

constexpr const char* kSprayHeadRest = "BedRoom_RoomObject_WindowClean_Spary_2.png";
constexpr int kPickable = 1, kDone = 0;   // the tools' tags

Vec2 design(Vec2 p) { return {p.x * sx(), p.y * sy()}; }

}  // namespace

// --- build ---------------------------------------------------------------------------------------

eng::Scene* BedRoom_WindowClean2::scene() { return sceneWith<BedRoom_WindowClean2>(); }

BedRoom_WindowClean2* BedRoom_WindowClean2::create() { return eng::makeObject<BedRoom_WindowClean2>(); }

bool BedRoom_WindowClean2::init() {
  if (!eng::Layer::init()) return false;
  reportScreen("BedRoom_WindowClean2");
  demoClass::ZorbPromotion_ShowHomeScreenPopup(false);
  demoClass::ZorbPromotion_HideMoreButton();
  // Entering the scene makes the window dirty again; levelComplete sets the flag 2.5 s after the
  // wipe that cleans the glass.
  IsBedroomWindowCleaned = false;

  frame.build(this, BedroomScene::WindowClean,
              {{1, "IT;S TIME TO CLEAN THE WINDOW AREA .mp3"},
               {2, "PUT ON SOME LIQUID .mp3"},
               {4, "WIPE IT OFF PROPERLY .mp3"},
               {5, "HEY IT'S SPARKLING NOW .mp3"},
               {7, "YES YOU DID A WONDERFUL JOB .mp3"}});
  particalBedRoomWC_Obj = frame.celebration;
  // The arrow to the table does not go through stopForPress, so the frame calls this hook before
  // it silences the audio; without it the repeating spray sound could start again while the scene
  // is being left.
  frame.onLeave = [this] { unschedule(&BedRoom_WindowClean2::setSFX); };

  const Vec2 centre = eng::Director::get().windowCentre();
  createSprite(this, "BedRoom_RoomObject_WindowClean_BG_Ipad.png", centre, 0);
  createSprite(this, "BedRoom_RoomObject_WindowClean_Spary_window.png", design({558, 440}), 0);
  auto* dust = createSprite(this, "BedRoom_RoomObject_WindowClean_Dust.png", design({560, 443}), 0);
  dirt = bakeDirt(this, 0, {dust}, BakedPicture::Parked);
  createSprite(this, "BedRoom_RoomObject_WindowClean_curtant.png", design({561, 440}), 2);

  towel = createSprite(this, "BedRoom_RoomObject_WindowClean_Spary_Towel.png", design(kTowelWaiting), 5);
  towel->setTag(kPickable);
  bottle = createSprite(this, "BedRoom_RoomObject_WindowClean_Spary_Spary.png", design(kBottleHome), 5);
  bottle->setTag(kPickable);
  mist = createSprite(bottle, "BedRoom_RoomObject_WindowClean_Spary_SparyFall.png", {95, 232}, -1);
  // The mist grows from its left edge, a fifth of the way up, so scaling it from 0 looks like a
  // jet leaving the nozzle and not a cloud swelling about its middle.
  mist->setAnchorPoint({0, 0.2f});
  mist->setScale(0);
  sprayHead = createSprite(bottle, kSprayHeadRest, {106, 182}, -1);

  // At z 1 the spots lie over the dust at z 0 and under the curtain at z 2; both tools, at z 5,
  // pass above them all.
  BedroomFrame::addCheckpoints(this, checkpoints, kSpotPlaces, kSpots, 1, 1);
  stamp = BedroomFrame::addEraserStamp(this);
  trail = BedroomFrame::addTrail(this);

  count = 0;
  frame.hintAlong(2.5f, kBottleHintFrom, kBottleHintTo, 10000);
  schedule(&BedRoom_WindowClean2::randomEffect, 2, 10000, 2);
  if (isIphone5) setScaleX(0.8f);
  frame.start(this);
  return true;
}

// --- listeners and timed one-liners ----------------------------------------------------------------

void BedRoom_WindowClean2::EnableTouch(float) { frame.input.touchOn(); }
void BedRoom_WindowClean2::EnabledKeyBack(float) { frame.input.keyOn(); }
void BedRoom_WindowClean2::setAudio(float) { frame.setAudio(); }
void BedRoom_WindowClean2::stopAppreaciation(float) { frame.praiseBusy = false; }
void BedRoom_WindowClean2::stopSFX(float) { rubSound.release(); }

// Every 0.8 s while the bottle is held; the spray before plays on.
void BedRoom_WindowClean2::setSFX(float) { sprayId = eng::Audio::get().play("spray.mp3"); }

// Draws the eye to the tool whose turn it is: the towel moves only once the bottle is done, and
// with both done nothing moves.
void BedRoom_WindowClean2::randomEffect(float) {
  if (bottle->tag() == kPickable) bottle->runAction(squashOnce());
  else if (towel->tag() == kPickable) towel->runAction(squashOnce());
}

void BedRoom_WindowClean2::restartRandomEffect() {
  unschedule(&BedRoom_WindowClean2::randomEffect);
  schedule(&BedRoom_WindowClean2::randomEffect, 2, 10000, 2);
}

void BedRoom_WindowClean2::levelComplete(float) {
  frame.endLevel(7);
  IsBedroomWindowCleaned = true;
}

// --- touches ---------------------------------------------------------------------------------------

bool BedRoom_WindowClean2::onTouchesBegan(eng::Touch& touch) {
  touchPoint = toNodeSpace(touch.location);
  if (frame.press(touchPoint)) return false;
  if (frame.input.carrier.busy()) return true;
  // The bottle is tested first, so it wins where both boxes contain the point. The towel carries
  // kPickable from the build on; the bottle drops out when its tag becomes kDone.
  if (bottle->tag() == kPickable && bottle->boundingBox().contains(touchPoint)) {
    pickBottle();
    frame.input.carrier.take(touch);
  } else if (towel->tag() == kPickable && towel->boundingBox().contains(touchPoint)) {
    pickTowel();
    frame.input.carrier.take(touch);
  }
  return true;
}

void BedRoom_WindowClean2::pickBottle() {
  bottle->stopAllActions();
  bottle->runAction(squashOnce());
  bottleHeld = true;
  // A clean start for the mist: an earlier loop is stopped and the scale set to 0, so the first
  // puff grows from nothing.
  mist->stopAllActions();
  mist->setScale(0);
  // One puff takes 0.3 s to grow, vanishes at once and rests 0.5 s, 0.8 s in all. That is the
  // period of setSFX below, so sound and mist keep step; change them together.
  mist->runAction(eng::repeatForever(
      eng::sequence({eng::scaleTo(0.3, 1), eng::scaleTo(0, 0), eng::delay(0.5)})));
  sprayHead->runAction(eng::repeatForever(eng::animate(eng::FrameAnimation::create(
      {"BedRoom_RoomObject_WindowClean_Spary_1.png", kSprayHeadRest}, 0.4f))));
  frame.hint->HideHint();
  auto& audio = eng::Audio::get();
  audio.play("Tap Button.mp3");
  unschedule(&BedRoom_WindowClean2::randomEffect);
  sprayId = audio.play("spray.mp3");
  schedule(&BedRoom_WindowClean2::setSFX, 0.8f, 1000, 0.8f);
  // While praise is busy the line is kept for a later pick, because the played flag is set only
  // when it is spoken.
  if (!frame.praiseBusy && !bottleVoicePlayed) {
    bottleVoicePlayed = true;
    frame.speak(2);
  }
}

void BedRoom_WindowClean2::pickTowel() {
  eng::Audio::get().play("Tap Button.mp3");
  towel->stopAllActions();
  towel->runAction(squashOnce());
  towelHeld = true;
  frame.hint->HideHint();
  unschedule(&BedRoom_WindowClean2::randomEffect);
  trail->reset();
  if (!towelVoicePlayed) {   // the praise-busy flag does not matter here
    towelVoicePlayed = true;
    frame.speak(4);
  }
}

void BedRoom_WindowClean2::onTouchesMoved(eng::Touch& touch) {
  touchPoint = toNodeSpace(touch.location);
  if (bottleHeld) spray();
  else if (towelHeld) wipe(touch);
}

void BedRoom_WindowClean2::onTouchesEnded(eng::Touch& touch) {
  touchPoint = toNodeSpace(touch.location);
  // Filled by the branch of the tool that was held. A touch that held neither returns before they
  // are read and leaves hint and timers as they were.
  Vec2 from, to;
  if (bottleHeld) {
    stopSpraying();
    bottleHeld = false;
    frame.showButtons(true);
    bottle->stopAllActions();
    bottle->runAction(eng::moveTo(0.5, design(kBottleHome)));
    from = kBottleHintFrom;
    to = kBottleHintTo;
  } else if (towelHeld) {
    towelHeld = false;
    trail->stop();
    trail->setPosition(kStampParked);
    frame.showButtons(true);
    towel->stopAllActions();
    towel->runAction(eng::moveTo(0.5, design(kTowelHome)));
    from = kTowelHintFrom;
    to = kTowelHintTo;
  } else {
    return;
  }
  // The 0.5 s without touch covers the tool's 0.5 s move home.
  frame.input.touchOff();
  scheduleOnce(&BedRoom_WindowClean2::EnableTouch, 0.5f);
  frame.hintAlong(1.0f, from, to, 10000);
  restartRandomEffect();
}

// The spray sound, the mist and the head stop; the bottle stays where it is.
void BedRoom_WindowClean2::stopSpraying() {
  unschedule(&BedRoom_WindowClean2::setSFX);
  eng::Audio::get().stop(sprayId);
  mist->stopAllActions();
  mist->setScale(0);
  sprayHead->stopAllActions();
  // The animation may have been stopped on the other picture, so the resting head is put back by
  // hand.
  sprayHead->setPicture(kSprayHeadRest);
}

// --- spraying ----------------------------------------------------------------------------------------

// The stamp is only a probe here: put beside the spray, never drawn. A still hidden spot under
// it shows; at most one per move.
void BedRoom_WindowClean2::spray() {
  frame.showButtons(false);
  bottle->setPosition(touchPoint + Vec2(10 * sx(), -20 * sy()));
  // The probe lies 65 units right of and 100 above the bottle's position (75 − 10 and 80 + 20),
  // out where the mist falls.
  stamp->setPosition(touchPoint + Vec2(75 * sx(), 80 * sy()));
  // Only spots still hidden are searched, so spraying the same place again adds nothing to the
  // count.
  const int i = checkpoints.firstMeeting(stamp->boundingBox(), CheckpointSet::Among::Hidden);
  if (i >= 0) {
    checkpoints.at(size_t(i))->setVisible(true);
    ++count;
  }
  // Releases do not reset the count, so the 35 spots may come from several sprays. sprayingDone
  // sets it to 0, which keeps this from firing twice.
  if (count == kSprayed) sprayingDone();
}

void BedRoom_WindowClean2::sprayingDone() {
  // The wiping stage counts from 0 with the same variable.
  count = 0;
  bottleHeld = false;
  bottle->setTag(kDone);
  frame.showButtons(true);
  stopSpraying();
  bottle->runAction(eng::ease(eng::Ease::BackIn,
                              eng::moveTo(0.5, {-200 * sx(), bottle->position().y})));
  frame.input.touchOff();   // the rest of this touch is not received
  scheduleOnce(&BedRoom_WindowClean2::EnableTouch, 0.5f);
  schedule(&BedRoom_WindowClean2::randomEffect, 2, 10000, 2);
  // Shows the spots the child missed too, 41 − 35 = 6 of them, so the towel has the full set to
  // wipe.
  for (int i = 0; i < kSpots; ++i) {
    checkpoints.at(size_t(i))->setPosition(design(kSpotPlaces[i]));
    checkpoints.at(size_t(i))->setVisible(true);
  }
  // The towel is home 1.5 s from now (1 s wait, 0.5 s slide); the hint below waits 2 s and so
  // starts after it has arrived.
  towel->runAction(eng::sequence(
      {eng::delay(1), eng::ease(eng::Ease::BackOut, eng::moveTo(0.5, design(kTowelHome)))}));
  frame.hintAlong(2.0f, kTowelHintFrom, kTowelHintTo, 10000);
  particalBedRoomWC_Obj->ResetParticle(false, design(kBurst), 0.1f, true);
}

// --- wiping -----------------------------------------------------------------------------------------

void BedRoom_WindowClean2::wipe(eng::Touch& touch) {
  frame.showButtons(false);
  // The same lift moves the towel, the trail and the erasing stamp, so the glass clears under the
  // towel and not under the finger.
  const Vec2 lift{0, 40 * sy()};
  towel->setPosition(touchPoint + lift);
  trail->setPosition(touchPoint + lift);
  // A wiped spot is moved away by erase, so it vanishes together with the dust and cannot count
  // again.
  if (BedroomFrame::erase(dirt, stamp, checkpoints, touch, lift) >= 0) {
    ++count;
    if (rubSound.rub("towel RUB.mp3", RubSound::Start::StopPrevious))
      scheduleOnce(&BedRoom_WindowClean2::stopSFX, 1.0f);
  }
  if (count == kWiped) windowClean();
}

void BedRoom_WindowClean2::windowClean() {
  particalBedRoomWC_Obj->ResetParticle(false, design(kBurst), 0.1f, true);
  scheduleOnce(&BedRoom_WindowClean2::levelComplete, 2.5f);
  // Takes away whatever dust the strokes left, since 40 wipes need not have touched the whole
  // glass.
  dirt->setPosition(kStampParked);
  trail->stop();
  count = 0;
  towelHeld = false;
  towel->setTag(kDone);
  frame.showButtons(true);
  // One of the 41 spots is still on the glass after 40 wipes; parking the full set removes it
  // without asking which one it is.
  for (int i = 0; i < kSpots; ++i) checkpoints.at(size_t(i))->setPosition(kStampParked);
  towel->runAction(eng::ease(eng::Ease::BackIn,
                             eng::moveTo(0.5, {-200 * sx(), towel->position().y})));
  frame.input.touchOff();
  scheduleOnce(&BedRoom_WindowClean2::EnableTouch, 1.0f);
  schedule(&BedRoom_WindowClean2::randomEffect, 2, 10000, 2);
  frame.praiseBusy = true;
  scheduleOnce(&BedRoom_WindowClean2::stopAppreaciation, 1.5f);
  frame.speak(5);
}
