/*
 * Lays out the book room hub and hands nearly all its behaviour to the shared TaskHub. init()
 * creates the sprites and bursts first, then fills hub_.tasks with pointers to them and to the
 * task flags, and only then calls hub_.read(); the answer to hub_.allFinished() picks between the
 * invitation to clean and the completion sequence. A touch is offered to the five buttons first
 * and reaches the hotspots only if no button was under it. Input comes on through timers one
 * second after the build, and both pressing a button and opening a hotspot go through hub_.
 */
#include "levels/bookroom/book_backview.h"

#include "bridge/GoogleAnalytics.h"
#include "bridge/demoClass.h"
#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/input/input.h"
#include "engine/render/particles.h"
#include "engine/render/sprite.h"
#include "kit/Navigation.h"
#include "kit/SceneFrame.h"
#include "kit/TaskScene.h"
#include "kit/helpers.h"
#include "levels/bedroom/BedRoom_RoomObject1.h"
#include "levels/bookroom/Book_area.h"
#include "levels/bookroom/dust_view.h"
#include "levels/bookroom/dvd_view.h"
#include "levels/bookroom/floor_cleanview.h"
#include "levels/bookroom/window_cleanview.h"
#include "levels/dressingroom/cloth_backview.h"
#include "levels/shoe_room/shoes_backview.h"
#include "levels/tools/Phase3_Jigsaw.h"
#include "state/book_room_flags.h"
#include "state/globals.h"

using eng::Vec2;

namespace {

// A picture file with its place in layer coordinates. unscaled() uses the place as written, adding
// at most an x shift and never multiplying by sx() or sy().
struct Picture {
  const char* file;
  Vec2 at;   // the book pictures' x is shifted by edgeShift() at the build
};
constexpr Picture kBackground{"Book view back.png", {512, 384}};
constexpr Picture kLight{"light.png", {610, 460}};
constexpr float kLightScale = 0.73f;
constexpr Picture kCleanShelf{"Almari_New.png", {0, 450}};      // anchor (0, 0.5), scale 0
constexpr Picture kBookSpot{"book_zoon_in_out.png", {0, 410}};  // anchor (0, 0.5)
constexpr Picture kFloorSpot{"dust_floor_Zoom.png", {700, 185}};
constexpr Picture kWindowSpot{"window_dust.png", {755, 610}};
constexpr Picture kCleanWindow{"clean-window_final.png", {755, 610}};   // scale 0
constexpr Picture kDvdSpot{"dvd_for _main_screen_dirty.png", {344, 444}};
constexpr Picture kCleanDvd{"clean-image_dvd.png", {344, 424}};         // hidden
constexpr Picture kTvPicture{"tv_on.png", {345, 525}};                  // hidden
constexpr float kTvScale = 0.5f;
constexpr Picture kRubbishSpot{"dust_Zoom_in_out.png", {220, 160}};

// Where a task's two bursts stand. A row is found by its Task value, so the rows must keep the
// order of that enum; a swapped pair would sparkle over the wrong corner of the room.
struct Sparkles {
  Vec2 openingAt, doneAt;
  Vec2 doneScale;   // × (sx, sy)
};
// In task order: books, DVD, rubbish, window, floor.
constexpr Sparkles kSparkles[book_backview::kTasks] = {
    {{62, 464}, {73, 468}, {0.5f, 0.6f}},
    {{358, 415}, {345, 450}, {0.4f, 0.45f}},
    {{300, 179}, {289, 179}, {0.4f, 0.2f}},
    {{819, 543}, {826, 545}, {0.4f, 0.4f}},
    {{800, 192}, {756, 203}, {0.6f, 0.2f}},
};

constexpr const char* kRoomDirtyVoice = "a aw the room seems to be messy let's clean the room.mp3";

// Lifts the five buttons above the room pictures, which unscaled() adds at z 0 unless told
// otherwise.
constexpr int kButtonZ = 100;
constexpr Vec2 kBarAt{500, 723};

}  // namespace

