// Drawing: region attachments come out as boxes in their colours, under the node's mirrored
// transform, and a slot at alpha 0 draws nothing.
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/render/image.h"
#include "engine/scene/node.h"
#include "tests/skeleton/fixture.h"

using namespace skeleton_test;

namespace {

// Each region's x and y give its centre, so a box 100 by 50 at (50, 25) spans 0..100 by 0..50 from
// its bone. Both regions lie wholly to the right of the bone, which is what makes a mirrored node
// tell apart from a plain one.
const char* kRed = R"({
  "bones": [{"name": "root"}, {"name": "lift", "parent": "root", "y": 200}],
  "slots": [{"name": "box", "bone": "root", "attachment": "box"},
            {"name": "cap", "bone": "lift", "attachment": "cap"}],
  "skins": {"default": {
    "box": {"box": {"x": 50, "y": 25, "width": 100, "height": 50, "color": "ff0000ff"}},
    "cap": {"cap": {"x": 50, "y": 25, "width": 100, "height": 50, "color": "0000ffff"}}}}
})";

// One strong channel and two weak ones are required, so a white or black background pixel passes
// neither check.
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
  // The flip is about the node's own x, so the box's 0..100 becomes 600..700 instead of 700..800.
  mirrored->setScale(-1, 1);
  layer->addChild(plain);
  layer->addChild(mirrored);
  d.runScene(scene);
  eng::Image* shot = d.screenshot();
  if (!shot) GTEST_SKIP() << "no headless graphics here";
  // Layer y counts up from the bottom but image rows count down from the top: y 125 reads row 642
  // of a picture 768 high.
  auto at = [&](float x, float y) { return shot->pixel(int(x), 767 - int(y)); };
  EXPECT_TRUE(isRed(at(350, 125)));    // the box: (300..400, 100..150)
  EXPECT_TRUE(isBlue(at(350, 325)));   // the cap, on a bone 200 higher
  EXPECT_FALSE(isRed(at(450, 125)));
  EXPECT_TRUE(isRed(at(650, 125)));    // mirrored: (600..700, 100..150)
  EXPECT_FALSE(isRed(at(750, 125)));

  // Only the box's slot is hidden; the cap has its own slot and must stay blue.
  plain->findSlot("box")->setAlpha(0);
  d.frames(1);
  // The lambda holds shot by reference, so the same lookups now read the new picture.
  shot = d.screenshot();
  EXPECT_FALSE(isRed(at(350, 125)));
  EXPECT_TRUE(isBlue(at(350, 325)));
}

// With a real page picture beside the atlas, each region shows its part of the page, the
// picture's top row at the top of the box.
TEST_F(SkeletonTest, RegionsShowTheirPartOfARealPagePicture) {
  // The process id keeps test processes running side by side out of each other's files.
  std::string dir = std::filesystem::temp_directory_path().string() + "/snug_skeleton_page_" +
                    std::to_string(::getpid()) + "/";
  std::filesystem::create_directories(dir);
  eng::Retained<eng::Image> page(eng::Image::create(64, 64));
  // The top region gets two colours, 16 rows each, because a single colour could not show whether
  // it is drawn upside down.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      page->setPixel(x, y, y < 16 ? eng::Color4B{0, 255, 0, 255}       // "top": green over
                           : y < 32 ? eng::Color4B{255, 255, 0, 255}   //        yellow
                                    : eng::Color4B{255, 0, 0, 255});   // "bottom": red
  ASSERT_TRUE(page->savePng(dir + "page.png", true));
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // node loads it.
  std::ofstream(dir + "paged.atlas") << "\npage.png\nsize: 64,64\nformat: RGBA8888\n"
                                        "filter: Nearest,Nearest\nrepeat: none\n"
                                        "top\n  rotate: false\n  xy: 0, 0\n  size: 64, 32\n"
                                        "bottom\n  rotate: false\n  xy: 0, 32\n  size: 64, 32\n";
  std::ofstream(dir + "paged.json") << R"({"bones": [{"name": "root"}],
    "slots": [{"name": "a", "bone": "root", "attachment": "top"},
              {"name": "b", "bone": "root", "attachment": "bottom"}],
    "skins": {"default": {"a": {"top": {"x": 50, "y": 50, "width": 100, "height": 100}},
                          "b": {"bottom": {"x": 250, "y": 50, "width": 100, "height": 100}}}}})";

  eng::testing::Driver d;
  auto* scene = eng::Scene::create();
  auto* layer = eng::Layer::create();
  scene->addChild(layer);
  auto* n = eng::SkeletonNode::create(dir + "paged.json", dir + "paged.atlas");
  n->setPosition(100, 100);
  layer->addChild(n);
  d.runScene(scene);
  eng::Image* shot = d.screenshot();
  if (!shot) GTEST_SKIP() << "no headless graphics here";
  auto at = [&](float x, float y) { return shot->pixel(int(x), 767 - int(y)); };
  // Box a covers 100..200 both ways, its 32 page rows stretched over 100 units: y 180 falls near
  // row 6 (green), y 120 near row 25 (yellow). Box b covers x 300..400.
  eng::Color4B upper = at(150, 180), lower = at(150, 120), other = at(350, 150);
  // Yellow is strong in green too, so the low red is what rules out a flipped picture.
  EXPECT_TRUE(upper.g > 200 && upper.r < 60) << int(upper.r) << "," << int(upper.g);
  EXPECT_TRUE(lower.g > 200 && lower.r > 200) << int(lower.r) << "," << int(lower.g);
  EXPECT_TRUE(other.r > 200 && other.g < 60) << int(other.r) << "," << int(other.g);
  EXPECT_EQ(logLines("missing"), 0);
}
