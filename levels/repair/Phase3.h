#pragma once
// Level 4, the room repair: a run-down room in which the child makes six repairs, each with a
// tool taken from the panel at the right edge:
//   1 hammer      hammers the bed's back and front together
//   2 bulb tool   put on each lamp, which opens the wire puzzle (phase_3_wire_part)
//   3 gas tool    held on the air conditioner's inlet until the gauge is green
//   4 brush       paints over the two wall cracks, then a wall colour may be chosen
//   5 glass       put on the broken window, which opens the glass puzzle (phase3_window_part)
//   6 photo tool  put on the broken photo frame, which opens the colouring book (phase3_paint_view)
// When all six are recorded the Level button pulses; the room stays playable.
//
// The layer is squeezed to X 0.8 about the window centre (phone layout): every point in these
// files is a layer point, and each touch is converted into the layer before it is tested. The
// pop-ups are children at (0, 0) and share the squeeze.
//
// Files: Phase3.cpp (build, touches, navigation, voices, step record, the pop-ups' host side
// and call-backs), phase3_tools.cpp (the tool panel: pick, grab, drag, drop, pages, markers,
// locks), phase3_bed_lamps_gas.cpp (steps 1 to 3), phase3_wall_window_photo.cpp (steps 4 to 6).
#include "engine/core/object.h"
#include "engine/core/types.h"
#include "engine/scene/node.h"
#include "kit/SceneInput.h"

namespace eng {
class Label;
class Menu;
class MenuImageItem;
class MenuItem;
class ParticleEmitter;
class Sprite;
struct Touch;
}  // namespace eng
class HintAnimation;
class ParticleSetup;
class phase_3_wire_part;
class phase3_window_part;

class Phase3 : public eng::Layer {
 public:
  // A tool's index is its number − 1 (the panel's and the step record's numbering).
  enum Tool { kHammer, kBulb, kGas, kBrush, kGlass, kPhoto, kTools };
  static constexpr int kMarkers = 9;
  static constexpr int kSwatches = 8;
  enum Crack { kLeftCrack, kMiddleCrack };
  // The marker arrows, by what they point at.
  enum Marker {
    kMarkerBack, kMarkerFront, kMarkerMiddleCrack, kMarkerLeftCrack, kMarkerWindow,
    kMarkerFrame, kMarkerLamp1, kMarkerLamp2, kMarkerAc
  };

  static eng::Scene* scene();
  static Phase3* create();
  bool init() override;
  ~Phase3() override;

  void onKeyReleased(int keyCode);
  bool onTouchesBegan(eng::Touch& touch);
  void onTouchesMoved(eng::Touch& touch);
  void onTouchesEnded(eng::Touch& touch);
  void onTouchesCancelled(eng::Touch& touch);
  void EnableTouch(float dt = 0);
  void EnabledKeyBack(float dt = 0);

  // Voices, the idle hint, praise and the end of the level.
  void welcome_Sound(float dt = 0);
  void idle_Hint(float dt = 0);
  void Appreciation(float dt = 0);
  void phase_complet(float dt = 0);
  void stop_full_ptl(float dt = 0);

  // Every image item of the room: the page arrows (100, 101) and the colour panel (500-502).
  void menu_Action(eng::MenuItem* sender);

  // Called by the pop-ups.
  void phase3_TouchOn(float dt = 0);
  void bulb_OnReady();
  void Window_RepairAction();
  void window_Done(float dt = 0);
  void photo_join(float dt = 0);

  // The steps' timed operations.
  void hammer_Action(float dt = 0);
  void hammer_Check(float dt = 0);
  void bulb_ReadyAction(float dt = 0);
  void ac_CheckCount(float dt = 0);
  void ac_Fire(float dt = 0);
  void wall_ChangeScroll();
  void wall_ColorTouchOff(float dt = 0);
  void wall_TextureChange(float dt = 0);
  void colorBrush_SoundStop(float dt = 0);
  void windowJoin(float dt = 0);
  void paintView(float dt = 0);

  // What the tests read: nodes a child sees and the few counts behind them.
  eng::Sprite* levelButton() const { return level_button; }
  eng::Sprite* toolButton(int tool) const { return tool_button[tool]; }
  eng::Sprite* toolSprite(int tool) const { return tool_sprite[tool]; }
  eng::Sprite* markerSprite(int i) const { return marker[i]; }
  eng::Sprite* lampSprite(int i) const { return lamp[i]; }
  eng::Sprite* swatchSprite(int n) const { return swatch[n - 1]; }
  eng::Sprite* crackSprite(int c) const { return c == kLeftCrack ? crack_left : crack_middle; }
  eng::Sprite* gasGauge() const { return gas_gauge; }
  eng::Label* gasCountLabel() const { return gas_count_label; }
  eng::Menu* nextPageMenu() const { return next_page_menu; }
  eng::Menu* previousPageMenu() const { return previous_page_menu; }
  bool toolLocked(int tool) const { return tool_lock[tool]; }
  bool toolActive(int tool) const { return tool_active[tool]; }
  bool toolDragging(int tool) const { return tool_dragging[tool]; }
  int gasCount() const { return gas_count; }
  int lampTargeted(int i) const { return lamp_targeted[i]; }
  bool colourPanelOpen() const { return colour_panel_open; }

