#pragma once
// The bath tub, first scene of level 3 and the level's entry. The girl at the right holds a
// sponge on her bone "21"; the child (1) drags the gel bottle onto the sponge, (2) takes the
// sponge from her hand and scrubs the first dirt layer off the tub, (3) rinses the second dirt
// layer off with the shower. Then the level burst plays and the sub-next arrow pulses; it leads
// to the wash basin (and works from the start).
//
// The layer is squeezed to X 0.8 about the window centre, so the edge buttons sit at negative x
// and beyond 1024 in layer space; touches are converted into the layer's own space.
#include <cstdint>

#include "engine/core/types.h"
#include "engine/scene/node.h"
#include "kit/CheckpointSet.h"
#include "kit/SceneInput.h"
#include "levels/bathroom/BathroomNavigation.h"
#include "levels/bathroom/ScrubAndRinse.h"

namespace eng {
class Sprite;
class SkeletonNode;
class RenderTarget;
class ParticleEmitter;
class MenuImageItem;
class Menu;
struct Touch;
}  // namespace eng
class SkeletonSprite;
class HintAnimation;
class ParticleSetup;

// The bath tub's celebration layer, set again by every build of the scene.
extern ParticleSetup* particalBathObj1;

class BathRoom_Object1 : public eng::Layer {
 public:
  static eng::Scene* scene();
  static BathRoom_Object1* create();
  bool init() override;
  ~BathRoom_Object1() override;

  void onKeyReleased(int keyCode);
  bool onTouchesBegan(eng::Touch& touch);
  void onTouchesMoved(eng::Touch& touch);
  void onTouchesEnded(eng::Touch& touch);

  // Listener switches.
  void EnableTouch(float dt = 0);
  void DisableTouch(float dt = 0);
  void EnabledKeyBack(float dt = 0);
  void DisableKeyBack(float dt = 0);

  // Timed steps, in the order they happen.
  void StartVocal(float dt = 0);
  void soapProcessStep1(float dt = 0);
  void soapProcessStep2(float dt = 0);
  void soapProcessStep3(float dt = 0);
  void idelAnimation(float dt = 0);
  void HintAnimations(float dt = 0);
  void ZoomInOutEffect(float dt = 0);
  void ShampooProcess();
  void SponchDone();
  void ShaworStart(float dt = 0);
  void ShaworDone();
  void EndActions(float dt = 0);
  void setIsSFX(float dt = 0);
  void Next_Action();
  void ShowOnShare();
  void HideOnShare();

  // What tests read.
  int currentStep() const { return step; }
  const CheckpointSet& checkpointSet() const { return checkpoints; }
  eng::SkeletonNode* girlNode() const { return girl; }
  SkeletonSprite* girlHandSprite() const { return girlHand; }
  eng::Sprite* handSpriteSponge() const { return handSponge; }
  eng::RenderTarget* spongeDirtLayer() const { return spongeDirt; }
  eng::RenderTarget* showerDirtLayer() const { return showerDirt; }
  eng::KeyListener* keyListenerObject() const { return input.key; }
  eng::SingleTouchListener* touchListenerObject() const { return input.touch; }
  const ScrubAndRinse& washSteps() const { return wash; }
  bool bottleHeld() const { return bottleDragging; }

 private:
  eng::Vec2 toLayer(eng::Vec2 designPoint) const;
  void showButtons(bool on);
  void pressButton(eng::Sprite* button, void (*move)());

  bool pickBottle();
  void dragBottle();
  void releaseBottle();
  void setUpWash();
  void girlCheers();

  SceneInput input;
  uint32_t voiceId = 0;
  eng::Sprite* woodenStand = nullptr;
  eng::Sprite* background = nullptr;
  eng::Sprite* layers[7] = {};
  eng::SkeletonNode* girl = nullptr;
  SkeletonSprite* girlHand = nullptr;
  eng::Sprite* handSponge = nullptr;
  eng::Sprite* girlShadow = nullptr;
  eng::ParticleEmitter* showerParticle = nullptr;
  ParkedButtons buttons;   // Level, and Next and Previous parked for good
  eng::Sprite* gelBottle = nullptr;
  bool bottleDragging = false;
  eng::Sprite* spongePickBox = nullptr;
  eng::Sprite* foamSponge = nullptr;
  eng::Sprite* gelDrop = nullptr;
  eng::Sprite* handGel = nullptr;
  eng::Sprite* gelDropBox = nullptr;
  eng::RenderTarget* spongeDirt = nullptr;
  eng::RenderTarget* showerDirt = nullptr;
  eng::Sprite* spongeStamp = nullptr;
  eng::Sprite* waterStamp = nullptr;
  CheckpointSet checkpoints;        // the 88 sprites and their hit flags, shared by both steps
  ScrubAndRinse wash;               // the sponge and the shower steps
  eng::Sprite* shower = nullptr;
  eng::Sprite* dropIndicator = nullptr;
  eng::Sprite* rubIndicator = nullptr;
  eng::Vec2 touchPoint;
  int step = 0;
  int soapLoopStarted = 0;
  int washVoicePlayed = 0;
  eng::MenuImageItem* subNextItem = nullptr;
  eng::Menu* subNextMenu = nullptr;
  HintAnimation* hint = nullptr;
};
