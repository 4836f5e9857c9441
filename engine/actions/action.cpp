// The leaf actions: moves, jumps, scales, turns, fades, tints, waits and the instant steps.
#include "engine/actions/action.h"

#include <algorithm>
#include <cmath>

#include "engine/core/internal.h"
#include "engine/scene/node.h"

namespace eng {

namespace {
constexpr double kEndSlack = 1e-6;  // an elapsed time this close to the duration counts as the end

// Hands the new action's reference to the autorelease pool, so factories and clone() return it
// without the caller owing a release. Code that keeps the action for longer must retain it.
template <class T>
T* pooled(T* a) {
  a->autorelease();
  return a;
}
}  // namespace

void Action::startWith(Node* t) {
  target_ = t;
  // Cleared before start() so that an action which has already finished can run again, as a
  // repeated step does.
  done_ = false;
  started_ = true;
  start(t);
}

// Overrides call this first, because their update() writes through target_. It leaves done_ alone;
// only startWith() resets that.
void Action::start(Node* t) {
  target_ = t;
  started_ = true;
}

std::string Action::describe() const {
  char buf[64];
  // Three significant digits: a duration of 0.25 appends " 0.25". typeid(*this) gives the concrete
  // class, not Action.
  std::snprintf(buf, sizeof buf, " %.3g", duration());
  return detail::shortTypeName(typeid(*this)) + buf;
}

// Maps elapsed time to progress: with a duration of 2, an elapsed 0.5 gives p = 0.25. A duration
// of zero or less goes straight to 1, which also avoids the division. The slack lets a sum of
// frame times that falls a hair short finish now rather than a frame later.
bool Action::step(double elapsed) {
  double d = duration();
  float p = (d <= 0 || elapsed >= d - kEndSlack) ? 1.0f
                                                 : float(std::clamp(elapsed / d, 0.0, 1.0));
  update(p);
  // Tests the float p, so a ratio that rounds up to 1 finishes the action in the same step that
  // wrote its end value.
  if (p >= 1) done_ = true;
  return done_;
}

namespace {

// Relative writers add what they moved since their last step, so they stack with each other and
// with direct sets; the node keeps the sums in double, so they end exactly.
class MoveBy : public IntervalAction {
 public:
  MoveBy(double d, Vec2 delta) : IntervalAction(d), delta_(delta) {}
  void start(Node* t) override {
    Action::start(t);
    // Without this reset a second run would subtract the offset reached by the first and jump the
    // node back.
    prevX_ = prevY_ = 0;
  }
  void update(float p) override {
    double q = p >= 1 ? 1.0 : double(p);
    write(double(delta_.x) * q, double(delta_.y) * q);
  }
  Action* clone() const override { return pooled(new MoveBy(duration_, delta_)); }
  Action* reverse() const override { return pooled(new MoveBy(duration_, -delta_)); }

 protected:
  // (x, y): the offset from the start this step should have reached.
  void write(double x, double y) {
    // Takes a total offset but applies only the change. With x going to 100, p = 0.25 then 0.5
    // passes 25 then 50 and moves the node by 25 each time, leaving other writers' moves intact.
    target_->offsetPosition(x - prevX_, y - prevY_);
    prevX_ = x;
    prevY_ = y;
  }
  Vec2 delta_;
  double prevX_ = 0, prevY_ = 0;
};

class MoveTo : public IntervalAction {
 public:
  MoveTo(double d, Vec2 p) : IntervalAction(d), to_(p) {}
  void start(Node* t) override {
    Action::start(t);
    from_ = t->position();
  }
  void update(float p) override {
    // The end writes to_ itself, since from_ + (to_ - from_) can differ from it by float rounding.
    target_->setPosition(p >= 1 ? to_ : from_ + (to_ - from_) * p);
  }
  Action* clone() const override { return pooled(new MoveTo(duration_, to_)); }

 private:
  Vec2 to_, from_;
};

// y offset of a hop: h·4f(1−f), f the fraction of the current hop.
double hopHeight(float height, int jumps, double p) {
  // Both ends return exactly 0, so a jump lands on its line whatever the rounding of f.
  if (p >= 1 || p <= 0) return 0;
  // With height 40 and two jumps, p = 0.25 gives hops = 0.5, f = 0.5 and the peak of 40; p = 0.5
  // gives f = 0, the landing between hops. A jump count of zero or less gives no height.
  double hops = p * double(std::max(jumps, 0));
  double f = hops - std::floor(hops);
  return double(height) * 4 * f * (1 - f);
}

class JumpBy : public MoveBy {
 public:
  JumpBy(double d, Vec2 delta, float h, int n) : MoveBy(d, delta), height_(h), jumps_(n) {}
  void update(float p) override {
    double q = p >= 1 ? 1.0 : double(p);
    // The hop is part of the total offset, so write() takes back on the way down what it added on
    // the way up.
    write(double(delta_.x) * q, double(delta_.y) * q + hopHeight(height_, jumps_, q));
  }
  Action* clone() const override { return pooled(new JumpBy(duration_, delta_, height_, jumps_)); }
  Action* reverse() const override {
    // Only the displacement is negated; the height keeps its sign, so the reversed jump still arcs
    // the same way.
    return pooled(new JumpBy(duration_, -delta_, height_, jumps_));
  }

