/*
 * Runs the clothes-sorting task: six items slide into a panel and are dragged to two hangers, two
 * shoe slots and two diaper slots. A touch picks an item, moves carry its placed picture until
 * that touches a free target of its kind, and a release before then sends it home. The global item
 * flags are true while an item is still to be placed; `holder_` records which item took which
 * target, and `dragging_` which one is being carried. With all six flags false the scene returns
 * to the hub, which reads the same flags to show the result. Leaving by the back button sets them
 * to true again.
 */
#include "levels/dressingroom/cloth_view.h"

#include "bridge/GoogleAnalytics.h"
#include "bridge/demoClass.h"
#include "engine/actions/action.h"
#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/input/input.h"
#include "engine/render/particles.h"
#include "engine/render/progress_bar.h"
#include "engine/render/sprite.h"
#include "engine/scene/transition.h"
#include "kit/Navigation.h"
#include "kit/SceneFrame.h"
#include "kit/TaskScene.h"
#include "kit/helpers.h"
#include "levels/dressingroom/cloth_backview.h"
#include "state/dressing_room_flags.h"

using eng::Vec2;

namespace {

// The kind prompts, one per kind of item (the garments have two).
enum Prompt { kTopPrompt, kBottomPrompt, kShoesPrompt, kDiaperPrompt };
using PromptStep = void (cloth_view::*)(float);

// The coordinates are design units and pass through `design()` before use. The parking points, at
// x 3500 or −1500, lie far off the 1024-wide screen, so the burst is put out of sight without
// being hidden.
struct Place {
  Vec2 rest;    // where the placed picture hangs or stands
  Vec2 spark;   // where the burst shows
  Vec2 park;    // where the burst goes 0.5 s later
};

// `from` and `start` are the ends of the panel picture's slide-in. `builtAt` is where the hidden
// placed picture waits until the first drag moves it.
struct ItemRow {
  bool* flag;
  cloth_view::Kind kind;
  int partner;            // the other item of its kind
  Prompt prompt;
  const char* panel;
  bool halfPanel;         // the top's panel picture is its placed picture at 0.5, not scaled
  Vec2 from, start;
  const char* placed;
  Vec2 builtAt;
  Place on[2];            // on the first target, on the second
};

using K = cloth_view::Kind;
// Indexed by `Item`, so the rows must keep the enum's order. Partners must name each other,
// because a target counts as taken only when the partner holds it.
constexpr ItemRow kItemRows[cloth_view::kItems] = {
    {&touch_pink_dress, K::kGarment, cloth_view::kBottom, kTopPrompt, "pink_dress.png", true,
     {1500, 132}, {750, 160}, "pink_dress.png", {583, 442},
     {{{590, 455}, {590, 455}, {3500, 663}}, {{845, 455}, {845, 455}, {3500, 442}}}},
    {&touch_mini_short, K::kGarment, cloth_view::kTop, kBottomPrompt, "short_2.png", false,
     {1500, 134}, {915, 160}, "short.png", {841, 454},
     {{{598, 498}, {598, 498}, {3500, 452}}, {{851, 498}, {851, 498}, {3500, 454}}}},
    {&touch_white_shoes, K::kShoes, cloth_view::kBlueShoes, kShoesPrompt, "white_shoes2.png", false,
     {1500, 131}, {115, 160}, "white_shoes.png", {165, 397},
     {{{136, 433}, {130, 397}, {-1500, 442}}, {{136, 294}, {130, 260}, {-1500, 260}}}},
    {&touch_blue_diper, K::kDiaper, cloth_view::kPinkDiaper, kDiaperPrompt, "blue_diper_2.png", false,
     {1500, 131}, {285, 160}, "blue_diper.png", {369, 394},
     {{{344, 433}, {338, 394}, {-1500, 394}}, {{344, 294}, {338, 262}, {-1500, 262}}}},
    {&touch_blue_shoes, K::kShoes, cloth_view::kWhiteShoes, kShoesPrompt, "blue_shoes_2.png", false,
     {1500, 131}, {443, 160}, "blue_shoes.png", {167, 260},
     {{{136, 433}, {130, 397}, {-1500, 397}}, {{136, 294}, {130, 260}, {-1500, 260}}}},
    {&touch_pink_diper, K::kDiaper, cloth_view::kBlueDiaper, kDiaperPrompt, "pink_diper_2.png", false,
     {1500, 136}, {594, 160}, "pink_diper.png", {370, 262},
     {{{344, 433}, {338, 394}, {-1500, 394}}, {{344, 294}, {338, 262}, {-1500, 262}}}},
};

struct KindRow {
  eng::Rect targets[2];
  Vec2 glowAt[2];          // where a glow shows a free slot (shoes and diapers)
};
// The targets are tiny on purpose of the test: the whole picture's box is checked against them.
// The first shoe slot covers x 134 to 140 and y 431 to 437, and any overlap with it places the
// shoes. Garments have no glow points, as their hangers wobble instead.
constexpr KindRow kKindRows[cloth_view::kKinds] = {
    {{{590, 495, 6, 10}, {843, 495, 6, 10}}, {}},
    {{{134, 431, 6, 6}, {134, 293, 6, 6}}, {{137, 434}, {137, 296}}},
    {{{340, 431, 6, 6}, {340, 293, 6, 6}}, {{343, 434}, {343, 296}}},
};

struct PromptRow {
  const char* voice;
  PromptStep step;
  float gateAfter;         // the pick gate opens this long after the voice starts
};
constexpr PromptRow kPrompts[] = {
    {"hang the top for drying.mp3", &cloth_view::top_dry, 1.0f},
    {"hang the bottoms properly.mp3", &cloth_view::botom_dry, 1.0f},
    {"arrange the pair of socks.mp3", &cloth_view::sox_set, 1.0f},
    {"arrange the diper in the correct place.mp3", &cloth_view::diper_set, 1.5f},
};

using I = cloth_view::Item;
// Picks and releases try the items in table order; a drag swaps the blue diaper and the blue shoes.
constexpr I kDragOrder[] = {I::kTop, I::kBottom, I::kWhiteShoes, I::kBlueShoes, I::kBlueDiaper,
                            I::kPinkDiaper};

// Carries the picture above the finger: a touch at (400, 300) puts it at (400, 350).
constexpr float kLift = 50;
constexpr float kPromptDelay = 0.2f;
constexpr Vec2 kBarAt{500, 723};
// The bar's share of one item: three placements give 49.998 and six give 99.996.
constexpr double kBarStep = 16.666;
constexpr uint32_t kPraiseModulus = 17;

Vec2 design(Vec2 p) { return {p.x * sx(), p.y * sy()}; }
eng::Rect design(const eng::Rect& r) {
  return {design(r.origin), {r.size.width * sx(), r.size.height * sy()}};
}

// Swells to 0.7 and shrinks back to nothing once a second, without end. Whoever starts it must
// stop it and set the scale to 0, or a glow stays on the slot.
eng::Action* glowPulse() {
  return eng::repeatForever(eng::sequence({eng::scaleTo(0.5, 0.7f * s()), eng::scaleTo(0.5, 0)}));
}

}  // namespace

