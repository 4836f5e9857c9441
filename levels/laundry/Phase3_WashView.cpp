/*
 * Runs a laundry scene in which thirteen clothes are dragged from a pile into two baskets, and the
 * colour load is then put through a washing machine. Three fields steer it: selectedCloth names
 * the dragged cloth (0 for none), basketDrag is 1 while the load is carried, and machineStep says
 * which tap the machine accepts. Most steps set voiceStep and schedule PlayVocal, which speaks the
 * next instruction and moves machineStep on, so the player's progress is tied to the voice timers.
 * Touch is switched off during transitions and comes back through EnableTouch. When the machine is
 * stopped, the arrow to the drying scene pulses.
 */
#include "levels/laundry/Phase3_WashView.h"

#include "bridge/GoogleAnalytics.h"
#include "bridge/demoClass.h"
#include "engine/actions/action.h"
#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/input/input.h"
#include "engine/platform/random.h"
#include "engine/render/sprite.h"
#include "kit/HintAnimation.h"
#include "kit/Navigation.h"
#include "kit/ParticleSetup.h"
#include "kit/SceneFrame.h"
#include "kit/helpers.h"
#include "levels/laundry/Phase3_DryCloth.h"
#include "state/globals.h"

using eng::Vec2;
using laundry::design;

ParticleSetup* particalwash = nullptr;

namespace {

// The pile: cloth n lies at (x, y + 20), the 20 not scaled.
constexpr Vec2 kPile[Phase3_WashView::kClothes] = {
    {859, 175}, {759, 195}, {818, 188}, {754, 192}, {792, 187}, {795, 169}, {792, 155},
    {810, 170}, {805, 161}, {811, 170}, {862, 150}, {738, 195}, {753, 148}};

// Odd numbers go to the colour basket, even ones to the white basket: the marker a cloth must
// meet and the ring shown over the basket while it is dragged.
constexpr Vec2 kColourMarker{454, 143}, kWhiteMarker{165, 143};
constexpr Vec2 kColourRing{443, 134}, kWhiteRing{172, 128};

// One basket picture with its design point and its z order; the z decides whether clothes and load
// are drawn under or over it.
struct BasketPart {
  Vec2 at;
  int z;
};
// Two pictures share each basket's place. A sorted cloth gets z 2, so it is drawn under the second
// picture, which has z 6 for colour and z 4 for white. Keep those above 2 or the clothes will lie
// in front of the basket.
constexpr BasketPart kBaskets[4] = {
    {{442, 150}, 2}, {{442, 150}, 6}, {{173, 146}, 2}, {{173, 146}, 4}};

// The machine's places for the hints and the load.
constexpr Vec2 kLoadRest{444, 143};  // the colour basket's load, hidden until tapped
constexpr Vec2 kDoorRing{302, 342};  // the closed door
constexpr Vec2 kLoadRing{303, 344};  // the drop target in the open door
constexpr Vec2 kOpenDoorRing{175, 341};
constexpr Vec2 kSwitchRing{242, 481};
constexpr Vec2 kGlideFrom{440, 152}, kGlideTo{301, 352};  // from the basket into the door

constexpr const char* kPraise[3] = {"GOOD .mp3", "WELL DONE .mp3", "SUPERB .mp3"};
constexpr const char* kWrongVoices[4] = {"PUT THEM IN THE CORRECTBIN .mp3",
                                         "A AA THAT'S WRONG .mp3", "NO IT WILL NOT GO HERER .mp3",
                                         "THAT'S A WRONG BIN .mp3"};
constexpr const char* kOnOff = "Washing machine on_off button.mp3";

const laundry::Presses kPresses{&laundry::levelSquash, &laundry::parkedSwell, true};

void play(const char* file) { eng::Audio::get().play(file); }

}  // namespace

// --- build ---------------------------------------------------------------------------------------

eng::Scene* Phase3_WashView::scene() { return sceneWith<Phase3_WashView>(); }

Phase3_WashView* Phase3_WashView::create() { return eng::makeObject<Phase3_WashView>(); }

Phase3_WashView::~Phase3_WashView() {
  // The global is cleared only if it still points to this scene's child. Another instance may have
  // stored its own ParticleSetup there in the meantime, and that pointer must survive this
  // destructor.
  if (particalwash && particalwash->parent() == this) particalwash = nullptr;
}

