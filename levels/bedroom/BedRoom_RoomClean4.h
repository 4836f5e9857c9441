#pragma once
// The floor, last scene of the bedroom chain. The room stands tidy with the five things in
// place; only the floor is dusty. The child takes the vacuum cleaner, whose machine sound loops
// while it is held, and runs it over the floor; after 125 of the 126 hidden checkpoints the dust
// vanishes, the vacuum cleaner flies away and the level's last voice plays. The sub-previous
// arrow leads back to the table; there is no sub-next arrow.
//
// The layer is not squeezed: its buttons, its arrow and the fourth and fifth things are narrowed
// one by one to X 0.8 (the phone layout).
#include <cstdint>

#include "engine/core/types.h"
#include "engine/scene/node.h"
#include "kit/CheckpointSet.h"
#include "levels/bedroom/BedroomFrame.h"

namespace eng {
class ParticleEmitter;
class RenderTarget;
class Sprite;
struct Touch;
}  // namespace eng

class BedRoom_RoomClean4 : public eng::Layer {
 public:
  static constexpr int kCheckpoints = 126;
  static constexpr int kCleaned = 125;   // of 126: one may stay

  static eng::Scene* scene();
  static BedRoom_RoomClean4* create();
  bool init() override;

  void onKeyReleased(int) {}
  bool onTouchesBegan(eng::Touch& touch);
  void onTouchesMoved(eng::Touch& touch);
  void onTouchesEnded(eng::Touch& touch);
  void onTouchesCancelled(eng::Touch& touch) { onTouchesEnded(touch); }

  void EnableTouch(float dt = 0);
  void EnabledKeyBack(float dt = 0);
  void randonShadowEffects(float dt = 0);
  void setAudio(float dt = 0);
  void stopAppreaciation(float dt = 0);
  void levelComplete(float dt = 0);

  int checkpointCount() const { return count; }
  bool isToolHeld() const { return toolHeld; }
  uint32_t vacuumSound() const { return vacuumSoundId; }
  const CheckpointSet& checkpointSet() const { return checkpoints; }
  eng::RenderTarget* dirtLayer() const { return dirt; }
  eng::Sprite* vacuumCleaner() const { return vacuum; }
  eng::Sprite* thing(int k) const { return objects[k - 1]; }
  const BedroomFrame& sceneFrame() const { return frame; }

 private:
  void pickVacuum(eng::Touch& touch);
  void vacuumFloor(eng::Touch& touch);
  void floorClean();
  void idlePulse();
  void hintToTheFloor(float delay);

  BedroomFrame frame;
  uint32_t vacuumSoundId = 0;
  eng::RenderTarget* dirt = nullptr;
  CheckpointSet checkpoints;
  eng::Sprite* stamp = nullptr;
  eng::Sprite* vacuum = nullptr;
  eng::ParticleEmitter* trail = nullptr;
  int count = 0;
  bool toolHeld = false;
  bool toolVoicePlayed = false;
  eng::Vec2 touchPoint;
  eng::Sprite* objects[5] = {};
};
