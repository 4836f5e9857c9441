#pragma once
// The stamp walk of a cleaning stroke: an eraser stamp drawn into a dirt layer at every unit of
// distance between the previous and the current touch point, shifted by the tool's offset.
//
// Two walks exist and must stay apart:
// - ForwardSkippingShortMoves: i = 0 .. int(d) − 1, from the current point towards the previous
//   one; a move of one unit or less draws nothing and the stamp stays where it was drawn last.
// - BackwardEndingOnCurrent: i = n .. 0 with n = int(d), from the previous point to the current
//   one, ending on the current point; no length guard. A move of no length (d = 0) draws one
//   stamp on the current point (the factor i / d is taken as 0 there).
// After the walk the stamp stands where it was drawn last, which is where checkpoint tests read
// its box.
#include "engine/core/types.h"

namespace eng {
class RenderTarget;
class Sprite;
}  // namespace eng

enum class StampWalkOrder { ForwardSkippingShortMoves, BackwardEndingOnCurrent };

struct StampWalk {
  StampWalkOrder order = StampWalkOrder::ForwardSkippingShortMoves;
  eng::Vec2 offset;          // added to every stamp position (the tool's own shift)
  bool renderAtOnce = true;  // make the erase show during the touch, not with the next frame
};

// Draws the walk into `dirt`; returns the number of stamps drawn.
int walkStamp(eng::RenderTarget* dirt, eng::Sprite* stamp, eng::Vec2 current, eng::Vec2 previous,
              const StampWalk& walk);
