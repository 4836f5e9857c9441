#pragma once
// The dirt layer and the eraser stamp of a cleaning step.
// - makeDirtLayer: a render target the size of the window, centred in its parent, so that a
//   picture drawn into it lands where the picture itself stands in the parent. A scene may ask
//   for a narrower one (int(designWidth × sx) pixels, still centred): a picture drawn into it
//   lands at its place measured from the layer's own lower-left corner, so on screen it shows
//   (1024 − designWidth) / 2 units right of where the picture stands.
// - drawOnce: draws the dirt pictures into the layer (content kept) and renders at once. A hidden
//   picture draws nothing, so drawing pictures again after they were hidden adds nothing.
// - bakeDirt: both of those, then the pictures themselves stop showing as the scene needs:
//   shrunk to scale 0, sent behind the background (z-order −20), hidden (a hidden picture
//   keeps its box, which a scene may still test against), or parked at kStampParked.
// - makeEraserStamp: a sprite that is never shown (it waits parked) and is drawn into a dirt
//   layer with a blend that removes what lies under it. The default blend (source zero,
//   destination one minus source alpha) erases as much as the stamp picture is opaque; the
//   whole-rectangle blend (source zero, destination one minus destination alpha, 0x0305)
//   ignores the stamp picture: opaque dirt under the stamp's rectangle goes completely and
//   partly transparent dirt keeps (1 − its alpha) of itself. The clearing blend (source zero,
//   destination zero) clears the stamp's whole quad, turned with the stamp, whatever the dirt's
//   and the stamp picture's alpha: the hard rectangular erase.
// - randomStampAngle: the stamp's turn before a stroke, arc4random() × 360 wrapped to 32 bits
//   and read as an unsigned number of degrees.
#include <initializer_list>
#include <span>
#include <string>

#include "engine/core/types.h"

namespace eng {
class Node;
class RenderTarget;
class Sprite;
}  // namespace eng

eng::RenderTarget* makeDirtLayer(eng::Node* parent, int z, int designWidth = 1024);
void drawOnce(eng::RenderTarget* layer, std::span<eng::Node* const> pictures);
void drawOnce(eng::RenderTarget* layer, std::initializer_list<eng::Node*> pictures);
enum class BakedPicture { Shrunk, SentBehind, Hidden, Parked };
eng::RenderTarget* bakeDirt(eng::Node* parent, int z, std::initializer_list<eng::Node*> pictures,
                            BakedPicture after, int designWidth = 1024);

constexpr eng::BlendFunc kEraseBlend{eng::BlendFactor::Zero, eng::BlendFactor::OneMinusSrcAlpha};
constexpr eng::BlendFunc kEraseWholeRectBlend{eng::BlendFactor::Zero,
                                              eng::BlendFactor::OneMinusDstAlpha};
constexpr eng::BlendFunc kEraseClearBlend{eng::BlendFactor::Zero, eng::BlendFactor::Zero};
constexpr eng::Vec2 kStampParked{100000, 100000};
eng::Sprite* makeEraserStamp(eng::Node* parent, const std::string& picture, float scale, int z,
                             eng::BlendFunc blend = kEraseBlend);
float randomStampAngle();
