#pragma once
// The ironing scene, last of the laundry chain (level 10). Five creased clothes come in from
// the left one after another; for each the child takes the iron from the bottom right and
// strokes it over the cloth. The creases are a copy of the cloth and its crease drawn into the
// dirt layer, erased under the iron; hidden checkpoints measure the stroke, and at 48 of the 50
// the cloth is done, wiggles and leaves, and the next slides in. After the fifth the Level
// button pulses. The sub-previous arrow leads back to the drying scene.
//
// The layer is not squeezed: the buttons and the arrow are narrowed to X 0.8 one by one, so
// touch points are screen points. The iron belongs to the finger that took it, for one stroke.
#include <cstdint>

#include "engine/core/types.h"
#include "engine/scene/node.h"
#include "kit/CheckpointSet.h"
#include "kit/SceneInput.h"
#include "levels/laundry/LaundryLevel.h"

namespace eng {
class ParticleEmitter;
class RenderTarget;
class Sprite;
struct Touch;
}  // namespace eng
class ParticleSetup;

class Phase3_IronView : public eng::Layer {
 public:
  static constexpr int kClothes = 5;
  static constexpr int kCheckpoints = 50;
  static constexpr int kIronedNeeded = 48;

  static eng::Scene* scene();
  static Phase3_IronView* create();
  bool init() override;
  ~Phase3_IronView() override;

  bool onTouchesBegan(eng::Touch& touch);
  void onTouchesMoved(eng::Touch& touch);
  void onTouchesEnded(eng::Touch& touch);
  void onKeyReleased(int keyCode);  // the back key does nothing here

  // Timed steps, in the order they happen.
  void StartingVocal(float dt = 0);
  void ClothAction(float dt = 0);
  void ClothVisit(float dt = 0);
  void EnableTouch(float dt = 0);
  void EnabledKeyBack(float dt = 0);
  void IronSFX(float dt = 0);
  void IronDoneAction();
  void Appreciation();
  void Leveldone(float dt = 0);

  // The checkpoints' design points, in order.
  static const eng::Vec2* checkpointPoints();

  // --- state (read by the tests) -------------------------------------------------------------
  SceneInput input;
  laundry::Buttons buttons;
  eng::Sprite* background = nullptr;
  eng::Sprite* cloth[kClothes] = {};
  eng::Sprite* crease[kClothes] = {};
  eng::Sprite* iron = nullptr;
  CheckpointSet checkpoints;
  int ironedCount = 0;
  eng::Sprite* pointerHand = nullptr;
  eng::Sprite* rightMark = nullptr;
  eng::Sprite* subPreviousButton = nullptr;
  eng::Sprite* rubHint = nullptr;
  eng::ParticleEmitter* steam = nullptr;
  eng::RenderTarget* dirtLayer = nullptr;
  eng::Sprite* eraserStamp = nullptr;
  int ironingState = 0;
  int clothFinished = 0;
  int clothIndex = 0;
  bool allIroned = false;
  bool ironSoundBusy = false;
  uint32_t ironSoundId = 0;
  eng::Vec2 touchPoint;

 private:
  void showNavigation(bool on);
  void grabIron();
  void pressSubPrevious();
  void ironStroke(eng::Touch& touch);
  void clothDone();
  void breathe();
  eng::Sprite* currentCloth() const { return cloth[clothIndex - 1]; }
};

// The ironing scene's celebration layer while the scene lives.
extern ParticleSetup* particalIron;
