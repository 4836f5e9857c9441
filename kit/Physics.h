#pragma once
// Physics helpers on Box2D, 32 pixels to the metre: bodies from a sprite's box, walls, and
// bodies from the shapes of a shape-definition file (kit/ShapeFile.h, docs/shape-file.md).
// No scene creates a world; a caller that does owns it and steps it. Each body's user data is
// the sprite it carries (nullptr for walls). Built only when Box2D was found (SNUG_HAVE_BOX2D).
#ifdef SNUG_HAVE_BOX2D
#include <string>

class b2World;
class b2Body;

namespace eng { class Node; class Sprite; }

inline constexpr float kPixelsPerMetre = 32.0f;

// A dynamic body with a box the size of the sprite made from `file` at (x, y) on `parent`.
b2Body* AddBox(b2World* world, eng::Node* parent, const std::string& file, float x, float y);
// A static box centred on (x, y), width × height pixels.
b2Body* AddWall(b2World* world, float x, float y, float width, float height);
// Loads the bodies of a shape-definition file into the shape table (later files add to it and
// replace bodies of the same name). False, logged, when the file is missing or unreadable.
bool AddGB2ShapeFile(const std::string& file);
// The sprite from `file` at (x, y) on `parent`, with a body built from the shapes named after the
// picture without its extension ("crate.png" -> "crate"); the sprite's anchor becomes the shapes'
// anchor point. Dynamic when `dynamic`, else static. nullptr (logged once) for an unknown name.
b2Body* AddBodyUsingShapes(b2World* world, eng::Node* parent, const std::string& file, float x,
                           float y, bool dynamic);
// Copies each body's position and angle onto its sprite (call after stepping the world).
void SyncSpritesWithBodies(b2World* world);
#endif