cloth_view::Kind cloth_view::kindOf(int item) { return kItemRows[item].kind; }
Vec2 cloth_view::startPointOf(int item) { return design(kItemRows[item].start); }
eng::Rect cloth_view::targetRect(int kind, int target) { return design(kKindRows[kind].targets[target]); }
Vec2 cloth_view::restPoint(int item, int target) { return design(kItemRows[item].on[target].rest); }

// A true flag means the item still waits, so one true flag is enough to say no.
bool cloth_view::allPlaced() const {
  for (bool* f : kCupboardFlags)
    if (*f) return false;
  return true;
}

// --- build ---------------------------------------------------------------------------------------

eng::Scene* cloth_view::scene() { return sceneWith<cloth_view>(); }

cloth_view* cloth_view::create() { return eng::makeObject<cloth_view>(); }

bool cloth_view::init() {
  if (!eng::Layer::init()) return false;
  reportScreen("cloth_view");
  demoClass::ZorbPromotion_ShowHomeScreenPopup(false);
  demoClass::ZorbPromotion_HideMoreButton();

  // No target has a holder at the start, which −1 stands for since 0 is a valid item index.
  placed_count = 0;
  dragging_.fill(0);
  for (auto& kind : holder_) kind.fill(-1);
  pick_ready = true;
  warn_armed.fill(true);
  // Must run before the panel pictures and glows are built, as both read `start_point`.
  random_no();

  auto sprite = [this](const char* file, Vec2 at, int z = 0) {
    auto* sp = eng::Sprite::create(file);
    sp->setPosition(at);
    addChild(sp, z);
    return sp;
  };
  background = sprite("backgound_cloth.png", design({512, 384}));
  sprite("panal_main.png", {512, 60})->setAnchorPoint({0.5f, 0});
  hanger_left = sprite("angl.png", design({593, 1500}));
  hanger_left->runAction(eng::jumpTo(1.5, design({593, 622}), 10, 1));
  hanger_right = sprite("angl.png", design({723, 1500}));
  hanger_right->runAction(eng::jumpTo(2.0, design({846, 622}), 10, 1));

  // The pictures start at x 1500, right of the screen, and reach their panel places after 1.5 s.
  for (int i = 0; i < kItems; ++i) {
    const ItemRow& row = kItemRows[i];
    eng::Sprite* panel = sprite(row.panel, design(row.from));
    if (row.halfPanel) panel->setScale(0.5f);
    else panel->setScale(sx(), sy());
    panel->runAction(eng::ease(eng::Ease::SineOut, eng::moveTo(1.5, start_point[i])));
    panel_picture[i] = panel;
  }
  // A second set of pictures, one per item, is what the player sees during the drag and
  // afterwards. The panel picture only stands for the item while it waits.
  for (int i = 0; i < kItems; ++i) {
    eng::Sprite* placed = sprite(kItemRows[i].placed, design(kItemRows[i].builtAt));
    placed->setScale(sx(), sy());
    placed->setVisible(false);
    placed_picture[i] = placed;
  }
  // Scale 0 keeps the glows unseen until a pick starts their pulse.
  glow_upper = sprite("glow_image for cloth.png", start_point[kTop]);
  glow_upper->setScale(0);
  glow_lower = sprite("glow_image for cloth.png", start_point[kBottom]);
  glow_lower->setScale(0);
  // Shown from the start but off the screen; a placement brings it in by moving it. Its z of 100
  // keeps it above a carried picture at z 1.
  place_burst = addBurst(this, "try_start.plist", {1500, 1500}, {1, 1}, Shown::Yes, 100);

  back_button = sprite(kSubPreviousButtonPicture, design({45, 723}));
  back_button->setScale(narrowedScaleX(), sy());
  addBarFrame(this, kBarAt);
  scheduleOnce(&cloth_view::arrange_cloth, 0.7f);
  stars = addBurst(this, "silverStars.plist", {510, 270});

  // Touch works from the first moment, so an item can be caught while it is still sliding in: the
  // pick tests the picture's present box.
  input.install(this, SceneInput::Start::On);
  return true;
}

