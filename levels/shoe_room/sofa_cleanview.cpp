/*
 * Runs one drag-and-drop task as a small state machine driven by touch events. init builds the
 * sprites and starts timers; a touch marks one item as carried, each move repositions it and tests
 * it against the two bin mouths, and a release undoes the mark. An item's state is the pair of its
 * dust_picked entry and its flag behind kSofaFlags, which lives outside the layer. voice_gate is
 * shared by moves, drops and releases, so that a wrong-bin line isn't restarted on each move
 * event.
 */
#include "levels/shoe_room/sofa_cleanview.h"

#include <string>

#include "bridge/GoogleAnalytics.h"
#include "bridge/demoClass.h"
#include "engine/actions/action.h"
#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/input/input.h"
#include "engine/render/particles.h"
#include "engine/render/progress_bar.h"
#include "engine/render/sprite.h"
#include "kit/Navigation.h"
#include "kit/SceneFrame.h"
#include "kit/TaskScene.h"
#include "kit/helpers.h"
#include "levels/shoe_room/shoes_backview.h"
#include "state/shoe_room_flags.h"

using eng::Vec2;
using Bin = sofa_cleanview::Bin;

namespace {

// Indexed by Sentence, so the order here must follow the enum below; the same number also picks
// the slot in wrong_voice_id.
constexpr const char* kWrongBinVoice[3] = {"oops it's a wrong bin.mp3", "no it doesn't go there.mp3",
                                           "no no not that bin.mp3"};
enum Sentence { kOops, kNotThere, kNotThatBin };

struct Item {
  Bin bin;
  Vec2 home;
  float firstHop, secondHop;   // the heights of the two landing hops
  float shakeSeconds;          // per step of the bin's rocking
  float shakeAngle;
  Vec2 burstAt;
  Sentence wrong;
  bool praise;
};

constexpr Bin D = Bin::kDustbin, T = Bin::kToyBox;
// Item k is row k − 1; its picture is "dust_<k>.png".
constexpr Item kItem[sofa_cleanview::kItems] = {
    {D, {375, 175}, 20, 30, 0.2f, 15, {80, 220}, kOops, true},
    {T, {675, 490}, 30, 30, 0.2f, 15, {951, 268}, kOops, false},
    {T, {250, 210}, 30, 30, 0.2f, 15, {921, 268}, kNotThere, true},
    {T, {390, 395}, 30, 30, 0.2f, 15, {921, 268}, kOops, true},
    {T, {230, 370}, 30, 30, 0.2f, 15, {921, 268}, kNotThere, false},
    {D, {210, 240}, 20, 20, 0.3f, 15, {80, 220}, kNotThatBin, true},
    {T, {495, 395}, 30, 30, 0.2f, 15, {921, 268}, kNotThatBin, true},
    {T, {780, 270}, 30, 30, 0.2f, 15, {921, 268}, kOops, true},
    {T, {600, 380}, 30, 30, 0.2f, 15, {921, 268}, kNotThatBin, true},
    {T, {515, 515}, 30, 30, 0.3f, 15, {951, 268}, kNotThatBin, true},
    {D, {690, 225}, 20, 20, 0.3f, 15, {80, 220}, kNotThatBin, true},
    {D, {630, 140}, 20, 20, 0.3f, 15, {80, 220}, kNotThere, true},
    {T, {325, 545}, 30, 30, 0.2f, 10, {921, 268}, kOops, true},
};

// Positions are in design units and go through design() or mouthOf() at use. The bin slides in
// from `from`, which lies off screen, to `at`.
struct BinPlace {
  const char* picture;
  Vec2 from, at;
  eng::Rect mouth;        // left, bottom, width, height
  Vec2 firstHop, landing; // where a right drop hops to, then lands
  const char* sound;
};
// Indexed by Bin: the dustbin row must stay first and the toy box second.
constexpr BinPlace kBins[2] = {
    {"dustbin_1.png", {-81, 220}, {81, 220}, {48, 215, 50, 10}, {80, 280}, {80, 220}, "dustbin 1.mp3"},
    {"toy_box2.png", {1500, 207}, {870, 200}, {951, 268, 50, 10}, {951, 280}, {951, 268}, "dustbin 2.mp3"},
};

constexpr float kCarryLift = 75;   // unscaled
constexpr Vec2 kBarAt{500, 711};
// Thirteen drops give 13 × 7.69 = 99.97, so the bar ends just short of 100 and can't overshoot; a
// change in the number of items needs a new step.
constexpr double kBarStep = 7.69;
constexpr uint32_t kPraiseModulus = 17;
constexpr Vec2 kBurstAway{3500, 220};
constexpr Vec2 kHandTurn{90, 190};

Vec2 design(Vec2 p) { return {p.x * sx(), p.y * sy()}; }

// Only the width changes, to 90 % and back, so a full cycle lasts twice `seconds`. It never ends
// by itself: whoever needs the sprite's scale must stop its actions first.
eng::Action* breathing(float seconds) {
  return eng::repeatForever(eng::sequence(
      {eng::scaleTo(seconds, 0.9f * sx(), sy()), eng::scaleTo(seconds, sx(), sy())}));
}

bool allItemsIn() {
  for (bool* f : kSofaFlags)
    if (!*f) return false;
  return true;
}

}  // namespace

