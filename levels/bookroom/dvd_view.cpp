/*
 * Runs a task in two stages: fill a rack with seven DVDs, then tap the TV. A kDvdFlags entry is
 * true while its rack slot is empty, tv_on is true until the TV has been tapped, and picked_flag
 * marks the DVD on the finger. A touch picks a DVD, a move fills the first empty slot it meets,
 * and the lift sends the DVD back to its start point, unseen if it filled a slot. The lift that
 * finds the rack full brings out the hand and a voice; the tap on the TV clears tv_on, and the
 * touch end after it schedules the return to the hub.
 */
#include "levels/bookroom/dvd_view.h"

#include <string>
#include <vector>

#include "bridge/GoogleAnalytics.h"
#include "bridge/demoClass.h"
#include "engine/actions/action.h"
#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/input/input.h"
#include "engine/platform/random.h"
#include "engine/render/particles.h"
#include "engine/render/progress_bar.h"
#include "engine/render/sprite.h"
#include "kit/Navigation.h"
#include "kit/SceneFrame.h"
#include "kit/TaskScene.h"
#include "kit/helpers.h"
#include "levels/bookroom/book_backview.h"
#include "state/book_room_flags.h"
#include "state/globals.h"

using eng::Vec2;

namespace {

// The two places differ because the hit test and the picture have separate needs: slot 1 shows its
// picture at (308, 316) but is hit at (302, 275), 41 lower.
struct Slot {
  Vec2 point;    // where rack picture k stands
  Vec2 corner;   // the lower-left corner of its 1 x 1 hit rectangle
};
constexpr Slot kSlot[dvd_view::kDvds] = {
    {{308, 316}, {302, 275}}, {{363, 325}, {363, 270}}, {{420, 330}, {424, 267}},
    {{480, 333}, {487, 273}}, {{548, 335}, {559, 269}}, {{619, 334}, {632, 271}},
    {{688, 328}, {711, 275}},
};
constexpr Vec2 kOffScreenStart[dvd_view::kDvds] = {{1800, 400},  {-1800, 200}, {-1500, 200},
                                                   {-1500, 1500}, {-400, 100},  {-400, 1000},
                                                   {1700, 500}};
// Written into the start-point table before each shuffle, in this order.
constexpr Vec2 kFixedPoint[dvd_view::kDvds] = {{345, 475}, {690, 465}, {245, 210}, {360, 145},
                                               {480, 160}, {610, 145}, {735, 185}};
constexpr int kSpinningAgain = 5;    // DVDs 1-5 spin again after a lift, 6 and 7 do not
constexpr int kQuickTurnDvd = 4;     // its last turn upright takes no time
constexpr uint32_t kPassModulus = 17;

// One piece of scenery that travels in: it waits, moves between two design points and may rock at
// the end.
struct Scenery {
  const char* picture;
  Vec2 from, to;
  float wait, seconds;
  bool rocks;   // then turns to -30°, 0°, 30°, 0°, 0.5 s each
};
constexpr Scenery kPlayer{"dvd.png", {525, 2410}, {525, 470}, 0, 0.7f, false};
// The rocking adds 4 × 0.5 = 2 s, so the first icon is at rest after 1.7 + 2 = 3.7 s and the
// second, with its wait of 1 s, after 4.7 s.
constexpr Scenery kIcons[2] = {{"mp3-icon.png", {-491, 1500}, {520, 500}, 0, 1.7f, true},
                               {"mp3-icon.png", {1459, 1500}, {545, 535}, 1, 1.7f, true}};
constexpr Scenery kTv{"tv_off.png", {521, 1500}, {510, 686}, 0, 1.5f, false};

constexpr float kCarryLift = 50;   // added as is
constexpr Vec2 kSparkleAway{2500, 285};
constexpr Vec2 kBarAt{800, 716};
// Seven DVDs and the TV make eight steps: 8 × 12.5 = 100.
constexpr double kBarStep = 12.5;
constexpr uint32_t kPraiseModulus = 18;

Vec2 design(Vec2 p) { return {p.x * sx(), p.y * sy()}; }

// A false flag means a filled slot. The TV is not part of this test, so callers ask about tv_on
// separately.
bool rackFull() {
  for (bool* f : kDvdFlags)
    if (*f) return false;
  return true;
}

eng::Action* spinning() { return eng::repeatForever(eng::rotateBy(1.0, 180)); }

}  // namespace

// slot runs from 1 to 7, unchecked. Only the corner is scaled; the 1 × 1 size makes this nearly a
// point test, so a DVD has to reach that very spot.
eng::Rect dvd_view::slotRect(int slot) {
  const Vec2 c = design(kSlot[slot - 1].corner);
  return {c.x, c.y, 1, 1};
}