// Nothing is random here: the start points come from the table in item order, scaled to the
// screen.
void cloth_view::random_no() {
  for (int i = 0; i < kItems; ++i) start_point[i] = startPointOf(i);
}

// --- touches -------------------------------------------------------------------------------------

bool cloth_view::onTouchesBegan(eng::Touch& touch) {
  const Vec2 p = toNodeSpace(touch.location);
  // A pick needs both: the gate, closed since the last pick until its prompt has had time to
  // speak, and a carrier with no other touch.
  if (pick_ready && !input.carrier.busy()) {
    for (int i = 0; i < kItems; ++i) {
      // A placed item's flag is false, so it cannot be picked again.
      if (!*kItemRows[i].flag || !panel_picture[i]->boundingBox().contains(p)) continue;
      pick(i);
      input.carrier.take(touch);
      return true;
    }
  }
  if (back_button->boundingBox().contains(p)) pressBack();   // hidden or not
  return true;
}

// Marks the item as carried, closes the gate and schedules the prompt that will open it again. The
// back button is hidden until the finger lifts.
void cloth_view::pick(int item) {
  const ItemRow& row = kItemRows[item];
  back_button->setVisible(false);
  dragging_[item] = 1;
  pick_ready = false;
  const float k = row.halfPanel ? 0.5f : 1.0f;
  panel_picture[item]->runAction(eng::sequence(
      {eng::scaleTo(0.2, 1.1f * k * sx(), 1.1f * k * sy()), eng::scaleTo(0.2, k * s())}));
  eng::Audio::get().play("touch tap_cloth_view.mp3");
  scheduleOnce(kPrompts[row.prompt].step, kPromptDelay);
  // Silences the opening voice, the other prompts and the warning, so the prompt due in 0.2 s does
  // not talk over them.
  stopKeptVoices(prompt_voice_id[row.prompt]);
  showWhereItGoes(item);
}

// The targets the item may still take wobble (hangers) or glow (slots).
void cloth_view::showWhereItGoes(int item) {
  const ItemRow& row = kItemRows[item];
  const auto& held = holder_[row.kind];
  // Only the partner can hold a target of this kind, as the item itself is not placed yet. If the
  // white shoes stand in the first slot, the blue ones are shown just the second.
  const bool firstFree = held[kFirst] != row.partner, secondFree = held[kSecond] != row.partner;
  const bool both = firstFree && secondFree;
  for (int t : {kFirst, kSecond}) {
    if (!both && !(t == kFirst ? firstFree : secondFree)) continue;
    if (row.kind == kGarment) {
      hanger(t)->runAction(jellyWobble());
    } else {
      glow(t)->setPosition(design(kKindRows[row.kind].glowAt[t]));
      glow(t)->runAction(glowPulse());
    }
  }
}

