// The colouring book: the build, how touches reach it, the picture picker, the tool buttons, the
// colour palettes with their arrows, and the fill on release.
#include "levels/repair/phase3_paint_view.h"

#include <cstdio>

#include "bridge/GoogleAnalytics.h"
#include "bridge/demoClass.h"
#include "engine/actions/action.h"
#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/render/scroll_view.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/menu.h"
#include "kit/Navigation.h"
#include "kit/ParticleSetup.h"
#include "kit/SceneInput.h"
#include "kit/helpers.h"
#include "levels/repair/FloodFill.h"
#include "levels/repair/MenuTouchDown.h"
#include "levels/repair/repair_globals.h"
#include "state/globals.h"

using eng::Vec2;

namespace {

// Runs the colouring screen as a set of modes, kept partly in members and partly in globals such
// as flood_fil, which the tool buttons set and the release handler reads. A touch on a thumbnail
// sets picture_no, and 0.9 s later PhotoSelectParticle loads the line art into the flood layer and
// builds the tools, arrows and fill palette that the later call-backs work on. A palette stick
// writes its tag and a few flags to globals, and the next release inside the picture asks the
// flood layer to fill. Delays run on the picker frame serve as the timer that stops repeated
// events from acting twice.
constexpr const char* kTapSound = "Tap Button.mp3";

// The picker's four page slots, where the thumbnails of a page wait when off, and the burst
// points 50 below each slot.
constexpr Vec2 kSlotOn[4] = {{344, 578}, {671, 579}, {348, 316}, {673, 321}};
// Ten times the slot's x and 50 lower: slot {344, 578} parks at {3440, 528}. onTouchesBegan tests
// all twelve thumbnails whatever the page, so this distance is what keeps those of other pages
// from being chosen.
constexpr Vec2 kSlotOff[4] = {{3440, 528}, {6710, 529}, {3480, 266}, {6730, 271}};
constexpr Vec2 kSlotBurst[4] = {{344, 528}, {671, 529}, {348, 266}, {673, 271}};

// What an arrow press does on each page: thumbnails 1-4, 5-8, 9-12 on (1), off (0) or unchanged
// (-1), the arrows' opacities after, and the page after.
struct PickerPage {
  // Tag and page together are the key: pagePicker applies the entry where both match the press.
  int tag, page;
  int rows[3];
  uint8_t left, right;
  int after;
};
// Left on page 1 and right on page 3 have no entry, so those presses change no thumbnail, opacity
// or page. Opacity 255 stands for an arrow that still has a page to go to, and pagePicker relies
// on that for its sound.
constexpr PickerPage kPickerPages[] = {
    {phase3_paint_view::kPickerLeft, 3, {0, 1, 0}, 255, 255, 2},
    {phase3_paint_view::kPickerLeft, 2, {1, 0, -1}, 150, 255, 1},
    {phase3_paint_view::kPickerRight, 1, {0, 1, -1}, 255, 255, 2},
    {phase3_paint_view::kPickerRight, 2, {0, 0, 1}, 255, 100, 3},
};

constexpr Vec2 kPickerLeftAt{165, 448}, kPickerRightAt{859, 446};             // first opening
constexpr Vec2 kPickerLeftLater{165, 398}, kPickerRightLater{859, 396};       // afterwards

// The tool buttons, in the order of the book's tool arrays.
struct ToolButton {
  int tag;
  const char* picture;
  Vec2 at;
};
// The order matters: pressTool treats indices 0 to 2 as the tools that can breathe, the choose
// functions address their button by index, and done() moves index 4.
constexpr ToolButton kTools[5] = {{phase3_paint_view::kBrushTool, "phase3_brush-small.png", {390, 145}},
                                  {phase3_paint_view::kFillTool, "phase3_color.png", {290, 145}},
                                  {phase3_paint_view::kStickerTool, "phase3_emojis.png", {490, 145}},
                                  {phase3_paint_view::kCameraTool, "phase3_camera.png", {590, 145}},
                                  {phase3_paint_view::kDoneTool, "done-process.png", {811, 199}}};

// The sticks' tints (they only mark the sticks; the painted colour is the flood-fill layer's).
// Tags 3 to 10; the brush palette's stick 11 has none.
constexpr eng::Color3B kStickTint[8] = {{255, 0, 255}, {255, 255, 51}, {51, 255, 51}, {102, 255, 105},
                                        {0, 0, 255},   {0, 0, 255},    {102, 102, 255}, {51, 255, 153}};

// The fill takes a release inside this rectangle (book space, edges included).
constexpr eng::Rect kFillArea{202, 288, 804 - 202, 674 - 288};

// The zero is a fixed character, not padding, so 7 gives "07" and 12 gives "012". The big pictures
// use real two-digit padding instead, so the two schemes can't be swapped.
std::string numbered(const char* prefix, int n) {
  char name[64];
  std::snprintf(name, sizeof name, "%s0%d.png", prefix, n);
  return name;
}

void playTap() { eng::Audio::get().play(kTapSound); }

// One cycle lasts 1.4 s and repeats until the button's actions are stopped, which pressTool does.
eng::Action* breathing() {
  return eng::repeatForever(eng::sequence({eng::scaleTo(0.7, 0.9f), eng::scaleTo(0.7, 1.0f)}));
}

eng::Action* pressPulse() { return eng::sequence({eng::scaleTo(0.5, 0.9f), eng::scaleTo(0.5, 1.0f)}); }

// Wraps one item in a menu of its own. The menu carries position, z and opacity, so hiding or
// parking is done on it; the item carries the tag, is what the call-back receives, and is what the
// tool animations run on.
eng::Menu* imageButton(eng::Node* parent, const char* picture, int tag, Vec2 at, int z,
                       std::function<void(eng::MenuItem*)> fn, eng::MenuImageItem** item = nullptr) {
  auto* button = eng::MenuImageItem::create(picture, picture, std::move(fn));
  button->setTag(tag);
  auto* menu = eng::Menu::create({button});
  menu->setPosition(at);
  parent->addChild(menu, z);
  if (item) *item = button;
  return menu;
}

}  // namespace

