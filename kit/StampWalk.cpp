/*
 * Draws an eraser stamp repeatedly into a render target along a touch move. walkStamp picks the
 * positions by the chosen order and calls drawStep for each one, all between a single begin and
 * end. The stamp sprite carries the position from one function to the other, so it must be placed
 * before each draw.
 */
#include "kit/StampWalk.h"

#include "engine/platform/random.h"
#include "engine/render/render_target.h"
#include "engine/render/sprite.h"

namespace {

void drawStep(eng::RenderTarget* dirt, eng::Sprite* stamp, const StampWalk& walk) {
  const StampDraw draw = walk.draw;
  // The turn comes before the copy is made, so an Upright copy takes the new angle too.
  if (walk.turn == StampTurn::RandomEach) stamp->setRotation(float(eng::crand() % 360));
  if (walk.shownForEachStamp) stamp->setVisible(true);
  if (draw != StampDraw::Stamp) {
    auto* copy = eng::Sprite::createWithTexture(stamp->texture());
    copy->setScale(stamp->scaleX(), stamp->scaleY());
    copy->setBlend(stamp->blend());
    copy->setPosition(stamp->position());
    copy->setRotation(walk.copyTurn == CopyTurn::RandomDegrees ? float(eng::random32() % 360)
                                                               : stamp->rotation());
    dirt->visit(copy);
  }
  if (draw != StampDraw::FreshCopy) dirt->visit(stamp);
  if (walk.shownForEachStamp) stamp->setVisible(false);
}

}  // namespace

int walkStamp(eng::RenderTarget* dirt, eng::Sprite* stamp, eng::Vec2 current, eng::Vec2 previous,
              const StampWalk& walk) {
  if (!dirt || !stamp) return 0;
  // Points from the current touch to the previous one, so back * (i / d) lies i units away from
  // the current point.
  const eng::Vec2 back = previous - current;
  const float d = back.length();
  int drawn = 0;
  dirt->begin();
  if (walk.order == StampWalkOrder::BackwardEndingOnCurrent) {
    // A length of 3.5 gives n = 3 and four stamps, at 3, 2, 1 and 0 units from the current point.
    const int n = int(d);
    for (int i = n; i >= 0; --i) {
      const float f = d > 0 ? float(i) / d : 0.0f;  // a move of no length stamps the current point
      stamp->setPosition(current + back * f + walk.offset);
      drawStep(dirt, stamp, walk);
      ++drawn;
    }
  } else if (walk.order == StampWalkOrder::PiledOnCurrent) {
    if (d > 1) {
      stamp->setPosition(current + walk.offset);
      for (int i = 0; i < int(d); ++i) {
        drawStep(dirt, stamp, walk);
        ++drawn;
      }
    }
  } else {
    // Either limit also rules out d = 0, which the division below relies on. A move of 0.5 passes
    // the lower limit but still draws nothing, as int(d) is 0.
    const float shortest = walk.order == StampWalkOrder::ForwardSkippingShortMoves ? 1.0f : 0.0f;
    if (d > shortest) {
      const int n = int(d);
      // A length of 3.5 stamps at 0, 1 and 2 units, so the previous point itself is not reached.
      for (int i = 0; i < n; ++i) {
        stamp->setPosition(current + back * (float(i) / d) + walk.offset);
        drawStep(dirt, stamp, walk);
        ++drawn;
      }
    }
  }
  dirt->end();
  if (walk.renderAtOnce) dirt->renderNow();
  return drawn;
}
