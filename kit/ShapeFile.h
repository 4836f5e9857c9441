#pragma once
// The shape-definition file of the physics helpers: an XML property list of named bodies, each
// with an anchor point and fixtures (polygons or a circle) in pixels; docs/shape-file.md tells
// the format. The reader takes outside input, so it never trusts it: a file that is not such a
// property list gives false with a reason; a fixture that is not usable (a polygon with fewer
// than 3 or more than 8 points, not convex, without area, or with a point that is not a finite
// number) is left out with a note, and the rest of the file still loads.
#include <map>
#include <string>
#include <vector>

#include "engine/core/types.h"

struct ShapeFixture {
  enum class Kind { Polygon, Circle };
  Kind kind = Kind::Polygon;
  float density = 1, friction = 0.2f, restitution = 0;
  bool isSensor = false;
  int categoryBits = 0x0001, maskBits = 0xFFFF, groupIndex = 0;
  std::vector<std::vector<eng::Vec2>> polygons;   // pixels, relative to the anchor point
  float radius = 0;                                // circle, pixels
  eng::Vec2 centre;                                // circle, pixels
};

struct ShapeBody {
  eng::Vec2 anchor{0.5f, 0.5f};
  std::vector<ShapeFixture> fixtures;
};

struct ShapeFile {
  float ptmRatio = 32;                             // pixels to the metre
  std::map<std::string, ShapeBody> bodies;
  std::vector<std::string> notes;                  // what was left out, and why
};

bool parseShapeFile(const std::string& text, ShapeFile& out, std::string& why);
