#pragma once
// The bathroom floor, last scene of the bathroom chain. A mop slides in; the child drags it over
// the floor, which wipes the dirt off. The floor keeps a list of 47 dirt points: a move removes
// at most the first point its stamp covers, and the move that finds exactly five points left
// finishes the floor (tested before any removal). Then "WELL DONE .mp3" plays and 3 s later the
// Level button pulses. The single chain arrow, sub-previous, leads back to the toilet.
//
// The layer is not squeezed: the buttons stand at fixed points and each is scaled to X 0.8.
// The wiping is not rendered at once; it shows with the next frame.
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

class Phase1_BathroomClean : public eng::Layer {
 public:
  enum Step { kWaiting = 0, kMopResting = 1, kMopping = 2, kClean = 100 };
  static constexpr size_t kPointsLeftWhenClean = 5;   // of 47

  static eng::Scene* scene();
  static Phase1_BathroomClean* create();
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
  void Brush_Button_Entry(float dt = 0);   // the mop's entry
  void Set_Touch_On(float dt = 0);
  void CHeck_Paint_Sound(float dt = 0);
  void View_Complete(float dt = 0);
  void Previous_Action();

  int floorStep() const { return step; }
  const DirtPoints& dirtPoints() const { return points; }
  eng::RenderTarget* dirtLayer() const { return dirt; }

 private:
  void showNavigation(bool on);
  void mop(eng::Touch& touch);
  void floorClean();

  SceneInput input;
  eng::Sprite* background = nullptr;
  eng::Vec2 touchPoint;
  eng::ParticleEmitter* completion = nullptr;
  ParkedButtons buttons;   // Level, and Next and Previous parked for good
  DirtPoints points;                 // the dirt points still to be wiped
  RubSound rubSound;                 // "mop sweep.mp3", at most 0.63 s each
  int mopVoicePlayed = 0;
  int step = kWaiting;
  eng::RenderTarget* dirt = nullptr;
  eng::Sprite* stamp = nullptr;
  eng::Sprite* floorPicture = nullptr;
  eng::Sprite* mopTool = nullptr;
  eng::Sprite* backgroundItems[10] = {};
  HintAnimation* hint = nullptr;
  eng::MenuImageItem* subPreviousItem = nullptr;
  eng::Menu* subPreviousMenu = nullptr;
};
