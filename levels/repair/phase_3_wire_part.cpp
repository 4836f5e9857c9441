/*
 * Runs a drag puzzle in which three cut wires are each rejoined by bringing one end onto its
 * partner. init builds pictures, invisible grab handles, sparks, tails and a timed chain of hints.
 * A touch then goes through began, which marks an end as held, and moved, which drags its handle
 * and tail and calls join as soon as the partner handles overlap; a release before that sends the
 * end home. The held flags, touch_state and the input carrier must change together, and a handle
 * scaled to 0 marks its pair as joined.
 */
#include "levels/repair/phase_3_wire_part.h"

#include "bridge/GoogleAnalytics.h"
#include "bridge/demoClass.h"
#include "engine/actions/action.h"
#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/render/particles.h"
#include "engine/render/sprite.h"
#include "engine/ui/menu.h"
#include "kit/HintAnimation.h"
#include "kit/helpers.h"
#include "levels/repair/Phase3.h"
#include "levels/repair/repair_globals.h"
#include "state/globals.h"

using eng::Vec2;

namespace {

// One row per pair, indexed by the Pair enum. The halves number counts from 1 and is separate from
// the pair's index; burst is where the celebration appears after the join.
struct Wire {
  Vec2 left, right;      // the ends' terminals (L and R)
  int halves;            // the number of its half pictures
  const char* whole;     // shown when joined
  const char* tail;      // follows the held end
  Vec2 burst;
};

// Red is pair 1 with halves 2, blue pair 2 with halves 1; yellow's tail is the pink one.
constexpr Wire kWires[phase_3_wire_part::kPairs] = {
    {{332, 495}, {699, 544}, 2, "phase3_wire_red-full.png", "Z_redWireTail.plist", {516, 514}},
    {{393, 399}, {690, 470}, 1, "phase3_wire_blue-full.png", "Z_blueWireTail.plist", {516, 414}},
    {{366, 263}, {679, 314}, 3, "phase3_wire_yellow-full.png", "Z_pinkWireTail.plist", {516, 268}},
};

// Indexed by picture number minus 1, not by pair: red uses halves 2, so its left half lies at
// {537, 384}.
constexpr Vec2 kLeftHalfPlace[3] = {{520, 413}, {537, 384}, {494, 369}};    // halves 1, 2, 3
constexpr Vec2 kRightHalfPlace[3] = {{492, 388}, {482, 388}, {509, 389}};

// Far outside the visible area, so an emitter parked here is out of sight but stays a child and
// can be brought back by moving it.
constexpr Vec2 kTailPark{654456, 654654};
constexpr Vec2 kSparkPark{68464, 5646546};

// Ends 0 to 2 are left and 3 to 5 right, so end 4 gives 4 % 3 = 1, the blue pair, and its terminal
// is kWires[1].right, {690, 470}.
int pairOf(int end) { return end % 3; }
Vec2 terminal(int end) { return end < 3 ? kWires[end].left : kWires[end - 3].right; }

}  // namespace

phase_3_wire_part* phase_3_wire_part::create() { return eng::makeObject<phase_3_wire_part>(); }

// The global is cleared only if it still points at this puzzle's hint, so a hint layer registered
// later by another puzzle is left alone.
phase_3_wire_part::~phase_3_wire_part() {
  if (bath_hint1 == hint) bath_hint1 = nullptr;
}

