#pragma once
// The washing scene, first of the laundry chain (level 10). The child sorts thirteen clothes
// from the pile into the baskets (odd numbers into the colour basket, even ones into the white
// basket; a cloth is sorted the moment it meets its basket's marker), then works the machine
// in a fixed order: open the door, drag the colour basket's load onto the ring in the door,
// close the door, start the machine and stop it. The sub-next arrow leads to the drying scene
// at any time and pulses once the wash is done.
//
// The layer is squeezed to X 0.8 about the window centre (the background widened to 1.3);
// touches are read in layer space. A cloth or the load belongs to the finger that took it.
// Only the Level button and the sub-next arrow can be reached (Next and Previous are parked).
#include <array>
#include <cstdint>

#include "engine/core/types.h"
#include "engine/scene/node.h"
#include "kit/DragDrop.h"
#include "kit/SceneInput.h"
#include "levels/laundry/LaundryLevel.h"

namespace eng {
class Sprite;
struct Touch;
}  // namespace eng
class HintAnimation;
class ParticleSetup;

class Phase3_WashView : public eng::Layer {
 public:
  static constexpr int kClothes = 13;

  static eng::Scene* scene();
  static Phase3_WashView* create();
  bool init() override;
  ~Phase3_WashView() override;

  bool onTouchesBegan(eng::Touch& touch);
  void onTouchesMoved(eng::Touch& touch);
  void onTouchesEnded(eng::Touch& touch);
  void onKeyReleased(int keyCode);  // the back key does nothing here

  // Timed steps, in the order they happen.
  void EnableTouch(float dt = 0);
  void EnabledKeyBack(float dt = 0);
  void StartingVocal(float dt = 0);
  void PlayVocal(float dt = 0);
  void stopAppreacation(float dt = 0);
  void setLocalZOrder(float dt = 0);  // the released cloth's z-order becomes its number
  using eng::Node::setLocalZOrder;    // the layer's own z-order setter stays reachable
  void VocalEnable(float dt = 0);
  void WashDone(float dt = 0);
  void LevelDone(float dt = 0);
  void Appreciation();
  void WrogAppreciation();

  // --- state (read by the tests) -------------------------------------------------------------
  SceneInput input;
  laundry::Buttons buttons;
  bool praiseMuted = false;
  HintAnimation* hintLayer = nullptr;
  eng::Sprite* background = nullptr;
  std::array<eng::Sprite*, 6> machinePart{};  // parts 1 to 6 at [0] to [5]
  std::array<eng::Sprite*, 3> decoration{};
  std::array<eng::Sprite*, 4> basket{};        // parts 1 to 4
  std::array<eng::Sprite*, kClothes> cloth{};  // cloth i + 1 at [i]
  std::array<eng::Sprite*, kClothes> clothMarker{};
  eng::Sprite* rightMark = nullptr;
  eng::Sprite* wrongMark = nullptr;
  eng::Sprite* pointerHand = nullptr;
  eng::Sprite* basketLoad = nullptr;
  eng::Sprite* drumLoad = nullptr;
  eng::Sprite* subNextButton = nullptr;
  eng::Vec2 touchPoint;
  std::array<eng::Vec2, kClothes> clothHome{};
  int selectedCloth = 0;
  int stackOffset = 0;
  int sortedCount = 0;
  int machineStep = 0;
  int basketDrag = 0;
  int voiceStep = 0;
  bool wrongVoiceBusy = false;
  std::array<bool, kClothes> placed{};
  uint32_t runSoundId = 0;

 private:
  void buildScenery();
  void buildMachine();
  void buildClothes();
  void showNavigation(bool on);
  bool pressMachine();
  void openDoor();
  void takeLoad();
  void closeDoor();
  void startMachine();
  void stopMachine();
  void pressSubNext();
  bool pickCloth();
  void dragCloth();
  void sortCloth(int n);
  void releaseCloth();
  void dragLoad();
  void dropLoad();
  void glideToDoor();

  DragDrop clothes{this};
};

// The washing scene's celebration layer while the scene lives.
extern ParticleSetup* particalwash;
