// The physics helpers and their shape-definition reader. No scene makes a world, so the tests do.
#include <gtest/gtest.h>

#include "engine/render/sprite.h"
#include "engine/storage/files.h"
#include "kit/ShapeFile.h"
#include "kit_fixture.h"

#ifdef SNUG_HAVE_BOX2D
#include <box2d/box2d.h>

#include "kit/Physics.h"
#endif

using namespace apptest;

namespace {

// Wraps ready-made body entries in the smallest document the tests need: a metadata dict with
// ptm_ratio 32 and a bodies dict. The argument goes in unescaped, so it must already be whole key
// and dict pairs; several bodies are simply joined.
std::string plist(const std::string& bodies) {
  return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>metadata</key><dict>"
         "<key>ptm_ratio</key><real>32</real></dict><key>bodies</key><dict>" +
         bodies + "</dict></dict></plist>";
}

// Builds one body with one fixture holding one polygon. Points go in word for word, which lets a
// case pass malformed ones. The extra text lands inside the fixture dict ahead of fixture_type, so
// it must be complete key and value pairs. The anchor differs in x and y, so swapped coordinates
// would show.
std::string polygonBody(const std::string& name, const std::vector<std::string>& points,
                        const std::string& extra = "") {
  std::string pts;
  for (const auto& p : points) pts += "<string>" + p + "</string>";
  return "<key>" + name + "</key><dict><key>anchorpoint</key><string>{0.5,0.25}</string>"
         "<key>fixtures</key><array><dict>" + extra +
         "<key>fixture_type</key><string>POLYGON</string><key>polygons</key><array><array>" + pts +
         "</array></array></dict></array></dict>";
}

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// A 40 by 40 square around the origin, counter-clockwise from the lower left with y pointing up.
const std::vector<std::string> kSquare = {"{-20,-20}", "{20,-20}", "{20,20}", "{-20,20}"};

}  // namespace

TEST(ShapeFile, ReadsBodiesFixturesAndAnchors) {
  ShapeFile f;
  std::string why;
  // The parser's reason is streamed into the failure text, and the assert stops the test because
  // the checks below read what was parsed.
  ASSERT_TRUE(parseShapeFile(plist(polygonBody("crate", kSquare,
                                               "<key>density</key><real>2.5</real>"
                                               "<key>isSensor</key><true/>")),
                             f, why))
      << why;
  ASSERT_EQ(f.bodies.count("crate"), 1u);
  // Indexing the map would create an empty body for a missing name, so the count check has to come
  // first.
  const ShapeBody& b = f.bodies["crate"];
  EXPECT_EQ(b.anchor, eng::Vec2(0.5f, 0.25f));
  ASSERT_EQ(b.fixtures.size(), 1u);
  EXPECT_FLOAT_EQ(b.fixtures[0].density, 2.5f);
  EXPECT_TRUE(b.fixtures[0].isSensor);
  ASSERT_EQ(b.fixtures[0].polygons.size(), 1u);
  // Points keep their order and stay in file units: the third corner is still 20,20, not divided
  // by the ratio of 32.
  EXPECT_EQ(b.fixtures[0].polygons[0][2], eng::Vec2(20, 20));
  EXPECT_FLOAT_EQ(f.ptmRatio, 32);
}

TEST(ShapeFile, BadInputIsRefusedOrLeftOut) {
  struct Case {
    const char* what;
    std::string text;
    bool accepted;
    size_t fixtures;   // of body "b" when accepted
  };
  // Two outcomes are kept apart. A broken document is refused whole, while an unusable polygon
  // costs only its fixture and the file is still accepted. Nine points is one more than Box2D's
  // default limit of eight. In the concave case 5,5 lies inside the line from 20,0 to 0,20, since
  // 5+5 is less than 20.
  const Case cases[] = {
      {"empty", "", false, 0},
      {"not xml", "hello", false, 0},
      {"no bodies", "<plist><dict></dict></plist>", false, 0},
      {"unclosed", "<plist><dict><key>bodies</key><dict>", false, 0},
      {"unknown element", "<plist><dict><key>bodies</key><date>x</date></dict></plist>", false, 0},
      {"too deep", "<plist>" + repeat("<array>", 40) + repeat("</array>", 40) + "</plist>", false, 0},
      {"square", plist(polygonBody("b", kSquare)), true, 1},
      {"two points", plist(polygonBody("b", {"{0,0}", "{10,0}"})), true, 0},
      {"nine points", plist(polygonBody("b", {"{0,0}", "{10,0}", "{20,5}", "{25,10}", "{26,20}",
                                              "{20,30}", "{10,35}", "{0,30}", "{-5,15}"})), true, 0},
      {"concave", plist(polygonBody("b", {"{0,0}", "{20,0}", "{5,5}", "{0,20}"})), true, 0},
      {"collinear", plist(polygonBody("b", {"{0,0}", "{10,0}", "{20,0}"})), true, 0},
      {"not a number", plist(polygonBody("b", {"{0,0}", "{nan,0}", "{0,10}"})), true, 0},
      {"huge", plist(polygonBody("b", {"{0,0}", "{1e30,0}", "{0,10}"})), true, 0},
      {"garbled point", plist(polygonBody("b", {"{0,0", "10,0}", "{0,10}"})), true, 0},
  };
  for (const Case& c : cases) {
    // A fresh result for each case, so bodies and notes of an earlier one cannot satisfy a later
    // check.
    ShapeFile f;
    std::string why;
    EXPECT_EQ(parseShapeFile(c.text, f, why), c.accepted) << c.what;
    if (!c.accepted) {
      EXPECT_FALSE(why.empty()) << c.what;
      continue;
    }
    ASSERT_EQ(f.bodies.count("b"), 1u) << c.what;
    EXPECT_EQ(f.bodies["b"].fixtures.size(), c.fixtures) << c.what;
    // A dropped fixture must leave a note, otherwise the loss would go unseen in an accepted file.
    if (c.fixtures == 0) EXPECT_FALSE(f.notes.empty()) << c.what;
  }
}

