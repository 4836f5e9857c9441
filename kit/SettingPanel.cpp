/*
 * Builds the gear menu of a level scene and runs what its buttons do. setSettingPanel has to come
 * before a tap, fold or OpenSettingPanel, because these use the buttons without a null check. A
 * tap arrives in ActionOnSettingPanel, which picks the handler by the item's tag. Handlers treat
 * the parent node as the level: they stop its timers or draw it into a picture, and skip that step
 * when there is no parent.
 */
#include "kit/SettingPanel.h"

#include "app/LevelScreen.h"
#include "bridge/demoClass.h"
#include "engine/actions/action.h"
#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/input/input.h"
#include "engine/platform/log.h"
#include "engine/render/render_target.h"
#include "engine/render/texture.h"
#include "engine/scene/transition.h"
#include "engine/ui/menu.h"
#include "kit/RoundFadeTransition.h"
#include "kit/SceneFrame.h"
#include "kit/helpers.h"
#include "levels/bathroom/BathRoom_Object1.h"
#include "levels/bedroom/BedRoom_RoomObject1.h"
#include "levels/kitchen/KitchenView.h"
#include "levels/laundry/Phase3_WashView.h"
#include "state/globals.h"

using namespace eng;

namespace {

// The four levels the panel steps through, by whichLevel.
Scene* levelScene(int level) {
  // stepLevel lets only 1 to 4 through, so the bounds there and the cases here have to change
  // together.
  switch (level) {
    case 1: return BathRoom_Object1::scene();
    case 2: return BedRoom_RoomObject1::scene();
    case 3: return Phase3_WashView::scene();
    case 4: return KitchenView::scene();
    default: return nullptr;
  }
}

void setPicture(MenuImageItem* item, const char* file) { item->setNormalImage(file); }

}  // namespace

SettingPanel* SettingPanel::create() { return makeObject<SettingPanel>(); }

Scene* SettingPanel::scene() { return sceneWith<SettingPanel>(); }

bool SettingPanel::init() {
  if (!Layer::init()) return false;
  // The layer moves 44 left while setSettingPanel adds 88 to right-hand positions, so both sides
  // end 44 further out: a left gear at 60 lands on 16, a right one at width - 60 lands on width -
  // 16.
  if (isIphone5) setPositionX(-44);
  input.installTouch(this);
  return true;
}

bool SettingPanel::onTouchesBegan(Touch& touch) {
  touchLocation = touch.location;
  return true;
}
void SettingPanel::onTouchesMoved(Touch& touch) { touchLocation = touch.location; }
void SettingPanel::onTouchesEnded(Touch& touch) { touchLocation = touch.location; }

// The order is the fold order, nearest the gear first. i must be 0 to 3; the entries are null
// until setSettingPanel has run.
MenuImageItem* SettingPanel::fourButtons(int i) const {
  MenuImageItem* four[] = {home, music, voice, share};
  return four[i];
}

// dir must be 0 to 4 when a level button is asked for, because it indexes the five-entry tables
// below. Each call adds a new menu without removing an earlier one, so call it once per panel.
void SettingPanel::setSettingPanel(bool withPrev, bool withNxt, int dir) {
  direction = dir;
  offset = isIphone5 ? 88 : 0;
  const Size win = Director::get().windowSize();
  // Directions 0, 1 and 4 put the gear in the top left corner, 2 and 3 in the top right.
  const bool left = dir == 0 || dir == 1 || dir == 4;
  const Vec2 corner = left ? Vec2(60, win.height - 55) : Vec2(win.width - 60 + offset, win.height - 55);

  auto make = [this, corner](const char* file, int tag) {
    auto* item = MenuImageItem::create(file, file, [this](MenuItem* i) { ActionOnSettingPanel(i); });
    item->setTag(tag);
    item->setScale(s());
    item->setPosition(corner);
    return item;
  };
  gear = make("Setting_Previous.png", kGear);
  home = make("Setting_Previous.png", kHome);
  music = make("Setting_Previous.png", kMusic);
  voice = make("Setting_Previous.png", kVoice);
  share = make("Setting_Previous.png", kShare);

  const Vec2 g = gear->position();
  const float w = gear->boundingBox().size.width;
  const float W = win.width;
  if (withPrev) {
    previousLevel = make("Setting_Previous.png", kPreviousLevel);
    // Indexed by direction: `both` applies when the two level buttons are shown, `alone` when this
    // is the only one. With the gear at x 60 and 80 wide, direction 0 puts the button at 60 + 80 +
    // 10 = 150.
    const Vec2 both[5] = {{g.x + w + 10, g.y}, {g.x, g.y - w - 10}, {60, g.y}, {60, g.y},
                          {g.x + w + 10, g.y}};
    const Vec2 alone[5] = {{g.x + w + 10, g.y}, {g.x, g.y - w - 10}, {50, g.y}, {50, g.y},
                           {g.x + w, g.y}};
    previousLevel->setPosition(withNxt ? both[dir] : alone[dir]);
  }
  if (withNxt) {
    nextLevel = make("Setting_next-button.png", kNextLevel);
    const Vec2 both[5] = {{W - 50 + offset, g.y}, {W - 50 + offset, g.y - 5}, {g.x - w - 10, g.y - 5},
                          {g.x, g.y - w - 10}, {W - 50 + offset, g.y - 5}};
    const Vec2 alone[5] = {{W - 50 + offset, g.y}, {W - 50 + offset, g.y}, {g.x - w - 10, g.y},
                           {g.x, g.y - w - 10}, {W - 50 + offset, g.y}};
    nextLevel->setPosition(withPrev ? both[dir] : alone[dir]);
  }

  std::vector<MenuItem*> items = {home, music, voice, share, gear};
  if (previousLevel) items.push_back(previousLevel);
  if (nextLevel) items.push_back(nextLevel);
  menu = Menu::createWithItems(items);
  menu->setPosition(0, 0);
  addChild(menu);
  // The switches are globals that outlive the panel, so one already at 0 has to show its off
  // picture from the start.
  if (musicBG == 0) setPicture(music, "Setting_3_2.png");
  if (musicVocal == 0) setPicture(voice, "Setting_4_2.png");

  // The folded buttons lie on the gear's own spot, so they stay disabled until they are folded
  // out.
  DisabledPanel();
  isOpen = 0;
  withPrevious = withPrev;
  withNext = withNxt;
}

