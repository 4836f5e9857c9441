#pragma once
// The tool-cleaner layer, a child of the tool wall (z 500, under the wall's buttons): on its
// own backdrop the child sprays the scissors, wipes them, sprays the comb and wipes it, with the
// layer's veil between the stages. The spray stages erase the dry tool off the dirt layer to
// uncover the wet look drawn beneath; the towel stages erase the wet look to uncover the clean
// tool. After the comb it hands the wall its towel, shows the wall's buttons and removes itself.
//
// It inherits the wall's 0.8 squeeze. Both layers receive every touch (neither swallows), so the
// wall's Level button keeps working. The tool belongs to the finger that took it (the kit's
// carrier); a touch the system cancels gets no handling here: the tool stays held, and the next
// touch carries it on and lets it go.
#include <cstdint>
#include <span>

#include "engine/core/types.h"
#include "engine/scene/node.h"
#include "kit/CheckpointSet.h"
#include "kit/SceneInput.h"
#include "levels/tools/ToolsLevel.h"

namespace eng {
class ParticleEmitter;
class RenderTarget;
class Sprite;
struct Touch;
}  // namespace eng
class Phase3_Jigsaw;

class Phase3_ToolCleanerView : public eng::Layer {
 public:
  // heldTool: what is held, and between stages what comes next.
  enum HeldTool { kNothing = 0, kBottle = 1, kTowel = 2, kHandOver = 4 };
  static constexpr eng::Vec2 kRest{813, 348};   // both tools rest here
  static constexpr eng::Vec2 kSprayOffset{-234, 270};
  static constexpr int kScissorsPoints = 80, kScissorsNeeded = 75;
  static constexpr int kCombPoints = 193, kCombNeeded = 180;

  static Phase3_ToolCleanerView* create();
  bool init() override;
  void onExit() override;

  void onKeyReleased(int keyCode);
  bool onTouchesBegan(eng::Touch& touch);
  void onTouchesMoved(eng::Touch& touch);
  void onTouchesEnded(eng::Touch& touch);
  void onTouchesCancelled(eng::Touch&) {}

  void EnableTouch(float dt = 0);
  void EnabledKeyBack(float dt = 0);
  void setRtCompletePoint(int which);
  void ChangeTool();
  // The wall's navigation press: this layer's input goes off and its steps stop.
  void stopOnPress();

  static std::span<const eng::Vec2> scissorsPoints();
  static std::span<const eng::Vec2> combPoints();

  // For tests.
  int heldToolNow() const { return heldTool; }
  int hits() const { return hitCount; }
  int checkpointsInUse() const { return checkpointCount; }
  bool isDragging() const { return dragging; }
  const tools::SprayBottle& bottle() const { return spray; }
  eng::Sprite* towelSprite() const { return towel; }
  eng::Sprite* stamp() const { return eraserStamp; }
  eng::RenderTarget* dirt() const { return dirtLayer; }
  eng::Sprite* veil() const { return popupBg; }
  uint32_t sprayLoop() const { return sprayLoopId; }
  const SceneInput& sceneInput() const { return input; }

 private:
  Phase3_Jigsaw* wall() const;
  void take(eng::Sprite* tool, int which, const eng::Touch& touch);
  void stroke(const eng::Touch& touch);
  void stageEnd();
  eng::Sprite* held() const;
  eng::Sprite* stageTool() const;   // the scissors or the comb, by the checkpoints in use
  void newDirtLayer(std::initializer_list<eng::Node*> pictures);

  SceneInput input;
  eng::Sprite* backdropSprite = nullptr;
  eng::Vec2 touchLocation;
  eng::Sprite* scissorsSprite = nullptr;
  eng::Sprite* combSprite = nullptr;
  tools::SprayBottle spray;
  eng::Sprite* towel = nullptr;
  eng::Sprite* scissorsHairs = nullptr;
  eng::Sprite* scissorsWater = nullptr;
  eng::Sprite* combHairs = nullptr;
  eng::Sprite* combSpray = nullptr;
  eng::RenderTarget* dirtLayer = nullptr;
  eng::Sprite* eraserStamp = nullptr;
  bool dragging = false;
  int heldTool = kNothing;
  eng::Vec2 grabOffset;
  eng::ParticleEmitter* shineParticle = nullptr;
  CheckpointSet checkpoints;
  int checkpointCount = 0;
  int hitCount = 0;
  eng::Sprite* popupBg = nullptr;
  uint32_t sprayLoopId = 0;
  tools::LoopedVoices voices;
};
