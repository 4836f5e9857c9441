/*
 * Runs a drag-and-match game from one table, kColour, whose index c also addresses the right shoe,
 * left shoe, pair picture, home place and picked mark. A touch marks a left shoe in shoe_picked,
 * and move events carry a marked shoe whose flag is still true and test its box against the right
 * shoes' positions. A match clears the flag, which takes the shoe out of both carrying and
 * release; a release over an unpaired shoe sends it home. voice_gate keeps the wrong-pair voice
 * from starting again on every move. Once all flags are clear, move events schedule the return to
 * the hub.
 */
#include "levels/shoe_room/shoes_view.h"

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
#include "levels/shoe_room/shoes_backview.h"
#include "state/shoe_room_flags.h"

using eng::Vec2;

namespace {

// One row per colour. The flag is true while the shoes are unpaired. Places are in design units
// and go through design() before use; delays and jump times are in seconds.
struct ShoeColour {
  bool* flag;
  const char* right;
  Vec2 rack;
  const char* left;
  const char* pair;
  Vec2 pairAt;
  Vec2 hop;             // where the pair picture's hops end
  Vec2 leave;           // where the drop burst goes after `leaveAfter`
  float leaveAfter;
  const char* wrongVoice;
  int wrongSentence;    // which kept id the wrong voice goes to
  // The entry: right shoes jump onto the rack, left shoes onto the floor.
  Vec2 rightFrom;
  // 0 leaves the delay action out altogether, so the skin shoe starts jumping at once.
  float rightDelay;
  float rightJump;
  Vec2 leftFrom;
  float leftDelay;
};

constexpr const char* kThatsWrong = "a aa that's wrong.mp3";
constexpr const char* kNotItsPair = "no that's not it's pair.mp3";

// In table order; left shoe c lives at home slot c + 1.
constexpr ShoeColour kColour[shoes_view::kColours] = {
    {&touch_floor_skin, "right_skin.png", {440, 610}, "left_skin.png", "skin_pair.png", {470, 612},
     {470, 612}, {-2500, 616}, 0.3f, kThatsWrong, 0, {-1200, 1500}, 0, 1.0f, {2000, 500}, 1.0f},
    {&touch_floor_multi, "right_multi.png", {660, 360}, "left_multi.png", "multi_pair.png",
     {667, 367}, {677, 367}, {3500, 619}, 0.3f, kNotItsPair, 1, {1200, 1500}, 0.3f, 1.5f,
     {-1000, 500}, 1.2f},
    {&touch_floor_maron, "right_marun.png", {460, 475}, "left_marron.png", "marron_pair.png",
     {487, 480}, {487, 480}, {-2500, 471}, 0.3f, kNotItsPair, 1, {-1200, 470}, 0.6f, 1.5f,
     {1500, 500}, 1.3f},
    {&touch_floor_parrot, "right_parrot.png", {660, 480}, "left_parrot.png", "parrot_pair.png",
     {680, 487}, {680, 487}, {3500, 472}, 0.3f, kNotItsPair, 1, {2500, 470}, 0.9f, 1.5f,
     {-1000, 500}, 1.4f},
    {&touch_floor_yellow, "right_yellow.png", {455, 365}, "left_yellow.png", "yellow_pair.png",
     {480, 366}, {480, 366}, {-2500, 343}, 0.5f, kNotItsPair, 1, {-1200, 10}, 1.2f, 1.5f,
     {1500, 500}, 1.5f},
    {&touch_floor_pink, "right_pink.png", {625, 610}, "left_pink.png", "pink_pair.png", {656, 612},
     {656, 612}, {3500, 340}, 0.3f, kNotItsPair, 1, {2000, -100}, 1.5f, 1.5f, {-1000, 500}, 1.6f},
};

constexpr Vec2 kSlots[6] = {{420, 245}, {575, 250}, {725, 225}, {355, 160}, {505, 175}, {635, 165}};

using C = shoes_view::Colour;
// Which left shoe a touch finds first: began and ended search one order, moves another.
constexpr C kTouchOrder[] = {C::kMulti, C::kYellow, C::kMaroon, C::kSkin, C::kParrot, C::kPink};
// The order matters when two shoes are marked. If pink was left carried and the child then picks
// up multi, carriedShoe returns multi, because it comes first here.
constexpr C kMoveOrder[] = {C::kMulti, C::kParrot, C::kSkin, C::kPink, C::kMaroon, C::kYellow};

constexpr float kCarryLift = 75;        // the carried shoe sits this far above the finger (unscaled)
constexpr Vec2 kRack{575, 500};
constexpr Vec2 kBarAt{500, 711};
// Six pairs give 6 × 16.66 = 99.96, a hair under a full bar.
constexpr double kBarStep = 16.66;
constexpr uint32_t kPraiseModulus = 15;
constexpr Vec2 kHandTurn{500, 575};
constexpr Vec2 kHandBackShift{40, -30};  // unscaled

// Turns design units into layer coordinates. shoe_home already holds converted points and must not
// go through this again.
Vec2 design(Vec2 p) { return {p.x * sx(), p.y * sy()}; }

// A flag still true means a pair is missing, so one is enough to answer no.
bool allShoesPaired() {
  for (bool* f : kShoeFlags)
    if (*f) return false;
  return true;
}

}  // namespace

