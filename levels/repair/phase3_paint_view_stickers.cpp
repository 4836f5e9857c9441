// The colouring book's stickers (placed from their palette, dragged with one finger, pinched and
// turned with two), the photo, the saved picture and the done button, the close button and the
// reset when the room opens the book again.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "bridge/demoClass.h"
#include "engine/actions/action.h"
#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/platform/log.h"
#include "engine/render/image.h"
#include "engine/render/render_target.h"
#include "engine/render/scroll_view.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/storage/files.h"
#include "engine/ui/menu.h"
#include "kit/Navigation.h"
#include "kit/ParticleSetup.h"
#include "kit/helpers.h"
#include "levels/repair/FloodFill.h"
#include "levels/repair/MenuTouchDown.h"
#include "levels/repair/Phase3.h"
#include "levels/repair/phase3_paint_view.h"
#include "levels/repair/repair_globals.h"
#include "state/globals.h"

using eng::Vec2;

namespace {

// Keeps the stickers as tagged sprites added straight to the book, with no list of them: the
// sticker loops walk the tags from next_clip_tag down to 2 and let sticker() sort out what is
// there. A palette tap creates one, and the touch handlers then take it through grab, drag and
// release, sharing selected_clip_tag, pinch_state and sticker_finger. The camera and done buttons
// both render through renderAndSave, after which the first shows the file and the second hands
// over to the room. Closing and reopening bring flags, palettes and stickers back to the state the
// picker expects.
constexpr const char* kSavedPicture = "Image_Save.png";
constexpr const char* kStickerPrefix = "pahse_3_clipart";
constexpr Vec2 kStickerLanding{510, 560};

// The two-finger gesture works in screen coordinates, x less the phone layout's 44.
Vec2 screenPoint(Vec2 location) { return {location.x - 44, location.y}; }

// Where a dragged sticker may go: the picture's frame, a little tighter at the bottom.
Vec2 keptInBounds(Vec2 p) {
  // Corners come before edges because each branch returns at once. A point at (150, 700) must
  // become (200, 670); the plain left-edge test would return (200, 700) and leave it too high.
  if (p.x <= 200 && p.y >= 670) return {200, 670};
  if (p.x <= 200 && p.y <= 349) return {200, 349};
  if (p.x >= 800 && p.y >= 670) return {800, 670};
  if (p.x >= 800 && p.y <= 348) return {800, 348};
  if (p.x <= 200) return {200, p.y};
  if (p.x >= 800) return {800, p.y};
  if (p.y >= 670) return {p.x, 670};
  if (p.y <= 348) return {p.x, 348};
  return p;
}

void emptyCache() {
  auto& cache = eng::TextureCache::get();
  cache.removeAll();
  cache.removeUnused();
  cache.purge();
}

}  // namespace

eng::Sprite* phase3_paint_view::sticker(int tag) const {
  // The tag alone is not enough, since other children of the book may carry the same number, so
  // the picture name must also start with the sticker prefix. Callers get null for a gap and have
  // to test for it.
  auto* s = dynamic_cast<eng::Sprite*>(childByTag(tag));
  return s && s->pictureName().rfind(kStickerPrefix, 0) == 0 ? s : nullptr;
}

// --- the sticker palette ------------------------------------------------------------------------------