Vec2 dvd_view::slotPoint(int slot) { return design(kSlot[slot - 1].point); }
Vec2 dvd_view::fixedPoint(int k) { return design(kFixedPoint[k - 1]); }

// --- build ---------------------------------------------------------------------------------------

eng::Scene* dvd_view::scene() { return sceneWith<dvd_view>(); }

dvd_view* dvd_view::create() { return eng::makeObject<dvd_view>(); }

bool dvd_view::init() {
  if (!eng::Layer::init()) return false;
  reportScreen("dvd_view");
  demoClass::ZorbPromotion_ShowHomeScreenPopup(false);
  demoClass::ZorbPromotion_HideMoreButton();
  // Marks and counts of this visit only. kDvdFlags is not set here: a slot whose flag is already
  // false on entry cannot be filled.
  picked_flag.fill(0);
  step_count = 0;
  slot_index = 1;
  tv_hint = true;

  auto* background = eng::Sprite::create("dvd_background.png");
  background->setPosition(eng::Director::get().windowCentre());
  background->setScaleX(isIphone5 ? 1.25f : 1.0f);
  addChild(background, 0);
  auto* stand = eng::Sprite::create("tv-stand_dvd.png");
  stand->setPosition(516, 395);
  addChild(stand, 0);
  auto arrive = [this](const Scenery& k, bool designScaled) {
    auto* sprite = eng::Sprite::create(k.picture);
    sprite->setPosition(design(k.from));
    if (designScaled) sprite->setScale(sx(), sy());
    addChild(sprite, 0);
    eng::Action* move = eng::moveTo(k.seconds, design(k.to));
    if (k.rocks)
      move = eng::sequence({move, eng::rotateTo(0.5, -30), eng::rotateTo(0.5, 0),
                            eng::rotateTo(0.5, 30), eng::rotateTo(0.5, 0)});
    // The rocking is already inside move, so the wait delays the whole arrival. It is put in front
    // only when there is one.
    sprite->runAction(k.wait > 0 ? eng::sequence({eng::delay(k.wait), move}) : move);
    return sprite;
  };
  arrive(kPlayer, false);
  for (const Scenery& icon : kIcons) arrive(icon, true);
  tv_sprite = arrive(kTv, true);

  for (int i = 0; i < kDvds; ++i) {
    const std::string picture = "floor_dvd_" + std::to_string(i + 1) + ".png";
    floor_dvd[size_t(i)] = createSprite(this, picture, Vec2{});
    // Turns half a circle a second and runs beside the flight started further down.
    floor_dvd[size_t(i)]->runAction(spinning());
    random_no();   // seven runs; the DVDs take what the last one left
  }
  for (int i = 0; i < kDvds; ++i) {
    floor_dvd[size_t(i)]->setPosition(design(kOffScreenStart[i]));
    // The flight takes 1.0 s, the same time after which touch comes on, so the DVDs are about at
    // their places when they can first be picked.
    floor_dvd[size_t(i)]->runAction(eng::moveTo(1.0, start_points[size_t(i)]));
  }

  for (int k = 1; k <= kDvds; ++k) {
    auto* picture = createSprite(this, "dvd_set_" + std::to_string(k) + ".png", slotPoint(k));
    // Rack pictures exist from the start at scale 0; dvd_position() shows one by setting its scale
    // to 1.
    picture->setScale(0);
    rack[size_t(k - 1)] = picture;
  }

  glow = eng::Sprite::create("glow.png");
  glow->setPosition(design({507, 353}));
  glow->setVisible(false);
  addChild(glow, 0);
  // Placed just below the TV's resting place and kept at scale 0 until the rack is full.
  hand = createSprite(this, "Indication_Hand.png", design({500, 625}));
  hand->setScale(0);
  sparkle = addBurst(this, "try_start.plist", {1500, 1500}, {1, 1}, Shown::Yes);
  back_button =
      createSprite(this, kSubPreviousButtonPicture, {45 * sx() - edgeShift(), 706 * sy()});
  addBarFrame(this, kBarAt);
  stars = addBurst(this, "silverStars.plist", {510, 270});

  scheduleOnce(&dvd_view::sound_on, 5.5f);
  scheduleOnce(&dvd_view::touch_start, 1.0f);
  setScaleX(isIphone5 ? 0.8f : 1.0f);

  input.install(this);
  scheduleOnce(&dvd_view::EnableTouch, 1.0f);
  scheduleOnce(&dvd_view::EnabledKeyBack, 1.0f);
  return true;
}

// Passes k = 0, 1, ...: each needs a fresh draw above k (mod 17) to shuffle once more.
void dvd_view::random_no() {
  // Starts from the fixed order each time, so one run does not build on the one before.
  std::vector<Vec2> points;
  for (int k = 1; k <= kDvds; ++k) points.push_back(fixedPoint(k));
  // The draw is repeated at each test and is at most 16, so there are at most 16 shuffles and
  // usually far fewer. A first draw of 0 means none, and the points keep their table order.
  for (uint32_t pass = 0; pass < eng::random32() % kPassModulus; ++pass) eng::shuffleRange(points);
  for (int i = 0; i < kDvds; ++i) start_points[size_t(i)] = points[size_t(i)];
}