// --- build -----------------------------------------------------------------------------------------

phase3_paint_view* phase3_paint_view::create() { return eng::makeObject<phase3_paint_view>(); }

// The global is cleared just when it still points here, so destroying an old book does not wipe
// the pointer to a newer one.
phase3_paint_view::~phase3_paint_view() {
  if (paint == this) paint = nullptr;
}

// Builds a listener but does not register it; the caller adds it to the dispatcher. Cancelled
// touches go to the release handler as well, so a held sticker is let go when the system takes the
// touch away.
eng::MultiTouchListener* phase3_paint_view::bindTouches() {
  auto* l = eng::MultiTouchListener::create();
  l->onBegan = [this](std::vector<eng::Touch*>& t) { onTouchesBegan(t); };
  l->onMoved = [this](std::vector<eng::Touch*>& t) { onTouchesMoved(t); };
  l->onEnded = [this](std::vector<eng::Touch*>& t) { onTouchesEnded(t); };
  cancelIsRelease(l, [this](std::vector<eng::Touch*>& t) { onTouchesEnded(t); });
  return l;
}

bool phase3_paint_view::init() {
  if (!eng::Layer::init()) return false;
  reportScreen("phase3_paint_view");
  demoClass::ZorbPromotion_ShowHomeScreenPopup(false);
  demoClass::ZorbPromotion_HideMoreButton();

  auto* keys = eng::KeyListener::create();
  keys->onReleased = [this](int code) { onKeyReleased(code); };
  eng::EventDispatcher::get().add(keys, this);

  auto& cache = eng::TextureCache::get();
  cache.purge();
  cache.removeAll();
  paint_work_problem_solve = true;

  setTouchEnabled(true);

  container = eng::Layer::create();
  addChild(container);
  container->setScale(0);
  container->runAction(eng::scaleTo(0.2, 1.0f));

  // The frame is more than a picture: any action running on it counts as the tap lock, so
  // animating it would block palette taps and fills.
  backdrop = createSprite(container, "bg-ipad.png", {512, 384}, 0);
  frame = createSprite(container, "phase3_view_poppup.png", {512, 434}, 0);
  // All twelve start parked, then placeThumbnails(1) brings the first four onto their slots.
  for (int n = 1; n <= kPictures; ++n)
    thumbnails[n - 1] = createSprite(container, numbered("pahse_3_pic", n), kSlotOff[(n - 1) % 4], 0);
  placeThumbnails(1);
  picker_left = imageButton(container, "phase3_left_btn.png", kPickerLeft, kPickerLeftAt, 30,
                            [this](eng::MenuItem* s) { menu_Action(s); });
  picker_left->setOpacity(150);
  picker_right = imageButton(container, "phase3_right_btn.png", kPickerRight, kPickerRightAt, 30,
                             [this](eng::MenuItem* s) { menu_Action(s); });
  picker_right->setOpacity(255);
  panel = createSprite(container, "paint_view_panel.png", {497, 260}, 0);
  // The panel exists from the start because the palettes hang in it, but stays transparent until a
  // picture has been chosen.
  panel->setOpacity(0);
  // Gives each palette an empty view and layer at once, so the parking and emptying code has
  // something to work on before a tool is used.
  for (PaletteKind kind : {kFillPalette, kBrushPalette, kStickerPalette}) newPalette(kind);
  close_menu = imageButton(container, "phase3_close.png", 501, {867, 696}, 0,
                           [this](eng::MenuItem*) { close_Action(); });

  flood = FloodFill::create();
  addChild(flood, 15);
  celebration = ParticleSetup::create();
  addChild(celebration, 1000);
  scheduleOnce(&phase3_paint_view::exitfit, 1.0f);

  photo = eng::Sprite::create("paint_view_bg.png");
  photo->setScale(2);
  photo->setPosition(512, 418);
  photo->setVisible(false);
  addChild(photo, 100);
  saved_image = eng::Image::create(0, 0);

  // No pointer to this second listener is kept, so setTouchEnabled switches the first one and
  // leaves this one as it is.
  eng::EventDispatcher::get().add(bindTouches(), this);
  // This switch covers the whole dispatcher, not just the book; the thumbnail choice turns it off
  // for a second and turns it on again.
  eng::EventDispatcher::get().setEnabled(true);
  return true;
}