void phase3_paint_view::buildStickerPalette() {
  // The three mode flags exclude one another and decide which palette the arrows move. Clearing
  // flood_fil keeps a release over the picture from filling it while stickers are being placed.
  fill_mode = false;
  clip_mode = true;
  brush_mode = false;
  rand_texture_work = false;
  flood_fil = false;
  pressTool(tool_buttons[2]);
  parkPalettes();
  panel->setOpacity(255);
  Palette& p = newPalette(kStickerPalette);
  clip_page = 1;
  all_scoll_mange_work[kStickerPalette] = 1;
  std::vector<eng::MenuItem*> row;
  for (int tag = 1; tag <= kStickers; ++tag) {
    char name[48];
    // As with the thumbnails, the zero is a fixed character: tag 15 gives
    // "pahse_3_clipart015.png". clip_art_crater builds the same name from the item's tag.
    std::snprintf(name, sizeof name, "%s0%d.png", kStickerPrefix, tag);
    auto* item = eng::MenuImageItem::create(name, name, [this](eng::MenuItem* s) { clip_art_crater(s); });
    item->setTag(tag);
    p.items.emplace_back(item);
    row.push_back(item);
  }
  p.menu = MenuTouchDown::createWithArray(row);
  p.menu->alignHorizontally(20);
  p.menu->setPosition(665, 90);
  p.layer->addChild(p.menu);
  eng::Size first = row[0]->contentSize();
  // One stride of the first item's width plus 22 for each of the fifteen stickers, assuming they
  // are equally wide.
  eng::Size inner{(first.width + 22) * kStickers, first.height};
  p.layer->setContentSize(inner);
  p.view->setInnerSize(inner);
  p.layer->setPosition(-1000, 0);
  p.layer->runAction(eng::moveTo(1.0, {0, 0}));
  resetPaletteArrows();
}

void phase3_paint_view::clip_art_crater(eng::MenuItem* sender) {
  // The lock is taken just when a sticker is really made, so a tap outside x 283 to 703 costs no
  // waiting time.
  if (tapLocked() || !touchInPalette(283, 703)) return;
  lockTaps(1.0f);
  sender->runAction(eng::sequence({eng::scaleTo(0.5, 0.9f), eng::scaleTo(0.5, 1.0f)}));
  eng::Audio::get().play("Tap Button.mp3");
  char name[48];
  std::snprintf(name, sizeof name, "%s0%d.png", kStickerPrefix, sender->tag());
  auto* s = eng::Sprite::create(name);
  s->setPosition(kStickerLanding);
  s->setScale(1);
  // Tags start at 2 and are not reused while the book stays open: three stickers get 2, 3 and 4,
  // and next_clip_tag is then 5, one past the newest.
  s->setTag(next_clip_tag++);
  addChild(s, 30);
  clip_art_partical();
}

void phase3_paint_view::clip_art_partical() {
  eng::Audio::get().play("PARTICLE.mp3");
  AddParticle(this, "Tool_Completion_Particle.plist", kStickerLanding, false, true, 50);
}

// --- grab, drag, pinch, turn, release --------------------------------------------------------------------

// Two fingers: the held sticker turns to their angle (and, when asked, scales by how far they
// moved apart since the last event, clamped to 0.6 .. 1.5).
void phase3_paint_view::turnAndScale(eng::Sprite* s, std::vector<eng::Touch*>& touches, bool applyScale) {
  Vec2 a = screenPoint(touches[0]->location), b = screenPoint(touches[1]->location);
  if (applyScale) {
    Vec2 pa = screenPoint(touches[0]->previousLocation), pb = screenPoint(touches[1]->previousLocation);
    float before = std::hypot(pb.x - pa.x, pb.y - pa.y);
    float now = std::hypot(b.x - a.x, b.y - a.y);
    // The scale follows the ratio of the distances: from 100 to 120 apart turns 1.0 into 1.2,
    // while 1.4 would reach 1.68 and is held at 1.5. A distance of 0.2 or less gives factor 0
    // instead of a division by almost nothing, and the clamp then yields 0.6.
    float factor = before > 0.2f && now > 0.2f ? now / before : 0;
    s->setScale(std::clamp(s->scaleX() * factor, 0.6f, 1.5f));
  }
  // The angle is set outright, not added to the old one. It is negated because atan2 counts
  // anticlockwise and the sprite's rotation clockwise: a second finger straight above the first
  // gives about -90.
  s->setRotation(float(std::atan2(b.y - a.y, b.x - a.x) * -180 / 3.14));
}

