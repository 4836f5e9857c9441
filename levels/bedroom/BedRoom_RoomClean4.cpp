/*
 * Plays a drag-to-clean scene: init stacks the room over a baked dust layer, and the touch
 * handlers carry a vacuum cleaner whose nozzle erases the dust and counts checkpoints. toolHeld
 * lets moves and releases through, while the vacuum's tag, 1 until the floor is done, decides
 * whether it can be picked at all. The count survives a release, so the floor may be cleaned in
 * several strokes. Reaching kCleaned ends the step in mid-stroke, and timers then give touch back
 * and start the closing burst and voice.
 */
#include "levels/bedroom/BedRoom_RoomClean4.h"

#include "bridge/GoogleAnalytics.h"
#include "bridge/demoClass.h"
#include "engine/actions/action.h"
#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/platform/random.h"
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


// The five things in their places: point and anchor.
struct PlacedThing {
  Vec2 at;
  Vec2 anchor;
};
// The anchor is the point of the picture that sits on the given place: {0.5, 0} stands a thing on
// its bottom edge, {0.5, 1} hangs it from its top edge.
constexpr PlacedThing kThings[5] = {
    {{45, 337}, {0.5f, 0}},   {{208, 472}, {0.5f, 0.5f}}, {{339, 698}, {0.5f, 1}},
    {{640, 355}, {0.5f, 0}},  {{958, 653}, {0.5f, 0.5f}},
};

constexpr Vec2 kVacuumStart{821, 257};
constexpr Vec2 kVacuumRest{690, 199};   // after every release
constexpr Vec2 kHintFrom{751, 295}, kHintTo{385, 103};
constexpr Vec2 kBurst{526, 227};

Vec2 design(Vec2 p) { return {p.x * sx(), p.y * sy()}; }

// The machine is drawn right of and above the finger (the 80 is not scaled) and the nozzle's
// stamp lies below it.
Vec2 vacuumLift() { return {80, -70 * sy()}; }
// The unscaled 80 repeats the one in vacuumLift, so the nozzle stays 85 * sx() left of the machine
// at every screen size. At scale 1 a finger at (400, 300) puts the machine at (480, 230) and the
// nozzle at (395, 130).
Vec2 nozzle() { return {-85 * sx() + 80, -170 * sy()}; }

}  // namespace

// --- build ---------------------------------------------------------------------------------------

eng::Scene* BedRoom_RoomClean4::scene() { return sceneWith<BedRoom_RoomClean4>(); }

BedRoom_RoomClean4* BedRoom_RoomClean4::create() { return eng::makeObject<BedRoom_RoomClean4>(); }

bool BedRoom_RoomClean4::init() {
  if (!eng::Layer::init()) return false;
  reportScreen("BedRoom_RoomClean4");
  demoClass::ZorbPromotion_ShowHomeScreenPopup(false);
  demoClass::ZorbPromotion_HideMoreButton();

  // The numbers are the ids passed to frame.speak: 2 at the first pick, 3 at the end of the level.
  frame.build(this, BedroomScene::RoomClean,
              {{1, "THE ROOM IS VERY DIRTY .mp3"},
               {2, "USE THE VACCUME CLEANER TO CLEAN THE ROOM.mp3"},
               {3, "THE ROOM OF THE FLOOR IS COMPLETELY CLEAN YOU DID A WONDERFUL JOB .mp3"}});
  particalBedRoomRC_Obj = frame.celebration;

  const Vec2 centre = eng::Director::get().windowCentre();
  createSprite(this, "BedRoom_RoomObject_BG_Ipad.png", centre, 0);
  auto* dust = createSprite(this, "BedRoom_RoomObject_Dust_dust.png", design({512, 384}), 0);
  // Scaled before the bake, so that the render target holds the dust at the size it is shown.
  dust->setScale(0.9f * sx(), 0.85f * sy());
  // Everything added from here on is drawn over the dust.
  dirt = bakeDirt(this, 0, {dust}, BakedPicture::Parked);

  createSprite(this, "BedRoom_RoomObject_Bed_bed.png", design({157, 334}), 0);
  createSprite(this, "BedRoom_RoomObject_BG_boxs.png", design({18, 181}), 0);
  auto* tree = createSprite(this, "BedRoom_RoomObject_BG_Tree.png", design({856, 277}), 0);
  tree->setAnchorPoint({0.5f, 0});
  tree->runAction(treeSway());
  createSprite(this, "BedRoom_RoomObject_Table_Table.png", design({573, 310}), 0);
  createSprite(this, "BedRoom_RoomObject_BG_boxs1.png", design({492, 420}), 0);
  auto* chair = createSprite(this, "BedRoom_RoomObject_BG_Chair.png", design({630, 138}), 0);
  chair->setAnchorPoint({0.5f, 0});

  for (int i = 0; i < 5; ++i) {
    objects[i] = createSprite(this, getFormatedString("BedRoom_RoomObject_Object_Set_%d.png", i + 1),
                              design(kThings[i].at), 2);
    objects[i]->setAnchorPoint(kThings[i].anchor);
  }
  objects[3]->setScaleX(narrowedScaleX() * sx());
  objects[4]->setScaleX(narrowedScaleX() * sx());

  BedroomFrame::addCheckpoints(this, checkpoints, kCheckpointPlaces, kCheckpoints, 0.5f, 100);
  stamp = BedroomFrame::addEraserStamp(this);

  vacuum = createSprite(this, "BedRoom_RoomObject_cleanMashine.png", design(kVacuumStart), 100);
  vacuum->setTag(1);
  idlePulse();

  trail = BedroomFrame::addTrail(this);

  // Neither a pick, a release nor the end of the step stops it.
  schedule(&BedRoom_RoomClean4::randonShadowEffects, 2, 10000, 2);
  count = 0;
  frame.start(this);
  hintToTheFloor(2.5f);
  return true;
}