bool phase_3_wire_part::init() {
  if (!eng::Layer::init()) return false;
  reportScreen("phase_3_wire_part");
  demoClass::ZorbPromotion_ShowHomeScreenPopup(false);
  demoClass::ZorbPromotion_HideMoreButton();
  touch_state = 1;
  cable_sound_on = 0;

  hint = HintAnimation::create();
  bath_hint1 = hint;
  addChild(hint, 40);

  // The puzzle grows in.
  popup_layer = eng::Layer::create();
  addChild(popup_layer);
  // Only the children of popup_layer grow; hint, sparks and tails hang on the puzzle itself.
  // Handles are compared with touch points in the puzzle's space, which matches popup_layer's once
  // its scale reaches 1.
  popup_layer->setScale(0);
  popup_layer->runAction(eng::scaleTo(0.2, 1));

  auto add = [this](const char* file, Vec2 at) {
    auto* sprite = eng::Sprite::create(file);
    sprite->setPosition(at);
    popup_layer->addChild(sprite);
    return sprite;
  };
  add("bg-ipad.png", {512, 384})->setScale(5);
  add("phase3_wire_popup-back.png", {504 * sx(), 382 * sy()})->setScale(1.025f * sx(), 1.025f * sy());
  eng::Sprite* lefts[3];
  eng::Sprite* rights[3];
  char name[48];
  for (int h = 0; h < 3; ++h) {
    std::snprintf(name, sizeof name, "phase3_wire_left_side%d.png", h + 1);
    lefts[h] = add(name, kLeftHalfPlace[h]);
  }
  for (int h = 0; h < 3; ++h) {
    std::snprintf(name, sizeof name, "phase3_wire_right_side%d.png", h + 1);
    rights[h] = add(name, kRightHalfPlace[h]);
  }
  // Turns picture order into pair order, so the rest of the code can index by pair: red (pair 0)
  // has halves 2 and takes lefts[1] and rights[1].
  for (int p = 0; p < kPairs; ++p) {
    half_left[p] = lefts[kWires[p].halves - 1];
    half_right[p] = rights[kWires[p].halves - 1];
  }
  full[kBlue] = add(kWires[kBlue].whole, {511, 383});
  full[kRed] = add(kWires[kRed].whole, {519, 384});
  full[kYellow] = add(kWires[kYellow].whole, {496, 378});
  for (eng::Sprite* wire : full) wire->setVisible(false);
  add("phase3_popup-front.png", {512, 384});
  // The handles are never seen; their bounding boxes, at 0.8 size, serve as grab areas and for the
  // join test.
  for (int e = 0; e < kEnds; ++e) {
    handle[e] = add("BedRoom_WindowCleanDummy.png", terminal(e));
    handle[e]->setScale(0.8f);
    handle[e]->setVisible(false);
  }
  auto* close = eng::MenuImageItem::create("phase3_close.png", "phase3_close.png",
                                           [this](eng::MenuItem*) { close_Action(); });
  close->setTag(501);
  close_menu = eng::Menu::create({close});
  close_menu->setPosition(867, 671);
  popup_layer->addChild(close_menu);

  sprk_particl();

  showPairHint(kRed, kWires[kRed].left);
  scheduleOnce(&phase_3_wire_part::second_wire_hint, 2.0f);

  for (int p = 0; p < kPairs; ++p) {
    tail[p] = eng::ParticleEmitter::create(kWires[p].tail);
    tail[p]->setPosition(kTailPark);
    addChild(tail[p], 30);
  }

  input.install(this, SceneInput::Start::On);
  input.touch->setSwallowTouches(true);
  return true;
}

void phase_3_wire_part::sprk_particl() {
  // The order here sets only the order of adding; each emitter is stored under its end number, so
  // join finds a pair's two sparks at pair and pair + 3.
  for (int e : {0, 3, 1, 4, 2, 5}) {   // L1, R1, L2, R2, L3, R3
    spark[e] = eng::ParticleEmitter::create("mobile_short_circuit_paricale copy.plist");
    spark[e]->setPosition(terminal(e));
    addChild(spark[e], 30);
  }
}

// --- the hint chain: red from 1 s, blue from 3 s, yellow from 5 s, gone at 6 s ----------------------

// Shown only while the pair is still apart.
void phase_3_wire_part::showPairHint(int pair, Vec2 from) {
  // Hiding comes first, so the previous pair's hint goes away even when this pair is already
  // joined and gets none.
  hint->HideHint();
  if (handle[pair]->scaleX() != 0 && handle[pair + 3]->scaleX() != 0)
    hint->OneWayHintAnimation(1, from.x, from.y, kWires[pair].right.x, kWires[pair].right.y, -1, 1);
}

void phase_3_wire_part::second_wire_hint(float) {
  showPairHint(kBlue, kWires[kBlue].left);
  scheduleOnce(&phase_3_wire_part::third_wire_hint, 2.0f);
}

void phase_3_wire_part::third_wire_hint(float) {
  unschedule(&phase_3_wire_part::second_wire_hint);
  unschedule(&phase_3_wire_part::third_wire_hint);
  showPairHint(kYellow, kWires[kYellow].left + Vec2(float(I5_Width), 0));
  scheduleOnce(&phase_3_wire_part::hint_int, 2.0f);
}

void phase_3_wire_part::hint_int(float) { hint->HideHint(); }

// --- touches ------------------------------------------------------------------------------------------

int phase_3_wire_part::heldEnd() const {
  // At most one flag is set at a time, because a grab needs touch_state 1 and sets it to 2; -1
  // means nothing is held.
  for (int e = 0; e < kEnds; ++e)
    if (end_held[e]) return e;
  return -1;
}

// The held end's two half pictures quiver; L2 makes the blue right half hop 5 high.
void phase_3_wire_part::quiver(int end) {
  // Both actions repeat without end, so a release has to stop them; after a join the halves are
  // hidden instead.
  const int pair = pairOf(end);
  half_left[pair]->runAction(eng::repeatForever(eng::jumpBy(0.2, {0, 0}, 1, 5)));
  half_right[pair]->runAction(eng::repeatForever(eng::jumpBy(0.2, {0, 0}, end == 1 ? 5 : 1, 5)));
}

