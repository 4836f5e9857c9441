/*
 * Runs a drag-to-its-place task on two pieces of state per thing: a shared flag in `kBedFlags`,
 * true while the thing still has to be put away, and `cloth_held`, set at the pick-up. A
 * touch-down picks a thing by its box, each move carries it and compares its box with its target,
 * and a release sends it home only if it is still carried. Meeting the target clears the flag,
 * which ends the carrying, feeds the bar and starts the animation for that kind. Once the ten
 * flags are clear, move events schedule the return; leaving earlier sets the flags again.
 */
#include "levels/dressingroom/bed_cloth_view.h"

#include <cstdio>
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
#include "levels/dressingroom/cloth_backview.h"
#include "state/dressing_room_flags.h"
#include "state/globals.h"

using eng::Vec2;

namespace {

// The kind decides a thing's target, its sounds, which props react while it is carried and how it
// settles. Every number other than the gift's and the teddy's counts as clothing.
enum class Kind { Clothing, Gift, Teddy };

// The things in the order every touch tests them.
constexpr int kThings[] = {1, 2, 3, 5, 6, 7, 8, 9, 10, 11};

// Eleven points for ten things: after the shuffle one point goes to number 4, which has no
// picture, so one place in the room stays empty at each build.
constexpr Vec2 kBasePoints[bed_cloth_view::kSlots] = {
    {177, 468}, {100, 332}, {390, 350}, {362, 489}, {486, 260}, {506, 402},
    {636, 588}, {705, 386}, {682, 235}, {794, 556}, {252, 352}};

// A drop area in design units, with `origin` as its lower left corner. `burstAt` is where the
// shared burst shows when a thing arrives, `burstPark` where it waits out of sight afterwards.
struct Target {
  Vec2 origin;          // x shifted by edgeShift() where `shifted`
  eng::Size size;
  bool shifted;
  Vec2 burstAt, burstPark;   // not shifted: the gift's and the teddy's bursts stand left of them
};
// With sx() and sy() at 1 this spans x 185 to 355 and y 220 to 250, a low strip centred on the
// baskets' x of 270.
constexpr Target kBasket{{185, 220}, {170, 30}, false, {275, 210}, {-2000, 128}};
constexpr Target kGiftBox{{825, 310}, {80, 120}, true, {869, 228}, {2000, 128}};
constexpr Target kShelf{{910, 480}, {100, 30}, true, {945, 525}, {2000, 128}};

constexpr float kLift = 50;                 // a carried thing rides this far above the finger
constexpr float kThingScale = 1.4f;
constexpr Vec2 kCupboardAt{1024, 375};      // anchor (1, 0.5), shifted
constexpr float kCupboardScale = 1.3f;
constexpr Vec2 kBasket2At{270, 190};
constexpr Vec2 kBasket1At{270, 200};
constexpr Vec2 kTeddyOutlineAt{965, 555};   // shifted
constexpr Vec2 kBoxRingAt{875, 375};
constexpr Vec2 kHandTurn{234, 174};
constexpr Vec2 kBarAt{500, 723};
// Ten things at 10 each fill the bar to exactly 100, so a change in the number of things needs a
// new step.
constexpr double kBarStep = 10;
constexpr uint32_t kPraiseModulus = 17;
// Where a thing goes once put away (shifted where it stands in the cupboard).
constexpr Vec2 kInBasketHop{275, 280};
constexpr Vec2 kInBasket{275, 180};
constexpr Vec2 kGiftInBox{860, 360};        // shifted
constexpr Vec2 kTeddyOnShelf{960, 545};     // shifted

Kind kindOf(int k) { return k == bed_cloth_view::kGift ? Kind::Gift
                          : k == bed_cloth_view::kTeddy ? Kind::Teddy : Kind::Clothing; }
const Target& targetFor(int k) {
  switch (kindOf(k)) {
    case Kind::Gift: return kGiftBox;
    case Kind::Teddy: return kShelf;
    default: return kBasket;
  }
}
// Returns a reference so that putThingAway can clear the flag through it. k must be 1 to 11: 0,
// which carriedThing gives for "none", would index outside the table.
bool& flagOf(int k) { return *kBedFlags[size_t(k - 1)]; }

Vec2 design(Vec2 p) { return {p.x * sx(), p.y * sy()}; }
// The shift is added after the scaling, so it is in layer units already and must not be multiplied
// by sx() again.
Vec2 shifted(Vec2 p) { return {p.x * sx() + edgeShift(), p.y * sy()}; }

// One round lasts 1.5 s and ends at the even scale s(), so the loop restarts without a jump.
eng::Action* idleWobble() {
  const float k = s();
  return eng::repeatForever(eng::sequence({eng::scaleTo(0.3, 1.1f * k, k), eng::scaleTo(0.3, k, k),
                                           eng::scaleTo(0.3, 1.1f * k, k), eng::scaleTo(0.3, k, 1.1f * k),
                                           eng::scaleTo(0.3, k, k)}));
}

// Swings to both sides in 0.4 s and ends upright. The turns are absolute, so the thing finishes at
// 0 degrees whatever angle it started from.
eng::Action* rock(float degrees) {
  return eng::sequence({eng::rotateTo(0.1, -degrees), eng::rotateTo(0.1, 0),
                        eng::rotateTo(0.1, degrees), eng::rotateTo(0.1, 0)});
}

}  // namespace

