#pragma once
// The wash basin, second scene of the bathroom chain. The child (1) takes the sponge and scrubs
// the first dirt layer off the basin, (2) rinses the second one off with the shower; then the
// level burst plays and the sub-next arrow pulses (on to the toilet). The sub-previous arrow
// leads back to the bath tub. Both arrows work from the start.
//
// Like the bath tub, the layer is squeezed to X 0.8 about the window centre; unlike it, the
// build leaves the texture cache alone.
#include <cstdint>

#include "engine/core/types.h"
#include "engine/scene/node.h"
#include "kit/CheckpointSet.h"
#include "kit/SceneInput.h"
#include "levels/bathroom/BathroomNavigation.h"
#include "levels/bathroom/ScrubAndRinse.h"

namespace eng {
class Sprite;
class RenderTarget;
class ParticleEmitter;
class MenuImageItem;
class Menu;
struct Touch;
}  // namespace eng
class HintAnimation;
class ParticleSetup;

// The basin's celebration layer, set again by every build of the scene.
extern ParticleSetup* particalBathObj2;

class BathRoom_Object2 : public eng::Layer {
 public:
  static eng::Scene* scene();
  static BathRoom_Object2* create();
  bool init() override;
  ~BathRoom_Object2() override;

  void onKeyReleased(int keyCode);
  bool onTouchesBegan(eng::Touch& touch);
  void onTouchesMoved(eng::Touch& touch);
  void onTouchesEnded(eng::Touch& touch);

  void EnableTouch(float dt = 0);
  void DisableTouch(float dt = 0);
  void EnabledKeyBack(float dt = 0);
  void DisableKeyBack(float dt = 0);

  // Timed steps, in the order they happen.
  void SponchStart(float dt = 0);
  void StartVocal(float dt = 0);
  void HintAnimations(float dt = 0);
  void ZoomInOutEffect(float dt = 0);
  void MiddleVocal(float dt = 0);
  void SponchDone();
  void ShaworStart(float dt = 0);
  void ShaworDone();
  void EndActions(float dt = 0);
  void setIsSFX(float dt = 0);
  void Previous_Action();
  void Next_Action();
  void ShowOnShare();
  void HideOnShare();

  int currentStep() const { return step; }
  const CheckpointSet& checkpointSet() const { return checkpoints; }
  eng::SingleTouchListener* touchListenerObject() const { return input.touch; }
  eng::KeyListener* keyListenerObject() const { return input.key; }
  const ScrubAndRinse& washSteps() const { return wash; }

 private:
  eng::Vec2 toLayer(eng::Vec2 designPoint) const;
  void showButtons(bool on);
  void chainArrowPressed(eng::MenuImageItem* arrow);

  void setUpWash();

  SceneInput input;
  uint32_t voiceId = 0;
  eng::Sprite* woodenStand = nullptr;
  eng::Sprite* background = nullptr;
  eng::Sprite* layers[10] = {};
  eng::Sprite* sponge = nullptr;
  eng::ParticleEmitter* showerParticle = nullptr;
  eng::Sprite* shower = nullptr;
  eng::RenderTarget* spongeDirt = nullptr;
  eng::RenderTarget* showerDirt = nullptr;
  eng::Sprite* spongeStamp = nullptr;
  eng::Sprite* waterStamp = nullptr;
  CheckpointSet checkpoints;        // the 76 sprites and their hit flags, shared by both steps
  ScrubAndRinse wash;               // the sponge and the shower steps
  eng::Sprite* rubIndicator = nullptr;
  eng::Vec2 touchPoint;
  int step = 0;
  int scrubVoicePlayed = 0;
  ParkedButtons buttons;   // Level, and Next and Previous parked for good
  eng::MenuImageItem* subNextItem = nullptr;
  eng::MenuImageItem* subPreviousItem = nullptr;
  eng::Menu* subNextMenu = nullptr;
  eng::Menu* subPreviousMenu = nullptr;
  HintAnimation* hint = nullptr;
};
