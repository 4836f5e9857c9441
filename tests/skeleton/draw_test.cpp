// Drawing: region attachments come out as boxes in their colours, under the node's mirrored
// transform, and a slot at alpha 0 draws nothing.
#include "engine/render/image.h"
#include "engine/scene/node.h"
#include "tests/skeleton/fixture.h"

using namespace skeleton_test;

namespace {

const char* kRed = R"({
  "bones": [{"name": "root"}, {"name": "lift", "parent": "root", "y": 200}],
  "slots": [{"name": "box", "bone": "root", "attachment": "box"},
            {"name": "cap", "bone": "lift", "attachment": "cap"}],
  "skins": {"default": {
    "box": {"box": {"x": 50, "y": 25, "width": 100, "height": 50, "color": "ff0000ff"}},
    "cap": {"cap": {"x": 50, "y": 25, "width": 100, "height": 50, "color": "0000ffff"}}}}
})";

bool isRed(eng::Color4B c) { return c.r > 200 && c.g < 40 && c.b < 40; }
bool isBlue(eng::Color4B c) { return c.b > 200 && c.r < 40 && c.g < 40; }

}  // namespace

TEST_F(SkeletonTest, RegionsDrawAsColouredBoxesUnderTheNodeTransform) {
  eng::testing::Driver d;
  auto* scene = eng::Scene::create();
  auto* layer = eng::Layer::create();
  scene->addChild(layer);
  auto* plain = eng::SkeletonNode::createWithData(fromJson(kRed), true);
  plain->setPosition(300, 100);
  auto* mirrored = eng::SkeletonNode::createWithData(fromJson(kRed), true);
  mirrored->setPosition(700, 100);
  mirrored->setScale(-1, 1);
  layer->addChild(plain);
  layer->addChild(mirrored);
  d.runScene(scene);
  eng::Image* shot = d.screenshot();
  if (!shot) GTEST_SKIP() << "no headless graphics here";
  auto at = [&](float x, float y) { return shot->pixel(int(x), 767 - int(y)); };
  EXPECT_TRUE(isRed(at(350, 125)));    // the box: (300..400, 100..150)
  EXPECT_TRUE(isBlue(at(350, 325)));   // the cap, on a bone 200 higher
  EXPECT_FALSE(isRed(at(450, 125)));
  EXPECT_TRUE(isRed(at(650, 125)));    // mirrored: (600..700, 100..150)
  EXPECT_FALSE(isRed(at(750, 125)));

  plain->findSlot("box")->setAlpha(0);
  d.frames(1);
  shot = d.screenshot();
  EXPECT_FALSE(isRed(at(350, 125)));
  EXPECT_TRUE(isBlue(at(350, 325)));
}
