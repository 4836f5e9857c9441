/*
 * Lets the child throw the cracked bulbs into the bin, fit new ones from the tray, then spray and
 * wipe the mirror, after which the floor scene is faded in. There is no step counter: a bulb's
 * opacity (kToMove or kDone) tells whether it is still to be handled and its user value which
 * finger holds it, while the tools have an active flag and a finger id. Touches take a bulb or
 * tool, moves drag it and test its target, and releases send it home. AllCrackedBulbRemoved runs
 * after each drop and decides when the tray comes and when the mirror stage starts. From there
 * sprayingDone, ChangeTool, wipingDone and ReplaceScene follow one another, two of them timed.
 */
#include "levels/tools/Phase3_BulbView.h"

#include <algorithm>

#include "bridge/GoogleAnalytics.h"
#include "bridge/demoClass.h"
#include "engine/actions/action.h"
#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/input/input.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/render/particles.h"
#include "engine/render/render_target.h"
#include "engine/render/sprite.h"
#include "engine/scene/transition.h"
#include "kit/DirtLayer.h"
#include "kit/Navigation.h"
#include "kit/RubSound.h"
#include "kit/SceneFrame.h"
#include "kit/SequenceActions.h"
#include "kit/StampWalk.h"
#include "kit/helpers.h"
#include "levels/tools/Floor_Cleaning.h"
#include "state/globals.h"

using eng::Vec2;
using tools::design;

namespace {

// 0-21 once round the rim, clockwise from the top (8 and 9 share (606, 371)); 22-107 cover the
// face inside it.
constexpr Vec2 kMirror[Phase3_BulbView::kMirrorPoints] = {
    {523, 655}, {570, 640}, {604, 614}, {632, 580}, {647, 531}, {652, 487}, {650, 438}, {633, 399},
    {606, 371}, {606, 371}, {567, 348}, {521, 326}, {460, 347}, {435, 375}, {408, 403}, {393, 436},
    {384, 477}, {391, 535}, {407, 576}, {437, 610}, {474, 625}, {526, 633}, {492, 362}, {512, 362},
    {472, 382}, {492, 382}, {512, 382}, {552, 382}, {572, 382}, {452, 402}, {472, 402}, {512, 402},
    {532, 402}, {552, 402}, {592, 402}, {432, 422}, {452, 422}, {492, 422}, {512, 422}, {532, 422},
    {572, 422}, {592, 422}, {432, 442}, {452, 442}, {492, 442}, {512, 442}, {532, 442}, {572, 442},
    {592, 442}, {612, 442}, {452, 462}, {472, 462}, {492, 462}, {512, 462}, {552, 462}, {572, 462},
    {592, 462}, {412, 482}, {432, 482}, {452, 482}, {492, 482}, {512, 482}, {532, 482}, {572, 482},
    {592, 482}, {612, 482}, {412, 502}, {452, 502}, {472, 502}, {492, 502}, {532, 502}, {552, 502},
    {572, 502}, {612, 502}, {432, 522}, {452, 522}, {492, 522}, {512, 522}, {532, 522}, {552, 522},
    {592, 522}, {612, 522}, {432, 542}, {472, 542}, {492, 542}, {512, 542}, {552, 542}, {572, 542},
    {592, 542}, {612, 542}, {452, 562}, {472, 562}, {492, 562}, {532, 562}, {552, 562}, {572, 562},
    {452, 582}, {472, 582}, {492, 582}, {532, 582}, {552, 582}, {572, 582}, {592, 582}, {492, 602},
    {512, 602}, {532, 602}, {572, 602}, {512, 622},
};

constexpr Vec2 kHitPark{10000, 100000};   // where a counted checkpoint goes
constexpr Vec2 kWaiting{10000, 10000};
// Added to the finger's place in layer space at each move, so the picture stays visible above the
// finger; the target tests use the lifted box, not the finger.
constexpr Vec2 kBulbLift{0, 100};         // a held bulb or tool rides 100 above the finger
// Passed through design() before use, then added to the bottle's place, so that the stamp erases
// at the nozzle and not under the bottle.
constexpr Vec2 kSprayOffset{-150, 60};    // the nozzle
constexpr Vec2 kBottleRest{813, 348};
constexpr Vec2 kTowelRest{813, 650};
// Higher than the towel's 50, the highest z this scene gives its own pictures and tools.
constexpr int kButtonZ = 100;

// Takes the array by reference with its size in the type: as a plain pointer it would lose its
// length and std::begin and std::end would not compile.
template <class Test>
bool any(eng::Sprite* const (&bulbs)[Phase3_BulbView::kBulbs], Test test) {
  return std::any_of(std::begin(bulbs), std::end(bulbs), test);
}

}  // namespace

