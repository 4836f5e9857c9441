/*
 * Runs the kitchen scene in one of two modes, chosen by isDishWash while init builds it: dragging
 * nine vessels into the sink, or wiping the counter and the table with a towel. The touch handlers
 * convert the finger to layer space, let the buttons try first, then hand the gesture to the
 * vessel methods or the towel methods. input.carrier remembers which finger carries something, and
 * the picked, placed and held flags decide what a move or a lift means. objectEnable and
 * towelEnable gate new picks, while charAnimEnable and idleTicks steer the girl's idle animation.
 * Scheduled callbacks open those gates again, so the delays set here are part of the game's rules.
 */
#include "levels/kitchen/KitchenView.h"

#include "app/LevelScreen.h"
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
#include "engine/skeleton/skeleton.h"
#include "engine/ui/menu.h"
#include "kit/HintAnimation.h"
#include "kit/Navigation.h"
#include "kit/DirtLayer.h"
#include "kit/ParticleSetup.h"
#include "kit/RoundFadeTransition.h"
#include "kit/SceneFrame.h"
#include "kit/SequenceActions.h"
#include "kit/SkeletonSprite.h"
#include "kit/StampWalk.h"
#include "kit/helpers.h"
#include "levels/aquarium/AquariumCleanView.h"
#include "levels/kitchen/DishWashView.h"
#include "state/globals.h"

using eng::Vec2;

// The celebration layer of the living scene, which owns it as a child. This pointer is a borrowed
// view: init sets it and the destructor clears it.
ParticleSetup* objPartphase4_1 = nullptr;

namespace {

// --- data -------------------------------------------------------------------------------------

constexpr Vec2 kParked{100000, 100000};

// One row per vessel, in design points. pickVessel, dragVessel, dropVessel, releaseVessel and
// setHandIndication index this table and the vessels array with the same number, so a reordered
// row changes the scan order and the indices held in alsoLowered and kPan too.
struct Vessel {
  const char* home;          // picture at home
  const char* picked;        // picture while held
  Vec2 homePoint;
  Vec2 hintStart;
  Vec2 dropPoint;            // where it rests in the sink
  float sinkScale;           // absolute
  int sinkZ;
  float lift;                // held this high above the finger (× sy)
  const char* afterRelease;  // picture when let go anywhere but the sink
  int alsoLowered;           // the vessel whose z-order a release also puts back to 2 (−1: none)
};

// dish2, palte, plate2, dish1, jug, spoon1, spoon2, spoon3, pan: the order of every scan.
constexpr Vessel kVesselTable[KitchenView::kVessels] = {
    {"KitchenV_dish2.png", "KitchenV_bowl_move_2.png", {183, 293}, {183, 301}, {767, 564}, 0.7f, 2, 50, "KitchenV_dish2.png", -1},
    {"KitchenV_palte.png", "KitchenV_plat_move_1.png", {653, 346}, {659, 354}, {845, 553}, 0.5f, 2, 50, "KitchenV_plate1.png", 6},
    {"KitchenV_plate2.png", "KitchenV_plat_move_2.png", {365, 349}, {359, 352}, {774, 569}, 0.5f, 1, 50, "KitchenV_plate2.png", 7},
    {"KitchenV_dish1.png", "KitchenV_bowl_move_1.png", {739, 212}, {761, 211}, {830, 532}, 0.5f, 1, 50, "KitchenV_dish1.png", 5},
    {"KitchenV_jug.png", "KitchenV_jug_move.png", {873, 330}, {865, 328}, {827, 605}, 0.7f, 4, 80, "KitchenV_jug.png", -1},
    {"KitchenV_spoon1.png", "KitchenV_spoon_move_1.png", {889, 243}, {894, 250}, {851, 538}, 0.5f, 4, 50, "KitchenV_spoon1.png", -1},
    {"KitchenV_spoon2.png", "KitchenV_spoon_move_2.png", {729, 139}, {736, 145}, {755, 571}, 0.5f, 3, 50, "KitchenV_spoon2.png", -1},
    {"KitchenV_spoon3.png", "KitchenV_spoon_move_3.png", {172, 203}, {169, 200}, {841, 570}, 0.5f, 3, 50, "KitchenV_spoon3.png", -1},
    {"KitchenV_pan.png", "KitchenV_pan_move.png", {396, 601}, {391, 594}, {822, 562}, 0.6f, 3, 50, "KitchenV_pan.png", -1},
};
// The pan must stay the last row: buildFirstView creates it by this index and then loops over the
// rows below it.
constexpr int kPan = 8;

// Centre of the pulsing marker whose box is the drop target. The hint hand stops at kHintTarget,
// 14 left of it and 7 above; a dropped vessel ends at its own dropPoint instead.
constexpr Vec2 kSinkPoint{815, 548};
constexpr Vec2 kHintTarget{801, 555};

struct Scenery {
  const char* picture;
  Vec2 place;
  int z;
};

// The idle machine's draws: r = arc4random() % 9 picks the girl's glance ("" for r = 2: none).
constexpr const char* kIdleGlances[9] = {"Down_Left", "Down_Right", "", "Happy", "Left",
                                         "Right", "Up", "Up_Left", "Up_Right"};

// Counter checkpoints 1..28 and table checkpoints 29..47 (design points; the 5 × 5 square's lower
// left corner sits 50 units below, the 50 not scaled). 5 and 6 share a point, so they are met together.
constexpr Vec2 kStandPoints[28] = {
    {963, 448}, {870, 491}, {935, 538}, {869, 576}, {788, 543}, {788, 543}, {789, 611},
    {711, 597}, {653, 676}, {622, 613}, {547, 693}, {554, 609}, {423, 653}, {480, 607},
    {395, 567}, {338, 632}, {260, 613}, {288, 527}, {24, 452},  {30, 507},  {338, 649},
    {409, 575}, {502, 675}, {612, 643}, {706, 662}, {824, 609}, {914, 538}, {758, 527}};
// Index 0 here is checkpoint 29 and index 18 is checkpoint 47. The two groups live in separate
// sets, so either surface can be finished first.
constexpr Vec2 kTablePoints[19] = {
    {88, 271},  {154, 312}, {262, 338}, {361, 374}, {500, 376}, {619, 381}, {751, 360},
    {855, 331}, {935, 292}, {915, 220}, {737, 245}, {523, 281}, {376, 293}, {366, 225},
    {245, 179}, {408, 136}, {581, 178}, {605, 112}, {766, 114}};

// One picture serves three sprites: the transparent one tied to the bone, the visible one in the
// girl's hand, and the one that follows the finger.
constexpr const char* kTowel = "BedRoom_RoomObject_WindowClean_Spary_Towel.png";

// Scales a design point per axis, so x and y may stretch differently. Offsets meant to stay
// unscaled have to be subtracted after this step, as the counter's dirt does.
Vec2 design(Vec2 p) { return {p.x * sx(), p.y * sy()}; }
Vec2 design(float x, float y) { return {x * sx(), y * sy()}; }

// Turns centre-like points into box corners. With sx and sy at 1, the first counter point {963,
// 448} gives the corner (963, 398) and a square reaching to (968, 403).
void buildPoints(CheckpointSet& set, const Vec2* points, size_t count) {
  std::vector<Vec2> corners;
  for (size_t i = 0; i < count; ++i) corners.push_back({points[i].x * sx(), points[i].y * sy() - 50});
  set.buildBoxes(corners.data(), corners.size(), {5 * sx(), 5 * sy()});
}

}  // namespace