Vec2 shoes_view::rackPoint(int c) { return kColour[c].rack; }
bool shoes_view::paired(int c) const { return !*kColour[c].flag; }
// Slots count from 1: slotPoint(1) is {420, 245}. A value outside 1 to 6 would read past the
// table.
Vec2 shoes_view::slotPoint(int slot) { return kSlots[slot - 1]; }

// --- build ---------------------------------------------------------------------------------------

eng::Scene* shoes_view::scene() { return sceneWith<shoes_view>(); }

shoes_view* shoes_view::create() { return eng::makeObject<shoes_view>(); }

// The order matters in places: random_no has to fill shoe_home before the left shoes and the hint
// hand are aimed at it, and the input is installed before the timers that switch it on.
bool shoes_view::init() {
  if (!eng::Layer::init()) return false;
  reportScreen("shoes_view");
  demoClass::ZorbPromotion_ShowHomeScreenPopup(false);
  demoClass::ZorbPromotion_HideMoreButton();

  shoe_picked.fill(0);
  voice_gate = true;

  background = eng::Sprite::create("background_shoes.png");
  background->setPosition(eng::Director::get().windowCentre());
  background->setScale(1.25f, 1);
  addChild(background, 0);
  rack = eng::Sprite::create("shoes-kabat.png");
  rack->setPosition(design(kRack));
  addChild(rack, 0);

  auto shoe = [this](const char* file, Vec2 from, int z) {
    auto* sprite = eng::Sprite::create(file);
    sprite->setPosition(design(from));
    sprite->setScale(sx(), sy());
    addChild(sprite, z);
    return sprite;
  };
  for (int c = 0; c < kColours; ++c) {
    const ShoeColour& k = kColour[c];
    right_shoe[c] = shoe(k.right, k.rightFrom, 1);
    eng::Action* jump = eng::jumpTo(k.rightJump, design(k.rack), 10 * sy(), 1);
    // The ease wraps delay and jump together, so pink takes 1.5 + 1.5 = 3.0 s in all. As an
    // ease-out runs fast at first, the delay passes sooner than its nominal length.
    right_shoe[c]->runAction(eng::ease(
        eng::Ease::SineOut, k.rightDelay > 0 ? eng::sequence({eng::delay(k.rightDelay), jump}) : jump));
  }

  random_no();

  for (int c = 0; c < kColours; ++c) {
    const ShoeColour& k = kColour[c];
    left_shoe[c] = shoe(k.left, k.leftFrom, 0);
    // The second jump has the same target, so it is a bounce on the spot. Pink lands last, at 1.6
    // + 1.0 + 1.0 = 3.6 s.
    left_shoe[c]->runAction(eng::sequence({eng::delay(k.leftDelay),
                                           eng::jumpTo(1.0, shoe_home[c], 20 * sy(), 2),
                                           eng::jumpTo(1.0, shoe_home[c], 20 * sy(), 2)}));
    // Runs beside the entry jumps; sendHome starts it again after stopping the shoe's actions.
    left_shoe[c]->runAction(squashPulse());
  }
  for (int c = 0; c < kColours; ++c) {
    // Pair pictures wait hidden where makePair will show them. Only multi's hops move its picture,
    // from x 667 to 677; the others end where they began.
    shoe_pair[c] = shoe(kColour[c].pair, kColour[c].pairAt, 0);
    shoe_pair[c]->setVisible(false);
  }

  hand = eng::Sprite::create("Indication_Hand.png");
  hand->setPosition(shoe_home[kSkin]);
  // Scale 0 hides the hand until 4.0 s, by which time the last left shoe has landed.
  hand->setScale(0);
  addChild(hand, 0);
  hand->runAction(eng::sequence({eng::delay(4.0), eng::scaleTo(0, 0.7f * s()),
                                 eng::call([this] { hand_display(); })}));

  back_button = eng::Sprite::create(kPreviousButtonPicture);
  back_button->setPosition(45 * sx() - edgeShift(), 706 * sy());
  back_button->setScale(sx(), sy());
  addChild(back_button, 0);

  addBarFrame(this, kBarAt);

  star_burst = addBurst(this, "silverStars.plist", {510, 270});
  // This emitter is never hidden, only moved: makePair sets it on the new pair and places it far
  // outside again afterwards.
  drop_burst = addBurst(this, "try_start.plist", {2800, 619}, {1, 1}, Shown::Yes, 100);   // off screen

  scheduleOnce(&shoes_view::sound_shoes, 1.0f);
  scheduleOnce(&shoes_view::touch_true, 3.0f);

  setScaleX(0.8f);

  input.install(this);
  scheduleOnce(&shoes_view::EnableTouch, 1.0f);
  scheduleOnce(&shoes_view::EnabledKeyBack, 1.0f);
  return true;
}

