#include "engine/core/director.h"

#include "engine/core/internal.h"
#include "engine/scene/node.h"

namespace eng {

Director& Director::get() {
  static Director* d = new Director();
  return *d;
}
void Director::createView(const std::string&) { hasView_ = true; }
void Director::setFrameSize(Size s) { frameSize_ = s; }
void Director::setDesignResolution(Size d, FitPolicy) { designSize_ = d; }
Vec2 Director::viewToDesign(Vec2 v) const {
  return {v.x * designSize_.width / frameSize_.width,
          designSize_.height - v.y * designSize_.height / frameSize_.height};
}
Vec2 Director::designToView(Vec2 d) const {
  return {d.x * frameSize_.width / designSize_.width,
          (designSize_.height - d.y) * frameSize_.height / designSize_.height};
}
void Director::runWithScene(Scene*) {}
void Director::replaceScene(Scene*) {}
Scene* Director::runningScene() const { return nullptr; }
Scene* Director::pendingScene() const { return nullptr; }
bool Director::isTransitionRunning() const { return false; }
void Director::pause() { paused_ = true; }
void Director::resume() { paused_ = false; }
void Director::end() {}
void Director::post(std::function<void()> job) {
  std::lock_guard<std::mutex> lock(jobsMutex_);
  jobs_.push_back(std::move(job));
}
void Director::runFrame() {}
void Director::reset() {}

namespace detail {
namespace { Node* gCurrent = nullptr; }
CallbackScope::CallbackScope(Node* n) : node_(n), previous_(gCurrent) {
  if (node_) node_->retain();
  gCurrent = n;
}
CallbackScope::~CallbackScope() {
  gCurrent = previous_;
  if (node_) node_->release();
}
Node* currentCallbackNode() { return gCurrent; }
}  // namespace detail

}  // namespace eng
