// The room's tool panel at the right edge: three tools a page, two page arrows, the marker
// arrows that point at the targets while a tool is out, and the tool locks. A tap on a button
// takes its tool out beside the panel; the child drags the working picture to its target; a
// tool let go anywhere else goes back to the panel.
#include <string>

#include "engine/actions/action.h"
#include "engine/audio/audio.h"
#include "engine/render/sprite.h"
#include "engine/ui/menu.h"
#include "kit/HintAnimation.h"
#include "kit/Navigation.h"
#include "kit/helpers.h"
#include "levels/repair/Phase3.h"
#include "state/globals.h"

using eng::Vec2;

namespace {

struct ToolPlace {
  int page;
  Vec2 slot;        // the button: x 950 × sx + I5_Width, y × sy + slotLift
  float slotLift;
  Vec2 pickedUp;    // where the working picture comes out, x + I5_Width
  Vec2 dragOffset;  // from the finger while dragged
  int dragZ;
};

constexpr ToolPlace kToolPlaces[Phase3::kTools] = {
    {1, {950, 523}, 10, {950, 439}, {-30, 10}, 50},    // hammer
    {1, {950, 409}, -20, {951, 356}, {-30, 30}, 50},   // bulb tool
    {1, {950, 261}, 0, {1400, 236}, {400, 10}, 50},    // gas tool: beyond the screen's edge
    {2, {950, 523}, 0, {947, 479}, {-50, 50}, 50},     // brush
    {2, {950, 409}, 0, {951, 346}, {-60, 90}, 50},     // glass
    {2, {950, 261}, 0, {946, 145}, {-10, 10}, 30},     // photo tool
};

struct MarkerPlace {
  Vec2 rest;
  Vec2 bob;
  float edge;   // both x + edge × I5_Width
};

constexpr MarkerPlace kMarkerPlaces[Phase3::kMarkers] = {
    {{448, 507}, {455, 500}, 0},      // the bed's back
    {{463, 265}, {470, 258}, 0},      // the bed's front (also its hammer target)
    {{756, 553}, {763, 546}, 1.4f},   // the middle crack
    {{51, 443}, {58, 436}, -1.4f},    // the left crack
    {{27, 667}, {34, 660}, -1.1f},    // the broken window
    {{254, 701}, {261, 694}, 0},      // the broken photo frame
    {{207, 570}, {214, 563}, 0},      // lamp 1 (also its bulb-tool target)
    {{706, 574}, {713, 568}, 0},      // lamp 2 (also its bulb-tool target)
    {{587, 743}, {595, 733}, 0},      // the air conditioner
};

// The working pictures move in this order (the first active one follows the finger) and are
// dropped in this order; the gas tool's release is its own.
constexpr Phase3::Tool kDragOrder[] = {Phase3::kHammer, Phase3::kBrush, Phase3::kGlass,
                                       Phase3::kPhoto,  Phase3::kBulb,  Phase3::kGas};

Vec2 pickedUpPlace(int tool) { return kToolPlaces[tool].pickedUp + Vec2(float(I5_Width), 0); }

std::string numbered(const char* pattern, int n) {
  char name[64];
  std::snprintf(name, sizeof name, pattern, n);
  return name;
}

}  // namespace

// --- build -----------------------------------------------------------------------------------------

