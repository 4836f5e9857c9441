#pragma once
// Level 2, the aquarium: one scene in five steps. The child brushes the tank glass clean (55
// hidden checkpoints), refills the tank with the pipe (a 0.1 s tick raises the water bar by 1 %
// while the pipe is over the tank), puts up to six decorations into it, chooses up to five fish
// from the two-page panel (each becomes a swimmer that crosses the tank leg after leg), and feeds
// them from the can (a pellet a second; the tick after the tenth ends the level).
//
// The layer is squeezed to X 0.8 about the window centre and every right-hand item sits a
// further `phoneOffset` (120) to the right; touches are converted into layer space, so every hit
// test is in layer coordinates. Both listeners are on from the build; the back key does nothing;
// nothing is stored, every visit starts from a dirty, empty tank.
//
// The step machine `setNewTool` brings in each step's tool; a step ends only through its own end
// event, which sets its done flag, so it ends once. A tool can only be picked up while its own
// step is current and not done.
#include <array>
#include <cstdint>

#include "engine/core/types.h"
#include "engine/scene/node.h"
#include "kit/CheckpointSet.h"
#include "kit/RubSound.h"
#include "kit/SceneInput.h"

namespace eng {
class Sprite;
class RenderTarget;
class ProgressBar;
class ParticleEmitter;
class Menu;
class MenuItem;
class MenuImageItem;
struct Touch;
}  // namespace eng
class ParticleSetup;

// The celebration layer of the running aquarium (set by each build) and the start flag.
extern ParticleSetup* particleAq;
extern bool isViewStart;

class AquariumCleanView : public eng::Layer {
 public:
  // What the finger holds.
  enum Tool { kNothing = 0, kBrush = 1, kPipe = 2, kPanelDecoration = 3, kPanelFish = 4,
              kFoodCan = 5, kTankDecoration = 10 };
  static constexpr int kCheckpoints = 55;
  static constexpr int kDecorations = 6;
  static constexpr int kPanelFishCount = 10;
  static constexpr int kSlots = 5;
  static constexpr int kPellets = 25;

  static eng::Scene* scene();
  static AquariumCleanView* create();
  ~AquariumCleanView() override;
  bool init() override;

  void onKeyReleased(int keyCode);
  bool onTouchesBegan(eng::Touch& touch);
  void onTouchesMoved(eng::Touch& touch);
  void onTouchesEnded(eng::Touch& touch);

  // Members no scene calls.
  void EnableTouch();
  void DisableTouch();
  void EnabledKeyBack();
  void DisableKeyBack();
  void ShowOnShare();
  void HideOnShare();
  void randAppreciation();

  // Timed steps, in the order they happen.
  void checkViewStart(float dt);
  void startingVocal(float dt);
  void setStartTouch(float dt);
  void setNewTool(float dt);
  void touchEndedAction(float dt);
  void setIsSFX(float dt);
  void pipeAction();
  void panelDoneAction(eng::MenuItem* sender);
  void MenuAction(eng::MenuItem* sender);
  void setFishActionCommon(float dt);
  void setFishAction1(float dt);
  void setFishAction2(float dt);
  void setFishAction3(float dt);
  void setFishAction4(float dt);
  void setFishAction5(float dt);
  void foodAction();

  // State a player can tell apart, for tests.
  int aquariumStep() const { return aquariumStep_; }
  int toolInHand() const { return toolInHand_; }
  bool isBusy() const { return busy_; }
  int fishCount() const { return fishCount_; }
  int checkpointsHit() const;
  eng::Rect checkpoint(int i) const { return checkpoints_.box(i); }
  bool brushDone() const { return brushDone_; }
  bool pipeDone() const { return pipeDone_; }
  bool decorationDone() const { return decorationDone_; }
  bool fishDone() const { return fishDone_; }
  bool feedingDone() const { return feedingDone_; }
  float phoneOffset() const { return phoneOffset_; }
  eng::Vec2 touchPoint() const { return touchPoint_; }
  eng::Sprite* swimmer(int slot) const { return swimmers_[slot]; }
  float swimmerSize(int slot) const { return swimmerSizes_[slot]; }
  eng::Sprite* pellet(int n) const { return pellets_[n]; }
  eng::Sprite* decoration(int i) const { return decorations_[i]; }
  eng::Sprite* panelFish(int i) const { return panelFish_[i]; }
  eng::Sprite* fishSlot(int i) const { return slots_[i]; }
  eng::MenuImageItem* doneItem() const { return doneItem_; }
  eng::MenuImageItem* pageDownItem() const { return pageDown_; }
  eng::MenuImageItem* pageUpItem() const { return pageUp_; }
  bool pelletWaiting(int n) const { return pelletFlags_[n]; }
  eng::ProgressBar* waterBar() const { return waterBar_; }
  eng::Sprite* waterSurface() const { return waterSurface_; }
  eng::RenderTarget* dirtLayer() const { return dirt_; }

