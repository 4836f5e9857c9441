#pragma once
// The bucket layer, a child of the floor scene (z 1000, under the floor's buttons) between the
// broom and the mop. The child pours floor cleaner into the bucket (the stream erases the plain
// water off the dirt layer over the mixed water beneath), dips the mop until the foam is full and
// pops the four bubbles that drift across the screen; under its veil it hands back to the floor
// (touch on, the mop stage set up), removes itself and asks for the floor to be cleaned.
//
// The layer keeps no step counter: the phase follows from where the tools are and from the
// opacities of the foam and the bubbles (a bubble pops only at exactly 255). Both layers receive
// every touch; the floor's Level button keeps working. One finger carries the bottle or the mop
// (the kit's carrier); a cancelled touch is its finger's release.
#include <cstdint>
#include <span>

#include "engine/core/types.h"
#include "engine/scene/node.h"
#include "kit/CheckpointSet.h"
#include "kit/SceneInput.h"

namespace eng {
class ParticleEmitter;
class RenderTarget;
class Sprite;
struct Touch;
}  // namespace eng
class Floor_Cleaning;

class Phase3_BucketView : public eng::Layer {
 public:
  static constexpr int kBubbles = 4;
  static constexpr int kPourPoints = 100;
  static constexpr int kPouredOver = 95;        // the pour ends at the 96th hit
  static constexpr uint8_t kFoamFull = 245;     // the dip ends at the first event that finds this
  static constexpr eng::Vec2 kBottleHome{250, 540};   // as is, not scaled
  static constexpr eng::Vec2 kMopHome{765, 398};
  static constexpr eng::Vec2 kPourOffset{165, -70};   // the stream from the bottle, as is
  static constexpr eng::Vec2 kDipProbe{-120, -250};   // the mop's head from the mop

  static Phase3_BucketView* create();
  bool init() override;

  void onKeyReleased(int) {}   // the back key does nothing here
  bool onTouchesBegan(eng::Touch& touch);
  void onTouchesMoved(eng::Touch& touch);
  void onTouchesEnded(eng::Touch& touch);

  void EnableTouch(float dt = 0);
  void EnabledKeyBack(float dt = 0);
  void RandomBubbleAction(eng::Sprite* bubble);
  void TransitonEffect(float dt = 0);
  // The floor's navigation press: this layer's input goes off (its steps have stopped with the
  // floor's whole tree).
  void stopOnPress();

  // The 100 checkpoint spots over the water, the ellipse's extreme points and centre first.
  static std::span<const eng::Vec2> pourPoints();

  // For tests.
  eng::Sprite* bottleSprite() const { return cleanerBottle; }
  eng::Sprite* mopSprite() const { return mop; }
  eng::Sprite* bubble(int i) const { return bubbles[i]; }
  eng::Sprite* foamSprite() const { return foam; }
  eng::Sprite* zone() const { return dipZone; }
  eng::Sprite* stamp() const { return eraserStamp; }
  eng::Sprite* veil() const { return popupBg; }
  eng::RenderTarget* dirt() const { return dirtLayer; }
  eng::ParticleEmitter* stream() const { return liquidParticle; }
  int poured() const { return pourCount; }
  bool pouring() const { return bottleActive; }
  bool dipping() const { return mopActive; }
  const SceneInput& sceneInput() const { return input; }

 private:
  Floor_Cleaning* floor() const;
  bool pickTool();
  bool popBubble();
  void pour(const eng::Touch& touch);
  void pourDone();
  void dip(const eng::Touch& touch);
  void dipDone();
  void burstAtZone();

  SceneInput input;
  eng::Sprite* bucketBg = nullptr;
  eng::Vec2 touchLocation;
  eng::ParticleEmitter* particle = nullptr;
  eng::Sprite* popupBg = nullptr;
  eng::Sprite* bucketFront = nullptr;
  eng::Sprite* bucketBack = nullptr;
  eng::Sprite* mixedWater = nullptr;
  eng::Sprite* water = nullptr;
  eng::Sprite* foam = nullptr;
  eng::RenderTarget* dirtLayer = nullptr;
  eng::Sprite* eraserStamp = nullptr;
  eng::Sprite* cleanerBottle = nullptr;
  bool bottleActive = false;
  eng::Vec2 grabOffset;
  eng::Sprite* mop = nullptr;
  bool mopActive = false;
  CheckpointSet checkpoints;
  int pourCount = 0;
  int mopDirection = 1;
  eng::Sprite* dipZone = nullptr;
  eng::Sprite* bubbles[kBubbles] = {};
  eng::ParticleEmitter* liquidParticle = nullptr;
};
