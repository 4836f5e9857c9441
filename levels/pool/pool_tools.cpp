// The pool's six tools while the child drags them: where each sits under the finger, which
// working point it tests against what, and what a hit does. The pickers, the net and the
// trimmer meet the pulsing marks of the indicator layer (a hidden mark lies far off and cannot
// be met); the sponge and the mop meet the algae and the dirt themselves.
#include "engine/actions/action.h"
#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/platform/random.h"
#include "engine/render/sprite.h"
#include "kit/Navigation.h"
#include "kit/ParticleCommon.h"
#include "kit/ParticleSetup.h"
#include "kit/SequenceActions.h"
#include "kit/helpers.h"
#include "levels/pool/Swiming_Pool_Clening_View_part_2.h"
#include "levels/pool/pool_points.h"

using eng::Vec2;
using pool::design;

namespace {

using Self = Swiming_Pool_Clening_View_part_2;

bool meets(const eng::Node* a, const eng::Rect& b) { return a->boundingBox().intersects(b); }

// A box of a node inside one of the layer's sliding layers, in the layer's space.
eng::Rect boxInLayer(const eng::Node* n) {
  eng::Rect box = n->boundingBox();
  box.origin = box.origin + n->parent()->position();
  return box;
}

eng::Sprite* indicator(int i) { return SwimParticle->indicator[i]; }

// Where the trimmer waits at branch k (1..4) once it has cut into it.
Vec2 cuttingPoint(int k) {
  switch (k) {
    case 1: return {850 * sx() - 20, 537 * sy() + 20};
    case 2: return {465 * sx() - 20, 521 * sy() + 20};
    case 3: return design(961, 519);
    default: return {578 * sx() + 20, 522 * sy() + 20};
  }
}

}  // namespace

void Swiming_Pool_Clening_View_part_2::onTouchesMoved(eng::Touch& touch) {
  touchLocation = toNodeSpace(touch.location);
  if (!toolInHand) return;
  switch (selectedTool) {
    case kLaundryPicker: movePicker(true); break;
    case kGarbagePicker: movePicker(false); break;
    case kNet: moveNet(); break;
    case kTrimmer: moveTrimmer(); break;
    case kSponge: moveSponge(); break;
    case kMop: moveMop(); break;
    default: break;
  }
}

// --- praise and bursts ---------------------------------------------------------------------------

void Swiming_Pool_Clening_View_part_2::praiseWhenEven() {
  if (eng::random32() % 2 == 0) AllApriciation();
}
void Swiming_Pool_Clening_View_part_2::praiseWhenOdd() {
  if (eng::random32() % 2 == 1) AllApriciation();
}
void Swiming_Pool_Clening_View_part_2::stepBurst(Vec2 at, float delay) {
  celebrationLayer->ResetParticle(false, at, delay, true);
}

// --- the pickers ---------------------------------------------------------------------------------

// Both pickers: take what the working point meets (the mark of a towel, or of a piece of trash),
// carry it to the basket or the bin, drop it there, and take the next once the drop lock opens.
void Swiming_Pool_Clening_View_part_2::movePicker(bool laundry) {
  const int tool = laundry ? kLaundryPicker : kGarbagePicker;
  eng::Sprite* picker = laundry ? laundryPicker : garbagePicker;
  eng::Sprite* tip = tipMarkers[tool - 1];
  picker->setPosition(touchLocation - design(pool::kPickerGrip.x, pool::kPickerGrip.y));
  const Vec2 offset = pool::kTipOffset[tool - 1];
  tip->setPosition(picker->position() + design(offset.x, offset.y));

  bool& carrying = laundry ? carryingTowel : carryingTrash;
  bool& dropLock = laundry ? towelDropLock : trashDropLock;
  int& carried = laundry ? carriedTowel : carriedTrash;
  eng::Layer* delivery = laundry ? basketLayer : binLayer;
  const int items = laundry ? kTowels : kTrash;
  const int firstIndicator = laundry ? 1 : 6;

  if (!carrying && !dropLock) {
    for (int k = 1; k <= items; ++k) {
      if (!meets(tip, indicator(firstIndicator + k - 1)->boundingBox())) continue;
      eng::Audio::get().play("objects pick.mp3");
      delivery->runAction(eng::moveTo(0, {0, 0}));
      carrying = true;
      carried = k;
      picker->setPicture(laundry ? getFormatedString("clean_Puck_dirtyTowel_%d.png", k)
                                 : getFormatedString("clean_Puck_trash_%d.png", k));
      (laundry ? towels[k - 1] : trashItems[k - 1])->setOpacity(0);
      SwimParticle->hide(firstIndicator + k - 1);
      break;
    }
  }
  if (!carrying || dropLock) return;
  const eng::Rect target = laundry ? boxInLayer(basketTarget) : binTarget->boundingBox();
  if (!meets(tip, target)) return;

  const int k = carried;
  eng::Audio::get().play("object put in bin.mp3");
  dropLock = true;
  int& delivered = laundry ? towelsDelivered : trashDelivered;
  ++delivered;
  carrying = false;
  picker->setPicture(laundry ? "Cleaning_ply_laundryPicker_open.png"
                             : "Cleaning_ply_garbagePicker_open.png");
  delivery->runAction(eng::moveTo(0.1, {0, 0}));
  eng::Sprite* inside = laundry ? basketTowels[k - 1] : binTrash[k - 1];
  inside->setOpacity(255);
  // Thrown in with two whole turns.
  const Vec2 into = laundry ? Vec2(939 * sx() - 20, 440 * sy() - 30) : design(939, 440);
  inside->runAction(eng::spawn({eng::rotateBy(0.2, 720), eng::moveTo(0.2, into)}));
  (laundry ? towelSpots[k - 1] : trashSpots[k - 1]) = kParkedPlace;
  (laundry ? towels[k - 1] : trashItems[k - 1])->setPosition(kParkedPlace);
  stepBurst(design(934, 493), 0);
  delivery->runAction(eng::sequence({eng::delay(0.3), eng::moveTo(0.5, {1500 * sx(), 0})}));
  if (laundry) scheduleOnce(&Self::DustBeenCom, 0.9f);
  else scheduleOnce(&Self::GarDuatCom, 0.9f);
  praiseWhenEven();
  if (delivered < items) return;
  toolLeavesHand();
  finishTool(tool, 0.1f);
}

