// Steps 4 to 6 of the room: the brush over the two wall cracks and the wall-colour panel that
// follows, the glass on the broken window (which opens the glass puzzle), and the photo tool on
// the broken frame (which opens the colouring book).
#include <string>
#include <tuple>
#include <utility>

#include "engine/actions/action.h"
#include "engine/audio/audio.h"
#include "engine/render/particles.h"
#include "engine/render/sprite.h"
#include "engine/ui/menu.h"
#include "kit/HintAnimation.h"
#include "kit/Navigation.h"
#include "kit/ParticleSetup.h"
#include "kit/helpers.h"
#include "levels/repair/Phase3.h"
#include "levels/repair/phase3_paint_view.h"
#include "levels/repair/phase3_window_part.h"
#include "levels/repair/repair_globals.h"
#include "state/globals.h"

using eng::Vec2;

namespace {

constexpr int kPaintStep = 5;   // opacity taken off a crack per move event over it

// The cracks' paint areas (lower-left corner and size), x shifted by I5_Width.
eng::Rect paintArea(int crack) {
  return crack == Phase3::kLeftCrack ? eng::Rect(66.0f - I5_Width, 364, 50, 50)
                                     : eng::Rect(780.0f + I5_Width, 439, 50, 50);
}

Vec2 crackBurst(int crack) {
  return crack == Phase3::kLeftCrack ? Vec2(53, 369) : Vec2(821 * sx(), 483 * sy());
}

constexpr float kSwatchX[4] = {271, 416, 568, 711};

std::string roomPicture(int n) {
  char name[32];
  std::snprintf(name, sizeof name, "Phase3_bg_bg0%d.png", n);
  return name;
}

}  // namespace

// --- step 4: the wall ------------------------------------------------------------------------------

// Picking or grabbing the brush: its voice once per visit, and the markers of the cracks left.
void Phase3::brushTaken() {
  if (!wall_voice_played) {
    wall_voice_played = 1;
    eng::Audio::get().play("LET'S COLOR THE WALLS .mp3");
  }
  if (!crack_done[kLeftCrack]) showMarker(kMarkerLeftCrack, true);
  if (!crack_done[kMiddleCrack]) showMarker(kMarkerMiddleCrack, true);
}

// The left area is tested first; a crack is no longer tested once its burst has shown.
void Phase3::brushMove() {
  const eng::Rect brush = tool_sprite[kBrush]->boundingBox();
  if (brush.intersects(paintArea(kLeftCrack)) && crack_burst_done[kLeftCrack] != 1) {
    paintCrack(kLeftCrack);
  } else if (brush.intersects(paintArea(kMiddleCrack)) && crack_burst_done[kMiddleCrack] != 1) {
    paintCrack(kMiddleCrack);
  } else {
    tool_dragging[kBrush] = true;
    if (crack_done[kLeftCrack] && crack_done[kMiddleCrack]) finishWall();
  }
}

// Each move event over a crack takes 5 off its opacity; 51 events bring it to 0, and the 52nd
// counts it. After that event the brush is not dragging: a lift leaves it where it is.
void Phase3::paintCrack(int c) {
  showMarker(kMarkerLeftCrack, false);
  showMarker(kMarkerMiddleCrack, false);
  eng::Sprite* crack = crackSprite(c);
  if (crack_opacity[c] == 0) {
    if (crack_burst_done[c] == 0) {
      crack_burst_done[c] = 1;
      celebration->ResetParticle(false, crackBurst(c), 0.1f, true);
    }
    crack_done[c] = true;
    crack->setOpacity(0);
    tool_dragging[kBrush] = false;
    if (crack_done[kLeftCrack] && crack_done[kMiddleCrack]) finishWall();
    return;
  }
  if (paint_sound_on == 0) {
    paint_sound_on = 1;
    eng::Audio::get().play("color paint.mp3");
    scheduleOnce(&Phase3::colorBrush_SoundStop, 0.7f);
  }
  tool_dragging[kBrush] = true;
  crack_opacity[c] -= kPaintStep;
  crack->setOpacity(uint8_t(crack_opacity[c]));
}

void Phase3::colorBrush_SoundStop(float) { paint_sound_on = 0; }

void Phase3::finishWall() {
  crack_done[kLeftCrack] = false;   // so the finish cannot repeat
  finishTool(kBrush);
  tool_active[kBrush] = false;
  input.carrier.drop();
  returnToPanel(kBrush);
  wall_ChangeScroll();
}

// Step 4 is recorded before any colour is chosen; the colour panel slides in, once a visit.
void Phase3::wall_ChangeScroll() {
  phase3_work_done_pro[4] = 1;
  colour_panel_open = true;
  eng::Audio::get().play("CHOOSE YOUR FAVORITE COLOR .mp3");

  colour_panel = addScenery("Phase1_panel.png", {-500, 175});
  colour_panel->setScale(1, 1);
  colour_panel->runAction(eng::moveTo(0.7, {492, 175}));

  auto button = [this](const char* picture, int tag, Vec2 at) {
    auto* item = eng::MenuImageItem::create(picture, picture,
                                            [this](eng::MenuItem* sender) { menu_Action(sender); });
    item->setTag(tag);
    auto* menu = eng::Menu::create({item});
    menu->setPosition(at);
    colour_panel->addChild(menu);
    return std::make_pair(item, menu);
  };
  eng::MenuImageItem* done = nullptr;
  std::tie(done, colour_done_menu) = button("Phase1_done.png", 500, {708, 139});
  colour_done_item = done;
  colour_right_menu = button("Phase1_right.png", 501, {717, 75}).second;
  colour_left_menu = button("phase2_left.png", 502, {24, 74}).second;

  for (int n = 1; n <= kSwatches; ++n) {
    char name[40];
    std::snprintf(name, sizeof name, "Phase3_Pannel_wall0%d.png", n);
    swatch_target[n - 1] = {kSwatchX[(n - 1) % 4] * sx(), 178 * sy()};
    eng::Sprite* sw = createSprite(this, name, {-500, 178}, 10);
    sw->setScale(0.9f);
    sw->setTag(n);
    sw->runAction(eng::moveTo(0.7, swatch_target[n - 1]));
    swatch[n - 1] = sw;
  }
  for (int n = 5; n <= kSwatches; ++n) swatch[n - 1]->setScale(0);
  colour_right_menu->setOpacity(255);
  colour_left_menu->setOpacity(100);
  colour_done_item->setScale(0.8f);
}

