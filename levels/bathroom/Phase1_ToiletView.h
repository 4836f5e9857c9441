#pragma once
// The toilet, third scene of the bathroom chain. A bottle of cleaning liquid slides in and the
// child drags it over the bowl, which pours the liquid (the cover layer is erased and the liquid
// shows); then a brush slides in and the child scrubs until dust and liquid are gone. The
// sub-previous arrow leads back to the wash basin, the sub-next arrow on to the floor.
//
// The layer is not squeezed: the buttons stand at fixed points and each is scaled to X 0.8.
#include <cstdint>

#include "engine/core/types.h"
#include "engine/scene/node.h"
#include "kit/CheckpointSet.h"
#include "kit/RubSound.h"
#include "kit/SceneInput.h"
#include "levels/bathroom/BathroomNavigation.h"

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

class Phase1_ToiletView : public eng::Layer {
 public:
  // The step machine.
  enum Step {
    kWaiting = 0,        // until the bottle's entry
    kBottleResting = 1,  // at (411, 379), waiting to be picked up
    kPouring = 2,        // the bottle is held
    kPoured = 3,         // waiting for the brush
    kBrushResting = 4,   // at (342, 277)
    kBrushing = 5,       // the brush is held
    kClean = 100,
  };
  static constexpr int kPourNeeded = 15;   // of 17
  static constexpr int kBrushNeeded = 39;  // of 42

  static eng::Scene* scene();
  static Phase1_ToiletView* create();
  bool init() override;

  void onKeyReleased(int keyCode);
  bool onTouchesBegan(eng::Touch& touch);
  void onTouchesMoved(eng::Touch& touch);
  void onTouchesEnded(eng::Touch& touch);

  void EnableTouch(float dt = 0);
  void DisableTouch(float dt = 0);
  void EnabledKeyBack(float dt = 0);
  void DisableKeyBack(float dt = 0);
  void HideShow_Button(bool show);
  void HideOnShare();
  void ShowOnShare();

  // Timed steps, in the order they happen.
  void Harpik_Button_Entry(float dt = 0);
  void Set_Touch_On(float dt = 0);
  void Brush_Button_Entry(float dt = 0);
  void CHeck_Paint_Sound(float dt = 0);
  void View_Complete(float dt = 0);
  void Previous_Action();
  void Next_Action();

  int toiletStep() const { return step; }
  int checkpointCount() const { return count; }
  eng::RenderTarget* coverLayer() const { return cover; }
  eng::RenderTarget* scrubLayer() const { return scrub; }

 private:
  void showNavigation(bool on);
  void chainArrow(eng::MenuImageItem* item, eng::Scene* (*to)());
  void pour(eng::Touch& touch);
  void brushBowl(eng::Touch& touch);
  void letGo(eng::Sprite* tool, eng::Vec2 rest, eng::Vec2 blink, int restingStep);

  SceneInput input;
  eng::Sprite* background = nullptr;
  eng::Vec2 touchPoint;
  eng::ParticleEmitter* completion = nullptr;
  ParkedButtons buttons;   // Level, and Next and Previous parked for good
  HintAnimation* hint = nullptr;
  ParticleSetup* celebration = nullptr;
  eng::RenderTarget* cover = nullptr;   // the dirty toilet over the liquid
  eng::Sprite* stamp = nullptr;
  eng::RenderTarget* scrub = nullptr;   // dust and liquid, baked after the pouring
  eng::Sprite* handWash = nullptr;
  eng::Sprite* toilet = nullptr;
  eng::Sprite* openDoor = nullptr;
  eng::Sprite* waterHole = nullptr;
  eng::Sprite* backgroundDust = nullptr;
  eng::Sprite* dust = nullptr;
  eng::Sprite* liquid = nullptr;
  eng::Sprite* bottle = nullptr;
  eng::Sprite* bottleDrop = nullptr;
  CheckpointSet pourPoints;
  CheckpointSet brushPoints;
  eng::Sprite* brush = nullptr;
  eng::MenuImageItem* subNextItem = nullptr;
  eng::MenuImageItem* subPreviousItem = nullptr;
  eng::Menu* subNextMenu = nullptr;
  eng::Menu* subPreviousMenu = nullptr;
  RubSound rubSound;                    // "liquid pour.mp3" / "brush.mp3", at most 1 s each
  int pourVoicePlayed = 0;
  int brushVoicePlayed = 0;
  int step = kWaiting;
  int count = 0;
};