// --- listeners and timed one-liners ----------------------------------------------------------------

void BedRoom_RoomClean4::EnableTouch(float) { frame.input.touchOn(); }
void BedRoom_RoomClean4::EnabledKeyBack(float) { frame.input.keyOn(); }
void BedRoom_RoomClean4::setAudio(float) { frame.setAudio(); }
void BedRoom_RoomClean4::stopAppreaciation(float) { frame.praiseBusy = false; }

// Things 1-4 rock; the fifth pulses back to (sx, sy), losing its narrowing at its first pulse.
void BedRoom_RoomClean4::randonShadowEffects(float) {
  // The remainder stays within 0 to 4, the valid indices of objects: a draw of 13 gives 3, which
  // rocks, and a draw of 14 gives 4, which pulses.
  const uint32_t i = eng::random32() % 5;
  if (i < 4) {
    objects[i]->runAction(rockOnce());
    return;
  }
  objects[4]->runAction(pulseOnce());
}

// One round takes 1.4 s and ends at (sx, sy). The loop never finishes by itself, so a caller
// restarting it must stop the vacuum's actions first, or two loops would fight over the scale.
void BedRoom_RoomClean4::idlePulse() {
  vacuum->runAction(eng::repeatForever(eng::sequence(
      {eng::scaleTo(0.2, 0.9f * sx(), 0.9f * sy()), eng::scaleTo(0.2, sx(), sy()), eng::delay(1)})));
}

void BedRoom_RoomClean4::hintToTheFloor(float delay) {
  // The two points go in as plain design coordinates, without design().
  frame.hintAlong(delay, kHintFrom, kHintTo, 100000);
}

// The burst and "PARTICLE.mp3"; the Next button pulses where it is parked, out of sight.
void BedRoom_RoomClean4::levelComplete(float) {
  auto* burst = eng::ParticleEmitter::create("MainPhaseCompleteParticle.plist");
  burst->setPosition(eng::Director::get().windowCentre());
  addChild(burst, 1000);
  eng::Audio::get().play("PARTICLE.mp3");
  frame.nextButton->runAction(eng::repeatForever(narrowedPress({0.85f, 1.1f}, 1.1f, 0.25f)));
  frame.speak(3);
}

// --- touches ---------------------------------------------------------------------------------------

bool BedRoom_RoomClean4::onTouchesBegan(eng::Touch& touch) {
  touchPoint = toNodeSpace(touch.location);
  // Buttons come first: a touch that one of them took never reaches the vacuum, even where the two
  // overlap.
  if (frame.press(touchPoint)) return false;
  // A second finger is refused while the carrier is busy, and the tag refuses every pick once the
  // floor is clean.
  if (!frame.input.carrier.busy() && vacuum->tag() == 1 && vacuum->boundingBox().contains(touchPoint))
    pickVacuum(touch);
  return true;
}