// A placement leaves `dragging_` at 1, so the flag has to be tested too; it is what retires the
// item once it is placed. Returns −1 when nothing is carried.
int cloth_view::draggedItem() const {
  for (I i : kDragOrder)
    if (dragging_[i] == 1 && *kItemRows[i].flag) return i;
  return -1;
}

void cloth_view::onTouchesMoved(eng::Touch& touch) {
  const Vec2 p = toNodeSpace(touch.location);
  if (const int item = draggedItem(); item >= 0) {
    const Vec2 at{p.x, p.y + kLift};
    // The hidden panel picture follows the finger as well, so that after a release it glides home
    // from there and not from its old place.
    panel_picture[item]->setPosition(at);
    panel_picture[item]->setVisible(false);
    eng::Sprite* placed = placed_picture[item];
    placed->setLocalZOrder(1);
    placed->setVisible(true);
    placed->setPosition(at);
    const ItemRow& row = kItemRows[item];
    const eng::Rect box = placed->boundingBox();
    bool placedNow = false;
    // The first target is tried first, and the break keeps a picture that overlaps both from being
    // placed twice.
    for (int t : {kFirst, kSecond}) {
      if (holder_[row.kind][t] == row.partner || !box.intersects(targetRect(row.kind, t))) continue;
      place(item, t);
      placedNow = true;
      break;
    }
    if (!placedNow && row.kind != kGarment) warnIfWrongKind(item);
  }
  if (allPlaced()) {   // every move event, so a moving finger pushes the return back
    scheduleOnce(&cloth_view::scene_replace, 2.0f);
    scheduleOnce(&cloth_view::last_replace_sound, 1.7f);
    stars->setVisible(true);
    eng::Audio::get().play("main screen particle.mp3");
  }
}

void cloth_view::place(int item, int target) {
  const ItemRow& row = kItemRows[item];
  const Place& at = row.on[target];
  auto& audio = eng::Audio::get();
  // Cuts the prompt and any other sound before the placement's own sounds start below.
  audio.stopAll();
  if (row.kind == kGarment) {
    eng::Sprite* h = hanger(target);
    const bool slow = item == kBottom && target == kSecond;
    // The jump ends where it began, so the hanger bobs under the new weight and stays in place.
    h->runAction(eng::jumpTo(slow ? 2.0 : 0.5, h->position(), 6, 1));
  }
  eng::Sprite* placed = placed_picture[item];
  placed->setPosition(design(at.rest));
  placed->runAction(eng::sequence({eng::rotateTo(0.3, -5), eng::rotateTo(0.2, 0),
                                   eng::rotateTo(0.2, 5), eng::rotateTo(0.2, 0)}));
  *row.flag = false;
  // From now on the partner is refused at this target.
  holder_[row.kind][target] = item;
  input.carrier.drop();
  glow_upper->setScale(0);
  glow_upper->stopAllActions();
  if (row.kind != kGarment) {
    glow_lower->setScale(0);
    glow_lower->stopAllActions();
  }
  // The move to the spark point is immediate; half a second later the same node is parked again,
  // ready for the next placement.
  place_burst->setPosition(design(at.spark));
  audio.play("object particle.mp3");
  place_burst->runAction(eng::sequence({eng::delay(0.5), eng::place(design(at.park))}));
  // Counted before the bar is drawn, because `funProgress_1()` works out its fill from this
  // number.
  ++placed_count;
  funProgress_1();
  audio.play("cloth touch drag tap.mp3");
  random_sound();
  stopKeptVoices();
}

// A pair of shoes over a diaper slot or a diaper over a shoe slot, once per drag.
void cloth_view::warnIfWrongKind(int item) {
  // Garments never come here, so the other kind is simply the one of the two that the item is not.
  const Kind other = kindOf(item) == kShoes ? kDiaper : kShoes;
  const eng::Rect box = placed_picture[item]->boundingBox();
  if (!warn_armed[item]) return;
  if (!box.intersects(targetRect(other, kFirst)) && !box.intersects(targetRect(other, kSecond))) return;
  eng::Audio::get().stopAll();
  wrong_voice_id = eng::Audio::get().play("no it doesn't fit there.mp3");
  // The warning's new id is already stored among the kept voices, so it has to be exempted or it
  // would be stopped at once.
  stopKeptVoices(wrong_voice_id);
  // Stays off until `sendHome()` arms it again; otherwise each further move over the slot would
  // restart the voice.
  warn_armed[item] = false;
}

