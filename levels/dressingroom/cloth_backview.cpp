/*
 * Builds the room from which four cleaning tasks open, and shows how far the player has got by
 * reading global flags. `init()` places the sprites and bursts, describes the tasks to `hub_` in a
 * table of pointers to flags and nodes, then lets `hub_.read()` match the pictures to the flags.
 * The outcome picks the timed step that follows: the room-dirty voice or the completion sequence.
 * A touch is tried on the four buttons first and goes to the hub only if it hits none. The layer
 * holds no progress of its own, so the flags must be settled before it is built.
 */
#include "levels/dressingroom/cloth_backview.h"

#include "bridge/GoogleAnalytics.h"
#include "bridge/demoClass.h"
#include "engine/core/director.h"
#include "engine/input/input.h"
#include "engine/render/particles.h"
#include "engine/render/sprite.h"
#include "kit/Navigation.h"
#include "kit/SceneFrame.h"
#include "kit/TaskScene.h"
#include "kit/helpers.h"
#include "levels/bedroom/BedRoom_RoomObject1.h"
#include "levels/bookroom/book_backview.h"
#include "levels/dressingroom/bed_cloth_view.h"
#include "levels/dressingroom/cloth_view.h"
#include "levels/dressingroom/mirror_cleanview.h"
#include "levels/dressingroom/mirror_view.h"
#include "levels/tools/Phase3_Jigsaw.h"
#include "state/dressing_room_flags.h"
#include "state/globals.h"

using eng::Vec2;

namespace {

enum class Scaled { One, Design };   // scale 1, or (sx, sy)
struct Picture {
  const char* file;
  Vec2 at;   // the right-anchored pictures' x is shifted by edgeShift() at the build
  Scaled scale;
};
constexpr Picture kBackground{"backgorund_back_cloth.png", {512, 384}, Scaled::Design};
constexpr Picture kClosedCupboard{"close_almari_final.png", {180, 475}, Scaled::One};
constexpr Picture kCupboardSpot{"zoom-view_cloth.png", {200, 470}, Scaled::Design};
constexpr Picture kCupboardArea{"mirror_clean_bg.png", {200, 470}, Scaled::Design};
// Shrinks the cupboard's touch area to 16 % of its picture's width and 45 % of its height. It
// replaces the plain (sx, sy) scale that `add` has just set.
constexpr Vec2 kCupboardAreaScale{0.16f, 0.45f};   // × (sx, sy)
constexpr Picture kPinkCloth{"pink_cloth.png", {415, 205}, Scaled::One};
constexpr Picture kMadeBed{"bed.png", {735, 370}, Scaled::Design};   // shifted
constexpr Picture kFrameSpot{"fame_upar.png", {850, 565}, Scaled::Design};
constexpr Picture kHungFrames{"fame_upar.png", {850, 565}, Scaled::Design};
constexpr Picture kLight{"light.png", {565, 470}, Scaled::One};
constexpr float kLightScale = 0.72f;
constexpr Picture kBedSpot{"zoom-view_bed.png", {1024, 264}, Scaled::Design};   // anchor (1, 0.5)
// The bed's hidden hit areas; the eighth is the cupboard the gift and the teddy go into.
constexpr Picture kBedAreaPictures[cloth_backview::kBedAreas - 1] = {
    {"bed.png", {730, 375}, Scaled::Design},  {"cloth10.png", {144, 240}, Scaled::One},
    {"cloth5.png", {690, 270}, Scaled::One},  {"cloth1.png", {655, 185}, Scaled::One},
    {"cloth2.png", {425, 285}, Scaled::One},  {"cloth6.png", {355, 325}, Scaled::One},
    {"cloth6.png", {540, 195}, Scaled::One},
};
constexpr Picture kCadyBox{"cady-box.png", {1024, 234}, Scaled::One};       // anchor (1, 0.5)
constexpr Picture kCadyPicture{"cady.png", {1024, 350}, Scaled::One};       // anchor (1, 0.5)
constexpr Picture kMirrorSpot{"mirror_dust.png", {690, 635}, Scaled::Design};
constexpr Picture kCleanMirror{"mirror_clen_perfect.png", {690, 635}, Scaled::Design};

// `openingAt` places the burst handed to the hub as `openBurst`, and `doneAt` the one handed over
// as `doneBurst`. Only the second has a scale of its own.
struct Sparkles {
  Vec2 openingAt, doneAt;
  Vec2 doneScale;   // × (sx, sy)
};
// In task order: cupboard, bed, mirror, frames.
constexpr Sparkles kSparkles[cloth_backview::kTasks] = {
    {{266, 475}, {190, 490}, {0.25f, 0.4f}},
    {{834, 305}, {844, 341}, {0.42f, 0.35f}},
    {{758, 562}, {690, 635}, {0.2f, 0.2f}},
    {{460, 542}, {855, 565}, {0.15f, 0.15f}},
};

constexpr const char* kRoomDirtyVoice = "a aw the room is so dirty and messy let's clean it.mp3";

// The pictures are added at z 0, so the buttons draw over them whatever the order of adding.
constexpr int kButtonZ = 100;
constexpr Vec2 kBarAt{500, 723};

}  // namespace