bool phase_3_wire_part::onTouchesBegan(eng::Touch& touch) {
  touch_point = toNodeSpace(touch.location);
  // While an end is held, a second finger is still claimed but grabs nothing.
  if (touch_state != 1) return true;
  for (int e = 0; e < kEnds; ++e) {
    if (!handle[e]->boundingBox().contains(touch_point)) continue;
    end_held[e] = true;
    touch_state = 2;
    input.carrier.take(touch);   // only this finger moves and lets go of the end
    quiver(e);
    // Where handles overlap, only the lowest-numbered end is taken.
    break;
  }
  return true;
}

void phase_3_wire_part::onTouchesMoved(eng::Touch& touch) {
  touch_point = toNodeSpace(touch.location);
  // After a mid-drag join the finger may still be moving, but no end is held, so its further moves
  // stop here.
  const int e = heldEnd();
  if (e < 0) return;
  const int pair = pairOf(e);
  handle[e]->setPosition(touch_point);
  tail[pair]->setPosition(touch_point);
  hint->HideHint();   // the chain goes on: a later step may show the hand again
  // Limits the sound to one start per 0.5 s: sound_mange stops it and clears the flag, and the
  // next move may start it again.
  if (cable_sound_on == 0) {
    cable_sound_on = 1;
    cable_sound_id = eng::Audio::get().play("cable joint.mp3");
    scheduleOnce(&phase_3_wire_part::sound_mange, 0.5f);
  }
  // Tested after the handle has moved, so the join happens during the drag and needs no release.
  if (handle[pair]->boundingBox().intersects(handle[pair + 3]->boundingBox())) join(pair);
}

// The held handle stays where the join happened; the pair drops out of grabs and hints.
void phase_3_wire_part::join(int pair) {
  ++join_count;
  for (eng::ParticleEmitter* t : tail) t->setPosition(kTailPark);
  half_left[pair]->setVisible(false);
  half_right[pair]->setVisible(false);
  full[pair]->setVisible(true);
  // With both flags cleared, the finger's later release finds no held end and cannot send the
  // handle back to its terminal.
  end_held[pair] = end_held[pair + 3] = false;
  touch_state = 1;
  input.carrier.drop();
  // Scale 0 shrinks the box that grabs are tested against, and showPairHint reads it as the sign
  // that the pair is joined.
  handle[pair]->setScale(0);
  handle[pair + 3]->setScale(0);
  // Each join schedules this check; after the first and second it finds a count of 1 or 2 and does
  // nothing.
  scheduleOnce(&phase_3_wire_part::phase_Complete, 0.1f);
  spark[pair]->setPosition(kSparkPark);
  spark[pair + 3]->setPosition(kSparkPark);
  join_burst = process_done();
  join_burst->setPosition(kWires[pair].burst);
}

// A drop that joins nothing: the end jumps back to its terminal, silently.
void phase_3_wire_part::onTouchesEnded(eng::Touch& touch) {
  touch_point = toNodeSpace(touch.location);
  for (int e = 0; e < kEnds; ++e) {
    if (!end_held[e]) continue;
    const int pair = pairOf(e);
    handle[e]->setPosition(terminal(e));
    half_left[pair]->stopAllActions();
    half_right[pair]->stopAllActions();
    end_held[e] = false;
    touch_state = 1;
    tail[pair]->setPosition(kTailPark);
    tail[pair]->reset();
  }
}

void phase_3_wire_part::onTouchesCancelled(eng::Touch& touch) { onTouchesEnded(touch); }

void phase_3_wire_part::sound_mange(float) {
  cable_sound_on = 0;
  eng::Audio::get().stop(cable_sound_id);
}

// Returns the burst without a position, so the caller must place it; z 50 puts it above the hint
// at 40 and the sparks and tails at 30.
eng::ParticleEmitter* phase_3_wire_part::process_done() {
  eng::Audio::get().play("PARTICLE.mp3");
  auto* burst = eng::ParticleEmitter::create("ToolCompleteParticle.plist");
  burst->setScale(1);
  addChild(burst, 50);
  return burst;
}

// --- the two ends --------------------------------------------------------------------------------------

void phase_3_wire_part::phase_Complete(float) {
  if (join_count != 3) return;
  // The room must be told before the removal, since parent() is what leads to it; if the parent is
  // not a Phase3, the puzzle is still removed.
  if (auto* room = dynamic_cast<Phase3*>(parent())) room->bulb_OnReady();
  removeFromParent(true);
}

// Joins made so far are lost and the lamp stays broken.
void phase_3_wire_part::close_Action() {
  isPopupopen = false;
  join_count = 0;
  if (auto* room = dynamic_cast<Phase3*>(parent())) room->phase3_TouchOn();
  // Cancels the hint steps and any completion check still pending, so none of them runs on a
  // closed puzzle.
  unscheduleAll();
  hint->removeChild(hint->hand);
  hint->removeChild(hint->ring);
  hint->hand = hint->ring = nullptr;
  eng::Audio::get().play("Tap Button.mp3");
  for (eng::ParticleEmitter* s : spark) s->setPosition(kSparkPark);
  removeFromParent(true);
}
