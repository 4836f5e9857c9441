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
  // The hidden checkpoints over the table top, in the order they are made and tested.
  static constexpr eng::Vec2 kCheckpointPlaces[kCheckpoints] = {
      {406, 522}, {442, 522}, {480, 523}, {517, 523}, {404, 486}, {439, 487}, {477, 487},
      {513, 489}, {398, 451}, {432, 453}, {468, 453}, {504, 453}, {544, 453}, {173, 474},
      {139, 463}, {148, 430}, {182, 440}, {182, 405}, {217, 426}, {220, 394}, {253, 423},
      {290, 419}, {327, 422}, {365, 423}, {402, 419}, {254, 388}, {292, 387}, {331, 387},
      {366, 390}, {404, 388}, {383, 357}, {439, 415}, {441, 382}, {476, 417}, {477, 384},
      {510, 418}, {514, 385}, {545, 421}, {549, 389}, {582, 433}, {621, 436}, {661, 447},
      {683, 478}, {692, 511}, {726, 503}, {716, 473}, {694, 442}, {580, 401}, {616, 403},
      {654, 413}, {579, 368}, {618, 373}, {654, 380}, {690, 410}, {689, 377}, {729, 438},
      {723, 407}, {747, 472}, {779, 472}, {761, 437}, {795, 439}, {758, 406}, {760, 504},
      {543, 356}, {506, 351}, {469, 351}, {431, 350}, {350, 356}, {312, 357}, {277, 356},
  };

  static eng::Scene* scene();
  static BedRoom_TableClean3* create();
  bool init() override;

  void onKeyReleased(int) {}
  bool onTouchesBegan(eng::Touch& touch);
  void onTouchesMoved(eng::Touch& touch);
  void onTouchesEnded(eng::Touch& touch);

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
