/*
 * Shows one sprite that steps through a list of pictures and opens the matching link on a tap. The
 * per-frame update polls until the first picture's file exists, shows it, starts the repeating
 * refresh timer and then unschedules itself. From then on the timer alone moves index, and the
 * touch handler reads the same index to pick the link, so the two global lists have to keep the
 * same order.
 */
#include "kit/MoreAppBTNCommon.h"

#include "engine/actions/action.h"
#include "engine/input/input.h"
#include "engine/platform/host.h"
#include "engine/platform/random.h"
#include "engine/render/sprite.h"
#include "engine/storage/files.h"
#include "kit/helpers.h"
#include "state/globals.h"

using namespace eng;

MoreAppBTNCommon* MoreAppBTNCommon::createWithScene(Vec2 position) {
  auto* layer = new MoreAppBTNCommon();
  if (!layer->initWithScene(position)) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

bool MoreAppBTNCommon::initWithScene(Vec2) {
  if (!Layer::init()) return false;
  index = 0;
  button = Sprite::create();
  addChild(button, 20);
  button->setVisible(false);
  // The quotient runs from 0 to 1, so the wait lies between 1 and 1.5 s. It is drawn once here,
  // and each round of the wiggle repeats the same wait.
  const float wait = 1 + 0.5f * float(random32() / 4294967295.0);
  button->runAction(repeatForever(
      sequence({delay(wait), rotateTo(0.15, -3), rotateTo(0.3, 6), rotateTo(0.15, 0)})));

  input.installTouch(this);
  scheduleUpdate();
  return true;
}

void MoreAppBTNCommon::show(const std::string& picture) {
  if (!picture.empty() && picture[0] == '/')
    button->setPictureAbsolute(picture);
  else
    button->setPicture(picture);
}

void MoreAppBTNCommon::update(float) {
  if (MoreAppBTNImgPath.empty() || button->isVisible() || index < 0 ||
      index >= int(MoreAppBTNImgPath.size()))
    return;
  if (!Files::get().exists(MoreAppBTNImgPath[index])) return;   // try again next frame
  index = 0;
  show(MoreAppBTNImgPath[0]);
  button->setVisible(true);
  schedule(&MoreAppBTNCommon::RefreshMoreBTN, float(MoreBTNRefreshRate));
  unscheduleUpdate();
}

void MoreAppBTNCommon::RefreshMoreBTN(float) {
  if (MoreAppBTNImgPath.empty()) return;   // keep the picture shown
  // With three pictures the index goes 0, 1, 2, 0. If the list has shrunk below the current index,
  // this also restarts at 0.
  index = index + 1 < int(MoreAppBTNImgPath.size()) ? index + 1 : 0;
  show(MoreAppBTNImgPath[index]);
}

bool MoreAppBTNCommon::onTouchesBegan(Touch& touch) {
  touchLocation = toNodeSpace(touch.location);
  // The bound is the link list, not the picture list: a picture without a link opens nothing.
  if (button->boundingBox().contains(touchLocation) && index >= 0 &&
      index < int(MoreAppBTNImgUrl.size()))
    Host::get().openUrl(MoreAppBTNImgUrl[index]);
  return true;
}

void MoreAppBTNCommon::onTouchesMoved(Touch& touch) { touchLocation = toNodeSpace(touch.location); }
void MoreAppBTNCommon::onTouchesEnded(Touch& touch) { touchLocation = toNodeSpace(touch.location); }
void MoreAppBTNCommon::EnableTouch() { input.touchOn(); }
void MoreAppBTNCommon::DisableTouch() { input.touchOff(); }
void MoreAppBTNCommon::Tap_Sound() { TapSound(); }
