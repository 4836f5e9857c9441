#include "engine/actions/action.h"

#include "engine/actions/frame_animation.h"
#include "engine/actions/runner.h"

namespace eng {

namespace {
class Stub : public IntervalAction {
 public:
  explicit Stub(double d) : IntervalAction(d) {}
  Action* clone() const override { auto* a = new Stub(duration_); a->autorelease(); return a; }
};
Action* stub(double d = 0) { auto* a = new Stub(d); a->autorelease(); return a; }
}  // namespace

void Action::start(Node* t) { target_ = t; started_ = true; }
std::string Action::describe() const { return "action"; }
bool Action::step(double) { done_ = true; return true; }

Action* moveTo(double d, Vec2) { return stub(d); }
Action* moveBy(double d, Vec2) { return stub(d); }
Action* jumpTo(double d, Vec2, float, int) { return stub(d); }
Action* jumpBy(double d, Vec2, float, int) { return stub(d); }
Action* scaleTo(double d, float) { return stub(d); }
Action* scaleTo(double d, float, float) { return stub(d); }
Action* scaleBy(double d, float) { return stub(d); }
Action* rotateTo(double d, float) { return stub(d); }
Action* rotateBy(double d, float) { return stub(d); }
Action* fadeTo(double d, uint8_t) { return stub(d); }
Action* fadeIn(double d) { return stub(d); }
Action* fadeOut(double d) { return stub(d); }
Action* tintTo(double d, Color3B) { return stub(d); }
Action* delay(double d) { return stub(d); }
Action* call(std::function<void()>) { return stub(); }
Action* place(Vec2) { return stub(); }
Action* show() { return stub(); }
Action* hide() { return stub(); }
Action* removeSelf(bool) { return stub(); }
Action* sequence(std::initializer_list<Action*>) { return stub(); }
Action* spawn(std::initializer_list<Action*>) { return stub(); }
Action* repeat(Action*, uint32_t) { return stub(); }
Action* repeatForever(Action*) { return stub(); }
Action* ease(Ease, Action* inner, float) { return inner; }
float easeValue(Ease, float p, float) { return p; }
bool isSequence(const Action*) { return false; }

FrameAnimation* FrameAnimation::create(std::vector<std::string> files, float d) {
  auto* a = new FrameAnimation();
  a->init(std::move(files), d);
  a->autorelease();
  return a;
}
bool FrameAnimation::init(std::vector<std::string> files, float d) {
  frames_ = std::move(files);
  delay_ = d;
  return true;
}
Action* animate(FrameAnimation*) { return stub(); }

namespace detail {
struct ActionRunner::Record {};
ActionRunner& ActionRunner::get() { static ActionRunner* r = new ActionRunner(); return *r; }
void ActionRunner::add(Node*, Action*) {}
void ActionRunner::stopAll(Node*) {}
void ActionRunner::stop(Node*, Action*) {}
void ActionRunner::stopByTag(Node*, int) {}
Action* ActionRunner::byTag(const Node*, int) const { return nullptr; }
int ActionRunner::count(const Node*) const { return 0; }
void ActionRunner::pauseTarget(Node*) {}
void ActionRunner::resumeTarget(Node*) {}
void ActionRunner::removeTarget(Node*) {}
void ActionRunner::tick(double) {}
void ActionRunner::reset() {}
}  // namespace detail

}  // namespace eng