// Takes the item's number from 1, while the touch code uses indexes from 0; hence the binOf(i + 1)
// calls there. There is no range check, so k must be 1 to 13.
sofa_cleanview::Bin sofa_cleanview::binFor(int k) { return kItem[k - 1].bin; }

// The result is in the layer's own space, where the items' bounding boxes are too. The dustbin's
// mouth, for example, covers x 48 to 98 and y 215 to 225, times sx() and sy().
eng::Rect sofa_cleanview::mouthOf(Bin bin) {
  const eng::Rect m = kBins[bin].mouth;
  return {m.origin.x * sx(), m.origin.y * sy(), m.size.width * sx(), m.size.height * sy()};
}

eng::Sprite* sofa_cleanview::binOf(int k) const { return binFor(k) == kDustbin ? dustbin : toy_box; }

// --- build ---------------------------------------------------------------------------------------

eng::Scene* sofa_cleanview::scene() { return sceneWith<sofa_cleanview>(); }

sofa_cleanview* sofa_cleanview::create() { return eng::makeObject<sofa_cleanview>(); }

bool sofa_cleanview::init() {
  if (!eng::Layer::init()) return false;
  reportScreen("sofa_cleanview");
  demoClass::ZorbPromotion_HideMoreButton();

  dust_count = 0;
  dust_picked.fill(0);
  voice_gate = true;

  background = eng::Sprite::create("sofa_backgorund.png");
  background->setPosition(eng::Director::get().windowCentre());
  background->setScale(1.25f, sy());
  addChild(background, 0);

  auto bin = [this](const BinPlace& b) {
    auto* sprite = eng::Sprite::create(b.picture);
    sprite->setPosition(design(b.from));
    sprite->setScale(sx(), sy());
    addChild(sprite, 0);
    sprite->runAction(eng::ease(eng::Ease::ElasticIn, eng::moveTo(1.0, design(b.at)), 1.0f));
    return sprite;
  };
  dustbin = bin(kBins[kDustbin]);

  // Must come before the loop and the hand, since both read dust_home.
  random();
  for (int i = 0; i < kItems; ++i) {
    dust_item[i] = eng::Sprite::create("dust_" + std::to_string(i + 1) + ".png");
    dust_item[i]->setScale(sx(), sy());
    dust_item[i]->setPosition(dust_home[i]);
    addChild(dust_item[i], 0);   // a higher number is drawn over a lower one
    dust_item[i]->runAction(breathing(0.5f));
  }
  toy_box = bin(kBins[kToyBox]);   // drawn over the items

  hand = eng::Sprite::create("Indication_Hand.png");
  hand->setPosition(dust_home[0]);
  hand->setScale(0);
  addChild(hand, 0);
  // The hand starts at scale 0, so it stays unseen for two seconds, then grows and hands over to
  // its endless loop.
  hand->runAction(eng::sequence({eng::delay(2.0), eng::scaleTo(0.3, 0.7f * s()),
                                 eng::call([this] { hand_display(); })}));

  back_button = eng::Sprite::create(kPreviousButtonPicture);
  back_button->setPosition(45 * sx() - edgeShift(), 706 * sy());
  addChild(back_button, 0);

  addBarFrame(this, kBarAt);

  star_burst = addBurst(this, "silverStars.plist", {481, 123});
  drop_burst = addBurst(this, "try_start.plist", {3000, 619}, {1, 1}, Shown::Yes, 100);   // off screen

  scheduleOnce(&sofa_cleanview::sound_dustbin, 1.0f);
  // Touch comes on after 1 s, so a wrong-bin line may already have closed the gate; this opens it
  // again at 3 s whatever happened.
  scheduleOnce(&sofa_cleanview::touch_true, 3.0f);

  setScaleX(0.8f);

  input.install(this);
  scheduleOnce(&sofa_cleanview::EnableTouch, 1.0f);
  scheduleOnce(&sofa_cleanview::EnabledKeyBack, 1.0f);
  return true;
}

