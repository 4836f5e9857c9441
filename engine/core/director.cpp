/*
 * Runs the game frame by frame and holds one reference each on the running scene and on at most
 * one pending replacement. replaceScene() only records a request; applyPending() carries it out
 * late in runFrame(), either swapping scenes directly or making a transition the running scene.
 * transitionFinished() later puts the transition's incoming scene in its place. Frames are counted
 * even while paused, but clock frames are not. The job queue is the only state guarded by a lock.
 */
#include "engine/core/director.h"

#include <cstdio>

#include "engine/actions/runner.h"
#include "engine/audio/audio.h"
#include "engine/core/clock.h"
#include "engine/core/internal.h"
#include "engine/input/input.h"
#include "engine/platform/log.h"
#include "engine/platform/trace.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"
#include "engine/scene/transition.h"
#include "engine/storage/store.h"
#include "engine/schedule/scheduler.h"

namespace eng {

Director& Director::get() {
  static Director* d = new Director();
  return *d;
}
void Director::createView(const std::string&) { hasView_ = true; }
void Director::setFrameSize(Size s) { frameSize_ = s; }
void Director::setDesignResolution(Size d, FitPolicy) { designSize_ = d; }
// Flips y as well as scaling: with a 2048x1536 frame and a 1024x768 design, view (512, 384)
// becomes (256, 768 - 192) = (256, 576). The frame size must be non-zero.
Vec2 Director::viewToDesign(Vec2 v) const {
  return {v.x * designSize_.width / frameSize_.width,
          designSize_.height - v.y * designSize_.height / frameSize_.height};
}
Vec2 Director::designToView(Vec2 d) const {
  return {d.x * frameSize_.width / designSize_.width,
          (designSize_.height - d.y) * frameSize_.height / designSize_.height};
}
namespace {

std::string layerClassOf(Scene* s) {
  if (!s) return "";
  if (Node* l = s->mainLayer()) return l->className();
  return s->className();
}

// A replaced scene goes without stop steps: actions, timers and listeners of the whole tree.
void tearDown(Node* n) {
  n->stopAllActions();
  n->unscheduleAll();
  EventDispatcher::get().removeAllFor(n);
  // Retained copies keep each child alive and the loop valid even if the recursion changes the
  // child list.
  std::vector<Retained<Node>> kids(n->children().begin(), n->children().end());
  for (auto& k : kids) tearDown(k);
}

// exitStartTold: a transition already told the scene its exit transition started.
void exitAndTearDown(Scene* s, bool exitStartTold = false) {  // NOLINT(misc-no-recursion)
  if (!s) return;
  // Exit call-backs may drop other references, so this one keeps the scene alive until its tree is
  // torn down.
  Retained<Scene> keep(s);
  if (s->isRunning()) {
    if (!exitStartTold) s->onExitTransitionDidStart();
    s->onExit();
  }
  tearDown(s);
  // A transition cut short by end() or reset() still has both scenes to take down; the isRunning()
  // check skips the exit calls for one that never entered.
  if (auto* t = dynamic_cast<Transition*>(s)) {
    if (t->incoming()) exitAndTearDown(t->incoming());
    if (t->outgoing()) exitAndTearDown(t->outgoing());
  }
}

}  // namespace

void Director::runWithScene(Scene* s) {
  if (running_) {
    replaceScene(s);
    return;
  }
  replaceScene(s);
}

void Director::replaceScene(Scene* s) {
  if (!s) return;
  if (auto* t = dynamic_cast<Transition*>(running_); t && !t->isFinished()) {
    // Only a call made inside a call-back of a node in the outgoing scene is dropped; a request
    // from elsewhere is stored and waits.
    Node* caller = detail::currentCallbackNode();
    if (caller && t->outgoing() && caller->scene() == t->outgoing()) {
      logEngine("replaceScene from the outgoing scene during a transition: dropped");
      return;
    }
  }
  // Retained before the earlier request is released, so asking twice for the same scene nets +1 -
  // 1 and its count cannot touch zero.
  s->retain();
  if (next_) next_->release();  // superseded: released without entering
  next_ = s;
  // Any earlier request is already released here, so naming the running scene also cancels a
  // pending switch.
  if (s == running_) {          // the last request names the running scene: nothing to switch
    next_->release();
    next_ = nullptr;
  }
}

Scene* Director::runningScene() const { return running_; }
Scene* Director::pendingScene() const { return next_; }

bool Director::isTransitionRunning() const {
  auto* t = dynamic_cast<Transition*>(running_);
  return t && !t->isFinished();
}

void Director::pause() { paused_ = true; }
void Director::resume() { paused_ = false; }

void Director::end() {
  ended_ = true;
  if (next_) {
    next_->release();
    next_ = nullptr;
  }
  if (running_) {
    Scene* old = running_;
    // Cleared first, so exit code that asks for the running scene gets null.
    running_ = nullptr;
    exitAndTearDown(old);
    old->release();
  }
}

void Director::post(std::function<void()> job) {
  std::lock_guard<std::mutex> lock(jobsMutex_);
  jobs_.push_back(std::move(job));
}

void Director::showScene(Scene* s) {
  std::string cls = layerClassOf(s);
  Trace::get().record("scene", {cls}, cls);
  if (onSceneShown) onSceneShown(s);
}

void Director::applyPending() {
  if (!next_ || isTransitionRunning()) return;
  Scene* in = next_;
  next_ = nullptr;
  Scene* old = running_;
  if (auto* t = dynamic_cast<Transition*>(in)) {
    // With no scene to leave, a newly created one takes the outgoing side, so the transition has
    // both.
    Scene* out = old ? old : Scene::create();
    out->retain();
    if (t->out_) t->out_->release();
    t->out_ = out;
    running_ = t;  // the director's reference to `in` moves to running_
    char d[32];
    std::snprintf(d, sizeof d, "%.3g", t->duration());
    std::string cls = layerClassOf(t->incoming());
    Trace::get().record("transition", {t->kind(), d, cls}, t->kind() + " " + d + " " + cls);
    if (onTransitionStarted) onTransitionStarted(t);
    t->onEnter();
    t->onEnterTransitionDidFinish();
    if (old) old->release();
    return;
  }
  running_ = in;
  if (old) exitAndTearDown(old);
  sceneLeft_ = old != nullptr;
  in->onEnter();
  in->onEnterTransitionDidFinish();
  showScene(in);
  if (old) old->release();
}

void Director::transitionFinished(Transition* t) {
  // A transition that is no longer the running scene, for instance after end(), changes nothing.
  if (running_ != t) return;
  Scene* in = t->incoming();
  Scene* out = t->outgoing();
  if (in) in->retain();
  running_ = in;
  t->onExit();
  t->cleanup();
  if (out) {
    out->setVisible(true);
    exitAndTearDown(out, true);
    sceneLeft_ = true;
  }
  if (in) {
    in->setVisible(true);
    if (!in->isRunning()) in->onEnter();
    in->onEnterTransitionDidFinish();
    showScene(in);
  }
  t->autorelease();  // its own call-back may still be running: it dies at the pool drain
}

void Director::runFrame() {
  ++frames_;
  detail::setClock(frames_, double(clockFrames_) / 60.0);

  // 1. jobs posted from other threads
  std::vector<std::function<void()>> jobs;
  {
    std::lock_guard<std::mutex> lock(jobsMutex_);
    // Swapped out so that jobs run without the lock: a job may call post() without deadlock, and
    // what it posts waits for the next frame.
    jobs.swap(jobs_);
  }
  for (auto& j : jobs) j();
  KeyValueStore::get().flushIfDue();   // the jobs' stored keys, written once

  // 2. input
  EventDispatcher::get().deliverQueued();

  if (!paused_) {
    ++clockFrames_;
    double now = double(clockFrames_) / 60.0;
    detail::setClock(frames_, now);
    // 3. timers (sounds that ran their length end first)
    Audio::get().advance(now);
    Scheduler::get().tick(now, float(Clock::kFrameStep));
    // 4. actions
    detail::ActionRunner::get().tick(now);
  }

  // 5. scene replacement, then drawing
  applyPending();
  // A draw request made while no scene runs is kept until there is one.
  if ((drawEveryFrame_ || drawRequested_) && running_) {
    drawRequested_ = false;
    Renderer::get().drawScene(running_);
  }

  // 6. objects nobody kept; a scene that went leaves its pictures' pixels behind
  AutoreleasePool::current().drain();
  if (sceneLeft_) {
    sceneLeft_ = false;
    TextureCache::get().releaseUnusedPixels();
  }
}

// Frame and design sizes, the observers and the setDrawEveryFrame() choice survive. Scenes are
// torn down before the runner, scheduler and dispatcher are reset.
void Director::reset() {
  Scene* old = running_;
  running_ = nullptr;
  if (next_) {
    next_->release();
    next_ = nullptr;
  }
  if (old) {
    exitAndTearDown(old);
    old->release();
  }
  {
    std::lock_guard<std::mutex> lock(jobsMutex_);
    jobs_.clear();
  }
  AutoreleasePool::current().drain();
  detail::ActionRunner::get().reset();
  Scheduler::get().reset();
  EventDispatcher::get().reset();
  paused_ = false;
  ended_ = false;
  drawRequested_ = false;
  hasView_ = false;
  frames_ = clockFrames_ = 0;
  detail::setClock(0, 0);
}

}  // namespace eng
