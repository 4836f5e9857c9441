/*
 * Runs two drag games on one toilet picture, pouring and then brushing, driven by `step`. Touches
 * only pick up the tool whose resting step is current; moves go to pour or brushBowl, which erase
 * a layer with the shared stamp and add up checkpoints in the shared `count`. Reaching the needed
 * count ends the stage, switches touches off and leaves the next stage to Set_Touch_On, which
 * looks at `step` when its timer fires. So `step` must be set before that call comes due, and
 * `count` and the stamp's size must be reset between the stages.
 */
#include "levels/bathroom/Phase1_ToiletView.h"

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
#include "kit/ParticleSetup.h"
#include "kit/SceneFrame.h"
#include "kit/StampWalk.h"
#include "kit/helpers.h"
#include "levels/bathroom/BathRoom_Object2.h"
#include "levels/bathroom/BathroomNavigation.h"
#include "levels/bathroom/Phase1_BathroomClean.h"
#include "state/globals.h"

using eng::Vec2;

namespace {

// One ring of checkpoints around the bowl, scaled when the set is built. Two of the 17 may be
// missed, as 15 are enough.
constexpr Vec2 kPourPoints[17] = {
    {680, 499}, {642, 479}, {608, 448}, {596, 386}, {609, 329}, {631, 284},
    {662, 260}, {700, 246}, {734, 248}, {766, 270}, {792, 309}, {814, 354},
    {818, 410}, {805, 460}, {780, 486}, {749, 500}, {716, 506},
};

// Four groups from the rim inwards, of 19, 12, 8 and 3 points, 42 in all. Since 39 are needed, the
// middle cannot be skipped together with any other point.
constexpr Vec2 kBrushPoints[42] = {
    {708, 572}, {658, 571}, {607, 547}, {565, 512}, {538, 453}, {542, 383},
    {557, 313}, {592, 251}, {635, 211}, {689, 192}, {743, 193}, {791, 218},
    {828, 258}, {854, 312}, {880, 373}, {875, 440}, {860, 493}, {823, 536},
    {775, 563}, {645, 499}, {597, 461}, {596, 391}, {609, 322}, {643, 264},
    {708, 242}, {767, 264}, {809, 318}, {831, 390}, {820, 458}, {776, 496},
    {712, 507}, {683, 455}, {644, 421}, {647, 353}, {679, 303}, {731, 306},
    {776, 344}, {783, 412}, {739, 446}, {701, 394}, {746, 380}, {700, 336},
};

// Resting places and hint places of the two tools, multiplied by sx() and sy() where they are
// used.
constexpr Vec2 kBottleRest{411, 379};
constexpr Vec2 kBottleBlink{411, 349};
constexpr Vec2 kBrushRest{342, 277};
constexpr Vec2 kBrushBlink{441, 275};
// Handed to walkStamp as they are, without sx() or sy(), so they are the same number of units at
// every screen scale.
constexpr Vec2 kPourOffset{100, 10};
constexpr Vec2 kBrushOffset{120, 100};

}  // namespace

// --- build ---------------------------------------------------------------------------------------

eng::Scene* Phase1_ToiletView::scene() { return sceneWith<Phase1_ToiletView>(); }

Phase1_ToiletView* Phase1_ToiletView::create() { return eng::makeObject<Phase1_ToiletView>(); }