// --- build ------------------------------------------------------------------------------------

eng::Scene* KitchenView::scene() { return sceneWith<KitchenView>(); }

KitchenView* KitchenView::create() { return eng::makeObject<KitchenView>(); }

KitchenView::~KitchenView() {
  // The parent test matters when another kitchen scene was built before this one is destroyed: the
  // global then already points at the newer layer and must be left alone.
  if (objPartphase4_1 && objPartphase4_1->parent() == this) objPartphase4_1 = nullptr;
}

// The order counts. The hint layer and the celebration exist before a view is built, since both
// views start a hint at once. The scenery comes before the view, because the second view restacks
// the girl and the table and bakes the dust sprites. Touch and back key open one second later.
bool KitchenView::init() {
  if (!eng::Layer::init()) return false;
  reportScreen("KitchenView");
  demoClass::ZorbPromotion_HideMoreButton();

  // Created stopped and kept waiting in the window's centre; DishViewComplete restarts it with
  // reset().
  completeParticle = eng::ParticleEmitter::create("MainPhaseCompleteParticle.plist");
  completeParticle->stop();
  completeParticle->setPosition(eng::Director::get().windowCentre());
  addChild(completeParticle, 10000);
  nextPrevCount = 0;

  hintLayer = HintAnimation::create();
  addChild(hintLayer, 100);
  auto* celebration = ParticleSetup::create();
  addChild(celebration, 200);
  objPartphase4_1 = celebration;

  buildButtons();
  HideShow_Button(true);
  buildScenery();
  if (isDishWash)
    buildSecondView();
  else
    buildFirstView();
  input.install(this);
  scheduleOnce(&KitchenView::EnableTouch, 1.0f);
  scheduleOnce(&KitchenView::EnabledKeyBack, 1.0f);
  return true;
}

void KitchenView::buildButtons() {
  const float narrow = isIphone5 ? 0.8f : 1.0f;
  levelButton = createSprite(this, "Setting_Level.png", design(45, 723), 50);
  // Parked far outside the screen, so a finger on the screen does not meet the button's box there,
  // whatever its visibility.
  nextButton = createSprite(this, "Setting_Next.png", kParked, 50);
  previousButton = createSprite(this, "Setting_Previous.png", design(124, 723), 50);
  previousButton->setPosition(kParked);
  for (auto* b : {levelButton, nextButton, previousButton}) b->setScaleX(narrow);

  snowParticle = addSnow(this, 400);

  std::tie(subPreviousItem, subPreviousMenu) =
      addChainArrow(this, kSubPreviousButtonPicture, design(50, 630), 1000,
                    [this] { Previous_Action(); });
  subPreviousMenu->setVisible(false);
  subPreviousItem->setScaleX(narrow);

  // The onward arrow exists in the first view alone. That is why HideShow_Button tests its menu
  // for null and finishVessels tests isDishWash before using the item.
  if (!isDishWash) {
    std::tie(subNextItem, subNextMenu) =
        addChainArrow(this, kSubNextButtonPicture, design(980, 630), 1000,
                      [this] { Next_Action(); });
    subPreviousMenu->setPosition(kParked);
    subNextItem->setScaleX(narrow);
  }
}