#ifdef SNUG_HAVE_BOX2D

TEST(Physics, BoxFallsOntoAWall) {
  KitScene k;
  b2World world(b2Vec2(0, -10));
  b2Body* box = AddBox(&world, k.layer, "Setting_Level.png", 512, 400);
  // The wall is placed by its centre: 20 high around y 100, it spans 90 to 110.
  b2Body* floor = AddWall(&world, 512, 100, 1024, 20);
  ASSERT_NE(box, nullptr);
  ASSERT_NE(floor, nullptr);
  EXPECT_EQ(floor->GetType(), b2_staticBody);
  // The body's user data carries its sprite's address as an integer, hence the cast back.
  auto* sprite = reinterpret_cast<eng::Sprite*>(box->GetUserData().pointer);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->parent(), k.layer);
  // Bodies live in metres at 32 units each, so x 512 becomes 16.
  EXPECT_FLOAT_EQ(box->GetPosition().x, 512 / 32.0f);
  // 240 steps make 4 seconds. The fall of about 245 units is 7.7 metres and takes some 1.2 seconds
  // at gravity 10, which leaves time to settle.
  for (int i = 0; i < 240; ++i) world.Step(1 / 60.0f, 8, 3);
  // Stepping moves only the bodies; the sprite's position is checked after this copies them over.
  SyncSpritesWithBodies(&world);
  // The 90-unit box rests on the wall's top (y 110): its centre near 155.
  EXPECT_NEAR(sprite->position().y, 155, 2);
  EXPECT_NEAR(sprite->position().x, 512, 0.5);
}

TEST(Physics, BodiesFromTheShapeFile) {
  KitScene k;
  const std::string path = eng::Files::get().writablePath() + "shapes.plist";
  // The second body's legs of 0.05 units come to about 0.0016 metres at ratio 32, below Box2D's
  // linear slop of 0.005.
  ASSERT_TRUE(eng::Files::get().writeText(
      path, plist(polygonBody("Setting_Level", kSquare) +
                  polygonBody("tiny", {"{0,0}", "{0.05,0}", "{0,0.05}"}))));
  EXPECT_FALSE(AddGB2ShapeFile("no such shapes.plist"));
  ASSERT_TRUE(AddGB2ShapeFile(path));
  b2World world(b2Vec2(0, 0));
  // The image name without its extension picks the body in the shape file. The last argument asks
  // for a dynamic body.
  b2Body* body = AddBodyUsingShapes(&world, k.layer, "Setting_Level.png", 300, 300, true);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->GetType(), b2_dynamicBody);
  ASSERT_NE(body->GetFixtureList(), nullptr);
  // The downcast holds because the file's only fixture type here is a polygon.
  auto* poly = static_cast<b2PolygonShape*>(body->GetFixtureList()->GetShape());
  EXPECT_EQ(poly->m_count, 4);
  auto* sprite = reinterpret_cast<eng::Sprite*>(body->GetUserData().pointer);
  EXPECT_EQ(sprite->anchorPoint(), eng::Vec2(0.5f, 0.25f));
  // A name the shape file doesn't hold yields null, not a body without a shape.
  EXPECT_EQ(AddBodyUsingShapes(&world, k.layer, "Unknown.png", 0, 0, true), nullptr);
  // Here the name is known, so a body does come back, only without a fixture.
  b2Body* tiny = AddBodyUsingShapes(&world, k.layer, "tiny.png", 0, 0, false);
  ASSERT_NE(tiny, nullptr);
  EXPECT_EQ(tiny->GetFixtureList(), nullptr) << "too small to keep at the physics scale";
}

#endif
