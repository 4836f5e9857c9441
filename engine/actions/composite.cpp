// Sequences, spawns, repeats and easings. They work on elapsed seconds in double, so long
// repeats keep exact iteration boundaries, and they honour a stop from inside their own
// call-back: the steps beginning at that same instant still run, then nothing more.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/actions/action.h"
#include "engine/actions/runner.h"

namespace eng {

namespace {

// In seconds. Times here are differences and sums of doubles, so a step due at 0.3 may be asked
// about 0.29999999999999; a microsecond of slack lets it end on that frame, not one later.
constexpr double kEndSlack = 1e-6;
// Larger than every begin time, so comparing a step's begin against it holds nothing back until a
// real stop instant replaces it.
constexpr double kNotAborted = std::numeric_limits<double>::infinity();

// One flag serves the whole tree under the top-level action being stepped, so a stop made deep in
// a nested composite is seen by every composite around it.
bool aborted() { return detail::ActionRunner::get().currentAborted(); }

template <class T>
T* pooled(T* a) {
  a->autorelease();
  return a;
}

// A negative duration counts as zero, which keeps the begin times in Sequence from running
// backwards.
double lengthOf(const Action* a) { return std::max(a->duration(), 0.0); }

// Advances a step to `local` seconds. Inside [0, len) it is an ordinary step; outside (an eased
// parent overshooting) the step is updated with the unclamped fraction and stays unfinished.
void partialStep(Action* s, double local, double len) {
  if (local < 0 || local > len) s->update(len > 0 ? float(local / len) : 1.0f);
  else s->step(local);
}

// Only one step is active at a time, at index cur_, and cur_ moves forward only until the next
// start(). Begin times are running sums: lengths 1, 0 and 2 give begins 0, 1 and 1 and a duration
// of 3.
class Sequence : public IntervalAction {
 public:
  explicit Sequence(std::vector<Action*> steps) {
    double t = 0;
    for (Action* a : steps) {
      // Null entries are dropped, so the three vectors stay parallel and hold real steps only.
      // With none left the duration is 0 and the first advance() reports done.
      if (!a) continue;
      steps_.emplace_back(a);
      begin_.push_back(t);
      len_.push_back(lengthOf(a));
      t += len_.back();
    }
    duration_ = t;
  }
  // No child is started here; advance() starts each one when its begin time is reached, the first
  // included.
  void start(Node* t) override {
    Action::start(t);
    cur_ = 0;
    curStarted_ = false;
  }
  bool step(double elapsed) override {
    advance(elapsed, elapsed >= duration_ - kEndSlack);
    return done_;
  }
  // Only an exact 1 is final. An eased parent that overshoots to 1.1 must leave the last step
  // open, because further updates follow.
  void update(float p) override { advance(duration_ * p, p == 1.0f); }
  // Steps before cur_ had their stop in advance() and later ones never started, so at most one
  // child needs it.
  void stop() override {
    if (cur_ < steps_.size() && curStarted_ && !steps_[cur_]->isDone()) steps_[cur_]->stop();
  }
  Action* clone() const override {
    std::vector<Action*> v;
    for (auto& s : steps_) v.push_back(s->clone());
    return pooled(new Sequence(v));
  }
  // Both the order and each step are reversed: A, B, C becomes reversed C, reversed B, reversed A.
  Action* reverse() const override {
    std::vector<Action*> v;
    for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) v.push_back((*it)->reverse());
    return pooled(new Sequence(v));
  }

