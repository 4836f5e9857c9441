// What lands in a render target: the erasing stamps of the dirt layers, the node's own transform,
// the orientation of read-backs and saved pictures, clipping, bars.
#include <filesystem>

#include "engine/render/image.h"
#include "engine/render/progress_bar.h"
#include "engine/render/scroll_view.h"
#include "engine/storage/files.h"
#include "render_fixture.h"

using namespace eng;
using render_test::block;
using render_test::paint;
using render_test::RenderTest;

namespace {

constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kHalfBlue{0, 0, 255, 128};

// The dirt layer of the cases below: the left half opaque blue, the right half half-transparent
// blue, the top two rows empty.
RenderTarget* dirtLayer() {
  RenderTarget* rt = RenderTarget::create(8, 8);
  paint(rt, block(kBlue, 4, 6, {0, 0}));
  paint(rt, block(kHalfBlue, 4, 6, {4, 0}));
  return rt;
}

struct BlendCase {
  const char* name;
  BlendFunc blend;
  Color4B stamp;       // straight colour of the stamp picture
  uint8_t opacity;
  Color4B opaqueAfter, halfAfter, emptyAfter, outsideAfter;   // straight, as read back
};

const BlendCase kBlendCases[] = {
    {"default draws the stamp", BlendFunc::normal(), {255, 0, 0, 255}, 255,
     {255, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}, kBlue},
    {"one-minus-src-alpha erases fully with an opaque stamp",
     {BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha}, {255, 255, 255, 255}, 255,
     {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, kBlue},
    {"one-minus-src-alpha erases by the stamp's alpha times opacity",
     {BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha}, {255, 255, 255, 255}, 128,
     {0, 0, 255, 127}, {0, 0, 255, 64}, {0, 0, 0, 0}, kBlue},
    {"zero-zero clears under the quad whatever the stamp", {BlendFactor::Zero, BlendFactor::Zero},
     {255, 255, 255, 10}, 255, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, kBlue},
    {"one-minus-dst-alpha clears only where the dirt was opaque",
     {BlendFactor::Zero, BlendFactor::OneMinusDstAlpha}, {255, 255, 255, 10}, 255,
     {0, 0, 0, 0}, {0, 0, 255, 64}, {0, 0, 0, 0}, kBlue},
};

class BlendTest : public RenderTest, public ::testing::WithParamInterface<BlendCase> {};

bool near(Color4B a, Color4B b) {
  const int tol = 2;
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol &&
         std::abs(a.a - b.a) <= tol;
}

std::string str(Color4B c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
         std::to_string(c.a) + ")";
}

}  // namespace

// The stamp covers rows 2..7: the lower two rows of dirt stay as they were.
TEST_P(BlendTest, StampOverDirt) {
  const BlendCase& c = GetParam();
  RenderTarget* rt = dirtLayer();
  Sprite* stamp = block(c.stamp, 8, 6, {0, 2}, c.blend);
  stamp->setOpacity(c.opacity);
  paint(rt, stamp);
  EXPECT_PRED2(near, rt->pixelAt(1, 3), c.opaqueAfter) << str(rt->pixelAt(1, 3));
  EXPECT_PRED2(near, rt->pixelAt(6, 3), c.halfAfter) << str(rt->pixelAt(6, 3));
  EXPECT_PRED2(near, rt->pixelAt(3, 7), c.emptyAfter) << str(rt->pixelAt(3, 7));
  EXPECT_PRED2(near, rt->pixelAt(1, 0), c.outsideAfter) << str(rt->pixelAt(1, 0));
}

INSTANTIATE_TEST_SUITE_P(Blends, BlendTest, ::testing::ValuesIn(kBlendCases),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           for (char& ch : n) if (!isalnum(uint8_t(ch))) ch = '_';
                           return n;
                         });

TEST_F(RenderTest, RepeatedSoftStampsEraseProgressively) {
  RenderTarget* rt = RenderTarget::create(4, 4);
  paint(rt, block(kBlue, 4, 4, {0, 0}));
  Sprite* stamp = block({255, 255, 255, 128}, 4, 4, {0, 0},
                        {BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha});
  std::vector<int> alphas;
  for (int i = 0; i < 3; ++i) {
    paint(rt, stamp);
    alphas.push_back(rt->pixelAt(2, 2).a);
  }
  EXPECT_NEAR(alphas[0], 127, 2);
  EXPECT_NEAR(alphas[1], 64, 2);
  EXPECT_NEAR(alphas[2], 32, 2);
}