// The span views a constexpr array of static storage, so callers may keep it without owning
// anything.
std::span<const Vec2> Phase3_BulbView::mirrorPoints() { return kMirror; }

// The bulbs line up leftwards from 900: with sx() at 1, bulbs 0, 1 and 2 rest at x 900, 837.5 and
// 775. The 62.5 step itself is not scaled.
Vec2 Phase3_BulbView::trayRest(int i) { return {900 * sx() - 62.5f * float(i), 282 * sy()}; }

// --- build ---------------------------------------------------------------------------------------

eng::Scene* Phase3_BulbView::scene() { return sceneWith<Phase3_BulbView>(); }

Phase3_BulbView* Phase3_BulbView::create() { return eng::makeObject<Phase3_BulbView>(); }

// Builds the pictures of all stages at once; later stages wait off screen, hidden or mirrored, and
// are brought in by actions. Touches and keys stay off for the first second.
bool Phase3_BulbView::init() {
  if (!eng::Layer::init()) return false;

  reportScreen("Phase3_BulbView");
  demoClass::ZorbPromotion_ShowHomeScreenPopup(false);
  demoClass::ZorbPromotion_HideMoreButton();
  // An odd random number picks the first voice, an even one the second.
  eng::Audio::get().play(eng::random32() % 2 ? "SOME BULBS ARE NOT WORKING LET'S CHANGE THEM .mp3"
                                            : "LET'S THROW UNWANTED BULBS IN THE BIN .mp3");

  background = createSprite(this, "Ph3_Bg.png", eng::Director::get().windowCentre(), 0);
  eraserStamp = makeEraserStamp(this, "P6_brush.png", 1, -1);
  eraserStamp->setPosition(-100, 512);
  eraserStamp->setScale(0.25f * sx(), 0.25f * sy());
  // Three mirror faces stand side by side; the middle one, index 1, is the one that gets dirty and
  // is cleaned.
  const float mirrorX[3] = {-119, 518, 1177};
  for (int i = 0; i < 3; ++i)
    mirrorCenters[i] = createSprite(this, "Ph3_MirrorCenter.png", design(mirrorX[i], 495), 1);
  mirrorDust = createSprite(this, "Ph3_MirrorDust.png", design(520, 488), 2);
  mirrorWater = createSprite(this, "Ph3_MirrorWater.png", design(515, 490), 3);
  // The dusty mirror over the wet look, which stays beneath until it is sprayed clear.
  dirtLayer = makeDirtLayer(this, 4);
  // The face goes in before the dust, so the dust lies on top in the drawn copy. The stamp erases
  // both together and uncovers mirrorWater at z 3.
  drawOnce(dirtLayer, {mirrorCenters[1], mirrorDust});

  for (int i = 0; i < kBulbs; ++i) {
    const Vec2 socket = design(kSockets[i].x, kSockets[i].y);
    socketBulbs[i] = createSprite(this, "Ph3_Bulb.png", socket, 4);
    holders[i] = createSprite(this, "Ph3_Holder.png", socket, 4);
    // Each cracked bulb is a pair: this sprite carries the state (opacity, holder, running
    // actions) and the picked one is its look while held. Both are moved together, so they must
    // keep the same index.
    crackedBulbs[i] = createSprite(this, "Ph3_Cracked.png", socket, 10);
    pickedBulbs[i] = createSprite(this, "Ph3_Cracked_Picked.png", socket, 10);
    pickedBulbs[i]->setVisible(false);
  }
  for (int i = 0; i < kBulbs; ++i) {
    const Vec2 socket = design(kSockets[i].x, kSockets[i].y);
    // Read back from the sprite and kept for good: a released bulb returns here, and a new bulb is
    // sent here when it meets the socket's ring.
    homePositions[i] = crackedBulbs[i]->position();
    crackedBulbs[i]->setUserValue(kNoFinger);
    trayBulbs[i] = createSprite(this, "Ph3_TrayBulb.png", trayRest(i), 22);
    trayBulbs[i]->setUserValue(kNoFinger);
    bulbRings[i] = createSprite(this, tools::kRingPicture, socket, 22);
    bulbRings[i]->runAction(tools::ringPulse());
    socketRings[i] = createSprite(this, tools::kRingPicture, socket, 22);
    socketRings[i]->setOpacity(0);
    socketRings[i]->setScale(0.9f * s());
    socketRings[i]->runAction(tools::ringPulse());
    // Hidden until a new bulb is taken from the tray, and hidden again at the end of any touch.
    socketRings[i]->setVisible(false);
    // Off screen until the tray slides in.
    trayBulbs[i]->setPositionX(trayBulbs[i]->position().x + float(512 + 3 * I5_Width));
  }

  bin = createSprite(this, "Ph3_Closed.png", design(840, 20), 10);
  // Anchored at the bottom centre, so the position is the bin's foot.
  bin->setAnchorPoint({0.5f, 0});
  // The front lies at z 12 and the bin at z 10. A thrown bulb drops from 15 to 11, between the
  // two, so it seems to fall inside.
  binFront = createSprite(this, "Ph3_Front.png", design(840, 20), 12);
  binFront->setAnchorPoint({0.5f, 0});
  binFront->setVisible(false);
  // More than a marker: its box is the target a cracked bulb must meet to be thrown away.
  binRing = createSprite(this, tools::kRingPicture, Vec2(842 * sx(), 150 * sy() + 20), 13);
  binRing->setOpacity(0);
  binRing->setScale(0.9f * s());
  binRing->runAction(tools::ringPulse());
  binRing->setVisible(false);
  // Starts 512 to the right of its place; AllCrackedBulbRemoved slides it back by the same 512.
  // Its visibility also records that this has happened.
  tray = createSprite(this, "Ph3_Tray.png", Vec2(767 * sx() + 512 + edgeShift(), 190 * sy()), 20);
  tray->setAnchorPoint({0.5f, 0});
  tray->setVisible(false);

  spray = tools::addSprayBottle(this, design(780, 415), 9);
  // The negative x scale is a lock as well as a look: onTouchesBegan takes the bottle only when
  // scaleX() is above 0.
  spray.bottle->setScale(-0.6f * sx(), 0.6f * sy());   // mirrored until the mirror stage
  spray.water->setVisible(false);
  // Waits 500 to the right of its place, the distance ChangeTool moves it back.
  towel = createSprite(this, "P3_towel.png", Vec2(813 * sx() + 500, 650 * sy()), 50);
  towel->setScale(0.5f);

  Vec2 mirror[kMirrorPoints];
  for (int i = 0; i < kMirrorPoints; ++i) mirror[i] = design(kMirror[i].x, kMirror[i].y);
  checkpoints.build(this, "RtHiddenPoint.png", mirror, kMirrorPoints, 1.0f, 800);
  setPoint();

  navigation = tools::addButtons(this, kButtonZ);

  // Squeezes the whole layer in width, buttons included. Touches are turned into layer space
  // before any box is tested, so the tests hold with either scale.
  setScaleX(isIphone5 ? 0.8f : 1.0f);

  input.install(this);
  scheduleOnce(&Phase3_BulbView::EnableTouch, 1.0f);
  scheduleOnce(&Phase3_BulbView::EnabledKeyBack, 1.0f);
  return true;
}

