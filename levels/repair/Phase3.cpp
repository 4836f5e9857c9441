// The room's frame: the build, the dispatch of touches, the navigation buttons, the welcome
// voice and idle hint, praise, the step record and the end of the level, and the host side of
// the three pop-ups with the call-backs they make.
#include "levels/repair/Phase3.h"

#include <string>

#include "bridge/GoogleAnalytics.h"
#include "bridge/demoClass.h"
#include "engine/actions/action.h"
#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/platform/random.h"
#include "engine/render/particles.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/storage/files.h"
#include "engine/ui/menu.h"
#include "kit/HintAnimation.h"
#include "kit/Navigation.h"
#include "kit/ParticleSetup.h"
#include "kit/SceneFrame.h"
#include "kit/helpers.h"
#include "levels/bathroom/BathRoom_Object1.h"
#include "levels/bedroom/BedRoom_RoomObject1.h"
#include "levels/repair/phase3_paint_view.h"
#include "levels/repair/phase3_window_part.h"
#include "levels/repair/phase_3_wire_part.h"
#include "levels/repair/repair_globals.h"
#include "state/globals.h"

using eng::Vec2;

namespace {

// The praise voices, by arc4random() % 11.
constexpr const char* kPraise[11] = {
    "GOOD 1 .mp3",      "AWESOME .mp3",        "GOOD JOB .mp3",   "LOVELY .mp3",
    "PERFECT .mp3",     "THAT'S NICE .mp3",    "VERY BEAUTIFUL.mp3", "NICE CHOICE.mp3",
    "WELL DONE .mp3",   "wonderful.mp3",       "WOW .mp3",
};

constexpr const char* kSavedPicture = "Image_Save.png";

}  // namespace

// --- build -----------------------------------------------------------------------------------------

eng::Scene* Phase3::scene() { return sceneWith<Phase3>(); }

Phase3* Phase3::create() { return eng::makeObject<Phase3>(); }

Phase3::~Phase3() = default;

bool Phase3::init() {
  if (!eng::Layer::init()) return false;
  reportScreen("Phase3");
  demoClass::ZorbPromotion_ShowHomeScreenPopup(false);
  demoClass::ZorbPromotion_HideMoreButton();

  // The photo step's colouring book: built once, parked until the photo tool opens it.
  paint = phase3_paint_view::create();
  if (paint) {
    paint->setPosition(kParkedPlace);
    paint->containerLayer()->setPosition(kParkedPlace);
    addChild(paint, 10000);
  }

  nextPrevCount = 0;
  crack_opacity[kLeftCrack] = crack_opacity[kMiddleCrack] = 255;

  level_button = createSprite(this, kLevelButtonPicture, {50 - edgeShift(), 720}, 50);
  next_button = createSprite(this, kNextButtonPicture, kParkedPlace, 50);
  previous_button = createSprite(this, kPreviousButtonPicture, kParkedPlace, 50);

  for (int n = 1; n <= kTools; ++n) phase3_work_done_pro[n] = 0;

  buildRoom();
  buildToolPanel();
  buildGasStep();

  celebration = ParticleSetup::create();
  addChild(celebration, 1000);
  hint = HintAnimation::create();
  addChild(hint, 1000);
  paint_sound_on = 0;

  scheduleOnce(&Phase3::welcome_Sound, 1.5f);
  scheduleOnce(&Phase3::idle_Hint, 1.0f);

  // The new photo frame, hidden until the book hands over a picture.
  photo_picture = createSprite(this, "photo-frame.png", {304, 625}, 10);
  photo_picture->setScale(1.4f, 1.5f);
  photo_picture->setVisible(false);
  photo_frame = createSprite(this, "photo-frame.png", {300, 675}, 10);
  photo_frame->setVisible(false);

  schedule(&Phase3::phase_complet, 1.0f);

  // Phone layout: the layer squeezed, the room picture widened back to the window.
  if (isIphone5) {
    setScaleX(0.8f);
    room_background->setScaleX(1.25f);
  }

  input.install(this);
  scheduleOnce(&Phase3::EnableTouch, 1.0f);
  scheduleOnce(&Phase3::EnabledKeyBack, 1.0f);
  return true;
}

eng::Sprite* Phase3::addScenery(const char* file, Vec2 at) {
  auto* sprite = eng::Sprite::create(file);
  sprite->setPosition(at);
  addChild(sprite);
  return sprite;
}

