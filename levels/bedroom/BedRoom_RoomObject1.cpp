/*
 * Runs a tidying puzzle: each thing starts at its home place and is dragged to its own outline,
 * where it snaps in as soon as the centres are close, without waiting for the finger to lift.
 * Lifting earlier sends it home, with a wrong mark if it was dropped on another thing's open
 * outline. placed[] is the shared record: it keeps finished things from being picked, chooses what
 * the hint tick animates and tells when the level is done. The tick runs only between drags, since
 * pick stops it and both placeThing and sendHome start it again.
 */
#include "levels/bedroom/BedRoom_RoomObject1.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "bridge/GoogleAnalytics.h"
#include "bridge/demoClass.h"
#include "engine/actions/action.h"
#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/platform/random.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "kit/HintAnimation.h"
#include "kit/ParticleSetup.h"
#include "kit/SceneFrame.h"
#include "kit/helpers.h"
#include "state/globals.h"

using eng::Vec2;

namespace {

// A zero-based index into the things, like the 3 tested elsewhere for the fourth one.
constexpr int kPulsing = 4;          // the fifth thing pulses instead of turning
constexpr float kHintStartShift = 70;   // the fourth thing's hand starts this much further right
constexpr float kSnap = 20;          // centre to centre, in x and in y, touching included

constexpr const char* kHeldFourth = "BedRoom_RoomObject_Object_Set_41.png";
constexpr const char* kFourth = "BedRoom_RoomObject_Object_Set_4.png";

const char* const kRightLines[6] = {"WELL DONE .mp3",   "THAT'S CORECT .mp3", "PERFECT .mp3",
                                    "VERY NICE.mp3",    "GOOD JOB .mp3",      "SO SMART .mp3"};
const char* const kWrongLines[3] = {"NO NOT THERE .mp3", "IT'S WRONG .mp3",
                                    "THAT'S NOT THE CORRECT PLACE .mp3"};

Vec2 design(Vec2 p) { return {p.x * sx(), p.y * sy()}; }


}  // namespace

// --- build ---------------------------------------------------------------------------------------

eng::Scene* BedRoom_RoomObject1::scene() { return sceneWith<BedRoom_RoomObject1>(); }

BedRoom_RoomObject1* BedRoom_RoomObject1::create() { return eng::makeObject<BedRoom_RoomObject1>(); }