void Phase3::buildToolPanel() {
  tool_panel = addScenery("Phase7_panel.png", {950.0f + I5_Width, 395});

  for (int n = 0; n < kTools; ++n) {
    const ToolPlace& t = kToolPlaces[n];
    tool_slot[n] = {t.slot.x * sx() + I5_Width, t.slot.y * sy() + t.slotLift};
    tool_button[n] = createSprite(this, numbered("Phaase3_btnTool%d.png", n + 1), tool_slot[n], 10);
    tool_button[n]->setScale(0.9f);
    tool_button[n]->setTag(n + 1);
  }
  for (int n = kBrush; n < kTools; ++n) tool_button[n]->setScale(0);  // page 1 shows

  auto pageMenu = [this](const char* picture, int tag, Vec2 at, uint8_t opacity) {
    auto* item = eng::MenuImageItem::create(picture, picture,
                                            [this](eng::MenuItem* sender) { menu_Action(sender); });
    item->setTag(tag);
    item->setScale(1);
    auto* menu = eng::Menu::create({item});
    menu->setPosition(at);
    menu->setOpacity(opacity);
    addChild(menu);
    return menu;
  };
  next_page_menu = pageMenu("Phase7_next.png", 100, {948.0f + I5_Width, 170}, 255);
  previous_page_menu = pageMenu("Phase7_back.png", 101, {948.0f + I5_Width, 622}, 100);

  for (int i = 0; i < kMarkers; ++i) {
    const MarkerPlace& m = kMarkerPlaces[i];
    const Vec2 shift{m.edge * I5_Width, 0};
    marker[i] = addScenery("Arrow.png", m.rest + shift);
    marker[i]->setRotation(-45);
    marker[i]->setScale(0);
    marker[i]->runAction(eng::sequence(
        {eng::delay(1), eng::fadeIn(0),
         eng::repeat(eng::sequence({eng::moveTo(0.7, m.bob + shift), eng::moveTo(0.7, m.rest + shift)}),
                     500000000)}));
  }

  for (int n = 0; n < kTools; ++n) {
    tool_sprite[n] = addScenery(numbered("Phase3_Use_Tool%d.png", n + 1).c_str(), kParkedPlace);
    tool_sprite[n]->setScale(0);
  }
  tool_sprite[kHammer]->setAnchorPoint({0.5f, 0});
}

// --- picking and grabbing (touch began) -------------------------------------------------------------

// The first button under the finger takes its tool out, unless the tool is locked. A button of
// the hidden page has scale 0 and holds no tap.
bool Phase3::pickTool(Vec2 p) {
  for (int n = 0; n < kTools; ++n) {
    if (!tool_button[n]->boundingBox().contains(p)) continue;
    if (tool_lock[n]) return false;
    hint->HideHint();
    if (colour_panel_open) scheduleOnce(&Phase3::wall_ColorTouchOff, n == kGlass ? 0.4f : 0.7f);
    auto& audio = eng::Audio::get();
    if (n == kGas) {
      audio.stopAll();
      audio.play("FILL THE GAS IN THE AIR CONDITIONAR .mp3");
    }
    audio.play("Tap Button.mp3");
    tool_button[n]->setScale(0);
    if (n == kPhoto) tool_sprite[n]->setAnchorPoint({0.5f, 0});
    tool_sprite[n]->setScale(1);
    tool_sprite[n]->setPosition(pickedUpPlace(n));
    switch (n) {
      case kGas: return false;   // grabbed by a touch on its picture
      case kBulb: bulb_hold = false; break;
      case kBrush: brushTaken(); break;
      case kGlass:
        glass_hold = false;
        showMarker(kMarkerWindow, true);
        break;
      case kPhoto: showMarker(kMarkerFrame, true); break;
      default: break;
    }
    tool_active[n] = tool_dragging[n] = true;
    return true;
  }
  return false;
}

// Tested after the buttons in the same touch: a freshly picked tool lies over its button, so
// one touch picks and grabs it.
bool Phase3::grabTool(Vec2 p) {
  auto under = [&](int n) { return tool_sprite[n]->boundingBox().contains(p); };
  auto still = [&](int n) { return tool_sprite[n]->runningActionCount() == 0; };
  int taken = -1;
  if (under(kHammer) && still(kHammer)) {
    taken = kHammer;
    if (!repair_voice_played) {
      repair_voice_played = 1;
      eng::Audio::get().play("REPAIR IT CAREFULLY .mp3");
    }
    if (bed_back_target->scaleX() == 1) showMarker(kMarkerBack, true);
    if (!last_hit_front) showMarker(kMarkerFront, true);
  } else if (under(kBrush)) {
    taken = kBrush;
    brushTaken();
  } else if (under(kGlass) && !glass_hold) {
    taken = kGlass;
    showMarker(kMarkerWindow, true);
  } else if (under(kPhoto) && still(kPhoto)) {
    taken = kPhoto;
    showMarker(kMarkerFrame, true);
  } else if (under(kBulb) && !bulb_hold) {
    taken = kBulb;
    if (!lamp_lit[0]) showMarker(kMarkerLamp1, true);
    if (!lamp_lit[1]) showMarker(kMarkerLamp2, true);
  } else if (under(kGas)) {
    taken = kGas;
    showMarker(kMarkerAc, true);
    gas_count = 0;
    air_conditioner->setPicture("Phase3_ac02.png");
  }
  if (taken < 0) return false;
  tool_active[taken] = tool_dragging[taken] = true;
  return true;
}