// Sprites that share z 0 are drawn in the order they are added, so the sequence of calls is the
// stacking: background, fittings, counter dirt, girl, table, table dirt. The glass sits at 200,
// above the rest.
void KitchenView::buildScenery() {
  const Scenery before[] = {
      {"KitchenV_ipad-bg.png", {512, 384}, 0}, {"KitchenV_stove.png", {699, 642}, 0},
      {"KitchenV_dish-washer.png", {809, 603}, 0}, {"KitchenV_window.png", {619, 636}, 0},
      {"KitchenV_glass.png", {1032, 494}, 200}};
  // Runs parallel to the rows of before: entry i receives the sprite made from row i, so both
  // lists must be changed together.
  eng::Sprite** fields[] = {&background, &stove, &dishWasher, &window, &glass};
  for (size_t i = 0; i < std::size(before); ++i)
    *fields[i] = createSprite(this, before[i].picture, design(before[i].place), before[i].z);
  // The counter's dirt sits 80 units lower than its scaled place (the 80 is not scaled).
  standDust = createSprite(this, "KitchenV_ktchan-dust.png", {505 * sx(), 521 * sy() - 80}, 0);
  setCharacterAnimation();   // between the counter and the table: the table is drawn over her
  table = createSprite(this, "KitchenV_table.png", design(512, 211), 0);
  tableDust = createSprite(this, "KitchenV_table-dust.png", design(508, 239), 0);
}

void KitchenView::setCharacterAnimation() {
  girl = eng::SkeletonNode::create("Girl.json", "Girl.atlas", 1);
  // 0.48 is 0.6 × 0.8, the same narrowing the buttons get.
  girl->setScale(isIphone5 ? 0.48f : 0.6f, 0.6f * sy());
  girl->setPosition(design(152, 76));
  addChild(girl);
  girl->setAnimation(1, "Idle", true);
  HideSlot(girl, "Goggle");
}

void KitchenView::buildFirstView() {
  // The pan goes in first and at z 0, so the eight others at z 2 are drawn over it.
  vessels[kPan] = createSprite(this, kVesselTable[kPan].home, design(kVesselTable[kPan].homePoint), 0);
  for (int i = 0; i < kPan; ++i)
    vessels[i] = createSprite(this, kVesselTable[i].home, design(kVesselTable[i].homePoint), 2);

  // Waits at scale 0, which hides it; dropVessel pops it up and shrinks it to 0 again.
  rightMark = createSprite(this, "BadRoom_right.png", design(809, 559), 100);
  rightMark->setScale(0);

  // This sprite is both the visual cue and the hit target. Its pulse between 0.8 and 0.3 of s()
  // keeps running while it is hidden, one round taking 1.02 s. At z 180 it stays below a dragged
  // vessel, which is raised to 201.
  sinkMarker = eng::Sprite::create("Indication.png");
  sinkMarker->setPosition(design(kSinkPoint));
  sinkMarker->setScale(0.8f * s());
  addChild(sinkMarker, 180);
  sinkMarker->runAction(eng::repeatForever(eng::sequence(
      {eng::scaleTo(0.5, 0.3f * s()), eng::delay(0.01), eng::scaleTo(0.5, 0.8f * s()),
       eng::delay(0.01)})));
  sinkMarker->setVisible(false);

  setHandIndication();
  charAnimEnable = true;
  schedule(&KitchenView::RandomEffect, 2.0f);
  // Vessels cannot be picked during the first second. The second view has no such call, and must
  // not: pickVessel uses the vessel sprites without a null check and they are created here.
  scheduleOnce(&KitchenView::setObjectEnable, 1.0f);
  scheduleOnce(&KitchenView::setStartingVocalView1, 1.0f);
  schedule(&KitchenView::Call_Animation, 5.0f);
}