void SettingPanel::press(MenuItem* item) {
  // Both scales are absolute, so repeated taps do not shrink the button step by step.
  item->runAction(sequence({scaleTo(0.1, 0.9f * s()), scaleTo(0.1, s())}));
}

void SettingPanel::ActionOnSettingPanel(MenuItem* item) {
  switch (item->tag()) {
    case kGear: toggleGear(); break;
    case kHome: goHome(); break;
    case kMusic: toggleMusic(); break;
    case kVoice: toggleVoice(); break;
    case kShare: shareScene(); break;
    case kPreviousLevel: stepLevel(-1); break;
    case kNextLevel: stepLevel(+1); break;
    default: break;
  }
}

// Moves the four buttons (and, folding right with the previous-level button, that one too) out
// from the gear; the gaps are 10 units from the gear, none when opened without a tap.
void SettingPanel::fold(bool withGaps) {
  isOpen = 1;
  DisabledPanel();
  // The moves take 1 second, so the buttons come alive only when that time is up, or a second
  // later for directions 1, 3 and 4.
  scheduleOnce(&SettingPanel::EnabledPanel, (direction == 0 || direction == 2) ? 1.0f : 2.0f);
  const Vec2 g = gear->position();
  std::vector<MenuImageItem*> moving = {home, music, voice, share};
  if (direction == 4 && previousLevel) moving.push_back(previousLevel);
  const float gap = withGaps ? 10 : 0;
  for (size_t i = 0; i < moving.size(); ++i) {
    const Size size = moving[i]->boundingBox().size;
    // k counts from 1, so the first button clears the gear. With a height of 80 and a gap of 10
    // the four stand 90, 180, 270 and 360 below it.
    const float k = float(i + 1);
    Vec2 target = g;
    switch (direction) {
      case 0: case 2: target = {g.x, g.y - (size.height + gap) * k}; break;
      case 1: target = {g.x + (size.width + gap) * k, g.y}; break;
      case 3: target = {g.x - (size.width + gap) * k, g.y}; break;
      // With the previous-level button five items share the row, so a tap gives them a gap of 5:
      // at a width of 80 they stand 85, 170, 255, 340 and 425 from the gear.
      case 4: target = {g.x + (size.width + (previousLevel ? (withGaps ? 5 : 0) : gap)) * k, g.y}; break;
      default: break;
    }
    moving[i]->runAction(ease(Ease::BackOut, moveTo(1.0, target)));
  }
}

void SettingPanel::toggleGear() {
  press(gear);
  TapSound();
  if (isOpen) {
    isOpen = 0;
    // Without this, closing before the timer fires would enable the buttons again after they have
    // folded in.
    unschedule(&SettingPanel::EnabledPanel);
    DisabledPanel();
    const Vec2 g = gear->position();
    for (int i = 0; i < 4; ++i) fourButtons(i)->runAction(moveTo(1.0, g));
    if (direction == 4 && previousLevel) {
      const float w = gear->boundingBox().size.width;
      previousLevel->runAction(moveTo(1.0, {g.x + w + 10, g.y}));
    }
    return;
  }
  fold(true);
}