// --- dragging and dropping -------------------------------------------------------------------------

void Phase3::dragTool(Vec2 p) {
  for (Tool n : kDragOrder) {
    if (!tool_active[n]) continue;
    tool_sprite[n]->setLocalZOrder(kToolPlaces[n].dragZ);
    showNavigation(false);
    if (n == kGas) {
      gasMove(p);
      return;
    }
    tool_sprite[n]->setPosition(p + kToolPlaces[n].dragOffset);
    switch (n) {
      case kHammer: hammerMove(); break;
      case kBrush: brushMove(); break;
      case kGlass: glassMove(); break;
      case kPhoto: photoMove(); break;
      case kBulb: bulbMove(); break;
      default: break;
    }
    return;
  }
}

// Every tool still dragged goes back to the panel. A tool whose dragging flag is clear stays
// where it is: the gas tool picked but not grabbed, the brush right after it finished a crack.
void Phase3::dropTools() {
  for (Tool n : kDragOrder) {
    if (n == kGas || !tool_dragging[n]) continue;
    tool_sprite[n]->setLocalZOrder(1);
    tool_active[n] = tool_dragging[n] = false;
    switch (n) {
      case kHammer:
        showMarker(kMarkerBack, false);
        showMarker(kMarkerFront, false);
        break;
      case kBrush:
        if (!crack_done[kLeftCrack]) showMarker(kMarkerLeftCrack, false);
        if (!crack_done[kMiddleCrack]) showMarker(kMarkerMiddleCrack, false);
        break;
      case kGlass: showMarker(kMarkerWindow, false); break;
      case kPhoto:
        showMarker(kMarkerFrame, false);
        tool_sprite[kPhoto]->setRotation(0);
        break;
      case kBulb:
        showMarker(kMarkerLamp1, false);
        showMarker(kMarkerLamp2, false);
        break;
      default: break;
    }
    returnToPanel(n);
  }
}

// --- pages, markers, locks -------------------------------------------------------------------------

void Phase3::pageArrow(int tag) {
  if (tag == 100) {
    if (next_page_menu->opacity() == 100) return;
    hint->HideHint();
    if (next_page_menu->opacity() == 255) TapSound();
    showPage(2);
  } else {
    // No guard: a tap on the dim arrow shows page 1 again, silently.
    hint->HideHint();
    if (previous_page_menu->opacity() == 255) TapSound();
    showPage(1);
  }
}

// Sets all six buttons, those of tools out of the panel and of finished tools too.
void Phase3::showPage(int page) {
  for (int n = 0; n < kTools; ++n) tool_button[n]->setScale(kToolPlaces[n].page == page ? 0.9f : 0);
  next_page_menu->setOpacity(page == 1 ? 255 : 100);
  previous_page_menu->setOpacity(page == 1 ? 100 : 255);
}

void Phase3::showMarker(int i, bool on) { marker[i]->setScale(on ? 1 : 0); }

// A parked marker stops bobbing too: its bob would bring it back on the next frame, and a
// marker that serves as a target must stay out of reach once its part is done.
void Phase3::parkMarker(int i) {
  marker[i]->stopAllActions();
  marker[i]->setScale(0);
  marker[i]->setPosition(kParkedPlace);
}

// The tool has reached its target: it leaves the finger, which may now take another.
void Phase3::landed(int tool) {
  tool_active[tool] = tool_dragging[tool] = false;
  input.carrier.drop();
}

void Phase3::returnToPanel(int tool) {
  tool_button[tool]->setScale(1);
  tool_sprite[tool]->setScale(0);
  tool_sprite[tool]->setPosition(kParkedPlace);
}

// A finished tool's button stays dim and its tool locked for the visit.
void Phase3::finishTool(int tool) {
  tool_lock[tool] = true;
  tool_button[tool]->setOpacity(150);
}

void Phase3::lockAllBut(int tool) {
  for (int n = 0; n < kTools; ++n)
    if (n != tool) tool_lock[n] = true;
}

// The locks follow the dim buttons; the photo tool is never locked for good.
void Phase3::refreshLocks() {
  for (int n = 0; n < kPhoto; ++n) tool_lock[n] = tool_button[n]->opacity() == 150;
  tool_lock[kPhoto] = false;
}
