#pragma once
// Playing the floor scene and its bucket layer the way a child does. Neither layer is squeezed:
// layer points are screen points. The places come from the scenes' tables and the stand-in sizes
// of assets/standins/tools.tsv.
#include <algorithm>
#include <functional>
#include <span>

#include "engine/render/sprite.h"
#include "levels/tools/Floor_Cleaning.h"
#include "levels/tools/Phase3_BucketView.h"
#include "tests/tools/tools_play.h"

namespace tools_test {

// --- the floor -----------------------------------------------------------------------------------
// The stamp from the tool, which the finger holds by its middle at the tool's place.
inline constexpr Vec2 kBroomStamp{0, -110};
inline constexpr Vec2 kMopStamp{-75, -175};
inline constexpr Vec2 kSprayStamp{-150, 60};
inline constexpr Vec2 kFloorLevelButton{45, 723};

inline Floor_Cleaning* floorOf(eng::testing::Driver& d) { return dynamic_cast<Floor_Cleaning*>(d.layer()); }
inline Phase3_BucketView* bucketOf(eng::testing::Driver& d) {
  Floor_Cleaning* floor = floorOf(d);
  return floor ? floor->bucket() : nullptr;
}

// The stage's tool from its place over every point of its grid until the stage ends (the scene
// lets go of the touch then), then the finger comes up.
inline void cleanFloorStage(eng::testing::Driver& d, std::span<const Vec2> grid, Vec2 stampFromTool) {
  Floor_Cleaning* floor = floorOf(d);
  Finger f(d, 0, kFlat);
  f.down(Floor_Cleaning::kToolPlace);
  f.visitAll(grid, Vec2() - stampFromTool, [floor] { return floor->holding(); });
  f.up();
}
inline void sweepFloor(eng::testing::Driver& d) { cleanFloorStage(d, Floor_Cleaning::smallGrid(), kBroomStamp); }
inline void mopFloor(eng::testing::Driver& d) { cleanFloorStage(d, Floor_Cleaning::smallGrid(), kMopStamp); }
inline void sprayFloor(eng::testing::Driver& d) { cleanFloorStage(d, Floor_Cleaning::largeGrid(), kSprayStamp); }
inline void wipeFloor(eng::testing::Driver& d) { cleanFloorStage(d, Floor_Cleaning::largeGrid(), {}); }

// --- the bucket ----------------------------------------------------------------------------------

// The bottle from its home over every pour spot until the pour ends.
inline void pourCleaner(eng::testing::Driver& d) {
  Phase3_BucketView* bucket = bucketOf(d);
  Finger f(d, 0, kFlat);
  f.down(Phase3_BucketView::kBottleHome);
  f.visitAll(Phase3_BucketView::pourPoints(), Vec2() - Phase3_BucketView::kPourOffset,
             [bucket] { return bucket->pouring(); });
  f.up();
}

// The finger place that puts the mop's head on the middle of the dip zone.
inline Vec2 dipFinger() { return Vec2(530, 400) - Phase3_BucketView::kDipProbe; }

// The mop from its home into the water, then `events` small moves there (to and fro by a unit).
inline void dipMop(eng::testing::Driver& d, int events, bool lift = true) {
  Finger f(d, 0, kFlat);
  f.down(Phase3_BucketView::kMopHome);
  f.move(dipFinger());
  for (int i = 1; i < events; ++i) f.move(dipFinger() + Vec2(float(i % 2), 0));
  if (lift) f.up();
}

// A screen point inside the bubble's box (clipped to the window: the bubbles drift past the edges).
inline Vec2 onBubble(eng::Sprite* bubble) {
  const eng::Rect box = bubble->boundingBox();
  const float x = std::clamp(box.origin.x + box.size.width / 2, std::max(box.origin.x + 4, 4.0f),
                             std::min(box.origin.x + box.size.width - 4, 1020.0f));
  const float y = std::clamp(box.origin.y + box.size.height / 2, std::max(box.origin.y + 4, 4.0f),
                             std::min(box.origin.y + box.size.height - 4, 764.0f));
  return {x, y};
}

// Waits until the bubbles are fully shown, then taps each that is still up.
inline void popBubbles(eng::testing::Driver& d) {
  Phase3_BucketView* bucket = bucketOf(d);
  whenTrue(d, [bucket] { return bucket->bubble(3)->opacity() == 255; });
  for (int i = 0; i < Phase3_BucketView::kBubbles; ++i)
    if (bucket->bubble(i)->opacity() == 255) d.tap(onBubble(bucket->bubble(i)));
}

// --- whole stretches -----------------------------------------------------------------------------

// The steps of the floor scene, in the order they come.
enum class FloorStep { Broom, Pour, Dip, Pop, Mop, Spray, Towel, Done };

// From the floor's build to the start of `step`: its tool (or the bubbles) waiting and the touch
// on, at a child's pace.
inline void playFloorTo(eng::testing::Driver& d, FloorStep step) {
  d.advance(1.1);   // touch on
  const std::function<void()> steps[] = {
      [&] { sweepFloor(d); d.advance(2.3); },    // the bucket up, its touch on
      [&] { pourCleaner(d); d.advance(1.3); },   // the mop arrived
      [&] { dipMop(d, 83); d.advance(1.1); },    // the bubbles shown
      [&] { popBubbles(d); d.advance(3.1); },    // handed back, the floor's mop arrived
      [&] { mopFloor(d); d.advance(2.6); },      // the bottle arrived
      [&] { sprayFloor(d); d.advance(2.6); },    // the towel arrived
      [&] { wipeFloor(d); d.advance(0.1); },
  };
  for (int i = 0; i < int(step); ++i) steps[i]();
}

}  // namespace tools_test
