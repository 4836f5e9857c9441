/*
 * Keeps the most recently constructed application reachable through instance(), and a process-wide
 * list of reset hooks, each function held once and run in order of registration.
 */
#include "engine/core/application.h"

#include <vector>

namespace eng {

namespace {
Application* gApp = nullptr;
std::vector<void (*)()>& hooks() {
  static auto* h = new std::vector<void (*)()>();
  return *h;
}
}  // namespace

Application::Application() { gApp = this; }
Application::~Application() {
  if (gApp == this) gApp = nullptr;
}
Application* Application::instance() { return gApp; }

void addProcessResetHook(void (*hook)()) {
  for (auto h : hooks())
    if (h == hook) return;
  hooks().push_back(hook);
}

void runProcessResetHooks() {
  for (auto h : hooks()) h();
}

}  // namespace eng
