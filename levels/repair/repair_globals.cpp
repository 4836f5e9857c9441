#include "levels/repair/repair_globals.h"

#include "engine/core/application.h"

int close_work1_done = 1;
phase3_paint_view* paint = nullptr;
HintAnimation* bath_hint1 = nullptr;

namespace {
// The room's build reads these, so this file is always linked with it and the hook is in place
// before main().
const bool registered = [] {
  eng::addProcessResetHook([] {
    close_work1_done = 1;
    paint = nullptr;
    bath_hint1 = nullptr;
  });
  return true;
}();
}  // namespace