void BedRoom_RoomClean4::pickVacuum(eng::Touch& touch) {
  auto& audio = eng::Audio::get();
  audio.play("Tap Button.mp3");
  // Ends the idle pulse and any glide still running. It has to come before squashOnce, which it
  // would otherwise cancel too.
  vacuum->stopAllActions();
  vacuum->runAction(squashOnce());
  toolHeld = true;
  frame.input.carrier.take(touch);
  frame.hint->HideHint();
  trail->reset();
  audio.stop(vacuumSoundId);   // no loop outlives its id
  vacuumSoundId = audio.play("vaccume cleaner.mp3", true);
  trail->setPosition(touchPoint + Vec2(-85 * sx(), -220 * sy()));
  // The instruction is spoken at one pick only. If praise is busy at that moment the flag stays
  // down, so a later pick can still speak it.
  if (!frame.praiseBusy && !toolVoicePlayed) {
    toolVoicePlayed = true;
    frame.speak(2);
  }
}

void BedRoom_RoomClean4::onTouchesMoved(eng::Touch& touch) {
  touchPoint = toNodeSpace(touch.location);
  if (toolHeld) vacuumFloor(touch);
}

void BedRoom_RoomClean4::onTouchesEnded(eng::Touch& touch) {
  touchPoint = toNodeSpace(touch.location);
  // After floorClean the finger is still down, and its lift ends here; going on would cancel the
  // fly-out and bring the vacuum back to its rest place.
  if (!toolHeld) return;
  eng::Audio::get().stop(vacuumSoundId);
  toolHeld = false;
  trail->stop();
  trail->setPosition(kStampParked);
  frame.showButtons(true);
  vacuum->stopAllActions();
  vacuum->runAction(eng::moveTo(0.5, design(kVacuumRest)));
  // Touch stays off for the same 0.5 s as the glide, so the vacuum cannot be picked on its way
  // back.
  frame.input.touchOff();
  scheduleOnce(&BedRoom_RoomClean4::EnableTouch, 0.5f);
  // Asked again while it runs, the tick waits its 2 s from now.
  schedule(&BedRoom_RoomClean4::randonShadowEffects, 2, 10000, 2);
  // Needed because stopAllActions removed the pulse. It changes only the scale, so it can run
  // beside the glide.
  idlePulse();
  hintToTheFloor(1.0f);
}

// --- vacuuming ----------------------------------------------------------------------------------------

void BedRoom_RoomClean4::vacuumFloor(eng::Touch& touch) {
  frame.showButtons(false);
  vacuum->setPosition(touchPoint + vacuumLift());
  trail->setPosition(touchPoint + nozzle());
  // No rub sound: the machine sound runs all the time it is held.
  if (BedroomFrame::erase(dirt, stamp, checkpoints, touch, nozzle()) < 0) return;
  // Adds one for each move whose erase result is not negative. The count therefore passes through
  // every value, and the equality test cannot jump over kCleaned.
  ++count;
  if (count == kCleaned) floorClean();
}

// The 125th checkpoint ends the step during the stroke: the machine flies out under the finger.
void BedRoom_RoomClean4::floorClean() {
  eng::Audio::get().stop(vacuumSoundId);
  particalBedRoomRC_Obj->ResetParticle(false, design(kBurst), 0.1f, true);
  // Moving the whole layer away removes the remaining dust at once, including any around the
  // checkpoint that was not met.
  dirt->setPosition(kStampParked);
  trail->stop();
  count = 0;
  toolHeld = false;
  // Touch comes back after 1 s, and without this the vacuum's box would still be open to a pick.
  vacuum->setTag(0);
  frame.showButtons(true);
  // BackIn draws back a little before it shoots off past the left edge, at the height the finger
  // left it.
  vacuum->runAction(eng::ease(eng::Ease::BackIn,
                              eng::moveTo(0.5, {-300 * sx(), vacuum->position().y})));
  frame.input.touchOff();
  scheduleOnce(&BedRoom_RoomClean4::EnableTouch, 1.0f);
  frame.praiseBusy = true;
  // Lowers the flag a second before levelComplete speaks the last line.
  scheduleOnce(&BedRoom_RoomClean4::stopAppreaciation, 1.5f);
  scheduleOnce(&BedRoom_RoomClean4::levelComplete, 2.5f);
}
