#pragma once
// The table, third scene of the bedroom chain. A towel slides in from the left edge and the child
// rubs the dust off the table top; when all 70 hidden checkpoints are wiped the towel flies
// away, the voice praises the child and the sub-next arrow pulses. The sub-previous arrow leads
// back to the window, the sub-next arrow on to the floor.
//
// The layer is squeezed to X 0.8 about the window centre (the phone layout).
#include <cstdint>

#include "engine/core/types.h"
#include "engine/scene/node.h"
#include "kit/CheckpointSet.h"
#include "kit/RubSound.h"
#include "levels/bedroom/BedroomFrame.h"

namespace eng {
class ParticleEmitter;
class RenderTarget;
class Sprite;
struct Touch;
}  // namespace eng

class BedRoom_TableClean3 : public eng::Layer {
 public:
  static constexpr int kCheckpoints = 70;
  static constexpr int kWiped = 70;   // every one of them

  static eng::Scene* scene();
  static BedRoom_TableClean3* create();
  bool init() override;

  void onKeyReleased(int) {}
  bool onTouchesBegan(eng::Touch& touch);
  void onTouchesMoved(eng::Touch& touch);
  void onTouchesEnded(eng::Touch& touch);
  void onTouchesCancelled(eng::Touch& touch) { onTouchesEnded(touch); }

  void EnableTouch(float dt = 0);
  void EnabledKeyBack(float dt = 0);
  void randomEffect(float dt = 0);
  void setAudio(float dt = 0);
  void stopAppreaciation(float dt = 0);
  void stopSFX(float dt = 0);
  void levelComplete(float dt = 0);

  int checkpointCount() const { return count; }
  bool isToolHeld() const { return toolHeld; }
  const CheckpointSet& checkpointSet() const { return checkpoints; }
  eng::RenderTarget* dirtLayer() const { return dirt; }
  eng::Sprite* eraserStamp() const { return stamp; }
  eng::Sprite* rubIndicationSprite() const { return rubIndication; }
  const BedroomFrame& sceneFrame() const { return frame; }

 private:
  void pickTowel();
  void wipe(eng::Touch& touch);
  void tableClean();
  void restartRandomEffect();

  BedroomFrame frame;
  eng::Vec2 touchPoint;
  eng::Sprite* rubIndication = nullptr;
  RubSound rubSound;   // "towel RUB.mp3", at most once a second
  bool toolVoicePlayed = false;
  eng::ParticleEmitter* trail = nullptr;
  eng::Sprite* towel = nullptr;
  eng::RenderTarget* dirt = nullptr;
  CheckpointSet checkpoints;
  eng::Sprite* stamp = nullptr;
  int count = 0;
  bool toolHeld = false;
};
