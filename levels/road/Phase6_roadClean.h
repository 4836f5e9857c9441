#pragma once
// The road, level 11, the last level. A street is covered with 29 dirt patches; a sweeper truck
// with two spinning brushes drives a fixed loop by itself, and the child steers it by holding or
// dragging a finger. Every frame a patch under either brush fades by 5; one that has faded out
// vanishes with a small burst. When all 29 are gone the full-screen burst plays, two voices
// follow and the Level button pulses; nothing moves on by itself.
//
// The layer is squeezed to X 0.8 about the window centre; touches (their previous points too),
// the truck and the patches are all in layer space. Only the Level button can be reached. The
// finger that steers keeps the truck: other fingers can only press Level while it is down. A
// cancel is a release where the finger was.
#include <array>
#include <cstdint>

#include "engine/core/types.h"
#include "engine/scene/node.h"
#include "kit/SceneInput.h"

namespace eng {
class ParticleEmitter;
class Sprite;
struct Touch;
}  // namespace eng

class Phase6_roadClean : public eng::Layer {
 public:
  static constexpr int kPatches = 29;
  static constexpr int kFadeStep = 5;     // opacity a patch loses per frame under a brush
  static constexpr eng::Vec2 kPatchPlaces[kPatches] = {
      {195.526276f, 425.82901f},  {82.685242f, 544.668762f},  {989.142517f, 523.673218f},
      {348.250793f, 258.107666f}, {553.018372f, 284.129181f}, {274.320465f, 523.673218f},
      {494.976562f, 500.732117f}, {172.50412f, 316.06839f},   {124.676376f, 254.135529f},
      {755.516174f, 536.643433f}, {723.739075f, 390.890442f}, {423.1539f, 389.917664f},
      {940.34198f, 311.042419f},  {744.653564f, 274.077271f}, {891.379333f, 418.857513f},
      {691.637756f, 478.763763f}, {547.019653f, 387.891083f}, {315.338837f, 330.011414f},
      {45.720078f, 376.947449f},  {272.374908f, 237.193161f}, {455.093109f, 242.138062f},
      {710.76886f, 235.166565f},  {860.412903f, 257.134888f}, {624.841064f, 573.608643f},
      {19.779608f, 388.944916f},  {978.279907f, 610.492737f}, {30.41925f, 419.361633f},
      {978.279907f, 276.103851f}, {833.499695f, 499.678284f},
  };
  static constexpr eng::Vec2 kTruckStart{800, 470};
  // The brushes on the truck (its own unscaled coordinates); each cleans at half its point.
  static constexpr eng::Vec2 kBrushPlaces[2] = {{3.8015f, 109.9918f}, {3.8015f, 32.0893f}};
  static constexpr eng::Vec2 kTapMarkPlace{125.649147f, 503.585815f};
  static constexpr eng::Vec2 kLoopHeading{250, 471};   // where the automatic drive turns first
  // A drag beyond x 50 .. 924, y 250 .. 550 sends the truck to its nearest point in 3 s; a truck
  // released beyond x 50 .. 1000, y 200 .. 550 turns about.
  static constexpr eng::Rect kDragArea{50, 250, 874, 300};
  static constexpr eng::Rect kTurnBackArea{50, 200, 950, 350};

  // The truck's rotation (degrees, clockwise) that points it from `from` towards `to`: the
  // picture points to −x at rotation 0.
  static float headingTowards(eng::Vec2 from, eng::Vec2 to);

  static eng::Scene* scene();
  static Phase6_roadClean* create();
  bool init() override;

  void onKeyReleased(int keyCode);
  bool onTouchesBegan(eng::Touch& touch);
  void onTouchesMoved(eng::Touch& touch);
  void onTouchesEnded(eng::Touch& touch);

  void EnableTouch(float dt = 0);
  void EnabledKeyBack(float dt = 0);
  // Timed steps, in the order they first happen.
  void updatedopacity(float dt = 0);
  void SimpleTruckMoved(float dt = 0);
  void touch_enable(float dt = 0);
  void random_appreciation_sound(float dt = 0);
  void clean_sound_value(float dt = 0);
  void upadtedtruckposition(float dt = 0);
  void hand_indication_check(float dt = 0);

  // Read by tests.
  eng::Sprite* truck() const { return truckSprite; }
  eng::Sprite* patch(int n) const { return dirtPatches[size_t(n - 1)]; }
  int patchLeft(int n) const { return patchOpacity[size_t(n - 1)]; }
  eng::Vec2 brushPoint(int i) const { return brushPoints[size_t(i)]; }
  eng::Sprite* tapMark() const { return tapIndication; }
  eng::Sprite* level() const { return levelButton; }
  eng::ParticleEmitter* dust(int i) const { return dustParticles[size_t(i)]; }
  eng::ParticleEmitter* burst() const { return patchBurst; }
  bool isRoadCleaned() const { return roadCleaned != 0; }
  eng::Vec2 target() const { return truckTarget; }
  const SceneInput& sceneInput() const { return input; }

 private:
  void addTruck();
  void addTrees();
  bool pressButton(eng::Vec2 p);
  void steerTo(eng::Vec2 p);
  void roadDone();
  void showButtons(bool on);
  void say(const char* file, float seconds);

  SceneInput input;
  eng::Sprite* backgroundSprite = nullptr;
  std::array<eng::Sprite*, kPatches> dirtPatches{};
  std::array<int, kPatches> patchOpacity{};
  eng::Sprite* truckSprite = nullptr;
  std::array<eng::Sprite*, 2> pipeSprites{};
  std::array<eng::Sprite*, 2> brushSprites{};
  std::array<eng::ParticleEmitter*, 2> dustParticles{};
  eng::ParticleEmitter* patchBurst = nullptr;
  eng::Sprite* tapIndication = nullptr;
  std::array<eng::Sprite*, 4> treeSprites{};
  eng::Sprite* levelButton = nullptr;
  eng::Sprite* previousButton = nullptr;
  eng::Sprite* nextButton = nullptr;
  eng::Vec2 touchLocation;
  eng::Vec2 truckTarget;
  std::array<eng::Vec2, 2> brushPoints{};
  int appreciationBusy = 0;
  int roadCleaned = 0;
  uint32_t truckSoundId = 0;
};
