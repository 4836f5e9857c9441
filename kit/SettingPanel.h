#pragma once
// The gear menu for a corner of a level scene: the gear folds out home, music, voice and share,
// and on request a previous-level and a next-level button step through four levels (bath tub,
// bedroom, laundry, kitchen). No scene creates it; the player's switches are the title's.
//
// The music and voice buttons keep their own switches (musicBG, musicVocal), separate from the
// title's; the share button saves the running scene to "Image_Save.png" and opens the share
// sheet only when that worked. Nodes of the level scene tagged kHiddenWhileSharing are hidden
// while the picture is taken.
#include "engine/core/types.h"
#include "engine/scene/node.h"
#include "kit/SceneInput.h"

namespace eng {
class Menu;
class MenuImageItem;
class MenuItem;
struct Touch;
}  // namespace eng

class SettingPanel : public eng::Layer {
 public:
  enum Tag { kGear = 1000, kHome, kMusic, kVoice, kShare, kPreviousLevel, kNextLevel };
  static constexpr int kHiddenWhileSharing = 0x5A5E;

  static SettingPanel* create();
  static eng::Scene* scene();
  bool init() override;

  bool onTouchesBegan(eng::Touch& touch);
  void onTouchesMoved(eng::Touch& touch);
  void onTouchesEnded(eng::Touch& touch);

  // direction 0..4: where the buttons fold out (0, 2 down; 1, 4 right; 3 left).
  void setSettingPanel(bool withPrevious, bool withNext, int direction);
  void ActionOnSettingPanel(eng::MenuItem* item);
  void OpenSettingPanel();
  void HideSettingPanel();
  void ShowSettingPanel();
  void EnabledPanel(float dt = 0);
  void DisabledPanel();
  void stopShareMultiClick(float dt = 0);
  void ChangeLabelSelector() {}

  eng::Vec2 touchLocation;
  int direction = 0;
  int offset = 0;
  bool withNext = false, withPrevious = false;
  bool shareGuard = false, nextGuard = false, previousGuard = false;
  int isOpen = 0;
  eng::MenuImageItem* gear = nullptr;
  eng::MenuImageItem* home = nullptr;
  eng::MenuImageItem* music = nullptr;
  eng::MenuImageItem* voice = nullptr;
  eng::MenuImageItem* share = nullptr;
  eng::MenuImageItem* previousLevel = nullptr;
  eng::MenuImageItem* nextLevel = nullptr;
  eng::Menu* menu = nullptr;

 private:
  void press(eng::MenuItem* item);
  void toggleGear();
  void fold(bool withGaps);
  void goHome();
  void toggleMusic();
  void toggleVoice();
  void shareScene();
  void stepLevel(int step);
  eng::MenuImageItem* fourButtons(int i) const;
  SceneInput input;
};