// --- build ---------------------------------------------------------------------------------------

eng::Scene* book_backview::scene() { return sceneWith<book_backview>(); }

book_backview* book_backview::create() { return eng::makeObject<book_backview>(); }

bool book_backview::init() {
  if (!eng::Layer::init()) return false;
  reportScreen("book_backview");
  demoClass::ZorbPromotion_ShowHomeScreenPopup(false);
  demoClass::ZorbPromotion_HideMoreButton();
  // Has to come before the steps below that may play something, or it would cut off this build's
  // own sounds along with those left from the scene before.
  eng::Audio::get().stopAll();

  // Subtracted for what hugs the left edge and added for the right-hand arrow, so a positive shift
  // pushes both outwards.
  const float shift = edgeShift();
  // Creates one child of the layer and returns it, so that the caller can still set anchor, scale
  // or visibility. The sprite keeps its natural scale here.
  auto unscaled = [this](const Picture& p, float dx = 0, int z = 0) {
    auto* sprite = eng::Sprite::create(p.file);
    sprite->setPosition(p.at.x + dx, p.at.y);
    addChild(sprite, z);
    return sprite;
  };
  background = unscaled(kBackground);
  if (isIphone5) background->setScaleX(1.25f);   // cancels the layer's squeeze
  unscaled(kLight)->setScale(kLightScale);
  clean_shelf = unscaled(kCleanShelf, -shift);
  // Anchored at the middle of its left edge, the shelf grows rightwards from that edge when its
  // scale changes, not about its centre. The book hotspot has the same anchor, so its pulse keeps
  // the left edge in place as well.
  clean_shelf->setAnchorPoint({0, 0.5f});
  // Clean pictures are hidden in two ways, and each must match its row in the task table. The
  // shelf and the window start at scale 0, and their rows name the scale to show them at (1 and
  // s()); the DVD rack and the TV are made invisible at their final scale, and their rows name
  // none.
  clean_shelf->setScale(0);
  book_spot = unscaled(kBookSpot, -shift);
  book_spot->setAnchorPoint({0, 0.5f});
  floor_spot = unscaled(kFloorSpot);
  window_spot = unscaled(kWindowSpot);
  clean_window = unscaled(kCleanWindow);
  clean_window->setScale(0);
  dvd_spot = unscaled(kDvdSpot);
  clean_dvd = unscaled(kCleanDvd);
  clean_dvd->setVisible(false);
  tv_picture = unscaled(kTvPicture);
  tv_picture->setScale(kTvScale);
  tv_picture->setVisible(false);
  rubbish_spot = unscaled(kRubbishSpot);

  level_button = unscaled({kLevelButtonPicture, {45, 723}}, -shift, kButtonZ);
  // Both level arrows stand at kParkedPlace but stay in pressButton()'s table, so they answer
  // wherever they stand.
  previous_button = unscaled({kPreviousButtonPicture, kParkedPlace}, 0, kButtonZ);
  next_button = unscaled({kNextButtonPicture, kParkedPlace}, 0, kButtonZ);
  sub_previous_button = unscaled({kSubPreviousButtonPicture, {45, 644}}, -shift, kButtonZ);
  sub_next_button = unscaled({kSubNextButtonPicture, {979, 644}}, shift, kButtonZ);

  addBarFrame(this, kBarAt);

  // Both burst arrays must be filled before the task table below, because its rows copy these
  // pointers; built later, they would leave null bursts in the table.
  for (int t = 0; t < kTasks; ++t) {
    opening_sparkles[t] = addBurst(this, "sublevel_try.plist", kSparkles[t].openingAt);
    done_sparkles[t] =
        addBurst(this, "Dressup_Particle.plist", kSparkles[t].doneAt, kSparkles[t].doneScale);
  }

  // The table is in the order the hotspots are tried (books, DVD, rubbish, window, floor). The
  // room's own done tests run books, DVD, rubbish, floor, window: with one bar per finished task
  // and every celebration in this one frame, the two orders show and sound the same.
  hub_.tasks = {
      {.flags = {{kBookFlags, kBookFlagsAtLoad}},
       .finished = &book_sound,
       .celebrated = &book_partical,
       .scene = &Book_area::scene,
       .hotspot = book_spot,
       .gone = TaskHub::Gone::ShrunkTransparent,
       .clean = {{clean_shelf, 1}},
       .doneBurst = done_sparkles[kBooks],
       .openBurst = opening_sparkles[kBooks]},
      {.flags = {{kDvdFlags, kDvdFlagsAtLoad},
                 {kTvFlag, kDvdFlagsAtLoad, TaskHub::Counts::DoneOnly}},
       .finished = &dvd_sound,
       .celebrated = &dvd_partical,
       .scene = &dvd_view::scene,
       .hotspot = dvd_spot,
       .clean = {{clean_dvd}, {tv_picture}},
       .doneBurst = done_sparkles[kDvd],
       .openBurst = opening_sparkles[kDvd]},
      {.flags = {{kDustFlags, kDustFlagsAtLoad}},
       .finished = &dust_sound,
       .celebrated = &dust_partical,
       .scene = &dust_view::scene,
       .hotspot = rubbish_spot,
       .doneBurst = done_sparkles[kRubbish],
       .openBurst = opening_sparkles[kRubbish]},
      {.flags = {{kWindowFlags, kWindowFlagsAtLoad},
                 {kWindowSpareFlag, kWindowFlagsAtLoad, TaskHub::Counts::ResetOnly}},
       .finished = &window_sound,
       .celebrated = &window_partical,
       .scene = &window_cleanview::scene,
       .hotspot = window_spot,
       .clean = {{clean_window, s()}},
       .doneBurst = done_sparkles[kWindow],
       .openBurst = opening_sparkles[kWindow]},
      {.flags = {{kFloorFlags, kFloorFlagsAtLoad},
                 {kFloorSpareFlag, kFloorFlagsAtLoad, TaskHub::Counts::OpenOnly}},
       .finished = &floor_sound,
       .celebrated = &floor_partical,
       .scene = &floor_cleanview::scene,
       .hotspot = floor_spot,
       .doneBurst = done_sparkles[kFloor],
       .openBurst = opening_sparkles[kFloor]},
  };
  // Needs the finished table, whose rows point at sprites and bursts made above. Some rows carry a
  // second flag with a narrower role: the TV flag is marked DoneOnly, the window's spare ResetOnly
  // and the floor's spare OpenOnly, so a change to one of them does not bear on every question
  // asked about its task.
  hub_.read();

  if (hub_.allFinished()) {
    scheduleOnce(&book_backview::all_done_sound, 1.0f);
  } else {
    // The pulse starts half a second before the voice, so the hotspots are already moving when the
    // child is told to clean.
    scheduleOnce(&book_backview::book_zoom, 0.5f);
    scheduleOnce(&book_backview::room_dirty, 1.0f);
  }

  // With the background's own 1.25 the squeeze gives 0.8 × 1.25 = 1, so the background keeps its
  // full width while the other pictures narrow to 80 %.
  setScaleX(isIphone5 ? 0.8f : 1.0f);

  input.install(this);
  scheduleOnce(&book_backview::EnableTouch, 1.0f);
  scheduleOnce(&book_backview::EnabledKeyBack, 1.0f);
  return true;
}