 private:
  // --- build ---
  void buildRoom();
  void buildToolPanel();
  void buildGasStep();
  eng::Sprite* addScenery(const char* file, eng::Vec2 at);

  // --- navigation ---
  void showNavigation(bool on);
  bool pressNavigation(eng::Vec2 p);
  void leaveBy(eng::Sprite* button, float pressSeconds, void (*move)());
  void endTouch(bool cancelled);

  // --- opening a pop-up (the common steps) ---
  void openPopup(int tool);

  // --- the tool panel (phase3_tools.cpp) ---
  bool pickTool(eng::Vec2 p);   // true: the tool is now carried by the finger
  bool grabTool(eng::Vec2 p);
  void dragTool(eng::Vec2 p);
  void dropTools();
  void showMarker(int i, bool on);
  void parkMarker(int i);
  void returnToPanel(int tool);
  void landed(int tool);
  void finishTool(int tool);
  void lockAllBut(int tool);
  void refreshLocks();
  void showPage(int page);
  void pageArrow(int tag);

  // --- steps 1 to 3 (phase3_bed_lamps_gas.cpp) ---
  void hammerMove();
  void hitBed(bool front);
  void bulbMove();
  void gasMove(eng::Vec2 p);
  void releaseGas(bool cancelled);
  void bounceTwice(eng::Node* tool);

  // --- steps 4 to 6 (phase3_wall_window_photo.cpp) ---
  void brushTaken();
  void brushMove();
  void paintCrack(int c);
  void finishWall();
  void tapSwatch(eng::Vec2 p);
  void colourButton(int tag);
  void slideColourPanelOut(float seconds);
  void glassMove();
  void photoMove();

  SceneInput input;
  eng::Vec2 touch_point;

  // Nodes (the node tree owns them).
  eng::Sprite* level_button = nullptr;
  eng::Sprite* next_button = nullptr;
  eng::Sprite* previous_button = nullptr;
  eng::Sprite* room_background = nullptr;
  eng::Sprite* window_background = nullptr;
  eng::Sprite* wall_overlay = nullptr;
  eng::Sprite* crack_left = nullptr;
  eng::Sprite* crack_middle = nullptr;
  eng::Sprite* window_pane = nullptr;
  eng::Sprite* bed_back = nullptr;
  eng::Sprite* bed_back_target = nullptr;
  eng::Sprite* bed_shadow = nullptr;
  eng::Sprite* bed_front = nullptr;
  eng::Sprite* broken_frame = nullptr;
  eng::Sprite* photo_picture = nullptr;
  eng::Sprite* photo_frame = nullptr;
  eng::Sprite* lamp[2] = {};
  eng::Sprite* air_conditioner = nullptr;
  eng::Sprite* tool_panel = nullptr;
  eng::Sprite* tool_button[kTools] = {};
  eng::Sprite* tool_sprite[kTools] = {};
  eng::Menu* next_page_menu = nullptr;
  eng::Menu* previous_page_menu = nullptr;
  eng::Sprite* marker[kMarkers] = {};
  eng::Sprite* nozzle_point = nullptr;
  eng::Sprite* inlet_point = nullptr;
  eng::Sprite* gas_gauge = nullptr;
  eng::Label* gas_label = nullptr;
  eng::Label* gas_count_label = nullptr;
  eng::Sprite* colour_panel = nullptr;
  eng::MenuImageItem* colour_done_item = nullptr;
  eng::Menu* colour_done_menu = nullptr;
  eng::Menu* colour_right_menu = nullptr;
  eng::Menu* colour_left_menu = nullptr;
  eng::Sprite* swatch[kSwatches] = {};
  ParticleSetup* celebration = nullptr;
  HintAnimation* hint = nullptr;
  eng::Retained<phase_3_wire_part> wire_popup;     // the newest; kept until the next opening
  eng::Retained<phase3_window_part> window_popup;
  eng::ParticleEmitter* complete_burst = nullptr;

  // Values.
  eng::Vec2 tool_slot[kTools];
  bool tool_lock[kTools] = {};
  bool tool_active[kTools] = {};
  bool tool_dragging[kTools] = {};
  int crack_opacity[2] = {};
  bool crack_done[2] = {};
  int crack_burst_done[2] = {};
  int paint_sound_on = 0;
  int colour_index = 0;
  bool colour_panel_open = false;
  int wall_voice_played = 0;
  eng::Vec2 swatch_target[kSwatches];
  bool bed_front_done = false;
  bool bed_back_done = false;
  bool last_hit_front = false;
  bool last_hit_back = false;
  int repair_voice_played = 0;
  int lamp_targeted[2] = {};
  bool lamp_lit[2] = {};
  bool glass_hold = false;
  bool bulb_hold = false;
  int gas_count = 0;
  int book_opened = 0;
};
