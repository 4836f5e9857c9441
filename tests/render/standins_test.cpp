// What stand-in pictures are drawn as: the kind a name suggests where the catalogue gives none.
#include <gtest/gtest.h>

#include "engine/render/standin.h"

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