void KitchenView::buildSecondView() {
  // HideShow_Button, called earlier by init, hid the back arrow; this brings it back for the
  // second view.
  showButtons(true);
  // 36, 37 and 38 lie between the 35 and 39 given to bakeDirt, which keeps the order counter dirt,
  // girl, table, table dirt.
  girl->setLocalZOrder(36);
  table->setLocalZOrder(37);
  tableDust->setLocalZOrder(38);

  // The towel the child sees and touches is the bone sprite's child: the bone sprite itself is
  // transparent, and opacity does not pass down.
  handTowel = eng::Sprite::create(kTowel);
  const eng::Size towel = handTowel->contentSize();
  handTowel->setPosition(towel.width / 2.38f, towel.height / 3 - 40 * sy());
  towelBoneSprite = SkeletonSprite::create(kTowel, girl);
  if (towelBoneSprite) {
    towelBoneSprite->setAnchorPoint({0.55f, 0.01f});
    towelBoneSprite->AttachBone("bone11", 0, 0);
    towelBoneSprite->setOpacity(0);
    towelBoneSprite->addChild(handTowel);
  } else {
    // Without its bone sprite the towel cannot be taken; it still shows on the girl.
    eng::log("KitchenView", eng::LogPriority::Error, "no towel for the girl's hand");
    girl->addChild(handTowel);
  }

  girl->clearTrack(0);
  girl->addAnimation(1, "Thing_On_Hand_Step_1", false, 1);
  schedule(&KitchenView::Call_Animation, 1.0f);

  sparkleParticle = eng::ParticleEmitter::create("hairoilparticle1.plist");
  sparkleParticle->setPosition(kParked);
  addChild(sparkleParticle, 520);

  // The towel that follows the finger. pickTowel makes the one in the girl's hand transparent and
  // moves this one in; putTowelBack swaps them again.
  dragTowel = eng::Sprite::create(kTowel);
  dragTowel->setScale(s());
  dragTowel->setPosition(kParked);
  addChild(dragTowel, 500);

  standRubIndication = eng::Sprite::create("rub_indication.png");
  standRubIndication->setPosition(design(588, 645));
  tableRubIndication = eng::Sprite::create("rub_indication.png");
  tableRubIndication->setPosition(design(506, 279));
  // Both rings spin from the start but stay transparent until the towel is picked up.
  for (auto* ring : {standRubIndication, tableRubIndication}) {
    ring->setScale(s());
    ring->setOpacity(0);
    addChild(ring, 50);
    ring->runAction(eng::repeatForever(eng::rotateBy(1.0, 360)));
  }

  buildPoints(standPoints, kStandPoints, std::size(kStandPoints));
  buildPoints(tablePoints, kTablePoints, std::size(kTablePoints));
  // Keep the counter before the table: both calls assign eraserStamp, and the stamp left by the
  // second is the one strokeTowel moves over both layers.
  setTextureStand();
  setTextureTable();

  charAnimEnable = true;
  setIndicationView2();
  scheduleOnce(&KitchenView::setStartingVocalView2, 1.0f);
  scheduleOnce(&KitchenView::setTowelEnable, 1.5f);
}

// Bakes the counter's dust into a layer that can be erased. The sprite standDust remains in use
// afterwards, since strokeTowel reads its box to tell whether the towel is on the counter.
void KitchenView::setTextureStand() {
  standDirtLayer = bakeDirt(this, 35, {standDust}, BakedPicture::SentBehind);
  eraserStamp = makeEraserStamp(this, "imgTexture.png", 2 * s(), 10);
}

void KitchenView::setTextureTable() {
  tableDirtLayer = bakeDirt(this, 39, {tableDust}, BakedPicture::SentBehind);
  eraserStamp = makeEraserStamp(this, "imgTexture.png", 2 * s(), -10);   // the stamp in use
}

// --- navigation -------------------------------------------------------------------------------

void KitchenView::HideShow_Button(bool show) {
  // Works for kitchen level 1 and does nothing at other levels.
  if (kitchenLevelNo != 1) return;
  for (auto* b : {levelButton, nextButton, previousButton})
    if (b) b->setVisible(show);
  if (subNextMenu) subNextMenu->setVisible(show);
  // The back arrow is hidden even when show is true, because it belongs to the second view;
  // showButtons is the variant that reveals it.
  if (subPreviousMenu) subPreviousMenu->setVisible(false);
}

// Has neither the level test nor null checks, so buildButtons must have run first.
void KitchenView::showButtons(bool show) {
  for (auto* b : {levelButton, nextButton, previousButton}) b->setVisible(show);
  subPreviousMenu->setVisible(show);
}

bool KitchenView::pressLevel() {
  if (!levelButton->boundingBox().contains(touchPoint)) return false;
  stopForPress(this, input);
  // Shuts off event dispatch, so no further press gets in while the button squashes and springs
  // back for 0.4 s before the scene is replaced.
  eng::EventDispatcher::get().setEnabled(false);
  // The two-argument form keeps the narrowed width: x goes 0.8 to 0.75 and back to 0.8, where a
  // single factor would stretch the button to full width.
  auto* squash = isIphone5 ? eng::scaleTo(0.2, 0.75f, 0.9f) : eng::scaleTo(0.2, 0.8f);
  auto* back = isIphone5 ? eng::scaleTo(0.2, 0.8f, 1.0f) : eng::scaleTo(0.2, 1.0f);
  levelButton->runAction(eng::sequence({squash, back, eng::call([] {
    demoClass::ShowFullScreenAd();
    eng::Director::get().replaceScene(eng::FadeTransition::create(0.1, LevelScreen::scene()));
  })}));
  return true;
}

bool KitchenView::pressNext() {
  if (!nextButton->boundingBox().contains(touchPoint)) return false;
  // The globals are reset before the next scene is built in the callback 0.4 s later. With
  // isDishWash false, a kitchen opened afterwards starts with its first view unless something sets
  // the flag again.
  bedRoomLevelNo = 1;
  kitchenLevelNo = 1;
  isDishWash = false;
  stopForPress(this, input);
  auto* squash = isIphone5 ? eng::scaleTo(0.2, 0.75f, 0.9f) : eng::scaleTo(0.2, 0.9f);
  auto* back = isIphone5 ? eng::scaleTo(0.2, 0.8f, 1.0f) : eng::scaleTo(0.2, 1.0f);
  nextButton->runAction(eng::sequence(
      {squash, back, eng::call([] { replaceWithIris(AquariumCleanView::scene(), 1.0); })}));
  return true;
}

void KitchenView::Next_Action() {
  stopForPress(this, input);
  replaceWithIris(DishWashView::scene(), 1.5);
  subNextItem->runAction(eng::sequence(
      {isIphone5 ? eng::scaleTo(0.2, 0.75f, 0.9f) : eng::scaleTo(0.2, 0.9f),
       isIphone5 ? eng::scaleTo(0.2, 0.8f, 1.0f) : eng::scaleTo(0.2, 1.0f)}));
}

