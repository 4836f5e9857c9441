#include "levels/laundry/Phase3_DryCloth.h"

#include <initializer_list>
#include <vector>

#include "bridge/GoogleAnalytics.h"
#include "bridge/demoClass.h"
#include "engine/actions/action.h"
#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/input/input.h"
#include "engine/platform/random.h"
#include "engine/render/sprite.h"
#include "engine/skeleton/skeleton.h"
#include "kit/HintAnimation.h"
#include "kit/Navigation.h"
#include "kit/ParticleSetup.h"
#include "kit/SceneFrame.h"
#include "kit/helpers.h"
#include "levels/laundry/Phase3_IronView.h"
#include "levels/laundry/Phase3_WashView.h"
#include "state/globals.h"

using eng::Vec2;
using laundry::design;

ParticleSetup* particalDry = nullptr;

namespace {

constexpr Vec2 kHome{302, 343};  // every cloth waits behind the door and flies back there

constexpr Vec2 kClipPlaces[Phase3_DryCloth::kClips] = {{90, 693},  {235, 684}, {361, 681},
                                                       {452, 678}, {525, 677}, {571, 678},
                                                       {659, 678}, {710, 678}, {828, 688}};

// Cloth k hangs over outline k when its box meets target k (hidden under the background).
struct Place {
  Vec2 outline;
  Vec2 target;
  float drop;                        // the cloth's top centre: outline + drop
  std::initializer_list<int> clips;  // the clips that wobble
};
const Place kPlaces[Phase3_DryCloth::kClothes] = {
    {{437, 636}, {442, 677}, 55, {4}},    {{536, 608}, {536, 674}, 65, {5, 6}},
    {{81, 628}, {81, 691}, 65, {1}},      {{223, 628}, {223, 679}, 65, {2}},
    {{354, 635}, {350, 676}, 55, {3}},    {{818, 627}, {818, 684}, 65, {9}},
    {{673, 603}, {673, 677}, 65, {7, 8}},
};

// The girl's glance for a draw r of 0 to 8 (none for 2).
constexpr const char* kGestures[9] = {"Down_Left", "Down_Right", "",        "Happy",   "Left",
                                      "Right",     "Up",         "Up_Left", "Up_Right"};
constexpr const char* kPraise[4] = {"GOOD .mp3", "PERFECT .mp3", "GOOD JOB .mp3",
                                    "YES WONDERFUL .mp3"};

constexpr Vec2 kPointTo{614, 595};  // the line, where the hand points
constexpr Vec2 kPointFromDoor{298, 346};
constexpr Vec2 kPointAfterLift{185, 356};

const laundry::Presses kPresses{&laundry::levelSquash, &laundry::parkedSwell, false};

void play(const char* file) { eng::Audio::get().play(file); }

}  // namespace

// --- build ---------------------------------------------------------------------------------------

eng::Scene* Phase3_DryCloth::scene() { return sceneWith<Phase3_DryCloth>(); }

Phase3_DryCloth* Phase3_DryCloth::create() { return eng::makeObject<Phase3_DryCloth>(); }

Phase3_DryCloth::~Phase3_DryCloth() {
  if (particalDry && particalDry->parent() == this) particalDry = nullptr;
}

