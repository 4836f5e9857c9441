/*
 * Fires a celebration burst after a delay. ResetParticle stores the request in the layer's fields
 * and starts a one-shot timer; ResetTimer reads those fields when it fires, builds the matching
 * emitter and starts it.
 */
#include "kit/ParticleSetup.h"

#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/core/object.h"
#include "engine/render/particles.h"
#include "kit/SceneFrame.h"
#include "kit/helpers.h"

using namespace eng;

ParticleSetup* ParticleSetup::create() { return makeObject<ParticleSetup>(); }

Scene* ParticleSetup::scene() { return sceneWith<ParticleSetup>(); }

bool ParticleSetup::init() { return Layer::init(); }

void ParticleSetup::ResetParticle(bool final, Vec2 position, float delay, bool sound) {
  // The request travels through fields because the timer call-back receives only a time. Whatever
  // the fields hold when the timer fires decides the burst.
  isFinal = final;
  burstPosition = position;
  withSound = sound;
  scheduleOnce(&ParticleSetup::ResetTimer, delay);
}

void ParticleSetup::ResetTimer(float) {
  // The level burst returns early, so withSound and burstPosition matter only for the step burst
  // below.
  if (isFinal) {
    Audio::get().play("completion particle.mp3");
    auto* burst = ParticleEmitter::create("PhaseCompleteParticle.plist");
    burst->setScale(sx(), sy());
    Size w = Director::get().windowSize();
    burst->setPosition(w.width / 2, w.height / 2);
    addChild(burst, 9990);
    burst->reset();
    scheduleOnce(&ParticleSetup::CongressScreen, 2.0f);
    return;
  }
  if (withSound) Audio::get().play("particleSound.mp3");
  auto* burst = ParticleEmitter::create("eventPartical1.plist");
  burst->setScale(sx(), sy());
  burst->setPosition(burstPosition);
  addChild(burst, 10000);
  burst->reset();
}

void ParticleSetup::CongressScreen(float) {}

void ParticleSetup::CallConclusion() {}