Vec2 bed_cloth_view::basePoint(int slot) { return kBasePoints[slot - 1]; }

eng::Rect bed_cloth_view::targetOf(int k) {
  const Target& t = targetFor(k);
  const Vec2 o = t.shifted ? shifted(t.origin) : design(t.origin);
  return {o, {t.size.width * sx(), t.size.height * sy()}};
}

bool bed_cloth_view::putAway(int k) const { return !flagOf(k); }

// Walks `kThings` rather than the whole flag table, so the flag of the missing number 4 can't hold
// the task open.
bool bed_cloth_view::allPutAway() const {
  for (int k : kThings)
    if (flagOf(k)) return false;
  return true;
}

// --- build ---------------------------------------------------------------------------------------

eng::Scene* bed_cloth_view::scene() { return sceneWith<bed_cloth_view>(); }

bed_cloth_view* bed_cloth_view::create() { return eng::makeObject<bed_cloth_view>(); }

bool bed_cloth_view::init() {
  demoClass::ZorbPromotion_HideMoreButton();
  demoClass::ZorbPromotion_ShowHomeScreenPopup(false);
  // Only the holding state and the count start afresh here. The flags of the ten things are taken
  // as they stand, and a thing whose flag is already clear is drawn but can't be picked up.
  cloth_held.fill(0);
  placed_count = 0;
  cloth4_touch_end = false;   // there is no thing 4

  if (!eng::Layer::init()) return false;
  reportScreen("bed_cloth_view");
  demoClass::ZorbPromotion_ShowHomeScreenPopup(false);
  demoClass::ZorbPromotion_HideMoreButton();

  background = eng::Sprite::create("back_ground_bed_cloth.png");
  background->setPosition(eng::Director::get().windowCentre());
  // 1.25 × 0.8 = 1: the larger scale cancels the layer's squeeze set at the end of the build, so
  // the background keeps its full width.
  background->setScale(isIphone5 ? 1.25f : 1.0f);
  addChild(background, 0);

  // The anchor in the middle of the right edge keeps the closed and the open box flush on the same
  // line at any scale; they would drift apart with a centred anchor.
  auto inCupboard = [this](const char* file, float scale, int z) {
    auto* sprite = eng::Sprite::create(file);
    sprite->setAnchorPoint({1, 0.5f});
    sprite->setPosition(shifted(kCupboardAt));
    sprite->setScale(scale);
    addChild(sprite, z);
    return sprite;
  };
  cady_box = inCupboard("cady-box.png", kCupboardScale, 0);
  // Scale 0 keeps the open box out of sight until the gift arrives; it lies one layer above the
  // cupboard so that it covers it then.
  open_box = inCupboard("open-box.png", 0, 1);

  auto sprite = [this](const char* file, Vec2 at, int z = 0) {
    auto* sp = eng::Sprite::create(file);
    sp->setPosition(at);
    addChild(sp, z);
    return sp;
  };
  basket2 = sprite("basket_2.png", design(kBasket2At));
  basket2->setScale(sx(), sy());
  basket1 = sprite("basket_1.png", design(kBasket1At));
  basket1->setScale(sx(), sy());
  teddy_outline = sprite("out-line_cady.png", shifted(kTeddyOutlineAt));
  teddy_outline->setScale(0);

  for (int k : kThings) {
    char file[32];
    std::snprintf(file, sizeof file, "cloth%d.png", k);
    eng::Sprite* thing = sprite(file, {0, 0});
    // Only the starting size: the wobble takes the scale over at once and its rounds end at s(),
    // not at 1.4.
    thing->setScale(kThingScale);
    thing->runAction(idleWobble());
    items[size_t(k - 1)] = thing;
    random();   // ten draws; the last one decides
  }
  // A second loop, because every random() call rewrites all the homes; positions set inside the
  // first loop would come from draws that no longer count.
  for (int k : kThings) thing(k)->setPosition(home(k));

  // Starts on thing 1, because the hint shows that piece of clothing being carried to the basket.
  // It grows from nothing after 2 s and then hands over to the loop in hand_display.
  hand = sprite("Indication_Hand.png", home(1));
  hand->setScale(0);
  hand->runAction(eng::sequence({eng::delay(2.0), eng::scaleTo(0.3, 0.7f * s()),
                                 eng::call([this] { hand_display(); })}));
  box_ring = sprite("Indication.png", design(kBoxRingAt));
  box_ring->setScale(0);
  // Created shown but far off the left edge: putThingAway makes it appear by moving it into place,
  // not by switching it on.
  place_burst = addBurst(this, "try_start.plist", {-2000, 149}, {1, 1}, Shown::Yes, 100);
  back_button = sprite(kSubPreviousButtonPicture, {45 * sx() - edgeShift(), 723 * sy()});
  back_button->setScale(sx(), sy());
  addBarFrame(this, kBarAt);
  stars = addBurst(this, "silverStars.plist", {510, 270});

  scheduleOnce(&bed_cloth_view::sound_bed, 1.0f);
  setScaleX(isIphone5 ? 0.8f : 1.0f);
  input.install(this, SceneInput::Start::On);
  return true;
}

