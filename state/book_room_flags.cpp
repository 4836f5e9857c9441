/*
 * Holds the book room's flags as separately named globals and returns them to their load values
 * when the engine simulates a new process. The pointer tables add an index to the same variables,
 * so a group can be looped over while task code keeps using the names. Initialisers and reset both
 * take the task flags' values from the header's constants, which keeps a real start and a
 * simulated one alike. The reset reaches the engine through a hook registered during static
 * initialisation.
 */
#include "state/book_room_flags.h"

#include "engine/core/application.h"

// The load value is a compile-time constant, so these flags are already set before any start-up
// code runs, including the hook registration at the end of the file.
bool blue_complete = kBookFlagsAtLoad, red_complete = kBookFlagsAtLoad,
     pink_complete = kBookFlagsAtLoad, yellow_complete = kBookFlagsAtLoad;
bool manage_dvd1 = kDvdFlagsAtLoad, manage_dvd2 = kDvdFlagsAtLoad, manage_dvd3 = kDvdFlagsAtLoad,
     manage_dvd4 = kDvdFlagsAtLoad, manage_dvd5 = kDvdFlagsAtLoad, manage_dvd6 = kDvdFlagsAtLoad,
     manage_dvd7 = kDvdFlagsAtLoad, tv_on = kDvdFlagsAtLoad;
bool dust1_touch_end = kDustFlagsAtLoad, dust2_touch_end = kDustFlagsAtLoad,
     dust3_touch_end = kDustFlagsAtLoad, dust4_touch_end = kDustFlagsAtLoad,
     dust5_touch_end = kDustFlagsAtLoad, dust6_touch_end = kDustFlagsAtLoad,
     dust7_touch_end = kDustFlagsAtLoad, dust8_touch_end = kDustFlagsAtLoad;
bool touch_dumy_1 = kFloorFlagsAtLoad, touch_dumy_2 = kFloorFlagsAtLoad,
     touch_dumy_3 = kFloorFlagsAtLoad, touch_dumy_4 = kFloorFlagsAtLoad,
     touch_dumy_5 = kFloorFlagsAtLoad, touch_dumy_6 = kFloorFlagsAtLoad,
     touch_dumy_7 = kFloorFlagsAtLoad, touch_dumy_8 = kFloorFlagsAtLoad,
     touch_dumy_9 = kFloorFlagsAtLoad, touch_dumy_10 = kFloorFlagsAtLoad,
     touch_dumy_11 = kFloorFlagsAtLoad, touch_dumy_12 = kFloorFlagsAtLoad,
     touch_dumy_13 = kFloorFlagsAtLoad, touch_dumy_14 = kFloorFlagsAtLoad,
     touch_dumy_15 = kFloorFlagsAtLoad;
bool touch_dumy_window1 = kWindowFlagsAtLoad, touch_dumy_window2 = kWindowFlagsAtLoad,
     touch_dumy_window3 = kWindowFlagsAtLoad, touch_dumy_window4 = kWindowFlagsAtLoad,
     touch_dumy_window5 = kWindowFlagsAtLoad, touch_dumy_window6 = kWindowFlagsAtLoad,
     touch_dumy_window7 = kWindowFlagsAtLoad, touch_dumy_window8 = kWindowFlagsAtLoad,
     touch_dumy_window9 = kWindowFlagsAtLoad, touch_dumy_window10 = kWindowFlagsAtLoad;
bool book_sound = false, dvd_sound = false, dust_sound = false, floor_sound = false,
     window_sound = false;
bool book_partical = false, dvd_partical = false, dust_partical = false, floor_partical = false,
     window_partical = false;
bool level2_complete = false;

// The pointers are fixed but the flags behind them are writable: `*kBookFlags[0] = true` sets
// `blue_complete` itself. The header's `extern` declaration gives this const table external
// linkage; without it the table would be private to this file.
bool* const kBookFlags[4] = {&blue_complete, &red_complete, &pink_complete, &yellow_complete};
// The index is one less than the number in the name: entry 0 is `manage_dvd1`, entry 6 is
// `manage_dvd7`.
bool* const kDvdFlags[7] = {&manage_dvd1, &manage_dvd2, &manage_dvd3, &manage_dvd4,
                            &manage_dvd5, &manage_dvd6, &manage_dvd7};
bool* const kTvFlag[1] = {&tv_on};
bool* const kDustFlags[8] = {&dust1_touch_end, &dust2_touch_end, &dust3_touch_end,
                             &dust4_touch_end, &dust5_touch_end, &dust6_touch_end,
                             &dust7_touch_end, &dust8_touch_end};
// Holds fourteen of the fifteen floor flags. With `touch_dumy_15` in here, a test that all entries
// are true could not succeed, since that flag is never set.
bool* const kFloorFlags[14] = {&touch_dumy_1,  &touch_dumy_2,  &touch_dumy_3,  &touch_dumy_4,
                               &touch_dumy_5,  &touch_dumy_6,  &touch_dumy_7,  &touch_dumy_8,
                               &touch_dumy_9,  &touch_dumy_10, &touch_dumy_11, &touch_dumy_12,
                               &touch_dumy_13, &touch_dumy_14};
bool* const kFloorSpareFlag[1] = {&touch_dumy_15};
bool* const kWindowFlags[9] = {&touch_dumy_window1, &touch_dumy_window2, &touch_dumy_window3,
                               &touch_dumy_window4, &touch_dumy_window5, &touch_dumy_window6,
                               &touch_dumy_window7, &touch_dumy_window8, &touch_dumy_window9};
bool* const kWindowSpareFlag[1] = {&touch_dumy_window10};

namespace {

// Works through the tables, so a flag added to a table is reset with its group, while one outside
// the looped tables needs a line of its own.
void resetBookRoomFlags() {
  for (bool* f : kBookFlags) *f = kBookFlagsAtLoad;
  for (bool* f : kDvdFlags) *f = kDvdFlagsAtLoad;
  // The loop above covers only the seven rack slots, so the TV has to be put back separately.
  tv_on = kDvdFlagsAtLoad;
  for (bool* f : kDustFlags) *f = kDustFlagsAtLoad;
  for (bool* f : kFloorFlags) *f = kFloorFlagsAtLoad;
  touch_dumy_15 = kFloorFlagsAtLoad;
  for (bool* f : kWindowFlags) *f = kWindowFlagsAtLoad;
  touch_dumy_window10 = kWindowFlagsAtLoad;
  // The hub's marks go back together with the tasks; one left true would record a finish or
  // celebration for a task that has just been undone.
  book_sound = dvd_sound = dust_sound = floor_sound = window_sound = false;
  book_partical = dvd_partical = dust_partical = floor_partical = window_partical = false;
  level2_complete = false;
}

// The shoe room's hub reaches this room's hub, which uses these flags, so the linker keeps this
// file and the hook is registered before main().
const bool registered = [] {
  // Calling the lambda on the spot lets a statement run at namespace scope; the bool exists only
  // to trigger it. The hook is stored now and run later.
  eng::addProcessResetHook(&resetBookRoomFlags);
  return true;
}();

}  // namespace
