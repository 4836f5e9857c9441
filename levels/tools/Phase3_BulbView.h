#pragma once
// The bulb and mirror scene, the second scene of level 7. The child drags the five cracked bulbs
// into the bin, then five new bulbs from the tray into the free sockets; the bulbs glow; the
// child sprays the mirror and wipes it. 1.7 s after the wipe the scene fades (1.0 s) to the
// floor scene.
//
// Several fingers play at once, each told apart by its touch id: a bulb's holder is its node's
// user value (−1 for none), a finished bulb has opacity 254, and a socket ring parked at
// x 100000 marks a filled socket. A finger on another finger's bulb takes it over; the bottle
// and the towel go home when any finger ends. A cancelled touch gets no handling: its bulb
// keeps its holder until another finger takes it over, its tool goes home at the next end.
//
// The layer is squeezed to X 0.8 about the window centre.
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

class Phase3_BulbView : public eng::Layer {
 public:
  static constexpr int kBulbs = 5;
  static constexpr int kMirrorPoints = 108;
  static constexpr int kSprayedOver = 80;   // spraying ends at the 81st hit
  static constexpr int kWipedOver = 95;     // wiping ends at the 96th
  static constexpr int kNoFinger = -1;
  static constexpr uint8_t kToMove = 255, kDone = 254;
  static constexpr eng::Vec2 kSockets[kBulbs] = {
      {460, 660}, {667, 544}, {666, 435}, {412, 350}, {364, 540}};

  static eng::Scene* scene();
  static Phase3_BulbView* create();
  bool init() override;
  void onExit() override;

  void onKeyReleased(int keyCode);
  bool onTouchesBegan(eng::Touch& touch);
  void onTouchesMoved(eng::Touch& touch);
  void onTouchesEnded(eng::Touch& touch);
  void onTouchesCancelled(eng::Touch&) {}   // no handling: see above

  void EnableTouch(float dt = 0);
  void EnabledKeyBack(float dt = 0);
  void setPoint();
  void AllCrackedBulbRemoved();
  void PlayParticleEffect(eng::Node* node);
  void ChangeTool(float dt = 0);
  void ReplaceScene(float dt = 0);

  static std::span<const eng::Vec2> mirrorPoints();
  // Where tray bulb i rests once a finger has let it go (132 left of where it slid in).
  static eng::Vec2 trayRest(int i);

  // For tests.
  eng::Sprite* crackedBulb(int i) const { return crackedBulbs[i]; }
  eng::Sprite* pickedBulb(int i) const { return pickedBulbs[i]; }
  eng::Sprite* trayBulb(int i) const { return trayBulbs[i]; }
  eng::Sprite* socketRing(int i) const { return socketRings[i]; }
  eng::Sprite* bulbRing(int i) const { return bulbRings[i]; }
  eng::Sprite* binSprite() const { return bin; }
  eng::Sprite* binFrontSprite() const { return binFront; }
  eng::Sprite* binRingSprite() const { return binRing; }
  eng::Sprite* traySprite() const { return tray; }
  const tools::SprayBottle& bottle() const { return spray; }
  eng::Sprite* towelSprite() const { return towel; }
  eng::Sprite* stamp() const { return eraserStamp; }
  eng::RenderTarget* dirt() const { return dirtLayer; }
  const tools::Buttons& buttons() const { return navigation; }
  int hits() const { return hitCount; }
  int unheld() const { return unheldBulbCount; }
  bool spraying() const { return sprayActive; }
  bool wiping() const { return towelActive; }
  uint32_t sprayLoop() const { return sprayLoopId; }
  const SceneInput& sceneInput() const { return input; }

 private:
  bool takeBulbs(const eng::Touch& touch);
  void pickEnding();
  bool dragCrackedBulb(int i, const eng::Touch& touch);
  bool dragTrayBulb(int i);
  void closeBin();
  void startMirrorStage();
  bool sprayStroke(const eng::Touch& touch);
  bool towelStroke(const eng::Touch& touch);
  int stroke(eng::Sprite* tool, eng::Vec2 offset, const eng::Touch& touch);
  void sprayingDone();
  void wipingDone();

  SceneInput input;
  eng::Vec2 touchLocation;
  eng::Sprite* background = nullptr;
  eng::Sprite* mirrorCenters[3] = {};
  eng::Sprite* mirrorDust = nullptr;
  eng::Sprite* mirrorWater = nullptr;
  eng::RenderTarget* dirtLayer = nullptr;
  eng::Sprite* eraserStamp = nullptr;
  eng::Sprite* socketBulbs[kBulbs] = {};
  eng::Sprite* holders[kBulbs] = {};
  eng::Sprite* crackedBulbs[kBulbs] = {};
  eng::Sprite* pickedBulbs[kBulbs] = {};
  eng::Vec2 homePositions[kBulbs];
  eng::Sprite* bulbRings[kBulbs] = {};
  eng::Sprite* socketRings[kBulbs] = {};
  eng::Sprite* bin = nullptr;
  eng::Sprite* binFront = nullptr;
  eng::Sprite* binRing = nullptr;
  eng::Sprite* tray = nullptr;
  eng::Sprite* trayBulbs[kBulbs] = {};
  tools::SprayBottle spray;
  eng::Sprite* towel = nullptr;
  CheckpointSet checkpoints;
  int checkpointCount = 0;
  int hitCount = 0;
  bool sprayActive = false;
  bool towelActive = false;
  int sprayTouchId = kNoFinger;
  int towelTouchId = kNoFinger;
  int unheldBulbCount = 0;
  bool mirrorStageStarted = false;   // once per visit, however many placements end together
  uint32_t binSoundId = 0;
  uint32_t sprayLoopId = 0;
  eng::ParticleEmitter* particle = nullptr;
  tools::Buttons navigation;
  tools::LoopedVoices voices;
};