// The base points into the slots, then shuffle passes while the pass count stays below a fresh
// arc4random() % 9.
void bed_cloth_view::random() {
  // Rebuilt from the base points on each call, so no draw builds on the one before.
  std::vector<Vec2> slots;
  for (Vec2 p : kBasePoints) slots.push_back(design(p));
  // The limit is drawn anew before each pass. Draws of 5, 3 and 1 give two passes: 0 < 5 and 1 < 3
  // shuffle, 2 < 1 stops. A first draw of 0 leaves the base order, and more than eight passes
  // can't happen, since the remainder is at most 8.
  for (uint32_t passes = 0; passes < eng::random32() % 9; ++passes) eng::shuffleRange(slots);
  for (int k = 1; k <= kSlots; ++k) cloth_home[size_t(k - 1)] = slots[size_t(k - 1)];
}

// --- touches -------------------------------------------------------------------------------------

bool bed_cloth_view::onTouchesBegan(eng::Touch& touch) {
  const Vec2 p = toNodeSpace(touch.location);
  if (!input.carrier.busy()) {   // the finger carrying a thing rules
    for (int k : kThings) {
      // Things already put away are skipped, so those lying in the basket can't be taken out
      // again. Where two boxes overlap, the one earlier in `kThings` wins, whichever is drawn on
      // top.
      if (!flagOf(k) || !thing(k)->boundingBox().contains(p)) continue;
      pickUp(k);
      input.carrier.take(touch);
      return true;
    }
  }
  if (back_button->boundingBox().contains(p)) pressBack();   // hidden or not
  return true;
}

void bed_cloth_view::pickUp(int k) {
  back_button->setVisible(false);
  cloth_held[size_t(k - 1)] = 1;
  const Kind kind = kindOf(k);
  if (kind != Kind::Teddy) hand->setVisible(false);   // for good; its loop goes on unseen
  if (kind == Kind::Gift) {
    box_ring->setVisible(true);
    box_ring->runAction(eng::repeatForever(
        eng::sequence({eng::scaleTo(0.5, 0.7f * s()), eng::scaleTo(0.5, 0.4f * s())})));
  }
  if (kind == Kind::Teddy) {
    teddy_outline->runAction(eng::repeatForever(
        eng::sequence({eng::scaleTo(0.2, s()), eng::scaleTo(0.2, 0.8f * sx(), sy())})));
    teddy_outline->setVisible(true);
  }
  thing(k)->runAction(squashPulse());   // over its idle wobble
  auto& audio = eng::Audio::get();
  audio.play(kind == Kind::Teddy ? "teddy touch cupboard tap.mp3" : "touch tap_cloth  and bed.mp3");
  audio.stop(start_voice_id);
  if (kind == Kind::Clothing) {
    basket1->runAction(eng::repeatForever(jellyWobble()));
    basket2->runAction(eng::repeatForever(jellyWobble()));
  }
}