void cloth_view::onTouchesEnded(eng::Touch&) {
  back_button->setVisible(true);
  for (int i = 0; i < kItems; ++i) {
    // An item placed during this drag has a false flag and stays where it is. One not yet placed
    // goes back, even if the finger never moved.
    if (dragging_[i] != 1 || !*kItemRows[i].flag) continue;
    sendHome(i);
    return;
  }
}

// Swaps the pictures back and clears the drag mark, then stops both glows, which would otherwise
// pulse on with nothing carried.
void cloth_view::sendHome(int item) {
  dragging_[item] = 0;
  eng::Sprite* panel = panel_picture[item];
  panel->setVisible(true);
  placed_picture[item]->setVisible(false);
  const Vec2 start = start_point[item];
  // Glides home in 0.3 s, hops up by 50 design units and comes down again on the start point, 0.9
  // s in all.
  panel->runAction(eng::sequence({eng::moveTo(0.3, start), eng::jumpBy(0.3, {0, 50 * sy()}, 5, 2),
                                  eng::jumpTo(0.3, start, 5, 1)}));
  for (eng::Sprite* g : {glow_upper, glow_lower}) {
    g->setScale(0);
    g->stopAllActions();
  }
  if (kindOf(item) != kGarment) warn_armed[item] = true;
}

// Works on stored ids, so effects such as the pick's tap play on, which `stopAll()` would cut.
// `except` spares one voice.
void cloth_view::stopKeptVoices(uint32_t except) {
  auto& audio = eng::Audio::get();
  for (uint32_t id : {start_voice_id, prompt_voice_id[0], prompt_voice_id[1], prompt_voice_id[2],
                      prompt_voice_id[3], wrong_voice_id})
    if (id != except) audio.stop(id);
}

// --- leaving -------------------------------------------------------------------------------------

void cloth_view::pressBack() {
  stopForPress(this, input);   // nothing is placed after the press
  input.keyOn();   // a key still returns at once
  back_button->runAction(narrowedPress({0.75f, 1}, 0.9f, 0.1f));
  scheduleOnce(&cloth_view::back_scene, 0.5f);
  // Set before the hub is built half a second later, so it finds the task undone. It also lets the
  // next visit start afresh: an item whose flag stayed false could not be picked.
  for (bool* f : kCupboardFlags) *f = true;   // even after the sixth placement
}

// Unlike the back button, the key keeps a finished task: with all six items placed the flags stay
// false. The flags are settled before the return, because the hub reads them while it is built.
void cloth_view::onKeyReleased(int) {
  if (!allPlaced())
    for (bool* f : kCupboardFlags) *f = true;
  returnNow(this, input, &cloth_backview::scene);
}

// `cloth_backview::scene()` builds the hub at this moment, so it sees the flags as the last
// placement left them.
void cloth_view::scene_replace(float) { eng::Director::get().replaceScene(cloth_backview::scene()); }

void cloth_view::back_scene(float) {
  eng::Director::get().replaceScene(eng::WipeVerticalTransition::create(0.5, cloth_backview::scene()));
}

// --- timed steps ---------------------------------------------------------------------------------

void cloth_view::arrange_cloth(float) {
  start_voice_id = eng::Audio::get().play("you need to arrange the clothes.mp3");
}

void cloth_view::top_dry(float) { sayPrompt(kTopPrompt); }
void cloth_view::botom_dry(float) { sayPrompt(kBottomPrompt); }
void cloth_view::sox_set(float) { sayPrompt(kShoesPrompt); }
void cloth_view::diper_set(float) { sayPrompt(kDiaperPrompt); }

// Keeps the voice's id so that a later pick or placement can stop it, and times the reopening of
// the pick gate from the start of the voice.
void cloth_view::sayPrompt(int prompt) {
  prompt_voice_id[size_t(prompt)] = eng::Audio::get().play(kPrompts[prompt].voice);
  scheduleOnce(&cloth_view::pink_touch_false, kPrompts[prompt].gateAfter);
}

// Opens the pick gate, whichever item the prompt was for.
void cloth_view::pink_touch_false(float) { pick_ready = true; }

void cloth_view::last_replace_sound(float) { eng::Audio::get().play("weldone.mp3"); }

void cloth_view::random_sound() { playPraise(kPraiseModulus, PraiseZero::Silent); }

void cloth_view::funProgress_1(int) {
  // If no bar comes back, `progress_bar` keeps pointing at the earlier one.
  if (auto* bar = addTaskBar(this, kBarAt, placed_count * kBarStep)) progress_bar = bar;
}
