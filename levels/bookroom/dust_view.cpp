/*
 * Runs a drag-to-the-bin task on two sets of marks: a kDustFlags entry is true while its piece is
 * still out, and a dust_held entry is 1 from the pick until the piece is sent home. init() gives
 * the pieces their homes; then a touch picks one, moves carry it and throw it in on contact with
 * the bin, and a touch end sends home what is held and still out. Once all flags are false, move
 * events schedule the way back to the hub, which reads the same flags. Leaving early sets them all
 * to true again.
 */
#include "levels/bookroom/dust_view.h"

#include <string>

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

// P1 .. P8; layout L puts item j on P(((j − 1 + L) mod 8) + 1).
constexpr Vec2 kStartPoint[dust_view::kItems] = {{156, 301}, {347, 301}, {447, 362}, {583, 325},
                                                 {260, 182}, {435, 198}, {583, 177}, {258, 351}};
// In design units: x from 840 to 840 + 120 = 960 and y from 400 to 400 + 460 = 860. binMouth()
// scales it before use.
constexpr eng::Rect kBinMouth{840, 400, 120, 460};
constexpr Vec2 kBinAt{860, 390};
constexpr float kCarryLift = 100;   // added as is
constexpr Vec2 kThrowHop{900, 500}, kThrowLanding{900, 410};
constexpr Vec2 kHandTurn{940, 380};
constexpr Vec2 kHandBack{35, -50};   // from item 3's home, added as is
// kBurstAway lies far to the right of the picture, so moving the burst there takes it out of sight
// without stopping it.
constexpr Vec2 kBurstAt{900, 415}, kBurstAway{3500, 265};
constexpr Vec2 kBarAt{503, 716}, kStripAt{501, 711};
// Eight pieces fill the bar: 8 × 12.5 = 100.
constexpr double kBarStep = 12.5;
constexpr uint32_t kPraiseModulus = 17;

Vec2 design(Vec2 p) { return {p.x * sx(), p.y * sy()}; }

// A false flag means the piece is in the bin, so one true flag is enough to answer no.
bool allItemsIn() {
  for (bool* f : kDustFlags)
    if (*f) return false;
  return true;
}

// One swing to each side, ending upright after 4 × 0.3 = 1.2 s. It does not repeat by itself.
eng::Action* rocking(float degrees) {
  return eng::sequence({eng::rotateTo(0.3, -degrees), eng::rotateTo(0.3, 0),
                        eng::rotateTo(0.3, degrees), eng::rotateTo(0.3, 0)});
}

}  // namespace

eng::Rect dust_view::binMouth() {
  return {kBinMouth.origin.x * sx(), kBinMouth.origin.y * sy(), kBinMouth.size.width * sx(),
          kBinMouth.size.height * sy()};
}

// n runs from 1 to 8 and is used unchecked as an index, less one.
Vec2 dust_view::startPoint(int n) { return design(kStartPoint[n - 1]); }

// --- build ---------------------------------------------------------------------------------------

eng::Scene* dust_view::scene() { return sceneWith<dust_view>(); }

dust_view* dust_view::create() { return eng::makeObject<dust_view>(); }

bool dust_view::init() {
  if (!eng::Layer::init()) return false;
  reportScreen("dust_view");
  demoClass::ZorbPromotion_ShowHomeScreenPopup(false);
  demoClass::ZorbPromotion_HideMoreButton();
  // Only the marks of this visit are cleared. The flags are left as they are, so entry must find
  // all eight true for every piece to count.
  binned_count = 0;
  dust_held.fill(0);

  background = eng::Sprite::create("Dust_backgroung.png");
  background->setPosition(eng::Director::get().windowCentre());
  background->setScaleX(isIphone5 ? 1.25f : 1.0f);
  addChild(background, 0);

  dustbin = createSprite(this, "DUSTBIN.png", design(kBinAt));
  dustbin->runAction(rocking(15));

  for (int i = 0; i < kItems; ++i) {
    items[size_t(i)] = createSprite(this, "dust" + std::to_string(i + 1) + ".png", Vec2{});
    items[size_t(i)]->runAction(eng::repeatForever(jellyWobble()));
  }
  // Fills dust_home, so it must run before the pieces are placed and before the hand below takes
  // piece 3's home.
  random_no();
  for (int i = 0; i < kItems; ++i) items[size_t(i)]->setPosition(dust_home[size_t(i)]);

  hand = createSprite(this, "Indication_Hand.png", dust_home[2]);
  hand->setScale(0);
  // The hand is full size at 2.0 + 0.3 = 2.3 s, and then hand_display() takes over with its
  // endless loop.
  hand->runAction(eng::sequence({eng::delay(2.0), eng::scaleTo(0.3, 0.7f * s()),
                                 eng::call([this] { hand_display(); })}));

  back_button =
      createSprite(this, kSubPreviousButtonPicture, {45 * sx() - edgeShift(), 706 * sy()});
  addBarFrame(this, kBarAt, kStripAt);

  stars = addBurst(this, "silverStars.plist", {510, 270});
  // Shown from the start but parked off the picture; throwIn() makes it visible by moving it.
  throw_burst = addBurst(this, "try_start.plist", {1500, 1500}, {1, 1}, Shown::Yes, 100);

  scheduleOnce(&dust_view::sound_start, 0.5f);

  setScaleX(isIphone5 ? 0.8f : 1.0f);

  input.install(this);
  scheduleOnce(&dust_view::EnableTouch, 1.0f);
  scheduleOnce(&dust_view::EnabledKeyBack, 1.0f);
  return true;
}

