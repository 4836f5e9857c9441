#include "engine/render/particles.h"

namespace eng {

struct ParticleEmitter::Impl {};

ParticleEmitter* ParticleEmitter::create(const std::string& file) { return makeObject<ParticleEmitter>(file); }
bool ParticleEmitter::init(const std::string& file) { file_ = file; return true; }
ParticleEmitter::~ParticleEmitter() { delete impl_; }
void ParticleEmitter::stop() {}
void ParticleEmitter::reset() {}
bool ParticleEmitter::isActive() const { return false; }
bool ParticleEmitter::isFinished() const { return true; }
void ParticleEmitter::setAutoRemoveOnFinish(bool on) {}
void ParticleEmitter::setTexture(Texture* t) {}
bool ParticleEmitter::isContinuous() const { return false; }
int ParticleEmitter::liveParticles() const { return 0; }
int ParticleEmitter::resetCount() const { return 0; }
void ParticleEmitter::advance(float dt) {}
void ParticleEmitter::draw(DrawContext& ctx, const Affine& world) {}
void ParticleEmitter::onEnter() { Node::onEnter(); }
void ParticleEmitter::onExit() { Node::onExit(); }

}  // namespace eng