// A press stops every effect, but a loop started afterwards, or one the teardown cuts short,
// would play on: whatever still loops stops with the scene.
void Phase3_BulbView::onExit() {
  eng::Layer::onExit();
  voices.stopAll();
  eng::Audio::get().stop(sprayLoopId);
}

// Lays all the checkpoints out again and restarts the count. It runs before the spray and again
// before the towel; without the second run the counted points would still be parked and the count
// would start beyond the spray's limit.
void Phase3_BulbView::setPoint() {
  Vec2 places[kMirrorPoints];
  for (int i = 0; i < kMirrorPoints; ++i) places[i] = design(kMirror[i].x, kMirror[i].y);
  checkpoints.layOut(places, kMirrorPoints, kWaiting);
  checkpointCount = kMirrorPoints;
  hitCount = 0;
}

// --- listeners -----------------------------------------------------------------------------------

void Phase3_BulbView::EnableTouch(float) { input.touchOn(); }
void Phase3_BulbView::EnabledKeyBack(float) { input.keyOn(); }
void Phase3_BulbView::onKeyReleased(int) {}   // the back key has no effect here

void Phase3_BulbView::PlayParticleEffect(eng::Node* node) {
  particle = tools::toolBurst(this, node->position());
}

// --- touches -------------------------------------------------------------------------------------