// Leads to the same scene as Next_Action, since the washing lies between the kitchen's two views.
void KitchenView::Previous_Action() {
  stopForPress(this, input);
  subPreviousItem->runAction(eng::sequence(
      {isIphone5 ? eng::scaleTo(0.5, 0.9f, 1.1f) : eng::scaleTo(0.5, 1.1f),
       isIphone5 ? eng::scaleTo(0.5, 0.8f, 1.0f) : eng::scaleTo(0.5, 1.0f)}));
  replaceWithIris(DishWashView::scene(), 1.5);
}

void KitchenView::ShowOnShare() {
  for (auto* b : {levelButton, nextButton, previousButton}) b->setVisible(true);
}

void KitchenView::HideOnShare() {
  for (auto* b : {levelButton, nextButton, previousButton}) b->setVisible(false);
}

// --- touch handlers ---------------------------------------------------------------------------

bool KitchenView::onTouchesBegan(eng::Touch& touch) {
  touchPoint = toNodeSpace(touch.location);
  if (pressLevel()) return false;
  pressNext();   // the later steps are still tried after a press
  // While a finger carries something, a second finger can still press the buttons above but cannot
  // pick anything up.
  if (input.carrier.busy()) return true;   // the finger carrying the towel or a vessel rules
  // pickTowel takes the world point because the towel hangs on a bone with its own space;
  // pickVessel uses touchPoint in layer space. The finger is recorded as carrier only when one of
  // them succeeds.
  if ((isDishWash && pickTowel(touch.location)) || (objectEnable && pickVessel()))
    input.carrier.take(touch);
  return true;
}

void KitchenView::onTouchesMoved(eng::Touch& touch) {
  touchPoint = toNodeSpace(touch.location);
  if (towelHeld) strokeTowel(touch);
  for (int i = 0; i < kVessels; ++i)
    if (vesselPicked[i]) dragVessel(i);
  // Checked after the drags because a drop happens during a move, not on lifting the finger; the
  // ninth drop is therefore noticed in the same event.
  finishVessels();
}

// A vessel that reached the sink, or a towel whose wiping is finished, has already cleared its
// flag, so lifting the finger afterwards neither sends it home nor repeats the end.
void KitchenView::onTouchesEnded(eng::Touch& touch) {
  touchPoint = toNodeSpace(touch.location);
  if (towelHeld) putTowelBack();
  for (int i = 0; i < kVessels; ++i)
    if (vesselPicked[i]) releaseVessel(i);
}

void KitchenView::onKeyReleased(int) {}

void KitchenView::EnableTouch(float) { input.touchOn(); }
void KitchenView::EnabledKeyBack(float) { input.keyOn(); }
void KitchenView::DisableTouch() { input.touchOff(); }
void KitchenView::DisableKeyBack() { input.keyOff(); }

// --- first view: pick, drag, drop, release ----------------------------------------------------

bool KitchenView::pickVessel() {
  // Where vessels overlap, the lowest index under the finger wins. A vessel in mid-wobble is
  // skipped until its 0.4 s are over.
  for (int i = 0; i < kVessels; ++i) {
    eng::Sprite* v = vessels[i];
    if (vesselPlaced[i] || v->runningActionCount() > 0 || !v->boundingBox().contains(touchPoint))
      continue;
    v->setPicture(kVesselTable[i].picked);
    // Stops the girl's idle ticks while a vessel is held, and the next line blocks a second pick.
    // Both flags return through releaseVessel at once, or after a drop through its delayed steps.
    charAnimEnable = false;
    objectEnable = false;
    vesselPicked[i] = true;
    idleTicks = 0;
    eng::Audio::get().play("Tap Button.mp3");
    sinkMarker->setVisible(true);
    hintLayer->HideHint();
    v->stopAllActions();
    return true;
  }
  return false;
}

void KitchenView::dragVessel(int i) {
  eng::Sprite* v = vessels[i];
  HideShow_Button(false);
  // The lift keeps the vessel visible above the finger: with sy at 1, a jug held at y 300 is drawn
  // at 380.
  v->setPosition(touchPoint.x, touchPoint.y + kVesselTable[i].lift * sy());
  v->setLocalZOrder(201);
  v->stopAllActions();
  idleTicks = 0;
  // The marker pulses, so the target grows and shrinks with it.
  if (v->boundingBox().intersects(sinkMarker->boundingBox())) dropVessel(i);
}