// The room, back to front (later pictures are drawn over earlier ones).
void Phase3::buildRoom() {
  const float widen = isIphone5 ? 1.25f : 1.0f;
  window_background = addScenery("Phase3_bg_bg-window.png", {37.0f - 2 * I5_Width, 616});
  room_background = addScenery("Phase3_bg_bg01.png", {512, 384});
  wall_overlay = addScenery("Phase3_bg_bg01.png", {-300, 131});
  wall_overlay->setScale(0);
  crack_left = addScenery("Phase3_brk-wall-L.png", {65.0f - I5_Width, 372});
  crack_left->setOpacity(255);
  window_pane = addScenery("Phase3_bg_window-break.png", {81 - 2.1f * I5_Width, 577});
  window_pane->setScaleX(widen);
  crack_middle = addScenery("Phase3_brk-wall-M.png", {787.0f + I5_Width, 505});
  crack_middle->setOpacity(255);
  bed_back = addScenery("Phase3_back-part.png", {512, 384});
  bed_back_target = addScenery("Phase3_back-partDummy.png", {507, 475});
  bed_back_target->setVisible(false);
  bed_shadow = addScenery("Phase3_sadow.png", {512 * sx(), 306 * sy()});
  bed_front = addScenery("Phase3_front-part.png", {512, 384});
  broken_frame = addScenery("Phase3_01photo-frame-broken.png", {273, 673});
  lamp[0] = addScenery("Phase3_bulb-off.png", {240, 544});
  lamp[1] = addScenery("Phase3_bulb-off.png", {761, 544});
  air_conditioner = addScenery("Phase3_ac01.png", {735, 698});
}

// --- listeners -------------------------------------------------------------------------------------

void Phase3::EnableTouch(float) { input.touchOn(); }
void Phase3::EnabledKeyBack(float) { input.keyOn(); }
void Phase3::onKeyReleased(int) {}  // the back key does nothing in this room

// --- touches ---------------------------------------------------------------------------------------

bool Phase3::onTouchesBegan(eng::Touch& touch) {
  touch_point = toNodeSpace(touch.location);
  if (isPopupopen) return true;
  if (pressNavigation(touch_point)) return false;
  if (input.carrier.busy()) return true;   // one finger carries one tool
  const bool picked = pickTool(touch_point);
  if (grabTool(touch_point) || picked) input.carrier.take(touch);
  if (colour_panel_open) tapSwatch(touch_point);
  return true;
}

void Phase3::onTouchesMoved(eng::Touch& touch) {
  touch_point = toNodeSpace(touch.location);
  if (isPopupopen) return;
  dragTool(touch_point);
}

void Phase3::onTouchesEnded(eng::Touch& touch) {
  touch_point = toNodeSpace(touch.location);
  endTouch(false);
}

// A cancel drops the tools as a release does; a gas tool on the inlet never counts as filled.
void Phase3::onTouchesCancelled(eng::Touch& touch) {
  touch_point = toNodeSpace(touch.location);
  endTouch(true);
}

void Phase3::endTouch(bool cancelled) {
  if (isPopupopen) return;
  showNavigation(true);
  dropTools();
  releaseGas(cancelled);
}

// --- navigation ------------------------------------------------------------------------------------

void Phase3::showNavigation(bool on) {
  for (eng::Sprite* b : {level_button, next_button, previous_button}) b->setVisible(on);
}

// Shown or not, the buttons take taps where their boxes are; Next and Previous are parked.
bool Phase3::pressNavigation(Vec2 p) {
  if (level_button->boundingBox().contains(p)) {
    leaveBy(level_button, 0.1f, [] { goToLevelScreen(); });
    return true;
  }
  if (next_button->boundingBox().contains(p)) {
    leaveBy(next_button, 0, [] { goWithIris(BedRoom_RoomObject1::scene(), 1.0); });
    return true;
  }
  if (previous_button->boundingBox().contains(p) && previous_button->runningActionCount() == 0) {
    leaveBy(previous_button, 0.1f, [] { goWithIris(BathRoom_Object1::scene(), 1.0); });
    return true;
  }
  return false;
}

// The room stops (every step, sound and menu of it), and the button squashes to 0.9 and back
// before the move.
void Phase3::leaveBy(eng::Sprite* button, float pressSeconds, void (*move)()) {
  stopForPress(this, input);
  button->runAction(eng::sequence({eng::scaleTo(pressSeconds, 0.9f), eng::scaleTo(pressSeconds, 1.0f),
                                   eng::call(move)}));
}

// --- voices, hint, praise ----------------------------------------------------------------------------

void Phase3::welcome_Sound(float) { eng::Audio::get().play("LET'S FIX THE BED AND THE ROOM.mp3"); }

// The hand glides 30 down over the top of the tool panel until the child first takes a tool.
void Phase3::idle_Hint(float) {
  hint->OneWayHintAnimation(1.5f, 900.0f + I5_Width, 670, 900.0f + I5_Width, 640, -1, 1);
  hint->hand->setRotation(250);
}

