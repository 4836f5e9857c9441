// Pictures as the scenes get them: stand-ins of the catalogue's size, marked squares for names
// found nowhere, real files first, and purges that keep live sprites but read files again.
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/platform/trace.h"
#include "engine/render/image.h"
#include "engine/storage/files.h"
#include "render_fixture.h"

using namespace eng;
using render_test::RenderTest;

namespace {

int logLines(const std::string& text) {
  int n = 0;
  for (const TraceEvent& e : Trace::get().ofKind("log"))
    if (e.details.find(text) != std::string::npos) ++n;
  return n;
}

void writePng(const std::string& path, Color4B c, int w, int h) {
  Image* img = Image::create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img->setPixel(x, y, c);
  ASSERT_TRUE(img->savePng(path, true));
}

}  // namespace

TEST_F(RenderTest, StandInHasItsCatalogueSizeAndColour) {
  TextureCache::get().loadCatalogueText(
      "# test pictures\nTest Picture (2).png\t120\t45\nTinted.png\t10\t8\t#ff0000\nbroken row\t1\n"
      "Tinted.png\t10\t8\t#ff0000\n",
      "test.tsv");
  Sprite* s = Sprite::create("Test Picture (2).png");
  EXPECT_EQ(s->contentSize(), (Size{120, 45}));
  EXPECT_TRUE(s->texture()->isStandIn());
  EXPECT_TRUE(TextureCache::get().canLoad("Test Picture (2).png"));
  EXPECT_FALSE(TextureCache::get().canLoad("test picture (2).png"));   // names are exact
  EXPECT_EQ(logLines("line 4"), 1);
  EXPECT_EQ(logLines("in an earlier row"), 0);   // the same size again is no conflict
  TextureCache::get().loadCatalogueText("Tinted.png\t11\t8\n", "other.tsv");
  EXPECT_EQ(logLines("Tinted.png was 10x8 in an earlier row, now 11x8"), 1);
  TextureCache::get().loadCatalogueText("Tinted.png\t10\t8\t#ff0000\n", "test.tsv");

  Sprite* tinted = Sprite::create("Tinted.png");
  tinted->setAnchorPoint({0, 0});
  RenderTarget* rt = RenderTarget::create(10, 8);
  render_test::paint(rt, tinted);
  EXPECT_EQ(rt->pixelAt(5, 4), (Color4B{255, 0, 0, 255}));   // the catalogue's colour
}

// A row can leave parts of its picture transparent: the box keeps its size, and only what lies
// outside the clear regions is drawn (a hand whose pick box reaches over the tool it holds).
TEST_F(RenderTest, StandInClearRegionsAreTransparent) {
  TextureCache::get().loadCatalogueText(
      "Hand.png\t20\t10\t#00ff00\tclear:0,6,20,4\tclear:15,0,30,2\tkind:plain\n"
      "Floor.png\t8\t8\t\tclear:0,4,8,4\tkind:plain\n"
      "Bad clear.png\t8\t8\t#00ff00\tclear:0,4,8\n"
      "Bad size.png\t8\t8\tclear:0,4,0,4\n"
      "Bad column.png\t8\t8\t#00ff00\t#ff0000\n",
      "test.tsv");
  for (const char* bad : {"line 3", "line 4", "line 5"}) EXPECT_EQ(logLines(bad), 1) << bad;
  EXPECT_EQ(TextureCache::get().standIn("Bad clear.png"), nullptr);

  struct Probe {
    const char* picture;
    int x, y;   // from the bottom left
    bool drawn;
  };
  const Probe probes[] = {
      {"Hand.png", 10, 3, true},  {"Hand.png", 10, 7, false}, {"Hand.png", 10, 9, false},
      {"Hand.png", 5, 1, true},   {"Hand.png", 17, 1, false}, {"Hand.png", 17, 4, true},
      {"Floor.png", 4, 2, true},  {"Floor.png", 4, 5, false},
  };
  for (const Probe& p : probes) {
    Sprite* sprite = Sprite::create(p.picture);
    const TextureCache::StandIn* row = TextureCache::get().standIn(p.picture);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(sprite->contentSize(), (Size{float(row->width), float(row->height)}));
    sprite->setAnchorPoint({0, 0});
    RenderTarget* rt = RenderTarget::create(row->width, row->height);
    render_test::paint(rt, sprite);
    EXPECT_EQ(rt->pixelAt(p.x, p.y).a, p.drawn ? 255 : 0) << p.picture << " " << p.x << "," << p.y;
  }
}

