/*
 * Builds Box2D bodies for sprites and walls and carries their motion back to the sprites.
 * AddGB2ShapeFile fills a process-wide shape table, which AddBodyUsingShapes then searches by
 * picture name, so the shape file must be loaded first. Each body holds its sprite's pointer as
 * user data, and SyncSpritesWithBodies follows it after a step. Pixels become metres on the way in
 * and pixels again on the way out.
 */
#include "kit/Physics.h"

#ifdef SNUG_HAVE_BOX2D
#include <box2d/box2d.h>

#include <cmath>
#include <map>

#include "engine/core/application.h"
#include "engine/platform/log.h"
#include "engine/render/sprite.h"
#include "engine/storage/files.h"
#include "kit/ShapeFile.h"
#include "kit/helpers.h"

using namespace eng;

namespace {

struct ShapeTable {
  std::map<std::string, ShapeBody> bodies;
  std::map<std::string, float> ptm;   // each body's file's pixels to the metre
};

void clearShapes();

ShapeTable& shapes() {
  static ShapeTable table;
  // The static initialiser registers the reset hook once, at the first use of the table.
  static const bool hooked = [] {
    addProcessResetHook(&clearShapes);
    return true;
  }();
  (void)hooked;
  return table;
}

void clearShapes() { shapes() = {}; }

b2Body* makeBody(b2World* world, Vec2 pixels, bool dynamic, Sprite* sprite) {
  b2BodyDef def;
  def.type = dynamic ? b2_dynamicBody : b2_staticBody;
  def.position.Set(pixels.x / kPixelsPerMetre, pixels.y / kPixelsPerMetre);
  // A plain pointer without ownership: the sprite must live as long as the body, because
  // SyncSpritesWithBodies dereferences it.
  def.userData.pointer = reinterpret_cast<uintptr_t>(sprite);
  return world->CreateBody(&def);
}

std::string baseName(const std::string& file) {
  // The folder is cut off before the dot is searched, so a dot in a folder name does no harm:
  // "a.b/crate.png" gives "crate". Only the last extension goes: "crate.v2.png" gives "crate.v2".
  size_t slash = file.find_last_of('/');
  std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
  size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// The physics library welds points closer than its slop and needs area; a polygon that would
// collapse there is left out rather than replaced by the library's stand-in box.
bool fitsPhysics(const b2Vec2* p, int n) {
  float area = 0;
  for (int i = 0; i < n; ++i) {
    // Tests each pair of corners, not just neighbours, against twice the slop, with both sides
    // squared to avoid a root. With Box2D's default slop of 0.005 m, corners closer than 0.01 m
    // reject the polygon.
    for (int j = i + 1; j < n; ++j)
      if (b2DistanceSquared(p[i], p[j]) < 4 * b2_linearSlop * b2_linearSlop) return false;
    // The cross products add up to twice the signed area; the sign depends on the winding, hence
    // fabs below. A square of 1 m sides sums to 2 or -2 and counts as 1.
    area += b2Cross(p[i], p[(i + 1) % n]);
  }
  return std::fabs(area) / 2 > 100 * b2_epsilon;
}

}  // namespace

b2Body* AddBox(b2World* world, Node* parent, const std::string& file, float x, float y) {
  if (!world) return nullptr;
  Sprite* sprite = createSprite(parent, file, x, y);
  const Rect box = sprite->boundingBox();
  b2Body* body = makeBody(world, {x, y}, true, sprite);
  b2PolygonShape shape;
  // SetAsBox takes half sizes in metres: a sprite 64 pixels wide gives 64 / 2 / 32 = 1. The floor
  // of one pixel keeps an empty picture from making a box without area.
  shape.SetAsBox(std::max(box.size.width, 1.0f) / 2 / kPixelsPerMetre,
                 std::max(box.size.height, 1.0f) / 2 / kPixelsPerMetre);
  b2FixtureDef fixture;
  fixture.shape = &shape;
  fixture.density = 1;
  fixture.friction = 0.3f;
  body->CreateFixture(&fixture);
  return body;
}

b2Body* AddWall(b2World* world, float x, float y, float width, float height) {
  if (!world) return nullptr;
  b2Body* body = makeBody(world, {x, y}, false, nullptr);
  b2PolygonShape shape;
  shape.SetAsBox(std::max(width, 1.0f) / 2 / kPixelsPerMetre,
                 std::max(height, 1.0f) / 2 / kPixelsPerMetre);
  body->CreateFixture(&shape, 0);
  return body;
}

bool AddGB2ShapeFile(const std::string& file) {
  auto text = Files::get().readText(file);
  if (!text) {
    log("game", LogPriority::Warn, "shape file %s not found", file.c_str());
    return false;
  }
  ShapeFile parsed;
  std::string why;
  // The text is parsed into a local first, so an unreadable file leaves the table as it was.
  if (!parseShapeFile(*text, parsed, why)) {
    log("game", LogPriority::Warn, "shape file %s unreadable: %s", file.c_str(), why.c_str());
    return false;
  }
  for (const std::string& note : parsed.notes)
    log("game", LogPriority::Info, "shape file %s: %s", file.c_str(), note.c_str());
  for (auto& [name, body] : parsed.bodies) {
    // Both maps are written together, so a body found by name also has its ratio.
    shapes().bodies[name] = body;
    shapes().ptm[name] = parsed.ptmRatio;
  }
  return true;
}

b2Body* AddBodyUsingShapes(b2World* world, Node* parent, const std::string& file, float x, float y,
                           bool dynamic) {
  if (!world) return nullptr;
  const std::string name = baseName(file);
  auto it = shapes().bodies.find(name);
  // Leaves before the sprite is made, so an unknown name adds nothing to the parent.
  if (it == shapes().bodies.end()) {
    logOnce("game", "no shapes named \"" + name + "\"");
    return nullptr;
  }
  const ShapeBody& shape = it->second;
  const float ptm = shapes().ptm[name];
  Sprite* sprite = createSprite(parent, file, x, y);
  // The sprite and the body's origin share (x, y), so the anchor chooses which point of the
  // picture lies on that origin and which point it turns about.
  sprite->setAnchorPoint(shape.anchor);
  b2Body* body = makeBody(world, {x, y}, dynamic, sprite);
  for (const ShapeFixture& f : shape.fixtures) {
    b2FixtureDef def;
    def.density = f.density;
    def.friction = f.friction;
    def.restitution = f.restitution;
    def.isSensor = f.isSensor;
    // Box2D's filter fields are 16 bits wide; the casts keep the low 16 bits.
    def.filter.categoryBits = uint16_t(f.categoryBits);
    def.filter.maskBits = uint16_t(f.maskBits);
    def.filter.groupIndex = int16_t(f.groupIndex);
    if (f.kind == ShapeFixture::Kind::Circle) {
      b2CircleShape circle;
      // Shape lengths are divided by the ratio of their own file, whereas body positions use
      // kPixelsPerMetre.
      circle.m_radius = f.radius / ptm;
      circle.m_p.Set(f.centre.x / ptm, f.centre.y / ptm);
      def.shape = &circle;
      body->CreateFixture(&def);
      continue;
    }
    for (const auto& polygon : f.polygons) {
      b2Vec2 points[b2_maxPolygonVertices];
      int n = 0;
      for (Vec2 p : polygon) points[n++].Set(p.x / ptm, p.y / ptm);
      if (!fitsPhysics(points, n)) {
        logOnce("game", "a polygon of \"" + name + "\" is too small for the physics world");
        continue;
      }
      b2PolygonShape poly;
      poly.Set(points, n);
      def.shape = &poly;
      // CreateFixture clones the shape, so the local polygon may go out of scope afterwards.
      body->CreateFixture(&def);
    }
  }
  return body;
}

void SyncSpritesWithBodies(b2World* world) {
  if (!world) return;
  for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
    auto* sprite = reinterpret_cast<Sprite*>(b->GetUserData().pointer);
    if (!sprite) continue;
    const b2Vec2 p = b->GetPosition();
    sprite->setPosition(p.x * kPixelsPerMetre, p.y * kPixelsPerMetre);
    // Box2D angles are radians, counter-clockwise positive; the sprite takes degrees with the
    // opposite sign. An angle of pi / 2 becomes -90.
    sprite->setRotation(-b->GetAngle() / kDegToRad);
  }
}
#endif