// The listener is created at the first call with true; later calls merely toggle it. A call with
// false before that does nothing.
void phase3_paint_view::setTouchEnabled(bool on) {
  if (!own_touches && on) {
    own_touches = bindTouches();
    eng::EventDispatcher::get().add(own_touches, this);
  }
  if (own_touches) own_touches->setEnabled(on);
}

// --- the tap lock ------------------------------------------------------------------------------------

bool phase3_paint_view::tapLocked() const { return frame->runningActionCount() > 0; }

// The delay changes nothing on screen; it just keeps the frame's action count above zero. If locks
// overlap, the longest one decides when taps work again.
void phase3_paint_view::lockTaps(float seconds) { frame->runAction(eng::delay(seconds)); }

// --- touches -------------------------------------------------------------------------------------------

void phase3_paint_view::onTouchesBegan(std::vector<eng::Touch*>& touches) {
  // Handlers need at least one touch in the list. The point is kept in a member because the
  // palette call-backs receive just a menu item and read the finger's place from here.
  touch_point = toNodeSpace(touches[0]->location);
  // Zero means no picture is chosen yet. Once it is set, a further run of this handler skips the
  // picker and goes on to the stickers.
  if (picture_no == 0) {
    for (int n = 1; n <= kPictures; ++n) {
      if (!thumbnails[n - 1]->boundingBox().contains(touch_point)) continue;
      picture_no = n;
      open_the_paint_view();
      // One choice: every touch is ignored until the thumbnail's second has passed.
      eng::EventDispatcher::get().setEnabled(false);
      // The thumbnail carries the action that turns input back on. It is parked after 0.9 s but
      // neither removed nor stopped, so the call still comes at 1.0 s; stopping its actions
      // earlier would leave every touch off. The painting stage is thus built while input is still
      // disabled.
      thumbnails[n - 1]->runAction(eng::sequence(
          {eng::delay(1.0), eng::call([] { eng::EventDispatcher::get().setEnabled(true); })}));
      return;
    }
  }
  grabSticker(touches);
}

void phase3_paint_view::onTouchesMoved(std::vector<eng::Touch*>& touches) {
  touch_point = toNodeSpace(touches[0]->location);
  dragSticker(touches);
}

void phase3_paint_view::onTouchesEnded(std::vector<eng::Touch*>& touches) {
  touch_point = toNodeSpace(touches[0]->location);
  releaseSticker();
  fill();
}