TEST_F(RenderTest, TargetStartsTransparentAndClearsAtOnce) {
  RenderTarget* rt = RenderTarget::create(6, 5);
  EXPECT_EQ(rt->pixelAt(0, 0), (Color4B{0, 0, 0, 0}));
  paint(rt, block(kBlue, 6, 5, {0, 0}));
  EXPECT_EQ(rt->alphaCoverage(Rect(0, 0, 6, 5)), 1.0f);
  rt->clear(0, 0, 0, 0);
  EXPECT_EQ(rt->alphaCoverage(Rect(0, 0, 6, 5)), 0.0f);
  EXPECT_EQ(rt->clearCount(), 1);
}

// The visited node's parent is far away and scaled; only the node's own transform counts, and the
// canvas origin is the target's lower-left pixel.
TEST_F(RenderTest, VisitUsesTheNodesOwnTransformOnly) {
  Node* parent = Node::create();
  parent->setPosition(300, 200);
  parent->setScale(3);
  Sprite* s = block(kBlue, 2, 2, {5, 1});
  parent->addChild(s);
  Sprite* child = block({255, 0, 0, 255}, 1, 1, {2, 0});   // in s's space
  s->addChild(child);
  RenderTarget* rt = RenderTarget::create(10, 10);
  paint(rt, s);
  EXPECT_EQ(rt->pixelAt(5, 1), kBlue);
  EXPECT_EQ(rt->pixelAt(6, 2), kBlue);
  EXPECT_EQ(rt->pixelAt(7, 1), (Color4B{255, 0, 0, 255}));   // the child follows its parent
  EXPECT_EQ(rt->alphaCoverage(Rect(0, 0, 10, 10)), 5.0f / 100.0f);
}

// Hidden nodes and nodes at opacity 0 draw nothing, even with a blend that would clear.
TEST_F(RenderTest, HiddenAndTransparentStampsDrawNothing) {
  RenderTarget* rt = RenderTarget::create(4, 4);
  paint(rt, block(kBlue, 4, 4, {0, 0}));
  Sprite* hidden = block(kBlue, 4, 4, {0, 0}, {BlendFactor::Zero, BlendFactor::Zero});
  hidden->setVisible(false);
  Sprite* clear = block(kBlue, 4, 4, {0, 0}, {BlendFactor::Zero, BlendFactor::Zero});
  clear->setOpacity(0);
  rt->begin();
  rt->visit(hidden);
  rt->visit(clear);
  rt->end();
  EXPECT_EQ(rt->alphaCoverage(Rect(0, 0, 4, 4)), 1.0f);
}

// A window-sized target centred in its parent: target pixel (x, y) is parent point (x, y).
TEST_F(RenderTest, WindowSizedTargetMapsParentPointsToPixels) {
  Layer* layer = Layer::create();
  RenderTarget* rt = RenderTarget::create(1024, 768);
  rt->setPosition(512, 384);
  layer->addChild(rt);
  Sprite* dirt = block({0, 255, 0, 255}, 10, 10, {100, 50});
  layer->addChild(dirt);
  paint(rt, dirt);
  EXPECT_EQ(rt->pixelAt(100, 50).a, 255);
  EXPECT_EQ(rt->pixelAt(109, 59).a, 255);
  EXPECT_EQ(rt->pixelAt(110, 60).a, 0);
  EXPECT_EQ(rt->pixelAt(99, 49).a, 0);
}

// Read-back comes top row first and un-premultiplied; pixelAt counts from the bottom.
TEST_F(RenderTest, ReadImageIsTheRightWayUp) {
  RenderTarget* rt = RenderTarget::create(3, 4);
  paint(rt, block({255, 0, 0, 255}, 3, 1, {0, 0}));        // the bottom row
  paint(rt, block({0, 255, 0, 128}, 1, 1, {2, 3}));        // the top-right pixel
  Image* img = rt->readImage();
  ASSERT_EQ(img->width(), 3);
  ASSERT_EQ(img->height(), 4);
  EXPECT_EQ(img->pixel(0, 3), (Color4B{255, 0, 0, 255}));
  EXPECT_EQ(img->pixel(0, 0), (Color4B{0, 0, 0, 0}));
  EXPECT_PRED2(near, img->pixel(2, 0), (Color4B{0, 255, 0, 128}));
  EXPECT_EQ(rt->pixelAt(0, 0), (Color4B{255, 0, 0, 255}));
}