 private:
  // build
  void buildButtons();
  void buildTools();
  void buildPanel();
  void buildTank();
  void buildHints();

  // touch began
  bool hitNavigation(eng::Vec2 p);
  void pickBrush();
  void pickPipe();
  void pickDecoration(int index);
  void pickPanelFish(int index);
  void pickCan();
  // touch moved
  void strokeBrush(const eng::Touch& touch);
  void dragPipe();
  void dragCan();
  // touch ended
  void dropDecoration();
  void dropTankDecoration();
  void dropFish();
  void touchEnded();
  void putDown();
  // step ends
  void endBrushing();
  void endRefill();
  void endDecorating();
  void endFishChoice(bool byDone);
  void endFeeding();
  void swimLeg(int slot);

  // shared pieces
  void showMenus(bool on);
  void playVoice(const char* file);
  void stopEffect();
  void pulse(eng::Node* node);
  void stepBurst(eng::Vec2 at, float delay = 0);
  bool stepIsOpen(int step, bool done) const { return aquariumStep_ == step && !done; }
  eng::Vec2 decorationHome(int i) const;
  eng::Vec2 fishHome(int i) const;

  SceneInput input_;
  float phoneOffset_ = 0;
  eng::Sprite* background_ = nullptr;
  eng::Vec2 touchPoint_;
  eng::Sprite* level_ = nullptr;
  eng::Sprite* next_ = nullptr;
  eng::Sprite* previous_ = nullptr;
  eng::Sprite* dropZone_ = nullptr;
  eng::Sprite* presentingHand_ = nullptr;
  eng::Sprite* brush_ = nullptr;
  eng::Sprite* pipe_ = nullptr;
  eng::Sprite* can_ = nullptr;
  eng::Vec2 brushHome_, pipeHome_, canHome_;
  int toolInHand_ = kNothing;
  int aquariumStep_ = 0;
  bool brushDone_ = false, pipeDone_ = false, decorationDone_ = false, fishDone_ = false,
       feedingDone_ = false;
  eng::Sprite* panel_ = nullptr;
  std::array<eng::Sprite*, kDecorations> decorations_{};
  int dragIndex_ = 0;
  std::array<eng::Sprite*, kPanelFishCount> panelFish_{};
  std::array<eng::Sprite*, kSlots> slots_{};
  std::array<eng::Sprite*, kSlots> swimmers_{};
  int lastFishNumber_ = 0;
  int swimmerIndex_ = 0;
  eng::MenuImageItem* doneItem_ = nullptr;
  eng::Menu* doneMenu_ = nullptr;
  eng::MenuImageItem* pageUp_ = nullptr;
  eng::MenuImageItem* pageDown_ = nullptr;
  eng::Menu* pageMenu_ = nullptr;
  std::array<eng::Sprite*, 5> tank_{};   // tank layers 1 to 5
  eng::Sprite* waterSurface_ = nullptr;
  eng::ProgressBar* waterBar_ = nullptr;
  eng::RenderTarget* dirt_ = nullptr;
  eng::Sprite* stamp_ = nullptr;
  CheckpointSet checkpoints_;   // 55 plain squares with their hit flags
  eng::ParticleEmitter* bubbles_ = nullptr;
  eng::ParticleEmitter* pipeWater_ = nullptr;
  eng::ParticleEmitter* food_ = nullptr;
  bool foodStarted_ = false, canOverTank_ = false;
  std::array<bool, kPellets> pelletFlags_{};
  std::array<eng::Sprite*, kPellets> pellets_{};
  std::array<float, kSlots> swimmerSizes_{};
  int fishCount_ = 0;
  bool busy_ = false;
  uint32_t effectId_ = 0;
  RubSound brushSound_;   // its throttle is the brush sound flag
  uint32_t voiceId_ = 0;
  eng::Sprite* pointerHand_ = nullptr;
  eng::Sprite* tapHand_ = nullptr;
};