bool Phase3_DryCloth::init() {
  if (!eng::Layer::init()) return false;
  reportScreen("Phase3_DryCloth");
  demoClass::ZorbPromotion_ShowHomeScreenPopup(false);
  demoClass::ZorbPromotion_HideMoreButton();
  isDishWash = false;

  particalDry = ParticleSetup::create();
  addChild(particalDry, 10000);
  hint = HintAnimation::create();
  addChild(hint, 15);

  scheduleOnce(&Phase3_DryCloth::StartingVocal, 1.0f);

  buttons = laundry::addButtons(this, Vec2(980 + edgeShift(), 720), 1);

  // Decoration 1 comes first, so the background covers it.
  decorations[0] =
      createSprite(this, "p3_dry_decortion1.png", Vec2(29 * sx() - I5_Width, 300 * sy()), 0);
  background = createSprite(this, "p3_dry_ipadbg.png", eng::Director::get().windowCentre(), 0);
  hint->RoundHint(design(303, 340), 4.0f);  // the ring on the door pulses from 4 s on
  decorations[1] = createSprite(this, "p3_dry_decortion2.png", design(633, 269), 0);
  decorations[2] =
      createSprite(this, "p3_dry_decortion3.png", Vec2(932 * sx() + I5_Width, 403 * sy()), 0);
  addSnow(this, 40);

  girl = eng::SkeletonNode::create("Girl.json", "Girl.atlas", 1);
  girl->setPosition(design(781, -25));
  girl->setScale(0.55f * s());
  addChild(girl, 3);
  girl->setAnimation(1, "Idle", true);
  HideSlot(girl, "Goggle");
  girlShadow = createSprite(this, "p3_chacter_shadow.png", design(883, 293), 2);

  machineParts = laundry::addMachine(this, true);
  for (int k = 1; k <= kClothes; ++k)
    clothes[k - 1] =
        createSprite(this, getFormatedString("p3_dry_Cloth%d.png", k), design(kHome.x, kHome.y), 5);
  // Their homes are where they wait; the highest number is tried first.
  for (int k = kClothes; k >= 1; --k) pile.add(clothes[k - 1], k);
  buildLine();

  rightMark = createSprite(this, "BadRoom_right.png", kParkedPlace, 10);
  rightMark->setScale(0, sy());
  wrongMark = createSprite(this, "BadRoom_wrong.png", kParkedPlace, 2);
  wrongMark->setScale(0);
  subNextButton =
      createSprite(this, kSubNextButtonPicture, Vec2(980 * sx() + I5_Width, 160 * sy()), 50);
  subNextButton->setScale(0.95f * s());
  subPreviousButton =
      createSprite(this, kSubPreviousButtonPicture, Vec2(50 * sx() - I5_Width, 160 * sy()), 50);
  subPreviousButton->setScale(0.95f * s());

  schedule(&Phase3_DryCloth::IdelAnimation, 3.1f);

  if (isIphone5) {
    setScaleX(0.8f);
    background->setScaleX(1.3f);
    rope->setScaleX(1.3f);
  }

  input.install(this);
  scheduleOnce(&Phase3_DryCloth::EnabledKeyBack, 1.0f);
  return true;
}

// The line, its nine clips (a cloth hangs between a clip's back and front copies) and, for the
// first seven, the hidden targets; then the outlines.
void Phase3_DryCloth::buildLine() {
  rope = createSprite(this, "p3_dry_Rope.png", design(509, 690), 0);
  for (int n = 1; n <= kClips; ++n) {
    const std::string picture = getFormatedString("p3_dry_Clip%d.png", n);
    const Vec2 at = design(kClipPlaces[n - 1].x, kClipPlaces[n - 1].y);
    clipFronts[n - 1] = createSprite(this, picture, at, 3);
    clipBacks[n - 1] = createSprite(this, picture, at, 1);
    for (eng::Sprite* clip : {clipFronts[n - 1], clipBacks[n - 1]})
      clip->setAnchorPoint({1.0f, 0.6f});
    if (n > kClothes) continue;
    const Vec2 target = kPlaces[n - 1].target;
    clothTargets[n - 1] = createSprite(this, "p3_dry_Clip4.png", design(target.x, target.y), -1);
    clothTargets[n - 1]->setScale(1.1f * sx(), sy());
  }
  for (int k = 1; k <= kClothes; ++k) {
    const Vec2 outline = kPlaces[k - 1].outline;
    outlines[k - 1] = createSprite(this, getFormatedString("p3_dry_Shadow%d.png", k),
                                   design(outline.x, outline.y), 2);
  }
}

// --- listeners and buttons -----------------------------------------------------------------------

void Phase3_DryCloth::EnableTouch(float) { input.touchOn(); }
void Phase3_DryCloth::EnabledKeyBack(float) { input.keyOn(); }
void Phase3_DryCloth::onKeyReleased(int) {}

void Phase3_DryCloth::showNavigation(bool on) {
  laundry::showButtons(buttons, on);
  subNextButton->setVisible(on);
  subPreviousButton->setVisible(on);
}

void Phase3_DryCloth::pressArrow(eng::Sprite* arrow, eng::Scene* next) {
  idleTicks = 0;
  laundry::pressChainArrow(this, input, arrow,
                           eng::sequence({eng::scaleTo(0.5, 0.9f * s()), eng::scaleTo(0.5, s())}),
                           next);
}