// Called from the drag as soon as the boxes touch. The vessel glides for 0.5 s, takes its sink
// size, rests 0.5 s, and at 1.0 s objectEnable allows the next pick. The check mark starts at that
// moment and, after four steps of 0.2 s, lets the girl idle again at 1.8 s.
void KitchenView::dropVessel(int i) {
  const Vessel& data = kVesselTable[i];
  eng::Sprite* v = vessels[i];
  HideShow_Button(true);
  vesselPicked[i] = false;
  vesselPlaced[i] = true;
  input.carrier.drop();   // dropped during the drag: the finger carries nothing any more

  eng::Audio::get().play("put sound.mp3");
  objPartphase4_1->ResetParticle(false, sinkMarker->position(), 1.0f, true);
  sinkMarker->setVisible(false);

  girl->clearTracks();
  girl->addAnimation(2, "Left", false, 1);
  girl->addAnimation(2, "Idle", true, i == 0 ? 0 : 3);

  auto* praise = (eng::random32() % 2 == 0) ? SoundAction::create("perfect.mp3", 0.94f, 0)
                                             : SoundAction::create("nice .mp3", 1.36f, 0);
  const Vec2 drop = design(data.dropPoint);
  const float sinkScale = data.sinkScale;
  // StopEffect stops this very sequence; the steps of that same instant still run.
  v->runAction(eng::sequence({eng::moveTo(0.5, drop), eng::call([v, sinkScale] { v->setScale(sinkScale); }),
                              eng::delay(0.5), eng::place(drop), eng::call([this] { StopEffect(); }),
                              eng::call([this] { setObjectEnable(); }), praise}));

  // Clears a mark still popping from the previous drop, so two sequences do not fight over its
  // scale.
  rightMark->stopAllActions();
  rightMark->runAction(eng::sequence(
      {eng::delay(1.0), eng::scaleTo(0.2, 1.1f * sx(), 1.1f * sy()),
       eng::scaleTo(0.2, 0.6f * sx(), 0.6f * sy()),
       eng::ease(eng::Ease::BackOut, eng::scaleTo(0.2, sx(), sy())), eng::delay(0.2),
       eng::call([this] { rightMark->setScale(0); }), eng::call([this] { charAnimEnable = true; })}));

  // Leaves the dragging height of 201 for the vessel's own layer in the sink, so the pile overlaps
  // in a fixed way whatever order the vessels arrive in.
  v->setLocalZOrder(data.sinkZ);
  setHandIndication();
}

// Sends a vessel that missed the sink straight home without a glide, and allows a new pick at
// once. The picture may differ from the first one: vessel 1 starts as KitchenV_palte.png and
// returns as KitchenV_plate1.png.
void KitchenView::releaseVessel(int i) {
  const Vessel& data = kVesselTable[i];
  eng::Sprite* v = vessels[i];
  v->setPicture(data.afterRelease);
  HideShow_Button(true);
  charAnimEnable = true;
  vesselPicked[i] = false;
  objectEnable = true;
  v->setPosition(design(data.homePoint));
  sinkMarker->setVisible(false);
  v->setLocalZOrder(2);
  if (data.alsoLowered >= 0) vessels[data.alsoLowered]->setLocalZOrder(2);
  setHandIndication();
}

void KitchenView::finishVessels() {
  // Runs on every move, so this flag keeps the ending to a single time.
  if (vesselsDone) return;
  for (bool placed : vesselPlaced)
    if (!placed) return;
  vesselsDone = true;
  objPartphase4_1->ResetParticle(true, eng::Director::get().windowCentre(), 1.0f, true);
  sinkMarker->setOpacity(0);
  sinkMarker->setVisible(false);
  hintLayer->HideHint();
  unschedule(&KitchenView::Call_Animation);
  girl->addAnimation(1, "Idle", true, 0);
  // The scene stays until the child taps the arrow, which pulses from now on as an invitation.
  if (!isDishWash)
    subNextItem->runAction(
        eng::repeatForever(eng::sequence({eng::scaleTo(0.5, 0.9f * s()), eng::scaleTo(0.5, s())})));
}

// --- second view: towel -----------------------------------------------------------------------

bool KitchenView::pickTowel(Vec2 worldPoint) {
  if (!towelBoneSprite) return false;
  // The hand towel's box is expressed in the space of the bone sprite, its parent, so the finger
  // has to be converted into that space before the test.
  const Vec2 p = towelBoneSprite->toNodeSpace(worldPoint);
  if (!handTowel->boundingBox().contains(p) || wipingDone || !towelEnable) return false;
  hintLayer->HideHint();
  // Only surfaces that are still dirty get their ring back, so picking the towel up again points
  // to the remaining work.
  if (!standClean) standRubIndication->setOpacity(255);
  if (!tableClean) tableRubIndication->setOpacity(255);

  towelHeld = true;
  eng::Audio::get().play("Tap Button.mp3");
  dragTowel->setPosition(touchPoint.x, touchPoint.y + 50 * sy());
  handTowel->setOpacity(0);

  girl->clearTracks();
  girl->addAnimation(1, "Thing_On_Hand_Step_3", false, 1);
  schedule(&KitchenView::Call_Animation, 1.0f);
  return true;
}

