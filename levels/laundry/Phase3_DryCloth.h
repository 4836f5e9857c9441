#pragma once
// The drying scene, second of the laundry chain (level 10). The washed clothes wait behind the
// machine's closed door; the child taps the door open and drags seven clothes, one at a time,
// onto their outlines under the line: a cloth hangs from its clip the moment it meets its
// place, swings for the rest of the scene and is praised. The girl at the right plays random
// gestures while the child is idle and turns sad when the child waits too long. The sub-next
// arrow leads to the ironing scene (it pulses once all seven hang), the sub-previous arrow back
// to the washing scene.
//
// The layer is squeezed to X 0.8 about the window centre (background and line widened to 1.3);
// touches are read in layer space. A cloth belongs to the finger that took it. Only the Level
// button and the two arrows can be reached (Next and Previous are parked).
#include <array>

#include "engine/core/types.h"
#include "engine/scene/node.h"
#include "kit/DragDrop.h"
#include "kit/SceneInput.h"
#include "levels/laundry/LaundryLevel.h"

namespace eng {
class SkeletonNode;
class Sprite;
struct Touch;
}  // namespace eng
class HintAnimation;
class ParticleSetup;

class Phase3_DryCloth : public eng::Layer {
 public:
  static constexpr int kClothes = 7;
  static constexpr int kClips = 9;
  static constexpr int kSadAfter = 9;  // idle ticks before the girl turns sad

  static eng::Scene* scene();
  static Phase3_DryCloth* create();
  bool init() override;
  ~Phase3_DryCloth() override;

  bool onTouchesBegan(eng::Touch& touch);
  void onTouchesMoved(eng::Touch& touch);
  void onTouchesEnded(eng::Touch& touch);
  void onKeyReleased(int keyCode);  // the back key does nothing here

  // Timed steps.
  void StartingVocal(float dt = 0);
  void EnableTouch(float dt = 0);
  void EnabledKeyBack(float dt = 0);
  void IdelAnimation(float dt = 0);
  void ForIndication(float dt = 0);
  void clothTouch(float dt = 0);
  void VocalEnable(float dt = 0);
  void LevelDone(float dt = 0);
  void ClothAction();
  void Appreciation();

  // --- state (read by the tests) -------------------------------------------------------------
  SceneInput input;
  laundry::Buttons buttons;
  HintAnimation* hint = nullptr;
  eng::Sprite* background = nullptr;
  std::array<eng::Sprite*, 3> decorations{};
  eng::SkeletonNode* girl = nullptr;
  eng::Sprite* girlShadow = nullptr;
  std::array<eng::Sprite*, 6> machineParts{};
  std::array<eng::Sprite*, kClothes> clothes{};  // cloth k at [k − 1]
  eng::Sprite* rope = nullptr;
  std::array<eng::Sprite*, kClips> clipFronts{};
  std::array<eng::Sprite*, kClips> clipBacks{};
  std::array<eng::Sprite*, kClothes> clothTargets{};
  std::array<eng::Sprite*, kClothes> outlines{};
  eng::Sprite* rightMark = nullptr;
  eng::Sprite* wrongMark = nullptr;
  eng::Sprite* subNextButton = nullptr;
  eng::Sprite* subPreviousButton = nullptr;
  int currentCloth = 0;
  int hungCount = 0;
  int clothesReady = 0;
  int idleTicks = 0;
  bool wrongVoiceBusy = false;
  bool hintsOff = false;
  eng::Vec2 touchPoint;

 private:
  void buildLine();
  void showNavigation(bool on);
  void openDoor();
  void pressArrow(eng::Sprite* arrow, eng::Scene* next);
  bool pickCloth();
  void dragCloth();
  void hangCloth(int k);
  void liftCloth();
  void startPointing(float delay, eng::Vec2 from, int moveSeconds);

  DragDrop pile{this};
};

// The drying scene's celebration layer while the scene lives.
extern ParticleSetup* particalDry;