// --- touches -------------------------------------------------------------------------------------

bool Phase3_DryCloth::onTouchesBegan(eng::Touch& touch) {
  touchPoint = toNodeSpace(touch.location);
  if (laundry::pressButton(this, input, touchPoint, buttons, kPresses)) return false;
  if (subNextButton->boundingBox().contains(touchPoint)) {
    pressArrow(subNextButton, Phase3_IronView::scene());
    return true;
  }
  if (subPreviousButton->boundingBox().contains(touchPoint)) {
    pressArrow(subPreviousButton, Phase3_WashView::scene());
    return true;
  }
  if (input.carrier.busy()) return true;  // a cloth is in another finger
  eng::Sprite* door = machineParts[1];
  if (door->boundingBox().contains(touchPoint) && clothesReady == 0 && door->isVisible())
    openDoor();
  if (pickCloth()) input.carrier.take(touch);
  return true;
}

void Phase3_DryCloth::onTouchesMoved(eng::Touch& touch) {
  touchPoint = toNodeSpace(touch.location);
  if (currentCloth != 0) dragCloth();
}

void Phase3_DryCloth::onTouchesEnded(eng::Touch& touch) {
  touchPoint = toNodeSpace(touch.location);
  if (currentCloth != 0) liftCloth();
}

// --- the door and the clothes --------------------------------------------------------------------

void Phase3_DryCloth::openDoor() {
  idleTicks = 0;
  machineParts[1]->setVisible(false);
  machineParts[2]->setVisible(true);
  hint->HideRoundHint();
  play("Tap Button.mp3");
  scheduleOnce(&Phase3_DryCloth::ForIndication, 1.0f);
}

// The highest-numbered cloth under the finger that runs no action: a hung cloth swings for ever
// and a cloth flying home is still moving, so neither can be taken.
bool Phase3_DryCloth::pickCloth() {
  if (currentCloth != 0 || clothesReady != 1) return false;
  const int k = pile.pick(
      touchPoint, [this](int id) { return clothes[id - 1]->runningActionCount() == 0; },
      PickOrder::AsAdded);
  if (k < 0) return false;
  pile.setGrip(Vec2(0, 30 * sy()));  // 30 above the finger
  currentCloth = k;
  idleTicks = 0;
  hint->HideHint();
  play("Tap Button.mp3");
  girl->setAnimation(1, "Left", false);
  return true;
}

void Phase3_DryCloth::dragCloth() {
  const int k = currentCloth;
  pile.follow(touchPoint);
  clothes[k - 1]->setLocalZOrder(20);
  showNavigation(false);
  if (clothes[k - 1]->boundingBox().intersects(clothTargets[k - 1]->boundingBox())) hangCloth(k);
}

// Hung the moment the cloth meets its own target, without waiting for the lift.
void Phase3_DryCloth::hangCloth(int k) {
  const Place& place = kPlaces[k - 1];
  eng::Sprite* cloth = clothes[k - 1];
  const Vec2 outline = outlines[k - 1]->position();
  pile.release();
  input.carrier.drop();  // the cloth has left the finger
  hintsOff = true;
  showNavigation(true);
  outlines[k - 1]->setScale(0);
  clothTargets[k - 1]->setPosition(kParkedPlace);  // no cloth can meet it again

  cloth->setLocalZOrder(2);
  cloth->setAnchorPoint({0.5f, 1.0f});
  cloth->setPosition(outline.x, outline.y + place.drop * sy());
  rightMark->setPosition(outline);
  rightMark->runAction(laundry::tickPop(0.5f, 0.7f));
  cloth->runAction(eng::repeatForever(eng::sequence({eng::rotateTo(2, -2), eng::rotateTo(2, 2)})));
  particalDry->ResetParticle(false, outline, 1.0f, true);  // a second hang within 1 s replaces it

  play("Cloth clip.mp3");
  ClothAction();
  Appreciation();
  currentCloth = 0;
}

