// What each stand-in kind looks like: the shapes the painter draws for it on the canvas.
#include "engine/render/standin_looks.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace eng::standin {

namespace {

// What the name says last among the words of a table ("DishWashV_pan" is a pan, not a dish).
template <class T, size_t N>
std::optional<T> lastNamed(const Look& l, const std::pair<const char*, T> (&table)[N]) {
  // Goes through the words from the back and compares them whole, so the last word found in the
  // table decides. A longer or misspelt form of a word matches only if it has an entry of its own.
  for (auto w = l.words.rbegin(); w != l.words.rend(); ++w)
    for (const auto& [word, value] : table)
      if (*w == word) return value;
  return std::nullopt;
}

// The whole picture less its margin, the outline many looks start from. The corner radius is given
// as a share of small(), so it grows with the picture.
Shape box(const Look& l, float radiusShare) {
  float m = l.margin();
  return roundBox(m, m, l.W - m, l.H - m, l.small() * radiusShare);
}

// A soft light band over the top of a shape, as if lit from above.
void shine(Canvas& c, const Look& l, const Shape& s, float depth = 0.3f, float strength = 0.22f) {
  // The shape is shrunk first so the light stays off the dark outline. The clip box starts far
  // above the picture and ends at H × depth: with H = 100 and the default depth the light stops at
  // 30.
  c.fill(grow(s, -l.edge() * 1.5f), withAlpha(kWhite, strength),
         roundBox(0, -l.H, l.W, l.H * depth, 0));
}

// --- vessels: their outline doubles as the outline of their dirt and foam ---

enum class VesselShape { Plate, Bowl, Jug, Pan, Spoon, Cup, Round };

// Several words share a drawing: a tray is a plate, a dish is a bowl, a kettle is a jug. Spellings
// such as "palte" and "bowel" need their own rows because words are compared whole.
constexpr std::pair<const char*, VesselShape> kVesselWords[] = {
    {"plate", VesselShape::Plate}, {"palte", VesselShape::Plate}, {"plat", VesselShape::Plate},
    {"tray", VesselShape::Plate},  {"bowl", VesselShape::Bowl},   {"bowel", VesselShape::Bowl},
    {"dish", VesselShape::Bowl},   {"jug", VesselShape::Jug},     {"kettle", VesselShape::Jug},
    {"pan", VesselShape::Pan},     {"pot", VesselShape::Pan},     {"spoon", VesselShape::Spoon},
    {"cup", VesselShape::Cup},     {"mug", VesselShape::Cup},
};

// A name without a vessel word still gets a shape, the plain ellipse of Round.
VesselShape vesselShapeOf(const Look& l) {
  return lastNamed(l, kVesselWords).value_or(VesselShape::Round);
}

// Tells a named vessel from the Round fallback, which vesselShapeOf cannot do. coverOutline needs
// the difference.
bool namesAVessel(const Look& l) { return lastNamed(l, kVesselWords).has_value(); }

// A Shape left at its default holds an empty function, and calling that throws. Read inside and
// handle only when their flag is set, and set the flag wherever a case fills them.
struct VesselParts {
  Shape body, inside, handle;
  bool hasInside = false, hasHandle = false;
};

// Builds the geometry without painting. paintVessel draws it and vesselOutline turns it into the
// edge for dirt and foam, so a change here moves both together.
VesselParts vesselParts(const Look& l) {
  const float W = l.W, H = l.H, m = l.margin();
  VesselParts v;
  switch (vesselShapeOf(l)) {
    case VesselShape::Plate:
      v.body = ellipse(W / 2, H / 2, W / 2 - m, H / 2 - m);
      // The well of the plate, at 0.68 of both radii, so the rim keeps the plate's proportions: 96
      // across gives 65.
      v.inside = ellipse(W / 2, H / 2, (W / 2 - m) * 0.68f, (H / 2 - m) * 0.68f);
      v.hasInside = true;
      break;
    case VesselShape::Bowl: {
      // Rim and belly are ellipses about the same line, and only the belly's lower half is kept.
      // With H = 100 and m = 4 the line is at 30, the rim spans 4 to 56 and the belly reaches down
      // to 96.
      float rimY = H * 0.3f;
      Shape rim = ellipse(W / 2, rimY, W / 2 - m, rimY - m);
      Shape belly =
          intersect(ellipse(W / 2, rimY, W / 2 - m, H - m - rimY), roundBox(0, rimY, W, H, 0));
      v.body = unite(rim, belly);
      v.inside = ellipse(W / 2, rimY, (W / 2 - m) * 0.86f, (rimY - m) * 0.7f);
      v.hasInside = true;
      break;
    }
    case VesselShape::Jug: {
      float bodyR = W * 0.32f;
      // Belly, neck and spout overlap, so their union has no gaps: the neck goes down to 0.24 H
      // while the belly starts at 0.22 H.
      Shape belly = roundBox(m + W * 0.06f, H * 0.22f, W * 0.74f, H - m, W * 0.2f);
      Shape neck =
          polygon({{W * 0.16f, H * 0.24f}, {W * 0.66f, H * 0.24f}, {W * 0.6f, m}, {W * 0.24f, m}});
      Shape spout = polygon({{W * 0.24f, m}, {W * 0.3f, H * 0.16f}, {m, H * 0.06f}});
      v.body = unite(unite(belly, neck), spout);
      // The ring starts at 0.56 W, well behind the belly's right side at 0.74 W, so the body hides
      // its left part and a loop remains.
      v.handle =
          ring(roundBox(W * 0.56f, H * 0.26f, W - m, H * 0.72f, bodyR), std::max(3.0f, W * 0.09f));
      v.hasHandle = true;
      break;
    }
    case VesselShape::Pan: {
      // The handle runs along the longer side; a square picture counts as wide.
      bool alongX = W >= H;
      if (alongX) {
        v.body = roundBox(m, H * 0.2f, W * 0.64f, H - m, H * 0.35f);
        v.inside = roundBox(m + W * 0.04f, H * 0.2f, W * 0.6f, H * 0.42f, H * 0.1f);
        // Starts inside the body, which ends at 0.64 W, and stops one radius short of the margin,
        // so the round tip touches it: with W = 200, H = 100 and m = 4 the end is at 186 and the
        // tip at 196.
        v.handle =
            capsule({W * 0.6f, H * 0.42f}, {W - m - H * 0.1f, H * 0.32f}, std::max(2.0f, H * 0.1f));
      } else {
        v.body = roundBox(m, m, W - m, H * 0.64f, W * 0.35f);
        v.inside = roundBox(m + W * 0.06f, m + W * 0.06f, W - m - W * 0.06f, H * 0.3f, W * 0.1f);
        v.handle =
            capsule({W * 0.5f, H * 0.6f}, {W * 0.5f, H - m - W * 0.1f}, std::max(2.0f, W * 0.1f));
      }
      v.hasInside = v.hasHandle = true;
      break;
    }
    case VesselShape::Spoon: {
      // The bowl of the spoon takes two fifths of the long side. The handle starts a little before
      // the bowl ends, so the two join.
      if (l.tall()) {
        float r = W / 2 - m;
        v.body = ellipse(W / 2, m + H * 0.2f, r, H * 0.2f);
        v.inside = ellipse(W / 2, m + H * 0.2f, r * 0.7f, H * 0.14f);
        v.handle =
            capsule({W / 2, H * 0.36f}, {W / 2, H - m - W * 0.14f}, std::max(1.5f, W * 0.14f));
      } else {
        float r = H / 2 - m;
        v.body = ellipse(m + W * 0.24f, H / 2, W * 0.24f, r);
        v.inside = ellipse(m + W * 0.24f, H / 2, W * 0.17f, r * 0.7f);
        v.handle =
            capsule({W * 0.44f, H / 2}, {W - m - H * 0.12f, H * 0.5f}, std::max(1.5f, H * 0.12f));
      }
      v.hasInside = v.hasHandle = true;
      break;
    }
    case VesselShape::Cup:
      // Seen from the side, so there is no inside. The handle's ring begins at 0.55 W, behind the
      // body that ends at 0.72 W.
      v.body = roundBox(m, m + H * 0.05f, W * 0.72f, H - m, W * 0.18f);
      v.handle = ring(roundBox(W * 0.55f, H * 0.25f, W - m, H * 0.7f, W * 0.2f),
                      std::max(2.5f, W * 0.08f));
      v.hasHandle = true;
      break;
    case VesselShape::Round:
      v.body = ellipse(W / 2, H / 2, W / 2 - l.margin(), H / 2 - l.margin());
      break;
  }
  return v;
}

Shape vesselOutline(const Look& l) {
  VesselParts v = vesselParts(l);
  // Growing by 0 leaves the handle as it is. The inside is left out because it adds nothing to the
  // outline, and the handle is touched only when it exists.
  return v.hasHandle ? unite(v.body, grow(v.handle, 0)) : v.body;
}

void paintVessel(Canvas& c, const Look& l) {
  VesselParts v = vesselParts(l);
  const float e = l.edge();
  // The handle goes first so the body covers the place where they meet.
  if (v.hasHandle) c.outlined(v.handle, shade(l.colour, 0.85f), e);
  c.outlined(v.body, l.colour, e);
  if (v.hasInside) c.fill(v.inside, shade(l.colour, 0.88f));
  // Anchors the caption in the vessel's body instead of a corner of the picture, which may be
  // empty. l is const here, so this works only while captionAt is a mutable field.
  l.captionAt = {std::max(v.body.x0, 0.0f) + (v.body.x1 - v.body.x0) * 0.16f,
                 std::max(v.body.y0, 0.0f) + (v.body.y1 - v.body.y0) * 0.2f};
  // A shine along the upper left of the body.
  c.fill(intersect(grow(v.body, -e * 2.5f),
                   ellipse(l.W * 0.32f, l.H * 0.28f, l.W * 0.2f, l.H * 0.14f)),
         withAlpha(kWhite, 0.35f));
}

// --- backgrounds and furniture ---

void paintBackground(Canvas& c, const Look& l) {
  // The floor begins low on the wall, or high up where the floor is the chore ("kind:floor").
  const float floorY = l.H * (l.has("floor") ? 0.39f : 0.76f);
  // Covers every pixel, the floor's too, so it must come first. With H = 1000 the wall ends at
  // 760, or at 390 for a floor picture, and the colour is plain from 40% of that height on.
  c.gradient(0, floorY * 0.4f, shade(l.colour, 1.08f), l.colour);  // lighter under the ceiling
  // Wallpaper stripes, then the floor with its skirting board.
  for (float x = 24; x < l.W; x += 96)
    c.fill(roundBox(x, 0, x + 28, floorY, 0), withAlpha(shade(l.colour, 1.2f), 0.35f));
  c.fill(roundBox(0, floorY, l.W, l.H, 0), shade(l.colour, 0.84f));
  for (float x = 0; x < l.W; x += 128)
    c.fill(roundBox(x, floorY, x + 2, l.H, 0), withAlpha(shade(l.colour, 0.7f), 0.5f));
  // Painted last because it straddles the line between wall and floor, from 6 pixels above to 3
  // below, and hides the ends of stripes and floor lines.
  c.fill(roundBox(0, floorY - 6, l.W, floorY + 3, 0), shade(l.colour, 0.66f));
}

enum class FurnitureLook { Window, Table, Tub, Toilet, Door, Stove, Cabinet };

// A mirror is drawn as a window, and tub, basin and sink share one drawing. Cabinet has no word:
// it is what remains when nothing here matches.
constexpr std::pair<const char*, FurnitureLook> kFurnitureWords[] = {
    {"window", FurnitureLook::Window}, {"mirror", FurnitureLook::Window},
    {"table", FurnitureLook::Table},   {"counter", FurnitureLook::Table},
    {"desk", FurnitureLook::Table},    {"tub", FurnitureLook::Tub},
    {"basin", FurnitureLook::Tub},     {"sink", FurnitureLook::Tub},
    {"toilet", FurnitureLook::Toilet}, {"toilate", FurnitureLook::Toilet},
    {"door", FurnitureLook::Door},     {"stove", FurnitureLook::Stove},
};

void paintFurniture(Canvas& c, const Look& l) {
  const float W = l.W, H = l.H, m = l.margin(), e = l.edge();
  const Paint col = l.colour;
  // Each look below paints itself and returns; what gets past all of them is drawn as the cabinet.
  // A new look therefore needs its own return.
  const FurnitureLook look = lastNamed(l, kFurnitureWords).value_or(FurnitureLook::Cabinet);
  if (look == FurnitureLook::Window) {
    Shape frame = box(l, 0.06f);
    c.outlined(frame, col, e);
    // The frame is at least 6 pixels thick, so small windows keep one; at small() = 200 it is 18.
    float in = std::max(6.0f, l.small() * 0.09f);
    Paint sky{0.74f, 0.88f, 1.0f, 1};
    Shape pane = roundBox(m + in, m + in, W - m - in, H - m - in, l.small() * 0.03f);
    c.fill(pane, sky);
    // The bars are laid over the sky in the frame's colour and scale with its thickness.
    c.fill(capsule({W / 2, m + in}, {W / 2, H - m - in}, in * 0.4f), col);
    c.fill(capsule({m + in, H / 2}, {W - m - in, H / 2}, in * 0.4f), col);
    // A slanted streak of light, clipped to the pane so it never crosses the frame. It lies over
    // the bars as well.
    c.fill(polygon({{W * 0.2f, H * 0.75f},
                    {W * 0.3f, H * 0.75f},
                    {W * 0.45f, H * 0.2f},
                    {W * 0.35f, H * 0.2f}}),
           withAlpha(kWhite, 0.5f), pane);
    return;
  }
  if (look == FurnitureLook::Table) {  // the top fills most of the box: dirt lies on it
    float topY = H * 0.86f;
    // The legs come before the top, whose outline then covers their upper ends.
    for (float x : {W * 0.06f, W * 0.9f})
      c.outlined(roundBox(x, topY, x + W * 0.04f, H - m, 2), shade(col, 0.75f), e);
    c.outlined(roundBox(m, m, W - m, topY, l.small() * 0.08f), col, e);
    // A darker strip along the lower edge of the top, kept one outline width inside it.
    c.fill(roundBox(m + e, topY - H * 0.07f, W - m - e, topY - e, 0), shade(col, 0.82f));
    return;
  }
  if (look == FurnitureLook::Tub) {
    float rimY = H * 0.28f;
    // The tub starts at half the rim's height, so the rim painted next overlaps it and hides its
    // upper corners.
    c.outlined(roundBox(m, rimY * 0.5f, W - m, H - m, std::min(W, H) * 0.3f), col, e);
    c.outlined(roundBox(m, m, W - m, rimY, rimY * 0.5f), shade(col, 1.06f), e);
    c.fill(roundBox(m + W * 0.08f, m + rimY * 0.25f, W - m - W * 0.08f, rimY * 0.8f, rimY * 0.3f),
           shade(col, 0.86f));
    return;
  }
  if (look == FurnitureLook::Toilet) {
    // Painted from back to front: tank, foot, then the seat over both. The foot begins at 0.36 H,
    // above the tank's lower edge at 0.38 H, so they join.
    c.outlined(roundBox(W * 0.14f, m, W * 0.86f, H * 0.38f, W * 0.08f), col, e);  // tank
    c.outlined(roundBox(W * 0.3f, H * 0.36f, W * 0.7f, H - m, W * 0.1f), shade(col, 0.95f), e);
    c.outlined(ellipse(W / 2, H * 0.52f, W / 2 - m, H * 0.14f), col, e);  // seat
    c.fill(ellipse(W / 2, H * 0.52f, W * 0.32f, H * 0.08f), shade(col, 0.8f));
    return;
  }
  if (look == FurnitureLook::Door) {
    c.outlined(box(l, 0.04f), col, e);
    // Two panels of 0.35 H each, from 0.1 to 0.45 and from 0.55 to 0.9 of the height.
    for (float y0 : {0.1f, 0.55f})
      c.fill(ring(roundBox(W * 0.16f, H * y0, W * 0.84f, H * (y0 + 0.35f), 4), 3),
             shade(col, 0.8f));
    c.fill(circle(W * 0.8f, H * 0.5f, std::max(3.0f, W * 0.04f)), shade(col, 0.5f));
    return;
  }
  if (look == FurnitureLook::Stove) {
    c.outlined(box(l, 0.08f), col, e);
    // Limited in both directions so the four rings stay apart: the columns are 0.4 W from each
    // other and a ring is at most 0.26 W wide, the rows 0.3 H with at most 0.28 H.
    float r = std::min(W * 0.13f, H * 0.14f);
    for (float x : {0.3f, 0.7f})
      for (float y : {0.25f, 0.55f})
        c.fill(ring(circle(W * x, H * y, r), r * 0.35f), shade(col, 0.4f));
    for (float x : {0.2f, 0.4f, 0.6f, 0.8f})
      c.fill(circle(W * x, H * 0.85f, r * 0.3f), shade(col, 1.5f));
    return;
  }
  // Shelves, stands and anything else: a rounded cabinet with two panels.
  c.outlined(box(l, 0.1f), col, e);
  // Panels need room. In a smaller box they would merge into the outline, so thin shelf lines are
  // drawn instead, never closer than 6 pixels.
  if (H > 60 && W > 60) {
    for (float y0 : {0.18f, 0.56f})
      c.fill(
          ring(roundBox(W * 0.12f, H * y0, W * 0.88f, H * (y0 + 0.28f), l.small() * 0.05f), 2.5f),
          withAlpha(shade(col, 0.75f), 0.8f));
  } else {
    for (float y = H * 0.35f; y < H - m; y += std::max(6.0f, H * 0.3f))
      c.fill(roundBox(m + e, y, W - m - e, y + 1.5f, 0), withAlpha(shade(col, 0.75f), 0.7f));
  }
  shine(c, l, box(l, 0.1f));
}

// --- tools ---

enum class ToolLook { Sponge, Brush, Towel, Mop, Shower, Bottle, Pipe, Can, Handle };

constexpr std::pair<const char*, ToolLook> kToolWords[] = {
    {"sponge", ToolLook::Sponge}, {"spange", ToolLook::Sponge}, {"brush", ToolLook::Brush},
    {"towel", ToolLook::Towel},   {"cloth", ToolLook::Towel},   {"duster", ToolLook::Towel},
    {"mop", ToolLook::Mop},       {"wiper", ToolLook::Mop},     {"broom", ToolLook::Mop},
    {"shower", ToolLook::Shower}, {"bottle", ToolLook::Bottle}, {"shampoo", ToolLook::Bottle},
    {"spray", ToolLook::Bottle},  {"spary", ToolLook::Bottle},  {"gel", ToolLook::Bottle},
    {"pipe", ToolLook::Pipe},     {"hose", ToolLook::Pipe},     {"can", ToolLook::Can},
    {"bucket", ToolLook::Can},
};

void paintTool(Canvas& c, const Look& l) {
  const float W = l.W, H = l.H, m = l.margin(), e = l.edge();
  const Paint col = l.colour;
  const Paint wood = shade(col, 0.62f);
  // Handle has no word in the table; it is the fallback, drawn at the end of the function. As with
  // furniture, each named look returns after painting.
  const ToolLook look = lastNamed(l, kToolWords).value_or(ToolLook::Handle);
  if (look == ToolLook::Sponge) {
    Shape body = roundBox(m, H * 0.15f, W - m, H - m, l.small() * 0.22f);
    c.outlined(body, col, e);
    // Clipped to the body, so the band follows the rounded upper corners. It also covers the
    // outline there.
    c.fill(roundBox(m, H * 0.15f, W - m, H * 0.35f, l.small() * 0.12f), shade(col, 0.7f), body);
    // Seeded with the name, so two sponges differ while one keeps its pores. The numbers are used
    // in sequence: one draw more or less changes everything drawn after it.
    Dice d(l.name);
    // The number of pores follows the area: 100 × 60 gives 24 + 4 = 28.
    for (int i = 0; i < int(W * H / 250) + 4; ++i)
      c.fill(ellipse(d.between(m, W - m), d.between(H * 0.4f, H - m), d.between(1.5f, 3.5f),
                     d.between(1, 2.5f)),
             withAlpha(shade(col, 0.72f), 0.9f), grow(body, -e));
    if (l.hasAny("fome", "foam")) {
      for (int i = 0; i < 9; ++i) {
        // The radius is drawn first because the ranges for x and y depend on it. Sideways a bubble
        // stays within the margins; at the top it may pass them by 0.4 of its radius.
        float r = d.between(0.07f, 0.14f) * l.small();
        float x = d.between(m + r, W - m - r), y = d.between(m + r * 0.6f, H * 0.45f);
        c.outlined(circle(x, y, r), {0.97f, 0.98f, 1, 1}, 1.2f);
      }
    }
    return;
  }
  if (look == ToolLook::Brush) {
    // A name that says "brush" twice means the head alone: it gets the wooden block even in a box
    // that isn't wide.
    bool headOnly = std::count(l.words.begin(), l.words.end(), "brush") > 1;
    if (headOnly || l.wide()) {  // a scrubbing brush: a wooden block over its bristles
      float split = H * 0.52f;
      // The bristles start 2 pixels above the split so the block, painted over them, leaves no
      // gap. Spacing and thickness have lower limits that keep narrow brushes from becoming one
      // solid patch.
      for (float x = m + W * 0.06f; x < W - m - W * 0.05f; x += std::max(3.0f, W * 0.045f))
        c.fill(roundBox(x, split - 2, x + std::max(1.5f, W * 0.022f), H - m, 1), shade(col, 1.25f));
      c.outlined(roundBox(m, m + H * 0.08f, W - m, split, l.small() * 0.2f), headOnly ? wood : col,
                 e);
      return;
    }
    // A long brush: the handle from the top, the bristles at the bottom.
    float split = H * 0.62f;
    c.outlined(capsule({W / 2, m + W * 0.1f}, {W / 2, split}, std::max(2.5f, W * 0.1f)), col, e);
    // Spans from 0.04 H above the split to 0.08 H below it. Painted last, it covers both the end
    // of the handle and the roots of the bristles.
    Shape head = roundBox(W * 0.16f, split - H * 0.04f, W * 0.84f, split + H * 0.08f, 4);
    for (float x = W * 0.2f; x < W * 0.8f; x += std::max(3.0f, W * 0.06f))
      c.fill(roundBox(x, split, x + std::max(1.5f, W * 0.03f), H - m, 1), shade(col, 1.45f));
    c.outlined(head, shade(col, 0.8f), e);
    return;
  }
  if (look == ToolLook::Towel) {
    Shape cloth = box(l, 0.1f);
    c.outlined(cloth, col, e);
    // Two stripes near each end, clipped to the cloth so they stop at its rounded sides.
    for (float y : {0.2f, 0.3f, 0.7f, 0.8f})
      c.fill(roundBox(m, H * y, W - m, H * y + std::max(2.0f, H * 0.05f), 0),
             withAlpha(kWhite, 0.7f), cloth);
    // A darker triangle in the upper right, like a fold; the clip rounds its corner with the
    // cloth's.
    c.fill(polygon({{W * 0.55f, m}, {W - m, m}, {W - m, H * 0.45f}}),
           withAlpha(shade(col, 0.7f), 0.6f), cloth);
    return;
  }
  if (look == ToolLook::Mop) {
    float split = H * 0.62f;
    c.outlined(capsule({W / 2, m + 4}, {W / 2, split}, std::max(2.5f, W * 0.06f)), shade(col, 0.7f),
               e);
    // The table files a wiper under Mop, but it is drawn differently: separate strips hang almost
    // straight from a bar instead of a fringe that spreads.
    if (l.has("wiper")) {
      c.outlined(roundBox(W * 0.12f, split, W * 0.88f, split + H * 0.12f, 4), col, e);
      for (float x = W * 0.16f; x < W * 0.84f; x += std::max(4.0f, W * 0.08f))
        c.outlined(
            capsule({x, split + H * 0.12f}, {x + W * 0.01f, H - m - 3}, std::max(2.0f, W * 0.03f)),
            shade(col, 1.3f), 1.5f);
    } else {
      c.outlined(polygon({{W * 0.3f, split}, {W * 0.7f, split}, {W - m, H - m}, {m, H - m}}), col,
                 e);
      // Strands fan out because their upper ends lie at 0.4 of the lower ends' distance from the
      // middle. With W = 100 a strand ending at x = 14 starts at 50 - 36 × 0.4 = 35.6.
      for (float x = W * 0.14f; x < W * 0.86f; x += std::max(4.0f, W * 0.07f))
        c.fill(capsule({W / 2 + (x - W / 2) * 0.4f, split + 4}, {x, H - m - 2}, 1),
               shade(col, 0.75f));
    }
    return;
  }
  if (look == ToolLook::Shower) {
    // Only a clearly tall box holds the shower upright, with its head at the top: 100 × 200 does,
    // 100 × 150 does not. Otherwise the head is on the left and the handle runs right, slightly
    // downwards.
    bool upright = H > W * 1.8f;
    float r = upright ? W * 0.42f : H * 0.42f;
    Vec2 head = upright ? Vec2(W / 2, m + r) : Vec2(m + r, H / 2);
    Vec2 end = upright ? Vec2(W / 2, H - m - W * 0.12f) : Vec2(W - m - H * 0.14f, H * 0.6f);
    c.outlined(capsule(head, end, std::max(2.5f, (upright ? W : H) * 0.12f)), shade(col, 0.8f), e);
    c.outlined(circle(head.x, head.y, r), col, e);
    c.fill(circle(head.x, head.y, r * 0.72f), shade(col, 0.8f));
    // Seven holes evenly round a circle at 0.45 of the head's radius; the eighth, in the middle,
    // follows the loop.
    for (int i = 0; i < 7; ++i) {
      float a = i * 6.2831853f / 7;
      c.fill(circle(head.x + std::cos(a) * r * 0.45f, head.y + std::sin(a) * r * 0.45f,
                    std::max(1.0f, r * 0.08f)),
             shade(col, 0.45f));
    }
    c.fill(circle(head.x, head.y, std::max(1.0f, r * 0.08f)), shade(col, 0.45f));
    return;
  }
  if (look == ToolLook::Bottle) {
    Shape body = roundBox(W * 0.12f, H * 0.3f, W * 0.88f, H - m, W * 0.22f);
    Shape neck = roundBox(W * 0.34f, H * 0.12f, W * 0.66f, H * 0.36f, W * 0.08f);
    Shape cap = roundBox(W * 0.3f, m, W * 0.7f, H * 0.16f, W * 0.06f);
    // Cap, neck and body overlap and are painted downwards, so each one's outline closes over the
    // lower end of the one before.
    c.outlined(cap, shade(col, 0.6f), e);
    c.outlined(neck, col, e);
    c.outlined(body, col, e);
    // The label, clipped one outline width inside the body so the dark edge stays whole.
    c.fill(roundBox(W * 0.12f, H * 0.5f, W * 0.88f, H * 0.75f, 0), withAlpha(kWhite, 0.75f),
           grow(body, -e));
    shine(c, l, body, 0.9f, 0.12f);
    return;
  }
  if (look == ToolLook::Pipe) {
    float r = H * 0.3f;
    Shape tube = capsule({m + r, H / 2}, {W - m - r, H / 2}, r);
    c.outlined(tube, col, e);
    // The ribs begin at 2.5 r, clear of the collar that ends at 1.6 r, and the clip keeps them
    // within the tube.
    for (float x = m + r * 2.5f; x < W - m - r; x += std::max(6.0f, r * 0.9f))
      c.fill(roundBox(x, H / 2 - r, x + 2, H / 2 + r, 0), withAlpha(shade(col, 0.7f), 0.7f), tube);
    c.outlined(roundBox(m, H / 2 - r * 1.25f, m + r * 1.6f, H / 2 + r * 1.25f, r * 0.4f),
               shade(col, 0.7f), e);
    return;
  }
  if (look == ToolLook::Can) {
    Shape body = roundBox(m, H * 0.12f, W - m, H - m, W * 0.12f);
    c.outlined(body, col, e);
    c.fill(roundBox(m, H * 0.38f, W - m, H * 0.72f, 0), withAlpha(kWhite, 0.8f), grow(body, -e));
    // Painted after body and label so the lid's near edge lies over the can's straight top.
    c.outlined(ellipse(W / 2, H * 0.13f, W / 2 - m, H * 0.08f), shade(col, 1.2f), e);
    if (l.has("bucket"))
      c.fill(ring(ellipse(W / 2, H * 0.13f, W * 0.42f, H * 0.2f), 2.5f), shade(col, 0.5f),
             roundBox(0, 0, W, H * 0.13f, 0));
    return;
  }
  // Any other tool: a handle with a grip.
  bool alongY = l.tall();
  float r = (alongY ? W : H) * 0.3f;
  Vec2 a = alongY ? Vec2(W / 2, m + r) : Vec2(m + r, H / 2);
  Vec2 b = alongY ? Vec2(W / 2, H - m - r) : Vec2(W - m - r, H / 2);
  c.outlined(capsule(a, b, r), col, e);
  // The grip covers the handle from 55% of its length to the end and is 5% thicker, so none of the
  // handle's colour shows beside it.
  Vec2 g0 = a + (b - a) * 0.55f, g1 = b;
  c.outlined(capsule(g0, g1, r * 1.05f), shade(col, 0.7f), e);
}

// --- hands ---

void paintHand(Canvas& c, const Look& l) {
  const float W = l.W, H = l.H, m = l.margin(), e = l.edge();
  const Paint skin = l.colour;
  // The pose comes from the name first and the proportions second: a hint hand points even in a
  // wide box.
  if (l.hasAny("indication", "hint", "point")) {
    // A pointing hand: the index finger reaches to the upper left, where the hint points.
    float fw = std::max(3.0f, W * 0.13f);
    Shape palm = roundBox(W * 0.3f, H * 0.4f, W - m, H - m, W * 0.2f);
    Shape index = capsule({m + fw, m + fw + H * 0.12f}, {W * 0.5f, H * 0.5f}, fw);
    Shape thumb = capsule({W * 0.42f, H * 0.78f}, {W * 0.2f, H * 0.62f}, fw * 0.9f);
    // The parts are united before they are painted, so one outline runs round the whole hand and
    // no lines cross it where the parts meet.
    Shape hand = unite(unite(palm, index), thumb);
    c.outlined(hand, skin, e);
    for (float y : {0.5f, 0.64f, 0.78f})  // the folded fingers
      c.fill(capsule({W * 0.52f, H * y}, {W * 0.86f, H * y}, 1.2f), shade(skin, 0.7f));
    c.fill(capsule({m + fw, m + fw + H * 0.12f}, {m + fw * 1.6f, m + fw * 0.8f + H * 0.16f},
                   fw * 0.45f),
           withAlpha(kWhite, 0.5f));  // the nail
    return;
  }
  if (l.W > l.H * 1.5f) {  // a hand gripping across: the palm band, knuckles on top, the thumb
    Shape grip = roundBox(W * 0.12f, H * 0.3f, W - m, H - m, H * 0.3f);
    // The knuckles sit at 0.36, 0.53, 0.70 and 0.87 of the width. The three lines drawn later, at
    // 0.445, 0.615 and 0.785, fall midway between them.
    for (int i = 0; i < 4; ++i)
      grip =
          unite(grip, circle(W * (0.36f + 0.17f * i), H * 0.36f, std::min(H * 0.26f, W * 0.09f)));
    grip = unite(grip, capsule({m + H * 0.2f, H * 0.62f}, {W * 0.3f, H * 0.4f}, H * 0.2f));
    c.outlined(grip, skin, e);
    l.captionAt = {W * 0.3f, H * 0.5f};
    for (int i = 0; i < 3; ++i) {
      float x = W * (0.445f + 0.17f * i);
      c.fill(capsule({x, H * 0.3f}, {x, H * 0.62f}, 1.2f), shade(skin, 0.72f));
    }
    return;
  }
  // An open hand, fingers up; a tall box holds the forearm below it.
  float handTop = m, handBottom = l.tall() && H > W * 1.6f ? W * 1.2f : H - m;
  // The forearm goes behind the hand and reaches 0.3 W up into it. In a 100 × 200 box the hand
  // ends at 120 and the arm starts at 90.
  if (handBottom < H - m)
    c.outlined(roundBox(W * 0.22f, handBottom - W * 0.3f, W * 0.78f, H - m, W * 0.25f),
               shade(skin, 0.92f), e);
  float hh = handBottom - handTop;
  Shape palm = roundBox(W * 0.16f, handTop + hh * 0.38f, W * 0.84f, handBottom, W * 0.22f);
  Shape hand = palm;
  float fw = std::max(2.5f, W * 0.075f);
  // For each finger its place across the width and the height of its tip, as shares of W and of
  // the hand's height. The second finger reaches highest. All of them end at half the height,
  // inside the palm that starts at 0.38.
  const float fingers[4][2] = {{0.26f, 0.12f}, {0.42f, 0.02f}, {0.58f, 0.04f}, {0.74f, 0.14f}};
  for (const auto& f : fingers)
    hand = unite(
        hand, capsule({W * f[0], handTop + hh * f[1] + fw}, {W * f[0], handTop + hh * 0.5f}, fw));
  hand = unite(
      hand, capsule({W * 0.14f, handTop + hh * 0.5f}, {W * 0.3f, handTop + hh * 0.8f}, fw * 1.1f));
  c.outlined(hand, skin, e);
  c.fill(capsule({W * 0.34f, handTop + hh * 0.62f}, {W * 0.7f, handTop + hh * 0.58f}, 1.2f),
         shade(skin, 0.75f));
  // On the lower palm, below the palm line and clear of the fingers, so the caption stays on the
  // skin.
  l.captionAt = {W * 0.22f, handTop + hh * 0.7f};
}

// --- creatures and small things ---

Shape fishBody(const Look& l) {
  // Reaches from 0.04 to 0.8 of the width and leaves the right side for the tail. paintShadow uses
  // it too, so a fish and its shadow keep the same outline.
  return ellipse(l.W * 0.42f, l.H / 2, l.W * 0.38f, l.H / 2 - l.margin());
}

Shape fishTail(const Look& l) {
  const float W = l.W, H = l.H, m = l.margin();
  // The tip lies at 0.66 W, inside the body, so tail and body join without a gap.
  return polygon({{W * 0.66f, H / 2}, {W - m, m + H * 0.08f}, {W - m, H - m - H * 0.08f}});
}

void paintFish(Canvas& c, const Look& l) {
  const float W = l.W, H = l.H, m = l.margin(), e = l.edge();
  Shape body = fishBody(l), tail = fishTail(l);
  Shape fin = polygon({{W * 0.3f, H * 0.18f}, {W * 0.5f, m}, {W * 0.56f, H * 0.2f}});
  // Tail and fin come first, so the body covers their inner ends.
  c.outlined(unite(tail, fin), shade(l.colour, 0.8f), e);
  c.outlined(body, l.colour, e);
  for (float x : {0.4f, 0.55f})
    c.fill(roundBox(W * x, 0, W * x + W * 0.05f, H, 0), withAlpha(kWhite, 0.45f), grow(body, -e));
  float r = std::max(2.0f, H * 0.1f);
  // Eye and mouth are on the left, opposite the tail, so the fish faces left. The pupil sits
  // slightly forward of the white.
  c.fill(circle(W * 0.2f, H * 0.42f, r), kWhite);
  c.fill(circle(W * 0.19f, H * 0.42f, r * 0.55f), kInk);
  c.fill(capsule({W * 0.07f, H * 0.6f}, {W * 0.14f, H * 0.62f}, 1.2f), shade(l.colour, 0.5f));
}

void paintDecoration(Canvas& c, const Look& l) {
  const float W = l.W, H = l.H, m = l.margin(), e = l.edge();
  const Paint col = l.colour;
  // The ribbon must stand out from the box: a pale colour, with channels adding up to more than
  // 2.2, gets a darker ribbon and any other a lighter one. White (3.0) turns grey; a red of 0.9,
  // 0.2, 0.2 (1.3) is mixed 60% towards white.
  const Paint ribbon = shade(col, l.colour.r + l.colour.g + l.colour.b > 2.2f ? 0.55f : 1.6f);
  // Long boxes hold a gift or a tree; others one of four, by name.
  const unsigned pick = l.W > l.H * 1.6f ? 0 : l.H > l.W * 1.8f ? 3 : nameHash(l.name) % 4;
  switch (pick) {
    case 0: {  // a gift box with a bow
      c.outlined(roundBox(m + W * 0.04f, H * 0.34f, W - m - W * 0.04f, H - m, l.small() * 0.06f),
                 col, e);
      c.outlined(roundBox(m, H * 0.22f, W - m, H * 0.38f, l.small() * 0.05f), shade(col, 0.9f), e);
      // Drawn after box and lid so the ribbon runs unbroken across both.
      c.fill(roundBox(W * 0.44f, H * 0.22f, W * 0.56f, H - m - e, 0), ribbon);
      for (float x : {0.34f, 0.66f})
        c.outlined(ellipse(W * x, H * 0.14f, W * 0.15f, H * 0.09f), ribbon, 1.5f);
      break;
    }
    case 1: {  // a round bauble on its cap
      // Leaves room for the cap: ball and cap together take 2.3 r, which at 0.42 of the usable
      // height is about 0.97 of it.
      float r = std::min(W / 2 - m, (H - m) * 0.42f);
      c.outlined(roundBox(W / 2 - r * 0.25f, H - m - 2 * r - r * 0.3f, W / 2 + r * 0.25f,
                          H - m - 2 * r + r * 0.1f, 2),
                 shade(col, 0.6f), e);
      Shape ball = circle(W / 2, H - m - r, r);
      c.outlined(ball, col, e);
      c.fill(roundBox(0, H - m - r * 1.15f, W, H - m - r * 0.85f, 0), withAlpha(ribbon, 0.8f),
             grow(ball, -e));
      c.fill(ellipse(W / 2 - r * 0.4f, H - m - r * 1.4f, r * 0.22f, r * 0.14f),
             withAlpha(kWhite, 0.6f));
      break;
    }
    case 2: {  // a star
      float cx = W / 2, cy = H * 0.54f, R = std::min(W / 2, H / 2) - m, rIn = R * 0.45f;
      Vec2 p[10];
      for (int i = 0; i < 10; ++i) {
        // The first point is straight up, since y runs down. Even points lie on the outer radius
        // and odd ones on the inner.
        float a = -1.5707963f + i * 3.14159265f / 5;
        float rr = i % 2 ? rIn : R;
        p[i] = {cx + std::cos(a) * rr, cy + std::sin(a) * rr};
      }
      // polygon() handles convex outlines only, so the star is a pentagon of the inner points plus
      // one triangle for each tip, made of the tip and its two neighbours.
      Shape star = polygon({p[1], p[3], p[5], p[7], p[9]});
      for (int i = 0; i < 10; i += 2)
        star = unite(star, polygon({p[(i + 9) % 10], p[i], p[i + 1]}));
      c.outlined(star, col, e);
      break;
    }
    default: {  // a little fir tree
      Paint trunk{0.45f, 0.3f, 0.18f, 1};
      c.outlined(roundBox(W * 0.42f, H * 0.78f, W * 0.58f, H - m, 2), trunk, e);
      // Three tiers from the top down, each wider and painted over the base of the one above. The
      // last ends at 0.78 H, where the trunk begins.
      for (int i = 0; i < 3; ++i) {
        float top = m + H * 0.24f * i, bottom = H * (0.42f + 0.18f * i),
              half = W * (0.24f + 0.12f * i);
        c.outlined(polygon({{W / 2, top}, {W / 2 + half, bottom}, {W / 2 - half, bottom}}), col, e);
      }
      break;
    }
  }
}

void paintShadow(Canvas& c, const Look& l) {
  if (l.has("fish")) {  // where a fish will swim: its outline, dark and see-through
    // Built from the shapes paintFish uses, without the fin. One united fill keeps the overlap of
    // body and tail from showing darker.
    c.fill(unite(fishBody(l), fishTail(l)), l.colour);
    return;
  }
  const int steps = 6;
  for (int i = 0; i < steps; ++i) {
    float k = 1 - 0.12f * i;
    // Six ellipses shrinking from full size to 0.4 of it build up towards the middle. With alpha
    // 0.6 each layer has 0.16: the rim shows 0.16 and the centre 1 - 0.84^6, about 0.65.
    c.fill(ellipse(l.W / 2, l.H / 2, (l.W / 2 - 1) * k, (l.H / 2 - 1) * k),
           withAlpha(l.colour, l.colour.a / steps * 1.6f));
  }
}

// What dirt and foam lie inside: the vessel they belong to, or else their whole box (its size and
// clear regions were chosen to cover what the tool must meet).
Shape coverOutline(const Look& l) {
  // The vessel's outline is rebuilt at this picture's own size, so the stains line up with their
  // vessel when both pictures name the same shape and have the same size.
  if (namesAVessel(l)) return vesselOutline(l);
  return roundBox(0, 0, l.W, l.H, std::min(6.0f, l.small() * 0.05f));
}

void paintDirt(Canvas& c, const Look& l) {
  const float W = l.W, H = l.H;
  Shape cover = coverOutline(l);
  // Film, stains, specks and smears all scale with the row's alpha, so a fainter row gives fainter
  // dirt throughout.
  const float a = l.colour.a;
  c.fill(cover, withAlpha(l.colour, a * 0.4f));  // a film, so all of it reads as dirty
  Dice d(l.name);
  // One stain for each 9000 square pixels, but at least 5 and at most 50: a 300 × 300 picture gets
  // 10.
  int stains = std::clamp(int(W * H / 9000), 5, 50);
  for (int i = 0; i < stains; ++i) {
    float r = d.between(0.03f, 0.09f) * l.small() + 3;
    // Centres may fall anywhere in the box, even outside a round vessel; the clip on every fill is
    // what keeps the dirt on the object.
    float x = d.between(0, W), y = d.between(0, H);
    Paint tone = withAlpha(shade(l.colour, d.between(0.6f, 1.0f)),
                           std::min(1.0f, a * d.between(0.7f, 1.2f)));
    // Three overlapping ellipses in one tone make an irregular blotch. As the tone is translucent,
    // their overlaps come out denser.
    for (int k = 0; k < 3; ++k)
      c.fill(ellipse(x + d.between(-r, r) * 0.8f, y + d.between(-r, r) * 0.5f,
                     r * d.between(0.4f, 0.9f), r * d.between(0.3f, 0.6f)),
             tone, cover);
  }
  // 300 × 300 gives 36 specks. The upper limit bounds the work on large pictures.
  int specks = std::clamp(int(W * H / 2500), 8, 250);
  for (int i = 0; i < specks; ++i)
    c.fill(circle(d.between(0, W), d.between(0, H), d.between(0.8f, 2.4f)),
           withAlpha(shade(l.colour, 0.5f), std::min(1.0f, a * 1.4f)), cover);
  for (int i = 0; i < std::max(2, stains / 5); ++i) {  // smears
    Vec2 p{d.between(0, W), d.between(0, H)};
    // The offset is up to a quarter of W sideways but only 0.06 of H up or down, so smears run
    // mostly across.
    Vec2 q = p + Vec2(d.between(-0.25f, 0.25f) * W, d.between(-0.06f, 0.06f) * H);
    c.fill(capsule(p, q, d.between(0.015f, 0.035f) * l.small() + 1),
           withAlpha(shade(l.colour, 0.75f), a * 0.6f), cover);
  }
}

void paintFoam(Canvas& c, const Look& l) {
  Shape cover = coverOutline(l);
  const float a = l.colour.a;
  // A thinner film than dirt gets, 0.3 of the row's alpha, so the bubbles stand out from it.
  c.fill(cover, withAlpha(l.colour, a * 0.3f));
  Dice d(l.name);
  // One bubble for each 1800 square pixels, from 8 to 160: 300 × 300 gives 50.
  int bubbles = std::clamp(int(l.W * l.H / 1800), 8, 160);
  for (int i = 0; i < bubbles; ++i) {
    float r = d.between(0.035f, 0.1f) * l.small() + 1.5f;
    float x = d.between(0, l.W), y = d.between(0, l.H);
    Shape b = circle(x, y, r);
    c.fill(b, withAlpha(l.colour, a * 0.85f), cover);
    // Each bubble is finished, with its rim and then its glint at the upper left, before the next
    // one starts, so later bubbles overlap earlier ones as whole discs.
    c.fill(ring(b, std::max(1.0f, r * 0.16f)), withAlpha(shade(l.colour, 0.8f), a), cover);
    c.fill(circle(x - r * 0.35f, y - r * 0.35f, r * 0.22f), withAlpha(kWhite, a), cover);
  }
}

void paintWater(Canvas& c, const Look& l) {
  const float W = l.W, H = l.H, m = l.margin();
  const Paint col = l.colour;
  // Both sides must be small for a splash; a long thin strip still gets the wavy surface.
  if (W <= 120 && H <= 120) {  // a splash of water
    c.outlined(circle(W / 2, H / 2, l.small() / 2 - m), col, 1.5f);
    c.fill(ellipse(W * 0.38f, H * 0.36f, W * 0.12f, H * 0.08f), withAlpha(kWhite, 0.6f));
    return;
  }
  // Water with a wavy surface and lighter wave lines.
  const float amp = std::min(6.0f, H * 0.08f), period = std::max(60.0f, W / 6);
  // Runs from 0 to 2 × amp and never below 0, so the surface dips down from the margin and doesn't
  // rise past it.
  auto wave = [=](float x) { return amp * (1 + std::sin(x * 6.2831853f / period)); };
  // The wave's slope stays under 0.7, so its distances are scaled down to stay below the truth.
  Shape body{[=](float x, float y) {
               float top = (m + wave(x) - y) * 0.8f;
               // The largest of the four distances is the overlap of "below the wave" with the
               // left, right and bottom limits.
               return std::max({top, m - x, x - (W - m), y - (H - m)});
             },
             0, 0, W, H};
  c.fill(body, col);
  c.fill(
      intersect(body, Shape{[=](float x, float y) { return y - (m + wave(x) + 3); }, 0, 0, W, H}),
      withAlpha(kWhite, 0.35f));
  for (float y0 = H * 0.35f; y0 < H - m; y0 += std::max(30.0f, H * 0.25f)) {
    Shape line{
        [=](float x, float y) { return (std::abs(y - y0 - wave(x + y0) * 0.6f) - 1.2f) * 0.8f; }, 0,
        y0 - amp * 2, W, y0 + amp * 2};
    c.fill(line, withAlpha(kWhite, 0.3f), body);
  }
}

void paintGlass(Canvas& c, const Look& l) {
  Shape pane = box(l, 0.04f);
  c.fill(pane, l.colour);
  // The rim is darker and 0.3 more opaque than the pane, so the edge can be seen even when the
  // glass is faint.
  c.fill(ring(pane, std::max(2.0f, l.small() * 0.02f)),
         withAlpha(shade(l.colour, 0.6f), std::min(1.0f, l.colour.a + 0.3f)));
  const float W = l.W, H = l.H;
  for (float x : {0.18f, 0.3f}) {
    // A broad streak and a narrow one beside it. Both lean right by 0.4 H towards the top, and the
    // clip cuts them off at the pane's edge.
    float w = W * (x < 0.2f ? 0.08f : 0.03f);
    c.fill(polygon({{W * x, H}, {W * x + w, H}, {W * x + w + H * 0.4f, 0}, {W * x + H * 0.4f, 0}}),
           withAlpha(kWhite, 0.22f), pane);
  }
}

void paintDrop(Canvas& c, const Look& l) {
  const float W = l.W, H = l.H, m = l.margin();
  float r = std::min(W / 2 - m, H * 0.34f);
  float cy = H - m - r;
  // The triangle's base lies 0.4 r above the circle's centre, where the circle is sqrt(1 - 0.16) =
  // 0.917 r wide to each side. The half width of 0.92 r meets it there, so the sides run on into
  // the round part without a visible step.
  Shape drop = unite(circle(W / 2, cy, r), polygon({{W / 2, m},
                                                    {W / 2 + r * 0.92f, cy - r * 0.4f},
                                                    {W / 2 - r * 0.92f, cy - r * 0.4f}}));
  c.outlined(drop, l.colour, std::max(1.0f, l.edge() * 0.6f));
  c.fill(ellipse(W / 2 - r * 0.35f, cy - r * 0.2f, r * 0.2f, r * 0.3f), withAlpha(kWhite, 0.6f));
}

void paintRing(Canvas& c, const Look& l) {
  // With R = 50 the outer band covers radii 42 to 50 and the fainter inner one 27 to 31.
  float R = l.small() / 2 - l.margin();
  c.fill(ring(circle(l.W / 2, l.H / 2, R), R * 0.16f), l.colour);
  c.fill(ring(circle(l.W / 2, l.H / 2, R * 0.62f), R * 0.08f),
         withAlpha(l.colour, l.colour.a * 0.6f));
}

void paintFood(Canvas& c, const Look& l) {
  // Too small for a scatter, so the whole picture is one pellet.
  if (l.small() < 30) {
    c.outlined(circle(l.W / 2, l.H / 2, l.small() / 2 - 0.5f), l.colour, 1);
    return;
  }
  Dice d(l.name);
  for (int i = 0; i < 12; ++i) {
    // The radius comes first because the centre is then drawn at least that far from each side,
    // which keeps every pellet whole.
    float r = l.small() * d.between(0.06f, 0.1f);
    c.outlined(circle(d.between(r, l.W - r), d.between(r, l.H - r), r),
               shade(l.colour, d.between(0.8f, 1.15f)), 1);
  }
}

// --- buttons, cards, banners, panels ---

void paintSymbol(Canvas& c, const Look& l, float cx, float cy, float s, Paint ink) {
  // The helpers take points relative to the symbol's centre in units of s, and line widths too, so
  // one set of numbers serves every button size.
  auto line = [&](Vec2 a, Vec2 b, float w = 0.12f) {
    c.fill(capsule({cx + a.x * s, cy + a.y * s}, {cx + b.x * s, cy + b.y * s}, s * w), ink);
  };
  auto tri = [&](Vec2 a, Vec2 b, Vec2 d) {
    c.fill(polygon({{cx + a.x * s, cy + a.y * s},
                    {cx + b.x * s, cy + b.y * s},
                    {cx + d.x * s, cy + d.y * s}}),
           ink);
  };
  // Works with every symbol: the stroke it asks for is drawn at the very end, across whatever was
  // painted.
  const bool off = l.has("off");
  // The first test that matches decides, not the last word as in the tables above: a name with
  // both "play" and "next" shows play. Keep that in mind when adding a branch.
  if (l.has("play")) {
    tri({-0.32f, -0.5f}, {-0.32f, 0.5f}, {0.52f, 0});
  } else if (l.hasAny("next", "forward")) {
    // With "sub" in the name the symbol is an open chevron instead of an arrow with a shaft.
    if (l.has("sub")) {
      line({-0.3f, -0.45f}, {0.2f, 0}, 0.15f);
      line({0.2f, 0}, {-0.3f, 0.45f}, 0.15f);
    } else {
      line({-0.5f, 0}, {0.1f, 0});
      tri({0.0f, -0.42f}, {0.0f, 0.42f}, {0.55f, 0});
    }
  } else if (l.hasAny("previous", "prev", "back")) {
    if (l.has("sub")) {
      line({0.3f, -0.45f}, {-0.2f, 0}, 0.15f);
      line({-0.2f, 0}, {0.3f, 0.45f}, 0.15f);
    } else {
      line({0.5f, 0}, {-0.1f, 0});
      tri({0.0f, -0.42f}, {0.0f, 0.42f}, {-0.55f, 0});
    }
  } else if (l.has("home")) {
    tri({-0.6f, -0.02f}, {0.6f, -0.02f}, {0, -0.6f});
    c.fill(roundBox(cx - 0.4f * s, cy - 0.05f * s, cx + 0.4f * s, cy + 0.5f * s, 2), ink);
  } else if (l.hasAny("level", "menu")) {
    for (float x : {-0.5f, 0.06f})
      for (float y : {-0.5f, 0.06f})
        c.fill(
            roundBox(cx + x * s, cy + y * s, cx + (x + 0.44f) * s, cy + (y + 0.44f) * s, s * 0.08f),
            ink);
  } else if (l.has("share")) {
    // Three dots joined by two thin lines. The dots are painted after the lines and cover their
    // ends.
    Vec2 a{0.38f, -0.42f}, b{-0.38f, 0}, d{0.38f, 0.42f};
    line(a, b, 0.07f);
    line(b, d, 0.07f);
    for (Vec2 p : {a, b, d}) c.fill(circle(cx + p.x * s, cy + p.y * s, s * 0.17f), ink);
  } else if (l.hasAny("sound", "music")) {  // a note
    c.fill(ellipse(cx - 0.22f * s, cy + 0.32f * s, 0.2f * s, 0.15f * s), ink);
    line({-0.05f, 0.3f}, {-0.05f, -0.5f}, 0.06f);
    line({-0.05f, -0.5f}, {0.35f, -0.3f}, 0.09f);
  } else if (l.hasAny("vocal", "voice")) {  // a speaker with its waves
    c.fill(roundBox(cx - 0.5f * s, cy - 0.18f * s, cx - 0.22f * s, cy + 0.18f * s, 1), ink);
    tri({-0.3f, 0}, {0.08f, -0.45f}, {0.08f, 0.45f});
    // Two full rings of which the clip keeps the right side only, so they read as waves leaving
    // the speaker.
    for (float r : {0.28f, 0.48f})
      c.fill(ring(circle(cx + 0.06f * s, cy, r * s + 0.1f * s), 0.07f * s), ink,
             roundBox(cx + 0.18f * s, cy - s, cx + s, cy + s, 0));
  } else if (l.hasAny("done", "ok", "right")) {
    // "right" means correct here and gives a tick, not an arrow.
    line({-0.45f, 0.02f}, {-0.12f, 0.35f}, 0.14f);
    line({-0.12f, 0.35f}, {0.48f, -0.35f}, 0.14f);
  } else if (l.has("close")) {
    line({-0.4f, -0.4f}, {0.4f, 0.4f}, 0.13f);
    line({-0.4f, 0.4f}, {0.4f, -0.4f}, 0.13f);
  } else {  // a settings gear
    // Also the fallback for names with no known word. The eight teeth are 45 degrees apart and
    // start at 0.3, inside the ring that covers 0.2 to 0.36, so they are joined to it.
    for (int i = 0; i < 8; ++i) {
      float a = i * 0.785398f;
      line({std::cos(a) * 0.3f, std::sin(a) * 0.3f}, {std::cos(a) * 0.5f, std::sin(a) * 0.5f},
           0.1f);
    }
    c.fill(ring(circle(cx, cy, 0.36f * s), 0.16f * s), ink);
  }
  if (off) line({-0.55f, -0.55f}, {0.55f, 0.55f}, 0.09f);
}

void paintButton(Canvas& c, const Look& l) {
  const float W = l.W, H = l.H, m = l.margin();
  // A wide box gives a pill whose ends are half circles; any other gives a circle that fits the
  // shorter side.
  Shape base =
      l.wide() ? roundBox(m, m, W - m, H - m, H / 2 - m) : circle(W / 2, H / 2, l.small() / 2 - m);
  c.outlined(base, l.colour, std::max(2.0f, l.edge()));
  c.fill(intersect(grow(base, -l.edge() * 2), ellipse(W / 2, H * 0.28f, W * 0.42f, H * 0.2f)),
         withAlpha(kWhite, 0.28f));
  // Picks an ink that can be read on the button: channels of 0.9, 0.9 and 0.6 add up to 2.4 and
  // get the dark one.
  const bool light = l.colour.r + l.colour.g + l.colour.b > 2.3f;
  paintSymbol(c, l, W / 2, H / 2, l.small() * 0.3f, light ? kInk : kWhite);
}

void paintCard(Canvas& c, const Look& l) {
  const float W = l.W, H = l.H;
  Shape card = box(l, 0.14f);
  c.outlined(card, l.colour, l.edge());
  shine(c, l, card);
  std::string number;
  // The last word made only of digits wins, so a number earlier in the name is ignored. Without
  // any, the disc stays blank.
  for (const std::string& w : l.words)
    if (isDigits(w)) number = w;
  float r = l.small() * 0.32f;
  c.outlined(circle(W / 2, H / 2, r), kWhite, 2);
  if (number.empty()) return;
  float size = r * 1.1f;
  // text() places the top left corner, so half the measured width is taken off to centre the
  // number. The width must be measured with the same size and weight.
  c.text(number, W / 2 - Canvas::textWidth(number, size, true) / 2.0f, H / 2 - size * 0.62f, size,
         true, shade(l.colour, 0.45f));
}

void paintBanner(Canvas& c, const Look& l) {
  const float W = l.W, H = l.H, e = l.edge();
  Paint back = shade(l.colour, 0.72f);
  for (bool right : {false, true}) {  // the ribbon's two notched tails behind the band
    float outer = right ? W - l.margin() : l.margin(), inner = right ? W * 0.8f : W * 0.2f;
    // The notch points 0.05 W inwards, towards the band, on either side: 20 pixels at W = 400.
    float notch = right ? outer - W * 0.05f : outer + W * 0.05f;
    Shape tail =
        polygon({{outer, H * 0.35f}, {inner, H * 0.35f}, {inner, H * 0.92f}, {outer, H * 0.92f}});
    Shape cut = polygon({{outer, H * 0.35f}, {notch, H * 0.635f}, {outer, H * 0.92f}});
    c.outlined(subtract(tail, cut), back, e);
  }
  // Starts at 0.1 W while the tails reach in to 0.2 W, so their inner ends are hidden. It has to
  // be painted after them.
  Shape band = roundBox(W * 0.1f, H * 0.12f, W * 0.9f, H * 0.8f, H * 0.12f);
  l.captionAt = {W * 0.1f + 3 * e, H * 0.12f + 3 * e};
  c.outlined(band, l.colour, e);
  c.fill(ring(grow(band, -e * 2.5f), 2), withAlpha(kWhite, 0.5f));
}

void paintPanel(Canvas& c, const Look& l) {
  Shape panel = box(l, 0.06f);
  c.outlined(panel, l.colour, l.edge());
  // A lighter field at least 6 pixels inside the edge, which leaves a border in the row's own
  // colour.
  c.fill(grow(panel, -std::max(6.0f, l.small() * 0.05f)), withAlpha(shade(l.colour, 1.25f), 0.6f));
}

void paintObject(Canvas& c, const Look& l) {
  Shape s = box(l, 0.18f);
  c.outlined(s, l.colour, l.edge());
  shine(c, l, s);
}

}  // namespace