// A flipped sprite draws mirrored, in a target as on screen.
TEST_F(RenderTest, FlipsMirrorThePicture) {
  std::vector<uint8_t> px = {255, 0, 0, 255, 0, 0, 255, 255};   // red | blue
  Texture* t = Texture::fromRgba(px.data(), 2, 1, "two");
  t->setNearest(true);
  Sprite* s = Sprite::createWithTexture(t);
  s->setAnchorPoint({0, 0});
  RenderTarget* rt = RenderTarget::create(2, 1);
  paint(rt, s);
  EXPECT_EQ(rt->pixelAt(0, 0), (Color4B{255, 0, 0, 255}));
  s->setFlippedX(true);
  paint(rt, s);
  EXPECT_EQ(rt->pixelAt(0, 0), (Color4B{0, 0, 255, 255}));
}

// A target drawn in another target keeps its orientation (its texture is stored bottom row first).
TEST_F(RenderTest, TargetDrawnAsPictureKeepsItsOrientation) {
  RenderTarget* inner = RenderTarget::create(2, 2);
  paint(inner, block({255, 0, 0, 255}, 2, 1, {0, 0}));
  inner->setAnchorPoint({0, 0});
  RenderTarget* outer = RenderTarget::create(2, 2);
  paint(outer, inner);
  EXPECT_EQ(outer->pixelAt(0, 0), (Color4B{255, 0, 0, 255}));
  EXPECT_EQ(outer->pixelAt(0, 1).a, 0);
}

class SavePngTest : public RenderTest {
 protected:
  // One opaque red pixel, one half-transparent red pixel, one transparent pixel, top row.
  RenderTarget* canvas() {
    RenderTarget* rt = RenderTarget::create(3, 2);
    paint(rt, block({255, 0, 0, 255}, 1, 1, {0, 1}));
    paint(rt, block({255, 0, 0, 128}, 1, 1, {1, 1}));
    return rt;
  }
  std::string path() const { return driver_.dataDir() + "Image_Save.png"; }
};

TEST_F(SavePngTest, WithAlphaReadsBackStraight) {
  ASSERT_TRUE(canvas()->savePng(path(), true));
  Image* img = Image::fromPng(path());
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->width(), 3);
  EXPECT_EQ(img->pixel(0, 0), (Color4B{255, 0, 0, 255}));
  EXPECT_PRED2(near, img->pixel(1, 0), (Color4B{255, 0, 0, 128}));
  EXPECT_EQ(img->pixel(2, 0).a, 0);
  EXPECT_EQ(img->pixel(0, 1).a, 0);
}

TEST_F(SavePngTest, WithoutAlphaWritesPremultipliedRgb) {
  ASSERT_TRUE(canvas()->savePng(path(), false));
  Image* img = Image::fromPng(path());
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->pixel(0, 0), (Color4B{255, 0, 0, 255}));
  EXPECT_PRED2(near, img->pixel(1, 0), (Color4B{128, 0, 0, 255}));
  EXPECT_EQ(img->pixel(2, 0), (Color4B{0, 0, 0, 255}));   // transparent comes out black
}

TEST_F(SavePngTest, WrittenWholeAndFailureReported) {
  RenderTarget* rt = canvas();
  ASSERT_TRUE(rt->saveToWritable("Image_Save.png", false));
  EXPECT_TRUE(std::filesystem::exists(path()));
  for (auto& e : std::filesystem::directory_iterator(driver_.dataDir()))
    EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << e.path();
  Files::get().failWritesForTests(true);
  EXPECT_FALSE(rt->savePng(driver_.dataDir() + "other.png", true));
  Files::get().failWritesForTests(false);
  EXPECT_FALSE(std::filesystem::exists(driver_.dataDir() + "other.png"));
}

