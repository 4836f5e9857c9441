// The checkpoint tables of level 7 against the rules they were laid by: the counts, the bounds,
// the points given for each (kept where they were given), the doubled ones, and every point on
// the dirt its stage starts with.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/render/render_target.h"
#include "tests/tools/scene_fixture.h"

namespace tools_test {
namespace {

struct Given {
  size_t index;
  Vec2 at;
};

struct TableCase {
  const char* name;
  std::span<const Vec2> (*points)();
  size_t count;
  eng::Rect bounds;                       // inclusive of its far edges
  std::vector<Given> given;
  // Plays to the stage start and returns its dirt layer.
  std::function<eng::RenderTarget*(Level7Scene&)> dirtAtStart;
};

class CheckpointTable : public testing::TestWithParam<TableCase> {};

TEST_P(CheckpointTable, KeepsItsRulesAndLiesOnItsDirt) {
  const TableCase& c = GetParam();
  const std::span<const Vec2> points = c.points();
  ASSERT_EQ(points.size(), c.count);
  for (size_t i = 0; i < points.size(); ++i) {
    const Vec2 p = points[i];
    EXPECT_TRUE(p.x >= c.bounds.origin.x && p.x <= c.bounds.origin.x + c.bounds.size.width &&
                p.y >= c.bounds.origin.y && p.y <= c.bounds.origin.y + c.bounds.size.height)
        << "point " << i << " (" << p.x << ", " << p.y << ") out of bounds";
  }
  for (const Given& g : c.given) EXPECT_EQ(points[g.index], g.at) << "point " << g.index;

  Level7Scene scene = c.name == std::string("Mirror") ? Level7Scene::bulbScene(Pixels::Drawn)
                                                       : Level7Scene::toolWall(Pixels::Drawn);
  eng::RenderTarget* dirt = c.dirtAtStart(scene);
  ASSERT_NE(dirt, nullptr);
  for (size_t i = 0; i < points.size(); ++i)
    EXPECT_GT(dirt->pixelAt(int(points[i].x), int(points[i].y)).a, 0) << "point " << i << " off its dirt";
}

std::vector<Given> scissorsGiven() {
  return {{0, {257, 574}}, {1, {256, 542}}, {2, {268, 545}}, {3, {326, 572}}, {4, {319, 548}},
          {5, {327, 546}}, {77, {248, 322}}, {78, {288, 437}}, {79, {305, 438}}};
}
std::vector<Given> combGiven() {
  return {{0, {157, 297}}, {1, {157, 311}}, {2, {156, 335}}, {3, {158, 365}}, {4, {155, 394}},
          {5, {155, 419}}, {21, {555, 506}}, {47, {192, 296}}, {52, {217, 408}}, {139, {217, 408}}};
}
std::vector<Given> mirrorGiven() {
  const Vec2 rim[22] = {{523, 655}, {570, 640}, {604, 614}, {632, 580}, {647, 531}, {652, 487},
                        {650, 438}, {633, 399}, {606, 371}, {606, 371}, {567, 348}, {521, 326},
                        {460, 347}, {435, 375}, {408, 403}, {393, 436}, {384, 477}, {391, 535},
                        {407, 576}, {437, 610}, {474, 625}, {526, 633}};
  std::vector<Given> out;
  for (size_t i = 0; i < 22; ++i) out.push_back({i, rim[i]});
  return out;
}
std::vector<Given> shelfGiven() {
  return {{0, {52, 344}}, {30, {928, 344}}, {31, {52, 325}}, {60, {902, 325}}, {61, {52, 305}},
          {91, {928, 305}}, {92, {52, 305}}};
}

INSTANTIATE_TEST_SUITE_P(
    Tables, CheckpointTable,
    testing::Values(
        TableCase{"Shelf", &Phase3_Jigsaw::shelfPoints, 93, {52, 305, 876, 39}, shelfGiven(),
                  [](Level7Scene& s) { return s.wall->view->shelfDirt(); }},
        TableCase{"Scissors", &Phase3_ToolCleanerView::scissorsPoints, 80, {245, 292, 86, 282},
                  scissorsGiven(),
                  [](Level7Scene& s) { return toCleaner(*s.wall)->dirt(); }},
        TableCase{"Comb", &Phase3_ToolCleanerView::combPoints, 193, {146, 288, 440, 218}, combGiven(),
                  [](Level7Scene& s) {
                    Phase3_ToolCleanerView* cleaner = toCleaner(*s.wall);
                    playCleanerStages(s.wall->d, 2);
                    s.wall->d.advance(2.3);
                    return cleaner->dirt();
                  }},
        TableCase{"Mirror", &Phase3_BulbView::mirrorPoints, 108, {359, 293, 341, 386}, mirrorGiven(),
                  [](Level7Scene& s) { return s.bulbs->view->dirt(); }}),
    [](const testing::TestParamInfo<TableCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace tools_test
