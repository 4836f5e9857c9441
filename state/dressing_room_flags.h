#pragma once
// The task flags of the dressing room (level 6, third hub): plain globals the four task scenes
// write and the hub reads at every build. Never stored; they keep their values while the process
// lives and are back at their load values in a new (simulated) process.
//
// The senses differ on purpose:
// - a cupboard flag is true while that item is still on the panel (true at load);
// - `cloth1_touch_end` .. `cloth11_touch_end` are true while that thing still lies about (true at
//   load); there is no thing 4, and every build of the bed task clears `cloth4_touch_end`, so the
//   task is untouched only while all eleven are true and finished when all eleven are false;
// - `touch_dumy_mirror1` .. `touch_dumy_mirror9` are true once that bubble is wiped off the
//   mirror (false at load); bubbles 10 .. 14 set theirs too, but only the hub's buttons clear
//   them and the hub tests them for nothing;
// - a frame flag is true while that frame is still on the panel (true at load).
// Any mix is neither: the hub neither shows the task finished nor opens it.

extern bool touch_pink_dress, touch_mini_short, touch_white_shoes, touch_blue_diper,
    touch_blue_shoes, touch_pink_diper;
extern bool cloth1_touch_end, cloth2_touch_end, cloth3_touch_end, cloth4_touch_end,
    cloth5_touch_end, cloth6_touch_end, cloth7_touch_end, cloth8_touch_end, cloth9_touch_end,
    cloth10_touch_end, cloth11_touch_end;
extern bool touch_dumy_mirror1, touch_dumy_mirror2, touch_dumy_mirror3, touch_dumy_mirror4,
    touch_dumy_mirror5, touch_dumy_mirror6, touch_dumy_mirror7, touch_dumy_mirror8,
    touch_dumy_mirror9, touch_dumy_mirror10, touch_dumy_mirror11, touch_dumy_mirror12,
    touch_dumy_mirror13, touch_dumy_mirror14;
extern bool square1_touch, square2_touch, square3_touch, semi_circle_touch, circle_touch;

// The hub's own marks: a task was found finished (`*_sound`), its celebration was played
// (`*_partical`), the room's completion sequence ran (`level3_complete`, read by nothing).
// False at load.
extern bool cup_sound, bed_sound, mirror_sound, frame_sound;
extern bool cup_partical, bed_partical, mirror_partical, frame_partical;
extern bool level3_complete;

inline constexpr bool kCupboardFlagsAtLoad = true;
inline constexpr bool kBedFlagsAtLoad = true;
inline constexpr bool kMirrorFlagsAtLoad = false;   // bubbles 10 .. 14 too
inline constexpr bool kFrameFlagsAtLoad = true;

// The flags in their table order: the cupboard's top, bottom, white shoes, blue diaper, blue
// shoes, pink diaper; the bed's things 1 .. 11 (4 included); the mirror's bubbles 1 .. 9 and
// 10 .. 14 apart; the frames in the order the frames task tests them: square 1, square 2,
// square 3, semi-circle, circle.
extern bool* const kCupboardFlags[6];
extern bool* const kBedFlags[11];
extern bool* const kMirrorFlags[9];
extern bool* const kMirrorSpareFlags[5];
extern bool* const kFrameFlags[5];