// One-colour pictures (all a run without graphics reads back) are encoded once and given again:
// another colour, size, format or a single different pixel must still come out as itself.
TEST_F(RenderTest, OneColourPicturesEncodeOnceAndComeBackAsThemselves) {
  auto picture = [](int w, int h, Color4B c) {
    std::vector<uint8_t> px(size_t(w) * h * 4);
    for (size_t i = 0; i < px.size(); i += 4) std::copy_n(&c.r, 4, &px[i]);
    return px;
  };
  auto decoded = [](const std::vector<uint8_t>& px, int w, int h, bool withAlpha) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(encodePng(px.data(), w, h, withAlpha, true, bytes));
    Image* img = Image::fromPngBytes(bytes, "encoded");
    EXPECT_NE(img, nullptr);
    return img ? img->pixels() : std::vector<uint8_t>();
  };
  const Color4B halfRed{255, 0, 0, 128};
  const std::vector<uint8_t> red = picture(16, 8, halfRed);
  std::vector<uint8_t> first;
  ASSERT_TRUE(encodePng(red.data(), 16, 8, true, true, first));
  EXPECT_EQ(decoded(red, 16, 8, true), red);
  EXPECT_EQ(decoded(picture(16, 8, kBlue), 16, 8, true), picture(16, 8, kBlue));
  EXPECT_EQ(decoded(picture(8, 16, halfRed), 8, 16, true), picture(8, 16, halfRed));
  EXPECT_EQ(decoded(red, 16, 8, false), picture(16, 8, {128, 0, 0, 255}));   // premultiplied RGB
  std::vector<uint8_t> dotted = red;
  std::copy_n(&kBlue.r, 4, &dotted[(3 * 16 + 5) * 4]);
  EXPECT_EQ(decoded(dotted, 16, 8, true), dotted);
  std::vector<uint8_t> again;
  ASSERT_TRUE(encodePng(red.data(), 16, 8, true, true, again));
  ASSERT_TRUE(encodePng(red.data(), 16, 8, true, true, again));
  EXPECT_EQ(std::vector<uint8_t>(again.begin(), again.begin() + first.size()), first);
  EXPECT_EQ(std::vector<uint8_t>(again.begin() + first.size(), again.end()), first);   // appended
}

// The scroll view shows its container only inside the view rectangle.
TEST_F(RenderTest, ScrollViewClipsItsContent) {
  ScrollView* view = ScrollView::create({4, 3});
  view->setAnchorPoint({0, 0});
  view->setPosition(2, 2);
  view->container()->addChild(block(kBlue, 10, 10, {-3, -3}));
  RenderTarget* rt = RenderTarget::create(10, 10);
  paint(rt, view);
  EXPECT_EQ(rt->alphaCoverage(Rect(0, 0, 10, 10)), 12.0f / 100.0f);
  EXPECT_EQ(rt->alphaCoverage(Rect(2, 2, 4, 3)), 1.0f);
  view->container()->setPosition(3, 0);   // moved by the game: still clipped to the view
  paint(rt, block({0, 0, 0, 0}, 10, 10, {0, 0}, {BlendFactor::Zero, BlendFactor::Zero}));
  paint(rt, view);
  EXPECT_EQ(rt->alphaCoverage(Rect(0, 0, 10, 10)), 12.0f / 100.0f);
}

// Midpoint (0, 0), rate (0, 1): the bar fills from the bottom.
TEST_F(RenderTest, ProgressBarFillsFromTheBottom) {
  ProgressBar* bar = ProgressBar::create(block(kBlue, 4, 8, {0, 0}));
  bar->setAnchorPoint({0, 0});
  bar->setMidpoint({0, 0});
  bar->setChangeRate({0, 1});
  bar->setPercentage(25);
  RenderTarget* rt = RenderTarget::create(4, 8);
  paint(rt, bar);
  EXPECT_EQ(rt->alphaCoverage(Rect(0, 0, 4, 2)), 1.0f);
  EXPECT_EQ(rt->alphaCoverage(Rect(0, 2, 4, 6)), 0.0f);
  bar->setMidpoint({0, 0});
  bar->setChangeRate({1, 0});
  bar->setPercentage(50);
  rt->clear(0, 0, 0, 0);
  paint(rt, bar);
  EXPECT_EQ(rt->alphaCoverage(Rect(0, 0, 2, 8)), 1.0f);
  EXPECT_EQ(rt->alphaCoverage(Rect(2, 0, 2, 8)), 0.0f);
}

