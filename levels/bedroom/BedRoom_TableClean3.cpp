/*
 * Runs one rubbing game on a layer: init builds the picture, bakes the dust into an erasable layer
 * and lays out the hidden checkpoints, and from then on touches drive the work. A press goes to
 * the frame's buttons first and then to the towel. While the towel is held, a move erases dust and
 * may count one checkpoint; a release sends the towel home and restarts the hint. The count
 * survives releases, so the work may be spread over many strokes. The last checkpoint ends the
 * game in the middle of a stroke, and timers then bring back touch and finish the level.
 */
#include "levels/bedroom/BedRoom_TableClean3.h"

#include "bridge/GoogleAnalytics.h"
#include "bridge/demoClass.h"
#include "engine/actions/action.h"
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


constexpr Vec2 kTowelHome{133, 501};
constexpr Vec2 kTowelWaiting{-500, 501};
constexpr Vec2 kFirstHintFrom{140, 491}, kFirstHintTo{479, 448};
constexpr Vec2 kLaterHintFrom{136, 340}, kLaterHintTo{528, 178};   // after a release
constexpr Vec2 kBurst{450, 454};

// Turns design units into layer units, each axis by its own factor: with sx() 0.5 and sy() 0.75,
// {133, 501} becomes {66.5, 375.75}.
Vec2 design(Vec2 p) { return {p.x * sx(), p.y * sy()}; }

}  // namespace

// --- build ---------------------------------------------------------------------------------------

eng::Scene* BedRoom_TableClean3::scene() { return sceneWith<BedRoom_TableClean3>(); }

BedRoom_TableClean3* BedRoom_TableClean3::create() { return eng::makeObject<BedRoom_TableClean3>(); }

bool BedRoom_TableClean3::init() {
  if (!eng::Layer::init()) return false;
  reportScreen("BedRoom_TableClean3");
  demoClass::ZorbPromotion_ShowHomeScreenPopup(false);
  demoClass::ZorbPromotion_HideMoreButton();

  // Must run before the rest of the build: it makes the celebration taken below and the hint used
  // by hintAlong, and it receives the voice lines that are later chosen by step number.
  frame.build(this, BedroomScene::TableClean,
              {{1, "A AA LOOK THE TABLE AREA IS VERY DIRTY LET'S CLEAN IT WITH THE CLOTH .mp3"},
               {2, "CLEAN IT PROPERLY .mp3"},
               {3, "WOW VERY NICE .mp3"},
               {4, "THE TABLE IS TOTTLY CLEAN NOW .mp3"}});
  particalBedRoomTC_Obj = frame.celebration;

  const Vec2 centre = eng::Director::get().windowCentre();
  createSprite(this, "BedRoom_RoomObject_TableClean_BG_Ipad.png", centre, 0);
  rubIndication = eng::Sprite::create("rub_indication.png");
  rubIndication->setPosition(design({446, 450}));
  rubIndication->setScale(s());
  rubIndication->setOpacity(0);
  addChild(rubIndication, 200);
  rubIndication->runAction(eng::repeatForever(eng::rotateBy(1, 360)));

  auto* table = createSprite(this, "BedRoom_RoomObject_TableClean_Table.png", design({426, 317}), 0);
  auto* shadow = eng::Sprite::create("MS_Char_Shadow.png");
  shadow->setScale(5);
  shadow->setPosition(table->contentSize().width / 2 + 30, 60);
  table->addChild(shadow, -1);
  auto* dust = createSprite(this, "BedRoom_RoomObject_TableClean_Dust.png", design({432, 317}), 0);
  dirt = bakeDirt(this, 0, {dust}, BakedPicture::Parked);
  auto* watch = createSprite(this, "BedRoom_RoomObject_TableClean_Watch.png", design({608, 404}), 0);
  // With the anchor at its bottom middle the watch has its foot, not its centre, at {608, 404}.
  watch->setAnchorPoint({0.5f, 0});
  createSprite(this, "room_gift_box.png", design({286, 496}), 0);

  towel = createSprite(this, "BedRoom_RoomObject_TableClean_Towel.png", design(kTowelWaiting), 0);
  // Tag 1 means the towel may be picked; tableClean sets 0, and onTouchesBegan then passes it
  // over.
  towel->setTag(1);
  towel->runAction(eng::ease(eng::Ease::BackOut, eng::moveTo(0.5, design(kTowelHome))));

  BedroomFrame::addCheckpoints(this, checkpoints, kCheckpointPlaces, kCheckpoints, 0.5f, 100);
  stamp = BedroomFrame::addEraserStamp(this);
  trail = BedroomFrame::addTrail(this);

  count = 0;
  frame.hintAlong(2.5f, kFirstHintFrom, kFirstHintTo, 10000);
  schedule(&BedRoom_TableClean3::randomEffect, 2, 10000, 2);
  if (isIphone5) setScaleX(0.8f);
  frame.start(this);
  return true;
}

// --- listeners and timed one-liners ----------------------------------------------------------------