// --- listeners -----------------------------------------------------------------------------------

void book_backview::EnableTouch(float) { input.touchOn(); }
void book_backview::EnabledKeyBack(float) { input.keyOn(); }
void book_backview::DisableTouch() { input.touchOff(); }
void book_backview::DisableKeyBack() { input.keyOff(); }

// --- touches -------------------------------------------------------------------------------------

bool book_backview::onTouchesBegan(eng::Touch& touch) {
  // Into the layer's own coordinates, where the children's boxes are. With the 0.8 squeeze about x
  // = 512, a touch at x = 112 becomes 512 − 400 / 0.8 = 12, so comparing the raw point would miss
  // the edge buttons.
  const Vec2 p = toNodeSpace(touch.location);
  if (pressButton(p)) return false;   // its moves and release reach nobody
  // The result is true even when no hotspot lies under the finger; that costs nothing, as the move
  // and end handlers are empty.
  hub_.openAt(p, TaskHub::OpenRule::FirstOpenable);
  return true;
}

// Starts at most one button per touch: where boxes overlap, the first in the table wins. The move
// is not run here but handed to hub_.press() as a callback, together with the input it has to deal
// with.
bool book_backview::pressButton(Vec2 p) {
  struct Button {
    eng::Sprite* sprite;
    void (book_backview::*move)();
  };
  const Button buttons[] = {{level_button, &book_backview::onLevelButton},
                            {previous_button, &book_backview::onPreviousLevelButton},
                            {next_button, &book_backview::onNextLevelButton},
                            {sub_previous_button, &book_backview::onPreviousHubButton},
                            {sub_next_button, &book_backview::onNextHubButton}};
  for (const Button& b : buttons) {
    if (!b.sprite->boundingBox().contains(p)) continue;
    // The lambda copies the member pointer, because the buttons array ends with this call and a
    // reference into it would dangle if the move ran later.
    hub_.press(b.sprite, input, [this, move = b.move] { (this->*move)(); });
    return true;
  }
  return false;
}

