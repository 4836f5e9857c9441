#pragma once
// The swimming pool, level 9. Six tools wait on the panel at the left edge, two per stage: the
// laundry picker (four dirty towels into the basket) and the garbage picker (five pieces of
// trash into the bin), then the net (three leaves out of the water) and the trimmer (four
// overgrown branches), last the sponge (three algae patches on the pool's edge) and the mop
// (three dirt patches on the paving). While a tool is held, pulsing marks of the indicator layer
// stand on its remaining targets; the pickers, the net and the trimmer work by meeting those
// marks, the sponge and the mop by meeting the targets themselves. Each finished target bursts
// and, at random, is praised; each tool says its prompt the first time it is taken. When all
// six are finished the level burst plays and the Level button pulses; the scene never moves on
// by itself. The Level button and the back key lead to the level screen (advertisement, 0.1 s
// fade); Next and Previous stay parked.
//
// The layer is squeezed to X 0.8 about the window centre; touches are read in layer space, and
// the kit layers (indicators, bursts) hang on it, so their boxes compare with the layer's.
// A tool belongs to the finger that took it. The build, the panel, taking and releasing, the
// stages and the navigation live in this class's main file; what each tool does while it is
// dragged is in pool_tools.cpp.
#include <array>
#include <cstdint>

#include "engine/core/types.h"
#include "engine/scene/node.h"
#include "kit/SceneInput.h"

namespace eng {
class Menu;
class MenuImageItem;
class MenuItem;
class Sprite;
struct Touch;
}  // namespace eng
class ParticleCommon;
class ParticleSetup;

// The indicator layer of the pool scene running now; every build sets it.
extern ParticleCommon* SwimParticle;

class Swiming_Pool_Clening_View_part_2 : public eng::Layer {
 public:
  // Tool numbers, as `selectedTool` holds them.
  enum Tool { kNone = 0, kLaundryPicker = 1, kGarbagePicker, kNet, kTrimmer, kSponge, kMop };
  static constexpr int kTools = 6;
  static constexpr int kTowels = 4, kTrash = 5, kLeaves = 3, kBranches = 4, kAlgae = 3, kDirt = 3;
  // Icon opacities: idle on the panel, in hand, finished. A later stage's icon has scale 0.
  static constexpr uint8_t kIconIdle = 255, kIconInHand = 0, kIconFinished = 150;

  static eng::Scene* scene();
  static Swiming_Pool_Clening_View_part_2* create();
  bool init() override;

  bool onTouchesBegan(eng::Touch& touch);
  void onTouchesMoved(eng::Touch& touch);
  void onTouchesEnded(eng::Touch& touch);
  void onKeyReleased(int keyCode);
  void EnableTouch(float dt = 0);
  void EnabledKeyBack(float dt = 0);

  // Praise, stages and the lock of a take.
  void AllApriciation();
  void FirstTwoDone(float dt = 0);
  void SeconTwooDone(float dt = 0);
  void ComplateLevel(float dt = 0);
  void MultiTooltouchManage(float dt = 0);

  // The parked Next and Previous items.
  void level_redirect(eng::MenuItem* sender);
  void NextScene(float dt = 0);
  void PreviousScene(float dt = 0);

  // The tools' follow-ups (pool_tools.cpp).
  void DustBeenCom(float dt = 0);
  void GarDuatCom(float dt = 0);
  void LeavesEffect(float dt = 0);
  void TouchOn(float dt = 0);
  void Complate_Leave(float dt = 0);
  void Change_NetTex(float dt = 0);
  void TrimerEffect(float dt = 0);
  void TrimerTouchManage(float dt = 0);

  // --- read by tests ------------------------------------------------------------------------
  const SceneInput& sceneInput() const { return input; }
  eng::Sprite* icon(int tool) const { return toolIcons[tool - 1]; }
  eng::Sprite* heldTool(int tool) const;
  eng::Sprite* tipMarker(int tool) const { return tipMarkers[tool - 1]; }
  eng::Sprite* levelButtonSprite() const { return levelButton; }
  eng::Menu* navigation() const { return navigationMenu; }
  eng::Node* basket() const { return basketLayer; }
  eng::Node* bin() const { return binLayer; }
  eng::Node* leafPile() const { return leavesLayer; }
  eng::Sprite* towel(int k) const { return towels[k - 1]; }
  eng::Sprite* trash(int k) const { return trashItems[k - 1]; }
  eng::Sprite* leaf(int k) const { return leaves[k - 1]; }
  eng::Sprite* branch(int k) const { return branches[k - 1]; }
  eng::Sprite* algaePatch(int k) const { return algae[k - 1]; }
  eng::Sprite* dirtPatch(int k) const { return dirtPatches[k - 1]; }
  eng::Sprite* cleanSponge() const { return sponge; }
  eng::Sprite* usedSponge() const { return dirtySponge; }
  eng::Vec2 towelSpot(int k) const { return towelSpots[k - 1]; }
  eng::Vec2 trashSpot(int k) const { return trashSpots[k - 1]; }
  eng::Vec2 leafSpot(int k) const { return leafSpots[k - 1]; }
  eng::Vec2 branchSpot(int k) const { return branchSpots[k - 1]; }
  eng::Vec2 algaeSpot(int k) const { return algaeSpots[k - 1]; }
  eng::Vec2 dirtSpot(int k) const { return dirtSpots[k - 1]; }
  int selected() const { return selectedTool; }
  bool holdsTool() const { return toolInHand; }
  bool pickLocked() const { return pickLock; }
  int finished() const { return finishedTools; }
  bool trimmerWaitsAtBranch() const { return trimmerAtBranch; }
  int towelCount() const { return towelsDelivered; }
  int trashCount() const { return trashDelivered; }
  int leafCount() const { return leavesCollected; }
  int branchCount() const { return branchesCut; }
  int algaeCount() const { return algaeCleaned; }
  int dirtCount() const { return dirtCleared; }
  uint32_t scrubSound() const { return scrubSoundId; }
  uint32_t mopSound() const { return mopSoundId; }