void Phase3::colourButton(int tag) {
  const bool right = tag == 501;
  if (tag == 500) {
    TapSound();
    slideColourPanelOut(0.7f);   // out of view; the choice stays open until a tool is picked
    return;
  }
  hint->HideHint();
  eng::Menu* pressed = right ? colour_right_menu : colour_left_menu;
  if (pressed->opacity() == 255) TapSound();
  for (int n = 1; n <= kSwatches; ++n) swatch[n - 1]->setScale((n > 4) == right ? 1 : 0);
  colour_right_menu->setOpacity(right ? 100 : 255);
  colour_left_menu->setOpacity(right ? 255 : 100);
}

void Phase3::slideColourPanelOut(float seconds) {
  colour_panel->runAction(eng::moveTo(seconds, {-500, 175}));
  for (eng::Sprite* sw : swatch) sw->runAction(eng::moveTo(seconds, {-500, 176}));
}

// One tap chooses one colour: once the overlay moves, no other swatch is taken until it ends.
void Phase3::tapSwatch(Vec2 p) {
  for (int n = 1; n <= kSwatches; ++n) {
    eng::Sprite* sw = swatch[n - 1];
    if (!sw->boundingBox().contains(p) || wall_overlay->runningActionCount() > 0) continue;
    colour_index = n;
    ScaleInOutEffectOnce1(sw);
    wall_overlay->setPosition(p);
    wall_overlay->setPicture(roomPicture(n));
    wall_overlay->stopAllActions();
    wall_overlay->runAction(eng::sequence(
        {eng::delay(0.2), eng::spawn({eng::moveTo(0.8, {512, 384}), eng::scaleTo(0.5, 1, 1)})}));
    scheduleOnce(&Phase3::wall_TextureChange, 1.0f);
  }
}

// The colour has grown from the swatch over the wall; now the room picture itself takes it.
void Phase3::wall_TextureChange(float) {
  wall_overlay->setScale(0);
  eng::Audio::get().play("background change sparkle.mp3");
  scheduleOnce(&Phase3::Appreciation, 0.1f);
  auto* sparkle = eng::ParticleEmitter::create("ToolCompleteParticle.plist");
  sparkle->setPosition(471, 612);
  addChild(sparkle, 10000);
  room_background->setPicture(roomPicture(colour_index));
}

// A tool picked while the panel is out ends the colour choice for the visit.
void Phase3::wall_ColorTouchOff(float) {
  slideColourPanelOut(0.4f);
  colour_panel_open = false;
}

// --- step 5: the window ----------------------------------------------------------------------------

void Phase3::glassMove() {
  eng::Sprite* glass = tool_sprite[kGlass];
  if (!glass->boundingBox().intersects(window_pane->boundingBox())) {
    tool_dragging[kGlass] = true;
    return;
  }
  lockAllBut(kGlass);
  glass_hold = true;
  showMarker(kMarkerWindow, false);
  landed(kGlass);
  glass->setPosition(65.0f - I5_Width, 576);
  bounceTwice(glass);
  scheduleOnce(&Phase3::windowJoin, 0.5f);
}

void Phase3::windowJoin(float) {
  eng::Audio::get().play("LET'S FIX THE WINDOW GLASS .mp3");
  window_popup = phase3_window_part::create();
  if (window_popup) addChild(window_popup, 10000);
  openPopup(kGlass);
}

// --- step 6: the photo frame -------------------------------------------------------------------------

// The photo tool rocks on the frame and keeps the tilt of its last rock (-60 degrees) until it
// is dropped somewhere else.
void Phase3::photoMove() {
  eng::Sprite* photo = tool_sprite[kPhoto];
  if (!photo->boundingBox().intersects(broken_frame->boundingBox())) {
    tool_dragging[kPhoto] = true;
    return;
  }
  lockAllBut(kPhoto);
  showMarker(kMarkerFrame, false);
  landed(kPhoto);
  photo->setScale(0.8f);
  photo->setAnchorPoint({0.5f, 0});
  photo->setPosition(307, 602);
  photo->runAction(
      eng::repeat(eng::sequence({eng::rotateTo(0.5, 60), eng::rotateTo(0.5, -60)}), 2));
  scheduleOnce(&Phase3::paintView, 1.5f);
}

// The book was built with the room; it comes on screen, and from its second opening on it is
// reset first.
void Phase3::paintView(float) {
  close_work1_done = 1;
  openPopup(kPhoto);
  if (!paint) return;
  paint->setPosition(0, 0);
  paint->setTouchEnabled(true);
  paint->containerLayer()->setPosition(0, 0);
  if (book_opened) paint->reuse();
  else book_opened = 1;
}