bool Phase3_WashView::init() {
  if (!eng::Layer::init()) return false;
  reportScreen("Phase3_WashView");
  demoClass::ZorbPromotion_ShowHomeScreenPopup(false);
  demoClass::ZorbPromotion_HideMoreButton();

  isDishWash = false;
  // Mutes praise and wrong-bin voices alike while the opening instructions play: the first voice
  // comes at 1.0 s, the second at 1.0 + 2.2 = 3.2 s, and the mute ends at 5.5 s.
  praiseMuted = true;
  scheduleOnce(&Phase3_WashView::stopAppreacation, 5.5f);

  particalwash = ParticleSetup::create();
  addChild(particalwash, 10000);
  hintLayer = HintAnimation::create();
  addChild(hintLayer, 15);

  scheduleOnce(&Phase3_WashView::StartingVocal, 1.0f);

  buttons = laundry::addButtons(this, Vec2(50 - edgeShift(), 720), 1);
  buildScenery();
  machinePart = laundry::addMachine(this, false);
  for (int i = 0; i < 4; ++i) {
    basket[i] =
        createSprite(this, getFormatedString("p3_wash_Basket_%d.png", i + 1), kParkedPlace, 0);
    basket[i]->setLocalZOrder(kBaskets[i].z);
    basket[i]->setPosition(design(kBaskets[i].at.x, kBaskets[i].at.y));
  }
  buildClothes();

  rightMark = createSprite(this, "BadRoom_right.png", kParkedPlace, 50);
  rightMark->setScale(0, sy());
  wrongMark = createSprite(this, "BadRoom_wrong.png", kParkedPlace, 50);
  wrongMark->setScale(0);
  pointerHand = laundry::addPointerHand(this, design(883, 256), design(901, 280), 55);
  subNextButton =
      createSprite(this, kSubNextButtonPicture, Vec2(980 * sx() + I5_Width, 630 * sy()), 50);
  subNextButton->setScale(s());
  basketLoad = createSprite(this, "p3_wash_Machinecloth1.png", design(kLoadRest.x, kLoadRest.y), 2);
  basketLoad->setVisible(false);
  drumLoad = createSprite(this, "p3_wash_Machinecloth2.png", design(313, 335), 9);
  drumLoad->setVisible(false);

  // The whole layer is squeezed here, so the background is widened to make up for it: 0.8 · 1.3 =
  // 1.04 of its normal width.
  if (isIphone5) {
    setScaleX(0.8f);
    background->setScaleX(1.3f);
  }

  input.install(this);
  scheduleOnce(&Phase3_WashView::EnableTouch, 1.0f);
  scheduleOnce(&Phase3_WashView::EnabledKeyBack, 1.0f);
  return true;
}

void Phase3_WashView::buildScenery() {
  background = createSprite(this, "p3_wash_ipadbg.png", eng::Director::get().windowCentre(), 0);
  decoration[0] =
      createSprite(this, "p3_dry_decortion1.png", Vec2(30 * sx() - I5_Width, 319 * sy()), 1);
  decoration[1] = createSprite(this, "p3_dry_decortion2.png", design(635, 289), 0);
  decoration[2] =
      createSprite(this, "p3_dry_decortion3.png", Vec2(933 * sx() + I5_Width, 424 * sy()), 0);
  addSnow(this, 40);
}

void Phase3_WashView::buildClothes() {
  // The 20 is added after scaling. With both scales at 1, cloth 1 rests at (859, 195).
  for (int i = 0; i < kClothes; ++i) clothHome[i] = Vec2(kPile[i].x * sx(), kPile[i].y * sy() + 20);
  for (int i = 0; i < kClothes; ++i) {
    cloth[i] = createSprite(this, getFormatedString("p3_wash_cloth%d.png", i + 1), clothHome[i], 0);
    // Ids run from 1 to 13 while the arrays start at 0, hence the n - 1 throughout. Id 0 has to
    // stay unused because selectedCloth takes it as "no cloth".
    clothes.add(cloth[i], i + 1);
  }
  for (int i = 0; i < kClothes; ++i) {
    // Every cloth has a marker of its own, but they stand in two places only: seven on the colour
    // basket, six on the white. dragCloth tests just the cloth's own marker, whereas releaseCloth
    // goes through all of them.
    const Vec2 at = (i + 1) % 2 == 1 ? kColourMarker : kWhiteMarker;
    clothMarker[i] = createSprite(this, "CloseNormal.png", design(at.x, at.y), -1);
    clothMarker[i]->setScale(1.1f * sx(), sy());
  }
}