 private:
  // One call may cross several steps. With lengths 0.1, 0.1 and 1 and t = 0.25, the first two are
  // started, finished and stopped, and the third starts and gets 0.05 seconds.
  void advance(double t, bool final) {
    const size_t n = steps_.size();
    // The instant a stop from inside happened; only steps beginning then still run.
    double limit = aborted() ? 0 : kNotAborted;
    auto noteAbort = [&](double at) {
      // Only the first instant is kept; later calls in the same pass must not move it, or steps
      // beginning after the stop would slip through.
      if (limit == kNotAborted && aborted()) limit = at;
    };
    while (cur_ < n) {
      Action* s = steps_[cur_];
      double b = begin_[cur_], len = len_[cur_];
      if (!curStarted_) {
        // The first step starts even at a negative t, which an easing that pulls back below zero
        // can produce. The others wait for their begin time.
        if (cur_ > 0 && t < b - kEndSlack) break;
        if (b > limit + kEndSlack) break;
        curStarted_ = true;
        s->startWith(target_);
        noteAbort(b);
        if (limit != kNotAborted && len > 0) break;  // a timed step beginning then: its start only
      } else if (limit != kNotAborted) {
        // A step already under way before the stop gets nothing more in this pass.
        break;
      }
      // Can be negative when an easing swings back past this step's begin. Finished steps are not
      // reopened; the current one gets the negative fraction.
      double local = t - b;
      bool last = cur_ + 1 == n;
      if (limit != kNotAborted) local = 0;  // an instant step at the stop's instant
      // A step that is not last ends as soon as its length is reached. The last one waits for
      // final: with a duration of 2, an overshoot to t = 2.2 gives a last step of length 1 the
      // fraction 1.2 and keeps it running.
      if (local >= len - kEndSlack && (!last || final || limit != kNotAborted)) {
        // Never less than the full length, so a step ended within the slack still reaches its end
        // state.
        s->step(std::max(local, len));
        noteAbort(b + len);
        // A step that does not report itself done holds the sequence here; curStarted_ stays set,
        // so the next call steps it again without a new start.
        if (!s->isDone()) break;
        s->stop();
        ++cur_;
        curStarted_ = false;
        continue;
      }
      partialStep(s, local, len);
      noteAbort(b + std::clamp(local, 0.0, len));
      break;
    }
    done_ = cur_ >= n;
  }

  std::vector<Retained<Action>> steps_;
  std::vector<double> begin_, len_;
  size_t cur_ = 0;
  bool curStarted_ = false;
};

// All steps start together and each ends at its own length; the longest sets the duration.
// finished_ marks the steps that have had their stop, so neither advance() nor stop() touches them
// again.
class Spawn : public IntervalAction {
 public:
  explicit Spawn(std::vector<Action*> steps) {
    for (Action* a : steps) {
      if (!a) continue;
      steps_.emplace_back(a);
      duration_ = std::max(duration_, lengthOf(a));
    }
    finished_.assign(steps_.size(), false);
  }
  void start(Node* t) override {
    Action::start(t);
    finished_.assign(steps_.size(), false);
    // Unlike in a sequence, every child starts right here, so advance() never has to start one.
    for (auto& s : steps_) s->startWith(t);
  }
  bool step(double elapsed) override {
    advance(elapsed, elapsed >= duration_ - kEndSlack);
    return done_;
  }
  void update(float p) override { advance(duration_ * p, p == 1.0f); }
  void stop() override {
    for (size_t i = 0; i < steps_.size(); ++i)
      if (!finished_[i]) steps_[i]->stop();
  }
  Action* clone() const override {
    std::vector<Action*> v;
    for (auto& s : steps_) v.push_back(s->clone());
    return pooled(new Spawn(v));
  }
  Action* reverse() const override {
    std::vector<Action*> v;
    for (auto& s : steps_) v.push_back(s->reverse());
    return pooled(new Spawn(v));
  }

 private:
  void advance(double t, bool final) {
    bool all = true;
    for (size_t i = 0; i < steps_.size(); ++i) {
      if (finished_[i]) continue;
      // Stopped from inside a step: the other steps had their start at this instant, no more.
      if (aborted()) {
        // Leaves done_ false, so a spawn cut short from inside does not pass for one that ran to
        // its end.
        all = false;
        break;
      }
      Action* s = steps_[i];
      double len = lengthOf(s);
      // Steps as long as the spawn stay open until final so that they follow an overshoot. With
      // lengths 1 and 3, t = 1.5 finishes the first, while an eased t = 3.3 updates the second
      // with 1.1.
      bool longest = len >= duration_ - kEndSlack;
      if (t >= len - kEndSlack && (final || !longest)) {
        s->step(std::max(t, len));
        if (s->isDone()) {
          finished_[i] = true;
          s->stop();
        } else {
          all = false;
        }
      } else {
        partialStep(s, t, len);
        all = false;
      }
    }
    done_ = all;
  }

