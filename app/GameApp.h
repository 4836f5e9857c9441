#pragma once
// The application object: one per process, made by the native init entry (makeGameApp()).
// Launch brings the game up (skeleton-cache bookkeeping, launch keys, analytics id, screen
// class, frame rate, design resolution, splash). Background pauses the director and every sound
// and mutes both volumes; foreground resumes them and restores each volume whose title-screen
// switch is on.
#include "engine/core/application.h"

class GameApp : public eng::Application {
 public:
  GameApp();
  ~GameApp() override;
  eng::ContextAttributes contextAttributes() override;
  bool onLaunch() override;
  void onBackground() override;
  void onForeground() override;
  // Asks the host's base activity for a full-screen advertisement.
  void ShowFullScreenAd();
};