// --- timed steps ---------------------------------------------------------------------------------

void book_backview::book_zoom(float) {
  using Step = TaskHub::PulseStep;
  // The order here is the order of the pulses, with the window before the rubbish, unlike the task
  // table. Each step names only what differs from PulseStep's defaults: the books' factor of (1,
  // 0.95) leaves the width alone, and the floor is set to pulse once, with 0.9 both ways.
  hub_.pulseRing({Step{.node = book_spot, .factor = {1, 0.95f}, .seconds = 0.2f},
                  Step{.node = dvd_spot, .seconds = 0.2f},
                  Step{.node = window_spot, .seconds = 0.2f},
                  Step{.node = rubbish_spot, .seconds = 0.2f},   // floor_zoom
                  Step{.node = floor_spot, .times = 1, .factor = {0.9f, 0.9f}, .seconds = 0.2f,
                       .designScaled = false}});                 // dust_zoom
}

void book_backview::room_dirty(float) {
  hub_.roomDirty(kRoomDirtyVoice);
  scheduleOnce(&book_backview::touch_false, 1.0f);
}

void book_backview::touch_false(float) {}

// Scheduled by each build that finds all five tasks finished, so coming back to a finished room
// asks for the sequence again. level2_complete is passed by address, which lets the hub write it.
void book_backview::all_done_sound(float) {
  hub_.finish({.voice = "i'm very happy with your work.mp3",
               .burst = "PressView_Finish1Par.plist",
               .burstAt = {510, 270},
               .sound = "main screen particle.mp3",
               .completed = &level2_complete,
               .key = "Completlevel_2",
               .value = 6,
               .leadsOn = sub_next_button});
}

// --- the buttons' moves --------------------------------------------------------------------------

void book_backview::onLevelButton() { goToLevelScreen(); }
// The target's scene() is called before goWithIris() itself, so the next scene exists by the time
// the transition is asked for.
void book_backview::onPreviousLevelButton() { goWithIris(BedRoom_RoomObject1::scene(), 1.0); }
void book_backview::onNextLevelButton() { goWithIris(Phase3_Jigsaw::scene(), 1.0); }
// The two hub arrows swap the scene directly, where the level arrows use the iris.
void book_backview::onPreviousHubButton() {
  eng::Director::get().replaceScene(shoes_backview::scene());
}
void book_backview::onNextHubButton() {
  eng::Director::get().replaceScene(cloth_backview::scene());
}
