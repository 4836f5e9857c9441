/*
 * Lets the child mop a dirty floor by dragging, with `step` deciding what a touch may do. init
 * builds the picture and starts the timers; a second later the mop glides in and touches begin to
 * count. A touch on the mop sets `step` to kMopping, and its moves then go through mop, which
 * erases dirt, shrinks the point list and hands over to floorClean at the end. Letting go early
 * puts the mop back to rest and keeps the progress. Both the release and the finish switch the
 * input off and rely on Set_Touch_On to bring it back.
 */
#include "levels/bathroom/Phase1_BathroomClean.h"

#include <cstdio>

#include "bridge/GoogleAnalytics.h"
#include "bridge/demoClass.h"
#include "engine/actions/action.h"
#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/input/input.h"
#include "engine/render/particles.h"
#include "engine/render/render_target.h"
#include "engine/render/sprite.h"
#include "engine/ui/menu.h"
#include "kit/DirtLayer.h"
#include "kit/HintAnimation.h"
#include "kit/Navigation.h"
#include "kit/SceneFrame.h"
#include "kit/StampWalk.h"
#include "kit/helpers.h"
#include "levels/bathroom/BathroomNavigation.h"
#include "levels/bathroom/Phase1_ToiletView.h"
#include "state/globals.h"

using eng::Vec2;

namespace {

// Places of the ten scenery pieces, in the same units as the background's centre (512, 384); init
// multiplies them by sx() and sy(). Entry i goes with picture i + 1, so the order must follow the
// file numbers.
constexpr Vec2 kItems[10] = {
    {768, 737}, {67, 737}, {703, 531}, {11, 538}, {963, 552},
    {29, 342},  {608, 640}, {197, 368}, {399, 420}, {836, 579},
};

// The dirt points, in list order.
constexpr Vec2 kDirtPoints[47] = {
    {423, 438}, {493, 423}, {583, 418}, {656, 408}, {362, 380}, {437, 378},
    {528, 375}, {605, 378}, {699, 376}, {350, 330}, {443, 326}, {544, 328},
    {613, 323}, {671, 324}, {762, 325}, {850, 313}, {857, 252}, {765, 254},
    {675, 256}, {575, 262}, {477, 261}, {391, 267}, {317, 163}, {399, 165},
    {480, 167}, {600, 164}, {704, 160}, {789, 160}, {897, 157}, {897, 83},
    {790, 73},  {686, 80},  {587, 82},  {498, 90},  {399, 85},  {299, 86},
    {217, 89},  {131, 89},  {126, 32},  {196, 32},  {298, 80},  {393, 36},
    {485, 80},  {585, 25},  {707, 80},  {811, 80},  {926, 21},
};

// Where the free mop stands. It is built 500 units lower, at y 258 - 500 = -242, below the screen,
// and glides up to this point.
constexpr Vec2 kMopRest{651, 258};
constexpr Vec2 kMopBlink{663, 220};
constexpr Vec2 kMopLift{100, 50};   // added as it is, not scaled

}  // namespace

// --- build ---------------------------------------------------------------------------------------

eng::Scene* Phase1_BathroomClean::scene() { return sceneWith<Phase1_BathroomClean>(); }

Phase1_BathroomClean* Phase1_BathroomClean::create() {
  return eng::makeObject<Phase1_BathroomClean>();
}