// --- listeners and buttons -----------------------------------------------------------------------

void Phase3_WashView::EnableTouch(float) { input.touchOn(); }
void Phase3_WashView::EnabledKeyBack(float) { input.keyOn(); }
void Phase3_WashView::onKeyReleased(int) {}

void Phase3_WashView::showNavigation(bool on) {
  laundry::showButtons(buttons, on);
  subNextButton->setVisible(on);
}

void Phase3_WashView::pressSubNext() {
  // The drying scene is built as an argument, before pressChainArrow runs, so it is constructed
  // while this scene still exists.
  laundry::pressChainArrow(this, input, subNextButton,
                           eng::sequence({eng::scaleTo(0.5, 0.9f * s()), eng::scaleTo(0.5, s())}),
                           Phase3_DryCloth::scene());
}

// --- touches -------------------------------------------------------------------------------------

bool Phase3_WashView::onTouchesBegan(eng::Touch& touch) {
  // The conversion undoes the layer's X scale of 0.8 on the narrow layout, so the point can be
  // compared with the children's bounding boxes.
  touchPoint = toNodeSpace(touch.location);
  if (laundry::pressButton(this, input, touchPoint, buttons, kPresses)) return false;
  if (subNextButton->boundingBox().contains(touchPoint)) {
    pressSubNext();
    return true;
  }
  if (input.carrier.busy()) return true;  // a cloth or the load is in another finger
  if (pressMachine()) {
    // Of the machine's taps only takeLoad sets basketDrag to 1 and needs to follow the finger.
    // Door and switch taps are finished at once and leave the carrier free.
    if (basketDrag == 1) input.carrier.take(touch);
  } else if (pickCloth()) {
    input.carrier.take(touch);
  }
  return true;
}

void Phase3_WashView::onTouchesMoved(eng::Touch& touch) {
  touchPoint = toNodeSpace(touch.location);
  // selectedCloth is tested first. The two drags do not overlap, since clothes are picked at
  // machineStep 0 and the load is taken at step 2.
  if (selectedCloth != 0)
    dragCloth();
  else if (basketDrag == 1)
    dragLoad();
}

void Phase3_WashView::onTouchesEnded(eng::Touch& touch) {
  touchPoint = toNodeSpace(touch.location);
  if (selectedCloth != 0)
    releaseCloth();
  else if (basketDrag == 1)
    dropLoad();
}

// --- the machine: each tap acts only in its step and on a shown picture -------------------------

bool Phase3_WashView::pressMachine() {
  // A bounding box says nothing about visibility, so the door and switch cases also test
  // isVisible. That also stops a second tap while machineStep has not moved on yet: after
  // closeDoor the step stays 3 for another second, but the open door is already hidden.
  auto hit = [this](eng::Sprite* picture) { return picture->boundingBox().contains(touchPoint); };
  eng::Sprite* closedDoor = machinePart[1];
  eng::Sprite* openedDoor = machinePart[2];
  eng::Sprite* switchOn = machinePart[3];
  eng::Sprite* switchOff = machinePart[4];
  if (machineStep == 1 && hit(closedDoor) && closedDoor->isVisible()) openDoor();
  // The load is hidden until this tap: its box is the colour basket's.
  else if (machineStep == 2 && hit(basketLoad) && basketLoad->runningActionCount() == 0)
    takeLoad();
  else if (machineStep == 3 && hit(openedDoor) && openedDoor->isVisible())
    closeDoor();
  else if (machineStep == 4 && hit(switchOff) && switchOff->isVisible())
    startMachine();
  else if (machineStep == 5 && hit(switchOn) && switchOn->isVisible())
    stopMachine();
  else
    return false;
  return true;
}