bool BedRoom_RoomObject1::init() {
  if (!eng::Layer::init()) return false;
  reportScreen("BedRoom_RoomObject1");
  demoClass::ZorbPromotion_ShowHomeScreenPopup(false);
  demoClass::ZorbPromotion_HideMoreButton();
  // The caches are emptied before the first sprite is made, so nothing this scene loads is dropped
  // with the old textures.
  auto& cache = eng::TextureCache::get();
  cache.removeAll();
  cache.removeUnused();
  cache.purge();

  const Vec2 centre = eng::Director::get().windowCentre();
  rightMark = createSprite(this, "BadRoom_right.png", centre, 100000);
  // Both marks wait in the middle of the screen at scale 0, which makes them invisible until an
  // action scales them up.
  rightMark->setScale(0);
  wrongMark = createSprite(this, "BadRoom_wrong.png", centre, 100000);
  wrongMark->setScale(0);
  frame.build(this, BedroomScene::RoomObject,
              {{1, "THE ENTIRE ROOM IS SO MESSY PLACE ALL THE THINGS PROPERLY AND CLEAN THE ROOM.mp3"},
               {2, "WOW THE ROOM LOOKS SO TIDY AND CLEAN .mp3"}});
  particalBedRoomRM_Obj = frame.celebration;
  createSprite(this, "BedRoom_RoomObject_BG_Ipad.png", centre, 0);

  createSprite(this, "BedRoom_RoomObject_Dust_dust.png", design({512, 384}), 0);
  createSprite(this, "BedRoom_RoomObject_Bed_bed.png", design({157, 334}), 0);
  createSprite(this, "BedRoom_RoomObject_BG_boxs.png", Vec2(19 * sx() - I5_Width, 181 * sy()), 0);
  windowDust = createSprite(this, "BedRoom_RoomObject_Window_Dust.png", design({595, 648}), 0);
  // The window keeps its clean look if it was already cleaned when this scene is built.
  if (IsBedroomWindowCleaned) windowDust->setVisible(false);
  auto* tree = createSprite(this, "BedRoom_RoomObject_BG_Tree.png", design({857, 274}), 0);
  tree->setAnchorPoint({0.5f, 0});
  tree->runAction(treeSway());
  createSprite(this, "BedRoom_RoomObject_Table_Table.png", design({573, 311}), 0);
  createSprite(this, "BedRoom_RoomObject_Table_Dust.png", design({568, 389}), 0);
  createSprite(this, "BedRoom_RoomObject_BG_boxs1.png", design({491, 421}), 0);
  auto* chair = createSprite(this, "BedRoom_RoomObject_BG_Chair.png", design({630, 139}), 0);
  chair->setAnchorPoint({0.5f, 0});

  for (int i = 0; i < kThings; ++i) {
    // Outlines lie at z 1 and the waiting things at z 2, so a thing is never hidden behind an
    // outline.
    outlines[i] = createSprite(this, getFormatedString("BedRoom_RoomObject_Object_Shadow_%d.png", i + 1),
                               design(kThingTable[i].outline), 1);
    objects[i] = createSprite(this, getFormatedString("BedRoom_RoomObject_Object_Set_%d.png", i + 1),
                              design(kThingTable[i].home), 2);
    objects[i]->setRotation(kThingTable[i].angle);
    // The id given here is the index i, which is why the result of drag.pick can be used directly
    // on placed, objects and kThingTable.
    drag.add(objects[i], i);
  }

  schedule(&BedRoom_RoomObject1::randonShadowEffects, 2, 10000, 3);
  // Each pick takes the next number, so the thing picked last is drawn over the ones picked before
  // it.
  zCounter = 1000;
  // Squeezes the whole layer on the phone layout. Touches pass through toNodeSpace, which undoes
  // the squeeze, so the distances below stay in layer units.
  if (isIphone5) setScaleX(0.8f);
  frame.start(this);
  return true;
}

// --- listeners and timed one-liners ----------------------------------------------------------------

void BedRoom_RoomObject1::EnableTouch(float) { frame.input.touchOn(); }
void BedRoom_RoomObject1::EnabledKeyBack(float) { frame.input.keyOn(); }
void BedRoom_RoomObject1::setAudio(float) { frame.setAudio(); }
void BedRoom_RoomObject1::stopAppreaciation(float) { frame.praiseBusy = false; }
void BedRoom_RoomObject1::hideHandIndication(float) { frame.hint->HideHint(); }
void BedRoom_RoomObject1::setSFX(float) { eng::Audio::get().play("put sound.mp3"); }
// Reads pickedIndex when the timer fires, 0.4 s after a placement. Touch is off for a full second
// then, so no new pick can change the index in between. At z 1 the placed thing lies below those
// still waiting.
void BedRoom_RoomObject1::changeZOrder(float) { objects[pickedIndex]->setLocalZOrder(1); }
void BedRoom_RoomObject1::levelComplete(float) { frame.endLevel(2); }

void BedRoom_RoomObject1::appreaciation(bool right) {
  // A second event within 2 s is dropped rather than queued, so praise and correction do not talk
  // over each other.
  if (frame.praiseBusy) return;
  frame.praiseBusy = true;
  scheduleOnce(&BedRoom_RoomObject1::stopAppreaciation, 2.0f);
  auto& audio = eng::Audio::get();
  audio.stop(frame.voiceId);
  const uint32_t draw = eng::random32();
  // The divisors match the lengths of the two lists and must change with them: a draw of 10 gives
  // kRightLines[4] or kWrongLines[1].
  frame.voiceId = audio.play(right ? kRightLines[draw % 6] : kWrongLines[draw % 3]);
}

// --- the hint tick ---------------------------------------------------------------------------------