void Phase3::Appreciation(float) { eng::Audio::get().play(kPraise[eng::random32() % 11]); }

// --- step record and the end of the level --------------------------------------------------------------

void Phase3::phase_complet(float) {
  for (int n = 1; n <= kTools; ++n)
    if (!phase3_work_done_pro[n]) return;
  level_button->runAction(pulseForever(0.85f, s(), s(), 0.3f));
  eng::Audio::get().play("PARTICLE.mp3");
  complete_burst = eng::ParticleEmitter::create("MainPhaseCompleteParticle.plist");
  complete_burst->setScale(s());
  complete_burst->setPosition(512 * sx(), 368 * sy());
  addChild(complete_burst, 10000);
  scheduleOnce(&Phase3::stop_full_ptl, 0);
}

void Phase3::stop_full_ptl(float) { unschedule(&Phase3::phase_complet); }

// --- menus ---------------------------------------------------------------------------------------------

void Phase3::menu_Action(eng::MenuItem* sender) {
  if (isPopupopen || room_background->runningActionCount() > 0) return;
  const int tag = sender->tag();
  if (tag == 100 || tag == 101) pageArrow(tag);
  else if (tag >= 500 && tag <= 502) colourButton(tag);
}

// --- pop-ups: the host side ------------------------------------------------------------------------------

// What every opening does besides its own voice: the room ignores its own input from now on,
// the navigation goes, the hint stops, and the tool that led here goes back to the panel.
void Phase3::openPopup(int tool) {
  isPopupopen = true;
  showNavigation(false);
  hint->HideHint();
  refreshLocks();
  returnToPanel(tool);
}

void Phase3::phase3_TouchOn(float) {
  input.touchOn();
  input.keyOn();
  showNavigation(true);
  next_page_menu->setEnabled(true);
  previous_page_menu->setEnabled(true);
}

// The wire puzzle is done: the targeted lamps light. A lamp stays targeted after it is lit, so
// the second lamp's puzzle lights both again (the burst then shows at lamp 1: the celebration
// keeps its last request) and records the step.
void Phase3::bulb_OnReady() {
  showNavigation(true);
  struct LampBurst {
    int lamp;
    Vec2 at;
  };
  for (LampBurst l : {LampBurst{1, {736, 532}}, LampBurst{0, {285, 525}}}) {
    if (lamp_targeted[l.lamp] != 1) continue;
    isPopupopen = false;
    scheduleOnce(&Phase3::Appreciation, 0.1f);
    celebration->ResetParticle(false, l.at, 0.1f, true);
    lamp_lit[l.lamp] = true;
    lamp[l.lamp]->setPicture("Phase3_bulb-on.png");
  }
  if (lamp_targeted[0] == 1 && lamp_targeted[1] == 1) {
    isPopupopen = false;
    phase3_work_done_pro[2] = 1;
    scheduleOnce(&Phase3::Appreciation, 0.1f);
    finishTool(kBulb);
    lamp_targeted[0] = lamp_targeted[1] = 10;
  }
}

// All six glass pieces are in: step 5 is recorded at once, the window changes 0.2 s later.
void Phase3::Window_RepairAction() {
  showNavigation(true);
  isPopupopen = false;
  phase3_work_done_pro[5] = 1;
  finishTool(kGlass);
  scheduleOnce(&Phase3::window_Done, 0.2f);
}

void Phase3::window_Done(float) {
  showNavigation(true);
  isPopupopen = false;
  phase3_work_done_pro[5] = 1;
  scheduleOnce(&Phase3::Appreciation, 0.1f);
  celebration->ResetParticle(false, {73 - 0.74f * I5_Width, 634}, 0.1f, true);
  window_pane->setPicture("Phase3_bg_window-done.png");
}

// The book has saved its picture: it hangs in the new frame, read again from its file (the
// texture cache is emptied first, so an earlier picture is never shown), and step 6 is done.
void Phase3::photo_join(float) {
  showNavigation(true);
  celebration->ResetParticle(false, {306, 679}, 0.1f, true);
  isPopupopen = false;
  next_page_menu->setEnabled(true);
  previous_page_menu->setEnabled(true);
  refreshLocks();
  auto& cache = eng::TextureCache::get();
  cache.removeAll();
  cache.removeUnused();
  cache.purge();
  photo_picture->setTextureKeepingSize(
      cache.loadAbsolute(eng::Files::get().writablePath() + kSavedPicture));
  photo_picture->setVisible(true);
  photo_frame->setVisible(true);
  broken_frame->setVisible(false);
  phase3_work_done_pro[6] = 1;
}
