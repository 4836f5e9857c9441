#pragma once
// The tool wall, the entry scene of level 7. The child drags six tools from the floor onto their
// black outlines; under the veil the tool-cleaner layer comes up (the scissors and the comb are
// sprayed and wiped there); it hands back the towel, and the child wipes the hair off the shelf.
// 2.5 s after the shelf is clean the scene fades (1.0 s) to the bulb and mirror scene.
//
// The layer is squeezed to X 0.8 about the window centre; touches are read in layer space. Only
// the Level button can be reached (Previous and Next stay parked). A held tool or the towel
// belongs to the finger that took it: no other touch is claimed while it is held. A touch the
// system cancels ends a drag as a miss (the tool or the towel goes back).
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
class Phase3_ToolCleanerView;

class Phase3_Jigsaw : public eng::Layer {
 public:
  static constexpr int kTools = 6;
  static constexpr int kTowel = 10;         // selectedTool while the towel is held
  static constexpr int kShelfNeeded = 85;   // of 93
  static constexpr eng::Vec2 kTowelRest{813, 348};

  static eng::Scene* scene();
  static Phase3_Jigsaw* create();
  bool init() override;

  void onKeyReleased(int keyCode);
  bool onTouchesBegan(eng::Touch& touch);
  void onTouchesMoved(eng::Touch& touch);
  void onTouchesEnded(eng::Touch& touch);
  void onTouchesCancelled(eng::Touch& touch);

  void startKeyBack(float dt = 0);
  void EnableTouch(float dt = 0);
  void EnabledKeyBack(float dt = 0);
  void HideUI();
  void ShowUI();
  void TransitonEffect();
  void ToolCleanerViewCall();
  void PlayParticleEffect(eng::Node* node);

  // The shelf's 93 checkpoints (design points), in order.
  static std::span<const eng::Vec2> shelfPoints();

  // Read by the tool-cleaner layer (and by tests).
  eng::Sprite* towel = nullptr;
  const tools::Buttons& buttons() const { return navigation; }
  eng::Sprite* toolPicture(int i) const { return toolSprites[i]; }
  eng::Sprite* toolShadow(int i) const { return toolShadows[i]; }
  eng::Sprite* toolOutline(int i) const { return toolOutlines[i]; }
  eng::Sprite* hintRing(int i) const { return hintRings[i]; }
  eng::Sprite* veil() const { return popupBg; }
  eng::Sprite* stamp() const { return eraserStamp; }
  eng::RenderTarget* shelfDirt() const { return dirtLayer; }
  Phase3_ToolCleanerView* cleaner() const;
  bool isDragging() const { return dragging; }
  int heldTool() const { return selectedTool; }
  int shelfHits() const { return hitCount; }
  const SceneInput& sceneInput() const { return input; }

 private:
  bool pickTowel();
  bool pickTool();
  void dragTool();
  void endTouch(const eng::Touch& touch, bool lifted);
  void dropTool(bool judged);
  void wipeShelf(const eng::Touch& touch);
  void letTowelGo();
  void shelfDone();

  SceneInput input;
  tools::Buttons navigation;
  eng::Sprite* backgroundSprite = nullptr;
  eng::Vec2 touchLocation;
  eng::RenderTarget* dirtLayer = nullptr;
  eng::Sprite* eraserStamp = nullptr;
  eng::Sprite* shelfHairs = nullptr;
  eng::Sprite* toolOutlines[kTools] = {};
  eng::Sprite* toolSprites[kTools] = {};
  eng::Sprite* toolShadows[kTools] = {};
  eng::Sprite* hintRings[kTools] = {};
  bool dragging = false;
  int selectedTool = 0;
  eng::Vec2 dragStart;
  eng::ParticleEmitter* particle = nullptr;
  eng::ParticleEmitter* hairParticle = nullptr;
  CheckpointSet checkpoints;
  int checkpointCount = 0;
  int hitCount = 0;
  eng::Sprite* popupBg = nullptr;
};