void Phase3_WashView::openDoor() {
  machinePart[1]->setVisible(false);
  machinePart[2]->setVisible(true);
  hintLayer->HideRoundHint();
  play("Washing mashine door open.mp3");
  input.touchOff();  // on again 3.0 s after the voice that follows
  voiceStep = 2;
  // PlayVocal sets machineStep to 2 after 0.5 s and has touch switched on 3.0 s later, so the load
  // can be taken 3.5 s after the door was tapped.
  scheduleOnce(&Phase3_WashView::PlayVocal, 0.5f);
  glideToDoor();
}

void Phase3_WashView::glideToDoor() {
  const Vec2 from = design(kGlideFrom.x, kGlideFrom.y), to = design(kGlideTo.x, kGlideTo.y);
  hintLayer->OneWayHintAnimation(1.2f, from.x, from.y, to.x, to.y, 100000, 1);
}

void Phase3_WashView::takeLoad() {
  play("Tap Button.mp3");
  basketDrag = 1;
  // Indices 0, 2, ... 12 are cloths 1, 3, ... 13, the seven odd numbers that went into the colour
  // basket.
  for (int i = 0; i < kClothes; i += 2) cloth[i]->setVisible(false);  // the load stands for them
  basketLoad->setVisible(true);
  hintLayer->HideHint();
  // This ring is also the drop target: dropLoad reads its bounding box, so it has to be in place
  // before the load is released.
  hintLayer->RoundHint(design(kLoadRing.x, kLoadRing.y), 1.5f);
}

void Phase3_WashView::dragLoad() {
  showNavigation(false);
  basketLoad->setPosition(touchPoint + Vec2(0, 30 * sy()));
  basketLoad->setLocalZOrder(20);
}

// The drop is judged against the ring's box as it is at the lift (it pulses).
void Phase3_WashView::dropLoad() {
  showNavigation(true);
  basketDrag = -1;
  if (basketLoad->boundingBox().intersects(hintLayer->ring->boundingBox())) {
    basketLoad->setPosition(307 * sx(), 313 * sy() + 30);
    basketLoad->setLocalZOrder(9);
    // No tap matches -1, so the machine ignores touches until voice 4 sets step 3 one second
    // later.
    machineStep = -1;
    hintLayer->HideRoundHint();
    hintLayer->RoundHint(design(kOpenDoorRing.x, kOpenDoorRing.y), 2.0f);
    voiceStep = 4;
    scheduleOnce(&Phase3_WashView::PlayVocal, 1.0f);
    return;
  }
  hintLayer->HideRoundHint();
  basketLoad->setLocalZOrder(2);
  // machineStep stays 2 after a miss, so the load can be taken again, but not before this 0.5 s
  // move ends: pressMachine wants no running action on it.
  basketLoad->runAction(eng::moveTo(0.5, design(kLoadRest.x, kLoadRest.y)));
  glideToDoor();
}

void Phase3_WashView::closeDoor() {
  play("Washing mashine door close.mp3");
  machinePart[1]->setVisible(true);
  machinePart[2]->setVisible(false);
  hintLayer->HideRoundHint();
  hintLayer->RoundHint(design(kSwitchRing.x, kSwitchRing.y), 2.0f);
  voiceStep = 3;
  scheduleOnce(&Phase3_WashView::PlayVocal, 1.0f);
}

// The switch does nothing more until WashDone, 3.0 s after the start.
void Phase3_WashView::startMachine() {
  play(kOnOff);
  // The id is kept so that stopMachine can end this very sound.
  runSoundId = eng::Audio::get().play("Washing mashine run_.mp3", true);
  machinePart[3]->setVisible(true);
  machinePart[4]->setVisible(false);
  hintLayer->HideRoundHint();
  drumLoad->setVisible(true);
  basketLoad->setVisible(false);
  // One turn takes two seconds and repeats without end, so stopMachine must stop the actions
  // itself and then set the angle back to 0.
  drumLoad->runAction(eng::repeatForever(eng::rotateBy(2, 360)));
  scheduleOnce(&Phase3_WashView::WashDone, 3.0f);
}