// A kind column names what the picture is drawn as; a kind the painter does not know makes the
// row unreadable, like any other column it does not understand.
TEST_F(RenderTest, CatalogueKindColumn) {
  struct Case {
    const char* row;
    bool taken, hasColour, hasKind;
    StandInKind kind;
  };
  const Case cases[] = {
      {"A.png\t10\t8", true, false, false, StandInKind::Object},
      {"A.png\t10\t8\t#102030\tkind:vessel", true, true, true, StandInKind::Vessel},
      {"A.png\t10\t8\tkind:dirt\tclear:0,0,10,2", true, false, true, StandInKind::Dirt},
      {"A.png\t10\t8\t\tkind:hand", true, false, true, StandInKind::Hand},
      {"A.png\t10\t8\tkind:vesel", false, false, false, StandInKind::Object},
      {"A.png\t10\t8\tkind=fish", false, false, false, StandInKind::Object},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    TextureCache::get().reset();
    EXPECT_EQ(TextureCache::get().loadCatalogueText(std::string(c.row) + "\n", "test.tsv"),
              c.taken ? 1 : 0);
    const TextureCache::StandIn* s = TextureCache::get().standIn("A.png");
    ASSERT_EQ(s != nullptr, c.taken);
    if (!s) continue;
    EXPECT_EQ(s->hasColour, c.hasColour);
    EXPECT_EQ(s->hasKind, c.hasKind);
    if (c.hasKind) {
      EXPECT_EQ(s->kind, c.kind);
    }
  }
}

TEST_F(RenderTest, RepositoryCatalogueIsReadAtFirstUse) {
  // Every row of assets/standins/*.tsv names a picture the scenes load.
  std::filesystem::path dir = std::filesystem::path(SNUG_SOURCE_DIR) / "assets" / "standins";
  ASSERT_TRUE(std::filesystem::exists(dir));
  std::string first;
  for (auto& e : std::filesystem::directory_iterator(dir)) {
    if (e.path().extension() != ".tsv") continue;
    std::ifstream in(e.path());
    std::string line;
    while (std::getline(in, line))
      if (!line.empty() && line[0] != '#') { first = line.substr(0, line.find('\t')); break; }
    if (!first.empty()) break;
  }
  ASSERT_FALSE(first.empty());
  const TextureCache::StandIn* row = TextureCache::get().standIn(first);
  ASSERT_NE(row, nullptr) << first;
  EXPECT_EQ(Sprite::create(first)->contentSize(), (Size{float(row->width), float(row->height)}));
}

// A mistyped row in a scene's catalogue would turn its picture into a marked square; two areas
// giving one picture different sizes would make one of them lay out wrongly.
TEST_F(RenderTest, EveryRepositoryCatalogueRowIsWellFormed) {
  int rows = 0;
  for (const auto& [file, text] : render_test::repositoryCatalogues())
    rows += TextureCache::get().loadCatalogueText(text, file);
  EXPECT_GT(rows, 0);
  EXPECT_EQ(logLines("stand-in catalogue"), 0);
}

TEST_F(RenderTest, MissingPictureIsLoggedOnceAndMarked) {
  Sprite* a = Sprite::create("No Such Picture.png");
  Sprite* b = Sprite::create("No Such Picture.png");
  EXPECT_EQ(a->contentSize(), (Size{32, 32}));
  EXPECT_TRUE(b->texture()->isMissing());
  EXPECT_FALSE(TextureCache::get().canLoad("No Such Picture.png"));
  EXPECT_EQ(logLines("missing picture No Such Picture.png"), 1);
  TextureCache::get().purge();
  Sprite::create("No Such Picture.png");
  EXPECT_EQ(logLines("missing picture No Such Picture.png"), 1);
}

TEST_F(RenderTest, RealFileWinsOverTheCatalogue) {
  std::string dir = driver_.dataDir() + "art/";
  std::filesystem::create_directories(dir);
  writePng(dir + "Both.png", {0, 255, 0, 255}, 6, 4);
  TextureCache::get().loadCatalogueText("Both.png\t100\t100\n", "test.tsv");
  auto paths = Files::get().searchPaths();
  paths.insert(paths.begin(), dir);
  Files::get().setSearchPaths(paths);
  Sprite* s = Sprite::create("Both.png");
  EXPECT_EQ(s->contentSize(), (Size{6, 4}));
  EXPECT_FALSE(s->texture()->isStandIn());
  EXPECT_EQ(TextureCache::get().diskReads("Both.png"), 1);
}