// --- build ---------------------------------------------------------------------------------------

eng::Scene* cloth_backview::scene() { return sceneWith<cloth_backview>(); }

cloth_backview* cloth_backview::create() { return eng::makeObject<cloth_backview>(); }

// The order matters: sprites and bursts first, because the task table stores pointers to them,
// then the table, then the read, then the steps that depend on its result. Returns false, with
// nothing built, if the base layer fails.
bool cloth_backview::init() {
  if (!eng::Layer::init()) return false;
  reportScreen("cloth_backview");
  demoClass::ZorbPromotion_ShowHomeScreenPopup(false);
  demoClass::ZorbPromotion_HideMoreButton();

  const float shift = edgeShift();
  // The default arguments fit a picture that is visible and needs no edge shift. A later
  // `setScale()` on the returned sprite overrides the scale chosen here, as the light and the
  // cupboard area do.
  auto add = [this](const Picture& p, float dx = 0, bool shown = true) {
    auto* sprite = eng::Sprite::create(p.file);
    sprite->setPosition(p.at.x + dx, p.at.y);
    if (p.scale == Scaled::Design) sprite->setScale(sx(), sy());
    sprite->setVisible(shown);
    addChild(sprite, 0);
    return sprite;
  };
  // With the anchor at (1, 0.5) the given x is the picture's right edge, so 1024 + `shift` keeps
  // it on the screen's edge whatever the picture's width.
  auto rightAnchored = [&](const Picture& p, bool shown) {
    auto* sprite = add(p, shift, shown);
    sprite->setAnchorPoint({1, 0.5f});
    return sprite;
  };
  background = add(kBackground);
  if (isIphone5) background->setScaleX(1.25f);   // cancels the layer's squeeze
  closed_cupboard = add(kClosedCupboard, 0, false);
  cupboard_spot = add(kCupboardSpot);
  cupboard_area = add(kCupboardArea, 0, false);
  cupboard_area->setScale(kCupboardAreaScale.x * sx(), kCupboardAreaScale.y * sy());
  pink_cloth = add(kPinkCloth, 0, false);
  made_bed = add(kMadeBed, shift, false);
  frame_spot = add(kFrameSpot);
  hung_frames = add(kHungFrames, 0, false);
  add(kLight)->setScale(kLightScale);
  bed_spot = rightAnchored(kBedSpot, true);
  // Fills indices 0 to 6. The table has one entry fewer than the array because index 7 is set next
  // to the cady box, which needs the right-hand anchor.
  for (int i = 0; i < kBedAreas - 1; ++i) bed_areas[i] = add(kBedAreaPictures[i], 0, false);
  // This sprite has two roles: it is the bed's last touch area and also one of the pictures that
  // show once the bed is tidy. Both names must go on pointing at the same node.
  cady_box = bed_areas[kBedAreas - 1] = rightAnchored(kCadyBox, false);
  cady_picture = rightAnchored(kCadyPicture, false);
  mirror_spot = add(kMirrorSpot);
  clean_mirror = add(kCleanMirror, 0, false);

  auto button = [this](const char* file, Vec2 at) {
    auto* sprite = eng::Sprite::create(file);
    sprite->setPosition(at);
    addChild(sprite, kButtonZ);
    return sprite;
  };
  level_button = button(kLevelButtonPicture, {45 - shift, 723});
  previous_button = button(kPreviousButtonPicture, kParkedPlace);
  next_button = button(kNextButtonPicture, kParkedPlace);
  sub_previous_button = button(kSubPreviousButtonPicture, {45 - shift, 644});

  addBarFrame(this, kBarAt);

  // The bursts are stored by `Task` index, so `kSparkles`, these arrays and the hub's table have
  // to keep one common order.
  for (int t = 0; t < kTasks; ++t) {
    opening_sparkles[t] = addBurst(this, "sublevel_try.plist", kSparkles[t].openingAt);
    done_sparkles[t] =
        addBurst(this, "Dressup_Particle.plist", kSparkles[t].doneAt, kSparkles[t].doneScale);
  }

  std::vector<eng::Node*> bedAreas(std::begin(bed_areas), std::end(bed_areas));
  // The entries must stand in `Task` order, which also decides which task wins a touch when areas
  // overlap. The `finished` and `celebrated` pointers lead to globals that outlive the layer; that
  // is how a later build can tell a newly finished task from one already celebrated. The mirror
  // lists a second flag group marked `ResetOnly`, and the frames are the only task to set `gone`.
  // The hub keeps raw node pointers, so these sprites must stay children of the layer.
  hub_.tasks = {
      {.flags = {{kCupboardFlags, kCupboardFlagsAtLoad}},
       .finished = &cup_sound,
       .celebrated = &cup_partical,
       .scene = &cloth_view::scene,
       .hotspot = cupboard_spot,
       .areas = {cupboard_area},
       .clean = {{closed_cupboard}},
       .doneBurst = done_sparkles[kCupboard],
       .openBurst = opening_sparkles[kCupboard]},
      {.flags = {{kBedFlags, kBedFlagsAtLoad}},
       .finished = &bed_sound,
       .celebrated = &bed_partical,
       .scene = &bed_cloth_view::scene,
       .hotspot = bed_spot,
       .areas = bedAreas,
       .clean = {{pink_cloth}, {made_bed}, {cady_picture}, {cady_box}},
       .doneBurst = done_sparkles[kBed],
       .openBurst = opening_sparkles[kBed]},
      {.flags = {{kMirrorFlags, kMirrorFlagsAtLoad},
                 {kMirrorSpareFlags, kMirrorFlagsAtLoad, TaskHub::Counts::ResetOnly}},
       .finished = &mirror_sound,
       .celebrated = &mirror_partical,
       .scene = &mirror_cleanview::scene,
       .hotspot = mirror_spot,
       .clean = {{clean_mirror}},
       .doneBurst = done_sparkles[kMirror],
       .openBurst = opening_sparkles[kMirror]},
      {.flags = {{kFrameFlags, kFrameFlagsAtLoad}},
       .finished = &frame_sound,
       .celebrated = &frame_partical,
       .scene = &mirror_view::scene,
       .hotspot = frame_spot,
       .gone = TaskHub::Gone::Hidden,
       .clean = {{hung_frames}},
       .doneBurst = done_sparkles[kFrames],
       .openBurst = opening_sparkles[kFrames]},
  };
  // Comes after the table is complete and before `allFinished()`, whose answer is taken once here
  // and decides which of the two steps is scheduled.
  hub_.read();

  if (hub_.allFinished())
    scheduleOnce(&cloth_backview::done_sound, 1.0f);
  else
    scheduleOnce(&cloth_backview::room_dirty, 1.0f);
  scheduleOnce(&cloth_backview::cup_scale, 0.5f);   // in the finished room too

  // Child positions stay in unsqueezed units. Layer x 1024 lands on 512 + 512 × 0.8 = 921.6, so a
  // picture meant for the screen's right edge has to stand at 1152: 512 + 640 × 0.8 = 1024.
  setScaleX(isIphone5 ? 0.8f : 1.0f);

  // Installed without `Start::On`, unlike in the cupboard task; the two steps scheduled next
  // switch touch and key on.
  input.install(this);
  scheduleOnce(&cloth_backview::EnableTouch, 1.0f);
  scheduleOnce(&cloth_backview::EnabledKeyBack, 1.0f);
  return true;
}