// A release in the picture asks the flood-fill layer, which has already taken the same release
// (and drawn a new magic-stick colour), to fill where it was.
void phase3_paint_view::fill() {
  // The rectangle is 602 wide and 386 high. The lock is taken before the flags are read, so a
  // release over the picture with another tool also holds off palette taps for a second.
  if (!kFillArea.contains(touch_point) || tapLocked()) return;
  lockTaps(1.0f);
  // Two conditions: flood_fil says the fill tool is active, and flod_fill_problem is set when a
  // picture is loaded and cleared by done, close and reuse.
  if (flood_fil && flod_fill_problem) flood->Touch_Action();
}

// --- the picker --------------------------------------------------------------------------------------------

void phase3_paint_view::placeThumbnails(int firstOn) {
  // Places all twelve at once. The slot is (n - 1) % 4, so with firstOn 5, thumbnail 6 gets index
  // 1 and stands at {671, 579}.
  for (int n = 1; n <= kPictures; ++n) {
    bool on = n >= firstOn && n < firstOn + 4;
    thumbnails[n - 1]->setPosition(on ? kSlotOn[(n - 1) % 4] : kSlotOff[(n - 1) % 4]);
  }
}

// Both ends of the range are included and counted from 1.
void phase3_paint_view::parkThumbnails(int first, int last) {
  for (int n = first; n <= last; ++n) thumbnails[n - 1]->setPosition(kSlotOff[(n - 1) % 4]);
}

void phase3_paint_view::pagePicker(int tag) {
  auto* arrow = tag == kPickerLeft ? picker_left : picker_right;
  // The item hops in place, since the jump covers no distance, and does so even when there is no
  // page to turn to.
  arrow->children()[0]->runAction(eng::jumpBy(0.3, {0, 0}, 3, 50));
  if (arrow->opacity() == 255) playTap();
  for (const PickerPage& step : kPickerPages) {
    // Right on page 2, for example, finds {0, 0, 1}: thumbnails 1 to 8 are parked, 9 to 12 take
    // the slots, the right arrow dims to 100 and the page becomes 3.
    if (step.tag != tag || step.page != picker_page) continue;
    for (int row = 0; row < 3; ++row) {
      if (step.rows[row] < 0) continue;
      for (int n = 4 * row + 1; n <= 4 * row + 4; ++n)
        thumbnails[n - 1]->setPosition(step.rows[row] ? kSlotOn[(n - 1) % 4] : kSlotOff[(n - 1) % 4]);
    }
    picker_left->setOpacity(step.left);
    picker_right->setOpacity(step.right);
    picker_page = step.after;
    // Leaving here is essential. The page has just changed, so after a right press on page 1 the
    // loop would go on to match the entry for page 2 and jump straight to page 3.
    return;
  }
}

// Needs picture_no between 1 and 12, since it picks the burst point: picture 7 gives index 2,
// {348, 266}. With 0 the index would be -1, so onTouchesBegan sets the number first.
void phase3_paint_view::open_the_paint_view() {
  playTap();
  celebration->ResetParticle(false, kSlotBurst[(picture_no - 1) % 4], 0.1f, true);
  scheduleOnce(&phase3_paint_view::PhotoSelectParticle, 0.9f);
}

// The painting stage, 0.9 s after the choice.
void phase3_paint_view::PhotoSelectParticle(float) {
  // The arrows are hidden as well as moved, because placePickerArrowsLater puts them back on the
  // page further down, where they must not show until reuse().
  picker_left->setVisible(false);
  picker_right->setVisible(false);
  picker_left->setPosition(kParkedPlace);
  picker_right->setPosition(kParkedPlace);
  flood->setPosition(0, 0);
  close_work1_done2 = true;
  flod_fill_problem = true;
  close_work1_done = 0;
  flood_fil = true;
  parkThumbnails(1, kPictures);
  if (picture_no >= 1 && picture_no <= kPictures) {
    char file[32];
    // Padded to two digits: 7 gives "big-pic07.png" and 12 gives "big-pic12.png".
    std::snprintf(file, sizeof file, "big-pic%02d.png", picture_no);
    flood->createTexture(file);
    flood->setPosition(170, 301);
  }
  panel->setOpacity(255);
  buildToolButtons();
  buildPaletteArrows();
  // Works from the flags left by earlier palettes, so it runs before the fill palette is flagged
  // and built.
  emptyBuiltPalettes();
  all_scoll_mange_work[kFillPalette] = 1;
  buildColourPalette(false);
  placePickerArrowsLater();
  // Filling is the tool a new picture starts with, which is why index 1 breathes without having
  // been pressed.
  tool_buttons[1]->runAction(breathing());
}

