#pragma once
// The dirt layer and the eraser stamp of a cleaning step.
// - makeDirtLayer: a render target the size of the window, centred in its parent, so that a
//   picture drawn into it lands where the picture itself stands in the parent.
// - drawOnce: draws the dirt pictures into the layer (content kept) and renders at once.
// - bakeDirt: both of those, then the pictures themselves stop showing as the scene needs:
//   shrunk to scale 0, sent behind the background (z-order −20), or hidden (a hidden picture
//   keeps its box, which a scene may still test against).
// - makeEraserStamp: a sprite that is never shown (it waits parked) and is drawn into a dirt
//   layer with a blend that removes what lies under it; the default blend (source zero,
//   destination one minus source alpha) is the one most scenes use.
// - randomStampAngle: the stamp's turn before a stroke, arc4random() × 360 wrapped to 32 bits
//   and read as an unsigned number of degrees.
#include <initializer_list>
#include <string>

#include "engine/core/types.h"

namespace eng {
class Node;
class RenderTarget;
class Sprite;
}  // namespace eng

eng::RenderTarget* makeDirtLayer(eng::Node* parent, int z);
void drawOnce(eng::RenderTarget* layer, std::initializer_list<eng::Node*> pictures);
enum class BakedPicture { Shrunk, SentBehind, Hidden };
eng::RenderTarget* bakeDirt(eng::Node* parent, int z, std::initializer_list<eng::Node*> pictures,
                            BakedPicture after);

constexpr eng::BlendFunc kEraseBlend{eng::BlendFactor::Zero, eng::BlendFactor::OneMinusSrcAlpha};
constexpr eng::Vec2 kStampParked{100000, 100000};
eng::Sprite* makeEraserStamp(eng::Node* parent, const std::string& picture, float scale, int z,
                             eng::BlendFunc blend = kEraseBlend);
float randomStampAngle();
