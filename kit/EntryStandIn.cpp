/*
 * Runs a placeholder scene with one button that leads back. initStandIn builds the picture and
 * schedules touch and keys to come on later; a press or a key release then turns input off before
 * the scene changes. The stored back_ function decides the button's picture and where it leads,
 * and without one the button opens the level screen.
 */
#include "kit/EntryStandIn.h"

#include "bridge/GoogleAnalytics.h"
#include "bridge/demoClass.h"
#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/input/input.h"
#include "engine/render/sprite.h"
#include "kit/Navigation.h"
#include "kit/helpers.h"

using namespace eng;

bool EntryStandIn::initStandIn(const std::string& className) {
  return initStandIn(className, ReturnsTo{nullptr});
}

bool EntryStandIn::initStandIn(const std::string& className, ReturnsTo back) {
  if (!Layer::init()) return false;
  back_ = back.scene;
  reportScreen(className);
  demoClass::ZorbPromotion_HideMoreButton();
  createSprite(this, "StandIn_Level_bg.png", Director::get().windowCentre(), -1);
  levelButton = createSprite(this, back_ ? kSubPreviousButtonPicture : kLevelButtonPicture,
                             Vec2(kLevelButtonPlace.x * sx(), kLevelButtonPlace.y * sy()), 10);

  input.install(this);
  scheduleOnce(&EntryStandIn::EnableTouch, 1.0f);
  scheduleOnce(&EntryStandIn::EnabledKeyBack, 1.0f);
  return true;
}

bool EntryStandIn::onTouchesBegan(Touch& touch) {
  const Vec2 p = toNodeSpace(touch.location);
  if (levelButton->boundingBox().contains(p)) {
    TapSound();
    // Input goes off before the press animation, so a second tap or key cannot start another scene
    // change while it plays.
    DisableTouch();
    DisableKeyBack();
    // The function pointer is captured by copy, so the callback does not read this layer when it
    // runs.
    pressThen(levelButton, 0.9f, 0.9f, 0.1f, [back = back_] {
      if (back) Director::get().replaceScene(back());
      else goToLevelScreen();
    });
  }
  return true;
}

void EntryStandIn::onKeyReleased(int) {
  if (!back_) return;
  input.off();
  // The key skips the press animation and silences all audio itself, which the arrow's path does
  // not do here.
  Audio::get().stopAll();
  Director::get().replaceScene(back_());
}

void EntryStandIn::EnableTouch(float) { input.touchOn(); }
void EntryStandIn::EnabledKeyBack(float) { input.keyOn(); }
void EntryStandIn::DisableTouch() { input.touchOff(); }
void EntryStandIn::DisableKeyBack() { input.keyOff(); }