void SettingPanel::OpenSettingPanel() {
  home->stopAllActions();
  // A press stopped half-way would leave the button slightly shrunk, so its scale is set back.
  home->setScale(s());
  if (direction >= 0 && direction <= 3) fold(false);
  if (withNext && nextLevel)
    nextLevel->runAction(pulseForever(0.9f, s(), s(), 0.3f));
}

void SettingPanel::goHome() {
  press(home);
  // The level's timers stop first, so none of its timed steps runs during the change of scene. The
  // tap sound comes after stopAll, which would cut it off.
  if (Node* level = parent()) level->unscheduleAll();
  DisabledPanel();
  Audio::get().stopAll();
  TapSound();
  demoClass::ShowFullScreenAd();
  Director::get().replaceScene(FadeTransition::create(0.1, LevelScreen::scene()));
}

void SettingPanel::toggleMusic() {
  press(music);
  if (musicBG == 1) {
    musicBG = 0;
    // Nothing here stops or starts the music; only its volume changes.
    Audio::get().setMusicVolume(0);
    TapSound();
    setPicture(music, "Setting_3_2.png");
  } else {
    musicBG = 1;
    TapSound();
    Audio::get().setMusicVolume(1);
    setPicture(music, "Setting_3_1.png");
  }
}

void SettingPanel::toggleVoice() {
  press(voice);
  if (musicVocal == 1) {
    musicVocal = 0;
    setPicture(voice, "Setting_4_2.png");
    Audio::get().setEffectsVolume(0);
  } else {
    musicVocal = 1;
    setPicture(voice, "Setting_4_1.png");
    Audio::get().setEffectsVolume(1);
    // The tap is played only when switching on, once the volume is back at 1.
    TapSound();
  }
}

void SettingPanel::shareScene() {
  if (shareGuard) return;
  shareGuard = true;
  // The guard is lifted by this timer, not by the end of sharing, so further taps are ignored for
  // 2 seconds.
  scheduleOnce(&SettingPanel::stopShareMultiClick, 2.0f);
  press(share);
  Node* level = parent();
  // Only nodes visible now are collected, so those the level had hidden itself stay hidden
  // afterwards.
  std::vector<Node*> hidden;
  if (level)
    for (Node* n : level->children())
      if (n->tag() == kHiddenWhileSharing && n->isVisible()) hidden.push_back(n);
  HideSettingPanel();
  for (Node* n : hidden) n->setVisible(false);
  TapSound();

  bool saved = false;
  if (level) {
    Size win = Director::get().windowSize();
    // The extra 88 units go to the longer side: 480 by 320 becomes 568 by 320.
    if (isIphone5) (win.width > win.height ? win.width : win.height) += 88;
    RenderTarget* target = RenderTarget::create(int(win.width), int(win.height));
    if (target) {
      target->setPosition(Director::get().windowCentre());
      // The level is drawn at scale 1 and then gets its own scale back, x and y apart because they
      // may differ.
      const float x0 = level->scaleX(), y0 = level->scaleY();
      level->setScale(1);
      target->begin();
      target->visit(level);
      target->end();
      level->setScale(x0, y0);
      saved = target->saveToWritable("Image_Save.png", false);
    }
  }
  ShowSettingPanel();
  for (Node* n : hidden) n->setVisible(true);
  if (saved)
    demoClass::Open_Share_Sheet();
  else
    log("game", LogPriority::Warn, "the share picture \"Image_Save.png\" was not saved");
}

void SettingPanel::stepLevel(int step) {
  // Both guards rise together, so a second tap on either button cannot start another change. They
  // rise after the range check, so a tap on previous at level 1 does not block the next-level
  // button.
  if (nextGuard || previousGuard) return;
  const int level = whichLevel + step;
  if (level < 1 || level > 4) return;
  nextGuard = previousGuard = true;
  whichLevel = level;
  TextureCache::get().removeAll();
  if (Node* scene = parent()) scene->unscheduleAll();
  press(step > 0 ? nextLevel : previousLevel);
  Audio::get().stopAll();
  TapSound();
  DisabledPanel();
  replaceWithIris(levelScene(level), 1.5);
}

void SettingPanel::HideSettingPanel() { if (menu) menu->setVisible(false); }
void SettingPanel::ShowSettingPanel() { if (menu) menu->setVisible(true); }

// Only the four folding buttons are switched here and in DisabledPanel; the gear and the level
// buttons stay live. The null checks allow a call before setSettingPanel.
void SettingPanel::EnabledPanel(float) {
  for (int i = 0; i < 4; ++i) if (fourButtons(i)) fourButtons(i)->setEnabled(true);
}

void SettingPanel::DisabledPanel() {
  for (int i = 0; i < 4; ++i) if (fourButtons(i)) fourButtons(i)->setEnabled(false);
}

void SettingPanel::stopShareMultiClick(float) { shareGuard = false; }