void BedRoom_TableClean3::EnableTouch(float) { frame.input.touchOn(); }
void BedRoom_TableClean3::EnabledKeyBack(float) { frame.input.keyOn(); }
void BedRoom_TableClean3::setAudio(float) { frame.setAudio(); }
void BedRoom_TableClean3::stopAppreaciation(float) { frame.praiseBusy = false; }
void BedRoom_TableClean3::stopSFX(float) { rubSound.release(); }
void BedRoom_TableClean3::levelComplete(float) { frame.endLevel(4); }

void BedRoom_TableClean3::randomEffect(float) {
  towel->runAction(squashOnce());
}

// Drops the running schedule first, so the 2 s wait starts anew from the release or the last wipe.
void BedRoom_TableClean3::restartRandomEffect() {
  unschedule(&BedRoom_TableClean3::randomEffect);
  schedule(&BedRoom_TableClean3::randomEffect, 2, 10000, 2);
}

// --- touches ---------------------------------------------------------------------------------------

bool BedRoom_TableClean3::onTouchesBegan(eng::Touch& touch) {
  // Layer space takes the 0.8 squeeze into account, so the point can be compared with the boxes of
  // the layer's children.
  touchPoint = toNodeSpace(touch.location);
  if (frame.press(touchPoint)) return false;
  if (!frame.input.carrier.busy() && towel->tag() == 1 && towel->boundingBox().contains(touchPoint)) {
    pickTowel();
    frame.input.carrier.take(touch);
  }
  return true;
}

void BedRoom_TableClean3::pickTowel() {
  eng::Audio::get().play("Tap Button.mp3");
  // Ends a slide-in that is still under way; it would go on moving the towel while the finger sets
  // its place.
  towel->stopAllActions();
  towel->runAction(squashOnce());
  toolHeld = true;
  frame.hint->HideHint();
  unschedule(&BedRoom_TableClean3::randomEffect);
  trail->reset();   // it follows the towel from the first move
  rubIndication->setOpacity(255);
  // Said once per scene. While praise is busy the line is not used up, so a later pick can still
  // say it.
  if (!frame.praiseBusy && !toolVoicePlayed) {
    toolVoicePlayed = true;
    frame.speak(2);
  }
}

void BedRoom_TableClean3::onTouchesMoved(eng::Touch& touch) {
  touchPoint = toNodeSpace(touch.location);
  if (toolHeld) wipe(touch);
}

void BedRoom_TableClean3::onTouchesEnded(eng::Touch& touch) {
  touchPoint = toNodeSpace(touch.location);
  if (!toolHeld) return;
  toolHeld = false;
  trail->stop();
  trail->setPosition(kStampParked);
  frame.showButtons(true);
  towel->stopAllActions();
  towel->runAction(eng::moveTo(0.5, design(kTowelHome)));
  // Touch stays off for 0.5 s, as long as the move home takes, so the towel is not picked on its
  // way.
  frame.input.touchOff();
  scheduleOnce(&BedRoom_TableClean3::EnableTouch, 0.5f);
  frame.hintAlong(1.0f, kLaterHintFrom, kLaterHintTo, 10000);
  restartRandomEffect();
  rubIndication->setOpacity(0);
}

// --- wiping -----------------------------------------------------------------------------------------

void BedRoom_TableClean3::wipe(eng::Touch& touch) {
  frame.showButtons(false);
  // Towel and trail ride 40 design units above the finger. erase gets the same lift, so the dust
  // goes where the towel is seen and not under the finger.
  const Vec2 lift{0, 40 * sy()};
  towel->setPosition(touchPoint + lift);
  trail->setPosition(touchPoint + lift);
  // A negative result means no checkpoint was met: dust may have gone, but there is nothing to
  // count and no sound to start. One call yields at most one checkpoint, so 70 of them take at
  // least 70 moves.
  if (BedroomFrame::erase(dirt, stamp, checkpoints, touch, lift) < 0) return;
  ++count;
  rubIndication->setOpacity(0);
  if (rubSound.rub("towel RUB.mp3", RubSound::Start::StopPrevious))
    scheduleOnce(&BedRoom_TableClean3::stopSFX, 1.0f);
  if (count == kWiped) tableClean();
}

// The 70th wipe ends the step during the stroke: the towel flies out under the finger.
void BedRoom_TableClean3::tableClean() {
  particalBedRoomTC_Obj->ResetParticle(false, design(kBurst), 0.1f, true);
  rubIndication->setOpacity(0);
  rubIndication->setPosition(kStampParked);
  dirt->setPosition(kStampParked);
  trail->stop();
  count = 0;
  // Touch goes off below, before the finger is lifted, so the drag is closed here and not left to
  // onTouchesEnded.
  toolHeld = false;
  towel->setTag(0);
  frame.showButtons(true);
  towel->runAction(eng::ease(eng::Ease::BackIn,
                             eng::moveTo(0.5, {-500 * sx(), towel->position().y})));
  frame.input.touchOff();
  scheduleOnce(&BedRoom_TableClean3::EnableTouch, 1.0f);
  restartRandomEffect();
  // Times from the last wipe: touch returns at 1.0 s, the praise flag clears at 1.5 s, and the
  // closing line with the arrow's pulse comes at 2.5 s.
  frame.praiseBusy = true;
  scheduleOnce(&BedRoom_TableClean3::stopAppreaciation, 1.5f);
  frame.speak(3);
  scheduleOnce(&BedRoom_TableClean3::levelComplete, 2.5f);
}
