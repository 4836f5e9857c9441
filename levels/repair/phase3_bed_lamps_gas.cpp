// Steps 1 to 3 of the room: the hammer on the bed's back and front, the bulb tool on the two
// lamps (each opens the wire puzzle), and the gas tool held on the air conditioner's inlet
// until the gauge is green (62 to 80 ticks of 0.02 s).
#include <string>

#include "engine/actions/action.h"
#include "engine/audio/audio.h"
#include "engine/render/label.h"
#include "engine/render/particles.h"
#include "engine/render/sprite.h"
#include "kit/Navigation.h"
#include "kit/ParticleSetup.h"
#include "kit/SequenceActions.h"
#include "kit/helpers.h"
#include "levels/repair/Phase3.h"
#include "levels/repair/phase_3_wire_part.h"
#include "state/globals.h"

using eng::Vec2;

namespace {

constexpr int kGreenFrom = 62;   // ticks: green from the 62nd (1.24 s) ...
constexpr int kGreenTo = 80;     // ... to the 80th, both included
constexpr int kRedFrom = 81;
constexpr int kOverfill = 90;    // the 90th tick (1.8 s) burns

constexpr eng::Color4B kGrey{128, 128, 128, 255};
constexpr eng::Color4B kGreen{0, 170, 0, 255};
constexpr eng::Color4B kRed{220, 0, 0, 255};

Vec2 inletPlace() { return {636 * sx(), 688 * sy()}; }

bool green(int count) { return count >= kGreenFrom && count <= kGreenTo; }

eng::Label* gaugeLabel(eng::Node* gauge, const char* text, Vec2 at, float size) {
  auto* label = eng::Label::createTTF(text, "arial.ttf", size);
  label->setPosition(at);
  label->setTextColor(kGrey);
  gauge->addChild(label);
  return label;
}

}  // namespace

// --- build -----------------------------------------------------------------------------------------

void Phase3::buildGasStep() {
  nozzle_point = addScenery("intersect_img.png", {-300, 131});
  nozzle_point->setVisible(false);
  inlet_point = addScenery("Round_Indication.png", inletPlace());
  inlet_point->setVisible(false);
  gas_gauge = createSprite(this, "Phase3_Ac_Popup1.png", {213, 576}, 50);
  gas_gauge->setScale(0);
  gas_label = gaugeLabel(gas_gauge, "GAS", {196, 179}, 70);
  gas_count_label = gaugeLabel(gas_gauge, "0", {196, 104}, 50);
  gas_count = 0;
}

// Both bouncing landings: an elastic squash to 0.85 and back, twice.
void Phase3::bounceTwice(eng::Node* tool) {
  tool->runAction(eng::repeat(
      eng::ease(eng::Ease::ElasticIn,
                eng::sequence({eng::scaleTo(0.2, 0.85f), eng::scaleTo(0.2, 1.0f)}), 0.3f),
      2));
}

// --- step 1: the bed --------------------------------------------------------------------------------

// The front's target is marker 1's box (a point while it is hidden); the back's is the invisible
// dummy, marked hammered by its opacity 250. Either may come first.
void Phase3::hammerMove() {
  const eng::Rect hammer = tool_sprite[kHammer]->boundingBox();
  if (hammer.intersects(marker[kMarkerFront]->boundingBox())) {
    hitBed(true);
  } else if (hammer.intersects(bed_back_target->boundingBox()) && bed_back_target->opacity() != 250) {
    hitBed(false);
  } else {
    tool_dragging[kHammer] = true;
  }
}

