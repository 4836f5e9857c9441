#include "engine/actions/frame_animation.h"

#include <algorithm>
#include <cmath>

#include "engine/render/sprite.h"

namespace eng {

FrameAnimation* FrameAnimation::create(std::vector<std::string> files, float delayPerFrame) {
  auto* a = new FrameAnimation();
  if (!a->init(std::move(files), delayPerFrame)) {
    delete a;
    return nullptr;
  }
  a->autorelease();
  return a;
}

bool FrameAnimation::init(std::vector<std::string> files, float delayPerFrame) {
  frames_ = std::move(files);
  delay_ = delayPerFrame;
  return true;
}

namespace {

// Frame i shows from i·delay on; the last frame stays (the original picture is not restored).
class Animate : public IntervalAction {
 public:
  explicit Animate(FrameAnimation* a)
      : IntervalAction(double(a->delayPerFrame()) * double(a->frames().size())), anim_(a) {}
  void start(Node* t) override {
    Action::start(t);
    shown_ = -1;
  }
  void update(float p) override {
    const auto& frames = anim_->frames();
    if (frames.empty()) return;
    int n = int(frames.size());
    // A picture is due from i·delay on, as a timer is: a hair of slack, so float delays (0.15)
    // change picture on the frame they fall on rather than one frame late.
    int i = p >= 1 ? n - 1 : std::clamp(int(std::floor(double(p) * n + 1e-4)), 0, n - 1);
    if (i == shown_) return;
    shown_ = i;
    if (auto* s = dynamic_cast<Sprite*>(target_)) s->setPicture(frames[size_t(i)]);
  }
  Action* clone() const override {
    auto* a = new Animate(anim_.get());
    a->autorelease();
    return a;
  }

 private:
  Retained<FrameAnimation> anim_;
  int shown_ = -1;
};

}  // namespace

Action* animate(FrameAnimation* animation) {
  if (!animation) return nullptr;
  auto* a = new Animate(animation);
  a->autorelease();
  return a;
}

}  // namespace eng