void Phase3_WashView::stopMachine() {
  eng::Audio::get().stop(runSoundId);
  play(kOnOff);
  machinePart[3]->setVisible(false);
  machinePart[4]->setVisible(true);
  hintLayer->HideRoundHint();
  drumLoad->stopAllActions();
  drumLoad->setRotation(0);
  scheduleOnce(&Phase3_WashView::LevelDone, 1.0f);
}

// --- sorting the clothes -------------------------------------------------------------------------

// The lowest-numbered cloth under the finger that is neither moving nor sorted, drawn on top or
// not.
bool Phase3_WashView::pickCloth() {
  // Once PlayVocal has set step 1, the pile can no longer be picked from. In the 3.1 s before that
  // the step is still 0, but every cloth is marked as placed and is refused by the filter.
  if (machineStep != 0) return false;
  const int n = clothes.pick(
      touchPoint,
      [this](int id) { return cloth[id - 1]->runningActionCount() == 0 && !placed[id - 1]; },
      PickOrder::AsAdded);
  if (n < 0) return false;
  clothes.setGrip(Vec2(0, 30 * sy()));   // 30 above the finger
  selectedCloth = n;
  play("Tap Button.mp3");
  showNavigation(false);
  pointerHand->setVisible(false);
  const Vec2 ring = n % 2 == 1 ? kColourRing : kWhiteRing;
  hintLayer->RoundHint(design(ring.x, ring.y), 0.5f);
  return true;
}

void Phase3_WashView::dragCloth() {
  const int n = selectedCloth;
  eng::Sprite* c = cloth[n - 1];
  clothes.follow(touchPoint);
  c->setLocalZOrder(50);
  pointerHand->setVisible(false);
  // The test runs on each move, so a cloth that touches its own marker is sorted in mid-drag and
  // releaseCloth never gets it.
  if (c->boundingBox().intersects(clothMarker[n - 1]->boundingBox())) sortCloth(n);
}

// Sorted the moment the cloth meets its own basket's marker, without waiting for the lift.
void Phase3_WashView::sortCloth(int n) {
  eng::Sprite* c = cloth[n - 1];
  const Vec2 marker = clothMarker[n - 1]->position();
  clothes.release();
  stackOffset += 5;  // over both baskets together
  c->setLocalZOrder(2);
  basket[1]->setLocalZOrder(10);
  c->setScale(0.7f * s());
  // Each sorted cloth lands 5·sx further right than the one before, whichever basket it goes to,
  // so the clothes do not cover each other exactly.
  c->runAction(eng::moveTo(0.5, Vec2(marker.x - 45 + stackOffset * sx(), marker.y)));
  placed[n - 1] = true;

  rightMark->setPosition(marker.x + 30 * sx(), marker.y);
  rightMark->runAction(laundry::tickPop(0.3f, 0.7f));
  particalwash->ResetParticle(false, rightMark->position(), 0, true);
  play("put sound.mp3");

  showNavigation(true);
  hintLayer->HideRoundHint();
  selectedCloth = 0;
  // The 0.6 s without touch outlasts the 0.5 s move into the basket.
  input.touchOff();  // the rest of this touch is not received
  scheduleOnce(&Phase3_WashView::EnableTouch, 0.6f);

  // The old count is compared, so the first twelve clothes are praised. The thirteenth finds 12 <
  // 12 false, goes on to the block below and gets the closing voice instead.
  if (sortedCount++ < 12) {
    Appreciation();
    pointerHand->runAction(eng::sequence({eng::delay(1.3), eng::show()}));
  }
  if (sortedCount == kClothes) {
    pointerHand->setVisible(false);
    // Hiding alone is not enough: the delayed show() queued by the twelfth cloth may still be
    // pending, and at scale 0 it has nothing to show.
    pointerHand->setScale(0);  // never seen again
    voiceStep = 1;
    play("WOW YOU SEPERATED ALL THE CLOTHES PERFECTLY .mp3");
    scheduleOnce(&Phase3_WashView::PlayVocal, 3.1f);
  }
}