bool Phase3_BulbView::onTouchesBegan(eng::Touch& touch) {
  touchLocation = toNodeSpace(touch.location);
  // Buttons come first, so a press on one cannot also pick up a tool or a bulb lying beneath it.
  if (tools::pressButton(this, input, touchLocation, navigation)) return false;
  if (touch.id == kNoFinger) return false;   // that id marks a bulb nobody holds
  eng::Sprite* bottle = spray.bottle;
  // The running-action test keeps a bottle that is still gliding home from being caught halfway.
  if (!sprayActive && bottle->boundingBox().contains(touchLocation) &&
      bottle->runningActionCount() == 0 && bottle->scaleX() > 0) {
    sprayActive = true;
    // Moves of other fingers are compared with this id and leave the bottle alone.
    sprayTouchId = touch.id;
    // Above the tray (20) and its bulbs (22) while held; the release puts it back at 9.
    bottle->setLocalZOrder(25);
    pickEnding();
    return true;
  }
  if (!towelActive && towel->boundingBox().contains(touchLocation) &&
      towel->runningActionCount() == 0) {
    towelActive = true;
    towelTouchId = touch.id;
    pickEnding();
    return true;
  }
  takeBulbs(touch);
  return true;
}

// A bulb at 255 that runs no action is taken, also from another finger; the loop goes on after
// a take.
bool Phase3_BulbView::takeBulbs(const eng::Touch& touch) {
  bool took = false;
  for (int i = 0; i < kBulbs; ++i) {
    eng::Sprite* cracked = crackedBulbs[i];
    eng::Sprite* picked = pickedBulbs[i];
    // Either picture of the pair may be touched, since one of them is hidden at any time after the
    // start and the box test does not ask for visibility.
    const bool hit = cracked->boundingBox().contains(touchLocation) ||
                     picked->boundingBox().contains(touchLocation);
    if (hit && cracked->runningActionCount() == 0 && cracked->opacity() == kToMove) {
      // Overwrites a former holder, whose moves and release then no longer match this bulb.
      cracked->setUserValue(touch.id);
      // Cuts off an earlier lid sound, so that quick picks do not pile up.
      eng::Audio::get().stop(binSoundId);
      binSoundId = eng::Audio::get().play("dust bin open.mp3");
      eng::log("Phase3_BulbView", eng::LogPriority::Debug, "tb open");
      // Cancels a closing still under way from closeBin; otherwise the lid would shut while this
      // bulb is in the hand. The front's waiting hide is cancelled for the same reason.
      bin->stopAllActions();
      bin->setPicture("Ph3_Open.png");
      binFront->stopAllActions();
      binFront->setVisible(true);
      binRing->setVisible(true);
      // Over the bin and its front (10 and 12) while carried.
      cracked->setLocalZOrder(15);
      picked->setLocalZOrder(15);
      cracked->setVisible(false);
      picked->setVisible(true);
      bulbRings[i]->setVisible(false);
      pickEnding();
      took = true;
      // A touch that took the cracked bulb does not also test the tray bulb of the same index.
      continue;
    }
    eng::Sprite* fresh = trayBulbs[i];
    if (fresh->boundingBox().contains(touchLocation) && fresh->runningActionCount() == 0 &&
        fresh->opacity() == kToMove) {
      fresh->setUserValue(touch.id);
      fresh->setLocalZOrder(25);
      // The rings of filled sockets are shown too, but they stand at kParkedPlace and so mark
      // nothing.
      for (eng::Sprite* ring : socketRings) ring->setVisible(true);
      pickEnding();
      took = true;
    }
  }
  return took;
}

