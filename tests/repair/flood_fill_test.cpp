// The colouring book's picture, pixel by pixel: the editable texture's bounds, the lattice fill on
// small pictures made for each fault (and on random ones, against the fill done the slow,
// recursive way), the brush's walk and its near-black rule, the line restore, and a fill that
// allocates nothing once warmed up.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <random>
#include <vector>

#include "engine/input/input.h"
#include "engine/render/image.h"
#include "engine/render/sprite.h"
#include "engine/testing/driver.h"
#include "levels/repair/FloodFill.h"
#include "levels/repair/MutableTexture.h"
#include "state/globals.h"

// Every heap allocation of this test program passes here; counted only while asked.
namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace
void* operator new(std::size_t n) {
  if (counting) ++allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Every other plain form too, so no allocation of this program pairs one allocator's new with
// another's delete (the sanitizer build checks that).
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  if (counting) ++allocations;
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace repair_test {
namespace {

using eng::Color4B;
using eng::Vec2;

constexpr Color4B kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255}, kGrey{120, 120, 120, 255},
    kYellow{250, 240, 60, 255}, kPaint{51, 51, 255, 255}, kRed{255, 0, 0, 255};

// --- the editable texture ------------------------------------------------------------------------------

std::unique_ptr<Color4B[]> filled(int w, int h, Color4B c) {
  auto px = std::make_unique<Color4B[]>(size_t(w) * h);
  for (int i = 0; i < w * h; ++i) px[i] = c;
  return px;
}

class TextureTest : public ::testing::Test {
 protected:
  eng::testing::Driver d{{.graphics = false}};
};

TEST_F(TextureTest, PointsInsideAreTruncatedAndTheEdgesAreOutside) {
  MutableTexture* t = MutableTexture::create(filled(8, 10, kWhite), 8, 10, {8, 10});
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->setPixelAt({3.2f, 7.9f}, kRed));
  EXPECT_EQ(t->pixelAt({3.0f, 7.0f}), kRed) << "the same pixel, read before any upload";
  struct Case {
    Vec2 p;
    bool inside;
  };
  for (Case c : {Case{{0, 0}, true}, Case{{7.99f, 9.99f}, true}, Case{{8, 0}, false},
                 Case{{0, 10}, false}, Case{{-0.5f, 3}, false}, Case{{3, -0.01f}, false}}) {
    EXPECT_EQ(t->setPixelAt(c.p, kBlack), c.inside) << c.p.x << ", " << c.p.y;
    EXPECT_EQ(t->pixelAt(c.p), c.inside ? kBlack : Color4B{}) << c.p.x << ", " << c.p.y;
  }
}

TEST_F(TextureTest, ABatchOfWritesShowsOnlyAtTheNextApply) {
  MutableTexture* t = MutableTexture::create(filled(4, 4, kWhite), 4, 4, {4, 4});
  ASSERT_NE(t, nullptr);
  for (int x = 0; x < 4; ++x) t->setPixelAt({float(x), 1}, kPaint);
  EXPECT_EQ(t->uploadCount(), 0) << "writes upload nothing";
  t->apply();
  t->apply();
  EXPECT_EQ(t->uploadCount(), 2) << "the whole buffer every time";
}

TEST_F(TextureTest, AFailedInitialisationKeepsNothingAndAnswersNothing) {
  EXPECT_EQ(MutableTexture::create(filled(4, 4, kWhite), 0, 4, {0, 4}), nullptr);
  EXPECT_EQ(MutableTexture::create(nullptr, 4, 4, {4, 4}), nullptr);
  EXPECT_EQ(MutableTexture::create(filled(4, 4, kWhite), 4, 4, {5, 4}), nullptr)
      << "content larger than the pixels";
  // A texture that never got a buffer: every read empty, every write refused, apply a no-op.
  eng::Retained<MutableTexture> bare(new MutableTexture());
  bare->release();
  EXPECT_EQ(bare->pixelAt({0, 0}), Color4B{});
  EXPECT_FALSE(bare->setPixelAt({0, 0}, kRed));
  bare->apply();
  EXPECT_EQ(bare->uploadCount(), 0);
}

// --- pictures made for the test ----------------------------------------------------------------------------

// A picture w × h drawn by `at(x, y)` (y from the bottom), handed to the layer as the composer's
// read-back would (bottom row first).
eng::Image* picture(int w, int h, const std::function<Color4B(int, int)>& at) {
  eng::Image* img = eng::Image::create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img->setPixel(x, y, at(x, y));
  return img;
}

class FillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fill = FloodFill::create();
    ASSERT_NE(fill, nullptr);
    fill->retain();
    paint_work_problem_solve = true;
    rand_texture_work = false;
    rand_color = false;
  }
  void TearDown() override { fill->release(); }

  void load(int w, int h, const std::function<Color4B(int, int)>& at) {
    fill->takePicture(*picture(w, h, at));
  }
  eng::Touch touchAt(Vec2 p) {
    eng::Touch t;
    t.location = t.previousLocation = t.startLocation = p;
    return t;
  }
  // Down on one pixel, up on another, and the book's fill request at the release.
  void downUpFill(Vec2 down, Vec2 up, Color4B paint = kPaint) {
    fill->color = paint;
    eng::Touch t = touchAt(down);
    fill->onTouchesBegan(t);
    t = touchAt(up);
    fill->onTouchesEnded(t);
    fill->Touch_Action();
  }
  void tapFill(Vec2 at) { downUpFill(at, at); }
  int painted(Color4B c = kPaint) const {
    int n = 0;
    for (int x = 0; x < int(fill->pictureSize.width); ++x)
      for (int y = 0; y < int(fill->pictureSize.height); ++y) n += fill->current(x, y) == c;
    return n;
  }

  eng::testing::Driver d{{.graphics = false}};
  FloodFill* fill = nullptr;
};