void Phase3::hitBed(bool front) {
  runAction(eng::repeat(SoundAction::create("hammer.mp3", 0.5f, 1), 3));
  if (front) {
    last_hit_front = true;
    last_hit_back = false;
    bed_front_done = true;
    parkMarker(kMarkerFront);   // the front cannot be hit twice
    showMarker(kMarkerBack, false);
  } else {
    bed_back_target->setOpacity(250);
    bed_back_done = true;
    last_hit_front = false;
    last_hit_back = true;
    bed_back_target->setScale(0);
    bed_back_target->setPosition(kParkedPlace);
    parkMarker(kMarkerBack);
    showMarker(kMarkerFront, false);   // where it stands: the front can still be hit
  }
  lockAllBut(kHammer);
  eng::Sprite* hammer = tool_sprite[kHammer];
  landed(kHammer);
  hammer->setPosition(front ? Vec2(544, 132) : Vec2(535, 391));
  hammer->runAction(
      eng::repeat(eng::sequence({eng::rotateTo(0.2, 20), eng::rotateTo(0.2, 0)}), 3));
  scheduleOnce(&Phase3::hammer_Action, 1.0f);
}

void Phase3::hammer_Action(float) {
  showMarker(kMarkerBack, false);
  showMarker(kMarkerFront, false);
  refreshLocks();
  if (last_hit_front) {
    celebration->ResetParticle(false, {518, 211}, 0.1f, true);
    scheduleOnce(&Phase3::Appreciation, 0.1f);
    bed_front->setPicture("Phase3_full_front-part.png");
    bed_shadow->setPicture("Phase3_sadow1.png");
    bed_shadow->setPosition(524 * sx(), 380 * sy() + 10);
  } else if (last_hit_back) {
    celebration->ResetParticle(false, {502, 461}, 0.1f, true);
    scheduleOnce(&Phase3::Appreciation, 0.1f);
    bed_back->setPicture("Phase3_full_back-part.png");
  }
  schedule(&Phase3::hammer_Check, 0.1f);   // never cancelled; the second hit sets it up again
  returnToPanel(kHammer);
}

void Phase3::hammer_Check(float) {
  if (!bed_front_done || !bed_back_done) return;
  bed_front_done = false;
  finishTool(kHammer);
  phase3_work_done_pro[1] = 1;
}

// --- step 2: the lamps --------------------------------------------------------------------------------

// Markers 6 and 7 keep their places when hidden, so the tool lands on a lit lamp too and its
// puzzle opens again.
void Phase3::bulbMove() {
  eng::Sprite* bulb = tool_sprite[kBulb];
  const eng::Rect box = bulb->boundingBox();
  if (box.intersects(marker[kMarkerLamp1]->boundingBox())) {
    lamp_targeted[0] = 1;
    bulb->setPosition(230, 524);
  } else if (box.intersects(marker[kMarkerLamp2]->boundingBox())) {
    lamp_targeted[1] = 1;
    bulb->setPosition(748, 517);
  } else {
    tool_dragging[kBulb] = true;
    return;
  }
  lockAllBut(kBulb);
  bulb_hold = true;
  showMarker(kMarkerLamp1, false);
  showMarker(kMarkerLamp2, false);
  landed(kBulb);
  bounceTwice(bulb);
  scheduleOnce(&Phase3::bulb_ReadyAction, 2.0f);
}

void Phase3::bulb_ReadyAction(float) {
  eng::Audio::get().play("JOIN THE WIRES PROPERLY .mp3");
  wire_popup = phase_3_wire_part::create();
  if (wire_popup) addChild(wire_popup, 10000);
  showMarker(kMarkerLamp1, false);
  showMarker(kMarkerLamp2, false);
  openPopup(kBulb);
}

// --- step 3: the gas ------------------------------------------------------------------------------------