// The floor places in table order, then, unless the first draw is 0, shuffled with the engine's
// one shuffle a drawn number of times.
void shoes_view::random_no() {
  std::vector<Vec2> slots;
  for (Vec2 p : kSlots) slots.push_back(design(p));
  // A draw from 0 to 49. On 0 the slots keep their table order, so colour c gets slot c + 1.
  uint32_t r = eng::random32() % 50;
  if (r != 0) {
    uint32_t counter = 0;
    do {
      eng::shuffleRange(slots);
      ++counter;
      // The limit is drawn anew on each pass, so the first draw only decides whether to shuffle at
      // all. With later draws of 30, 12 and 2 the checks are 1 < 30, 2 < 12 and 3 < 2, which ends
      // after three shuffles. As r is at most 49, the loop ends by the 49th pass.
      r = eng::random32() % 50;
    } while (counter < r);
  }
  for (int c = 0; c < kColours; ++c) shoe_home[c] = slots[size_t(c)];
}

// --- listeners -----------------------------------------------------------------------------------

void shoes_view::EnableTouch(float) { input.touchOn(); }
void shoes_view::EnabledKeyBack(float) { input.keyOn(); }
void shoes_view::DisableTouch() { input.touchOff(); }
void shoes_view::DisableKeyBack() { input.keyOff(); }

// --- touches -------------------------------------------------------------------------------------

bool shoes_view::onTouchesBegan(eng::Touch& touch) {
  const Vec2 p = toNodeSpace(touch.location);
  // Tested before the shoes, so a touch on the arrow never picks one up.
  if (back_button->boundingBox().contains(p)) {
    pressBack();
    return true;
  }
  if (input.carrier.busy()) return true;   // the finger carrying a shoe rules
  for (C c : kTouchOrder) {
    eng::Sprite* left = left_shoe[c];
    if (!left->boundingBox().contains(p)) continue;   // a paired shoe, faded, still counts
    back_button->setVisible(false);
    left->runAction(eng::repeatForever(jellyWobble()));   // over the idle wobble
    // A mark alone does not carry: carriedShoe also wants the flag to be true, so a paired shoe
    // marked here stays where it is.
    shoe_picked[c] = 1;
    left->setLocalZOrder(1);
    hand->setVisible(false);
    eng::Audio::get().play("shoe touch tap.mp3");
    // The partner on the rack wobbles too, which shows the child where the shoe belongs.
    right_shoe[c]->runAction(eng::repeatForever(jellyWobble()));
    break;
  }
  // This finger carries whatever shoe is carried now, also one an earlier touch left carried.
  if (carriedShoe() >= 0) input.carrier.take(touch);
  return true;
}

