#pragma once
// The stamp walk of a cleaning stroke: an eraser stamp drawn into a dirt layer at every unit of
// distance between the previous and the current touch point, shifted by the tool's offset.
//
// The walks differ on purpose and must stay apart:
// - ForwardSkippingShortMoves: i = 0 .. int(d) − 1, from the current point towards the previous
//   one; a move of one unit or less draws nothing and the stamp stays where it was drawn last.
// - ForwardSkippingStillMoves: the same walk, but only a move of no length is skipped, so a move
//   of exactly one unit draws one stamp on the current point.
// - BackwardEndingOnCurrent: i = n .. 0 with n = int(d), from the previous point to the current
//   one, ending on the current point; no length guard. A move of no length (d = 0) draws one
//   stamp on the current point (the factor i / d is taken as 0 there).
// - PiledOnCurrent: int(d) stamps, all on the current point, none between the two points; a move
//   of one unit or less draws nothing. A soft stamp so erases more the faster the finger goes,
//   and a fast stroke leaves its dirt between the move events.
// Every walk is one drawing pass into the dirt layer, an empty one when it draws nothing.
// After the walk the stamp stands where it was drawn last, which is where checkpoint tests read
// its box.
//
// What each step draws:
// - Stamp: the stamp sprite itself (a hidden stamp draws nothing, so such a stamp stays shown,
//   tucked behind the background).
// - FreshCopy: a new sprite made from the stamp's texture with its scale, turn, blend and place,
//   drawn and dropped; the stamp itself only marks the place and may stay hidden.
// - FreshCopyThenStamp: the copy, then the stamp over it (each step erases twice; the order of
//   the two erases does not change the pixels).
//
// A walk may start from a tool's place rather than the finger: walkStamp(dirt, stamp, tool,
// tool + (previous − current), ...) keeps the finger's step and length.
//
// Two options for the stamp itself:
// - turn: Kept leaves its rotation alone; RandomEach turns the stamp, before each step, to
//   crand() % 360 degrees (the never-seeded standard generator, so the angles repeat run to run).
//   The stamp is left at the last angle, which a checkpoint test then sees in its box.
// - shownForEachStamp: for a stamp that lies over the scene and so waits hidden: it is shown for
//   each step's draw and hidden again.
// And one for the fresh copies alone:
// - copyTurn: Upright gives each copy the stamp's own turn; RandomDegrees turns each copy by
//   arc4random() % 360 degrees, drawn afresh for every copy, while the stamp (and so the box a
//   checkpoint test reads) keeps its own.
#include "engine/core/types.h"

namespace eng {
class RenderTarget;
class Sprite;
}  // namespace eng

enum class StampWalkOrder {
  ForwardSkippingShortMoves,
  ForwardSkippingStillMoves,
  BackwardEndingOnCurrent,
  PiledOnCurrent,
};
enum class StampDraw { Stamp, FreshCopy, FreshCopyThenStamp };
enum class StampTurn { Kept, RandomEach };
enum class CopyTurn { Upright, RandomDegrees };

struct StampWalk {
  StampWalkOrder order = StampWalkOrder::ForwardSkippingShortMoves;
  eng::Vec2 offset;          // added to every stamp position (the tool's own shift)
  bool renderAtOnce = true;  // make the erase show during the touch, not with the next frame
  StampDraw draw = StampDraw::Stamp;
  StampTurn turn = StampTurn::Kept;
  bool shownForEachStamp = false;
  CopyTurn copyTurn = CopyTurn::Upright;
};

// Draws the walk into `dirt`; returns the number of steps drawn.
int walkStamp(eng::RenderTarget* dirt, eng::Sprite* stamp, eng::Vec2 current, eng::Vec2 previous,
              const StampWalk& walk);