// Where the picker arrows stand once a picture has been chosen (hidden until the next opening).
void phase3_paint_view::placePickerArrowsLater() {
  picker_left->setPosition(kPickerLeftLater);
  picker_right->setPosition(kPickerRightLater);
  picker_left->setOpacity(150);
  picker_right->setOpacity(255);
}

// --- tool buttons ----------------------------------------------------------------------------------------------

void phase3_paint_view::buildToolButtons() {
  for (int i = 0; i < 5; ++i)
    tool_menus[i] = imageButton(container, kTools[i].picture, kTools[i].tag, kTools[i].at, 30,
                                [this](eng::MenuItem* s) { menu_Action(s); }, &tool_buttons[i]);
}

// Removing a menu takes its item along, so both pointers are cleared together. pressTool and
// done() test for null, and a second call finds nothing to remove.
void phase3_paint_view::removeToolButtons() {
  for (int i = 0; i < 5; ++i) {
    if (tool_menus[i]) tool_menus[i]->removeFromParent();
    tool_menus[i] = nullptr;
    tool_buttons[i] = nullptr;
  }
}

void phase3_paint_view::menu_Action(eng::MenuItem* sender) {
  switch (sender->tag()) {
    case kPickerLeft:
    case kPickerRight: pagePicker(sender->tag()); break;
    case kBrushTool: chooseBrushTool(); break;
    case kFillTool: chooseFillTool(); break;
    case kStickerTool: buildStickerPalette(); break;
    case kCameraTool: takePhoto(sender); break;
    case kDoneTool: done(); break;
    default: break;
  }
}

// The breathing highlight moves to the pressed one of the brush, fill and sticker buttons.
void phase3_paint_view::pressTool(eng::MenuItem* button) {
  playTap();
  // All three are stopped before the pressed one starts; the pressed button is among them, so the
  // other order would stop its new highlight too.
  for (int i = 0; i < 3; ++i)
    if (tool_buttons[i]) tool_buttons[i]->stopAllActions();
  button->runAction(breathing());
}

void phase3_paint_view::chooseBrushTool() {
  pressTool(tool_buttons[0]);
  // Each press flips the size, so the first one after the build selects the big brush. Here just
  // the button's picture changes; the brush itself is scaled when a stick is chosen.
  brush_big = brush_big ? 0 : 1;
  tool_buttons[0]->setNormalImage(brush_big ? "phase3_brush-big.png" : "phase3_brush-small.png");
  all_scoll_mange_work[kBrushPalette] = 1;
  rand_texture_work = true;
  flood_fil = false;
  brush_mode = true;
  clip_mode = fill_mode = false;
  brush_page = 1;
  // All three layers are moved away, then the brush palette is rebuilt. The other two stay parked,
  // so one palette shows at a time.
  parkPalettes();
  panel->setOpacity(255);
  buildColourPalette(true);
  resetPaletteArrows();
}

void phase3_paint_view::chooseFillTool() {
  pressTool(tool_buttons[1]);
  panel->setOpacity(255);
  clip_mode = brush_mode = false;
  fill_mode = true;
  rand_texture_work = false;
  flood_fil = true;
  fill_page = 1;
  parkPalettes();
  buildColourPalette(false);
  all_scoll_mange_work[kFillPalette] = 1;
  resetPaletteArrows();
}

// --- palettes ------------------------------------------------------------------------------------------------------

void phase3_paint_view::buildPaletteArrows() {
  palette_right = imageButton(container, "phase2_right.png", kPaletteRight, {759, 259}, 30,
                              [this](eng::MenuItem* s) { menu_Action_scrolling_move(s); });
  palette_left = imageButton(container, "phase2_left.png", kPaletteLeft, {245, 254}, 30,
                             [this](eng::MenuItem* s) { menu_Action_scrolling_move(s); });
  resetPaletteArrows();
}

