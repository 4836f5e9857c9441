#pragma once
// The task flags of the shoe and sofa room (level 6, first hub): plain globals the two task
// scenes write and the hub reads at every build. Never stored; they keep their values while the
// process lives and are back at their load values in a new (simulated) process.
//
// The senses differ on purpose:
// - a shoe flag is true while that colour's left shoe is still to be put to its partner
//   (true at load: the shoe task is untouched while all six are true, finished when all are false);
// - a sofa flag k is true once item k is in its bin (false at load: untouched while all thirteen
//   are false, finished when all are true).
// Any mix is neither: the hub neither shows the task finished nor opens it.

extern bool touch_floor_skin, touch_floor_pink, touch_floor_maron, touch_floor_parrot,
    touch_floor_yellow, touch_floor_multi;
extern bool dust1_touch_end_sofa, dust2_touch_end_sofa, dust3_touch_end_sofa,
    dust4_touch_end_sofa, dust5_touch_end_sofa, dust6_touch_end_sofa, dust7_touch_end_sofa,
    dust8_touch_end_sofa, dust9_touch_end_sofa, dust10_touch_end_sofa, dust11_touch_end_sofa,
    dust12_touch_end_sofa, dust13_touch_end_sofa;

// The hub's own marks: a task was found finished (`*_sound`), its burst was shown (`*_partical`),
// the room's completion sequence ran (`level1_complete`, read by nothing). False at load.
extern bool shoes_sound, sofa_sound, shoes_partical, sofa_partical, level1_complete;

inline constexpr bool kShoeFlagsAtLoad = true;
inline constexpr bool kSofaFlagsAtLoad = false;

// The flags in their table order: shoes skin, pink, maroon, parrot, yellow, multi; sofa items
// 1 .. 13.
extern bool* const kShoeFlags[6];
extern bool* const kSofaFlags[13];
