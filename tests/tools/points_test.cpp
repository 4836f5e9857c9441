// The checkpoint tables of level 7 against the rules they were laid by: the counts, the bounds,
// the points given for each (kept where they were given), the doubled ones, and every point on
// the dirt its stage starts with (the floor's grids on the hair, the dust, the floor's copy and
// the foam; the bucket's spots on the plain water).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/render/render_target.h"
#include "tests/tools/scene_fixture.h"

namespace tools_test {
namespace {

// One table entry pinned by index. It is compared for exact equality, so inserting, removing or
// reordering table points before it breaks the match even when the set of places stays the same.
struct Given {
  size_t index;
  Vec2 at;
};

struct TableCase {
  const char* name;
  std::span<const Vec2> (*points)();
  size_t count;
  // The size is the distance from first to last point, not a count: {50, 90, 900, 90} admits x
  // from 50 to 950 and y from 90 to 180.
  eng::Rect bounds;                       // inclusive of its far edges
  std::vector<Given> given;
  Level7Scene (*scene)(Pixels);
  // Plays to the stage start and returns its dirt layer.
  std::function<eng::RenderTarget*(Level7Scene&)> dirtAtStart;
};

class CheckpointTable : public testing::TestWithParam<TableCase> {};

TEST_P(CheckpointTable, KeepsItsRulesAndLiesOnItsDirt) {
  const TableCase& c = GetParam();
  const std::span<const Vec2> points = c.points();
  // A wrong count has to end the test here, because the given entries below index the span without
  // a check of their own.
  ASSERT_EQ(points.size(), c.count);
  for (size_t i = 0; i < points.size(); ++i) {
    const Vec2 p = points[i];
    EXPECT_TRUE(p.x >= c.bounds.origin.x && p.x <= c.bounds.origin.x + c.bounds.size.width &&
                p.y >= c.bounds.origin.y && p.y <= c.bounds.origin.y + c.bounds.size.height)
        << "point " << i << " (" << p.x << ", " << p.y << ") out of bounds";
  }
  for (const Given& g : c.given) EXPECT_EQ(points[g.index], g.at) << "point " << g.index;

  // The dirt's alpha is read back further down, so the scene is built with its pixels drawn. It
  // stays a local to the end because the dirt is reached through a raw pointer.
  Level7Scene scene = c.scene(Pixels::Drawn);
  eng::RenderTarget* dirt = c.dirtAtStart(scene);
  ASSERT_NE(dirt, nullptr);
  // Coordinates are cut to whole pixels and any alpha above zero counts as dirt. Failures don't
  // stop the loop, so one run lists each stray point.
  for (size_t i = 0; i < points.size(); ++i)
    EXPECT_GT(dirt->pixelAt(int(points[i].x), int(points[i].y)).a, 0) << "point " << i << " off its dirt";
}

std::vector<Given> scissorsGiven() {
  return {{0, {257, 574}}, {1, {256, 542}}, {2, {268, 545}}, {3, {326, 572}}, {4, {319, 548}},
          {5, {327, 546}}, {77, {248, 322}}, {78, {288, 437}}, {79, {305, 438}}};
}
// Entries 52 and 139 are the same place, so dropping repeats from the table would fail both the
// count and the later indices.
std::vector<Given> combGiven() {
  return {{0, {157, 297}}, {1, {157, 311}}, {2, {156, 335}}, {3, {158, 365}}, {4, {155, 394}},
          {5, {155, 419}}, {21, {555, 506}}, {47, {192, 296}}, {52, {217, 408}}, {139, {217, 408}}};
}
std::vector<Given> mirrorGiven() {
  // The position in this array is the table index, so the repeated {606, 371} at 8 and 9 must stay
  // for the later points to line up.
  const Vec2 rim[22] = {{523, 655}, {570, 640}, {604, 614}, {632, 580}, {647, 531}, {652, 487},
                        {650, 438}, {633, 399}, {606, 371}, {606, 371}, {567, 348}, {521, 326},
                        {460, 347}, {435, 375}, {408, 403}, {393, 436}, {384, 477}, {391, 535},
                        {407, 576}, {437, 610}, {474, 625}, {526, 633}};
  std::vector<Given> out;
  for (size_t i = 0; i < 22; ++i) out.push_back({i, rim[i]});
  return out;
}
// The step is a template argument so that each instance takes only the scene, as dirtAtStart
// requires. The dirt is fetched after playing, since the floor may have none between stages.
template <FloorStep step>
eng::RenderTarget* floorDirtAt(Level7Scene& s) {
  playFloorTo(s.floor->d, step);
  return s.floor->view->dirt();
}

// The grids' corners, row by row from the lowest.
std::vector<Given> gridGiven(bool large) {
  // Rows hold 35 points, so 34 ends the first and 35 opens the second; six rows give 210, with 209
  // the last corner. The small grid has 19 to a row and three rows, ending at 56.
  if (large) return {{0, {25, 75}}, {34, {875, 75}}, {35, {25, 100}}, {209, {875, 200}}};
  return {{0, {50, 90}}, {18, {950, 90}}, {19, {50, 135}}, {56, {950, 180}}};
}
// The ellipse's extreme points and its centre, first.
std::vector<Given> bucketGiven() {
  return {{0, {338, 403}}, {1, {723, 425}}, {2, {513, 525}}, {3, {541, 276}}, {4, {531, 411}}};
}
std::vector<Given> shelfGiven() {
  // Rows of 31, 30 and 31 points fill 0 to 91, and entry 92 repeats the start of the last row,
  // which makes 93.
  return {{0, {52, 344}}, {30, {928, 344}}, {31, {52, 325}}, {60, {902, 325}}, {61, {52, 305}},
          {91, {928, 305}}, {92, {52, 305}}};
}

INSTANTIATE_TEST_SUITE_P(
    Tables, CheckpointTable,
    testing::Values(
        TableCase{"Shelf", &Phase3_Jigsaw::shelfPoints, 93, {52, 305, 876, 39}, shelfGiven(),
                  &Level7Scene::toolWall, [](Level7Scene& s) { return s.wall->view->shelfDirt(); }},
        TableCase{"Scissors", &Phase3_ToolCleanerView::scissorsPoints, 80, {245, 292, 86, 282},
                  scissorsGiven(), &Level7Scene::toolWall,
                  [](Level7Scene& s) { return toCleaner(*s.wall)->dirt(); }},
        TableCase{"Comb", &Phase3_ToolCleanerView::combPoints, 193, {146, 288, 440, 218}, combGiven(),
                  &Level7Scene::toolWall, [](Level7Scene& s) {
                    Phase3_ToolCleanerView* cleaner = toCleaner(*s.wall);
                    // Two finished stages complete the scissors; the wait after them carries the
                    // cleaner on to the comb, whose dirt is then read from the same view.
                    playCleanerStages(s.wall->d, 2);
                    s.wall->d.advance(2.3);
                    return cleaner->dirt();
                  }},
        TableCase{"Mirror", &Phase3_BulbView::mirrorPoints, 108, {359, 293, 341, 386}, mirrorGiven(),
                  &Level7Scene::bulbScene, [](Level7Scene& s) { return s.bulbs->view->dirt(); }},
        TableCase{"Broom", &Floor_Cleaning::smallGrid, 57, {50, 90, 900, 90}, gridGiven(false),
                  &Level7Scene::floorScene, floorDirtAt<FloorStep::Broom>},
        TableCase{"Mop", &Floor_Cleaning::smallGrid, 57, {50, 90, 900, 90}, gridGiven(false),
                  &Level7Scene::floorScene, floorDirtAt<FloorStep::Mop>},
        TableCase{"Spray", &Floor_Cleaning::largeGrid, 210, {25, 75, 850, 125}, gridGiven(true),
                  &Level7Scene::floorScene, floorDirtAt<FloorStep::Spray>},
        TableCase{"Towel", &Floor_Cleaning::largeGrid, 210, {25, 75, 850, 125}, gridGiven(true),
                  &Level7Scene::floorScene, floorDirtAt<FloorStep::Towel>},
        TableCase{"Bucket", &Phase3_BucketView::pourPoints, 100, {338, 276, 389, 249}, bucketGiven(),
                  &Level7Scene::floorScene,
                  [](Level7Scene& s) {
                    // The bucket is looked up only after this, because the floor scene has one
                    // just for part of its steps.
                    playFloorTo(s.floor->d, FloorStep::Pour);
                    return bucketOf(s.floor->d)->dirt();
                  }}),
    [](const testing::TestParamInfo<TableCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace tools_test