void phase3_paint_view::grabSticker(std::vector<eng::Touch*>& touches) {
  // Two touches beginning together while a sticker is held move it to their midpoint and turn it.
  // Scaling is left out, as fingers that have just landed have not moved apart yet.
  if (selected_clip_tag != 0 && touches.size() == 2) {
    pinch_state = 2;
    if (eng::Sprite* held = sticker(selected_clip_tag)) {
      Vec2 a = screenPoint(touches[0]->location), b = screenPoint(touches[1]->location);
      held->setPosition((a + b) * 0.5f);
      turnAndScale(held, touches, false);
    }
  }
  // The newest sticker under the finger: its box and its scaled size about its position.
  for (int tag = next_clip_tag; tag >= 2; --tag) {
    eng::Sprite* s = sticker(tag);
    if (!s) continue;
    eng::Size size = s->contentSize();
    // Both boxes must contain the finger. Turning a sticker enlarges its bounding box, a 100 x 100
    // one at 45 degrees to about 141 across, while this box ignores the turn and stays at 100, so
    // the empty corners don't grab.
    eng::Rect scaled(s->position().x - size.width * s->scaleX() / 2,
                     s->position().y - size.height * s->scaleY() / 2, size.width * s->scaleX(),
                     size.height * s->scaleY());
    if (!s->boundingBox().contains(touch_point) || !scaled.contains(touch_point)) continue;
    // From here until releaseSticker the brush is hidden and multi-touch is on, so that a second
    // finger can join for the pinch.
    flood->brush->setVisible(false);
    demoClass::setMultiTouchOn(true);
    rand_texture_work = false;
    selected_clip_tag = tag;
    clip_touched = true;
    // Lifts it above the stickers still at 30; releaseSticker leaves it at this height.
    s->setLocalZOrder(35);
    sticker_finger.take(*touches[0]);
    return;
  }
}

void phase3_paint_view::dragSticker(std::vector<eng::Touch*>& touches) {
  // With nothing held, or with three or more fingers in the event, the sticker stays as it is.
  if (selected_clip_tag == 0 || touches.empty() || touches.size() > 2) return;
  eng::Sprite* held = sticker(selected_clip_tag);
  if (!held) return;   // removed by done or close while the finger stayed down
  if (touches.size() == 2) {
    pinch_state = 2;
    turnAndScale(held, touches, true);
    // Below this height the two fingers still turn and scale the sticker but no longer move it.
    if (touch_point.y >= 230 * sy()) {
      Vec2 a = screenPoint(touches[0]->location), b = screenPoint(touches[1]->location);
      held->setPosition((a + b) * 0.5f);
    }
    return;
  }
  // One finger drags: the one that grabbed (another finger's moves leave the sticker alone).
  if (pinch_state == 1 && touch_point.y >= 20 && sticker_finger.carries(*touches[0]))
    held->setPosition(keptInBounds(touch_point));
}

void phase3_paint_view::releaseSticker() {
  // Any lifted finger ends the whole gesture. After a pinch the finger still down therefore moves
  // nothing, because no sticker is selected until the next grab.
  selected_clip_tag = 0;
  pinch_state = 1;
  sticker_finger.drop();
  // Without a grab the brush was not hidden and multi-touch not switched on here, so there is
  // nothing to restore.
  if (!clip_touched) return;
  flood->brush->setVisible(true);
  rand_texture_work = true;
  demoClass::setMultiTouchOn(false);
}

// The selection is cleared along with the sprites, so a finger still down has nothing left to
// drag. next_clip_tag keeps its value; reuse() resets it.
void phase3_paint_view::removeStickers() {
  for (int tag = next_clip_tag; tag >= 2; --tag)
    if (eng::Sprite* s = sticker(tag)) s->removeFromParent();
  selected_clip_tag = 0;
  pinch_state = 1;
  sticker_finger.drop();
}

// --- the saved picture --------------------------------------------------------------------------------------