// Returns the colour that follows the finger, or −1 if no marked shoe is still unpaired.
int shoes_view::carriedShoe() const {
  for (C c : kMoveOrder)
    if (shoe_picked[c] == 1 && *kColour[c].flag) return c;
  return -1;
}

void shoes_view::onTouchesMoved(eng::Touch& touch) {
  const Vec2 p = toNodeSpace(touch.location);
  if (const int c = carriedShoe(); c >= 0) {
    eng::Sprite* left = left_shoe[c];
    left->setLocalZOrder(1);
    // With the finger at y 400 the shoe's position is y 475. The pair test below uses the shoe's
    // box there, not the finger's point.
    left->setPosition(p.x, p.y + kCarryLift);
    if (left->boundingBox().contains(right_shoe[c]->position())) makePair(c);
    // Also right after a pair, whose box may hold a neighbour's place too.
    for (int other = 0; other < kColours; ++other) {
      // The partner is skipped, and the first other right shoe found ends the search whether or
      // not the gate lets the voice play, so one move event gives at most one voice.
      if (other == c || !left->boundingBox().contains(right_shoe[other]->position())) continue;
      if (voice_gate) sayWrongPair(c);
      break;
    }
  }
  if (allShoesPaired()) {   // every move event, so a moving finger pushes the return back
    scheduleOnce(&shoes_view::scene_replace, 4.7f);
    star_burst->setVisible(true);
    eng::Audio::get().play("main screen particle.mp3");
    // Restarted along with the return timer, so the voice comes 1.5 s after the last move and has
    // 4.7 − 1.5 = 3.2 s before the scene changes.
    scheduleOnce(&shoes_view::last_sound, 1.5f);
  }
}

// Joins colour c. Sounds are stopped first so that the ones started below survive, and the flag is
// cleared before the move handler asks allShoesPaired, which lets the sixth pair start the
// celebration in the same event.
void shoes_view::makePair(int c) {
  const ShoeColour& k = kColour[c];
  auto& audio = eng::Audio::get();
  audio.stopAll();
  left_shoe[c]->runAction(eng::fadeOut(0.1));
  right_shoe[c]->runAction(eng::fadeOut(0.1));
  shoe_pair[c]->setVisible(true);
  shoe_pair[c]->runAction(eng::jumpTo(0.5, design(k.hop), 20 * sy(), 3));
  *k.flag = false;
  // Frees the finger from carrying. The picked mark may stay set, because the cleared flag already
  // keeps carriedShoe from returning this shoe.
  input.carrier.drop();
  drop_burst->setPosition(design(k.hop));
  audio.play("object particle.mp3");
  drop_burst->runAction(eng::sequence({eng::delay(k.leaveAfter), eng::place(design(k.leave))}));
  // Has to go up before funProgress_1, which computes the bar from it.
  ++pair_count;
  funProgress_1();
  audio.play("shoe put tap.mp3");
  voice_gate = true;
  random_sound();
  stopKeptVoices();
}

// Plays the colour's sentence and shuts the gate. It opens again on a pair, on a shoe sent home,
// or when touch_true fires.
void shoes_view::sayWrongPair(int c) {
  const ShoeColour& k = kColour[c];
  eng::Audio::get().stopAll();
  wrong_voice_id[size_t(k.wrongSentence)] = eng::Audio::get().play(k.wrongVoice);
  voice_gate = false;
  stopKeptVoices(wrong_voice_id[size_t(k.wrongSentence)]);
}