  std::vector<Retained<Action>> steps_;
  std::vector<bool> finished_;
};

// Repeat(n) and RepeatForever. Iteration k covers [k·L, (k+1)·L) in double; the stop step runs at
// every iteration end. A zero-length inner runs one iteration per frame when endless, and all its
// iterations at the first update otherwise.
class Repeat : public IntervalAction {
 public:
  Repeat(Action* inner, uint32_t times, bool forever)
      : inner_(inner), times_(times), forever_(forever) {
    // With times 0 the duration is 0 and the first advance() reports done without ever starting
    // the inner action.
    duration_ = forever ? std::numeric_limits<double>::infinity() : lengthOf(inner) * double(times);
  }
  void start(Node* t) override {
    Action::start(t);
    iter_ = 0;
    innerStarted_ = false;
  }
  bool step(double elapsed) override {
    advance(elapsed);
    return done_;
  }
  // An endless repeat has no length to take a fraction of, and infinity times 0 would be NaN, so
  // it is given time 0.
  void update(float p) override { advance(forever_ ? 0 : duration_ * p); }
  void stop() override {
    if (innerStarted_ && !inner_->isDone()) inner_->stop();
  }
  Action* clone() const override { return pooled(new Repeat(inner_->clone(), times_, forever_)); }
  Action* reverse() const override {
    return pooled(new Repeat(inner_->reverse(), times_, forever_));
  }
  std::string describe() const override {
    return forever_ ? "RepeatForever" : Action::describe();
  }

 private:
  bool more() const { return forever_ || iter_ < times_; }
  // Serves an iteration in progress and one skipped whole by a long frame, which still gets its
  // start, full step and stop. A stop from inside cuts off whatever remains.
  void finishIteration(double len) {
    if (!innerStarted_) inner_->startWith(target_);
    if (!aborted()) inner_->step(len);
    if (!aborted()) inner_->stop();
    ++iter_;
    innerStarted_ = false;
  }
  void advance(double t) {
    if (!more()) {
      done_ = true;
      return;
    }
    double len = lengthOf(inner_);
    if (len <= 0) {
      uint64_t runs = forever_ ? 1 : times_ - iter_;
      for (uint64_t k = 0; k < runs && !aborted(); ++k) finishIteration(0);
      done_ = !more();
      return;
    }
    // Iteration ends passed by time t. With a length of 0.5 and t = 1.7 this is 3, so iterations 0
    // to 2 are completed and the next one is stepped to 0.2.
    double reached = std::floor((t + kEndSlack) / len);
    while (more() && double(iter_) < reached && !aborted()) finishIteration(len);
    if (aborted()) return;
    if (!more()) {
      done_ = true;
      return;
    }
    // The next iteration starts in the same call that ended the one before, so the time left over
    // is not lost.
    if (!innerStarted_) {
      innerStarted_ = true;
      inner_->startWith(target_);
      if (aborted()) return;
    }
    // Taken from the total time on each call, not added up frame by frame, so rounding does not
    // build up over many iterations.
    inner_->step(t - double(iter_) * len);
  }

  Retained<Action> inner_;
  uint64_t times_;
  bool forever_;
  uint64_t iter_ = 0;
  bool innerStarted_ = false;
};

// Bends only the fraction: the length is the inner action's own, and the inner action is driven
// through update(), never through step().
class Eased : public IntervalAction {
 public:
  Eased(Ease c, Action* inner, float period) : inner_(inner), curve_(c), period_(period) {
    duration_ = inner->duration();
  }
  void start(Node* t) override {
    Action::start(t);
    inner_->startWith(t);
  }
  bool step(double elapsed) override {
    double d = duration_;
    float p = (d <= 0 || elapsed >= d - kEndSlack) ? 1.0f : float(std::clamp(elapsed / d, 0.0, 1.0));
    update(p);
    if (p >= 1) done_ = true;
    return done_;
  }
  // The end is passed as exactly 1 because Sequence and Spawn finish their last steps on that
  // value alone.
  void update(float p) override { inner_->update(p >= 1 ? 1.0f : easeValue(curve_, p, period_)); }
  void stop() override { inner_->stop(); }
  Action* clone() const override { return pooled(new Eased(curve_, inner_->clone(), period_)); }
  Action* reverse() const override {
    return pooled(new Eased(curve_, inner_->reverse(), period_));
  }

 private:
  Retained<Action> inner_;
  Ease curve_;
  float period_;
};

}  // namespace