// --- listeners -----------------------------------------------------------------------------------

void cloth_backview::EnableTouch(float) { input.touchOn(); }
void cloth_backview::EnabledKeyBack(float) { input.keyOn(); }
void cloth_backview::DisableTouch() { input.touchOff(); }
void cloth_backview::DisableKeyBack() { input.keyOff(); }

// --- touches -------------------------------------------------------------------------------------

bool cloth_backview::onTouchesBegan(eng::Touch& touch) {
  // Undoes the layer's squeeze, so the point can be compared with the children's boxes. With the
  // factor 0.8, screen x 112 becomes 512 − 400 / 0.8 = 12.
  const Vec2 p = toNodeSpace(touch.location);
  if (pressButton(p)) return false;   // its moves and release reach nobody
  hub_.openAt(p, TaskHub::OpenRule::LastOpenableOnce);
  return true;
}

// Tries the buttons in table order and stops at the first one hit, so one touch starts at most one
// move. Returns whether a button took the touch.
bool cloth_backview::pressButton(Vec2 p) {
  struct Button {
    eng::Sprite* sprite;
    void (cloth_backview::*move)();
  };
  const Button buttons[] = {{level_button, &cloth_backview::onLevelButton},
                            {previous_button, &cloth_backview::onPreviousLevelButton},
                            {next_button, &cloth_backview::onNextLevelButton},
                            {sub_previous_button, &cloth_backview::onPreviousHubButton}};
  for (const Button& b : buttons) {
    if (!b.sprite->boundingBox().contains(p)) continue;
    // The move is passed on as a callback, not called here, so that the hub can handle the press
    // and the input first. The lambda captures `this`, so it must not run after the layer is gone.
    hub_.press(b.sprite, input, [this, move = b.move] { (this->*move)(); });
    return true;
  }
  return false;
}

