#include "levels/repair/repair_globals.h"

#include <algorithm>
#include <iterator>

#include "engine/core/application.h"

int close_work1_done = 1;
bool flod_fill_problem = false;
bool close_work1_done2 = false;
unsigned char all_scoll_mange_work[15] = {};
phase3_paint_view* paint = nullptr;
HintAnimation* bath_hint1 = nullptr;

namespace {
// The room's build reads these, so this file is always linked with it and the hook is in place
// before main().
const bool registered = [] {
  eng::addProcessResetHook([] {
    close_work1_done = 1;
    flod_fill_problem = false;
    close_work1_done2 = false;
    std::fill(std::begin(all_scoll_mange_work), std::end(all_scoll_mange_work), 0);
    paint = nullptr;
    bath_hint1 = nullptr;
  });
  return true;
}();
}  // namespace