bool Phase1_BathroomClean::init() {
  if (!eng::Layer::init()) return false;

  // Shared globals, written anew by each scene: the floor raises BVObj4 and the toilet BVObj3,
  // with the other three lowered.
  nextPrevCount = 0;
  BVObj1 = false;
  BVObj2 = false;
  BVObj3 = false;
  BVObj4 = true;

  const eng::Size win = eng::Director::get().windowSize();
  const Vec2 centre{win.width / 2, win.height / 2};

  // Stopped right after creation, so that nothing bursts until floorClean calls reset().
  completion = eng::ParticleEmitter::create("MainPhaseCompleteParticle.plist");
  completion->stop();
  completion->setPosition(centre);
  addChild(completion, 10000);

  background = eng::Sprite::create("PH1_BathroomView_ipad.png");
  background->setPosition(512 * sx(), 384 * sy());
  background->setScale(sx(), sy());
  addChild(background);

  for (int i = 0; i < 10; ++i) {
    char name[40];
    std::snprintf(name, sizeof name, "PH1_BathroomView_bgitem%d.png", i + 1);
    auto* item = eng::Sprite::create(name);
    item->setPosition(kItems[i].x * sx(), kItems[i].y * sy());
    item->setScale(sx(), sy());
    addChild(item);
    // Pictures 7 to 10 are raised to z 5, over the dirt asked for at 3 and under the mop at 20.
    if (i >= 6) item->setLocalZOrder(5);
    backgroundItems[i] = item;
  }

  floorPicture = eng::Sprite::create("PH1_BathroomView_floor-dest.png");
  floorPicture->setPosition(517 * sx(), 382 * sy());
  floorPicture->setScale(sx(), 0.8f * sy());
  addChild(floorPicture);

  // Hidden, the floor picture keeps its box for the rub sound.
  dirt = bakeDirt(this, 3, {floorPicture}, BakedPicture::Hidden);
  stamp = makeEraserStamp(this, "ph1_wipe_hidden.png", s(), -400);

  // The points are scaled here once, because mop compares them with the stamp's box, which is in
  // the layer's own scaled units.
  std::vector<Vec2> list;
  for (Vec2 p : kDirtPoints) list.push_back({p.x * sx(), p.y * sy()});
  points.assign(std::move(list));

  mopTool = eng::Sprite::create("PH1_BathroomView_wiper.png");
  mopTool->setPosition(kMopRest.x * sx(), (kMopRest.y - 500) * sy());
  mopTool->setScale(sx(), sy());
  mopTool->setAnchorPoint({0.4f, 0.5f});
  addChild(mopTool, 20);

  hint = HintAnimation::create();
  addChild(hint, 20);

  buttons = addParkedButtons(this, {50, 720}, ButtonLayout::Narrowed);

  std::tie(subPreviousItem, subPreviousMenu) =
      addChainArrow(this, kSubPreviousButtonPicture, {50, 630}, 1000,
                    [this] { Previous_Action(); });
  subPreviousItem->setScaleX(narrowedScaleX());

  eng::Audio::get().play("LET'S CLEAN THE FLOOR OF THE BATH ROOM .mp3");
  // The mop's entry and EnableTouch below share the same delay of 1 s, so touches open just as the
  // glide starts, not when it ends.
  scheduleOnce(&Phase1_BathroomClean::Brush_Button_Entry, 1.0f);

  addSnow(this, 40);

  reportScreen("Phase1_BathroomClean");
  demoClass::ZorbPromotion_ShowHomeScreenPopup(false);
  demoClass::ZorbPromotion_HideMoreButton();

  input.install(this);
  scheduleOnce(&Phase1_BathroomClean::EnableTouch, 1.0f);
  scheduleOnce(&Phase1_BathroomClean::EnabledKeyBack, 1.0f);
  return true;
}

// --- listeners and buttons -----------------------------------------------------------------------

void Phase1_BathroomClean::EnableTouch(float) { input.touchOn(); }
void Phase1_BathroomClean::DisableTouch(float) { input.touchOff(); }
void Phase1_BathroomClean::EnabledKeyBack(float) { input.keyOn(); }
void Phase1_BathroomClean::DisableKeyBack(float) { input.keyOff(); }
void Phase1_BathroomClean::onKeyReleased(int) {}  // the back key has no effect here

// Shows or hides the chain arrow alone; the parked buttons go through showNavigation. The arrow is
// hidden while the mop is carried.
void Phase1_BathroomClean::HideShow_Button(bool show) { subPreviousMenu->setVisible(show); }

void Phase1_BathroomClean::showNavigation(bool on) {
  showParkedButtons(buttons, on);
}
void Phase1_BathroomClean::HideOnShare() { showNavigation(false); }
void Phase1_BathroomClean::ShowOnShare() { showNavigation(true); }

// The scene is stopped before the arrow's press starts and before the toilet scene is built, so no
// touch or timed step should follow the press.
void Phase1_BathroomClean::Previous_Action() {
  stopForPress(this, input);
  subPreviousItem->runAction(narrowedPress({0.9f, 1.1f}, 1.1f, 0.5f));
  goWithIris(Phase1_ToiletView::scene(), 1.5);
}

// --- touches -------------------------------------------------------------------------------------

bool Phase1_BathroomClean::onTouchesBegan(eng::Touch& touch) {
  touchPoint = toNodeSpace(touch.location);
  if (pressParkedButton(this, input, touchPoint, buttons,
                        ButtonLayout::Narrowed))
    return false;
  if (input.carrier.busy()) return true;   // the finger carrying the mop rules
  // The mop can be taken while it is still gliding in.
  if (step == kMopResting && mopTool->boundingBox().contains(touchPoint)) {
    // From here on moves reach mop. The carrier remembers this touch, which makes a second
    // finger's touch end at the busy test above.
    step = kMopping;
    input.carrier.take(touch);
    auto& audio = eng::Audio::get();
    audio.play("Tap Button.mp3");
    // The spoken instruction comes with the first pick-up only; later ones give just the tap
    // sound.
    if (!mopVoicePlayed) {
      mopVoicePlayed = 1;
      audio.play("USE THE MOPE TO CLEAN THE FLOOR .mp3");
    }
    hint->HideHint();
    hint->StopScalingEffect(mopTool);
    hint->TwoWayHintAnimation(0, 352 * sx(), 286 * sy(), 820 * sx(), 258 * sy(), -1, 1);
    HideShow_Button(false);
  }
  return true;
}

// A move hides the parked buttons even when no mop is held, while the mopping itself needs
// kMopping.
void Phase1_BathroomClean::onTouchesMoved(eng::Touch& touch) {
  touchPoint = toNodeSpace(touch.location);
  showNavigation(false);  // back at the touch's end
  if (step == kMopping) mop(touch);
}

