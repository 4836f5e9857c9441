#pragma once
// The colouring book of the room's photo step: the child picks one of twelve line-art pictures,
// fills or brushes it in palette or magic-stick colours, adds stickers (dragged, pinched and
// turned with one or two fingers), may take a photo, and presses done: "Image_Save.png" is
// written to the writable folder and the room's photo_join hangs it in the frame.
//
// The room builds one book with itself, keeps it in the global `paint`, parks it and its
// container layer at (100000, 100000) and adds it at z 10000; Phase3::paintView opens it by
// moving both to (0, 0) and switching its touch handling on, and from the second opening on
// calls reuse() first. Book space is the room layer's space (the book shares its squeeze).
//
// Touches. The book hangs two all-at-once listeners on itself bound to the same three handlers
// (its own touch switch and the build's listener), so each handler runs twice per event; the
// tap lock and the flags make the second run change nothing, except in the two-finger gestures,
// where the pinch factor applies twice. One-by-one listeners come first: the flood-fill layer
// (z 15, never swallowing), then the container's menus; ordinary menus swallow their touches,
// the palettes (MenuTouchDown) do not, so a palette call-back sees `touch_point` as the book's
// previous event left it. The two-finger gesture takes any two fingers on purpose; a one-finger
// drag moves the sticker only with the finger that grabbed it.
//
// The tap lock: the picker frame running an action. Palette items, palette arrows and fills are
// ignored while it runs, and take it for 1 s (0.6 s for the arrows) when they act.
//
// Files: phase3_paint_view.cpp (build, touches, picker, tools, palettes, fill),
// phase3_paint_view_stickers.cpp (stickers, photo, saving, done, close, reuse).
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/types.h"
#include "engine/render/image.h"
#include "engine/scene/node.h"
#include "kit/Carrier.h"

namespace eng {
class Menu;
class MenuImageItem;
class MenuItem;
class MultiTouchListener;
class RenderTarget;
class ScrollView;
class Sprite;
struct Touch;
}  // namespace eng
class FloodFill;
class MenuTouchDown;
class ParticleSetup;

class phase3_paint_view : public eng::Layer {
 public:
  // Tags of the buttons (menu_Action) and of the palette arrows (menu_Action_scrolling_move).
  static constexpr int kPickerLeft = 100, kPickerRight = 101;
  static constexpr int kBrushTool = 106, kFillTool = 107, kStickerTool = 108, kCameraTool = 109,
                       kDoneTool = 111;
  static constexpr int kPaletteRight = 1001, kPaletteLeft = 1002;
  static constexpr int kPictures = 12, kStickers = 15;

  static phase3_paint_view* create();
  bool init() override;
  ~phase3_paint_view() override;

  void onTouchesBegan(std::vector<eng::Touch*>& touches);
  void onTouchesMoved(std::vector<eng::Touch*>& touches);
  void onTouchesEnded(std::vector<eng::Touch*>& touches);
  void onKeyReleased(int keyCode) {}   // the back key does nothing in the book

  // The layer's own touch switch (one of the two all-at-once listeners).
  void setTouchEnabled(bool on);
  void reuse();          // the room opens the book again
  void close_Action();   // the close button: the book parks, the room's input returns after 1 s

  // Button call-backs.
  void menu_Action(eng::MenuItem* sender);
  void menu_Action_scrolling_move(eng::MenuItem* sender);
  void paint_color_choise(eng::MenuItem* sender);
  void phaint_flood_algorithm(eng::MenuItem* sender);
  void clip_art_crater(eng::MenuItem* sender);
  void phot_other_work(eng::MenuItem* sender);

  void open_the_paint_view();
  void PhotoSelectParticle(float dt = 0);
  void clip_art_partical();
  void exitfit(float dt = 0) {}

  eng::Layer* containerLayer() const { return container; }
  FloodFill* floodFill() const { return flood; }
  eng::Sprite* thumbnail(int n) const { return thumbnails[n - 1]; }
  eng::Sprite* sticker(int tag) const;
  bool tapLocked() const;

  // --- state ---
  bool photo_shown = false;
  bool clip_touched = false;
  int clip_page = 1;
  bool clip_mode = false, brush_mode = false, fill_mode = true;
  int brush_page = 1, fill_page = 1, picker_page = 1;
  int picture_no = 0;
  eng::Vec2 touch_point;
  int next_clip_tag = 2;
  int selected_clip_tag = 0;
  int pinch_state = 1;
  int brush_big = 0;

 private:
  // A palette: its scroll view in the panel, the layer it scrolls, its menu and items.
  struct Palette {
    eng::ScrollView* view = nullptr;
    eng::Layer* layer = nullptr;
    MenuTouchDown* menu = nullptr;
    std::vector<eng::Retained<eng::MenuItem>> items;
  };
  enum PaletteKind { kFillPalette = 1, kBrushPalette = 2, kStickerPalette = 3 };

  eng::MultiTouchListener* bindTouches();
  void lockTaps(float seconds);
  void placeThumbnails(int firstOn);        // thumbnails firstOn..firstOn+3 on their slots
  void parkThumbnails(int first, int last);
  void pagePicker(int tag);
  void placePickerArrowsLater();
  void pressTool(eng::MenuItem* button);    // the breathing highlight moves to it
  void chooseBrushTool();
  void chooseFillTool();
  void buildToolButtons();
  void removeToolButtons();
  void buildPaletteArrows();
  void resetPaletteArrows();
  void removePaletteArrows();
  Palette& paletteOf(PaletteKind kind) { return palettes[kind - 1]; }
  Palette& newPalette(PaletteKind kind);
  void buildColourPalette(bool brush);
  void buildStickerPalette();
  void parkPalettes();
  void emptyBuiltPalettes();
  void wiggle(std::vector<eng::Retained<eng::MenuItem>>& items, eng::MenuItem* pressed);
  bool touchInPalette(float left, float right) const;

  // Stickers (phase3_paint_view_stickers.cpp).
  void grabSticker(std::vector<eng::Touch*>& touches);
  void dragSticker(std::vector<eng::Touch*>& touches);
  void releaseSticker();
  void turnAndScale(eng::Sprite* s, std::vector<eng::Touch*>& touches, bool applyScale);
  void removeStickers();
  bool renderAndSave();
  void takePhoto(eng::MenuItem* button);
  void showPhoto();
  void pulseContainer();
  void done();
  void fill();

  eng::Layer* container = nullptr;
  eng::Sprite* frame = nullptr;             // the picker frame, also the tap lock
  eng::Sprite* backdrop = nullptr;
  eng::Sprite* panel = nullptr;
  eng::Sprite* thumbnails[kPictures] = {};
  eng::Menu* picker_left = nullptr;
  eng::Menu* picker_right = nullptr;
  eng::Menu* close_menu = nullptr;
  eng::Menu* tool_menus[5] = {};            // 106, 107, 108, 109, 111
  eng::MenuImageItem* tool_buttons[5] = {};
  eng::Menu* palette_right = nullptr;
  eng::Menu* palette_left = nullptr;
  Palette palettes[3];
  FloodFill* flood = nullptr;
  ParticleSetup* celebration = nullptr;
  eng::Sprite* photo = nullptr;
  eng::Menu* photo_backdrop = nullptr;
  eng::Menu* photo_close = nullptr;
  eng::Retained<eng::Image> saved_image;
  eng::MultiTouchListener* own_touches = nullptr;
  Carrier sticker_finger;                   // the finger that grabbed the held sticker
};