bool Phase1_ToiletView::init() {
  if (!eng::Layer::init()) return false;

  // Shared globals: here BVObj3 is the raised one of the four, while the floor scene raises
  // BVObj4.
  nextPrevCount = 0;
  BVObj1 = false;
  BVObj2 = false;
  BVObj3 = true;
  BVObj4 = false;

  const eng::Size win = eng::Director::get().windowSize();
  const Vec2 centre{win.width / 2, win.height / 2};

  // Kept stopped until Set_Touch_On finds the toilet clean. The burst at the end of each stage
  // comes from `celebration` instead.
  completion = eng::ParticleEmitter::create("MainPhaseCompleteParticle.plist");
  completion->stop();
  completion->setPosition(centre);
  addChild(completion, 10000);

  // Scales place and picture alike and returns the sprite. The z values carry the trick of the
  // scene: toilet and dust at 2, liquid and dirt layers at 3, the open door at 4 and the tools at
  // 20.
  auto scenery = [&](const char* file, Vec2 at, int z) {
    auto* sprite = eng::Sprite::create(file);
    sprite->setPosition(at.x * sx(), at.y * sy());
    sprite->setScale(sx(), sy());
    addChild(sprite, z);
    return sprite;
  };
  background = scenery("PH1_ToiletView_ipad.png", {512, 384}, 0);
  waterHole = scenery("PH1_ToiletView_WaterHole.png", {453, 510}, 0);
  handWash = scenery("PH1_ToiletView_hand-wash.png", {228, 711}, 0);
  toilet = scenery("PH1_ToiletView_toilate.png", {708, 460}, 2);
  openDoor = scenery("PH1_ToiletView_open-door.png", {708, 460}, 4);
  backgroundDust = scenery("PH1_ToiletView_bg_dust.png", {543, 297}, 0);
  dust = scenery("PH1_ToiletView_dust.png", {708, 460}, 2);
  // Both tools start at y 359 - 500 = -141, below the screen, and wait there for their entries.
  bottle = scenery("PH1_ToiletView_shampoo.png", {411, 359 - 500}, 20);
  brush = scenery("PH1_ToiletView_brush.png", {411, 359 - 500}, 20);
  brush->setAnchorPoint({0.3f, 0.4f});
  // As a child of the bottle the drop travels with it and needs no moving of its own. It is shown
  // at the pick-up and hidden when the bottle is let go.
  bottleDrop = eng::Sprite::create("PH1_ToiletView_drop.png");
  bottleDrop->setPosition(200, 10);  // in the bottle's own space, not scaled
  bottleDrop->setVisible(false);
  bottle->addChild(bottleDrop);
  // Shares z 3 with the dirt layers, so it has to be added before them to lie underneath.
  liquid = scenery("PH1_ToiletView_harpik.png", {708, 460}, 3);

  // Both dirt layers lie above the liquid.
  cover = makeDirtLayer(this, 3);
  // Stays empty during the pouring; Set_Touch_On fills it once the liquid has been poured.
  scrub = makeDirtLayer(this, 3);
  // One stamp serves both stages. It starts at 1.2 for the pouring and Brush_Button_Entry enlarges
  // it for the brush.
  stamp = makeEraserStamp(this, "PH1_ToiletView_drop.png", 1.2f * s(), -40);

  // The lengths 17 and 42 are passed by hand and must follow the tables if points are added or
  // removed.
  pourPoints.build(this, "PH1_ToiletView_drop.png", kPourPoints, 17, 1.5f * s(), 1000);
  brushPoints.build(this, "PH1_ToiletView_drop.png", kBrushPoints, 42, 1.5f * s(), 1000);

  // The cover layer hides the liquid under an exact copy of the dirty toilet; erasing it lets
  // the liquid show where it is drawn and the real toilet where it is transparent.
  drawOnce(cover, {toilet, dust});

  // The bottle's entry comes at the same 1 s as EnableTouch, so the bottle can already be picked
  // up while it glides in.
  scheduleOnce(&Phase1_ToiletView::Harpik_Button_Entry, 1.0f);

  celebration = ParticleSetup::create();
  addChild(celebration, 1000);
  hint = HintAnimation::create();
  addChild(hint, 20);

  buttons = addParkedButtons(this, {50, 720}, ButtonLayout::Narrowed);

  std::tie(subPreviousItem, subPreviousMenu) =
      addChainArrow(this, kSubPreviousButtonPicture, {50, 630}, 1000,
                    [this] { Previous_Action(); });
  subPreviousItem->setScaleX(narrowedScaleX());
  subPreviousMenu->setEnabled(false);  // on from the first Set_Touch_On
  std::tie(subNextItem, subNextMenu) =
      addChainArrow(this, kSubNextButtonPicture, {980, 630}, 1000, [this] { Next_Action(); });
  subNextItem->setScaleX(narrowedScaleX());

  addSnow(this, 40);

  eng::Audio::get().play("TIME TO WASH THE TOILET AREA .mp3");

  reportScreen("Phase1_ToiletView");
  demoClass::ZorbPromotion_ShowHomeScreenPopup(false);
  demoClass::ZorbPromotion_HideMoreButton();

  input.install(this);
  scheduleOnce(&Phase1_ToiletView::EnableTouch, 1.0f);
  scheduleOnce(&Phase1_ToiletView::EnabledKeyBack, 1.0f);
  return true;
}

