/*
 * Shows the splash picture for a second, then starts the promotion and banner services and moves
 * to the title screen. The timer set in init leads to RunMyScene, which makes the scene change its
 * last step.
 */
#include "app/SplashScreen.h"

#include "app/MainScreen.h"
#include "bridge/demoClass.h"
#include "engine/core/director.h"
#include "engine/render/label.h"
#include "engine/render/sprite.h"
#include "engine/storage/store.h"
#include "kit/SceneFrame.h"
#include "kit/helpers.h"

using namespace eng;

Scene* SplashScreen::createScene() { return sceneWith<SplashScreen>(); }

SplashScreen* SplashScreen::create() { return makeObject<SplashScreen>(); }

bool SplashScreen::init() {
  if (!Layer::init()) return false;
  demoClass::ZorbPromotion_HideMoreButton();
  splash = Sprite::create("Splash.png");
  splash->setPosition(Director::get().windowCentre());
  splash->setScale(sx(), sy());
  addChild(splash);
  Label* loading = Label::createSystem("Loading...", "Arial", 30);
  loading->setOpacity(0);
  // The label is a child of the picture, so its place is measured inside the picture and scales
  // with it.
  loading->setPosition(splash->contentSize().width / 2, 60);
  splash->addChild(loading);
  scheduleOnce(&SplashScreen::RunMyScene, 1.0f);
  return true;
}

void SplashScreen::RunMyScene(float) {
  demoClass::LoadZorbPromotion();
  demoClass::Initialize_AdmobBanner();
  Director::get().replaceScene(MainScreen::scene());
}

void SplashScreen::CheckOBB(float) {
  auto& kv = KeyValueStore::get();
  if (!kv.getBool("isObbLoaded", false)) return;
  // The flag is cleared and flushed before the change, so one stored signal starts the title only
  // once.
  kv.setBool("isObbLoaded", false);
  kv.flush();
  unschedule(&SplashScreen::CheckOBB);
  scheduleOnce(&SplashScreen::RunMyScene, 0.5f);
}