// Shared end of every pick. The buttons hide while something is held, so each way of letting go or
// finishing has to show them again.
void Phase3_BulbView::pickEnding() {
  eng::Audio::get().play("Tap Button.mp3");
  tools::showButtons(navigation, false);
}

void Phase3_BulbView::onTouchesMoved(eng::Touch& touch) {
  touchLocation = toNodeSpace(touch.location);
  if (sprayActive && touch.id == sprayTouchId) {
    spray.bottle->setPosition(touchLocation + kBulbLift);
    // True means the stage has just ended and its dirt layer is gone, so nothing more is done with
    // this event.
    if (sprayStroke(touch)) return;
  } else if (towelActive && touch.id == towelTouchId) {
    towel->setPosition(touchLocation + kBulbLift);
    if (towelStroke(touch)) return;
  }
  // Runs through all the bulbs because one touch can take several that overlap; each of them
  // follows the finger.
  for (int i = 0; i < kBulbs; ++i) {
    if (crackedBulbs[i]->userValue() == touch.id && dragCrackedBulb(i, touch)) return;
    if (trayBulbs[i]->userValue() == touch.id && dragTrayBulb(i)) return;
  }
}

// True when the event is handled to its end (the bin closed behind the last held bulb).
bool Phase3_BulbView::dragCrackedBulb(int i, const eng::Touch& touch) {
  eng::Sprite* cracked = crackedBulbs[i];
  eng::Sprite* picked = pickedBulbs[i];
  cracked->setPosition(touchLocation + kBulbLift);
  picked->setPosition(touchLocation + kBulbLift);
  // The ring's box counts while hidden, and it pulses.
  if (picked->boundingBox().intersects(binRing->boundingBox())) {
    // From here the bulb can be neither taken again nor sent home by a release, and
    // AllCrackedBulbRemoved no longer counts it as waiting. This is set before the fall, not after
    // it.
    cracked->setOpacity(kDone);
    cracked->setUserValue(kNoFinger);
    // The pulse is stopped first, or it could go on scaling the ring that is set to nothing here.
    bulbRings[i]->stopAllActions();
    bulbRings[i]->setScale(0);
    // Both pictures jump into the bin, drop behind its front and hide.
    const Vec2 into = binRing->position();
    const float height = 150 * sy();
    const Vec2 down(0, -100 * sy());
    // The jump takes 0.5 s and the drop 0.2 s, so the check for the last bulb comes 0.7 s after
    // the bin was met, once this sprite is hidden.
    cracked->runAction(eng::sequence(
        {eng::jumpTo(0.5, into, height, 1), ZorderChangeAction::create(11), eng::moveBy(0.2, down),
         eng::hide(), eng::call([this] { PlayParticleEffect(binRing); }),
         eng::call([this] { AllCrackedBulbRemoved(); }), voices.make("Bulb Put In Bin.mp3", 1.02f)}));
    picked->runAction(eng::sequence({eng::jumpTo(0.5, into, height, 1), ZorderChangeAction::create(11),
                                     eng::moveBy(0.2, down), eng::hide()}));
    tools::showButtons(navigation, true);
  }
  // Counted after the drop above. If two bulbs were held and one went in, the count is kBulbs - 1
  // and the bin stays open for the other; it closes when the last held one goes in.
  unheldBulbCount = int(std::count_if(std::begin(crackedBulbs), std::end(crackedBulbs),
                                      [](eng::Sprite* b) { return b->userValue() == kNoFinger; }));
  if (unheldBulbCount == kBulbs) {
    closeBin();
    return true;
  }
  return false;
}

