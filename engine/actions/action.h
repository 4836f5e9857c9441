#pragma once
// Actions: timed changes of a node, driven by the game clock.
//
// Time: an action started at clock time b with duration D is updated with
// p = clamp((T − b) / D, 0, 1) in the action phase of each frame (see core/director.h for the
// frame order). An action run from a touch handler or a posted job starts at the previous
// frame's time; one run from a timer, an action call-back or later starts at this frame's time
// and is first updated in the next frame. A duration ≤ 0 (negative run-time values included)
// is instant: it completes at its first update with p = 1, never inside runAction().
// The start step (start()) also runs at the first update, in the action phase: absolute
// actions capture their starting value there, and a node not yet on the running tree starts
// nothing until it enters.
//
// Stop steps (stop()): SoundAction-like actions end their effect there. A Sequence forwards the
// stop to its current step, Spawn to each unfinished step, Repeat to the current iteration,
// easings to their inner action; the other kinds do nothing. The stop step runs when an action
// finishes (top level or as a step of a sequence), at each Repeat iteration end, and when one
// action is stopped by object or tag. It does NOT run for Node::stopAllActions(), clean-up or
// scene teardown.
//
// Stopping a sequence from inside its own call-back (stop-all on its node, or removing the node
// with clean-up): the current update still runs the steps that begin at that same instant (the
// following instant steps, and the start of a timed step beginning then); after that the
// sequence is gone, with no stop steps. Actions run on the node in that call-back survive.
//
// Several actions on one node all run, in order of starting. Absolute actions (MoveTo, ScaleTo,
// RotateTo, FadeTo...) write start + (target − start)·p, so the later writer wins; relative
// ones (MoveBy, JumpBy, RotateBy) add their increment since their last step, so they stack.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/object.h"
#include "engine/core/types.h"

namespace eng {

class Node;

class Action : public Object {
 public:
  virtual double duration() const = 0;      // seconds; ≤ 0 means instant
  virtual void start(Node* target);         // the start step
  virtual void update(float p) {}           // p in [0, 1] (eased values may leave it)
  virtual void stop() {}                    // the stop step, see above
  virtual Action* clone() const = 0;        // a fresh, unstarted copy (auto-released)
  virtual Action* reverse() const { return clone(); }
  virtual std::string describe() const;     // for dumps: kind and duration

  Node* target() const { return target_; }
  // The engine's way to start an action (or a step of a composite): resets the finished state,
  // sets the target, then runs the start step.
  void startWith(Node* target);
  bool isStarted() const { return started_; }
  void setTag(int t) { tag_ = t; }
  int tag() const { return tag_; }
  bool isDone() const { return done_; }

  // Driven by the engine: advance to `elapsed` seconds since start. Returns true when done.
  // Composite actions call it on their steps.
  virtual bool step(double elapsed);

 protected:
  Node* target_ = nullptr;
  int tag_ = -1;
  bool done_ = false;
  bool started_ = false;
};

// Base for actions with a duration. Subclasses override start/update/stop.
class IntervalAction : public Action {
 public:
  explicit IntervalAction(double d = 0) : duration_(d) {}
  double duration() const override { return duration_; }
  void setDuration(double d) { duration_ = d; }

 protected:
  double duration_;
};

// Base for actions that act once, at their start, and take no time.
class InstantAction : public Action {
 public:
  double duration() const override { return 0; }
};

// --- factories (all auto-released) ----------------------------------------------------------------
Action* moveTo(double d, Vec2 p);
Action* moveBy(double d, Vec2 delta);
Action* jumpTo(double d, Vec2 p, float height, int jumps);
Action* jumpBy(double d, Vec2 delta, float height, int jumps);
Action* scaleTo(double d, float s);
Action* scaleTo(double d, float sx, float sy);
Action* scaleBy(double d, float s);
Action* rotateTo(double d, float degrees);  // shortest path; ends exactly at `degrees`
Action* rotateBy(double d, float degrees);  // literal
Action* fadeTo(double d, uint8_t opacity);  // ends exactly at the target byte
Action* fadeIn(double d);                   // to 255 from the current value
Action* fadeOut(double d);                  // to 0 from the current value
Action* tintTo(double d, Color3B c);
Action* delay(double d);
Action* call(std::function<void()> fn);
Action* place(Vec2 p);
Action* show();
Action* hide();
Action* removeSelf(bool cleanup = true);
Action* sequence(std::initializer_list<Action*> steps);
Action* spawn(std::initializer_list<Action*> steps);
Action* repeat(Action* inner, uint32_t times);  // Repeat(0) finishes without starting inner
Action* repeatForever(Action* inner);

enum class Ease {
  BackIn, BackOut, BackInOut, ElasticIn, ElasticOut, ElasticInOut, BounceIn, BounceOut,
  SineIn, SineOut, SineInOut, ExponentialIn, ExponentialOut, ExponentialInOut, QuadIn, QuadOut
};
// Wraps any interval action (a whole sequence included). period is used by the elastic curves.
Action* ease(Ease curve, Action* inner, float period = 0.3f);
float easeValue(Ease curve, float p, float period = 0.3f);  // the curve itself

// Composite action types, for dumps and tests.
bool isSequence(const Action* a);

}  // namespace eng