// --- listeners -----------------------------------------------------------------------------------

void dvd_view::EnableTouch(float) { input.touchOn(); }
void dvd_view::EnabledKeyBack(float) { input.keyOn(); }
void dvd_view::DisableTouch() { input.touchOff(); }
void dvd_view::DisableKeyBack() { input.keyOff(); }

// --- touches -------------------------------------------------------------------------------------

bool dvd_view::onTouchesBegan(eng::Touch& touch) {
  const Vec2 p = toNodeSpace(touch.location);
  if (input.carrier.busy()) {   // the finger carrying a DVD rules; another can only go back
    if (back_button->boundingBox().contains(p)) pressBack();
    return true;
  }
  bool hit = false;
  // The lowest-numbered DVD under the finger wins, and the loop ends with it, so one touch picks
  // one DVD.
  for (int i = 0; i < kDvds && !hit; ++i) {
    if (!floor_dvd[size_t(i)]->boundingBox().contains(p)) continue;
    pickDvd(i);
    input.carrier.take(touch);
    hit = true;
  }
  if (!hit && back_button->boundingBox().contains(p)) {
    pressBack();   // touch is off now: the TV is not tried
    return true;
  }
  // Needs a full rack and a TV not yet tapped, so a second tap cannot add a ninth step to the bar.
  if (tv_sprite->boundingBox().contains(p) && rackFull() && tv_on) switchTvOn();
  return true;
}

void dvd_view::pickDvd(int i) {
  eng::Sprite* disc = floor_dvd[size_t(i)];
  back_button->setVisible(false);
  // Ends the spin and any flight back to the start point, which would pull the DVD off the finger.
  disc->stopAllActions();
  picked_flag[size_t(i)] = 1;
  disc->runAction(eng::repeatForever(jellyWobble()));
  glow->setVisible(true);
  // The last lift may have stopped the glow in the middle of a fade, so its opacity is set back
  // before the new blinking starts.
  glow->setOpacity(255);
  glow->runAction(eng::repeatForever(eng::sequence({eng::fadeOut(0.5), eng::fadeIn(0.5)})));
  eng::Audio::get().play("CD touch tap.mp3");
  stopVoices({place_voice_id, tv_voice_id});
}

void dvd_view::switchTvOn() {
  tv_sprite->setPicture("tv_on.png");
  // Marks the TV as done. The end of this same touch then finds it false and starts the ending.
  tv_on = false;
  hand->setVisible(false);
  ++step_count;
  funProgress_1();
  eng::Audio::get().play("Other button.mp3");
}

// Gives an index from 0, or −1 when nothing is picked. A DVD that has filled a slot still counts
// as carried until the lift.
int dvd_view::carriedDvd() const {
  for (int i = 0; i < kDvds; ++i)
    if (picked_flag[size_t(i)] == 1) return i;
  return -1;
}

void dvd_view::onTouchesMoved(eng::Touch& touch) {
  const int i = carriedDvd();   // only the lowest picked DVD is served
  if (i < 0) return;
  const Vec2 p = toNodeSpace(touch.location);
  eng::Sprite* disc = floor_dvd[size_t(i)];
  disc->setPosition(p.x, p.y + kCarryLift);
  // Puts the DVD above the scenery, rack and glow, all added at z 0.
  disc->setLocalZOrder(1);
  for (int slot = 1; slot <= kDvds; ++slot) {
    // The DVD's number is not compared with the slot's, so any DVD fits any empty slot; filled
    // slots are passed over.
    if (!*kDvdFlags[slot - 1] || !slotRect(slot).intersects(disc->boundingBox())) continue;
    disc->setScale(0);   // it stays on the finger, unseen, until the lift
    disc->stopAllActions();
    fillSlot(slot);
    break;
  }
}

void dvd_view::fillSlot(int slot) {
  // Kept from 0, and dvd_position() adds the 1 back: slot 3 is stored as 2.
  slot_index = slot - 1;
  rack[size_t(slot - 1)]->runAction(eng::jumpTo(0.2, slotPoint(slot), 20, 1));
  // Must run before the slot's flag is cleared below, because dvd_position() does nothing for a
  // slot whose flag is false and the rack picture would stay at scale 0.
  dvd_position();
  *kDvdFlags[slot - 1] = false;
  glow->setVisible(false);
  sparkle->setPosition(slotPoint(slot));
  eng::Audio::get().play("object particle.mp3");
  // The sparkle is shown and hidden by place alone: half a second at the slot, then far off the
  // picture.
  sparkle->runAction(eng::sequence({eng::delay(0.5), eng::place(design(kSparkleAway))}));
  // Must rise before funProgress_1(), which draws the bar from it.
  ++step_count;
  funProgress_1();
  eng::Audio::get().play("CD put tap.mp3");
  random_sound();
  stopVoices({place_voice_id, arrange_voice_id, tv_voice_id});
}

