#pragma once
// The floor scene, the third and last scene of level 7. The child sweeps the hair off the floor
// with the broom; under the veil the bucket layer opens (the cleaner poured, the mop dipped, four
// bubbles popped) and hands back; then the mop wipes the dust patch, the spray bottle lays foam
// over the floor and the towel wipes it away. The completion voice and two bursts play and the
// Level button pulses: it is the only way out (the scene never moves on by itself).
//
// `stage` runs 0 (broom), 2 (bucket, then mop), 3 (spray), 4 (towel), 5 (done); there is no 1.
// In the spray stage the dirt layer holds a copy of the floor over the foam, so spraying uncovers
// foam; in the towel stage it holds the foam, so wiping uncovers the clean floor.
//
// The layer is not squeezed; its buttons are narrowed instead. The bucket layer (z 1000) lies
// under the buttons (z 1001); neither listener swallows, so Level keeps working while the bucket
// is up, and `inputBlocked` keeps the floor's tools out meanwhile. One finger carries one tool
// (the kit's carrier); a cancelled touch is its finger's release. One navigation per visit: after
// the first press no touch is taken any more, whatever switches the listener back on.
#include <cstdint>
#include <span>

#include "engine/core/object.h"
#include "engine/core/types.h"
#include "engine/scene/node.h"
#include "kit/CheckpointSet.h"
#include "kit/SceneInput.h"
#include "levels/tools/ToolsLevel.h"

namespace eng {
class FrameAnimation;
class ParticleEmitter;
class RenderTarget;
class Sprite;
struct Touch;
}  // namespace eng
class Phase3_BucketView;

class Floor_Cleaning : public eng::Layer {
 public:
  static constexpr int kCheckpoints = 360;
  static constexpr int kSmallGrid = 57, kSmallNeeded = 55;   // the broom and the mop
  static constexpr int kLargeGrid = 210, kLargeNeeded = 200;  // the spray and the towel
  static constexpr eng::Vec2 kToolPlace{750, 350};   // where each tool is used from
  static constexpr eng::Vec2 kSprayRest{813, 348};   // where the bottle and the towel go back
  static constexpr int kBucketZ = 1000;

  static eng::Scene* scene();
  static Floor_Cleaning* create();
  bool init() override;
  void onExit() override;

  bool onTouchesBegan(eng::Touch& touch);
  void onTouchesMoved(eng::Touch& touch);
  void onTouchesEnded(eng::Touch& touch);
  void onKeyReleased(int) {}   // the engine layer's default: the back key does nothing here

  void Start_Vocal(float dt = 0);
  void EnableTouch(float dt = 0);
  void EnabledKeyBack(float dt = 0);
  void setPoint();
  void ChangeTool(float dt = 0);
  void BucketviewCall();
  void HideUI();
  void ShowUI();
  void touchOn();
  void PlayParticleEffect(eng::Node* node);

  // The checkpoint grids, in design points: the 19 × 3 of the broom and the mop, the 35 × 6 of
  // the spray and the towel.
  static std::span<const eng::Vec2> smallGrid();
  static std::span<const eng::Vec2> largeGrid();

  // For tests.
  int stageNow() const { return stage; }
  int hits() const { return hitCount; }
  int checkpointsInUse() const { return checkpointCount; }
  bool blocked() const { return inputBlocked; }
  bool holding() const { return broomActive || mopActive || sprayActive || towelActive; }
  eng::Sprite* broomSprite() const { return broom; }
  eng::Sprite* mopSprite() const { return mop; }
  const tools::SprayBottle& bottle() const { return spray; }
  eng::Sprite* towelSprite() const { return towel; }
  eng::Sprite* floor() const { return floorSprite; }
  eng::Sprite* room() const { return roomSprite; }
  eng::Sprite* foam() const { return foamSprite; }
  eng::Sprite* stamp() const { return eraserStamp; }
  eng::Sprite* veil() const { return popupBg; }
  eng::RenderTarget* dirt() const { return dirtLayer; }
  const tools::Buttons& buttons() const { return navigation; }
  Phase3_BucketView* bucket() const;
  uint32_t sprayLoop() const { return sprayLoopId; }
  const SceneInput& sceneInput() const { return input; }

 private:
  bool pick(eng::Sprite* tool, bool& active, const eng::Touch& touch);
  void stroke(const eng::Touch& touch);
  void turnTool(float x, float previousX);
  void letGo();
  void stageEnd();
  void broomDone();
  void mopDone();
  void sprayDone();
  void towelDone();
  void slideAway(eng::Sprite* tool);
  void newDirtLayer(eng::Node* picture);
  void bringTool(eng::Sprite* tool);

  SceneInput input;
  tools::Buttons navigation;
  bool navigationPressed = false;
  eng::Sprite* roomSprite = nullptr;
  eng::Vec2 touchLocation;
  uint32_t sprayLoopId = 0;
  eng::Sprite* floorSprite = nullptr;
  eng::Sprite* dustSprite = nullptr;
  eng::Sprite* hairDust1 = nullptr;
  eng::Sprite* hairDust2 = nullptr;
  eng::Sprite* broom = nullptr;
  eng::Retained<eng::FrameAnimation> broomLeftAnimation;
  eng::Retained<eng::FrameAnimation> broomRightAnimation;
  int broomDirection = 0;
  bool broomActive = false;
  eng::RenderTarget* dirtLayer = nullptr;
  eng::Sprite* eraserStamp = nullptr;
  eng::Vec2 grabOffset;
  CheckpointSet checkpoints;
  int checkpointCount = 0;
  int hitCount = 0;
  int stage = 0;
  int mopDirection = 1;
  eng::Sprite* mop = nullptr;
  bool mopActive = false;
  tools::SprayBottle spray;
  bool sprayActive = false;
  bool towelActive = false;
  eng::Sprite* popupBg = nullptr;
  bool inputBlocked = false;
  eng::Sprite* towel = nullptr;
  eng::Sprite* foamSprite = nullptr;
  eng::ParticleEmitter* particle = nullptr;
};
