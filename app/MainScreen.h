#pragma once
// The title screen: title, Play, the music and voice switches, the share button, the privacy
// link and the girl who laughs when tapped. Starts the title music and the spoken title, resets
// the level chains' globals and leads to the level screen through the iris.
//
// The layer is squeezed to X 0.8 about the window centre (phone layout), so the switch column
// at x 50 − shift sits at negative layer x and lands on screen only through the squeeze; touches
// are converted into the layer. Busy guard: the background runs a plain wait (2.47 s at the
// build, 2.48 s after a title tap); title and girl taps act only while it runs nothing.
#include <array>

#include "engine/core/types.h"
#include "engine/scene/node.h"
#include "kit/SceneInput.h"

namespace eng {
class Label;
class ParticleEmitter;
class SkeletonNode;
class Sprite;
struct Touch;
}  // namespace eng

class MainScreen : public eng::Layer {
 public:
  static eng::Scene* scene();
  static MainScreen* create();
  bool init() override;

  void onKeyReleased(int keyCode);
  bool onTouchesBegan(eng::Touch& touch);
  void onTouchesMoved(eng::Touch& touch);
  void onTouchesEnded(eng::Touch& touch);

  void enter_effect();
  void Idel_effect(float dt);
  void RandomAnimation(float dt);
  void Start_Vocal(float dt);
  void show_more_btn(float dt);
  void Navigate_level(float dt);
  void EnableTouch(float dt);
  void EnabledKeyBack(float dt);
  void DisableTouch();
  void DisableKeyBack();
  void Tap_Sound();
  void Entry_Sound();
  void ViewScaleFirstTime() {}

  // The share flow: renders the title layer without its four buttons to "Image_Save.png" and
  // opens the share sheet only when that was saved.
  void shareScreen();

  eng::Label* privacyLabel = nullptr;
  SceneInput input;
  eng::ParticleEmitter* burst = nullptr;
  eng::SkeletonNode* girl = nullptr;
  eng::Sprite* shadow = nullptr;
  eng::Sprite* title = nullptr;
  eng::Sprite* share = nullptr;
  eng::Sprite* musicSwitch = nullptr;
  eng::Sprite* voiceSwitch = nullptr;
  eng::Sprite* play = nullptr;
  std::array<eng::Sprite*, 15> decorations{};
  std::array<eng::Vec2, 15> decorationPlaces{};
  std::array<eng::Vec2, 5> entryTargets{};   // title, play, share, music, voice
  eng::Sprite* background = nullptr;
  eng::Vec2 touchPoint;

 private:
  void tapTitle();
  void tapPlay();
  void tapMusicSwitch();
  void tapVoiceSwitch();
  void tapGirl();
  void pressSwitch(eng::Sprite* button);
  bool guardIdle() const;
};