// True when the bulb went into a free socket (the first, in socket order, whose ring it meets).
bool Phase3_BulbView::dragTrayBulb(int i) {
  eng::Sprite* fresh = trayBulbs[i];
  fresh->setPosition(touchLocation + kBulbLift);
  for (int k = 0; k < kBulbs; ++k) {
    eng::Sprite* ring = socketRings[k];
    // A ring at the parked x belongs to a filled socket. The rings' boxes are tested whether or
    // not they are shown.
    if (ring->position().x == kParkedPlace.x ||
        !ring->boundingBox().intersects(fresh->boundingBox()))
      continue;
    // Marked done at once, so the release of this finger does not send the bulb back to the tray.
    fresh->setOpacity(kDone);
    fresh->setUserValue(kNoFinger);
    // Fills the socket before the bulb has arrived, so a second bulb dragged here in the meantime
    // finds it taken.
    ring->setPosition(kParkedPlace);
    // Bulbs dropped into the bin less than 0.7 s apart were still falling when the tray came,
    // so not every cracked bulb was put back then: the socket's own sprite goes home now (its
    // fall has long ended), and the new bulb goes into the socket, not into the bin.
    crackedBulbs[k]->setPosition(homePositions[k]);
    // The tray sprite only flies in and vanishes; what stays in the socket is the cracked bulb's
    // sprite with a new picture. So k, the socket, and i, the tray bulb, may differ.
    fresh->runAction(eng::sequence({eng::moveTo(0.2, homePositions[k]), eng::delay(0.1),
                                    eng::hide(), eng::call([this] { AllCrackedBulbRemoved(); }),
                                    eng::call([this, fresh] { PlayParticleEffect(fresh); })}));
    crackedBulbs[k]->runAction(eng::sequence(
        {ImageChangeAction::create("Ph3_New.png", 0.2f), eng::show(),
         eng::call([] { eng::Audio::get().play("put sound.mp3"); })}));
    tools::showButtons(navigation, true);
    return true;
  }
  return false;
}

void Phase3_BulbView::onTouchesEnded(eng::Touch& touch) {
  touchLocation = toNodeSpace(touch.location);
  // Whichever finger ends, a held tool goes home.
  if (sprayActive) {
    sprayActive = false;
    sprayTouchId = kNoFinger;
    // While this glide runs, the bottle cannot be picked up again.
    spray.bottle->runAction(eng::moveTo(0.5, design(kBottleRest.x, kBottleRest.y)));
    spray.bottle->setLocalZOrder(9);
    tools::showButtons(navigation, true);
  }
  if (towelActive) {
    towelActive = false;
    towelTouchId = kNoFinger;
    towel->runAction(eng::moveTo(0.5, design(kTowelRest.x, kTowelRest.y)));
    tools::showButtons(navigation, true);
  }
  unheldBulbCount = 0;
  for (int i = 0; i < kBulbs; ++i) {
    eng::Sprite* cracked = crackedBulbs[i];
    // Read before it is cleared below, so a bulb released by this very touch still counts as held.
    // With a single bulb in hand the count ends at kBulbs - 1 and the bin closes.
    const int holder = cracked->userValue();
    if (holder == touch.id && cracked->opacity() == kToMove) {
      cracked->setUserValue(kNoFinger);
      eng::Sprite* ring = bulbRings[i];
      // The cracked sprite travels hidden beside the picked one; after the same 0.5 s one shows
      // and the other hides, so the swap happens in the socket.
      cracked->runAction(eng::sequence({eng::moveTo(0.5, homePositions[i]), eng::show(),
                                        eng::call([ring] { ring->setVisible(true); })}));
      pickedBulbs[i]->runAction(eng::sequence({eng::moveTo(0.5, homePositions[i]), eng::hide()}));
      tools::showButtons(navigation, true);
    }
    if (holder == kNoFinger) ++unheldBulbCount;
    eng::Sprite* fresh = trayBulbs[i];
    if (fresh->userValue() == touch.id && fresh->opacity() == kToMove) {
      fresh->setUserValue(kNoFinger);
      fresh->runAction(eng::moveTo(0.5, trayRest(i)));
      tools::showButtons(navigation, true);
    }
  }
  for (eng::Sprite* ring : socketRings) ring->setVisible(false);
  // Exactly one cracked bulb was held as this touch ended: this one's, or another finger's.
  if (unheldBulbCount == kBulbs - 1) closeBin();
}

// --- the bulbs -----------------------------------------------------------------------------------

void Phase3_BulbView::closeBin() {
  // Run as an action so that a new pick can cancel it. The lid and the front are both given 1.0,
  // which keeps them in step.
  bin->runAction(ImageChangeAction::create("Ph3_Closed.png", 1.0f));
  tools::showButtons(navigation, true);
  binFront->stopAllActions();
  eng::Audio::get().stop(binSoundId);
  binFront->runAction(eng::sequence({eng::delay(1.0), eng::hide(), eng::call([this] {
    binSoundId = eng::Audio::get().play("dust bin open.mp3");
  })}));
  binRing->setVisible(false);
}