 private:
  // Build steps, in order.
  void addScenery();
  void addButterflies();
  void addPool();
  void addPanel();
  void addTargets();
  void addDeliveries();
  void addHeldTools();
  void addNavigation();

  // Touches.
  bool takeTool();
  void releaseTool();
  void showIndicators(int tool);
  // A tool leaves the finger back to its return point and fades out, its icon fading to
  // `iconOpacity` after the same wait.
  void sendHome(int tool, float seconds, uint8_t iconOpacity);
  // What every tool's end does: the buttons back, finishedTools one up and the stage call-back
  // scheduled at its mark.
  void finishTool(int tool, float seconds);
  void toolLeavesHand();

  // Tool work (pool_tools.cpp).
  void movePicker(bool laundry);
  void moveNet();
  void moveTrimmer();
  void moveSponge();
  void moveMop();
  void praiseWhenEven();
  void praiseWhenOdd();
  void stepBurst(eng::Vec2 at, float delay);

  SceneInput input;
  eng::Vec2 touchLocation;
  eng::Sprite* levelButton = nullptr;
  eng::MenuImageItem* nextButton = nullptr;
  eng::MenuImageItem* previousButton = nullptr;
  eng::Menu* navigationMenu = nullptr;
  ParticleSetup* celebrationLayer = nullptr;
  eng::Layer* backgroundLayer = nullptr;
  eng::Sprite* background = nullptr;
  eng::Layer* basketLayer = nullptr;
  eng::Layer* binLayer = nullptr;
  eng::Layer* leavesLayer = nullptr;

  std::array<eng::Sprite*, kTools> toolIcons{};
  eng::Sprite* laundryPicker = nullptr;
  eng::Sprite* garbagePicker = nullptr;
  eng::Sprite* net = nullptr;
  eng::Sprite* trimmer = nullptr;
  eng::Sprite* sponge = nullptr;
  eng::Sprite* dirtySponge = nullptr;
  eng::Sprite* mop = nullptr;
  std::array<eng::Sprite*, kTools> tipMarkers{};
  eng::Sprite* basketTarget = nullptr;
  eng::Sprite* binTarget = nullptr;

  std::array<eng::Sprite*, kTowels> towels{};
  std::array<eng::Sprite*, kTrash> trashItems{};
  std::array<eng::Sprite*, kLeaves> leaves{};
  std::array<eng::Sprite*, kBranches> branches{};
  std::array<eng::Sprite*, kAlgae> algae{};
  std::array<eng::Sprite*, kDirt> dirtPatches{};
  std::array<eng::Vec2, kTowels> towelSpots{};
  std::array<eng::Vec2, kTrash> trashSpots{};
  std::array<eng::Vec2, kLeaves> leafSpots{};
  std::array<eng::Vec2, kBranches> branchSpots{};
  std::array<eng::Vec2, kAlgae> algaeSpots{};
  std::array<eng::Vec2, kDirt> dirtSpots{};
  std::array<eng::Sprite*, kTowels> basketTowels{};
  std::array<eng::Sprite*, kTrash> binTrash{};
  std::array<eng::Sprite*, kLeaves> pileLeaves{};
  std::array<eng::Sprite*, kBranches> trimmerBranches{};
  eng::Sprite* trimmerUpperBlade = nullptr;
  eng::Sprite* sweeper = nullptr;

  int selectedTool = kNone;
  bool toolInHand = false;
  bool pickLock = false;
  int finishedTools = 0;
  std::array<bool, kTools> promptPlayed{};
  bool carryingTowel = false;
  bool towelDropLock = false;
  int carriedTowel = -1;
  int towelsDelivered = 0;
  bool carryingTrash = false;
  bool trashDropLock = false;
  int carriedTrash = -1;
  int trashDelivered = 0;
  int currentLeaf = -1;
  int leavesCollected = 0;
  int currentBranch = -1;
  int branchesCut = 0;
  bool trimmerAtBranch = false;
  int algaeCleaned = 0;
  int dirtCleared = 0;
  uint32_t scrubSoundId = 0;
  uint32_t mopSoundId = 0;
};