// A white box 40 × 30 closed by a black line `width` wide at x 20..20+width, with white beyond.
std::function<Color4B(int, int)> wallAt(int width) {
  return [width](int x, int) { return x >= 20 && x < 20 + width ? kBlack : kWhite; };
}

TEST_F(FillTest, AThickLineStopsTheFillAndIsLeftBlack) {
  load(60, 30, wallAt(5));
  tapFill({7, 12});
  EXPECT_TRUE(fill->fillDone);
  EXPECT_EQ(fill->current(10, 12), kPaint);
  EXPECT_EQ(fill->current(22, 12), kBlack);
  EXPECT_EQ(fill->current(40, 12), kWhite) << "beyond the line";
  EXPECT_EQ(fill->texture()->pixelAt({10, 12}), kPaint) << "written into the texture";
  EXPECT_EQ(fill->texture()->uploadCount(), 3) << "the build's two uploads and the fill's one";
}

TEST_F(FillTest, AThinLineIsJumpedWhereALatticePointFallsBeyondIt) {
  load(60, 30, wallAt(2));   // lattice from x 7: 17, 22 (past the line at 20..21), ...
  tapFill({7, 12});
  EXPECT_EQ(fill->current(40, 12), kPaint);
  EXPECT_EQ(fill->current(20, 12), kBlack);
}

TEST_F(FillTest, SeedsThatCanNeverFill) {
  struct Case {
    const char* what;
    Color4B area;
    Vec2 at;
  };
  for (Case c : {Case{"a black line", kBlack, {7, 12}}, Case{"a zero channel", kRed, {7, 12}},
                 Case{"the margin", kWhite, {3, 12}}, Case{"the far margin", kWhite, {56, 12}},
                 Case{"outside", kWhite, {70, 12}}, Case{"the paint colour", kPaint, {7, 12}}}) {
    load(60, 30, [&](int, int) { return c.area; });
    d.clearEvents();
    tapFill(c.at);
    EXPECT_FALSE(fill->fillDone) << c.what;
    EXPECT_EQ(painted(), c.area == kPaint ? 60 * 30 : 0) << c.what;
    EXPECT_TRUE(d.played("color fill tap.mp3")) << c.what << ": the tap is heard all the same";
  }
}

TEST_F(FillTest, TheSeedComesFromTheTouchDownAndTheStartFromTheRelease) {
  load(60, 30, [](int x, int) { return x < 30 ? kWhite : kYellow; });
  downUpFill({10, 12}, {40, 12});   // down on white, up on yellow
  EXPECT_EQ(painted(), 0);
  tapFill({40, 12});
  EXPECT_EQ(fill->current(50, 12), kPaint);
  EXPECT_EQ(fill->current(10, 12), kWhite);
}

TEST_F(FillTest, FringesKeepTheirColourAndBlocksReachPastTheMarginButNotRowZero) {
  // A grey (anti-aliased) column at x 33, between lattice columns 30 and 35.
  load(60, 30, [](int x, int) { return x == 33 ? kGrey : kWhite; });
  tapFill({10, 10});
  EXPECT_EQ(fill->current(33, 12), kGrey);
  EXPECT_EQ(fill->current(34, 12), kPaint) << "jumped: a fringe stops nothing";
  EXPECT_EQ(fill->current(1, 1), kPaint) << "the lower-left block of the lattice point (5, 5)";
  EXPECT_EQ(fill->current(0, 12), kWhite) << "column 0 lies in no block";
  EXPECT_EQ(fill->current(12, 0), kWhite) << "nor row 0";
}

