#pragma once
// Level 1, the dish washing between the kitchen's two views. Seven vessels are washed one after
// the other, each in two halves: scrubbed with the sponge until every checkpoint of its group is
// met (the dirt lies in a dirt layer the eraser stamp wipes away), then rinsed under the shower
// until its foam has faded. One number, the wash step (1..14), says which vessel and which half
// is current: 2k − 1 scrubs vessel k, 2k rinses it. The scene never moves on by itself: when the
// seventh vessel is rinsed its sub-next arrow pulses.
//
// The layer is squeezed to X 0.8 about the window centre, so the edge buttons sit at
// 50 − 2.9·I5_Width and 980 + 2.9·I5_Width in layer space and land on screen.
#include <array>
#include <cstdint>

#include "engine/core/types.h"
#include "engine/scene/node.h"
#include "kit/CheckpointSet.h"
#include "kit/RubSound.h"
#include "kit/SceneInput.h"

namespace eng {
class Menu;
class MenuImageItem;
class ParticleEmitter;
class RenderTarget;
class Sprite;
struct Touch;
}  // namespace eng
class HintAnimation;
class ParticleSetup;

class DishWashView : public eng::Layer {
 public:
  static constexpr int kVessels = 7;   // pan, jug, bowel, bowl2, plate1, plate2, spoon

  static eng::Scene* scene();
  static DishWashView* create();
  bool init() override;
  ~DishWashView() override;

  // --- input ----------------------------------------------------------------------------------
  bool onTouchesBegan(eng::Touch& touch);
  void onTouchesMoved(eng::Touch& touch);
  void onTouchesEnded(eng::Touch& touch);
  void onKeyReleased(int keyCode);           // the back key does nothing here
  void EnableTouch(float = 0);
  void EnabledKeyBack(float = 0);
  void DisableTouch();
  void DisableKeyBack();

  // --- navigation -------------------------------------------------------------------------------
  void Previous_Action();                    // back to the kitchen's first view
  void Next_Action();                        // on to the kitchen's second view
  void HideShow_Button(bool show);
  void ShowOnShare();
  void HideOnShare();

  // --- the wash step ------------------------------------------------------------------------------
  void setIndication(float = 0);
  void setHandAction(float = 0);
  void setStartingVocal(float = 0);
  void setShowerEnable();
  void setObjectEnable(float = 0);
  void setLevelComp(float = 0);
  void setHandObjects();
  void setTextureAll(float = 0);
  void setShower();                          // one rinse tick
  void setIsSFX(float = 0);
  void clearRenderTexture();

  // --- state (read by the tests) ----------------------------------------------------------------
  SceneInput input;
  eng::Sprite* levelButton = nullptr;
  eng::Sprite* nextButton = nullptr;
  eng::Sprite* previousButton = nullptr;
  HintAnimation* hintLayer = nullptr;
  eng::MenuImageItem* subNextItem = nullptr;
  eng::MenuImageItem* subPreviousItem = nullptr;
  eng::Menu* subNextMenu = nullptr;
  eng::Menu* subPreviousMenu = nullptr;
  eng::ParticleEmitter* snowParticle = nullptr;
  int32_t washStep = 0;
  bool spongeHeld = false;
  RubSound rubSound;                         // "sponge.mp3", reopened 2.0 s after it starts
  uint32_t showerSoundId = 0;
  bool spongeVoicePlayed = false;
  bool showerVoicePlayed = false;
  eng::Sprite* background = nullptr;
  eng::Sprite* leftHand = nullptr;
  eng::Sprite* rightHand = nullptr;
  eng::RenderTarget* dirtLayer = nullptr;
  eng::Sprite* eraserStamp = nullptr;
  std::array<CheckpointSet, kVessels> checkpoints;   // one group per vessel
  eng::Sprite* sponge = nullptr;
  std::array<eng::Sprite*, kVessels> waitingCopy{};  // beside the sink (none for the pan)
  std::array<eng::Sprite*, kVessels> waitingDust{};
  std::array<eng::Sprite*, kVessels> workingCopy{};  // in the sink
  std::array<eng::Sprite*, kVessels> workingDust{};
  std::array<eng::Sprite*, kVessels> foam{};
  std::array<bool, kVessels> scrubbed{};
  std::array<bool, kVessels> scrubbing{};
  eng::Vec2 touchPoint;
  bool showerHeld = false;
  bool rinseDone = false;
  eng::Sprite* shower = nullptr;
  eng::Sprite* showerHitBox = nullptr;
  eng::ParticleEmitter* showerParticle = nullptr;

 private:
  void buildButtons();
  void buildTools();
  void buildWaitingCopies();
  bool pressLevel();
  bool pressNext();
  void leave(bool toSecondView);
  bool pickSponge();
  bool pickShower();
  void scrubStroke(eng::Touch& touch);
  void scrubDone(int k);
  void rinseStroke();
  void finishRinse(int k);
  void showNavigation(bool show);
  void placeWorking(int k);
  int currentVessel() const;                 // k − 1 for wash steps 2k − 1 and 2k
};

// The dish washing's celebration layer while the scene lives.
extern ParticleSetup* objPartEvt;