// The picture and the stickers (the older on top where they overlap) into a 1024 x 768 target
// that starts transparent, written whole to the writable folder.
bool phase3_paint_view::renderAndSave() {
  // Photo and done write to the same file name, so the cache is emptied to keep a texture of an
  // earlier save from standing in for the new file.
  emptyCache();
  eng::Retained<eng::RenderTarget> target(eng::RenderTarget::create(1024, 768));
  target->setPosition(512, 384);
  target->begin();
  // The picture goes in first so that the stickers lie over it. With stickers 2 and 3, 3 is drawn
  // next and 2 last.
  target->visit(flood);
  for (int tag = next_clip_tag; tag >= 2; --tag)
    if (eng::Sprite* s = sticker(tag)) target->visit(s);
  target->end();
  // The drawing has to be carried out before readImage can fetch the pixels.
  target->renderNow();
  saved_image = target->readImage();
  std::string path = eng::Files::get().writablePath() + kSavedPicture;
  // True means that the image was read and the file written. takePhoto shows the photo on that
  // condition, and done() chooses by it between hanging the picture and giving the room back its
  // input.
  if (saved_image && saved_image->savePng(path, true)) return true;
  eng::log("phase3_paint_view", eng::LogPriority::Warn, "could not save the picture to %s",
           path.c_str());
  return false;
}

void phase3_paint_view::pulseContainer() {
  container->runAction(eng::sequence({eng::scaleTo(0.1, 1.1f, 1.1f), eng::scaleTo(0.1, 1.0f, 1.0f)}));
}

// --- the photo ---------------------------------------------------------------------------------------------------

void phase3_paint_view::takePhoto(eng::MenuItem* button) {
  eng::Audio::get().play("Tap Button.mp3");
  button->runAction(eng::sequence({eng::scaleTo(0.5, 0.9f), eng::scaleTo(0.5, 1.0f)}));
  eng::Audio::get().play("camera click.mp3");
  pulseContainer();
  if (renderAndSave()) showPhoto();
}

// The saved picture as a tilted photo over a backdrop that keeps every other touch away.
void phase3_paint_view::showPhoto() {
  // This full-screen button gets no tag, so phot_other_work ignores its taps and the photo can be
  // put away just with the close button, which borrows the camera's tag.
  auto* back = eng::MenuImageItem::create("bg-ipad.png", "bg-ipad.png",
                                          [this](eng::MenuItem* s) { phot_other_work(s); });
  photo_backdrop = eng::Menu::create({back});
  photo_backdrop->setPosition(512, 384);
  addChild(photo_backdrop, 20);
  photo->setLocalZOrder(100);
  photo->setTextureKeepingSize(
      eng::TextureCache::get().loadAbsolute(eng::Files::get().writablePath() + kSavedPicture));
  photo->setVisible(true);
  photo->setRotation(-10);
  photo->setPosition(532, 300);
  auto* close = eng::MenuImageItem::create("phase3_close.png", "phase3_close.png",
                                           [this](eng::MenuItem* s) { phot_other_work(s); });
  close->setTag(kCameraTool);
  photo_close = eng::Menu::create({close});
  photo_close->setPosition(820, 610);
  addChild(photo_close, 100);
  back->setScale(1);
  picker_left->setLocalZOrder(5);
  picker_right->setLocalZOrder(5);
  photo_shown = true;
}

void phase3_paint_view::phot_other_work(eng::MenuItem* sender) {
  if (sender->tag() != kCameraTool) return;
  photo_shown = false;
  TapSound();
  // Backdrop and photo are moved out of the way, not removed, and the close button shrinks to
  // nothing; removing it here would take away the item whose call-back is still running.
  if (photo_backdrop) photo_backdrop->setPosition(kParkedPlace);
  sender->runAction(eng::sequence({eng::scaleTo(0.1, 0.95f), eng::scaleTo(0.1, 0.0f)}));
  picker_left->setLocalZOrder(30);
  picker_right->setLocalZOrder(30);
  photo->runAction(eng::moveTo(0.5, {20000, 368}));
  eng::EventDispatcher::get().setEnabled(true);
}

// --- done, close, open again ----------------------------------------------------------------------------------------

