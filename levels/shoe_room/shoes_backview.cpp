/*
 * Builds the hub room and leaves the task logic to hub_, a TaskHub fed with one table of tasks.
 * init creates the pictures, hotspots and bursts first, since the table stores pointers to them,
 * then has the hub read the flags and picks one of two follow-ups for the 1.0 s mark. After that a
 * touch goes first to the four edge buttons and, if none is hit, to the hub, which may open a
 * task. Touch and key input stay behind timers, so handlers run only once EnableTouch and
 * EnabledKeyBack have fired.
 */
#include "levels/shoe_room/shoes_backview.h"

#include "bridge/GoogleAnalytics.h"
#include "bridge/demoClass.h"
#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/input/input.h"
#include "engine/platform/log.h"
#include "engine/render/particles.h"
#include "engine/render/sprite.h"
#include "kit/Navigation.h"
#include "kit/SceneFrame.h"
#include "kit/TaskScene.h"
#include "kit/helpers.h"
#include "levels/bedroom/BedRoom_RoomObject1.h"
#include "levels/bookroom/book_backview.h"
#include "levels/shoe_room/shoes_view.h"
#include "levels/shoe_room/sofa_cleanview.h"
#include "levels/tools/Phase3_Jigsaw.h"
#include "state/globals.h"
#include "state/shoe_room_flags.h"

using eng::Vec2;

namespace {

struct Picture {
  const char* file;
  Vec2 at;
};

// Unscaled, hidden until the sofa task is finished.
constexpr Picture kCleanSofa[3] = {
    {"sofa_clothback.png", {375, 415}},
    {"pink_ground.png", {405, 205}},
    {"table_clothback.png", {405, 285}},
};
constexpr Picture kSofaHotspot{"zoom-view_image for sofa.png", {385, 330}};
constexpr Picture kShoesHotspot{"zoom-view.png", {852, 300}};
constexpr Picture kShoeBox{"shoes copmlet  box.png", {860, 350}};
constexpr float kShoeBoxScale = 0.67f;

// A particle effect with its place; scale is a factor on top of the device scale (sx, sy), so {1,
// 1} means the plain device scale.
struct Burst {
  const char* file;
  Vec2 at;
  Vec2 scale;   // × (sx, sy)
};
constexpr Burst kSofaOpenBurst{"sublevel_try.plist", {510, 270}, {1, 1}};
constexpr Burst kShoesOpenBurst{"sublevel_try.plist", {896, 258}, {1, 1}};
constexpr Burst kSofaBurst{"Dressup_Particle.plist", {360, 380}, {0.7f, 0.5f}};
// Stands at the same point as kShoeBox; if the box moves, this has to move with it.
constexpr Burst kShoesBurst{"Dressup_Particle.plist", {860, 350}, {0.4f, 0.4f}};

constexpr const char* kRoomDirtyVoice = "a aw the room is so dirty and messy let's clean it.mp3";

constexpr int kButtonZ = 100;
constexpr Vec2 kBarAt{500, 723};

}  // namespace

// --- build ---------------------------------------------------------------------------------------

eng::Scene* shoes_backview::scene() { return sceneWith<shoes_backview>(); }

shoes_backview* shoes_backview::create() { return eng::makeObject<shoes_backview>(); }

bool shoes_backview::init() {
  if (!eng::Layer::init()) return false;
  reportScreen("shoes_backview");
  demoClass::ZorbPromotion_ShowHomeScreenPopup(false);
  demoClass::ZorbPromotion_HideMoreButton();
  nextPrevCount = 0;

  // Takes raw layer coordinates, with no sx() or sy() factor. The default z of 0 keeps the room's
  // pictures below the buttons, which pass kButtonZ.
  auto unscaled = [this](const char* file, Vec2 at, int z = 0) {
    auto* sprite = eng::Sprite::create(file);
    sprite->setPosition(at);
    addChild(sprite, z);
    return sprite;
  };
  background = unscaled("backgorund_back_shoes.png", eng::Director::get().windowCentre());
  // 1.25 × 0.8 = 1, so only the background keeps its full width while its siblings are drawn at 80
  // %.
  background->setScale(1.25f, 1);   // cancels the layer's squeeze
  unscaled("light.png", {815, 420});
  for (int i = 0; i < 3; ++i) {
    clean_sofa[i] = unscaled(kCleanSofa[i].file, kCleanSofa[i].at);
    clean_sofa[i]->setVisible(false);
  }
  sofa_hotspot = unscaled(kSofaHotspot.file, kSofaHotspot.at);
  shoes_hotspot = unscaled(kShoesHotspot.file, kShoesHotspot.at);
  shoe_box = unscaled(kShoeBox.file, kShoeBox.at);
  shoe_box->setScale(kShoeBoxScale);
  shoe_box->setVisible(false);

  addBarFrame(this, kBarAt);

  auto burst = [this](const Burst& b) { return addBurst(this, b.file, b.at, b.scale); };
  // The four emitters have to exist before the task table is filled, because the table copies
  // these pointers and would otherwise hold null.
  sofa_open_burst = burst(kSofaOpenBurst);
  shoes_open_burst = burst(kShoesOpenBurst);
  sofa_burst = burst(kSofaBurst);
  shoes_burst = burst(kShoesBurst);

  // Done tests in this order: shoes, then sofa (also the order the hotspots are tried in).
  hub_.tasks = {
      {.flags = {{kShoeFlags, kShoeFlagsAtLoad}},
       .finished = &shoes_sound,
       .celebrated = &shoes_partical,
       .scene = &shoes_view::scene,
       .hotspot = shoes_hotspot,
       .clean = {{shoe_box}},
       .doneBurst = shoes_burst,
       .openBurst = shoes_open_burst},
      {.flags = {{kSofaFlags, kSofaFlagsAtLoad}},
       .finished = &sofa_sound,
       .celebrated = &sofa_partical,
       .scene = &sofa_cleanview::scene,
       .hotspot = sofa_hotspot,
       .clean = {{clean_sofa[0]}, {clean_sofa[1]}, {clean_sofa[2]}},
       .doneBurst = sofa_burst,
       .openBurst = sofa_open_burst},
  };
  // Comes after the table is filled, as there are no tasks to read before that, and ahead of the
  // allFinished() question that chooses the voice.
  hub_.read();

  scheduleOnce(&shoes_backview::shoes_scale, 0.5f);
  // Exactly one of the two steps is scheduled. One unfinished task is enough for the room-dirty
  // voice.
  if (hub_.allFinished())
    scheduleOnce(&shoes_backview::last_done_sound, 1.0f);
  else
    scheduleOnce(&shoes_backview::room_dirty, 1.0f);

  // 45 and 979 both lie 467 from x = 512. Without the shift the squeeze would bring them to 512 −
  // 0.8 × 467 = 138.4 and 512 + 0.8 × 467 = 885.6, well inside the screen.
  const float shift = edgeShift();
  level_button = unscaled(kLevelButtonPicture, {45 - shift, 723}, kButtonZ);
  subnext_button = unscaled(kSubNextButtonPicture, {979 + shift, 644}, kButtonZ);
  // These two share the parked place, yet pressButton still tests them, so moving them into view
  // is enough to make them work.
  previous_button = unscaled(kPreviousButtonPicture, kParkedPlace, kButtonZ);
  next_button = unscaled(kNextButtonPicture, kParkedPlace, kButtonZ);

  setScaleX(0.8f);

  input.install(this);
  scheduleOnce(&shoes_backview::EnableTouch, 1.0f);
  scheduleOnce(&shoes_backview::EnabledKeyBack, 1.0f);
  return true;
}