// Both conditions are needed: putThingAway leaves `cloth_held` at 1 and only clears the flag, so a
// thing that has arrived would otherwise still count as carried. Numbers start at 1, which leaves
// 0 free for "none".
int bed_cloth_view::carriedThing() const {
  for (int k : kThings)
    if (cloth_held[size_t(k - 1)] == 1 && flagOf(k)) return k;
  return 0;
}

void bed_cloth_view::onTouchesMoved(eng::Touch& touch) {
  const Vec2 p = toNodeSpace(touch.location);
  if (const int k = carriedThing()) {
    eng::Sprite* t = thing(k);
    // Above the clothes in the basket (1) and the raised `basket2` (2), so a carried thing passes
    // in front of both.
    t->setLocalZOrder(3);
    t->setPosition(p.x, p.y + kLift);
    // The thing's whole box is tested, not the finger. With the lift of 50, a finger at y 180
    // holds the thing's position at 230, inside the basket's strip.
    if (t->boundingBox().intersects(targetOf(k))) putThingAway(k);
  }
  if (allPutAway()) {   // every move event, so a moving finger pushes the return back
    scheduleOnce(&bed_cloth_view::scene_replace, 4.0f);
    stars->setVisible(true);
    scheduleOnce(&bed_cloth_view::last_sound_scene, 0.8f);
    // On the move that puts the last thing away this also cuts the sounds putThingAway has just
    // started, the praise included.
    eng::Audio::get().stopAll();
    eng::Audio::get().play("main screen particle.mp3");
  }
}

// Called from a move, with the finger still down. Clearing the flag makes carriedThing return 0,
// so the later release finds nothing to send home.
void bed_cloth_view::putThingAway(int k) {
  eng::Sprite* t = thing(k);
  const Kind kind = kindOf(k);
  const Target& target = targetFor(k);
  auto& audio = eng::Audio::get();
  back_button->setVisible(true);
  // Must come before the new actions: the endless wobble and the pulse would go on changing the
  // scale while the thing settles.
  t->stopAllActions();
  flagOf(k) = false;
  input.carrier.drop();
  ++placed_count;
  funProgress_1();
  audio.play("object particle.mp3");
  place_burst->setPosition(design(target.burstAt));
  // After the burst, a piece of clothing lands in the basket with its sound.
  place_burst->runAction(eng::sequence(
      {eng::delay(0.5), eng::place(design(target.burstPark)),
       eng::call([kind] {
         if (kind == Kind::Clothing) eng::Audio::get().play("dustbin_cloth_set.mp3");
       })}));
  // Needed besides the stop in pickUp: a thing picked up in the first second is taken before
  // sound_bed has started the voice, so that earlier stop misses it.
  audio.stop(start_voice_id);
  random_sound();

  switch (kind) {
    case Kind::Clothing:
      // Ends the endless wobble that pickUp started on both baskets, before the short rock below.
      basket1->stopAllActions();
      basket2->stopAllActions();
      t->runAction(eng::sequence(
          {eng::jumpTo(0.3, design(kInBasketHop), 20, 1),
           eng::spawn({eng::moveTo(0.3, design(kInBasket)), eng::scaleTo(0.3, 0.85f * sx(), 0.8f * sy())})}));
      // Runs beside the flight: two half turns in 0.4 s bring the piece upright again before it
      // lands at 0.6 s.
      t->runAction(eng::sequence({eng::rotateBy(0.2, 180), eng::rotateBy(0.2, 180)}));
      basket1->runAction(rock(5));
      basket2->runAction(rock(5));
      t->setLocalZOrder(1);
      basket2->setLocalZOrder(2);   // the clothes lie between the basket's back and its front
      break;
    case Kind::Gift:
      box_ring->setScale(0);
      box_ring->setVisible(false);
      box_ring->stopAllActions();
      open_box->setScale(s());
      audio.play("door open.mp3");
      // The box closes 1.3 s after the arrival: 0.2 waiting, 0.2 moving in, 0.5 resting and 0.4
      // rocking.
      t->runAction(eng::sequence({eng::delay(0.2), eng::moveTo(0.2, shifted(kGiftInBox)),
                                  eng::delay(0.5), rock(15), eng::call([this, t] {
                                    open_box->setScale(0);   // the box closes over the gift
                                    t->setOpacity(0);
                                    cloth10_touch_end = false;
                                    eng::Audio::get().play("door close.mp3");
                                  })}));
      break;
    case Kind::Teddy:
      // The stopped wobble may have left any scale in between, so the teddy gets a fixed one
      // before it moves to the shelf.
      t->setScale(1);
      teddy_outline->runAction(eng::scaleTo(0.3, 0));
      teddy_outline->setVisible(false);
      t->runAction(eng::sequence({eng::moveTo(0.2, shifted(kTeddyOnShelf)), rock(15)}));
      audio.play("teddy touch cupboard tap.mp3");
      break;
  }
}

