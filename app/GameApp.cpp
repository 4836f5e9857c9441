/*
 * Creates the application object and runs its life cycle, from the graphics context request
 * through launch to the moves into background and foreground. Launch readies the view, the
 * skeleton cache, the stored keys and the layout globals before it builds the splash, so later
 * scenes find them set. The two sound switches are globals shared with the title screen.
 */
#include "app/GameApp.h"

#include "app/SplashScreen.h"
#include "app/game_app.h"
#include "bridge/GoogleAnalytics.h"
#include "bridge/entry_points.h"
#include "bridge/settings.h"
#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/platform/host.h"
#include "engine/platform/log.h"
#include "engine/storage/store.h"
#include "kit/SkeletonDataCache.h"
#include "state/globals.h"

using namespace eng;

namespace {
GameApp* current = nullptr;

void storeFloat(const char* key, float v) {
  KeyValueStore::get().setFloat(key, v);
  KeyValueStore::get().flush();
}
void storeBool(const char* key, bool v) {
  KeyValueStore::get().setBool(key, v);
  KeyValueStore::get().flush();
}
}  // namespace

// The native init entry: one application object per process; a second init replaces the first.
Application* makeGameApp() {
  log("main", LogPriority::Debug, "native init: creating the application object");
  registerNativeEntryPoints();
  // The destructor clears current, so the new pointer must be stored after this line. On the first
  // init the pointer is null and the delete does nothing.
  delete current;
  current = new GameApp();
  return current;
}

GameApp::GameApp() = default;

GameApp::~GameApp() {
  // An instance that current no longer points to leaves the pointer alone.
  if (current == this) current = nullptr;
}

ContextAttributes GameApp::contextAttributes() {
  ContextAttributes a;
  a.red = a.green = a.blue = a.alpha = 8;
  a.depth = 24;
  a.stencil = 8;
  a.multisamples = 0;
  return a;
}

bool GameApp::onLaunch() {
  Director& director = Director::get();
  if (!director.hasView()) director.createView("AndroidSampleProject");

  SkeletonDataCache::install();
  SkeletonDataCache::get().clear();
  SkeletonDataCache::resetAtLaunch();

  storeFloat("AdScaleRatio", 1.0f);
  storeFloat("Scale_Ratio", 1.0f);
  storeBool("Ad_Gravity_Bottom", false);

  GoogleAnalytics::setTrackerWithTrackingId(settings::kTrackingId);

  // Every device gets the phone layout.
  isIphone5 = true;
  // LevelScreen::init subtracts this from its arrow height, giving 635 - 20 - 44 = 571 design
  // units.
  I5_Width = 44;

  director.setStatsShown(false);
  director.setFrameInterval(1.0 / 60.0);
  director.setDesignResolution({1024, 768}, FitPolicy::ExactFit);
  director.runWithScene(SplashScreen::createScene());
  return true;
}

void GameApp::onBackground() {
  Director::get().pause();
  Audio::get().pauseAll();
  Audio::get().setEffectsVolume(0);
  Audio::get().setMusicVolume(0);
}

void GameApp::onForeground() {
  Director::get().resume();
  Audio::get().resumeAll();
  // A switch that is off leaves its volume at the 0 set by onBackground.
  if (isPlayBackgroundMusic) Audio::get().setMusicVolume(1);
  if (isPlayVocal) Audio::get().setEffectsVolume(1);
}

void GameApp::ShowFullScreenAd() {
  Host::get().callStatic(settings::kBaseActivityClass, "showInterstitialAd", "()V");
}