TEST_F(FillTest, APocketAtAnUpperLeftCornerCanStayWhite) {
  // Lattice from (10, 10): the area is x 7..40, y 7..28, closed by black; its upper-left corner
  // pixels x 7..8, y 26..28 lie only in upper-left blocks, which no lattice point has.
  load(50, 35, [](int x, int y) {
    bool inside = x >= 7 && x <= 40 && y >= 7 && y <= 28;
    return inside ? kWhite : kBlack;
  });
  tapFill({10, 10});
  EXPECT_EQ(fill->current(20, 20), kPaint);
  EXPECT_EQ(fill->current(7, 27), kWhite) << "the upper-left pocket";
  EXPECT_EQ(fill->current(40, 7), kPaint) << "a lower-right corner is reached";
}

// The fill as written, one nested call per lattice point, on a plain grid.
struct Reference {
  int w, h;
  std::vector<Color4B> px;
  Color4B seed, paint;
  bool border(int x, int y) const { return 4 < x && 4 < y && x < w - 4 && y < h - 4; }
  bool colour(int x, int y) const {
    Color4B p = px[size_t(y) * w + x];
    return p.r == seed.r && p.g == seed.g && p.b == seed.b && p.r && p.g && p.b;
  }
  void block(int x0, int y0) {
    for (int x = x0; x < x0 + 5; ++x)
      for (int y = y0; y < y0 + 5; ++y)
        if (colour(x, y)) px[size_t(y) * w + x] = paint;
  }
  void visit(int x, int y) {
    if (!border(x, y) || !colour(x, y)) return;
    block(x, y);
    visit(x, y + 5);
    block(x, y);
    visit(x + 5, y);
    block(x, y - 4);
    visit(x, y - 5);
    block(x - 4, y - 4);
    visit(x - 5, y);
  }
};

TEST_F(FillTest, RandomPicturesFillAsTheRecursiveFillDoes) {
  std::mt19937 rng(16);
  const Color4B inks[] = {kWhite, kWhite, kWhite, kWhite, kBlack, kGrey, kYellow, kRed};
  for (int round = 0; round < 60; ++round) {
    int w = 20 + int(rng() % 50), h = 20 + int(rng() % 40);
    std::vector<Color4B> px(size_t(w) * h);
    for (auto& p : px) p = inks[rng() % 8];
    load(w, h, [&](int x, int y) { return px[size_t(y) * w + x]; });
    int x = int(rng() % w), y = int(rng() % h);
    fill->seedColor = px[size_t(y) * w + x];
    fill->color = kPaint;
    fill->floodFill41(x, y);
    Reference ref{w, h, px, px[size_t(y) * w + x], kPaint};
    ref.visit(x, y);
    for (int yy = 0; yy < h; ++yy)
      for (int xx = 0; xx < w; ++xx)
        ASSERT_EQ(fill->current(xx, yy), ref.px[size_t(yy) * w + xx])
            << "round " << round << " at " << xx << ", " << yy;
  }
}

TEST_F(FillTest, AFillRestoresEveryDarkLinePixelAndOnlyAfterItPainted) {
  // A dark grey line (red 40) at x 30, painted over by a brush stroke before the fill.
  static constexpr Color4B kDark{40, 40, 40, 255};
  load(60, 30, [](int x, int) { return x == 30 ? kDark : kWhite; });
  auto brushStroke = [&] {
    rand_texture_work = true;
    fill->color = kPaint;
    eng::Touch t = touchAt({25, 12});
    fill->onTouchesBegan(t);
    fill->onTouchesMoved(t);   // the first move only starts the strokes
    t = touchAt({40, 12});
    fill->onTouchesMoved(t);
    rand_texture_work = false;
  };
  brushStroke();
  ASSERT_EQ(fill->current(30, 13), kPaint) << "the brush paints over a dark grey line";
  tapFill({50, 25});   // white, away from the stroke
  EXPECT_TRUE(fill->fillDone);
  EXPECT_EQ(fill->current(30, 13), kDark) << "restored, though the fill never went there";
  // A fill that paints nothing restores nothing.
  brushStroke();
  downUpFill({2, 2}, {2, 2}, {10, 200, 10, 255});   // in the margin
  EXPECT_FALSE(fill->fillDone);
  EXPECT_EQ(fill->current(30, 13), kPaint);
}