Action* sequence(std::initializer_list<Action*> steps) {
  return pooled(new Sequence(std::vector<Action*>(steps)));
}
Action* spawn(std::initializer_list<Action*> steps) {
  return pooled(new Spawn(std::vector<Action*>(steps)));
}
Action* repeat(Action* inner, uint32_t times) {
  // A null inner action gives a null result, which sequence() and spawn() in turn leave out.
  if (!inner) return nullptr;
  return pooled(new Repeat(inner, times, false));
}
Action* repeatForever(Action* inner) {
  if (!inner) return nullptr;
  return pooled(new Repeat(inner, 0, true));
}
Action* ease(Ease curve, Action* inner, float period) {
  if (!inner) return nullptr;
  return pooled(new Eased(curve, inner, period));
}
bool isSequence(const Action* a) { return dynamic_cast<const Sequence*>(a) != nullptr; }

// Standard curves; every one gives exactly 0 at 0 and 1 at 1.
float easeValue(Ease curve, float p, float period) {
  // These guards make the ends exact, not the formulas: ExponentialIn at 0 would otherwise give 2
  // to the power -10, about 0.001.
  if (p <= 0) return 0;
  if (p >= 1) return 1;
  constexpr float kPi = 3.14159265358979f;
  constexpr float s = 1.70158f;
  // Four arcs of one parabola, each shifted to its own low point. At t = 0.5 the second applies:
  // 7.5625 times (0.5 - 0.5455) squared, plus 0.75, gives about 0.766.
  auto bounceOut = [](float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) { t -= 1.5f / 2.75f; return 7.5625f * t * t + 0.75f; }
    if (t < 2.5f / 2.75f) { t -= 2.25f / 2.75f; return 7.5625f * t * t + 0.9375f; }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
  };
  // The period is a divisor in the elastic curves, so zero and negative values are replaced.
  if (period <= 0) period = 0.3f;
  switch (curve) {
    // Negative while p is below s / (s + 1), about 0.63; this is one source of the negative times
    // the composites accept.
    case Ease::BackIn: return p * p * ((s + 1) * p - s);
    case Ease::BackOut: { float t = p - 1; return t * t * ((s + 1) * t + s) + 1; }
    case Ease::BackInOut: {
      const float s2 = s * 1.525f;
      float t = p * 2;
      if (t < 1) return 0.5f * t * t * ((s2 + 1) * t - s2);
      t -= 2;
      return 0.5f * (t * t * ((s2 + 1) * t + s2) + 2);
    }
    case Ease::ElasticIn: {
      // The quarter-period shift puts the sine at its peak when p reaches 1, so the curve arrives
      // at 1 without a jump.
      float q = period / 4, t = p - 1;
      return -std::pow(2.0f, 10 * t) * std::sin((t - q) * 2 * kPi / period);
    }
    case Ease::ElasticOut: {
      float q = period / 4;
      return std::pow(2.0f, -10 * p) * std::sin((p - q) * 2 * kPi / period) + 1;
    }
    case Ease::ElasticInOut: {
      float q = period / 4, t = p * 2 - 1;
      if (t < 0) return -0.5f * std::pow(2.0f, 10 * t) * std::sin((t - q) * 2 * kPi / period);
      return std::pow(2.0f, -10 * t) * std::sin((t - q) * 2 * kPi / period) * 0.5f + 1;
    }
    // BounceOut turned about its centre: at p = 0.5 it gives 1 - 0.766, about 0.234.
    case Ease::BounceIn: return 1 - bounceOut(1 - p);
    case Ease::BounceOut: return bounceOut(p);
    case Ease::SineIn: return 1 - std::cos(p * kPi / 2);
    case Ease::SineOut: return std::sin(p * kPi / 2);
    case Ease::SineInOut: return -0.5f * (std::cos(kPi * p) - 1);
    case Ease::ExponentialIn: return std::pow(2.0f, 10 * (p - 1));
    case Ease::ExponentialOut: return 1 - std::pow(2.0f, -10 * p);
    case Ease::ExponentialInOut: {
      float t = p * 2;
      if (t < 1) return 0.5f * std::pow(2.0f, 10 * (t - 1));
      return 0.5f * (2 - std::pow(2.0f, -10 * (t - 1)));
    }
    case Ease::QuadIn: return p * p;
    case Ease::QuadOut: return -p * (p - 2);
  }
  // A curve without a case above is linear.
  return p;
}

}  // namespace eng