// The colouring book edits a pixel buffer and uploads it whole again.
TEST_F(RenderTest, RawTextureReuploadShows) {
  std::vector<uint8_t> px(4 * 4 * 4, 255);
  RawTexture* tex = RawTexture::create(px.data(), 4, 4, {4, 4});
  tex->setNearest(true);
  Sprite* s = Sprite::createWithTexture(tex);
  s->setAnchorPoint({0, 0});
  EXPECT_EQ(s->contentSize(), (Size{4, 4}));
  RenderTarget* rt = RenderTarget::create(4, 4);
  paint(rt, s);
  EXPECT_EQ(rt->pixelAt(1, 1), (Color4B{255, 255, 255, 255}));
  for (size_t i = 0; i < px.size(); i += 4) px[i + 1] = 0;   // magenta
  tex->upload(px.data());
  paint(rt, s);
  EXPECT_EQ(rt->pixelAt(1, 1), (Color4B{255, 0, 255, 255}));
  EXPECT_EQ(tex->uploadCount(), 1);
}

// A picture's top row is drawn at the top (y up), and flipY turns it over.
TEST_F(RenderTest, PicturesStandTheRightWayUp) {
  std::vector<uint8_t> px = {255, 0, 0, 255, 0, 0, 255, 255};   // top row red, bottom row blue
  Texture* t = Texture::fromRgba(px.data(), 1, 2, "column");
  t->setNearest(true);
  Sprite* s = Sprite::createWithTexture(t);
  s->setAnchorPoint({0, 0});
  RenderTarget* rt = RenderTarget::create(1, 2);
  paint(rt, s);
  EXPECT_EQ(rt->pixelAt(0, 1), (Color4B{255, 0, 0, 255}));
  EXPECT_EQ(rt->readImage()->pixel(0, 0), (Color4B{255, 0, 0, 255}));
  s->setFlippedY(true);
  paint(rt, s);
  EXPECT_EQ(rt->pixelAt(0, 1), (Color4B{0, 0, 255, 255}));
}

// The stamps of a stroke wait in their dirt layer until its pixels are needed, then reach GL as
// one draw; a clear drops what waits unseen. What an opaque picture hides is never drawn, and
// an unscaled opaque one is copied: the pixels are what plain drawing would leave.
TEST_F(RenderTest, StampsBatchAndHiddenQuadsAreDropped) {
  RenderTarget* dirt = RenderTarget::create(64, 64);
  paint(dirt, block(kBlue, 64, 64, {0, 0}));
  Sprite* stamp = block({255, 255, 255, 255}, 4, 4, {0, 0},
                        {BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha});
  auto stroke = [&](float y) {
    dirt->begin();
    for (int i = 0; i < 40; ++i) {
      stamp->setPosition(float(i), y);
      dirt->visit(stamp);
    }
    dirt->end();
  };
  EXPECT_EQ(dirt->pixelAt(20, 12), kBlue);
  const Renderer::Counts before = Renderer::get().counts();
  stroke(10);
  stroke(20);
  EXPECT_EQ(Renderer::get().counts().draws - before.draws, 0u);
  EXPECT_EQ(dirt->pixelAt(20, 12).a, 0);
  EXPECT_EQ(dirt->pixelAt(20, 22).a, 0);
  EXPECT_EQ(dirt->pixelAt(20, 30), kBlue);
  EXPECT_EQ(Renderer::get().counts().draws - before.draws, 1u);
  stroke(40);
  dirt->clear(0, 0, 0, 0);
  EXPECT_EQ(dirt->pixelAt(20, 42).a, 0);
  EXPECT_EQ(Renderer::get().counts().draws - before.draws, 1u);

  RenderTarget* rt = RenderTarget::create(16, 16);
  const Renderer::Counts start = Renderer::get().counts();
  rt->begin();
  rt->visit(block({255, 0, 0, 255}, 8, 8, {4, 4}));          // hidden by the green below
  rt->visit(block({0, 255, 0, 255}, 16, 16, {0, 0}));        // opaque, unscaled: a copy
  rt->visit(block({0, 0, 255, 128}, 4, 4, {2, 2}));          // blended over the green
  rt->end();
  EXPECT_EQ(rt->pixelAt(8, 8), (Color4B{0, 255, 0, 255}));
  EXPECT_PRED2(near, rt->pixelAt(3, 3), (Color4B{0, 127, 128, 255}));
  const Renderer::Counts end = Renderer::get().counts();
  EXPECT_EQ(end.hidden - start.hidden, 1u);
  EXPECT_EQ(end.blits - start.blits, 1u);
}