// Shows the picture of the slot in slot_index, and only while that slot still counts as empty.
void dvd_view::dvd_position() {
  const int slot = slot_index + 1;
  if (!*kDvdFlags[slot - 1]) return;
  rack[size_t(slot - 1)]->setScale(1);
  rack[size_t(slot - 1)]->setPosition(slotPoint(slot));
}

void dvd_view::onTouchesEnded(eng::Touch&) {
  if (const int i = carriedDvd(); i >= 0) {
    eng::Sprite* disc = floor_dvd[size_t(i)];
    back_button->setVisible(true);
    picked_flag[size_t(i)] = 0;
    disc->stopAllActions();
    if (i + 1 <= kSpinningAgain) disc->runAction(spinning());
    const double lastTurn = i + 1 == kQuickTurnDvd ? 0 : 0.2;
    // A DVD that filled a slot makes this trip too, but its scale stays 0, so it is not seen. The
    // trip takes 0.6 s, or 0.4 s for DVD 4, whose last turn has no length.
    disc->runAction(eng::sequence({eng::rotateTo(0.2, 90), eng::moveTo(0.2, start_points[size_t(i)]),
                                   eng::rotateTo(lastTurn, 0)}));
    glow->setVisible(false);
    glow->stopAllActions();
  }
  // tv_hint lets the hand and its voice be called out once per visit, at the first lift with a
  // full rack.
  if (rackFull() && tv_hint) {
    hand->setScale(s() * 0.5f);
    scheduleOnce(&dvd_view::tv_on_sound, 0.7f);
    tv_hint = false;
  }
  if (rackFull() && !tv_on) {   // every touch end until the return, which each pushes back
    scheduleOnce(&dvd_view::scene_replace, 3.5f);
    stars->setVisible(true);
    clean_voice_id = eng::Audio::get().play("wow it's so clean.mp3");
    eng::Audio::get().play("main screen particle.mp3");
    eng::Audio::get().stop(tv_voice_id);
    // A quick child can tap the TV before the hint is spoken. With the last DVD lifted at 0 s and
    // the TV tapped and released by 0.5 s, the voice due at 0.7 s is cancelled here; one already
    // playing is stopped by the line above.
    unschedule(&dvd_view::tv_on_sound);
  }
}

void dvd_view::stopVoices(std::initializer_list<uint32_t> ids) {
  for (uint32_t id : ids) eng::Audio::get().stop(id);
}

// --- leaving -------------------------------------------------------------------------------------

void dvd_view::pressBack() {
  stopForPress(this, input);   // the voices and their timers stop too
  input.keyOn();               // a back key still returns at once
  back_button->runAction(jellyWobble());
  // Scheduled after stopForPress(), which would otherwise stop this timer with the others.
  scheduleOnce(&dvd_view::scene_replace, 0.5f);
  for (bool* f : kDvdFlags) *f = true;   // even once the task is done
  // Back to waiting for a tap, so the next round has to include the TV again.
  tv_on = true;
}

void dvd_view::onKeyReleased(int) {
  // Only a full rack with the TV tapped keeps its result. A full rack with the TV still off is
  // given up like a half-filled one.
  if (!rackFull() || tv_on) {
    for (bool* f : kDvdFlags) *f = true;
    tv_on = true;
  }
  returnNow(this, input, &book_backview::scene);
}

void dvd_view::scene_replace(float) { eng::Director::get().replaceScene(book_backview::scene()); }

// --- timed steps ---------------------------------------------------------------------------------

void dvd_view::touch_start(float) {
  // Each voice's id is kept so that it can be cut short: filling a slot stops all three
  // instructions, while picking a DVD leaves this one playing.
  arrange_voice_id = eng::Audio::get().play("let's arrange the DVD.mp3");
}

void dvd_view::sound_on(float) { place_voice_id = eng::Audio::get().play("place them 1 by 1.mp3"); }

void dvd_view::tv_on_sound(float) { tv_voice_id = eng::Audio::get().play("let's play 1 DVD.mp3"); }

// Draws the bar from step_count: three filled slots give 3 × 12.5 = 37.5. A null result leaves
// progress_bar unchanged.
void dvd_view::funProgress_1(int) {
  if (auto* bar = addTaskBar(this, kBarAt, step_count * kBarStep)) progress_bar = bar;
}

void dvd_view::random_sound() { playPraise(kPraiseModulus); }
