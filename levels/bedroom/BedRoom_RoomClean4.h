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
  // The hidden checkpoints over the floor, in the order they are made and tested.
  static constexpr eng::Vec2 kCheckpointPlaces[kCheckpoints] = {
      {25, 89},   {25, 52},   {25, 21},   {59, 175},  {60, 133},  {60, 93},   {65, 55},   {63, 21},
      {96, 170},  {98, 129},  {98, 90},   {102, 52},  {106, 18},  {139, 164}, {138, 129}, {134, 91},
      {139, 55},  {146, 18},  {177, 161}, {175, 124}, {169, 87},  {179, 54},  {187, 18},  {217, 156},
      {213, 125}, {207, 90},  {216, 54},  {228, 18},  {271, 18},  {253, 55},  {240, 86},  {249, 123},
      {254, 161}, {267, 197}, {304, 219}, {328, 251}, {358, 285}, {385, 324}, {424, 332}, {416, 296},
      {418, 257}, {385, 256}, {359, 220}, {400, 218}, {438, 218}, {328, 186}, {297, 171}, {367, 182},
      {410, 183}, {448, 184}, {288, 128}, {331, 139}, {378, 142}, {417, 145}, {455, 145}, {283, 88},
      {331, 95},  {377, 98},  {424, 102}, {468, 108}, {297, 51},  {343, 53},  {390, 55},  {436, 58},
      {477, 63},  {310, 19},  {353, 17},  {396, 16},  {439, 16},  {479, 15},  {501, 318}, {545, 315},
      {586, 312}, {511, 277}, {546, 275}, {501, 241}, {482, 202}, {544, 237}, {518, 203}, {491, 162},
      {529, 164}, {565, 204}, {571, 165}, {504, 121}, {542, 125}, {578, 126}, {515, 80},  {559, 85},
      {601, 87},  {515, 39},  {556, 47},  {598, 52},  {558, 12},  {604, 12},  {630, 126}, {641, 83},
      {639, 45},  {659, 10},  {659, 183}, {667, 143}, {671, 105}, {680, 67},  {693, 23},  {704, 217},
      {713, 179}, {712, 141}, {712, 103}, {723, 66},  {731, 27},  {725, 315}, {721, 282}, {739, 241},
      {754, 204}, {754, 163}, {755, 124}, {759, 81},  {762, 43},  {762, 322}, {768, 289}, {776, 245},
      {787, 200}, {793, 158}, {795, 113}, {801, 70},  {805, 34},  {768, 6},
  };

  static eng::Scene* scene();
  static BedRoom_RoomClean4* create();
  bool init() override;

  void onKeyReleased(int) {}
  bool onTouchesBegan(eng::Touch& touch);
  void onTouchesMoved(eng::Touch& touch);
  void onTouchesEnded(eng::Touch& touch);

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