// --- timed steps ---------------------------------------------------------------------------------

void cloth_backview::cup_scale(float) {
  using Step = TaskHub::PulseStep;
  // The ring has its own order, cupboard, mirror, frames, bed, which differs from the `Task`
  // order. The factors squeeze one axis and leave the other at 1.
  hub_.pulseRing({Step{.node = cupboard_spot, .factor = {0.9f, 1}, .seconds = 0.2f},
                  Step{.node = mirror_spot, .factor = {0.95f, 1}, .seconds = 0.2f},   // mirror_scale
                  Step{.node = frame_spot, .factor = {1, 0.95f}, .seconds = 0.2f},    // frame_scale
                  Step{.node = bed_spot, .factor = {1, 0.95f}, .seconds = 0.2f}});    // bed_scale
}

void cloth_backview::room_dirty(float) {
  hub_.roomDirty(kRoomDirtyVoice);
  scheduleOnce(&cloth_backview::touch_false, 0.5f);
}

void cloth_backview::touch_false(float) {}

// Scheduled only when the read found all four tasks finished. `completed` points at a global, so
// the result outlasts this scene, and `leadsOn` names the button that takes the player onward.
void cloth_backview::done_sound(float) {
  hub_.finish({.voice = "wow it's so clean.mp3",
               .burst = "MainPhaseCompleteParticle.plist",
               .burstAt = {512, 384},
               .sound = "PARTICLE.mp3",
               .completed = &level3_complete,
               .key = "Completlevel_3",
               .value = 7,
               .leadsOn = level_button});
}

// --- the buttons' moves --------------------------------------------------------------------------

void cloth_backview::onLevelButton() { goToLevelScreen(); }
void cloth_backview::onPreviousLevelButton() { goWithIris(BedRoom_RoomObject1::scene(), 1.0); }
void cloth_backview::onNextLevelButton() { goWithIris(Phase3_Jigsaw::scene(), 1.0); }
// Goes back to the neighbouring hub with a plain replacement, while the moves to other levels use
// the iris.
void cloth_backview::onPreviousHubButton() {
  eng::Director::get().replaceScene(book_backview::scene());
}