// Called at the end of each throw and each fitting. As long as a tray bulb is left, it either
// waits for the remaining cracked bulbs or brings the tray once; with none left it starts the
// mirror stage.
void Phase3_BulbView::AllCrackedBulbRemoved() {
  auto atToMove = [](eng::Sprite* b) { return b->opacity() == kToMove; };
  if (any(trayBulbs, atToMove)) {
    if (any(crackedBulbs, atToMove) || tray->isVisible()) return;
    // The fifth cracked bulb is in: the bin goes, the tray of new bulbs slides in.
    for (eng::Sprite* b : {bin, binFront})
      b->runAction(eng::sequence({eng::delay(0.8), eng::moveBy(1.0, Vec2(0, -1000))}));
    // Set at once rather than after the slide, so a later call in this stage returns above instead
    // of sliding everything a second time.
    tray->setVisible(true);
    tray->runAction(eng::sequence({eng::delay(1.0), eng::moveBy(1.0, Vec2(-512, 0)),
                                   voices.make("ATTACH THE NEW 1 .mp3", 1.51f)}));
    // Same delay, time and distance as the tray, so the bulbs seem to lie on it.
    for (eng::Sprite* fresh : trayBulbs)
      fresh->runAction(eng::sequence({eng::delay(1.0), eng::moveBy(1.0, Vec2(-512, 0))}));
    for (int i = 0; i < kBulbs; ++i)
      if (!crackedBulbs[i]->isVisible()) crackedBulbs[i]->setPosition(homePositions[i]);
    return;
  }
  // Two bulbs fitted in quick succession are both marked done before either arrives, so both calls
  // can get this far; the flag lets the first through.
  if (!mirrorStageStarted) startMirrorStage();
}

void Phase3_BulbView::startMirrorStage() {
  mirrorStageStarted = true;
  for (int n = 0; n < 5; ++n) tray->runAction(eng::moveBy(0.5, Vec2(512, 0)));
  for (eng::Sprite* bulb : crackedBulbs) {
    // Fading and changing the picture are separate actions that run side by side: the bulbs
    // brighten over 2.48 s and are given the plain bulb picture after 1 s.
    bulb->setOpacity(150);
    bulb->runAction(eng::fadeTo(2.48, kDone));
    bulb->runAction(eng::sequence({eng::delay(1.0), ImageChangeAction::create("Ph3_Bulb.png")}));
  }
  eng::Audio::get().play("Bulb Glowing.mp3");
  eng::Audio::get().play("IT'S TIME TO CLEAN THE MIRROR .mp3");
  // The loop plays through the whole spray stage, held bottle or not. Its id is kept because
  // sprayingDone and onExit stop it by that id.
  sprayLoopId = eng::Audio::get().play("spray new.mp3", true);
  // Turning the scale positive unlocks the bottle; it can be taken once the glide below has ended.
  spray.bottle->setScaleX(0.6f * sx());
  spray.bottle->setRotation(-30);
  spray.bottle->runAction(eng::moveTo(0.5, design(kBottleRest.x, kBottleRest.y)));
  spray.water->setVisible(true);
  tools::startSprayMotion(spray);
}

// --- the mirror ----------------------------------------------------------------------------------

// The stamp walks from the tool by the finger's step (layer-space tool, view-space step); a copy
// of the stamp and then the stamp itself erase at each step, and the erase shows at once.
int Phase3_BulbView::stroke(eng::Sprite* tool, Vec2 offset, const eng::Touch& touch) {
  // The tool has already been moved, so the walk runs back along the finger's step. With the tool
  // at (400, 300) and the finger gone 10 to the right, it goes from (400, 300) to (390, 300), plus
  // the offset.
  const Vec2 from = tool->position();
  walkStamp(dirtLayer, eraserStamp, from, from + (touch.previousLocation - touch.location),
            {StampWalkOrder::ForwardSkippingShortMoves, offset, true,
             StampDraw::FreshCopyThenStamp});
  // Each checkpoint met is parked far away, so rubbing one spot again adds nothing and the child
  // has to cover the mirror.
  return checkpoints.countAndPark(eraserStamp->boundingBox(), kHitPark, [this, tool](size_t) {
    ++hitCount;
    // The spray has its own loop, so the rubbing sound belongs to the towel alone.
    if (tool == towel) rubWhenIdle(background, 0.7f, "Mirror Clean with towel.mp3");
  });
}

