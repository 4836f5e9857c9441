// What stand-in pictures are drawn as: the kind a name suggests where the catalogue gives none,
// and what the painter makes of a row.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/render/standin.h"
#include "engine/render/texture.h"
#include "render_fixture.h"

using namespace eng;

namespace {

struct GuessCase {
  const char* name;
  int width, height;
  StandInKind kind;
};

// Names as the scenes spell them: the thing named comes last, after the scene's prefix.
const GuessCase kGuesses[] = {
    {"DishWashV_pan_dust.png", 400, 230, StandInKind::Dirt},
    {"PH1_BathroomView_floor-dest.png", 1024, 960, StandInKind::Dirt},
    {"DishWashV_plate1_foam.png", 310, 210, StandInKind::Foam},
    {"AquariumClean_Fish_Food.png", 12, 12, StandInKind::Food},
    {"AquariumClean_Fish_Food_can.png", 100, 140, StandInKind::Tool},
    {"DishWashV_brush.png", 120, 90, StandInKind::Tool},
    {"KitchenV_dish-washer.png", 220, 150, StandInKind::Furniture},
    {"DummyForShowerP4.png", 80, 240, StandInKind::Plain},
    {"AquariumClean_Fish_shadow.png", 120, 80, StandInKind::Shadow},
    {"AquariumClean_Fish_7.png", 120, 80, StandInKind::Fish},
    {"Indication_Hand.png", 80, 100, StandInKind::Hand},
    {"DishWashV_left-hand.png", 380, 820, StandInKind::Hand},
    {"rub_indication.png", 100, 100, StandInKind::Ring},
    {"LS_Level10.png", 200, 170, StandInKind::Card},
    {"Setting_Level.png", 90, 90, StandInKind::Button},
    {"Setting_SubPrevious.png", 90, 90, StandInKind::Button},
    {"share_btn.png", 80, 80, StandInKind::Button},
    {"MainScreen_title.png", 520, 200, StandInKind::Banner},
    {"AquariumClean_penal.png", 220, 680, StandInKind::Panel},
    {"AquariumClean_fishbowl_1.png", 760, 520, StandInKind::Glass},
    {"AquariumClean_WaterUpPart.png", 720, 40, StandInKind::Water},
    {"BVObj1_drop.png", 24, 32, StandInKind::Drop},
    {"KitchenV_spoon_move_3.png", 40, 90, StandInKind::Vessel},
    {"DishWash_bowel2_foam.png", 290, 200, StandInKind::Foam},
    {"KitchenV_palte.png", 120, 60, StandInKind::Vessel},
    {"BVObj1_sponge.png", 90, 70, StandInKind::Tool},
    {"PH1_BathroomView_wiper.png", 160, 220, StandInKind::Tool},
    {"PH1_ToiletView_toilate.png", 360, 520, StandInKind::Furniture},
    {"MS_Bg_Item10.png", 300, 90, StandInKind::Decoration},
    {"PH1_BathroomView_bgitem3.png", 200, 140, StandInKind::Decoration},
    {"KitchenV_ipad-bg.png", 1024, 768, StandInKind::Background},
    {"BVObj1i-pad.png", 1024, 768, StandInKind::Background},
    {"Splash.png", 1024, 768, StandInKind::Background},
    {"DummyPoint.png", 10, 10, StandInKind::Plain},
    {"imgTexture.png", 40, 40, StandInKind::Plain},
    {"Something_Else.png", 50, 50, StandInKind::Object},
};

}  // namespace

TEST(StandInKinds, NamesTellTheKindWhereTheCatalogueDoesNot) {
  for (const GuessCase& c : kGuesses) {
    StandInRow row;
    row.width = c.width;
    row.height = c.height;
    EXPECT_EQ(standInKindWord(standInKindOf(c.name, row)), std::string(standInKindWord(c.kind)))
        << c.name;
  }
  StandInRow given;
  given.width = given.height = 90;
  given.kind = StandInKind::Dirt;
  given.hasKind = true;
  EXPECT_EQ(standInKindOf("BVObj1_3.png", given), StandInKind::Dirt) << "the catalogue's kind wins";
}

// --- what the painter makes --------------------------------------------------------------------