// Every build puts the items at the table's home points.
void sofa_cleanview::random() {
  for (int i = 0; i < kItems; ++i) dust_home[i] = design(kItem[i].home);
}

// --- listeners -----------------------------------------------------------------------------------

void sofa_cleanview::EnableTouch(float) { input.touchOn(); }
void sofa_cleanview::EnabledKeyBack(float) { input.keyOn(); }
void sofa_cleanview::DisableTouch() { input.touchOff(); }
void sofa_cleanview::DisableKeyBack() { input.keyOff(); }

// --- touches -------------------------------------------------------------------------------------

bool sofa_cleanview::onTouchesBegan(eng::Touch& touch) {
  // The layer itself is scaled, so the touch must be brought into its space before it is compared
  // with the children's boxes.
  const Vec2 p = toNodeSpace(touch.location);
  if (back_button->boundingBox().contains(p)) {
    pressBack();
    return true;
  }
  if (input.carrier.busy()) return true;   // the finger carrying a thing rules
  for (int i = 0; i < kItems; ++i) {   // the lowest number wins, whatever is drawn on top
    if (dust_picked[i] != 0 || !dust_item[i]->boundingBox().contains(p)) continue;
    back_button->setVisible(false);
    dust_picked[i] = 1;
    hand->setVisible(false);
    eng::Audio::get().play("touch tap_sofa_cloth.mp3");
    dust_item[i]->runAction(breathing(0.2f));   // over the slow breathing
    binOf(i + 1)->runAction(breathing(0.2f));
    break;
  }
  // This finger carries whatever is carried now, also a thing an earlier touch left carried.
  if (carriedItem() >= 0) input.carrier.take(touch);
  return true;
}

// Picked with the flag clear means carried; picked with the flag set means in the bin. dropIn
// leaves dust_picked at 1 for that reason, and it also keeps the item from being picked again.
int sofa_cleanview::carriedItem() const {
  for (int i = 0; i < kItems; ++i)
    if (dust_picked[i] == 1 && !*kSofaFlags[i]) return i;
  return -1;
}

void sofa_cleanview::onTouchesMoved(eng::Touch& touch) {
  const Vec2 p = toNodeSpace(touch.location);
  if (const int i = carriedItem(); i >= 0) {
    eng::Sprite* item = dust_item[i];
    item->setPosition(p.x, p.y + kCarryLift);
    // Lifts the item over the others, which sit at 0. Nothing here lowers it again, so an item
    // sent home stays above those not yet touched.
    item->setLocalZOrder(10);
    const Bin own = kItem[i].bin;
    const Bin other = own == kDustbin ? kToyBox : kDustbin;
    // The box tested is the one at the position just set. The item's own bin is tested first and
    // ignores the gate, so a closed gate never blocks a right drop.
    if (item->boundingBox().intersects(mouthOf(own)))
      dropIn(i);
    else if (item->boundingBox().intersects(mouthOf(other)) && voice_gate)
      sayWrongBin(i);
  }
  // dropIn has set the flag by now, so the move event that drops the last item also starts the
  // celebration.
  if (allItemsIn()) {   // every move event, so a moving finger pushes the return back
    scheduleOnce(&sofa_cleanview::scene_replace, 4.5f);
    star_burst->setVisible(true);
    eng::Audio::get().play("main screen particle.mp3");
    scheduleOnce(&sofa_cleanview::arrange_all, 1.5f);
  }
}

void sofa_cleanview::dropIn(int i) {
  const Item& k = kItem[i];
  const BinPlace& b = kBins[k.bin];
  eng::Sprite* item = dust_item[i];
  eng::Sprite* bin = binOf(i + 1);
  back_button->setVisible(true);
  // The endless breathing would otherwise keep setting the scale and work against the shrink to 0.
  item->stopAllActions();
  bin->stopAllActions();
  item->runAction(eng::sequence({eng::jumpTo(0.3, design(b.firstHop), k.firstHop * sy(), 1),
                                 eng::jumpTo(0.3, design(b.landing), k.secondHop * sy(), 1),
                                 eng::scaleTo(0.2, 0)}));
  // Run beside the sequence because it has no end. The hops take 0.6 s, one full turn, and the
  // spin goes on unseen once the item has shrunk to 0.
  item->runAction(eng::repeatForever(eng::rotateBy(0.3, 180)));
  const double t = k.shakeSeconds;
  // Swings one way, back, the other way and back, so the bin ends upright; at 0.2 s a step this
  // takes 0.8 s.
  bin->runAction(eng::sequence({eng::rotateTo(t, -k.shakeAngle), eng::rotateTo(t, 0),
                                eng::rotateTo(t, k.shakeAngle), eng::rotateTo(t, 0)}));
  *kSofaFlags[i] = true;
  // Frees the carrier, so that the next touch gets past the busy test and can pick another item.
  input.carrier.drop();
  // Counted before funProgress_1, which works out the bar's value from dust_count.
  ++dust_count;
  funProgress_1();
  eng::Audio::get().play(b.sound);
  if (k.praise) random_sound();
  // Cuts the instruction or a wrong-bin line still playing. The praise just started goes on, since
  // its id isn't among the kept ones.
  stopKeptVoices();
  voice_gate = true;
  drop_burst->setPosition(design(k.burstAt));
  eng::Audio::get().play("object particle.mp3");
  // One emitter serves all drops: it is moved to the bin, then placed off screen after 0.3 s.
  drop_burst->runAction(eng::sequence({eng::delay(0.3), eng::place(design(kBurstAway))}));
}

