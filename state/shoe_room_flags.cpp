/*
 * Holds the flags of the shoe and sofa tasks, reachable by name or through two pointer tables over
 * the same variables. The two groups start with opposite values, so each has its own load
 * constant, used by both the initialisers and the reset. The engine gets the reset as a hook
 * before main() and can run it for a simulated new process.
 */
#include "state/shoe_room_flags.h"

#include "engine/core/application.h"

bool touch_floor_skin = kShoeFlagsAtLoad, touch_floor_pink = kShoeFlagsAtLoad,
     touch_floor_maron = kShoeFlagsAtLoad, touch_floor_parrot = kShoeFlagsAtLoad,
     touch_floor_yellow = kShoeFlagsAtLoad, touch_floor_multi = kShoeFlagsAtLoad;
bool dust1_touch_end_sofa = kSofaFlagsAtLoad, dust2_touch_end_sofa = kSofaFlagsAtLoad,
     dust3_touch_end_sofa = kSofaFlagsAtLoad, dust4_touch_end_sofa = kSofaFlagsAtLoad,
     dust5_touch_end_sofa = kSofaFlagsAtLoad, dust6_touch_end_sofa = kSofaFlagsAtLoad,
     dust7_touch_end_sofa = kSofaFlagsAtLoad, dust8_touch_end_sofa = kSofaFlagsAtLoad,
     dust9_touch_end_sofa = kSofaFlagsAtLoad, dust10_touch_end_sofa = kSofaFlagsAtLoad,
     dust11_touch_end_sofa = kSofaFlagsAtLoad, dust12_touch_end_sofa = kSofaFlagsAtLoad,
     dust13_touch_end_sofa = kSofaFlagsAtLoad;
bool shoes_sound = false, sofa_sound = false, shoes_partical = false, sofa_partical = false,
     level1_complete = false;

bool* const kShoeFlags[6] = {&touch_floor_skin,   &touch_floor_pink,   &touch_floor_maron,
                             &touch_floor_parrot, &touch_floor_yellow, &touch_floor_multi};
// Item k sits at index k - 1: entry 0 is item 1 and entry 12 is item 13.
bool* const kSofaFlags[13] = {
    &dust1_touch_end_sofa,  &dust2_touch_end_sofa,  &dust3_touch_end_sofa, &dust4_touch_end_sofa,
    &dust5_touch_end_sofa,  &dust6_touch_end_sofa,  &dust7_touch_end_sofa, &dust8_touch_end_sofa,
    &dust9_touch_end_sofa,  &dust10_touch_end_sofa, &dust11_touch_end_sofa,
    &dust12_touch_end_sofa, &dust13_touch_end_sofa};

namespace {

// The loops reach all nineteen task flags; the hub's marks are in no table and are cleared by
// name.
void resetShoeRoomFlags() {
  for (bool* f : kShoeFlags) *f = kShoeFlagsAtLoad;
  for (bool* f : kSofaFlags) *f = kSofaFlagsAtLoad;
  shoes_sound = sofa_sound = shoes_partical = sofa_partical = level1_complete = false;
}

// The level screen reaches the hub, which uses these flags, so the linker keeps this file and the
// hook is registered before main().
const bool registered = [] {
  // Runs once, while the file's globals are initialised, because `registered` needs the lambda's
  // result.
  eng::addProcessResetHook(&resetShoeRoomFlags);
  return true;
}();

}  // namespace