void Phase1_BathroomClean::onTouchesEnded(eng::Touch& touch) {
  touchPoint = toNodeSpace(touch.location);
  showNavigation(true);
  if (step != kMopping) return;
  // The mop is let go: the wiped dirt and the removed points stay.
  rubSound.release();
  hint->HideHint();
  step = kMopResting;
  // Touches stay off for 0.2 s, exactly as long as the glide back, so the mop is not picked up on
  // its way. Set_Touch_On also brings the chain arrow back.
  input.touchOff();
  scheduleOnce(&Phase1_BathroomClean::Set_Touch_On, 0.2f);
  hint->setScalingEffect(mopTool);
  mopTool->runAction(eng::moveTo(0.2, {kMopRest.x * sx(), kMopRest.y * sy()}));
  hint->BlinkHint({kMopBlink.x * sx(), kMopBlink.y * sy()}, 0.2f);
}

// --- mopping ---------------------------------------------------------------------------------------

void Phase1_BathroomClean::mop(eng::Touch& touch) {
  // The mop is drawn up and to the right of the finger. The stamp gets its own offset below, (-20,
  // -45) when sx() and sy() are 1, so the wiped spot is not the mop's position.
  mopTool->setPosition(touchPoint + kMopLift);
  // The walk has to come first: the sound and point tests below read the box where it leaves the
  // stamp.
  walkStamp(dirt, stamp, toNodeSpace(touch.location), toNodeSpace(touch.previousLocation),
            {StampWalkOrder::BackwardEndingOnCurrent, {-150 * sx() + 130, -95 * sy() + 50}, false});
  if (stamp->boundingBox().intersects(floorPicture->boundingBox()) &&
      rubSound.rub("mop sweep.mp3", RubSound::Start::StopPrevious))
    scheduleOnce(&Phase1_BathroomClean::CHeck_Paint_Sound, 0.63f);

  // Tested before the removal: the floor is finished on the move after the one that brings the
  // list down to five.
  if (points.size() == kPointsLeftWhenClean) {
    // Testing for equality is enough, since the list shrinks by at most one per move and cannot
    // skip five. From 47 points that takes 42 removing moves and one more to finish, so at least
    // 43 moves.
    floorClean();
    return;
  }
  // The guiding hint stays until the first point is really wiped, not merely until the mop is
  // moved.
  if (points.size() > 0 && points.wipeFirstInside(stamp->boundingBox())) hint->HideHint();
}

void Phase1_BathroomClean::floorClean() {
  // The move that led here has hidden the buttons, and input goes off below before the touch's end
  // could show them again.
  showNavigation(true);
  hint->HideHint();
  rubSound.release();
  completion->reset();
  auto& audio = eng::Audio::get();
  audio.play("completion particle.mp3");
  // With kClean set, neither a new touch on the mop nor a further move can start the mopping
  // again.
  step = kClean;
  dirt->clear(0, 0, 0, 0);  // the five points left go with the rest of the dirt
  // The mop may have been taken during its entry, so a glide can still be running; left alive, it
  // would pull against the exit move.
  mopTool->stopAllActions();
  mopTool->runAction(
      eng::ease(eng::Ease::BackIn, eng::moveTo(1, {mopTool->position().x, -500})));
  audio.play("WELL DONE .mp3");
  input.touchOff();
  scheduleOnce(&Phase1_BathroomClean::Set_Touch_On, 1.0f);
  // The pulse of the Level button waits 3 s, 2 s longer than the input, which leaves time for the
  // spoken praise.
  scheduleOnce(&Phase1_BathroomClean::View_Complete, 3.0f);
}

// --- timed steps -----------------------------------------------------------------------------------

void Phase1_BathroomClean::Brush_Button_Entry(float) {
  // Set before the glide starts, so the mop counts as resting, and can be taken, from its first
  // moment in motion.
  step = kMopResting;
  hint->setScalingEffect(mopTool);
  mopTool->runAction(
      eng::ease(eng::Ease::BackOut, eng::moveTo(1, {kMopRest.x * sx(), kMopRest.y * sy()})));
  hint->BlinkHint({kMopBlink.x * sx(), kMopBlink.y * sy()}, 1);
  scheduleOnce(&Phase1_BathroomClean::Set_Touch_On, 1.0f);
}

// The common way back to free input: after the entry (1 s), after a release (0.2 s) and after the
// finish (1 s). It undoes what the pick-up hid as well as the touch lock.
void Phase1_BathroomClean::Set_Touch_On(float) {
  subPreviousMenu->setEnabled(true);
  input.touchOn();
  HideShow_Button(true);
}

void Phase1_BathroomClean::CHeck_Paint_Sound(float) { rubSound.release(); }

void Phase1_BathroomClean::View_Complete(float) {
  // The pulse repeats for as long as the scene stays, pointing to the way out once the floor is
  // done.
  buttons.level->runAction(eng::repeatForever(narrowedPress({0.9f, 1.1f}, 1.1f, 0.3f)));
  eng::Audio::get().play("YOU DID A GREAT JOB .mp3");
}