void phase3_paint_view::removePaletteArrows() {
  // Goes through pointers to the members, so the members themselves become null and the tests in
  // resetPaletteArrows and done() hold.
  for (eng::Menu** m : {&palette_right, &palette_left}) {
    if (*m) (*m)->removeFromParent();
    *m = nullptr;
  }
}

void phase3_paint_view::resetPaletteArrows() {
  if (palette_right) palette_right->setOpacity(255);
  if (palette_left) palette_left->setOpacity(150);
}

// A new layer in a new scroll view in the panel; the old one goes.
phase3_paint_view::Palette& phase3_paint_view::newPalette(PaletteKind kind) {
  // The slot is reused. The old view takes its layer and menu with it, so every pointer in the
  // slot is replaced or cleared here, and the retained items are released.
  Palette& p = paletteOf(kind);
  if (p.view) p.view->removeFromParent();
  p.items.clear();
  p.menu = nullptr;
  p.layer = eng::Layer::create();
  p.view = eng::ScrollView::create({425, 180}, p.layer);
  p.view->setAnchorPoint({0, 0});
  // The row is shifted by the arrow buttons instead of by dragging.
  p.view->setTouchScrolling(false);
  p.view->setPosition(90, -19);
  panel->addChild(p.view, 20);
  return p;
}

void phase3_paint_view::parkPalettes() {
  for (Palette& p : palettes)
    if (p.layer) p.layer->setPosition(kParkedPlace);
}

// Empties the flagged palettes but keeps their layers, ready for use. The flags stay set;
// close_Action clears them afterwards.
void phase3_paint_view::emptyBuiltPalettes() {
  for (PaletteKind kind : {kFillPalette, kBrushPalette, kStickerPalette})
    if (all_scoll_mange_work[kind]) {
      Palette& p = paletteOf(kind);
      if (p.layer) p.layer->removeAllChildren();
      p.items.clear();
      p.menu = nullptr;
    }
}

// The magic stick, then the colour sticks with their grey overlays, in a row of touch-down items.
// Brush: magic stick 2, sticks 3 to 11, tinted on the overlay; fill: magic stick 1, sticks 3 to 10,
// tinted on the stick (which tints its overlay too).
void phase3_paint_view::buildColourPalette(bool brush) {
  Palette& p = newPalette(brush ? kBrushPalette : kFillPalette);
  auto choose = [this, brush](eng::MenuItem* s) {
    if (brush) paint_color_choise(s);
    else phaint_flood_algorithm(s);
  };
  auto* magic = eng::MenuImageItem::create("phase3_smagic-stick.png", "phase3_smagic-stick.png", choose);
  magic->setTag(brush ? 2 : 1);
  p.items.emplace_back(magic);
  // With the magic stick this makes ten items for the brush and nine for the fill.
  for (int tag = 3; tag <= (brush ? 11 : 10); ++tag) {
    auto* stick = eng::MenuImageItem::create("phase3_color-stick.png", "phase3_color-stick.png", choose);
    stick->setTag(tag);
    auto* overlay = eng::Sprite::create("phase3_color-gray-scale.png");
    overlay->setPosition(27, 40);
    stick->addChild(overlay);
    // The index is tag - 3: tag 3 takes the first tint and tag 10 the eighth and last. Tag 11
    // would read past the table, hence the test.
    if (tag <= 10) (brush ? static_cast<eng::Node*>(overlay) : stick)->setColor(kStickTint[tag - 3]);
    p.items.emplace_back(stick);
  }
  std::vector<eng::MenuItem*> row;
  for (auto& item : p.items) row.push_back(item.get());
  p.menu = MenuTouchDown::createWithArray(row);
  p.menu->alignHorizontally(20);
  p.menu->setPosition(320, 90);
  p.layer->addChild(p.menu);
  // Room for nine items of the stick's width plus 22: a stick 50 wide would give (50 + 22) * 9 =
  // 648.
  eng::Size inner{(magic->contentSize().width + 22) * 9, magic->contentSize().height};
  p.layer->setContentSize(inner);
  p.view->setInnerSize(inner);
  // The row starts 1000 to the left and slides in during one second, the brush row stopping at x
  // 30 and the fill row at 0.
  p.layer->setPosition(-1000, 0);
  p.layer->runAction(eng::moveTo(1.0, {brush ? 30.0f : 0.0f, 0}));
}

