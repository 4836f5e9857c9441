#pragma once
// The window, second scene of the bedroom chain. First the child sprays the dusty glass with the
// bottle: hidden spots show where the spray falls, and after 35 of the 41 the bottle flies away
// and a towel slides in. Then the towel wipes the dust and the spots; after 40 wipes the window
// is clean, the sub-next arrow pulses and the bedroom shows its window clean for the rest of the
// run. The sub-previous arrow leads back to the bedroom, the sub-next arrow on to the table.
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

class BedRoom_WindowClean2 : public eng::Layer {
 public:
  static constexpr int kSpots = 41;
  static constexpr int kSprayed = 35;   // of 41: then every spot shows
  static constexpr int kWiped = 40;     // of 41
  // The spray spots, in the order they are made and tested.
  static constexpr eng::Vec2 kSpotPlaces[kSpots] = {
      {519, 731}, {590, 732}, {657, 729}, {499, 659}, {569, 662}, {639, 659}, {464, 593},
      {533, 594}, {603, 593}, {668, 592}, {418, 530}, {486, 530}, {557, 530}, {623, 529},
      {688, 527}, {753, 528}, {352, 472}, {415, 464}, {484, 464}, {552, 465}, {617, 464},
      {688, 461}, {755, 461}, {326, 406}, {390, 402}, {459, 400}, {528, 401}, {595, 399},
      {660, 397}, {724, 398}, {789, 396}, {817, 456}, {323, 343}, {386, 340}, {453, 338},
      {518, 338}, {582, 335}, {648, 332}, {712, 333}, {775, 335}, {839, 333},
  };

  static eng::Scene* scene();
  static BedRoom_WindowClean2* create();
  bool init() override;

  void onKeyReleased(int) {}
  bool onTouchesBegan(eng::Touch& touch);
  void onTouchesMoved(eng::Touch& touch);
  void onTouchesEnded(eng::Touch& touch);

  void EnableTouch(float dt = 0);
  void EnabledKeyBack(float dt = 0);
  void randomEffect(float dt = 0);
  void setAudio(float dt = 0);
  void setSFX(float dt = 0);
  void stopSFX(float dt = 0);
  void stopAppreaciation(float dt = 0);
  void levelComplete(float dt = 0);

  int checkpointCount() const { return count; }
  bool isBottleHeld() const { return bottleHeld; }
  bool isTowelHeld() const { return towelHeld; }
  const CheckpointSet& spots() const { return checkpoints; }
  eng::RenderTarget* dirtLayer() const { return dirt; }
  eng::Sprite* eraserStamp() const { return stamp; }
  const BedroomFrame& sceneFrame() const { return frame; }

 private:
  void pickBottle();
  void pickTowel();
  void spray();
  void wipe(eng::Touch& touch);
  void sprayingDone();
  void windowClean();
  void restartRandomEffect();
  void stopSpraying();

  BedroomFrame frame;
  eng::Vec2 touchPoint;
  uint32_t sprayId = 0;     // the last "spray.mp3"
  RubSound rubSound;        // "towel RUB.mp3", at most once a second
  bool bottleVoicePlayed = false;
  bool towelVoicePlayed = false;
  eng::ParticleEmitter* trail = nullptr;
  eng::Sprite* towel = nullptr;
  eng::Sprite* bottle = nullptr;
  eng::Sprite* mist = nullptr;
  eng::Sprite* sprayHead = nullptr;
  eng::RenderTarget* dirt = nullptr;
  CheckpointSet checkpoints;
  eng::Sprite* stamp = nullptr;   // in the spray stage only a probe
  int count = 0;
  bool bottleHeld = false;
  bool towelHeld = false;
};