// --- listeners -----------------------------------------------------------------------------------

void shoes_backview::EnableTouch(float) { input.touchOn(); }
void shoes_backview::EnabledKeyBack(float) { input.keyOn(); }
void shoes_backview::DisableTouch() { input.touchOff(); }
void shoes_backview::DisableKeyBack() { input.keyOff(); }

// --- touches -------------------------------------------------------------------------------------

bool shoes_backview::onTouchesBegan(eng::Touch& touch) {
  // Bounding boxes are in the layer's squeezed space, so the touch has to be converted before it
  // is compared with them.
  const Vec2 p = toNodeSpace(touch.location);
  if (pressButton(p)) return false;   // its release reaches nobody
  hub_.openAt(p, TaskHub::OpenRule::FirstOpenable);
  return true;
}

// Tries the buttons in table order and presses the first one whose box holds the point. True tells
// onTouchesBegan to leave the hotspots alone.
bool shoes_backview::pressButton(Vec2 p) {
  struct Button {
    eng::Sprite* sprite;
    void (shoes_backview::*move)();
  };
  const Button buttons[] = {{level_button, &shoes_backview::onLevelButton},
                            {previous_button, &shoes_backview::onPreviousLevelButton},
                            {next_button, &shoes_backview::onNextLevelButton},
                            {subnext_button, &shoes_backview::onNextHubButton}};
  for (const Button& b : buttons) {
    if (!b.sprite->boundingBox().contains(p)) continue;
    // The member pointer is copied into the lambda because the table is local: the move may run
    // after this function has returned, when a reference to b would dangle.
    hub_.press(b.sprite, input, [this, move = b.move] { (this->*move)(); });
    return true;
  }
  return false;
}

// Nothing is decided on release; buttons and hotspots both act when the finger goes down.
void shoes_backview::onTouchesEnded(eng::Touch& touch) {
  const Vec2 p = toNodeSpace(touch.location);
  eng::log("game", eng::LogPriority::Debug, "location :: %f, %f", p.x, p.y);
}

// --- timed steps ---------------------------------------------------------------------------------

void shoes_backview::shoes_scale(float) {
  hub_.pulseRing({{.node = sofa_hotspot}, {.node = shoes_hotspot}});
}

void shoes_backview::room_dirty(float) {
  hub_.roomDirty(kRoomDirtyVoice);
  input.touchOff();
  scheduleOnce(&shoes_backview::EnableTouch, 1.0f);   // the pending one starts again: 2.0 s
}

// Hands the whole celebration to the hub in one call, including the address of the global it
// completes and the key and value to store. This step does not put touch off as room_dirty does.
void shoes_backview::last_done_sound(float) {
  hub_.finish({.voice = "that looks beautiful.mp3",
               .burst = "PressView_Finish1Par.plist",
               .burstAt = {510, 270},
               .sound = "main screen particle.mp3",
               .completed = &level1_complete,
               .key = "Completlevel",
               .value = 5,
               .leadsOn = subnext_button});
}

// --- the buttons' moves --------------------------------------------------------------------------

void shoes_backview::onLevelButton() { goToLevelScreen(); }
// The target scene is built when the move runs, not when the button is created, so its init sees
// the state of that moment.
void shoes_backview::onPreviousLevelButton() { goWithIris(BedRoom_RoomObject1::scene(), 1.0); }
void shoes_backview::onNextLevelButton() { goWithIris(Phase3_Jigsaw::scene(), 1.0); }
void shoes_backview::onNextHubButton() { eng::Director::get().replaceScene(book_backview::scene()); }