// --- listeners and buttons -----------------------------------------------------------------------

void Phase1_ToiletView::EnableTouch(float) { input.touchOn(); }
void Phase1_ToiletView::DisableTouch(float) { input.touchOff(); }
void Phase1_ToiletView::EnabledKeyBack(float) { input.keyOn(); }
void Phase1_ToiletView::DisableKeyBack(float) { input.keyOff(); }
void Phase1_ToiletView::onKeyReleased(int) {}  // the back key has no effect here

// Hides both chain arrows while a tool is carried; Set_Touch_On shows them again.
void Phase1_ToiletView::HideShow_Button(bool show) {
  subPreviousMenu->setVisible(show);
  subNextMenu->setVisible(show);
}

void Phase1_ToiletView::showNavigation(bool on) {
  showParkedButtons(buttons, on);
}
void Phase1_ToiletView::HideOnShare() { showNavigation(false); }
void Phase1_ToiletView::ShowOnShare() { showNavigation(true); }

// Common to both arrows. The target is passed as a function, not as a finished scene, so it is
// built only after this scene has been stopped.
void Phase1_ToiletView::chainArrow(eng::MenuImageItem* item, eng::Scene* (*to)()) {
  stopForPress(this, input);
  item->runAction(narrowedPress({0.9f, 1.1f}, 1.1f, 0.5f));
  goWithIris(to(), 1.5);
}

void Phase1_ToiletView::Previous_Action() { chainArrow(subPreviousItem, &BathRoom_Object2::scene); }
void Phase1_ToiletView::Next_Action() { chainArrow(subNextItem, &Phase1_BathroomClean::scene); }

// --- touches -------------------------------------------------------------------------------------

bool Phase1_ToiletView::onTouchesBegan(eng::Touch& touch) {
  touchPoint = toNodeSpace(touch.location);
  if (pressParkedButton(this, input, touchPoint, buttons,
                        ButtonLayout::Narrowed))
    return false;
  if (input.carrier.busy()) return true;   // the finger carrying a tool rules

  // Shared by both tools. The flag comes in by reference, so each tool's voice line plays at its
  // first pick-up and not again.
  auto pickUp = [&](eng::Sprite* tool, int& voicePlayed, const char* voice, int holding) {
    eng::Audio::get().play("Tap Button.mp3");
    if (!voicePlayed) {
      voicePlayed = 1;
      eng::Audio::get().play(voice);
    }
    hint->HideHint();
    hint->StopScalingEffect(tool);
    hint->TwoWayHintAnimation(0, 703 * sx(), 235 * sy(), 835 * sx(), 506 * sy(), -1, 1);
    HideShow_Button(false);
    // The holding step is what sends the following moves to pour or brushBowl; the carrier ties
    // the tool to this one finger.
    step = holding;
    input.carrier.take(touch);
  };
  // The step is tested along with the box, so a tool that is leaving or not yet due cannot be
  // taken.
  if (step == kBottleResting && bottle->boundingBox().contains(touchPoint)) {
    pickUp(bottle, pourVoicePlayed, "POUR SOME LIQUID IN IT .mp3", kPouring);
    bottleDrop->setVisible(true);
  } else if (step == kBrushResting && brush->boundingBox().contains(touchPoint)) {
    pickUp(brush, brushVoicePlayed, "CLEAN IT WITH THE BRUSH .mp3", kBrushing);
  }
  return true;
}

