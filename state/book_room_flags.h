#pragma once
// The task flags of the book and living room (level 6, second hub): plain globals the five task
// scenes write and the hub reads at every build. Never stored; they keep their values while the
// process lives and are back at their load values in a new (simulated) process.
//
// The senses differ on purpose:
// - a book flag is true once that colour's five books are on its shelf (false at load);
// - `manage_dvd1` .. `manage_dvd7` are true while that rack slot is empty, `tv_on` while the TV
//   is still off (true at load); the DVD task is finished with all eight false, untouched while
//   the seven slot flags are true (`tv_on` is not looked at for opening);
// - `dust1_touch_end` .. `dust8_touch_end` are true while that piece of rubbish is still out of
//   the bin (true at load);
// - `touch_dumy_1` .. `touch_dumy_14` are true once that floor checkpoint is mopped (false at
//   load); `touch_dumy_15` is never set, only cleared, and counts only for opening;
// - `touch_dumy_window1` .. `touch_dumy_window9` are true once that window marker is wiped
//   (false at load); `touch_dumy_window10` is never set, only cleared, and counts for nothing.
// Any mix is neither: the hub neither shows the task finished nor opens it.

extern bool blue_complete, red_complete, pink_complete, yellow_complete;
extern bool manage_dvd1, manage_dvd2, manage_dvd3, manage_dvd4, manage_dvd5, manage_dvd6,
    manage_dvd7, tv_on;
extern bool dust1_touch_end, dust2_touch_end, dust3_touch_end, dust4_touch_end, dust5_touch_end,
    dust6_touch_end, dust7_touch_end, dust8_touch_end;
extern bool touch_dumy_1, touch_dumy_2, touch_dumy_3, touch_dumy_4, touch_dumy_5, touch_dumy_6,
    touch_dumy_7, touch_dumy_8, touch_dumy_9, touch_dumy_10, touch_dumy_11, touch_dumy_12,
    touch_dumy_13, touch_dumy_14, touch_dumy_15;
extern bool touch_dumy_window1, touch_dumy_window2, touch_dumy_window3, touch_dumy_window4,
    touch_dumy_window5, touch_dumy_window6, touch_dumy_window7, touch_dumy_window8,
    touch_dumy_window9, touch_dumy_window10;

// The hub's own marks: a task was found finished (`*_sound`), its celebration was played
// (`*_partical`), the room's completion sequence ran (`level2_complete`, read by nothing).
// False at load.
extern bool book_sound, dvd_sound, dust_sound, floor_sound, window_sound;
extern bool book_partical, dvd_partical, dust_partical, floor_partical, window_partical;
extern bool level2_complete;

inline constexpr bool kBookFlagsAtLoad = false;
inline constexpr bool kDvdFlagsAtLoad = true;     // the seven slots and the TV
inline constexpr bool kDustFlagsAtLoad = true;
inline constexpr bool kFloorFlagsAtLoad = false;  // touch_dumy_15 too
inline constexpr bool kWindowFlagsAtLoad = false; // touch_dumy_window10 too

// The flags in their table order: books blue, red, pink, yellow; rack slots 1 .. 7; rubbish
// items 1 .. 8; floor checkpoints 1 .. 14; window markers 1 .. 9. The odd ones out stand alone.
extern bool* const kBookFlags[4];
extern bool* const kDvdFlags[7];
extern bool* const kTvFlag[1];
extern bool* const kDustFlags[8];
extern bool* const kFloorFlags[14];
extern bool* const kFloorSpareFlag[1];    // touch_dumy_15
extern bool* const kWindowFlags[9];
extern bool* const kWindowSpareFlag[1];   // touch_dumy_window10
