#pragma once
// Level 1, the kitchen. One class, two views, chosen by isDishWash at the build:
// - the first view: nine dirty vessels are dragged into the sink (a vessel drops the moment it
//   meets the pulsing sink marker, without waiting for the finger to lift);
// - the second view, after the dish washing: the towel is taken from the girl's hand and the
//   counter and the table are wiped (two dirt layers, one eraser stamp, 47 checkpoints).
// The girl reacts throughout and turns sad when the child stays idle (the idle machine).
//
// The layer is not squeezed: the Level, Next and Previous sprites, the arrows and the girl are
// narrowed to X 0.8 (0.48) one by one, so touch points are screen points. The scene never moves
// on by itself; the sub-next arrow (first view) or the Level button (second view) pulses.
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
class SkeletonNode;
class Sprite;
struct Touch;
}  // namespace eng
class HintAnimation;
class ParticleSetup;
class SkeletonSprite;

class KitchenView : public eng::Layer {
 public:
  static constexpr int kVessels = 9;

  static eng::Scene* scene();
  static KitchenView* create();
  bool init() override;
  ~KitchenView() override;

  // --- input ----------------------------------------------------------------------------------
  bool onTouchesBegan(eng::Touch& touch);
  void onTouchesMoved(eng::Touch& touch);
  void onTouchesEnded(eng::Touch& touch);
  void onKeyReleased(int keyCode);           // the back key does nothing here
  void EnableTouch(float = 0);
  void EnabledKeyBack(float = 0);
  void DisableTouch();
  void DisableKeyBack();

  // --- frame of both views ----------------------------------------------------------------------
  void Next_Action();                        // sub-next arrow: to the dish washing
  void Previous_Action();                    // sub-previous arrow: to the dish washing
  void HideShow_Button(bool show);           // acts only while kitchenLevelNo is 1
  void setCharacterAnimation();
  void Call_Animation(float = 0);            // one tick of the girl's idle machine
  void setCharAnimEnable(bool on) { charAnimEnable = on; }
  void ShowOnShare();
  void HideOnShare();

  // --- first view: vessels into the sink ------------------------------------------------------
  void setStartingVocalView1(float = 0);
  void setObjectEnable(float = 0);
  void setHandIndication();
  void RandomEffect(float = 0);
  void StopEffect();
  void KitchenviewComplete();

  // --- second view: counter and table ---------------------------------------------------------
  void setTextureStand();
  void setTextureTable();
  void setIndicationView2(float = 0);
  void setStartingVocalView2(float = 0);
  void setTowelEnable(float = 0);
  void setIsSFX(float = 0);
  void DishViewComplete(float = 0);
  void clearRenderTextureStand();
  void clearRederTextureTable();

  // --- state (read by the tests) ----------------------------------------------------------------
  SceneInput input;
  eng::ParticleEmitter* completeParticle = nullptr;
  eng::Sprite* levelButton = nullptr;
  eng::Sprite* nextButton = nullptr;
  eng::Sprite* previousButton = nullptr;
  eng::ParticleEmitter* snowParticle = nullptr;
  HintAnimation* hintLayer = nullptr;
  eng::MenuImageItem* subNextItem = nullptr;
  eng::MenuImageItem* subPreviousItem = nullptr;
  eng::Menu* subNextMenu = nullptr;
  eng::Menu* subPreviousMenu = nullptr;
  eng::Sprite* standRubIndication = nullptr;
  eng::Sprite* tableRubIndication = nullptr;
  bool charAnimEnable = false;
  int32_t idleTicks = 0;
  RubSound rubSound;                         // "towel RUB.mp3", reopened 0.8 s after it starts
  bool objectEnable = false;
  bool wipeVoicePlayed = false;
  std::array<bool, kVessels> vesselPicked{};
  std::array<bool, kVessels> vesselPlaced{};
  bool vesselsDone = false;
  bool towelHeld = false;
  bool wipingDone = false;
  bool tableClean = false;
  bool standClean = false;
  eng::ParticleEmitter* sparkleParticle = nullptr;
  eng::SkeletonNode* girl = nullptr;
  SkeletonSprite* towelBoneSprite = nullptr;
  bool towelEnable = false;
  eng::Sprite* rightMark = nullptr;
  CheckpointSet standPoints;                 // checkpoints 1..28, on the counter
  CheckpointSet tablePoints;                 // checkpoints 29..47, on the table
  eng::RenderTarget* tableDirtLayer = nullptr;
  eng::RenderTarget* standDirtLayer = nullptr;
  eng::Sprite* eraserStamp = nullptr;
  eng::Sprite* background = nullptr;
  eng::Sprite* stove = nullptr;
  eng::Sprite* dishWasher = nullptr;
  eng::Sprite* window = nullptr;
  eng::Sprite* glass = nullptr;
  eng::Sprite* table = nullptr;
  // dish2, palte, plate2, dish1, jug, spoon1, spoon2, spoon3, pan: the order of every scan.
  std::array<eng::Sprite*, kVessels> vessels{};
  eng::Sprite* sinkMarker = nullptr;
  eng::Sprite* tableDust = nullptr;
  eng::Sprite* standDust = nullptr;
  eng::Sprite* dragTowel = nullptr;
  eng::Sprite* handTowel = nullptr;
  eng::Vec2 touchPoint;

 private:
  void buildButtons();
  void buildScenery();
  void buildFirstView();
  void buildSecondView();
  bool pressLevel();
  bool pressNext();
  bool pickVessel();
  void dragVessel(int i);
  void dropVessel(int i);
  void releaseVessel(int i);
  void finishVessels();
  bool pickTowel(eng::Vec2 worldPoint);
  void strokeTowel(eng::Touch& touch);
  void putTowelBack();
  void finishWiping();
  void showButtons(bool show);
};

// The kitchen's celebration layer while the kitchen scene lives.
extern ParticleSetup* objPartphase4_1;