void Phase1_ToiletView::onTouchesMoved(eng::Touch& touch) {
  touchPoint = toNodeSpace(touch.location);
  showNavigation(false);  // back at the touch's end
  if (step == kPouring) pour(touch);
  else if (step == kBrushing) brushBowl(touch);
}

// Only a tool still in use is let go here. When a stage ends in mid-drag, pour or brushBowl has
// already moved `step` on and sent the tool away.
void Phase1_ToiletView::onTouchesEnded(eng::Touch& touch) {
  touchPoint = toNodeSpace(touch.location);
  showNavigation(true);
  if (step == kPouring) {
    bottleDrop->setVisible(false);
    letGo(bottle, kBottleRest, kBottleBlink, kBottleResting);
  } else if (step == kBrushing) {
    letGo(brush, kBrushRest, kBrushBlink, kBrushResting);
  }
}

// A tool let go before its step is done: the erased dirt and the counted checkpoints stay.
void Phase1_ToiletView::letGo(eng::Sprite* tool, Vec2 rest, Vec2 blink, int restingStep) {
  rubSound.release();
  hint->HideHint();
  // A resting step is also what keeps Set_Touch_On, due in 0.2 s, from starting the brush stage or
  // the final celebration: it then merely reopens the input.
  step = restingStep;
  input.touchOff();
  scheduleOnce(&Phase1_ToiletView::Set_Touch_On, 0.2f);
  hint->setScalingEffect(tool);
  tool->runAction(eng::moveTo(0.2, {rest.x * sx(), rest.y * sy()}));
  hint->BlinkHint({blink.x * sx(), blink.y * sy()}, 0.2f);
}

// --- pouring and brushing --------------------------------------------------------------------------

void Phase1_ToiletView::pour(eng::Touch& touch) {
  // The bottle is held 50 units above the finger, unscaled, and the stamp is offset separately, so
  // the liquid does not appear under the fingertip.
  bottle->setPosition(touchPoint.x, touchPoint.y + 50);
  walkStamp(cover, stamp, toNodeSpace(touch.location), toNodeSpace(touch.previousLocation),
            {StampWalkOrder::BackwardEndingOnCurrent, kPourOffset, true});
  if (stamp->boundingBox().intersects(liquid->boundingBox()) &&
      rubSound.rub("liquid pour.mp3", RubSound::Start::StopPrevious))
    scheduleOnce(&Phase1_ToiletView::CHeck_Paint_Sound, 1.0f);
  // Adds what this move newly reached, possibly several points: from 13, two more give 15 and end
  // the pouring at once. The first hit also takes the hint away.
  count += pourPoints.countHeld(stamp->boundingBox(), [this](size_t) { hint->HideHint(); });
  if (count < kPourNeeded) return;

  // The buttons were hidden by this very move and no touch end will follow to show them.
  showNavigation(true);
  rubSound.release();
  celebration->ResetParticle(false, liquid->position(), 0.2f, true);
  // Tells Set_Touch_On, one second later when the bottle has gone, to prepare the brush stage.
  step = kPoured;
  count = 100;
  // Removes the rest of the cover, so the liquid shows in full even around checkpoints that were
  // missed.
  cover->clear(0, 0, 0, 0);
  // A glide from the entry or the last release may still run and would work against the exit.
  bottle->stopAllActions();
  bottle->runAction(eng::moveTo(1, {bottle->position().x, -500}));
  input.touchOff();  // the rest of this touch is not received
  scheduleOnce(&Phase1_ToiletView::Set_Touch_On, 1.0f);
}