TEST_F(RenderTest, BrokenFileFallsBackWithALogLine) {
  std::string path = driver_.dataDir() + "Broken.png";
  std::ofstream(path) << "\x89PNG\r\n\x1a\n not really";
  Sprite* s = Sprite::create();
  s->setPictureAbsolute(path);
  EXPECT_EQ(s->contentSize(), (Size{32, 32}));
  EXPECT_EQ(logLines("is not a readable PNG"), 1);
}

// The saved picture is rewritten while a sprite shows the old one: a purge lets the next load
// read the file again, and the live sprite keeps drawing what it had.
TEST_F(RenderTest, PurgeKeepsLiveSpritesAndReadsFilesAgain) {
  std::string path = driver_.dataDir() + "Image_Save.png";
  writePng(path, {255, 0, 0, 255}, 4, 4);
  Sprite* old = Sprite::create();
  old->setPictureAbsolute(path);
  old->retain();
  EXPECT_EQ(TextureCache::get().diskReads(path), 1);

  writePng(path, {0, 0, 255, 255}, 6, 6);
  EXPECT_EQ(Sprite::create()->contentSize(), (Size{0, 0}));
  Sprite* cached = Sprite::create();
  cached->setPictureAbsolute(path);
  EXPECT_EQ(cached->contentSize(), (Size{4, 4}));        // still the cached texture
  EXPECT_EQ(TextureCache::get().diskReads(path), 1);

  TextureCache::get().removeUnused();                    // in use: stays
  EXPECT_NE(TextureCache::get().find(path), nullptr);
  TextureCache::get().purge();
  EXPECT_EQ(TextureCache::get().find(path), nullptr);

  Sprite* fresh = Sprite::create();
  fresh->setPictureAbsolute(path);
  EXPECT_EQ(fresh->contentSize(), (Size{6, 6}));
  EXPECT_EQ(TextureCache::get().diskReads(path), 2);

  old->setAnchorPoint({0, 0});
  RenderTarget* rt = RenderTarget::create(4, 4);
  render_test::paint(rt, old);
  EXPECT_EQ(rt->pixelAt(1, 1), (Color4B{255, 0, 0, 255}));
  old->release();
}

// "Show picture" takes the new picture's size; the photo operation keeps the old rectangle.
TEST_F(RenderTest, PictureChangeSizeRules) {
  TextureCache::get().loadCatalogueText("Small.png\t10\t20\nLarge.png\t300\t200\n", "test.tsv");
  Sprite* s = Sprite::create("Small.png");
  s->setPicture("Large.png");
  EXPECT_EQ(s->contentSize(), (Size{300, 200}));
  EXPECT_EQ(s->pictureName(), "Large.png");
  s->setTextureKeepingSize(TextureCache::get().load("Small.png"));
  EXPECT_EQ(s->contentSize(), (Size{300, 200}));
  EXPECT_EQ(s->texture()->size(), (Size{10, 20}));
}

// A stand-in is its size at once and its pixels only when drawn; GL then holds them and the
// texture keeps no copy. The same row loaded again, even after a purge, is the same texture.
TEST_F(RenderTest, StandInPixelsAreMadeWhenFirstDrawnAndShared) {
  TextureCache::get().loadCatalogueText(
      "Lazy.png\t12\t10\t#00ff00\tkind:plain\nOther.png\t12\t10\t#00ff00\tkind:plain\n", "test.tsv");
  Sprite* s = Sprite::create("Lazy.png");
  Texture* t = s->texture();
  EXPECT_EQ(s->contentSize(), (Size{12, 10}));
  EXPECT_FALSE(t->hasCpuPixels());
  EXPECT_FALSE(t->isUploaded());

  s->setAnchorPoint({0, 0});
  RenderTarget* rt = RenderTarget::create(12, 10);
  render_test::paint(rt, s);
  EXPECT_EQ(rt->pixelAt(6, 5), (Color4B{0, 255, 0, 255}));
  EXPECT_TRUE(t->isUploaded());
  EXPECT_FALSE(t->hasCpuPixels());
  EXPECT_TRUE(t->isOpaque());

  s->retain();
  TextureCache::get().removeAll();
  EXPECT_EQ(Sprite::create("Lazy.png")->texture(), t);      // alive: one texture for both
  EXPECT_NE(Sprite::create("Other.png")->texture(), t);     // another name is another picture
  s->release();
}

