// The four kinds of stroke of level 7 (the shelf's towel, the cleaner's spray and towel, the
// mirror's spray and towel), read back from the dirt layer: erased along the stamp's path and
// nowhere else; a move of a unit or less draws nothing but still counts what lies under the
// stamp's last place; two checkpoints on one point count 2.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/render/render_target.h"
#include "engine/render/sprite.h"
#include "tests/tools/scene_fixture.h"

namespace tools_test {
namespace {

// The scene a stroke case plays in, and what the case reads of it.
struct StrokeScene : Level7Scene {
  eng::Node* layer() {
    if (bulbs) return bulbs->view;
    if (auto* c = wall->view->cleaner()) return c;
    return wall->view;
  }
  eng::RenderTarget* dirt() {
    if (bulbs) return bulbs->view->dirt();
    if (auto* c = wall->view->cleaner()) return c->dirt();
    return wall->view->shelfDirt();
  }
  eng::Sprite* stamp() {
    if (bulbs) return bulbs->view->stamp();
    if (auto* c = wall->view->cleaner()) return c->stamp();
    return wall->view->stamp();
  }
  int hits() {
    if (bulbs) return bulbs->view->hits();
    if (auto* c = wall->view->cleaner()) return c->hits();
    return wall->view->shelfHits();
  }
  // The places of the checkpoints still to count (a counted one is parked far away).
  std::vector<Vec2> waiting() {
    std::vector<Vec2> out;
    for (eng::Node* child : layer()->children())
      if (child->resourceName() == "RtHiddenPoint.png" && child->position().x < 2000)
        out.push_back(child->position());
    return out;
  }
  int waitingIn(const eng::Rect& box) {
    int n = 0;
    for (Vec2 p : waiting()) n += box.contains(p);
    return n;
  }
};

std::unique_ptr<Built<Phase3_Jigsaw>> wallAt(int cleanerStagesDone) {
  auto wall = std::make_unique<Built<Phase3_Jigsaw>>(Pixels::Drawn);
  if (cleanerStagesDone == 4) {
    toShelf(*wall);
    return wall;
  }
  toCleaner(*wall);
  playCleanerStages(wall->d, cleanerStagesDone);
  if (cleanerStagesDone > 0) wall->d.advance(2.3);
  return wall;
}

struct StrokeCase {
  const char* name;
  std::function<StrokeScene()> setUp;
  Vec2 pick;                    // where the finger takes the tool
  // The stamp waits over checkpoints when the stroke starts: the shelf's towel rests on the
  // shelf; a stage after the first finds the stamp where the previous stage left it.
  bool stampRestsOverCheckpoints;
  std::vector<Vec2> path;       // the finger's moves after a first tiny one
  std::vector<Vec2> erased;     // dirt pixels the stamp went over
  std::vector<Vec2> kept;       // dirt pixels it did not reach
  Vec2 doubled;                 // a point that carries two checkpoints; (0, 0): none in the stage
  Vec2 fingerFromPoint;         // the finger place that puts the tool's stamp on a point
};

std::vector<Vec2> line(Vec2 from, Vec2 to, int moves) {
  std::vector<Vec2> out;
  for (int i = 0; i <= moves; ++i) out.push_back(from + (to - from) * (float(i) / float(moves)));
  return out;
}

class ToolsStroke : public testing::TestWithParam<StrokeCase> {};

TEST_P(ToolsStroke, ErasesAlongItsPathOnlyAndCountsUnderTheStamp) {
  const StrokeCase& c = GetParam();
  StrokeScene scene = c.setUp();
  eng::testing::Driver& d = scene.d();
  ASSERT_NE(scene.dirt(), nullptr);
  std::vector<int> keptBefore;
  for (Vec2 p : c.kept) keptBefore.push_back(scene.dirt()->pixelAt(int(p.x), int(p.y)).a);
  for (Vec2 p : c.erased) ASSERT_GT(scene.dirt()->pixelAt(int(p.x), int(p.y)).a, 0) << "dirt at " << p.x << ", " << p.y;

  // A first move of half a unit draws nothing, yet counts what lies under the stamp where it
  // stands.
  Finger f(d);
  f.down(c.pick);
  const int before = scene.hits();
  const int resting = scene.waitingIn(scene.stamp()->boundingBox());
  const int passes = scene.dirt()->passCount();
  f.move(c.pick + Vec2(0.4f, 0.2f));
  EXPECT_EQ(scene.dirt()->passCount(), passes + 1) << "one empty pass";
  EXPECT_EQ(scene.hits() - before, resting);
  EXPECT_EQ(resting > 0, c.stampRestsOverCheckpoints);

  for (Vec2 p : c.path) f.move(p);
  ASSERT_NE(scene.dirt(), nullptr) << "the stage must not end inside this stroke";
  for (Vec2 p : c.erased) EXPECT_EQ(scene.dirt()->pixelAt(int(p.x), int(p.y)).a, 0) << p.x << ", " << p.y;
  for (size_t i = 0; i < c.kept.size(); ++i)
    EXPECT_EQ(scene.dirt()->pixelAt(int(c.kept[i].x), int(c.kept[i].y)).a, keptBefore[i])
        << c.kept[i].x << ", " << c.kept[i].y;

  if (c.doubled == Vec2()) return;
  // One stamp over the doubled point: every checkpoint under it counts, the pair as 2.
  const Vec2 finger = c.doubled + c.fingerFromPoint;
  f.move(finger);
  const int atDuplicate = scene.hits();
  const std::vector<Vec2> waiting = scene.waiting();
  d.move(squeezed(finger) + Vec2(1.5f, 0));   // one stamp, on the tool's own place
  const eng::Rect box = scene.stamp()->boundingBox();
  ASSERT_TRUE(box.contains(c.doubled));
  int under = 0, pair = 0;
  for (Vec2 p : waiting) {
    under += box.contains(p);
    pair += p == c.doubled;
  }
  EXPECT_EQ(pair, 2) << "both still to count";
  EXPECT_EQ(scene.hits() - atDuplicate, under);
  EXPECT_EQ(scene.waitingIn(box), 0);
}

StrokeScene onShelf() { return {{wallAt(4), nullptr}}; }
StrokeScene cleanerAfter(int stages) { return {{wallAt(stages), nullptr}}; }
StrokeScene onMirror(bool wiping) {
  StrokeScene s{Level7Scene::bulbScene(Pixels::Drawn)};
  toMirror(*s.bulbs);
  if (wiping) {
    // Spray just past the threshold, then wait for the towel.
    sprayMirror(s.bulbs->d);
    s.bulbs->d.advance(2.6);
  }
  return s;
}

// Finger places: the wall's towel stamps 30 above the finger; the cleaner's bottle 234 left and
// 270 above it, its towel on it; the mirror's bottle 150 left and 160 above, its towel 100 above.
INSTANTIATE_TEST_SUITE_P(
    Strokes, ToolsStroke,
    testing::Values(
        StrokeCase{"ShelfTowel", onShelf, kTowelRest, true, line(kTowelRest, {653, 348}, 16),
                   {{733, 378}, {790, 378}}, {{733, 310}, {500, 378}, {900, 310}}, {52, 305}, -kShelfLift},
        StrokeCase{"ScissorsSpray", [] { return cleanerAfter(0); }, kTowelRest, false,
                   line({515, 200}, {515, 40}, 16), {{281, 390}, {281, 330}}, {{320, 390}, {240, 330}}, {}, {}},
        StrokeCase{"ScissorsTowel", [] { return cleanerAfter(1); }, kTowelRest, true,
                   line({281, 250}, {281, 450}, 20), {{281, 400}, {281, 300}}, {{281, 560}}, {}, {}},
        StrokeCase{"CombSpray", [] { return cleanerAfter(2); }, kTowelRest, true,
                   line({640, 50}, {760, 50}, 12), {{420, 320}, {500, 320}}, {{250, 420}, {200, 320}},
                   {217, 408}, -kCleanerSpray},
        StrokeCase{"MirrorSpray", [] { return onMirror(false); }, kBulbBottle, false,
                   line({660, 330}, {660, 230}, 10), {{510, 430}, {510, 400}}, {{450, 430}, {560, 430}},
                   {606, 371}, -kMirrorSpray - kBulbLift},
        StrokeCase{"MirrorTowel", [] { return onMirror(true); }, kBulbTowel, true,
                   line({510, 390}, {510, 290}, 10), {{510, 430}, {510, 400}}, {{450, 430}, {560, 430}},
                   {606, 371}, -kBulbLift}),
    [](const testing::TestParamInfo<StrokeCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace tools_test