// Handles one move of the held towel: it places the sprite, judges from the stamp's old position
// whether dirt is being rubbed, erases along the path from the previous to the current point, and
// then updates the checkpoints. The steps after the walks depend on where those leave the stamp.
void KitchenView::strokeTowel(eng::Touch& touch) {
  for (auto* b : {levelButton, nextButton, previousButton}) b->setVisible(false);
  subPreviousMenu->setVisible(false);
  dragTowel->setPosition(touchPoint.x, touchPoint.y + 50 * sy());
  idleTicks = 0;

  const Vec2 current = toNodeSpace(touch.location);
  const Vec2 previous = toNodeSpace(touch.previousLocation);
  touchPoint = previous;
  // A fresh angle for each event keeps the wiped edge from showing the same stamp shape again and
  // again.
  eraserStamp->setRotation(randomStampAngle());

  // Rubbing counts where the stamp was left by the previous event (parked after a pick).
  const eng::Rect stampBox = eraserStamp->boundingBox();
  const bool onStand = stampBox.intersects(standDust->boundingBox());
  const bool onTable = stampBox.intersects(tableDust->boundingBox());
  if (onStand || onTable) {
    sparkleParticle->setPosition(previous.x, previous.y + 50 * sy());
    // rub reports when it has started the sound; setIsSFX reopens it 0.8 s later, so continuous
    // rubbing does not restart the sound on each event.
    if (rubSound.rub("towel RUB.mp3")) scheduleOnce(&KitchenView::setIsSFX, 0.8f);
    if (!wipeVoicePlayed) {
      wipeVoicePlayed = true;
      runAction(eng::sequence(
          {eng::delay(3.0), SoundAction::create("WIPE IT OFF PROPERLY .mp3", 3.0f, 1)}));
    }
  } else {
    sparkleParticle->setPosition(kParked);
  }
  if (onStand) standRubIndication->setOpacity(0);
  if (onTable) tableRubIndication->setOpacity(0);

  // Both layers are erased on every event, each at its own offset; the checkpoints are read
  // from the stamp where the table's walk left it.
  walkStamp(standDirtLayer, eraserStamp, current, previous,
            {StampWalkOrder::ForwardSkippingShortMoves, {-10 * sx(), 100 * sy()}});
  walkStamp(tableDirtLayer, eraserStamp, current, previous,
            {StampWalkOrder::ForwardSkippingShortMoves, {10 * sx(), 50 * sy()}});
  // One box serves both sets, and met checkpoints stay met: putTowelBack does not reset them, so a
  // surface may be cleaned over several picks.
  const eng::Rect box = eraserStamp->boundingBox();
  standPoints.flagMeeting(box);
  tablePoints.flagMeeting(box);

  // allFlagged stays true on later events, so standClean makes this run once. Clearing the layer
  // removes the streaks left between the 28 checkpoints.
  if (standPoints.allFlagged() && !standClean) {
    standClean = true;
    standDirtLayer->clear(0, 0, 0, 0);
    // Moves the dust's box off the counter, so a stamp there no longer counts as rubbing.
    standDust->setPosition(kParked);
    standDust->setScale(0);
    // 441 is the 521 of the counter's dirt less its 80 units of lowering.
    objPartphase4_1->ResetParticle(false, design(505, 441), 1.0f, true);
    subPreviousMenu->setVisible(true);
  }
  if (tablePoints.allFlagged() && !tableClean) {
    tableClean = true;
    tableDirtLayer->clear(0, 0, 0, 0);
    tableDust->setScale(0);
    tableDust->setPosition(kParked);
    objPartphase4_1->ResetParticle(false, design(508, 239), 1.0f, true);
  }
  if (standPoints.allFlagged() && tablePoints.allFlagged() && !wipingDone) finishWiping();
}

// Ends the wiping while the finger may still be down. Clearing towelHeld keeps the later lift from
// calling putTowelBack, and wipingDone refuses further picks. The towel slides out past the right
// edge and is then parked.
void KitchenView::finishWiping() {
  showButtons(true);
  towelHeld = false;
  input.carrier.drop();
  wipingDone = true;
  const eng::Size win = eng::Director::get().windowSize();
  dragTowel->runAction(eng::sequence(
      {eng::moveTo(0.5, {win.width + 300 * sx(), win.height / 2}), eng::place(kParked)}));
  standDirtLayer->clear(0, 0, 0, 0);
  tableDirtLayer->clear(0, 0, 0, 0);
  sparkleParticle->stop();
  sparkleParticle->setPosition(kParked);
  eng::Audio::get().play("WELL DONE .mp3");
  // Asked on the same event as the surface finished last, so that surface's own burst is
  // replaced by this one.
  objPartphase4_1->ResetParticle(false, eng::Director::get().windowCentre(), 1.0f, true);
  // The 1.5 s leave time for the towel's 0.5 s exit and the spoken praise, because
  // DishViewComplete begins by stopping the sounds.
  scheduleOnce(&KitchenView::DishViewComplete, 1.5f);
}

void KitchenView::putTowelBack() {
  showButtons(true);
  // The towel cannot be taken again until the 1.5 s wait started at the end of this method is
  // over.
  towelEnable = false;
  towelHeld = false;
  // Parking the stamp keeps the first move after the next pick from counting as rubbing at the
  // place where the last stroke ended.
  eraserStamp->setPosition(kParked);
  sparkleParticle->setPosition(kParked);
  dragTowel->setPosition(kParked);

  girl->clearTracks();
  handTowel->setOpacity(255);
  girl->addAnimation(1, "Thing_On_Hand_Step_1", false, 1);
  schedule(&KitchenView::Call_Animation, 1.0f);

  standRubIndication->setOpacity(0);
  tableRubIndication->setOpacity(0);
  setIndicationView2();
  unschedule(&KitchenView::setTowelEnable);
  scheduleOnce(&KitchenView::setTowelEnable, 1.5f);
}

// --- timed steps ------------------------------------------------------------------------------