// Tests x alone, edges included, in book space. The colour palettes pass 265 to 720, the stickers
// 283 to 703.
bool phase3_paint_view::touchInPalette(float left, float right) const {
  return touch_point.x >= left && touch_point.x <= right;
}

void phase3_paint_view::wiggle(std::vector<eng::Retained<eng::MenuItem>>& items, eng::MenuItem* pressed) {
  // Every item is stopped first, so one stick at a time wiggles and a second tap on the same stick
  // does not stack two wiggles.
  for (auto& item : items) item->stopAllActions();
  pressed->runAction(eng::repeatForever(eng::sequence(
      {eng::rotateTo(0.2, -3), eng::rotateTo(0.2, 3), eng::rotateTo(0.2, 0)})));
}

// A brush stick takes the lock before it looks where the finger was.
void phase3_paint_view::paint_color_choise(eng::MenuItem* sender) {
  if (tapLocked()) return;
  lockTaps(1.0f);
  if (!touchInPalette(265, 720)) return;
  // The globals are written before choise_color() runs, as that call takes no argument. Zeroing
  // flood_fill_color_choise below drops the stick last chosen for filling.
  rand_color_choise = sender->tag();
  wiggle(paletteOf(kBrushPalette).items, sender);
  playTap();
  flood->brush->setScale(brush_big == 0 ? 1.0f : 2.0f);
  rand_texture_work = true;
  flood_fill_color_choise = 0;
  if (sender->tag() == 2) {
    rand_color = true;
  } else {
    rand_color = false;
    flood->choise_color();
  }
}

// A fill stick looks first and takes the lock only when it acts.
void phase3_paint_view::phaint_flood_algorithm(eng::MenuItem* sender) {
  if (tapLocked() || !touchInPalette(265, 720)) return;
  lockTaps(1.0f);
  flood_fill_color_choise = sender->tag();
  playTap();
  wiggle(paletteOf(kFillPalette).items, sender);
  rand_texture_work = false;
  // The fill palette's magic stick has tag 1, the brush palette's tag 2.
  if (sender->tag() == 1) {
    rand_color = true;
  } else {
    flood_fil = true;
    rand_color = false;
    flood->choise_color();
  }
}

void phase3_paint_view::menu_Action_scrolling_move(eng::MenuItem* sender) {
  if (tapLocked()) return;
  // 0.6 s outlasts the 0.5 s slide of the colour rows, so a second press cannot start a shift
  // while the first is still moving.
  lockTaps(0.6f);
  bool right = sender->tag() == kPaletteRight;
  eng::Menu* own = right ? palette_right : palette_left;
  if (!right) sender->runAction(pressPulse());
  if (own->opacity() == 255) playTap();
  // Stickers have three pages, 500 apart and switched at once: the layer rests at 0, -500 and
  // -1000. The page is tested before it changes, so leaving page 2 dims the arrow that has just
  // reached its end.
  if (clip_mode) {
    Palette& p = paletteOf(kStickerPalette);
    if (right && clip_page < 3) {
      p.layer->offsetPosition(-500, 0);
      palette_left->setOpacity(255);
      if (clip_page == 2) palette_right->setOpacity(150);
      ++clip_page;
    } else if (!right && clip_page > 1) {
      p.layer->offsetPosition(500, 0);
      palette_right->setOpacity(255);
      if (clip_page == 2) palette_left->setOpacity(150);
      --clip_page;
    }
    return;
  }
  if (!brush_mode && !fill_mode) return;
  // A reference, so the code below updates the page of whichever colour palette is active.
  int& page = brush_mode ? brush_page : fill_page;
  Palette& p = paletteOf(brush_mode ? kBrushPalette : kFillPalette);
  // Two pages, 200 apart: a settled brush row goes from x 30 to -170 and back. A press towards a
  // missing page moves nothing, though it has taken the lock.
  if (right && page == 1) {
    p.layer->runAction(eng::moveBy(0.5, {-200, 0}));
    palette_left->setOpacity(255);
    palette_right->setOpacity(150);
    page = 2;
  } else if (!right && page == 2) {
    p.layer->runAction(eng::moveBy(0.5, {200, 0}));
    palette_left->setOpacity(150);
    palette_right->setOpacity(255);
    page = 1;
  }
}