void dust_view::random_no() {
  // The mask keeps the low three bits, a number from 0 to 7. With layout 3, piece 1 (j = 0) goes
  // to P4 and piece 6 (j = 5) to (5 + 3) % 8 + 1 = P1, so the turn never puts two pieces on one
  // point.
  layout_number = int(eng::random32() & 7);
  for (int j = 0; j < kItems; ++j)
    dust_home[size_t(j)] = startPoint((j + layout_number) % kItems + 1);
}

// --- listeners -----------------------------------------------------------------------------------

void dust_view::EnableTouch(float) { input.touchOn(); }
void dust_view::EnabledKeyBack(float) { input.keyOn(); }
void dust_view::DisableTouch() { input.touchOff(); }
void dust_view::DisableKeyBack() { input.keyOff(); }

// --- touches -------------------------------------------------------------------------------------

bool dust_view::onTouchesBegan(eng::Touch& touch) {
  const Vec2 p = toNodeSpace(touch.location);
  if (!input.carrier.busy()) {   // the finger carrying a piece rules; another can only go back
    for (int i = 0; i < kItems; ++i) {   // the lowest number wins, whatever is drawn on top
      if (!items[size_t(i)]->boundingBox().contains(p)) continue;
      pickItem(i);
      input.carrier.take(touch);
      return true;
    }
  }
  // The box test does not ask whether the arrow is visible, so it also answers during a carry,
  // when pickItem() has hidden it.
  if (back_button->boundingBox().contains(p)) pressBack();
  return true;
}

void dust_view::pickItem(int i) {
  back_button->setVisible(false);
  dustbin->runAction(eng::repeatForever(jellyWobble()));
  // The move and end handlers go by this mark to find the carried piece, not by the touch they are
  // given.
  dust_held[size_t(i)] = 1;
  items[size_t(i)]->runAction(
      eng::sequence({eng::scaleTo(0.2, 0.9f * sx(), sy()), eng::scaleTo(0.2, sx(), sy())}));
  stopHand();
  eng::Audio::get().play("touch tap.mp3");
}

// Stopping the actions also drops a pending hand_display() call, so a pick within the first 2.3 s
// keeps the hand away for good.
void dust_view::stopHand() {
  hand->stopAllActions();
  hand->setScale(0);
}

void dust_view::onTouchesMoved(eng::Touch& touch) {
  const Vec2 p = toNodeSpace(touch.location);
  for (int i = 0; i < kItems; ++i) {   // only the first carried piece still out of the bin
    if (dust_held[size_t(i)] != 1 || !*kDustFlags[i]) continue;
    items[size_t(i)]->setPosition(p.x, p.y + kCarryLift);
    // The piece's box counts, not the finger: with the lift, a finger at y = 300 already holds the
    // piece at y = 400.
    if (items[size_t(i)]->boundingBox().intersects(binMouth())) throwIn(i);
    break;
  }
  // Tested after the loop, so the very move that throws in the last piece also starts the ending.
  if (allItemsIn()) {   // every move event, so a moving finger pushes the return back
    scheduleOnce(&dust_view::replace_scene, 3.0f);
    stars->setVisible(true);
    stars->runAction(eng::repeatForever(eng::sequence({eng::fadeOut(0.2), eng::fadeIn(0.2)})));
    eng::Audio::get().play("main screen particle.mp3");
    scheduleOnce(&dust_view::last_sound, 1.0f);
  }
}

