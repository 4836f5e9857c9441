/*
 * Holds the dressing room's flags as named globals, with pointer tables over the same storage for
 * code that works by index. A hook registered before main() lets the engine put them back for a
 * simulated new process. The mirror starts false and the other three tasks start true, so the
 * reset takes each group's value from its own constant instead of clearing everything alike.
 */
#include "state/dressing_room_flags.h"

#include "engine/core/application.h"

bool touch_pink_dress = kCupboardFlagsAtLoad, touch_mini_short = kCupboardFlagsAtLoad,
     touch_white_shoes = kCupboardFlagsAtLoad, touch_blue_diper = kCupboardFlagsAtLoad,
     touch_blue_shoes = kCupboardFlagsAtLoad, touch_pink_diper = kCupboardFlagsAtLoad;
bool cloth1_touch_end = kBedFlagsAtLoad, cloth2_touch_end = kBedFlagsAtLoad,
     cloth3_touch_end = kBedFlagsAtLoad, cloth4_touch_end = kBedFlagsAtLoad,
     cloth5_touch_end = kBedFlagsAtLoad, cloth6_touch_end = kBedFlagsAtLoad,
     cloth7_touch_end = kBedFlagsAtLoad, cloth8_touch_end = kBedFlagsAtLoad,
     cloth9_touch_end = kBedFlagsAtLoad, cloth10_touch_end = kBedFlagsAtLoad,
     cloth11_touch_end = kBedFlagsAtLoad;
bool touch_dumy_mirror1 = kMirrorFlagsAtLoad, touch_dumy_mirror2 = kMirrorFlagsAtLoad,
     touch_dumy_mirror3 = kMirrorFlagsAtLoad, touch_dumy_mirror4 = kMirrorFlagsAtLoad,
     touch_dumy_mirror5 = kMirrorFlagsAtLoad, touch_dumy_mirror6 = kMirrorFlagsAtLoad,
     touch_dumy_mirror7 = kMirrorFlagsAtLoad, touch_dumy_mirror8 = kMirrorFlagsAtLoad,
     touch_dumy_mirror9 = kMirrorFlagsAtLoad, touch_dumy_mirror10 = kMirrorFlagsAtLoad,
     touch_dumy_mirror11 = kMirrorFlagsAtLoad, touch_dumy_mirror12 = kMirrorFlagsAtLoad,
     touch_dumy_mirror13 = kMirrorFlagsAtLoad, touch_dumy_mirror14 = kMirrorFlagsAtLoad;
bool square1_touch = kFrameFlagsAtLoad, square2_touch = kFrameFlagsAtLoad,
     square3_touch = kFrameFlagsAtLoad, semi_circle_touch = kFrameFlagsAtLoad,
     circle_touch = kFrameFlagsAtLoad;
// The hub's marks have no table and no load constant; the reset names each one, so a new mark must
// be added there too.
bool cup_sound = false, bed_sound = false, mirror_sound = false, frame_sound = false;
bool cup_partical = false, bed_partical = false, mirror_partical = false, frame_partical = false;
bool level3_complete = false;

// These names carry no number, so the position here is the only index a flag has. Reordering the
// entries would silently change which item an index means.
bool* const kCupboardFlags[6] = {&touch_pink_dress,  &touch_mini_short, &touch_white_shoes,
                                 &touch_blue_diper,  &touch_blue_shoes, &touch_pink_diper};
// `cloth4_touch_end` keeps entry 3 so that index plus one stays the number in the name: entry 4 is
// `cloth5_touch_end`. Dropping it would shift the seven entries after it.
bool* const kBedFlags[11] = {&cloth1_touch_end, &cloth2_touch_end,  &cloth3_touch_end,
                             &cloth4_touch_end, &cloth5_touch_end,  &cloth6_touch_end,
                             &cloth7_touch_end, &cloth8_touch_end,  &cloth9_touch_end,
                             &cloth10_touch_end, &cloth11_touch_end};
bool* const kMirrorFlags[9] = {&touch_dumy_mirror1, &touch_dumy_mirror2, &touch_dumy_mirror3,
                               &touch_dumy_mirror4, &touch_dumy_mirror5, &touch_dumy_mirror6,
                               &touch_dumy_mirror7, &touch_dumy_mirror8, &touch_dumy_mirror9};
// Counting starts again at zero here: entry 0 is bubble 10 and entry 4 is bubble 14. Keeping these
// apart lets a loop over `kMirrorFlags` judge the task by bubbles 1 .. 9 alone.
bool* const kMirrorSpareFlags[5] = {&touch_dumy_mirror10, &touch_dumy_mirror11,
                                    &touch_dumy_mirror12, &touch_dumy_mirror13,
                                    &touch_dumy_mirror14};
bool* const kFrameFlags[5] = {&square1_touch, &square2_touch, &square3_touch, &semi_circle_touch,
                              &circle_touch};

namespace {

// Writes the globals through the tables, so the names and the indexed view agree again at once.
void resetDressingRoomFlags() {
  for (bool* f : kCupboardFlags) *f = kCupboardFlagsAtLoad;
  for (bool* f : kBedFlags) *f = kBedFlagsAtLoad;
  for (bool* f : kMirrorFlags) *f = kMirrorFlagsAtLoad;
  // The second mirror loop is needed because the first stops at bubble 9; together they reach all
  // fourteen flags.
  for (bool* f : kMirrorSpareFlags) *f = kMirrorFlagsAtLoad;
  for (bool* f : kFrameFlags) *f = kFrameFlagsAtLoad;
  cup_sound = bed_sound = mirror_sound = frame_sound = false;
  cup_partical = bed_partical = mirror_partical = frame_partical = false;
  level3_complete = false;
}

// The book room's hub reaches this room's hub, which uses these flags, so the linker keeps this
// file and the hook is registered before main().
const bool registered = [] {
  // Only the function's address is handed over here; the flags are not touched until the engine
  // runs its reset hooks.
  eng::addProcessResetHook(&resetDressingRoomFlags);
  return true;
}();

}  // namespace