// An upload finds the texels a picture covers, as the box in GL's rows (bottom row first) that
// drawing trims the picture to, and whether every texel is opaque (then drawn unblended).
TEST_F(RenderTest, AnUploadFindsWhatThePictureCoversAndWhetherItIsOpaque) {
  struct Texel {
    int x, y;   // top row first, as the picture is handed over
    uint8_t alpha;
  };
  struct Case {
    const char* name;
    std::vector<Texel> texels;   // all others wholly transparent; every texel when empty
    bool everyTexel;
    std::array<int, 4> box;      // x0, y0, x1, y1 in GL's rows
    bool opaque;
  };
  const Case cases[] = {
      {"every texel opaque", {}, true, {0, 0, 6, 4}, true},
      {"two corners of a box", {{1, 0, 255}, {4, 2, 255}}, false, {1, 1, 5, 4}, false},
      {"one texel half seen", {{2, 1, 128}}, false, {2, 2, 3, 3}, false},
      {"a row's ends", {{0, 3, 255}, {5, 3, 10}}, false, {0, 0, 6, 1}, false},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> px(6 * 4 * 4, c.everyTexel ? 255 : 0);
    for (const Texel& t : c.texels) {
      uint8_t* p = &px[(size_t(t.y) * 6 + size_t(t.x)) * 4];
      p[0] = 200; p[1] = 100; p[2] = 50; p[3] = t.alpha;
    }
    Texture* tex = Texture::fromRgba(px.data(), 6, 4, c.name);
    ASSERT_NE(tex->glHandle(), 0u) << c.name;
    const int* box = tex->contentBox();
    EXPECT_EQ((std::array<int, 4>{box[0], box[1], box[2], box[3]}), c.box) << c.name;
    EXPECT_EQ(tex->isOpaque(), c.opaque) << c.name;
  }
  std::vector<uint8_t> none(6 * 4 * 4, 0);
  Texture* empty = Texture::fromRgba(none.data(), 6, 4, "nothing seen");
  ASSERT_NE(empty->glHandle(), 0u);
  EXPECT_LE(empty->contentBox()[2], empty->contentBox()[0]) << "an empty box";
  EXPECT_FALSE(empty->isOpaque());
}

// Without a GL context nothing is drawn into a render target and it holds no pixels: it reads
// as its last clear's colour, and a stand-in is never painted.
TEST(TexturesWithoutGraphics, RenderTargetsAndStandInsHoldNoPixels) {
  eng::testing::Driver driver({.graphics = false});
  TextureCache::get().loadCatalogueText("Lazy.png\t1024\t768\n", "test.tsv");
  Sprite* s = Sprite::create("Lazy.png");
  RenderTarget* rt = RenderTarget::create(1024, 768);
  render_test::paint(rt, s);
  EXPECT_FALSE(s->texture()->hasCpuPixels());
  EXPECT_FALSE(s->texture()->isUploaded());
  EXPECT_EQ(rt->pixelAt(10, 10).a, 0);
  rt->clear(1, 0, 0, 1);
  EXPECT_EQ(rt->pixelAt(10, 10), (Color4B{255, 0, 0, 255}));
  EXPECT_EQ(rt->alphaCoverage(Rect(0, 0, 10, 10)), 1.0f);
  EXPECT_EQ(rt->readImage()->pixel(3, 3), (Color4B{255, 0, 0, 255}));
  rt->clear(0, 0, 0, 0);
  EXPECT_EQ(rt->alphaCoverage(Rect(0, 0, 10, 10)), 0.0f);
}

// A picture no node uses gives its GL pixels back when asked (past the budget, after a scene
// went) and is painted again, the same, when next drawn.
TEST_F(RenderTest, UnusedStandInsGiveTheirPixelsBackAndComeBackTheSame) {
  TextureCache::get().loadCatalogueText("Again.png\t12\t10\t#0000ff\n", "test.tsv");
  auto drawn = [] {
    Sprite* s = Sprite::create("Again.png");
    s->setAnchorPoint({0, 0});
    RenderTarget* rt = RenderTarget::create(12, 10);
    render_test::paint(rt, s);
    return rt->pixelAt(6, 5);
  };
  EXPECT_EQ(drawn(), (Color4B{0, 0, 255, 255}));
  AutoreleasePool::current().drain();
  Texture* t = TextureCache::get().find("Again.png");
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->isUploaded());
  TextureCache::get().releaseUnusedPixels();   // well under the budget: kept
  EXPECT_TRUE(t->isUploaded());
  TextureCache::get().releaseUnusedPixels(0);
  EXPECT_FALSE(t->isUploaded());
  EXPECT_EQ(drawn(), (Color4B{0, 0, 255, 255}));
  EXPECT_TRUE(t->isUploaded());
}
