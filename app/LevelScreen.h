#pragma once
// The level screen: eleven level icons on two pages (levels 1-6, then 7-11, the page kept in
// nextPrevCount), page arrows, a home button, the girl and looped music. A chosen icon squashes,
// a burst plays over it, and 0.5 s later the level's entry scene replaces the screen through
// the iris (1.0 s).
//
// Ready flag: the background is built at opacity 254 and set to 255 after 2.0 s; touches are
// ignored until then (the listeners come on at 1.0 s). An arrow works at opacity 255 and is dim
// at 155. An icon at scale 0 holds no tap; an icon whose only action is its wobble is idle.
// Squeezed to X 0.8 about the window centre, like the title.
#include <array>

#include "engine/core/types.h"
#include "engine/scene/node.h"
#include "kit/SceneInput.h"

namespace eng {
class ParticleEmitter;
class SkeletonNode;
class Sprite;
struct Touch;
}  // namespace eng

class LevelScreen : public eng::Layer {
 public:
  static constexpr int kLevels = 11;

  static eng::Scene* scene();
  static LevelScreen* create();
  bool init() override;

  void onKeyReleased(int keyCode);
  bool onTouchesBegan(eng::Touch& touch);
  void onTouchesMoved(eng::Touch& touch);
  void onTouchesEnded(eng::Touch& touch);

  void NextPrev();
  void LevelScreenReplace(float dt);
  void RandomAnimation(float dt);
  void Start_Vocal(float dt);
  void EnableTouch(float dt);
  void EnabledKeyBack(float dt);
  void DisableTouch();
  void DisableKeyBack();
  void Tap_Sound();
  void Entry_Sound();

  // The entry scene of a level (1..11), or nullptr outside that range.
  static eng::Scene* entrySceneOf(int level);
  // The design place of a level's icon (1..11).
  static eng::Vec2 iconPlace(int level);

  SceneInput input;
  eng::Vec2 touchPoint;
  eng::Sprite* background = nullptr;
  std::array<eng::Sprite*, kLevels> icons{};
  eng::Sprite* home = nullptr;
  eng::Sprite* nextArrow = nullptr;
  eng::Sprite* previousArrow = nullptr;
  eng::Sprite* shadow = nullptr;
  std::array<eng::Vec2, kLevels> iconPlaces{};
  eng::ParticleEmitter* burst = nullptr;
  int chosenLevel = 0;
  eng::SkeletonNode* girl = nullptr;

 private:
  void goHome();
  void chooseLevel(int level);
  void turnPage(eng::Sprite* arrow, int step);
  void inputOff();
};

// Helpers kept beside the level screen (no scene calls them).
void addParticle(eng::Node* node, eng::Vec2 p);
void addLevelCompletedParticle(eng::Node* node, eng::Vec2 p);
void TapEffect(eng::Node* node);