namespace {

struct Picture {
  StandInRow row;
  std::vector<uint8_t> px;
  Color4B at(int x, int y) const {  // y from the top row
    const uint8_t* p = &px[(size_t(y) * row.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
};

Picture paint(const std::string& name, int w, int h, Color4B colour, const char* kind = nullptr) {
  Picture p;
  p.row.width = w;
  p.row.height = h;
  p.row.colour = colour;
  p.row.hasColour = true;
  if (kind) p.row.hasKind = standInKindFromWord(p.row.look = kind, p.row.kind);
  p.px = paintStandIn(name, p.row);
  return p;
}

}  // namespace

// Every row of the repository's tables paints a picture of its size with something to see in it
// (unless its colour is transparent on purpose), the same pixels every time it is asked.
TEST(StandInPainter, EveryRepositoryRowPaintsItsSizeAndAlwaysTheSame) {
  int rows = 0;
  for (const auto& [file, text] : render_test::repositoryCatalogues()) {
    TextureCache::get().reset();
    TextureCache::get().loadCatalogueText(text, file);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      if (line.empty() || line[0] == '#') continue;
      const std::string name = line.substr(0, line.find('\t'));
      const TextureCache::StandIn* row = TextureCache::get().standIn(name);
      ASSERT_NE(row, nullptr) << name;
      std::vector<uint8_t> px = paintStandIn(name, *row);
      ASSERT_EQ(px.size(), size_t(row->width) * row->height * 4) << name;
      size_t seen = 0;
      for (size_t i = 3; i < px.size(); i += 4) seen += px[i] > 0;
      if (!row->hasColour || row->colour.a > 0) {
        EXPECT_GT(seen, 0u) << name;
      }
      EXPECT_EQ(paintStandIn(name, *row), px) << name;
      ++rows;
    }
  }
  EXPECT_GT(rows, 200);
}

// Dirt is see-through all over what it lies on, so wiping shows the clean thing appearing, and
// covers nothing else: a vessel's dirt stays inside the vessel, and dirt of no named object fills
// the box the scene sized to cover its checkpoints, up to its clear regions.
TEST(StandInPainter, DirtLiesOnlyOnItsObjectAndLetsItShowThrough) {
  const Color4B brown{0x7f, 0x55, 0x39, 0x80};
  Picture plate = paint("DishWashV_plate1_dust.png", 310, 210, brown);
  EXPECT_EQ(plate.at(2, 2).a, 0) << "outside the plate";
  EXPECT_EQ(plate.at(307, 207).a, 0) << "outside the plate";
  Picture floor = paint("PH1_BathroomView_floor-dest.png", 1024, 960, brown);
  floor.row.clear = {Rect(0, 590, 1024, 370)};
  floor.px = paintStandIn("PH1_BathroomView_floor-dest.png", floor.row);
  EXPECT_EQ(floor.at(500, 100).a, 0) << "on the wall";
  Picture patch = paint("PH1_ToiletView_dust.png", 400, 560, {0x6f, 0x4e, 0x37, 0x99});
  for (const Picture* p : {&plate, &floor, &patch}) {
    int covered = 0, opaque = 0, probes = 0;
    const int w = p->row.width, h = p->row.height;
    for (int y = h / 2; y < h * 4 / 5; y += 7)  // the middle of the lower half
      for (int x = w / 3; x < w * 2 / 3; x += 7, ++probes) {
        covered += p->at(x, y).a > 0;
        opaque += p->at(x, y).a == 255;
      }
    EXPECT_EQ(covered, probes) << "every point of the object is dirty";
    EXPECT_LT(opaque, probes / 10) << "the object shows through";
  }
  EXPECT_GT(patch.at(3, 280).a, 0) << "the patch reaches its box's edge";
}

// Stamps and hit boxes stay flat boxes of their colour: an eraser erases its whole box.
TEST(StandInPainter, PlainPicturesAreTheirColourEverywhere) {
  Picture stamp = paint("imgTexture.png", 40, 40, {255, 255, 255, 255});
  for (int y : {0, 20, 39})
    for (int x : {0, 20, 39}) EXPECT_EQ(stamp.at(x, y), (Color4B{255, 255, 255, 255}));
}

// A child tells the arrows apart by the way they point.
TEST(StandInPainter, ArrowButtonsPointTheirWay) {
  const Color4B blue{0x11, 0x8a, 0xb2, 0xff};
  auto inkAt = [](const Picture& p, float fx) {  // the white of the symbol on the centre line
    Color4B c = p.at(int(p.row.width * fx), p.row.height / 2);
    return c.r > 230 && c.g > 230 && c.b > 230;
  };
  Picture next = paint("Setting_Next.png", 90, 90, blue),
          previous = paint("Setting_Previous.png", 90, 90, blue);
  EXPECT_TRUE(inkAt(next, 0.62f));
  EXPECT_FALSE(inkAt(next, 0.3f));
  EXPECT_TRUE(inkAt(previous, 0.38f));
  EXPECT_FALSE(inkAt(previous, 0.7f));
  Picture play = paint("play_button.png", 200, 120, {0x2a, 0x9d, 0x8f, 0xff});
  EXPECT_TRUE(inkAt(play, 0.5f));
}

// One short caption: the name's own part, never the scene's prefix.
TEST(StandInPainter, CaptionsAreTheDistinctivePartOfTheName) {
  struct Case {
    const char* name;
    StandInKind kind;
    const char* caption;
  };
  const Case cases[] = {
      {"DishWashV_right-hand.png", StandInKind::Hand, "right hand"},
      {"AquariumClean_Fish_Food_can.png", StandInKind::Tool, "Fish Food can"},
      {"PH1_ToiletView_hand-wash.png", StandInKind::Furniture, "hand wash"},
      {"BedRoom_RoomObject_WindowClean_Spary_Towel.png", StandInKind::Tool, "Spary Towel"},
      {"BVObj2_5.png", StandInKind::Furniture, "BVObj2 5"},
      {"MainScreen_title.png", StandInKind::Banner, "title"},
      {"PH1_ToiletView_ipad.png", StandInKind::Background, "PH1 ToiletView"},
      {"KitchenV_ipad-bg.png", StandInKind::Background, "KitchenV"},
      {"BVObj1i-pad.png", StandInKind::Background, "BVObj1"},
      {"Splash.png", StandInKind::Background, "Splash"},
  };
  for (const Case& c : cases) EXPECT_EQ(standInCaption(c.name, c.kind), c.caption) << c.name;
}

// Small pictures carry no caption; the debugging switch writes every whole name.
TEST(StandInPainter, FullNamesSwitchWritesTheFileName) {
  const Color4B grey{0x80, 0x80, 0x80, 0xff};
  Picture quiet = paint("Small_thing.png", 90, 40, grey, "object");
  setFullStandInNames(true);
  Picture named = paint("Small_thing.png", 90, 40, grey, "object");
  setFullStandInNames(false);
  int changed = 0;
  for (size_t i = 0; i < quiet.px.size(); ++i) changed += quiet.px[i] != named.px[i];
  EXPECT_GT(changed, 40);
  EXPECT_EQ(quiet.px, paint("Small_thing.png", 90, 40, grey, "object").px) << "switched back";
}