// The line art composed the game's way (flipped, drawn twice, read back flipped): the grid's y runs
// from the bottom and the picture shows upright. Picture 1 has its sun in the upper left.
TEST(FloodFillPicture, TheLineArtIsUprightInTheGridAndOnScreen) {
  eng::testing::Driver d;
  d.runScene(eng::Scene::create());
  FloodFill* fill = FloodFill::create();
  d.runningScene()->addChild(fill);
  fill->createTexture("big-pic01.png");
  ASSERT_TRUE(fill->pictureLoaded);
  EXPECT_EQ(fill->pictureSize, (eng::Size{640, 380}));
  EXPECT_LE(fill->current(38, 310).r, 49) << "the sun's left edge, high up";
  EXPECT_EQ(fill->current(38, 70), kWhite) << "nothing where it would be upside down";
  EXPECT_LE(fill->current(300, 40).r, 49) << "the ground line at the bottom";
  eng::Retained<eng::Image> shot = d.screenshot();
  ASSERT_TRUE(shot);
  EXPECT_LE(shot->pixel(38, 767 - 310).r, 60) << "on screen the sun is high up too";
  EXPECT_GT(shot->pixel(38, 767 - 70).r, 200);
}

// --- the brush -----------------------------------------------------------------------------------------------------

class BrushTest : public FillTest {
 protected:
  void SetUp() override {
    FillTest::SetUp();
    rand_texture_work = true;
    fill->color = kPaint;
  }
  void down(Vec2 p) {
    eng::Touch t = touchAt(p);
    fill->onTouchesBegan(t);
  }
  void move(Vec2 p) {
    eng::Touch t = touchAt(p);
    fill->onTouchesMoved(t);
  }
  // The layer's first move ever only starts its strokes; a touch-down and a still move do that.
  void start(Vec2 p) {
    down(p);
    move(p);
  }
};

TEST_F(BrushTest, ShortMovesAddUpUntilTheyPassAUnit) {
  load(60, 30, [](int, int) { return kWhite; });
  start({20, 10});
  EXPECT_EQ(painted(), 0) << "a touch without movement paints nothing";
  move({20.8f, 10});
  EXPECT_EQ(painted(), 0);
  move({21.6f, 10});
  EXPECT_GT(painted(), 0) << "the segment's start stayed at 20";
  int stamp = int(fill->brush->contentSize().width);
  EXPECT_EQ(fill->current(20, 10), kPaint);
  EXPECT_EQ(fill->current(20 + stamp, 10), kWhite) << "one stamp, at the segment's start";
}

TEST_F(BrushTest, NearBlackLinesAndTheMarginAreNeverPainted) {
  static constexpr Color4B kNearBlack{9, 9, 9, 255}, kDarkBlue{10, 0, 80, 255};
  load(60, 30, [](int x, int) { return x == 25 ? kNearBlack : x == 26 ? kDarkBlue : kWhite; });
  start({0, 0});
  move({50, 20});
  move({58, 28});
  EXPECT_EQ(fill->current(25, 10), kNearBlack);
  EXPECT_EQ(fill->current(26, 10), kPaint) << "dark but coloured: painted";
  EXPECT_GT(painted(), 200);
  for (int x = 0; x < 60; ++x)
    for (int y : {0, 4, 26, 29}) EXPECT_NE(fill->current(x, y), kPaint) << x << ", " << y;
  for (int y = 0; y < 30; ++y)
    for (int x : {0, 4, 56, 59}) EXPECT_NE(fill->current(x, y), kPaint) << x << ", " << y;
}

TEST_F(BrushTest, WithoutAPictureTouchesChangeNothing) {
  start({10, 10});
  move({30, 10});
  EXPECT_EQ(fill->texture(), nullptr);
  EXPECT_EQ(fill->seedColor, Color4B{});
}

// --- a warmed-up fill allocates nothing ---------------------------------------------------------------------------

TEST_F(FillTest, AFillAllocatesNothingOnceWarmedUp) {
  load(FloodFill::kMaxWidth, FloodFill::kMaxHeight, [](int x, int y) {
    return (x % 97 < 4 || y % 89 < 4) ? kBlack : kWhite;
  });
  fill->seedColor = kWhite;
  fill->color = kYellow;
  fill->floodFill41(500, 400);   // warm-up
  fill->color = kPaint;
  allocations = 0;
  counting = true;
  { std::vector<int> seen(4); }
  counting = false;
  ASSERT_EQ(allocations, 1) << "the counter sees this program's allocations";
  allocations = 0;
  counting = true;
  fill->floodFill41(200, 200);   // another cell, still white
  fill->restoreLines();
  fill->writeTexture();
  counting = false;
  EXPECT_EQ(allocations, 0);
  EXPECT_TRUE(fill->fillDone);
}

}  // namespace
}  // namespace repair_test
