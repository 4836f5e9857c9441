#pragma once
// The pool scene's places (design units, multiplied by (sx, sy) where used): the targets' spots,
// where each tool's working point lies from the tool, how a picker hangs under the finger and
// where the trimmer waits at a cut branch. The scene and its tests share them.
#include "engine/core/types.h"

namespace pool {

// A design point in the window: (x·sx, y·sy).
eng::Vec2 design(float x, float y);
// A panel point: the x also moves by the edge shift of the phone layout.
eng::Vec2 panel(float x, float y);

inline constexpr eng::Vec2 kTowelSpots[4] = {{306, 493}, {242, 140}, {762, 177}, {666, 496}};
inline constexpr eng::Vec2 kTrashSpots[5] = {
    {216, 489}, {495, 489}, {429, 128}, {588, 136}, {895, 144}};
inline constexpr eng::Vec2 kLeafSpots[3] = {{389, 379}, {717, 381}, {363, 247}};
inline constexpr eng::Vec2 kBranchSpots[4] = {{675, 568}, {307, 551}, {826, 517}, {438, 510}};
inline constexpr eng::Vec2 kAlgaeSpots[3] = {{603, 456}, {905, 291}, {316, 454}};
inline constexpr eng::Vec2 kDirtSpots[3] = {{585, 486}, {769, 481}, {324, 118}};

// Tool k's working point (its tip marker) from where the tool stands, k = 1..6.
inline constexpr eng::Vec2 kTipOffset[6] = {{-30, -80}, {-30, -80},  {-200, 40},
                                            {-160, -15}, {-20, 40}, {-50, -180}};
// A picker hangs this far left of and below the finger; the other tools sit on it.
inline constexpr eng::Vec2 kPickerGrip{50, 100};

// The icons' panel points (before the edge shift), tools 1..6.
inline constexpr eng::Vec2 kIconPoints[6] = {{101, 578}, {101, 305}, {106, 611},
                                             {94, 266},  {108, 621}, {105, 343}};

}  // namespace pool
