#pragma once
// The application object a game provides. The host (desktop window, script runner, test driver)
// makes one at native init, asks it for the context attributes, then calls onLaunch().
#include <memory>

namespace eng {

struct ContextAttributes {
  int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8, multisamples = 0;
};

class Application {
 public:
  Application();
  virtual ~Application();
  virtual ContextAttributes contextAttributes() { return {}; }
  virtual bool onLaunch() = 0;
  virtual void onBackground() = 0;
  virtual void onForeground() = 0;
  static Application* instance();
  ContextAttributes recordedAttributes() const { return attrs_; }
  void recordAttributes() { attrs_ = contextAttributes(); }

 private:
  ContextAttributes attrs_;
};

}  // namespace eng

namespace eng {
// State outside the engine that a new process must find fresh (the game's globals) registers a
// reset here; testing::resetEngine() and the script runner call every hook.
void addProcessResetHook(void (*hook)());
void runProcessResetHooks();
}  // namespace eng