void bed_cloth_view::onTouchesEnded(eng::Touch&) {
  if (const int k = carriedThing()) sendHome(k);
}

void bed_cloth_view::sendHome(int k) {
  eng::Sprite* t = thing(k);
  const Kind kind = kindOf(k);
  back_button->setVisible(true);
  if (kind == Kind::Clothing) {
    basket1->stopAllActions();
    basket2->stopAllActions();
  }
  t->stopAllActions();
  cloth_held[size_t(k - 1)] = 0;
  // The pulse waits for the end of the glide. The idle wobble was stopped above and isn't started
  // again.
  t->runAction(eng::sequence({eng::moveTo(0.5, home(k)), eng::call([t] { t->runAction(squashPulse()); })}));
  if (k != 3) eng::Audio::get().stopAll();
  if (kind == Kind::Gift) box_ring->setVisible(false);   // its pulse goes on unseen
  if (kind == Kind::Teddy) {
    teddy_outline->setScale(0);
    teddy_outline->setVisible(false);
  }
}

// --- leaving -------------------------------------------------------------------------------------

void bed_cloth_view::pressBack() {
  stopForPress(this, input);   // nothing is put away after the press, not even the gift's close
  input.keyOn();   // a key still returns at once
  scheduleOnce(&bed_cloth_view::scene_replace, 0.1f);
  back_button->runAction(jellyWobble());
  if (!allPutAway()) {
    // This sets number 4's flag too; the next build clears it again in init().
    for (bool* f : kBedFlags) *f = true;
    cloth_held.fill(0);
  }
}

void bed_cloth_view::onKeyReleased(int) {
  // The same reset as in pressBack, done before leaving so that the hub is built with the flags
  // already set. Any key code counts.
  if (!allPutAway()) {
    for (bool* f : kBedFlags) *f = true;
    cloth_held.fill(0);
  }
  returnNow(this, input, &cloth_backview::scene);
}

// The hub is built after every sound stopped, so its celebration is heard.
void bed_cloth_view::scene_replace(float) {
  eng::Audio::get().stopAll();
  eng::Director::get().replaceScene(cloth_backview::scene());
}

// --- timed steps ---------------------------------------------------------------------------------

void bed_cloth_view::sound_bed(float) {
  // The id is kept so that a pick-up can silence this voice alone and leave other sounds playing.
  start_voice_id = eng::Audio::get().play("lets clean the room.mp3");
}

void bed_cloth_view::hand_display() {
  hand->setLocalZOrder(1);
  // One round takes 1.9 s: 1.0 to the basket, 0.2 to vanish, 0.5 back unseen and 0.2 to grow again
  // over thing 1.
  hand->runAction(eng::repeatForever(
      eng::sequence({eng::moveTo(1.0, design(kHandTurn)), eng::scaleTo(0.2, 0),
                     eng::moveTo(0.5, home(1)), eng::scaleTo(0.2, 0.7f * s())})));
}

void bed_cloth_view::last_sound_scene(float) {
  eng::Audio::get().play("wow you did it so smartly.mp3");
}

void bed_cloth_view::funProgress_1(int) {
  // `placed_count` must already include the new thing: the third one gives 30. If no bar comes
  // back, `progress_bar` keeps its old value.
  if (auto* bar = addTaskBar(this, kBarAt, placed_count * kBarStep)) progress_bar = bar;
}

void bed_cloth_view::random_sound() { playPraise(kPraiseModulus); }