void dust_view::throwIn(int i) {
  eng::Sprite* piece = items[size_t(i)];
  dustbin->stopAllActions();
  // Ends the endless wobble and the pick's squeeze, which would otherwise work against the throw's
  // own scaling.
  piece->stopAllActions();
  piece->runAction(eng::sequence({eng::jumpTo(0.3, design(kThrowHop), 20 * sy(), 1),
                                  eng::jumpTo(0.3, design(kThrowLanding), 20 * sy(), 1),
                                  eng::scaleTo(0.2, 0)}));
  // Runs beside the throw, which lasts 0.3 + 0.3 + 0.2 = 0.8 s. The spin has no end, but at scale
  // 0 nobody sees it.
  piece->runAction(eng::repeatForever(eng::rotateBy(0.3, 180)));
  dustbin->runAction(rocking(5));
  *kDustFlags[i] = false;
  input.carrier.drop();   // dust_held stays 1; with its flag clear it means nothing
  // Must rise before funProgress_1() reads it: the first piece gives 1 × 12.5.
  ++binned_count;
  funProgress_1();
  eng::Audio::get().play("object throw in dustbin.mp3");
  random_sound();
  eng::Audio::get().stop(start_voice_id);
  throw_burst->setPosition(design(kBurstAt));
  eng::Audio::get().play("object particle.mp3");
  throw_burst->runAction(eng::sequence({eng::delay(0.3), eng::place(design(kBurstAway))}));
}

// A piece already thrown in still has its held mark, but its false flag keeps it from being sent
// home.
void dust_view::onTouchesEnded(eng::Touch&) {
  back_button->setVisible(true);
  for (int i = 0; i < kItems; ++i)
    if (dust_held[size_t(i)] == 1 && *kDustFlags[i]) sendHome(i);
}

void dust_view::sendHome(int i) {
  dust_held[size_t(i)] = 0;
  dustbin->stopAllActions();
  const Vec2 home = dust_home[size_t(i)];
  // The piece's other actions are left running, because stopping them would also end the wobble
  // init() gave it.
  items[size_t(i)]->runAction(
      eng::sequence({eng::moveTo(0.2, home), eng::jumpTo(0.5, home, 10, 3)}));
  stopHand();
}

// --- leaving -------------------------------------------------------------------------------------

void dust_view::pressBack() {
  // Has to come before replace_scene is scheduled, since it stops the layer's timers and would
  // take the new one with them.
  stopForPress(this, input);
  input.keyOn();   // a back key still returns at once
  back_button->runAction(jellyWobble());
  scheduleOnce(&dust_view::replace_scene, 0.5f);
  for (bool* f : kDustFlags) *f = true;   // even once all eight are in
}

// Leaving with even one piece out gives up the whole round. With all eight in, the flags stay
// false and the hub finds the task finished.
void dust_view::onKeyReleased(int) {
  if (!allItemsIn())
    for (bool* f : kDustFlags) *f = true;
  returnNow(this, input, &book_backview::scene);
}

void dust_view::replace_scene(float) { eng::Director::get().replaceScene(book_backview::scene()); }

// --- timed steps ---------------------------------------------------------------------------------

void dust_view::sound_start(float) {
  // The id is kept so that throwIn() can silence this voice.
  start_voice_id = eng::Audio::get().play("lets clean the floor.mp3");
}

void dust_view::hand_display() {
  // In layout 0 piece 3 lies on P3, (447, 362), so at a design scale of 1 the hand returns to
  // (482, 312).
  const Vec2 back = dust_home[2] + kHandBack;
  // One round takes 1.0 + 0.25 + 0.5 + 0.5 = 2.25 s. The two scalings of no length hide the hand
  // for the way back, so it seems to point in one direction only.
  hand->runAction(eng::repeatForever(eng::sequence(
      {eng::moveTo(1.0, design(kHandTurn)), eng::delay(0.25), eng::scaleTo(0, 0),
       eng::moveTo(0.5, back), eng::scaleTo(0, 0.7f * s()), eng::delay(0.5)})));
}

void dust_view::last_sound(float) { eng::Audio::get().play("aww it's all clean.mp3"); }

// A null result leaves progress_bar on the bar it had.
void dust_view::funProgress_1(int) {
  if (auto* bar = addTaskBar(this, kBarAt, binned_count * kBarStep)) progress_bar = bar;
}

void dust_view::random_sound() { playPraise(kPraiseModulus); }
