/*
 * Builds an off-screen picture of the dirt and the stamp that rubs it out. bakeDirt makes the
 * layer, draws the pictures into it and only then takes the originals out of sight, so that what
 * the player sees is the erasable copy.
 */
#include "kit/DirtLayer.h"

#include <cstdint>

#include "engine/core/director.h"
#include "engine/platform/random.h"
#include "engine/render/render_target.h"
#include "engine/render/sprite.h"

eng::RenderTarget* makeDirtLayer(eng::Node* parent, int z, int designWidth) {
  const eng::Size win = eng::Director::get().windowSize();
  // int(designWidth × sx) pixels wide (the window's own width for the whole 1024)
  auto* layer = eng::RenderTarget::create(int(win.width * float(designWidth) / 1024.0f),
                                          int(win.height));
  layer->setPosition(eng::Director::get().windowCentre());
  parent->addChild(layer, z);
  return layer;
}

void drawOnce(eng::RenderTarget* layer, std::span<eng::Node* const> pictures) {
  layer->begin();
  for (eng::Node* p : pictures)
    if (p) layer->visit(p);
  layer->end();
  // Rendering now lets the caller hide or move the pictures straight after this call without
  // losing them from the layer.
  layer->renderNow();
}

void drawOnce(eng::RenderTarget* layer, std::initializer_list<eng::Node*> pictures) {
  drawOnce(layer, std::span<eng::Node* const>(pictures.begin(), pictures.size()));
}

eng::RenderTarget* bakeDirt(eng::Node* parent, int z, std::initializer_list<eng::Node*> pictures,
                            BakedPicture after, int designWidth) {
  auto* layer = makeDirtLayer(parent, z, designWidth);
  drawOnce(layer, pictures);
  for (eng::Node* p : pictures) {
    if (!p) continue;
    switch (after) {
      case BakedPicture::Shrunk: p->setScale(0); break;
      case BakedPicture::SentBehind: p->setLocalZOrder(-20); break;
      case BakedPicture::Hidden: p->setVisible(false); break;
      case BakedPicture::Parked: p->setPosition(kStampParked); break;
    }
  }
  return layer;
}

eng::Sprite* makeEraserStamp(eng::Node* parent, const std::string& picture, float scale, int z,
                             eng::BlendFunc blend) {
  auto* stamp = eng::Sprite::create(picture);
  stamp->setScale(scale);
  // Parked instead of hidden, because a hidden picture would draw nothing into the layer either.
  stamp->setPosition(kStampParked);
  stamp->setBlend(blend);
  parent->addChild(stamp, z);
  return stamp;
}

// The product wraps before the conversion: 11930465 × 360 is 4294967400, which leaves 104. Results
// are not reduced to one turn and can reach about 4.29 billion degrees.
float randomStampAngle() { return float(uint32_t(eng::random32() * 360u)); }