void Swiming_Pool_Clening_View_part_2::DustBeenCom(float) { towelDropLock = false; }
void Swiming_Pool_Clening_View_part_2::GarDuatCom(float) { trashDropLock = false; }

// --- the net -------------------------------------------------------------------------------------

// One leaf per take: the net leaves the hand at its first hit and comes back to the panel.
void Swiming_Pool_Clening_View_part_2::moveNet() {
  net->setPosition(touchLocation);
  const Vec2 offset = pool::kTipOffset[kNet - 1];
  tipMarkers[kNet - 1]->setPosition(touchLocation + design(offset.x, offset.y));
  for (int k = 1; k <= kLeaves; ++k) {
    if (!meets(tipMarkers[kNet - 1], indicator(k)->boundingBox())) continue;
    ++leavesCollected;
    SwimParticle->hide(k);
    leaves[k - 1]->setOpacity(0);
    currentLeaf = k;
    toolLeavesHand();
    eng::Audio::get().play("LEAVES COLLECT.mp3");
    net->setPicture("Cleaning_pnl2net.png");
    scheduleOnce(&Self::Change_NetTex, 0.4f);
    runAction(eng::sequence({eng::delay(0.3), SoundAction::create("leaves drag.mp3", 0.46f, 0)}));
    net->runAction(
        eng::sequence({eng::delay(0.2), eng::rotateTo(0.2, -40), eng::rotateTo(0.2, 40)}));
    scheduleOnce(&Self::LeavesEffect, 0.6f);
    return;
  }
}

void Swiming_Pool_Clening_View_part_2::Change_NetTex(float) {
  net->setPicture("Cleaning_pnlCleaning_pnl_1net.png");
}

void Swiming_Pool_Clening_View_part_2::LeavesEffect(float) {
  for (int i = 1; i <= 3; ++i) SwimParticle->hide(i);
  praiseWhenEven();
  eng::Audio::get().play("LEAVES DROP.mp3");
  eng::Sprite* pile = pileLeaves[currentLeaf - 1];
  pile->setOpacity(255);
  pile->runAction(eng::sequence(
      {eng::jumpBy(0.2, {0, 0}, 10, 1),
       eng::spawn({eng::rotateBy(0.2, 720), eng::moveTo(0.2, design(950, 370))})}));
  scheduleOnce(&Self::TouchOn, 0.3f);
  leafSpots[currentLeaf - 1] = kParkedPlace;
}

void Swiming_Pool_Clening_View_part_2::TouchOn(float) {
  net->setRotation(0);
  stepBurst(design(908, 373), 0.5f);
  if (leavesCollected < kLeaves) {
    net->setPicture("Cleaning_pnlCleaning_pnl_1net.png");
    sendHome(kNet, 0.05f, kIconIdle);
    return;
  }
  finishTool(kNet, 0.05f);
  scheduleOnce(&Self::Complate_Leave, 0.8f);
}

void Swiming_Pool_Clening_View_part_2::Complate_Leave(float) {
  eng::Audio::get().play("mop sweep.mp3");
  sweeper->runAction(eng::moveTo(0.5, design(971, 631)));
  leavesLayer->runAction(eng::sequence({eng::delay(0.7), eng::moveTo(1.0, {400 * sx(), 0})}));
}

// --- the trimmer ---------------------------------------------------------------------------------

