#pragma once
// The director: the running scene, scene replacement, pause, the design layout and the frame.
//
// One engine thread runs everything. A frame, in this order:
//   1. drain the jobs posted from other threads (post()), then write the keys they stored once;
//   2. deliver the queued touch and key events, in arrival order;
//   3. timers: skeletons and emitters advance, per-frame updates, due firings (the clock moves
//      to this frame's time at the start of this phase; see schedule/scheduler.h);
//   4. actions: every top-level action running at the start of the phase advances, in order of
//      starting; actions started during the phase are first advanced next frame;
//   5. apply a pending scene replacement, then draw (headless: only when asked);
//   6. drain the auto-release pool (after a scene went, past a budget, pictures no node uses
//      let their GL pixels go: TextureCache::releaseUnusedPixels).
// While paused, phases 3 and 4 are skipped and the clock stands still.
//
// Scene replacement is deferred to phase 5 of the current frame; code after replaceScene() keeps
// running on the old scene. Several requests before the switch: the last wins, the superseded
// scenes are released without ever entering. A request made while a transition runs is held and
// applied when it finishes (last wins); requests from the outgoing scene's own code during a
// transition are dropped and logged.
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/types.h"

namespace eng {

class Scene;
class Node;

enum class FitPolicy { ExactFit };

class Director {
 public:
  static Director& get();

  // --- view and layout ------------------------------------------------------------------------
  bool hasView() const { return hasView_; }
  void createView(const std::string& name);
  void setFrameSize(Size pixels);           // the physical window
  Size frameSize() const { return frameSize_; }
  void setDesignResolution(Size design, FitPolicy policy);
  Size designSize() const { return designSize_; }
  Size windowSize() const { return designSize_; }   // the design size once it is set
  Vec2 windowCentre() const { return {designSize_.width / 2, designSize_.height / 2}; }
  Vec2 viewToDesign(Vec2 viewPixels) const; // y-down pixels -> y-up design units (exact fit)
  Vec2 designToView(Vec2 design) const;
  void setStatsShown(bool on) { statsShown_ = on; }
  void setFrameInterval(double seconds) { frameInterval_ = seconds; }
  double frameInterval() const { return frameInterval_; }

  // --- scenes ---------------------------------------------------------------------------------
  void runWithScene(Scene* s);             // like replaceScene: the scene enters in phase 5
  void replaceScene(Scene* s);
  Scene* runningScene() const;              // during a transition: the transition
  Scene* pendingScene() const;
  bool isTransitionRunning() const;
  void pause();
  void resume();
  bool isPaused() const { return paused_; }
  void end();

  // --- the frame ------------------------------------------------------------------------------
  void post(std::function<void()> job);     // thread-safe; runs in phase 1 of the next frame
  void runFrame();                          // one frame of Clock::kFrameStep
  void setDrawEveryFrame(bool on) { drawEveryFrame_ = on; }  // windows draw, headless does not
  void requestDraw() { drawRequested_ = true; }

  // Observers of scene changes (the event log): called when a new scene becomes the running
  // one, and when a transition starts.
  std::function<void(Scene*)> onSceneShown;
  std::function<void(Scene* transition)> onTransitionStarted;

  void reset();                             // a new process: no scene, not paused, clock 0

 private:
  friend class Transition;
  Director() = default;
  void applyPending();
  void transitionFinished(class Transition* t);
  void showScene(Scene* s);
  Scene* running_ = nullptr;                // retained
  Scene* next_ = nullptr;                   // retained: the pending replacement
  uint64_t frames_ = 0, clockFrames_ = 0;
  bool ended_ = false;
  bool hasView_ = false, statsShown_ = true, paused_ = false;
  bool drawEveryFrame_ = false, drawRequested_ = false;
  bool sceneLeft_ = false;   // a scene was torn down this frame
  Size frameSize_{1024, 768}, designSize_{1024, 768};
  double frameInterval_ = 1.0 / 60.0;
  std::mutex jobsMutex_;
  std::vector<std::function<void()>> jobs_;
};

}  // namespace eng