void KitchenView::Call_Animation(float) {
  // Ticks that come while a vessel is held are skipped altogether, so they do not bring the sad
  // animation closer.
  if (!charAnimEnable) return;
  // Starting from 0, ten ticks raise the count to 10 and the eleventh lands here: about 55 s at
  // the first view's 5 s interval, about 11 s at the second view's 1 s.
  if (idleTicks > 9) {
    // Ten ticks without the child: sad, and again on every tick until something resets.
    girl->clearTrack(0);
    girl->addAnimation(1, "Sad_EB", false, 4);
    girl->addAnimation(2, "Sad", true, 8);
    girl->runAction(eng::sequence({eng::delay(4.0), SoundAction::create("sad.mp3", 1.41f, 0)}));
    return;
  }
  ++idleTicks;
  const uint32_t r = eng::random32() % 9;
  if (r != 2) girl->addAnimation(2, kIdleGlances[r], false, 3);
  // Draw 3 is the "Happy" glance; the sound waits the same 3 s as the animation queued above.
  if (r == 3)
    girl->runAction(eng::sequence({eng::delay(3.0), SoundAction::create("Happy.mp3", 1.75f, 0)}));
  girl->addAnimation(1, "Idle_EB", false, 1);
  girl->addAnimation(2, "Idle", true, 3);
}

void KitchenView::setStartingVocalView1(float) {
  eng::Audio::get().play("PUT ALL THE VESSELS FOR WASHING.mp3");
}

void KitchenView::setObjectEnable(float) { objectEnable = true; }

void KitchenView::setHandIndication() {
  // Points at the first vessel in table order that is not yet in the sink. With 0 and 1 placed,
  // the hand starts from row 2's {359, 352}. Once the nine are placed, no new hint starts.
  for (int i = 0; i < kVessels; ++i) {
    if (vesselPlaced[i]) continue;
    const Vec2 from = design(kVesselTable[i].hintStart);
    const Vec2 to = design(kHintTarget);
    hintLayer->OneWayHintAnimation(1.1f, from.x, from.y, to.x, to.y, 1000000, 1);
    return;
  }
}

void KitchenView::RandomEffect(float) {
  // The draw may fall on the held vessel: its next move stops the wobble.
  const uint32_t i = eng::random32() % 9;
  // A draw that hits a placed vessel is dropped rather than repeated, so the wobbles thin out as
  // the sink fills: with six placed, three draws in nine still move something.
  if (vesselPlaced[i]) return;
  vessels[i]->runAction(eng::sequence(
      {eng::scaleTo(0.2, 0.8f * sx(), 0.8f * sy()), eng::scaleTo(0.2, sx(), sy())}));
}

// A wobble ends at full scale, so one still running on a placed vessel would undo its sink size.
void KitchenView::StopEffect() {
  for (int i = 0; i < kVessels; ++i)
    if (vesselPlaced[i]) vessels[i]->stopAllActions();
}

void KitchenView::KitchenviewComplete() {
  sinkMarker->setOpacity(0);
  sinkMarker->setVisible(false);
  hintLayer->HideHint();
  unschedule(&KitchenView::RandomEffect);
  eng::Audio::get().play("ALL THE DIRTY DISHES ARE IN THE WASH BASIN NOW .mp3");
}

void KitchenView::setIndicationView2(float) {
  const Vec2 from = design(282, 432);
  // The hand ends over the counter, close to checkpoint {622, 613}, so the hint suggests starting
  // there.
  const Vec2 to = design(620, 628);
  hintLayer->OneWayHintAnimation(1.1f, from.x, from.y, to.x, to.y, 10000, 1);
}

void KitchenView::setStartingVocalView2(float) {
  eng::Audio::get().play("TIME TO CLEAN THE KITCHEN ARE AND THE TABLE .mp3");
}

void KitchenView::setTowelEnable(float) { towelEnable = true; }

void KitchenView::setIsSFX(float) { rubSound.release(); }

void KitchenView::clearRenderTextureStand() {
  // The dirt layers are baked in the second view alone, so the test lets this be called in the
  // first view too.
  if (standDirtLayer) standDirtLayer->clear(0, 0, 0, 0);
}

void KitchenView::clearRederTextureTable() {
  if (tableDirtLayer) tableDirtLayer->clear(0, 0, 0, 0);
}

void KitchenView::DishViewComplete(float) {
  completeParticle->reset();
  // Must come before the next play, or the completion sound would be cut off with the rest.
  eng::Audio::get().stopAll();
  eng::Audio::get().play("completion particle.mp3");
  runAction(eng::sequence({SoundAction::create("THE KITCHEN AREA IS CLEAN .mp3", 2.1f, 1),
                           eng::delay(0.5),
                           SoundAction::create("YIPPIEE THE TABLE IS CLEAN NOW .mp3", 3.0f, 1)}));
  unschedule(&KitchenView::Call_Animation);
  unschedule(&KitchenView::setIndicationView2);
  hintLayer->HideHint();
  // Puts the hint layer below the scenery at z 0.
  hintLayer->setLocalZOrder(-10);
  girl->clearTrack(0);
  girl->addAnimation(1, "Happy", false, 2);
  girl->addAnimation(2, "Idle", true, 4);
  // The pulse returns to the button's normal scale, 0.8 wide when narrowed, and invites the child
  // to leave by the level button.
  levelButton->runAction(eng::repeatForever(eng::sequence(
      {isIphone5 ? eng::scaleTo(0.5, 0.85f, 1.1f) : eng::scaleTo(0.5, 1.1f),
       isIphone5 ? eng::scaleTo(0.5, 0.8f, 1.0f) : eng::scaleTo(0.5, 1.0f)})));
}