// The tool hangs right of the finger, which holds the nozzle end. Once attached (the inlet
// parked), any move outside the green zone counts as a move away and starts over, unless an
// earlier move's put-back has brought the inlet back under the nozzle: that re-attaches and
// keeps the count.
void Phase3::gasMove(Vec2 p) {
  auto& audio = eng::Audio::get();
  if (p.x < 240 * sx()) {   // the tool does not follow into the left of the room
    audio.stopAll();
    tool_dragging[kGas] = true;
    return;
  }
  tool_sprite[kGas]->setPosition(p + Vec2(400, 10));
  nozzle_point->setPosition(p + Vec2(-80, 100));
  if (green(gas_count)) return;
  if (nozzle_point->boundingBox().intersects(inlet_point->boundingBox())) {
    inlet_point->setPosition(kParkedPlace);
    tool_sprite[kGas]->setPosition(1125, 605);
    showMarker(kMarkerAc, false);
    gas_gauge->setPicture("Phase3_Ac_Popup1.png");
    gas_gauge->setScale(1, 1);
    gas_count_label->setTextColor(kGrey);
    audio.play("AC gas.mp3");
    schedule(&Phase3::ac_CheckCount, 0.02f);
  } else {
    inlet_point->runAction(eng::sequence({eng::delay(2), eng::place(inletPlace())}));
    audio.stopAll();
    gas_count = 0;
    unschedule(&Phase3::ac_CheckCount);
    gas_gauge->setScale(0);
  }
}

void Phase3::ac_CheckCount(float) {
  auto& audio = eng::Audio::get();
  ++gas_count;
  if (gas_count == kGreenFrom) {
    gas_count_label->setTextColor(kGreen);
    gas_gauge->setPicture("Phase3_Ac_Popup2.png");
  }
  if (gas_count >= kRedFrom && gas_count <= kOverfill) {
    audio.stopAll();
    audio.play("fire.mp3");
    gas_count_label->setTextColor(kRed);
    gas_gauge->setPicture("Phase3_Ac_Popup3.png");
  }
  if (gas_count < kGreenFrom) {
    gas_count_label->setTextColor(kGrey);
    gas_gauge->setPicture("Phase3_Ac_Popup1.png");
  }
  gas_count_label->setText(std::to_string(gas_count));
  if (gas_count != kOverfill) return;

  audio.stopAll();
  tool_active[kGas] = false;   // its dragging flag stays: the release still runs
  auto* fire = eng::ParticleEmitter::create("fire.plist");
  fire->setPosition(616, 674);
  addChild(fire, 10000);
  unschedule(&Phase3::ac_CheckCount);
  gas_gauge->runAction(
      eng::sequence({eng::rotateTo(0.1, 10), eng::rotateTo(0.1, -10), eng::rotateTo(0.1, 0)}));
  tool_sprite[kGas]->runAction(
      eng::sequence({eng::rotateTo(0.1, 0.5f), eng::rotateTo(0.1, -0.5f), eng::rotateTo(0.1, 0)}));
  scheduleOnce(&Phase3::ac_Fire, 1.0f);
  gas_count = 0;
}

void Phase3::ac_Fire(float) {
  eng::Audio::get().stopAll();
  returnToPanel(kGas);
  gas_gauge->setScale(0);
}

// A cancel never fills: it takes the failure branch whatever the count.
void Phase3::releaseGas(bool cancelled) {
  if (!tool_dragging[kGas]) return;
  tool_sprite[kGas]->setLocalZOrder(1);
  eng::Audio::get().stopAll();
  tool_active[kGas] = tool_dragging[kGas] = false;
  unschedule(&Phase3::ac_CheckCount);
  gas_gauge->setScale(0);
  if (!cancelled && green(gas_count)) {
    inlet_point->setPosition(inletPlace());
    scheduleOnce(&Phase3::Appreciation, 0.1f);
    phase3_work_done_pro[3] = 1;
    celebration->ResetParticle(false, {726 * sx(), 711 * sy()}, 0.1f, true);
    finishTool(kGas);
    air_conditioner->setPicture("Phase3_Repair_ac.png");
  } else {
    showMarker(kMarkerAc, false);
    gas_count = 0;
    air_conditioner->setPicture("Phase3_ac01.png");
  }
  returnToPanel(kGas);
}