void sofa_cleanview::sayWrongBin(int i) {
  uint32_t& id = wrong_voice_id[kItem[i].wrong];
  id = eng::Audio::get().play(kWrongBinVoice[kItem[i].wrong]);
  // The gate opens again on a right drop or on the release of a carried item.
  voice_gate = false;
  stopKeptVoices(id);
}

void sofa_cleanview::stopKeptVoices(uint32_t except) {
  // Ids start at 0, so with the default `except` the voices not yet played are skipped.
  for (uint32_t id : {intro_voice_id, wrong_voice_id[0], wrong_voice_id[1], wrong_voice_id[2],
                      done_voice_id})
    if (id != except) eng::Audio::get().stop(id);
}

void sofa_cleanview::onTouchesEnded(eng::Touch&) {
  const int i = carriedItem();
  if (i < 0) return;   // the gate stays as it is
  eng::Sprite* item = dust_item[i];
  back_button->setVisible(true);
  // Ends both the slow and the quick breathing; the slow one is started afresh below, and its
  // absolute scales bring the item back to full size.
  item->stopAllActions();
  binOf(i + 1)->stopAllActions();   // the bin keeps the scale its pulse had reached
  dust_picked[i] = 0;
  item->runAction(eng::sequence({eng::moveTo(0.5, dust_home[i]),
                                 eng::jumpTo(0.2, dust_home[i], 20 * sy(), 1)}));
  item->runAction(breathing(0.5f));
  voice_gate = true;
}

// --- leaving -------------------------------------------------------------------------------------

void sofa_cleanview::clearFlags() {
  // Both halves of the state are cleared together. With only the flags cleared, carriedItem would
  // take an item in its bin for a carried one.
  for (bool* f : kSofaFlags) *f = false;
  dust_picked.fill(0);
}

void sofa_cleanview::pressBack() {
  stopForPress(this, input);
  // The delay leaves the button time to wobble before the scene is replaced.
  scheduleOnce(&sofa_cleanview::scene_replace, 0.5f);
  back_button->runAction(jellyWobble());
  clearFlags();   // even after the last drop
}

void sofa_cleanview::onKeyReleased(int keyCode) {
  if (keyCode != eng::kKeyBack) return;
  // When all are in, the flags stay set, so the finished task is still on record after the return.
  if (!allItemsIn()) clearFlags();
  returnNow(this, input, &shoes_backview::scene);
}

void sofa_cleanview::scene_replace(float) {
  eng::Director::get().replaceScene(shoes_backview::scene());
}

// --- timed steps ---------------------------------------------------------------------------------

void sofa_cleanview::sound_dustbin(float) {
  intro_voice_id = eng::Audio::get().play("pick the things and put them in the correct bin.mp3");
}

void sofa_cleanview::touch_true(float) { voice_gate = true; }

void sofa_cleanview::hand_display() {
  hand->setLocalZOrder(1);
  // Shows item 1 going to the dustbin: one second across, shrink, an unseen trip back, grow, 1.9 s
  // a round. The first pick only hides the hand; the loop runs on.
  hand->runAction(eng::repeatForever(eng::sequence(
      {eng::moveTo(1.0, design(kHandTurn)), eng::scaleTo(0.2, 0), eng::moveTo(0.5, dust_home[0]),
       eng::scaleTo(0.2, 0.7f * s())})));
}

void sofa_cleanview::arrange_all(float) {
  done_voice_id = eng::Audio::get().play("wow you did it so smartly.mp3");
}

void sofa_cleanview::funProgress_1(int) {
  progress_bar = addTaskBar(this, kBarAt, dust_count * kBarStep);
}

void sofa_cleanview::random_sound() { playPraise(kPraiseModulus); }
