/*
 * Keeps a fixed set of marks on the layer from init onwards and shows or hides them by changing
 * opacity and position, so no mark is created later. Bursts work the other way: each call builds a
 * new emitter, adds it to the layer and starts it. Marks sit at z 1000, below the bursts.
 */
#include "kit/ParticleCommon.h"

#include "engine/actions/action.h"
#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/core/object.h"
#include "engine/render/particles.h"
#include "engine/render/sprite.h"
#include "kit/SceneFrame.h"
#include "kit/helpers.h"

using namespace eng;

namespace {
Vec2 offScreen() { return {50000 * sx(), 1000 * sy()}; }
}  // namespace

ParticleCommon* ParticleCommon::create() { return makeObject<ParticleCommon>(); }

Scene* ParticleCommon::scene() { return sceneWith<ParticleCommon>(); }

bool ParticleCommon::init() {
  if (!Layer::init()) return false;
  for (auto& mark : indicator) {
    mark = Sprite::create("playarea_Indication.png");
    mark->setScale(0.4f * s());
    mark->setPosition(offScreen());
    mark->setOpacity(0);
    addChild(mark, 1000);
  }
  return true;
}

void ParticleCommon::show(int i, Vec2 p) {
  // An index outside 0 to 12 is ignored, here and in hide.
  if (i < 0 || i >= kIndicators) return;
  Sprite* mark = indicator[i];
  mark->setOpacity(255);
  mark->setPosition(p);
  // One round takes 0.4 s, so 2000000 rounds last about 800000 s, over nine days: endless in
  // practice. A mark shown for the first time already has the 0.4 scale, so its first visible
  // change is the growth.
  Action* pulse = sequence({scaleTo(0.2, 0.4f * s()), scaleTo(0.2, 0.6f * s())});
  mark->runAction(sequence({delay(0.5), repeat(pulse, 2000000)}));
}

void ParticleCommon::hide(int i) {
  if (i < 0 || i >= kIndicators) return;
  indicator[i]->setOpacity(0);
  indicator[i]->setPosition(offScreen());
}

void ParticleCommon::particleShow(bool final, Vec2 p) {
  ParticleEmitter* burst = nullptr;
  int z = 10000;
  if (final) {
    // Must come before the play below, or it would cut off the completion sound as well.
    Audio::get().stopAll();
    Audio::get().play("completion particle.mp3");
    burst = ParticleEmitter::create("MainPhaseCompleteParticle.plist");
    Size w = Director::get().windowSize();
    p = {w.width / 2, w.height / 2};
    z = 9990;
  } else {
    Audio::get().play("particle.mp3");
    burst = ParticleEmitter::create("ToolCompleteParticle.plist");
  }
  burst->setScale(sx(), sy());
  burst->setPosition(p);
  addChild(burst, z);
  burst->reset();
}

void ParticleCommon::LevelPerticle(Vec2 designPoint) {
  Audio::get().play("particle.mp3");
  auto* burst = ParticleEmitter::create("fw_blue.plist");
  burst->setScale(sx(), sy());
  // The point is scaled here, unlike in particleShow and selectionPerticle, which use theirs
  // unchanged. Passing a screen point would scale it twice.
  burst->setPosition(designPoint.x * sx(), designPoint.y * sy());
  addChild(burst, 10000);
  burst->reset();
}

void ParticleCommon::selectionPerticle(Vec2 p) {
  auto* burst = ParticleEmitter::create("Room_Decoration_Particle.plist");
  burst->setScale(sx(), sy());
  burst->setPosition(p);
  addChild(burst, 10000);
  burst->reset();
}

void ParticleCommon::menuCloseCallback(Node*) { Director::get().end(); }