void BedRoom_RoomObject1::randonShadowEffects(float) {
  const int i = int(eng::random32() % 5);
  // A placed thing moves by itself, as its outline is hidden by then. An open one moves together
  // with its outline, and a hand shows the way for a second.
  if (placed[i]) {
    objects[i]->runAction(i == kPulsing ? pulseOnce() : rockOnce());
    return;
  }
  outlines[i]->runAction(i == kPulsing ? pulseOnce() : rockOnce());
  wiggle(i);
  Vec2 from = kThingTable[i].home;
  if (i == 3) from.x += kHintStartShift;
  frame.hintAlong(0, from, kThingTable[i].hint, 1);
  scheduleOnce(&BedRoom_RoomObject1::hideHandIndication, 1.0f);
}

void BedRoom_RoomObject1::wiggle(int i) {
  if (i == kPulsing) {
    objects[i]->runAction(pulseOnce());
    return;
  }
  // rotateTo goes to an absolute angle, so the thing ends at `then` after 1 s, whatever tilt it
  // had when the tick came.
  objects[i]->runAction(
      eng::sequence({eng::rotateTo(0.5, kThingTable[i].first), eng::rotateTo(0.5, kThingTable[i].then)}));
}

// --- touches ---------------------------------------------------------------------------------------

bool BedRoom_RoomObject1::onTouchesBegan(eng::Touch& touch) {
  touchPoint = toNodeSpace(touch.location);
  if (frame.press(touchPoint)) return false;
  if (!frame.input.carrier.busy()) pick(touch);
  return true;
}

void BedRoom_RoomObject1::pick(eng::Touch& touch) {
  // Placed things are filtered out during the search, and a negative result means that the finger
  // hit nothing that can be moved.
  const int i = drag.pick(touchPoint, [this](int id) { return !placed[id]; }, PickOrder::AsAdded,
                          Grip::Centre);
  if (i < 0) return;
  eng::Sprite* thing = objects[i];
  eng::Audio::get().play("Tap Button.mp3");
  thing->setLocalZOrder(zCounter++);
  thing->runAction(squashOnce());
  // Without this a tick during the drag would wiggle the held thing or bring the hand back.
  unschedule(&BedRoom_RoomObject1::randonShadowEffects);
  // The round hint marks the destination during the drag, while the moving hand is hidden.
  frame.hint->RoundHint(design(kThingTable[i].hint), 0.1f);
  frame.hint->HideHint();
  thing->setPosition(touchPoint);
  dragging = true;
  pickedIndex = i;
  fingerOffset = {kThingTable[i].lift.x * sx(), kThingTable[i].lift.y * sy()};
  // Only x changes sign: at scale 1 a lift of (10, 50) becomes a grip of (-10, 50).
  drag.setGrip({-fingerOffset.x, fingerOffset.y});
  // The fourth thing has a separate picture while held; sendHome puts the usual one back.
  if (i == 3) thing->setPicture(kHeldFourth);
  frame.input.carrier.take(touch);
}

void BedRoom_RoomObject1::onTouchesMoved(eng::Touch& touch) {
  touchPoint = toNodeSpace(touch.location);
  if (!dragging) return;
  frame.showButtons(false);
  drag.follow(touchPoint);
  const Vec2 held = objects[pickedIndex]->boundingBox().centre();
  const Vec2 target = outlines[pickedIndex]->boundingBox().centre();
  // Both differences must be within 20. Centres at (410, 300) and (391, 318) differ by 19 and 18
  // and snap; at x 412 the difference is 21 and the drag goes on.
  if (std::fabs(held.x - target.x) <= kSnap && std::fabs(held.y - target.y) <= kSnap)
    placeThing(pickedIndex);
}