void Phase3_DryCloth::ClothAction() {
  scheduleOnce(&Phase3_DryCloth::ForIndication, 1.5f);
  for (int n : kPlaces[currentCloth - 1].clips)
    clipFronts[n - 1]->runAction(eng::sequence({eng::rotateTo(0.2, 20), eng::rotateTo(0.2, 0)}));
  if (++hungCount == kClothes) scheduleOnce(&Phase3_DryCloth::LevelDone, 2.0f);
  // Also ends a drag begun within these 0.61 s: that cloth stays where the finger left it.
  scheduleOnce(&Phase3_DryCloth::clothTouch, 0.61f);
}

void Phase3_DryCloth::Appreciation() { play(kPraise[eng::random32() & 3]); }

// A lift over another cloth's free place shows the cross at that place's outline (the last one
// met keeps it) and one wrong voice at most, none within a second of the last.
void Phase3_DryCloth::liftCloth() {
  eng::Sprite* cloth = clothes[currentCloth - 1];
  for (int j = 1; j <= kClothes; ++j) {
    if (!cloth->boundingBox().intersects(clothTargets[j - 1]->boundingBox())) continue;
    laundry::crossShake(wrongMark, outlines[j - 1]->position());
    if (wrongVoiceBusy) continue;
    wrongVoiceBusy = true;
    scheduleOnce(&Phase3_DryCloth::VocalEnable, 1.0f);
    play(eng::random32() % 2 == 0 ? "NO IT WOULDN'T GO THERE .mp3"
                                  : "A AA I FEAR IT'S A WRONG PLACE .mp3");
  }
  showNavigation(true);
  pile.returnHome(0.6f);  // at z 20
  scheduleOnce(&Phase3_DryCloth::clothTouch, 0.61f);
  input.touchOff();
  scheduleOnce(&Phase3_DryCloth::EnableTouch, 0.6f);
  if (!hintsOff) startPointing(1.0f, kPointAfterLift, 2);
}

void Phase3_DryCloth::startPointing(float delay, Vec2 from, int moveSeconds) {
  const Vec2 a = design(from.x, from.y), b = design(kPointTo.x, kPointTo.y);
  hint->OneWayHintAnimation(delay, a.x, a.y, b.x, b.y, 1000000, moveSeconds);
}

// --- timed steps ---------------------------------------------------------------------------------

void Phase3_DryCloth::StartingVocal(float) {
  play("TIME TO TAKE OUT THE CLOTHES FOR THE WASHING MACHINE LET'S PUT THEM FOR DRYING .mp3");
  scheduleOnce(&Phase3_DryCloth::EnableTouch, 4.1f);
}

// From the door's tap on, the clothes may be taken for good.
void Phase3_DryCloth::ForIndication(float) {
  clothesReady = 1;
  if (!hintsOff) startPointing(1.2f, kPointFromDoor, 1);
}

// The girl's idle machine. A tick queues nothing on a track that still holds an entry waiting
// to start, so her queues stay one tick long however long the child waits; the draw is made on
// every idle tick all the same.
void Phase3_DryCloth::IdelAnimation(float) {
  const bool track1Free = girl->queuedEntries(1).empty();
  const bool track2Free = girl->queuedEntries(2).empty();
  if (idleTicks > kSadAfter) {
    if (track1Free) girl->addAnimation(1, "Sad_EB", false, 4);
    if (track2Free) girl->addAnimation(2, "Sad", true, 8);
    return;
  }
  ++idleTicks;
  const uint32_t r = eng::random32() % 9;
  if (track2Free && r != 2) girl->addAnimation(2, kGestures[r], false, 3);
  if (track1Free) girl->addAnimation(1, "Idle_EB", false, 1);
  if (track2Free) girl->addAnimation(2, "Idle", true, 3);
}

void Phase3_DryCloth::clothTouch(float) {
  if (currentCloth != 0) {  // a drag begun since the last hang or lift is cut here
    pile.release();
    input.carrier.drop();
  }
  currentCloth = 0;
}

void Phase3_DryCloth::VocalEnable(float) { wrongVoiceBusy = false; }

void Phase3_DryCloth::LevelDone(float) {
  play("LET THE CLOTHES DRY FOR SOMETIME .mp3");
  particalDry->ResetParticle(true, Vec2(0, 0), 1.0f, true);
  subNextButton->runAction(pulseForever(0.9f, s(), s(), 0.5f));
}
