#pragma once
// A cross-promotion button drawn from the pictures the host app sends (MoreAppBTNImgPath with
// their links MoreAppBTNImgUrl): hidden until the first picture's file exists, then showing the
// pictures in turn every MoreBTNRefreshRate seconds; a tap opens the link of the picture shown.
// It never hides again. An emptied list keeps the picture it shows. No scene creates it.
#include "engine/core/types.h"
#include "engine/scene/node.h"
#include "kit/SceneInput.h"

namespace eng {
class Sprite;
struct Touch;
}  // namespace eng

class MoreAppBTNCommon : public eng::Layer {
 public:
  // The position is accepted and not applied: the button stays at the layer's origin.
  static MoreAppBTNCommon* createWithScene(eng::Vec2 position);
  bool initWithScene(eng::Vec2 position);

  void update(float dt) override;
  void RefreshMoreBTN(float dt = 0);
  bool onTouchesBegan(eng::Touch& touch);
  void onTouchesMoved(eng::Touch& touch);
  void onTouchesEnded(eng::Touch& touch);
  void EnableTouch();
  void DisableTouch();
  void Tap_Sound();

  SceneInput input;
  eng::Vec2 touchLocation;
  eng::Sprite* button = nullptr;
  int index = 0;

 private:
  void show(const std::string& picture);
};