 private:
  float height_;
  int jumps_;
};

class JumpTo : public IntervalAction {
 public:
  JumpTo(double d, Vec2 p, float h, int n) : IntervalAction(d), to_(p), height_(h), jumps_(n) {}
  void start(Node* t) override {
    Action::start(t);
    from_ = t->position();
  }
  void update(float p) override {
    if (p >= 1) {
      target_->setPosition(to_);
      return;
    }
    Vec2 v = from_ + (to_ - from_) * p;
    // The hop is added to the straight-line position and never fed back into from_, so it can't
    // build up between frames.
    v.y += float(hopHeight(height_, jumps_, p));
    target_->setPosition(v);
  }
  Action* clone() const override { return pooled(new JumpTo(duration_, to_, height_, jumps_)); }

 private:
  Vec2 to_, from_;
  float height_;
  int jumps_;
};

class ScaleTo : public IntervalAction {
 public:
  ScaleTo(double d, float sx, float sy, bool by) : IntervalAction(d), sx_(sx), sy_(sy), by_(by) {}
  void start(Node* t) override {
    Action::start(t);
    fx_ = t->scaleX();
    fy_ = t->scaleY();
    // With by_ set the arguments are factors on the scale at the start: a node at 2 scaled by 1.5
    // ends at 3. Otherwise they are the final scale.
    tx_ = by_ ? fx_ * sx_ : sx_;
    ty_ = by_ ? fy_ * sy_ : sy_;
  }
  void update(float p) override {
    if (p >= 1) target_->setScale(tx_, ty_);
    else target_->setScale(fx_ + (tx_ - fx_) * p, fy_ + (ty_ - fy_) * p);
  }
  // Copies the arguments, not the computed target, so a clone works out its own from the node it
  // starts on.
  Action* clone() const override { return pooled(new ScaleTo(duration_, sx_, sy_, by_)); }

 private:
  float sx_, sy_;
  bool by_;
  float fx_ = 1, fy_ = 1, tx_ = 1, ty_ = 1;
};

class RotateBy : public IntervalAction {
 public:
  RotateBy(double d, float deg) : IntervalAction(d), by_(deg) {}
  void start(Node* t) override {
    Action::start(t);
    prev_ = 0;
  }
  void update(float p) override {
    double now = double(by_) * (p >= 1 ? 1.0 : double(p));
    // Adds only the turn since the last step, so it stacks with other rotations. The angle isn't
    // reduced: 720 makes two full turns.
    target_->offsetRotation(now - prev_);
    prev_ = now;
  }
  Action* clone() const override { return pooled(new RotateBy(duration_, by_)); }
  Action* reverse() const override { return pooled(new RotateBy(duration_, -by_)); }

 private:
  float by_;
  double prev_ = 0;
};

// Shortest turn: the start is re-based to target − diff, diff in (−180, 180], so the turn ends
// exactly on the target value ("to 720" from 0 does not spin and then reads 720).
class RotateTo : public IntervalAction {
 public:
  RotateTo(double d, float deg) : IntervalAction(d), to_(deg) {}
  void start(Node* t) override {
    Action::start(t);
    // From 10 to 350 the raw difference is 340, which becomes -20. from_ is then 370, the same
    // direction as 10, and the node turns through 360 to end at 350.
    double diff = std::fmod(double(to_) - double(t->rotation()), 360.0);
    if (diff > 180) diff -= 360;
    if (diff <= -180) diff += 360;
    diff_ = float(diff);
    from_ = to_ - diff_;
  }
  void update(float p) override { target_->setRotation(p >= 1 ? to_ : from_ + diff_ * p); }
  Action* clone() const override { return pooled(new RotateTo(duration_, to_)); }

 private:
  float to_, from_ = 0, diff_ = 0;
};

// Opacity bytes: trunc(start + (target − start)·p) clamped, and exactly the target at the end.
class FadeTo : public IntervalAction {
 public:
  FadeTo(double d, uint8_t to) : IntervalAction(d), to_(to) {}
  void start(Node* t) override {
    Action::start(t);
    from_ = t->opacity();
  }
  void update(float p) override {
    if (p >= 1) {
      target_->setOpacity(to_);
      return;
    }
    // Fading from 255 to 0 at p = 0.3 gives 178.5, stored as 178. The clamp matters when an easing
    // passes p below 0, as a negative float can't be converted to a byte.
    float v = std::trunc(float(from_) + (float(to_) - float(from_)) * p);
    target_->setOpacity(uint8_t(std::clamp(v, 0.0f, 255.0f)));
  }
  Action* clone() const override { return pooled(new FadeTo(duration_, to_)); }
  // from_ is 255 until start() reads the node, so a reverse taken before the first run fades to
  // 255 and one taken later fades to the captured opacity.
  Action* reverse() const override { return pooled(new FadeTo(duration_, from_)); }