// The trimmer cuts into the branch whose mark it meets and waits there; the child takes it from
// the branch for the next one once the cut is done.
void Swiming_Pool_Clening_View_part_2::moveTrimmer() {
  trimmer->setPosition(touchLocation);
  const Vec2 offset = pool::kTipOffset[kTrimmer - 1];
  tipMarkers[kTrimmer - 1]->setPosition(touchLocation + design(offset.x, offset.y));
  for (int i = 5; i <= 8; ++i) {
    if (!meets(tipMarkers[kTrimmer - 1], indicator(i)->boundingBox())) continue;
    const int k = i - 4;
    ++branchesCut;
    toolLeavesHand();
    currentBranch = k;
    SwimParticle->hide(i);
    trimmerBranches[k - 1]->setOpacity(255);
    trimmer->setPosition(cuttingPoint(k));
    scheduleOnce(&Self::TrimerEffect, 0.2f);
    return;
  }
}

void Swiming_Pool_Clening_View_part_2::TrimerEffect(float) {
  for (int i = 5; i <= 8; ++i) SwimParticle->hide(i);
  eng::Audio::get().play("Scissor cut.mp3");
  trimmerUpperBlade->setOpacity(0);
  trimmerBranches[currentBranch - 1]->setOpacity(0);
  trimmer->setPicture("Clean_treeTrimmer_closed.png");
  eng::Sprite* cut = branches[currentBranch - 1];
  cut->setLocalZOrder(5);
  const Vec2 spot = branchSpots[currentBranch - 1];
  cut->runAction(eng::sequence(
      {eng::spawn({eng::rotateTo(0.4, 50), eng::moveTo(0.4, {spot.x, spot.y - 50 * sy()})}),
       eng::fadeOut(1.0)}));
  scheduleOnce(&Self::TrimerTouchManage, 0.5f);
}

// The cut is done: the trimmer opens again and can be taken from the branch (only now, so a
// branch whose spot is still in place cannot be cut twice), or it is finished and goes home.
void Swiming_Pool_Clening_View_part_2::TrimerTouchManage(float) {
  praiseWhenEven();
  stepBurst(branchSpots[currentBranch - 1], 0.5f);
  branchSpots[currentBranch - 1] = kParkedPlace;
  trimmer->setPicture("Clean_treeTrimmer_open_New.png");
  if (branchesCut < kBranches) {
    trimmerAtBranch = true;
    return;
  }
  trimmerAtBranch = false;   // the finished trimmer over icon 4 is not taken again
  finishTool(kTrimmer, 0.1f);
}

// --- the sponge ----------------------------------------------------------------------------------

// Each move over an algae patch fades it by 10 (the rub sound plays meanwhile); the move that
// finds it below 11 clears it and ends the event. The first contact dirties the sponge.
void Swiming_Pool_Clening_View_part_2::moveSponge() {
  sponge->setPosition(touchLocation);
  dirtySponge->setPosition(touchLocation);
  const Vec2 offset = pool::kTipOffset[kSponge - 1];
  tipMarkers[kSponge - 1]->setPosition(touchLocation + design(offset.x, offset.y));
  for (int k = 1; k <= kAlgae; ++k) {
    eng::Sprite* patch = algae[k - 1];
    if (!meets(tipMarkers[kSponge - 1], patch->boundingBox())) continue;
    if (sponge->isVisible()) {
      sponge->setVisible(false);
      dirtySponge->setVisible(true);
    }
    SwimParticle->hide(k + 1);
    if (patch->opacity() >= 11) {
      patch->setOpacity(uint8_t(patch->opacity() - 10));
      eng::Audio::get().resume(scrubSoundId);
      continue;
    }
    praiseWhenOdd();
    eng::Audio::get().pause(scrubSoundId);
    stepBurst(algaeSpots[k - 1], 0.5f);
    patch->setPosition(kParkedPlace);
    algaeSpots[k - 1] = kParkedPlace;
    if (++algaeCleaned == kAlgae) {
      sponge->setVisible(true);
      dirtySponge->setVisible(false);
      toolLeavesHand();
      finishTool(kSponge, 0.1f);
    }
    return;
  }
}

// --- the mop -------------------------------------------------------------------------------------

// Every patch under the mop shrinks by 0.1 per move (in float, so ten moves end just below 0);
// the move that finds it at 0 or below clears it. The rub sound plays while a patch shrinks.
void Swiming_Pool_Clening_View_part_2::moveMop() {
  mop->setPosition(touchLocation);
  const Vec2 offset = pool::kTipOffset[kMop - 1];
  tipMarkers[kMop - 1]->setPosition(touchLocation + design(offset.x, offset.y));
  for (int k = 1; k <= kDirt; ++k) {
    eng::Sprite* patch = dirtPatches[k - 1];
    if (!meets(tipMarkers[kMop - 1], patch->boundingBox())) continue;
    SwimParticle->hide(k + 4);
    if (patch->scaleX() > 0 || patch->scaleY() > 0) {
      eng::Audio::get().resume(mopSoundId);
      patch->setScale(patch->scaleX() - 0.1f, patch->scaleY() - 0.1f);
      continue;
    }
    praiseWhenEven();
    eng::Audio::get().pause(mopSoundId);
    stepBurst(dirtSpots[k - 1], 0.5f);
    patch->setPosition(kParkedPlace);
    dirtSpots[k - 1] = kParkedPlace;
    if (++dirtCleared == kDirt) {
      toolLeavesHand();
      finishTool(kMop, 0.1f);
    }
  }
}