void phase3_paint_view::done() {
  eng::Audio::get().play("Tap Button.mp3");
  eng::Audio::get().play("camera click.mp3");
  pulseContainer();
  // Must come before the parking and removeStickers below: a flood layer at the parked place would
  // fall outside the 1024 x 768 target, and removed stickers would be missing from the picture.
  bool saved = renderAndSave();
  auto* room = dynamic_cast<Phase3*>(parent());
  // Zero delay leaves photo_join to the scheduler, so the rest of this function has finished by
  // the time it runs.
  if (saved && room) room->scheduleOnce(&Phase3::photo_join, 0);
  container->setPosition(kParkedPlace);
  flood->setPosition(kParkedPlace);
  for (Palette& p : palettes)
    if (p.layer) p.layer->setPosition(kParkedPlace);
  for (eng::Menu* m : {tool_menus[4], palette_right, palette_left})
    if (m) m->setPosition(kParkedPlace);
  flod_fill_problem = false;
  // Tells reuse() that the tool buttons, arrows and panel are still there and have to be cleared.
  close_work1_done2 = true;
  picture_no = 0;
  flood_fil = false;
  removeStickers();
  // Not saved: the frame keeps what it shows and the room comes back as after a close.
  if (!saved) {
    isPopupopen = false;
    if (room) room->scheduleOnce(&Phase3::phase3_TouchOn, 1.0f);
  }
}

void phase3_paint_view::close_Action() {
  picture_no = 0;
  flod_fill_problem = false;
  auto& cache = eng::TextureCache::get();
  cache.purge();
  cache.removeAll();
  clip_touched = false;
  picker_page = 1;
  flood_fil = false;
  clip_mode = brush_mode = false;
  fill_mode = true;
  photo_shown = false;
  flood->setPosition(kParkedPlace);
  close_work1_done2 = false;
  celebration = ParticleSetup::create();
  addChild(celebration, 1000);
  placeThumbnails(1);
  // The flag is read here and again in emptyBuiltPalettes, so the array may be zeroed only after
  // both.
  if (all_scoll_mange_work[kStickerPalette]) removeStickers();
  emptyBuiltPalettes();
  std::fill(std::begin(all_scoll_mange_work), std::end(all_scoll_mange_work), 0);
  // PhotoSelectParticle sets this to 0 when it builds the tools. If the book is closed before a
  // picture is chosen, the remove functions find null pointers and change nothing.
  if (close_work1_done == 0) {
    removeToolButtons();
    removePaletteArrows();
    panel->setOpacity(0);
  }
  isPopupopen = false;
  rand_texture_work = false;
  rand_color = true;
  if (auto* room = dynamic_cast<Phase3*>(parent())) room->scheduleOnce(&Phase3::phase3_TouchOn, 1.0f);
  TapSound();
  // Parking the book also puts touches out of reach: converted to its space they land far from
  // every thumbnail and sticker.
  setPosition(kParkedPlace);
}

void phase3_paint_view::reuse() {
  flod_fill_problem = false;
  auto& cache = eng::TextureCache::get();
  cache.purge();
  cache.removeAll();
  clip_touched = false;
  flood_fil = false;
  fill_page = picker_page = 1;
  clip_mode = brush_mode = false;
  fill_mode = true;
  photo_shown = false;
  clip_page = brush_page = 1;
  selected_clip_tag = 0;
  pinch_state = 1;
  celebration = ParticleSetup::create();
  addChild(celebration, 1000);
  placeThumbnails(1);
  // Has to precede the reset of next_clip_tag, which is where its loop starts counting down; with
  // 2 already set, the stickers with higher tags would stay on the page.
  removeStickers();
  next_clip_tag = 2;
  emptyBuiltPalettes();
  // PhotoSelectParticle hid both arrows when the last picture was chosen, so they are shown again
  // along with page 1.
  picker_left->setVisible(true);
  picker_right->setVisible(true);
  placePickerArrowsLater();
  // True after done(), which leaves the tools standing; close_Action sets it to false because it
  // has dealt with them itself.
  if (close_work1_done2) {
    removeToolButtons();
    removePaletteArrows();
    panel->setOpacity(0);
  }
  // Keeps the previous picture out of sight while the picker is open; PhotoSelectParticle brings
  // the layer back with the new one.
  flood->setPosition(kParkedPlace);
  flood_fil = false;
}