// Stops the remembered voices except the given one. With the default 0, ids still at their
// starting 0 are skipped, so only voices that have been played are stopped.
void shoes_view::stopKeptVoices(uint32_t except) {
  for (uint32_t id : {wrong_voice_id[0], wrong_voice_id[1], done_voice_id})
    if (id != except) eng::Audio::get().stop(id);
}

void shoes_view::onTouchesEnded(eng::Touch& touch) {
  const Vec2 p = toNodeSpace(touch.location);
  // Done before the search, so the arrow returns even when no shoe is under the release point.
  back_button->setVisible(true);
  for (C c : kTouchOrder) {
    // After a drag the shoe sits 75 above the finger, so this holds only if its box reaches down
    // that far.
    if (!*kColour[c].flag || !left_shoe[c]->boundingBox().contains(p)) continue;
    sendHome(c);
    return;
  }
  // Released away from every unpaired shoe: a carried one stays carried.
}

void shoes_view::sendHome(int c) {
  eng::Sprite* left = left_shoe[c];
  // Clears the wobble, the old pulse and any entry jump still running; otherwise they would go on
  // beside the jump home started below.
  left->stopAllActions();
  shoe_picked[c] = 0;
  left->runAction(eng::jumpTo(0.4, shoe_home[c], 40 * sy(), 1));
  left->runAction(squashPulse());
  voice_gate = true;
  right_shoe[c]->stopAllActions();   // its wobble; in the first 3 s its entry too
}

// --- leaving -------------------------------------------------------------------------------------

void shoes_view::pressBack() {
  // Goes first, so that the wobble and the return timer started next are not caught by what it
  // stops.
  stopForPress(this, input);
  back_button->runAction(jellyWobble());
  scheduleOnce(&shoes_view::scene_replace, 0.5f);
  // Set at once, well before scene_replace builds the hub 0.5 s later, so the hub reads the task
  // as not done.
  for (bool* f : kShoeFlags) *f = true;   // even after the sixth pair
}

void shoes_view::onKeyReleased(int keyCode) {
  if (keyCode != eng::kKeyBack) return;
  // With all six paired the flags stay false and the hub finds the task finished. With fewer, the
  // pairs made so far are given up.
  if (!allShoesPaired())
    for (bool* f : kShoeFlags) *f = true;
  returnNow(this, input, &shoes_backview::scene);
}

void shoes_view::scene_replace(float) { eng::Director::get().replaceScene(shoes_backview::scene()); }

// --- timed steps ---------------------------------------------------------------------------------

void shoes_view::sound_shoes(float) {
  eng::Audio::get().play("you need to place the shoes in the correct pair.mp3");
}

// Opens the gate at 3.0 s even if a wrong pair has already shut it, so the voice can play again
// without a release.
void shoes_view::touch_true(float) { voice_gate = true; }

void shoes_view::hand_display() {
  hand->setLocalZOrder(1);
  // The home place is already in layer coordinates, so only the small shift is added.
  const Vec2 back = shoe_home[kSkin] + kHandBackShift;
  // One round lasts 1.5 s: 1.0 s towards the rack, then 0.5 s back at scale 0, so the child sees
  // only the forward stroke. A picked-up shoe hides the hand without stopping the loop.
  hand->runAction(eng::repeatForever(eng::sequence(
      {eng::moveTo(1.0, design(kHandTurn)), eng::scaleTo(0, 0), eng::moveTo(0.5, back),
       eng::scaleTo(0, 0.7f * s())})));
}

void shoes_view::last_sound(float) {
  // The id is kept so that stopKeptVoices can silence this voice too.
  done_voice_id = eng::Audio::get().play("weldone you arrange them all.mp3");
}

// Asks for a bar at the new total rather than adding a step: two pairs give 2 × 16.66 = 33.32.
// progress_bar then points to the latest one.
void shoes_view::funProgress_1(int) { progress_bar = addTaskBar(this, kBarAt, pair_count * kBarStep); }

void shoes_view::random_sound() { playPraise(kPraiseModulus); }