// A lift over a basket whose marker the cloth meets (only the other basket's can be met by now)
// shows the cross there and a wrong voice, at most one a second; every lift sends the cloth home.
void Phase3_WashView::releaseCloth() {
  eng::Sprite* c = cloth[selectedCloth - 1];
  for (int i = 0; i < kClothes; ++i) {
    // Markers of sorted clothes are skipped. Several unsorted ones can lie at the same place, so
    // one lift may pass this test repeatedly; wrongVoiceBusy keeps that to a single voice.
    if (placed[i] || !c->boundingBox().intersects(clothMarker[i]->boundingBox())) continue;
    const Vec2 marker = clothMarker[i]->position();
    laundry::crossShake(wrongMark, Vec2(marker.x + 30 * sx(), marker.y));
    if (!wrongVoiceBusy) {
      wrongVoiceBusy = true;
      scheduleOnce(&Phase3_WashView::VocalEnable, 1.0f);
      WrogAppreciation();
    }
  }
  if (sortedCount < kClothes) pointerHand->runAction(eng::sequence({eng::delay(1.0), eng::show()}));
  hintLayer->HideRoundHint();
  showNavigation(true);
  // selectedCloth stays until setLocalZOrder, which runs in the same frame as EnableTouch.
  scheduleOnce(&Phase3_WashView::setLocalZOrder, 0.6f);
  input.touchOff();
  scheduleOnce(&Phase3_WashView::EnableTouch, 0.6f);
  clothes.returnHome(0.6f);
}

void Phase3_WashView::Appreciation() {
  if (praiseMuted) return;
  play(kPraise[eng::random32() % 3]);
}

void Phase3_WashView::WrogAppreciation() {
  if (praiseMuted) return;
  // The mask gives 0 to 3 and fits because the table has exactly four entries; with another number
  // of voices the index has to be computed differently.
  play(kWrongVoices[eng::random32() & 3]);
}

// --- timed steps ---------------------------------------------------------------------------------

void Phase3_WashView::StartingVocal(float) {
  play("IT'S TIME TO DO SOME LONDRY NOW.mp3");
  scheduleOnce(&Phase3_WashView::PlayVocal, 2.2f);
}

// What comes next in the machine's order; note that the voice after the drop (4) sets step 3
// and the one after the door's closing (3) sets step 4.
void Phase3_WashView::PlayVocal(float) {
  switch (voiceStep) {
    case 0:
      // The hand appears about 5.7 s after the build: 1.0 + 2.2 + 2.5.
      pointerHand->runAction(eng::sequence({eng::delay(2.5), eng::show()}));
      play("SEPERATE THE COLOR CLOTHES AND THE WHITE CLOTHES .mp3");
      break;
    case 1:
      hintLayer->RoundHint(design(kDoorRing.x, kDoorRing.y), 1.0f);
      machineStep = 1;
      play("OPEN THE DOOR .mp3");
      break;
    case 2:
      machineStep = 2;
      play("PUT THE COLOR CLOTHES IN THE WASHING MACHINE FOR THE LONDRY .mp3");
      scheduleOnce(&Phase3_WashView::EnableTouch, 3.0f);
      break;
    case 3:
      machineStep = 4;
      play("START THE WASHING MACHINE .mp3");
      break;
    case 4:
      machineStep = 3;
      play("CLOSE THE DOOR .mp3");
      break;
    default:
      break;
  }
}

void Phase3_WashView::stopAppreacation(float) { praiseMuted = false; }

void Phase3_WashView::setLocalZOrder(float) {
  // sortCloth may have cleared the selection already, and index -1 would lie outside the array.
  if (selectedCloth == 0) return;
  // A returned cloth takes its own number as z order, so among returned clothes the higher number
  // is drawn on top. Clothes never dragged stay at 0.
  cloth[selectedCloth - 1]->setLocalZOrder(selectedCloth);
  selectedCloth = 0;
}

void Phase3_WashView::VocalEnable(float) { wrongVoiceBusy = false; }

void Phase3_WashView::WashDone(float) {
  hintLayer->RoundHint(design(kSwitchRing.x, kSwitchRing.y), 1.0f);
  // startMachine leaves the step at 4 with the off picture hidden, so neither switch case can
  // match until this sets 5.
  machineStep = 5;
}

void Phase3_WashView::LevelDone(float) {
  play("YES ALL THE COLOR CLOTHES ARE WASHED .mp3");
  particalwash->ResetParticle(true, Vec2(0, 0), 2.0f, true);
  subNextButton->runAction(pulseForever(0.9f, s(), s(), 0.5f));
}