void BedRoom_RoomObject1::placeThing(int i) {
  frame.hint->HideRoundHint();
  frame.showButtons(true);
  appreaciation(true);
  scheduleOnce(&BedRoom_RoomObject1::setSFX, 0.4f);
  // The finger is usually still down here. With the flag lowered, its further moves and its lift
  // are ignored.
  dragging = false;
  drag.release();
  frame.input.touchOff();
  scheduleOnce(&BedRoom_RoomObject1::EnableTouch, 1.0f);
  scheduleOnce(&BedRoom_RoomObject1::changeZOrder, 0.4f);
  objects[i]->runAction(
      eng::spawn({eng::rotateTo(0.5, 0), eng::moveTo(0.5, design(kThingTable[i].outline))}));
  // The outline stays until the thing has finished its 0.5 s glide onto it.
  outlines[i]->runAction(eng::sequence({eng::delay(0.5), eng::hide()}));
  // Set before the check below, which has to count this thing as well.
  placed[i] = true;
  schedule(&BedRoom_RoomObject1::randonShadowEffects, 2, 10000, 2);
  frame.hint->HideRoundHint();
  particalBedRoomRM_Obj->ResetParticle(false, design(kThingTable[i].hint), 0.5f, true);
  bool all = true;
  for (bool p : placed) all = all && p;
  // The right mark's sequence takes 1.8 s (0.5 + 0.2 + 0.2 + 0.2 + 0.7), so it is over before the
  // level ends.
  if (all) scheduleOnce(&BedRoom_RoomObject1::levelComplete, 2.0f);
  rightMark->setPosition(design(kThingTable[i].hint));
  rightMark->runAction(eng::sequence(
      {eng::delay(0.5), eng::scaleTo(0.2, 1.1f * sx(), 1.1f * sy()),
       eng::scaleTo(0.2, 0.6f * sx(), 0.6f * sy()),
       eng::ease(eng::Ease::BackOut, eng::scaleTo(0.2, sx(), sy())), eng::delay(0.7),
       eng::scaleTo(0, 0)}));
}

void BedRoom_RoomObject1::onTouchesEnded(eng::Touch& touch) {
  touchPoint = toNodeSpace(touch.location);
  if (dragging) sendHome(true);
}

// A cancel brings the thing home with no wrong-place test: no voice, no mark.
void BedRoom_RoomObject1::onTouchesCancelled(eng::Touch& touch) {
  touchPoint = toNodeSpace(touch.location);
  if (dragging) sendHome(false);
}

void BedRoom_RoomObject1::sendHome(bool wrongPlaceTest) {
  frame.showButtons(true);
  // Tested before returnHome, while the thing is still where the finger let it go.
  if (wrongPlaceTest) {
    for (int j = 0; j < kThings; ++j) {
      // Its own outline and the filled ones do not count as wrong places. A drop that meets no
      // other open outline goes home silently, and the break allows one mark even when several
      // outlines are met.
      if (j == pickedIndex || placed[j] ||
          !drag.dropsOn(outlines[j]->boundingBox(), DropTest::BoxMeetsBox))
        continue;
      appreaciation(false);
      // A previous run may still be shaking the mark and will have left it scaled up, so it is
      // stopped and set to 0 before it grows again.
      wrongMark->stopAllActions();
      wrongMark->setPosition(design(kThingTable[j].hint));
      wrongMark->setScale(0);
      // show() is needed because each run ends in hide(). The shaking lasts 0.6 s, and the growth
      // started below runs beside it for 0.5 s.
      wrongMark->runAction(eng::sequence(
          {eng::show(), eng::rotateTo(0.1, -15), eng::rotateTo(0.1, 15), eng::rotateTo(0.1, -15),
           eng::rotateTo(0.1, 15), eng::rotateTo(0.1, -15), eng::rotateTo(0.1, 15), eng::hide()}));
      wrongMark->runAction(eng::ease(eng::Ease::BackOut, eng::scaleTo(0.5, sx(), sy())));
      break;
    }
  }
  dragging = false;
  frame.showButtons(true);
  schedule(&BedRoom_RoomObject1::randonShadowEffects, 2, 10000, 2);
  frame.input.touchOff();
  // The same 0.5 s as returnHome, so the thing cannot be caught again in mid-flight.
  scheduleOnce(&BedRoom_RoomObject1::EnableTouch, 0.5f);
  drag.returnHome(0.5f);
  if (pickedIndex == 3) objects[pickedIndex]->setPicture(kFourth);
  frame.hint->HideRoundHint();
}