bool Phase3_BulbView::sprayStroke(const eng::Touch& touch) {
  stroke(spray.bottle, design(kSprayOffset.x, kSprayOffset.y), touch);
  // The limit itself is not enough: the stage ends at the first stroke that brings the count above
  // it.
  if (hitCount <= kSprayedOver) return false;
  sprayingDone();
  return true;
}

bool Phase3_BulbView::towelStroke(const eng::Touch& touch) {
  // No offset: the towel wipes where its own position is.
  stroke(towel, {}, touch);
  if (hitCount <= kWipedOver) return false;
  wipingDone();
  return true;
}

void Phase3_BulbView::sprayingDone() {
  // Cleared first, so the coming release does not send the bottle to its resting place against the
  // move below.
  sprayActive = false;
  dirtLayer->removeFromParent();   // the wet mirror shows
  dirtLayer = nullptr;
  tools::showButtons(navigation, true);
  // Touches stay off until the towel has arrived, because strokes need a dirt layer and there is
  // none until ChangeTool makes one.
  input.touchOff();
  eng::Sprite* bottle = spray.bottle;
  // Ends a glide or other move of the bottle before its last one starts; the water and back
  // pictures are stopped in the same way.
  bottle->stopAllActions();
  spray.water->setVisible(false);
  spray.water->stopAllActions();
  spray.back->stopAllActions();
  spray.back->setRotation(0);
  bottle->setRotation(0);
  bottle->setLocalZOrder(9);
  // Mirrors the bottle again on arrival, which locks it for the rest of the scene.
  bottle->runAction(eng::sequence({eng::moveTo(1.0, Vec2(780, 415)),
                                   eng::call([bottle] { bottle->setScale(-0.6f, 0.6f); })}));
  sprayTouchId = kNoFinger;
  eng::Audio::get().stop(sprayLoopId);
  scheduleOnce(&Phase3_BulbView::ChangeTool, 2.0f);
}

// Sets up the wiping: a new dirt layer holding the wet, dusty face, fresh checkpoints, and the
// towel brought in.
void Phase3_BulbView::ChangeTool(float) {
  dirtLayer = makeDirtLayer(this, 4);
  // Drawing skips hidden pictures: the wet look is shown, drawn and hidden again, so that
  // wiping uncovers the clean face alone.
  mirrorDust->setVisible(true);
  mirrorWater->setVisible(true);
  drawOnce(dirtLayer, {mirrorCenters[1], mirrorDust, mirrorWater});
  mirrorDust->setVisible(false);
  mirrorWater->setVisible(false);
  eng::Audio::get().play("NOW CLEAN IT .mp3");
  setPoint();
  // Touches come back when the slide is over, so the towel cannot be caught on its way in.
  towel->runAction(eng::sequence({eng::moveBy(0.5, Vec2(-500, 0)), eng::call([this] {
                                    input.touchOn();
                                  })}));
}

// Shows the clean face by dropping the dirt layer and leaves touches off, so nothing can be picked
// up before the scene changes.
void Phase3_BulbView::wipingDone() {
  towelActive = false;
  dirtLayer->removeFromParent();
  dirtLayer = nullptr;
  input.touchOff();
  towel->stopAllActions();
  towel->runAction(eng::moveBy(2.0, Vec2(1024, 0)));
  towelTouchId = kNoFinger;
  // The change starts at 1.7 s, while the towel's 2 s slide is still running, so the two overlap.
  scheduleOnce(&Phase3_BulbView::ReplaceScene, 1.7f);
  eng::Audio::get().play("IT LOOKS SO SHINY .mp3");
  tools::showButtons(navigation, true);
}

void Phase3_BulbView::ReplaceScene(float) {
  eng::Director::get().replaceScene(eng::FadeTransition::create(1.0, Floor_Cleaning::scene()));
}