 private:
  uint8_t to_, from_ = 255;
};

class TintTo : public IntervalAction {
 public:
  TintTo(double d, Color3B c) : IntervalAction(d), to_(c) {}
  void start(Node* t) override {
    Action::start(t);
    from_ = t->color();
  }
  void update(float p) override {
    if (p >= 1) {
      target_->setColor(to_);
      return;
    }
    // Each channel is mixed on its own, truncated and clamped like FadeTo's opacity.
    auto mix = [p](uint8_t a, uint8_t b) {
      return uint8_t(std::clamp(std::trunc(float(a) + (float(b) - float(a)) * p), 0.0f, 255.0f));
    };
    target_->setColor({mix(from_.r, to_.r), mix(from_.g, to_.g), mix(from_.b, to_.b)});
  }
  Action* clone() const override { return pooled(new TintTo(duration_, to_)); }

 private:
  Color3B to_, from_;
};

// Inherits the empty update(), so its only effect is the time step() needs to reach the duration.
class Delay : public IntervalAction {
 public:
  explicit Delay(double d) : IntervalAction(d) {}
  Action* clone() const override { return pooled(new Delay(duration_)); }
};

// The instant steps act in their start step.
class CallFunc : public InstantAction {
 public:
  explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
  void start(Node* t) override {
    Action::start(t);
    // An empty function is skipped, because calling one would throw std::bad_function_call.
    if (fn_) {
      auto fn = fn_;  // the call may destroy this action's owner
      fn();
    }
  }
  Action* clone() const override { return pooled(new CallFunc(fn_)); }

 private:
  std::function<void()> fn_;
};

class Place : public InstantAction {
 public:
  explicit Place(Vec2 p) : p_(p) {}
  void start(Node* t) override {
    Action::start(t);
    t->setPosition(p_);
  }
  Action* clone() const override { return pooled(new Place(p_)); }

 private:
  Vec2 p_;
};

class Visibility : public InstantAction {
 public:
  explicit Visibility(bool v) : v_(v) {}
  void start(Node* t) override {
    Action::start(t);
    t->setVisible(v_);
  }
  Action* clone() const override { return pooled(new Visibility(v_)); }
  // Reversing show gives hide and the other way round; it doesn't bring back the visibility the
  // node had before.
  Action* reverse() const override { return pooled(new Visibility(!v_)); }

 private:
  bool v_;
};

class RemoveSelf : public InstantAction {
 public:
  explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}
  void start(Node* t) override {
    Action::start(t);
    // Kept as the last statement because removal may release the node, and with clean-up its
    // actions too.
    t->removeFromParent(cleanup_);
  }
  Action* clone() const override { return pooled(new RemoveSelf(cleanup_)); }

 private:
  bool cleanup_;
};

}  // namespace

Action* moveTo(double d, Vec2 p) { return pooled(new MoveTo(d, p)); }
Action* moveBy(double d, Vec2 delta) { return pooled(new MoveBy(d, delta)); }
Action* jumpTo(double d, Vec2 p, float h, int n) { return pooled(new JumpTo(d, p, h, n)); }
Action* jumpBy(double d, Vec2 delta, float h, int n) { return pooled(new JumpBy(d, delta, h, n)); }
Action* scaleTo(double d, float s) { return pooled(new ScaleTo(d, s, s, false)); }
Action* scaleTo(double d, float sx, float sy) { return pooled(new ScaleTo(d, sx, sy, false)); }
// The final true makes s a factor on the scale at the start, where scaleTo passes false for an
// absolute value.
Action* scaleBy(double d, float s) { return pooled(new ScaleTo(d, s, s, true)); }
Action* rotateTo(double d, float deg) { return pooled(new RotateTo(d, deg)); }
Action* rotateBy(double d, float deg) { return pooled(new RotateBy(d, deg)); }
Action* fadeTo(double d, uint8_t o) { return pooled(new FadeTo(d, o)); }
Action* fadeIn(double d) { return pooled(new FadeTo(d, 255)); }
Action* fadeOut(double d) { return pooled(new FadeTo(d, 0)); }
Action* tintTo(double d, Color3B c) { return pooled(new TintTo(d, c)); }
Action* delay(double d) { return pooled(new Delay(d)); }
Action* call(std::function<void()> fn) { return pooled(new CallFunc(std::move(fn))); }
Action* place(Vec2 p) { return pooled(new Place(p)); }
Action* show() { return pooled(new Visibility(true)); }
Action* hide() { return pooled(new Visibility(false)); }
Action* removeSelf(bool cleanup) { return pooled(new RemoveSelf(cleanup)); }

}  // namespace eng