void paintLook(Canvas& c, const Look& l) {
  // There is no default case, so a kind added to the enum paints nothing until it gets a case
  // here.
  switch (l.kind) {
    case StandInKind::Plain:
      // The only look without margin, outline or light: it fills the box right to its edges.
      c.fill(roundBox(0, 0, l.W, l.H, 0), l.colour);
      break;
    case StandInKind::Background:
      paintBackground(c, l);
      break;
    case StandInKind::Furniture:
      paintFurniture(c, l);
      break;
    case StandInKind::Vessel:
      paintVessel(c, l);
      break;
    case StandInKind::Tool:
      paintTool(c, l);
      break;
    case StandInKind::Hand:
      paintHand(c, l);
      break;
    case StandInKind::Fish:
      paintFish(c, l);
      break;
    case StandInKind::Button:
      paintButton(c, l);
      break;
    case StandInKind::Card:
      paintCard(c, l);
      break;
    case StandInKind::Banner:
      paintBanner(c, l);
      break;
    case StandInKind::Panel:
      paintPanel(c, l);
      break;
    case StandInKind::Decoration:
      paintDecoration(c, l);
      break;
    case StandInKind::Shadow:
      paintShadow(c, l);
      break;
    case StandInKind::Dirt:
      paintDirt(c, l);
      break;
    case StandInKind::Foam:
      paintFoam(c, l);
      break;
    case StandInKind::Water:
      paintWater(c, l);
      break;
    case StandInKind::Glass:
      paintGlass(c, l);
      break;
    case StandInKind::Drop:
      paintDrop(c, l);
      break;
    case StandInKind::Ring:
      paintRing(c, l);
      break;
    case StandInKind::Food:
      paintFood(c, l);
      break;
    case StandInKind::Object:
      paintObject(c, l);
      break;
  }
}

}  // namespace eng::standin