// Same course as pour, on the scrub layer and with the brush points. The brush sits right at the
// finger, held by its anchor (0.3, 0.4), while the stamp works 120 to the side and 100 up.
void Phase1_ToiletView::brushBowl(eng::Touch& touch) {
  brush->setPosition(touchPoint);
  walkStamp(scrub, stamp, toNodeSpace(touch.location), toNodeSpace(touch.previousLocation),
            {StampWalkOrder::BackwardEndingOnCurrent, kBrushOffset, true});
  // The dust picture is hidden by now but keeps its box.
  if (stamp->boundingBox().intersects(dust->boundingBox()) &&
      rubSound.rub("brush.mp3", RubSound::Start::StopPrevious))
    scheduleOnce(&Phase1_ToiletView::CHeck_Paint_Sound, 1.0f);
  count += brushPoints.countHeld(stamp->boundingBox(), [this](size_t) { hint->HideHint(); });
  if (count < kBrushNeeded) return;

  showNavigation(true);
  rubSound.release();
  celebration->ResetParticle(false, Vec2(760 * sx(), 380 * sy()), 0.2f, true);
  // Makes the Set_Touch_On scheduled below take its final branch. No tool can be picked up in this
  // step, so that branch is not reached a second time.
  step = kClean;
  count = 100;
  // Wipes away what is left of dust and liquid, since up to three checkpoints may still be
  // untouched.
  scrub->clear(0, 0, 0, 0);
  brush->stopAllActions();
  brush->runAction(eng::moveTo(1, {brush->position().x, -500}));
  eng::Audio::get().play("VERY NCIE .mp3");
  input.touchOff();
  scheduleOnce(&Phase1_ToiletView::Set_Touch_On, 1.0f);
  scheduleOnce(&Phase1_ToiletView::View_Complete, 3.0f);
}

// --- timed steps -----------------------------------------------------------------------------------

void Phase1_ToiletView::Harpik_Button_Entry(float) {
  hint->setScalingEffect(bottle);
  bottle->runAction(eng::ease(eng::Ease::BackOut,
                              eng::moveTo(1, {kBottleRest.x * sx(), kBottleRest.y * sy()})));
  hint->BlinkHint({kBottleBlink.x * sx(), kBottleBlink.y * sy()}, 1);
  // From now on the bottle can be picked up; until this step a touch on it has no effect.
  step = kBottleResting;
  scheduleOnce(&Phase1_ToiletView::Set_Touch_On, 1.0f);
}

// Reopens the input after each entry, release and finished stage, and moves the scene on according
// to `step`. After the pouring it runs twice: the first call finds kPoured and brings in the
// brush, and the one a second later finds a brush step and takes neither branch.
void Phase1_ToiletView::Set_Touch_On(float) {
  subPreviousMenu->setEnabled(true);
  subNextMenu->setEnabled(true);
  input.touchOn();
  HideShow_Button(true);
  if (step == kClean) {
    // The pulsing arrow leads on to the floor, the next scene of the chain.
    subNextItem->runAction(eng::repeatForever(narrowedPress({0.9f, 1.1f}, 1.1f, 0.3f)));
    completion->reset();
    eng::Audio::get().play("PARTICLE.mp3");
  } else if (step == kPoured) {
    // Brushing erases dust and liquid together and uncovers the clean toilet picture.
    drawOnce(scrub, {dust, liquid});
    // Their picture now lives in the scrub layer. Left visible beneath it, they would show through
    // every patch the brush erases.
    dust->setVisible(false);
    liquid->setVisible(false);
    Brush_Button_Entry();  // schedules this call-back again from inside it; that one stays
  }
}

void Phase1_ToiletView::Brush_Button_Entry(float) {
  step = kBrushResting;
  // Pouring leaves the count at 100; without this reset the first brushing move would already
  // exceed the 39 needed and end the stage.
  count = 0;
  brush->setVisible(true);
  hint->setScalingEffect(brush);
  brush->runAction(eng::ease(eng::Ease::BackOut,
                             eng::moveTo(1, {kBrushRest.x * sx(), kBrushRest.y * sy()})));
  hint->BlinkHint({kBrushBlink.x * sx(), kBrushBlink.y * sy()}, 1);
  scheduleOnce(&Phase1_ToiletView::Set_Touch_On, 1.0f);
  // Nearly doubles the pouring size of 1.2. The stamp's box grows with it, so the checkpoint and
  // sound tests reach further too, not just the erasing.
  stamp->setScale(2.2f * s());
}

void Phase1_ToiletView::CHeck_Paint_Sound(float) { rubSound.release(); }

void Phase1_ToiletView::View_Complete(float) {}
