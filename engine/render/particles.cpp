// Particle emitters: a CPU simulation of the usual gravity and radius modes, drawn as one batch.
// Only a particle's life is counted every frame (it decides when the particle goes, and so when
// the emitter is finished); its motion, colour and size are stepped when they are next drawn,
// the same steps in the same order, so a run that draws nothing does not move them at all.
#include "engine/render/particles.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/platform/log.h"
#include "engine/render/assets.h"
#include "engine/render/image.h"
#include "engine/render/particle_config.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/schedule/scheduler.h"

namespace eng {

namespace {

// One live particle. dir is its velocity in gravity mode; angle, radius and their rates serve
// radius mode. The delta fields are changes per second. degreesPerSecond holds radians per second,
// since emitOne converts it.
struct Particle {
  Vec2 pos, dir;
  Vec2 origin;   // free mode: the emitter's place in the world when the particle was born
  float radialAccel = 0, tangentialAccel = 0;
  Color4F colour, deltaColour;
  float size = 0, deltaSize = 0, rotation = 0, deltaRotation = 0, life = 0;
  float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
  int behind = 0;   // steps of Impl::behindDt not applied yet
};

// The same name gives the same seed on each run, so an emitter's random sequence repeats. The
// unsigned multiplication is meant to wrap.
uint32_t seedFor(const std::string& s) {
  uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h ^ 0x5eed5eedu;
}

// A soft round dot for emitters without a picture of their own.
Texture* defaultDot() {
  // Built on the first call and shared by all emitters that need it; the extra reference keeps it
  // alive when they release theirs.
  static Texture* dot = [] {
    const int n = 32;
    std::vector<uint8_t> px(size_t(n) * n * 4);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        float dx = (x + 0.5f - n / 2.0f) / (n / 2.0f), dy = (y + 0.5f - n / 2.0f) / (n / 2.0f);
        float d = std::sqrt(dx * dx + dy * dy);
        // Alpha is the square of one minus the distance from the centre. A pixel next to the
        // centre has d = 0.044 and alpha 0.956 * 0.956 * 255, stored as 232; corners lie beyond 1
        // and clamp to 0.
        float a = std::clamp(1.0f - d, 0.0f, 1.0f);
        uint8_t* p = &px[(size_t(y) * n + x) * 4];
        p[0] = p[1] = p[2] = 255;
        p[3] = uint8_t(a * a * 255);
      }
    Texture* t = Texture::fromRgba(px.data(), n, n, "(particle dot)");
    t->retain();
    return t;
  }();
  return dot;
}

// The default SrcAlpha/One pair becomes One/One; draw() multiplies alpha into the vertex colour to
// match.
BlendFunc forPremultiplied(BlendFunc b) {
  // Our pictures are premultiplied: the usual "source alpha" factor is already in the colour.
  if (b.src == BlendFactor::SrcAlpha) b.src = BlendFactor::One;
  return b;
}

}  // namespace

struct ParticleEmitter::Impl {
  ParticleConfig cfg;
  std::vector<Particle> particles;
  std::mt19937 rng;
  bool active = true, autoRemove = false, registered = false;
  float elapsed = 0, emitCounter = 0;
  float behindDt = 0;   // the step the particles' pending steps are of
  int resets = 0;
  Texture* texture = nullptr;   // retained

  ~Impl() {
    if (texture) texture->release();
  }
  float rand11() { return std::uniform_real_distribution<float>(-1.0f, 1.0f)(rng); }

  // The order of the rand11() calls is part of the result: adding, removing or moving one changes
  // every later particle of the same seed. The braced lists keep it fixed, as their elements are
  // evaluated left to right.
  void emitOne(Vec2 worldOrigin) {
    const ParticleConfig& c = cfg;
    Particle p;
    p.origin = worldOrigin;
    p.pos = {c.sourceVar.x * rand11(), c.sourceVar.y * rand11()};
    p.life = std::max(0.0f, c.life + c.lifeVar * rand11());
    // Keeps the divisions below finite for a particle with no life; p.life itself stays 0, so
    // advance() removes it in the same call.
    float life = std::max(p.life, 1e-4f);
    auto clamp01 = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    Color4F s{clamp01(c.startColour.r + c.startColourVar.r * rand11()),
              clamp01(c.startColour.g + c.startColourVar.g * rand11()),
              clamp01(c.startColour.b + c.startColourVar.b * rand11()),
              clamp01(c.startColour.a + c.startColourVar.a * rand11())};
    Color4F e{clamp01(c.endColour.r + c.endColourVar.r * rand11()),
              clamp01(c.endColour.g + c.endColourVar.g * rand11()),
              clamp01(c.endColour.b + c.endColourVar.b * rand11()),
              clamp01(c.endColour.a + c.endColourVar.a * rand11())};
    p.colour = s;
    // Rates are spread over the particle's own life, so it reaches the end colour as it dies. Size
    // works alike: 24 to 6 over 0.7 s is about -25.7 per second.
    p.deltaColour = {(e.r - s.r) / life, (e.g - s.g) / life, (e.b - s.b) / life, (e.a - s.a) / life};
    float startSize = std::max(0.0f, c.startSize + c.startSizeVar * rand11());
    float endSize = c.endSize < 0 ? startSize : std::max(0.0f, c.endSize + c.endSizeVar * rand11());
    p.size = startSize;
    p.deltaSize = (endSize - startSize) / life;
    float spinStart = c.spinStart + c.spinStartVar * rand11();
    float spinEnd = c.spinEnd + c.spinEndVar * rand11();
    p.rotation = spinStart;
    p.deltaRotation = (spinEnd - spinStart) / life;
    float a = (c.angle + c.angleVar * rand11()) * kDegToRad;
    if (c.emitterType == 0) {
      float v = c.speed + c.speedVar * rand11();
      // Angles run counterclockwise from the x axis: 90 degrees at speed 160 gives (0, 160),
      // straight up.
      p.dir = {std::cos(a) * v, std::sin(a) * v};
      p.radialAccel = c.radialAccel + c.radialAccelVar * rand11();
      p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * rand11();
    } else {
      float startRadius = c.maxRadius + c.maxRadiusVar * rand11();
      float endRadius = c.minRadius + c.minRadiusVar * rand11();
      p.radius = startRadius;
      p.deltaRadius = (endRadius - startRadius) / life;
      p.angle = a;
      p.degreesPerSecond = (c.rotatePerSecond + c.rotatePerSecondVar * rand11()) * kDegToRad;
      // Replaces the scatter from sourceVar: in radius mode the place follows from angle and
      // radius alone. Angle 0 with radius 100 starts at (-100, 0).
      p.pos = {-std::cos(a) * startRadius, -std::sin(a) * startRadius};
    }
    particles.push_back(p);
  }

  // Everything a frame changes but the life.
  void move(Particle& p, float dt) const {
    if (cfg.emitterType == 0) {
      Vec2 radial;
      float len = p.pos.length();
      // A particle exactly on the centre has no outward direction, and dividing by its length
      // would give NaN.
      if (len > 0) radial = p.pos / len;
      // The outward direction turned a quarter counterclockwise: (1, 0) becomes (0, 1).
      Vec2 tangential{-radial.y, radial.x};
      Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + cfg.gravity;
      // Velocity changes before position, so the new speed already counts in this step: with
      // gravity -300 and dt 0.1, a speed of 160 becomes 130 and the particle rises 13.
      p.dir += accel * dt;
      p.pos += p.dir * dt;
    } else {
      p.angle += p.degreesPerSecond * dt;
      p.radius += p.deltaRadius * dt;
      p.pos = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
    }
    p.colour.r += p.deltaColour.r * dt;
    p.colour.g += p.deltaColour.g * dt;
    p.colour.b += p.deltaColour.b * dt;
    p.colour.a += p.deltaColour.a * dt;
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
  }

  // Replays the owed steps one by one. A single step of the summed time would end elsewhere,
  // because acceleration depends on the position at each step. The count is per particle since
  // they are born at different times.
  void catchUp() {
    for (Particle& p : particles) {
      for (; p.behind > 0; --p.behind) move(p, behindDt);
    }
  }
};

ParticleEmitter* ParticleEmitter::create(const std::string& plistFile) {
  return makeObject<ParticleEmitter>(plistFile);
}

bool ParticleEmitter::init(const std::string& plistFile) {
  std::string path = findAsset(plistFile, "particles");
  if (path.empty()) {
    logOnce("engine", "missing particle file " + plistFile + ", using a small burst");
    // Empty text tells initWithText to keep the default configuration without parsing.
    return initWithText("", plistFile);
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  std::string text = ss.str();
  if (text.empty()) text = " ";   // an empty file is broken, not missing
  return initWithText(text, plistFile);
}

bool ParticleEmitter::initWithText(const std::string& text, const std::string& name) {
  file_ = name;
  delete impl_;
  impl_ = new Impl();
  impl_->rng.seed(seedFor(name));
  std::string why;
  if (!text.empty() && !parseParticlePlist(text, impl_->cfg, why)) {
    // Drops whatever the parser may have left, so the burst starts from plain defaults.
    impl_->cfg = ParticleConfig();
    logOnce("engine", "particle file " + name + " unreadable (" + why + "), using a small burst");
  }
  Texture* t = nullptr;
  const ParticleConfig& c = impl_->cfg;
  // The named file comes first, then the embedded picture, then the shared dot. An embedded
  // picture that has a file name is also added to the texture cache under it.
  if (!c.textureFile.empty() && TextureCache::get().canLoad(c.textureFile)) {
    t = TextureCache::get().load(c.textureFile);
  } else if (!c.textureData.empty()) {
    if (Image* img = Image::fromPngBytes(c.textureData, name)) {
      t = Texture::fromImage(img, c.textureFile.empty() ? name : c.textureFile);
      if (!c.textureFile.empty()) TextureCache::get().add(c.textureFile, t);
    }
  }
  setTexture(t ? t : defaultDot());
  return true;
}

ParticleEmitter::~ParticleEmitter() {
  // Covers an emitter destroyed without onExit, which would leave the scheduler with a dangling
  // pointer.
  if (impl_ && impl_->registered) Scheduler::get().removeAnimated(this);
  delete impl_;
}

// Live particles are left to age out in advance(); only emission ends.
void ParticleEmitter::stop() {
  impl_->active = false;
  impl_->elapsed = impl_->cfg.duration < 0 ? 0 : impl_->cfg.duration;
  impl_->emitCounter = 0;
}

// Live particles vanish at once. The random source is not reseeded, so the next run differs from
// the first.
void ParticleEmitter::reset() {
  impl_->active = true;
  impl_->elapsed = 0;
  impl_->emitCounter = 0;
  impl_->particles.clear();
  ++impl_->resets;
}

bool ParticleEmitter::isActive() const { return impl_->active; }
bool ParticleEmitter::isFinished() const { return !impl_->active && impl_->particles.empty(); }
void ParticleEmitter::setAutoRemoveOnFinish(bool on) { impl_->autoRemove = on; }

void ParticleEmitter::setTexture(Texture* t) {
  if (!t) return;
  // Retained before the old one is released, so passing the current texture again can not destroy
  // it.
  t->retain();
  if (impl_->texture) impl_->texture->release();
  impl_->texture = t;
}

bool ParticleEmitter::isContinuous() const { return impl_->cfg.duration < 0; }
int ParticleEmitter::liveParticles() const { return int(impl_->particles.size()); }
int ParticleEmitter::resetCount() const { return impl_->resets; }

void ParticleEmitter::advance(float dt) {
  Impl& m = *impl_;
  if (dt <= 0) return;
  const ParticleConfig& c = m.cfg;
  if (m.active && c.maxParticles > 0) {
    // Emits as many per mean life as the maximum allows: 40 over 0.7 s is about 57 a second, one
    // every 0.0175 s. At 60 frames a second the first frame emits none and the second emits one.
    float rate = c.life > 0 ? float(c.maxParticles) / c.life : float(c.maxParticles) * 60;
    float every = 1.0f / rate;
    m.emitCounter += dt;
    int budget = c.maxParticles;
    // Taken once per call, so all particles born in this step share one origin.
    Vec2 origin = c.positionType == 0 ? worldTransform().apply({0, 0}) : Vec2();
    while (int(m.particles.size()) < c.maxParticles && m.emitCounter > every && budget-- > 0) {
      m.emitOne(origin);
      m.emitCounter -= every;
    }
    // Time left over while the emitter is full is not saved up, or a freed place would set off a
    // burst. Only the fraction of an interval stays: 0.05 with 0.0175 leaves 0.015.
    if (m.emitCounter > every) m.emitCounter = std::fmod(m.emitCounter, every);
    m.elapsed += dt;
    if (c.duration >= 0 && m.elapsed > c.duration) stop();
  }
  // All pending steps share one length, so they must be applied before it changes. Particles born
  // just above owe none yet and take their first step with the new dt.
  if (dt != m.behindDt) {
    m.catchUp();
    m.behindDt = dt;
  }
  for (Particle& p : m.particles) {
    p.life -= dt;
    ++p.behind;
  }
  // Keeps the survivors in order of birth, which is also the drawing order.
  m.particles.erase(std::remove_if(m.particles.begin(), m.particles.end(),
                                   [](const Particle& p) { return p.life <= 0; }),
                    m.particles.end());
  if (m.autoRemove && isFinished() && parent()) {
    // Removal from the parent may drop the last reference; this one keeps the emitter alive until
    // the autorelease takes effect.
    retain();
    removeFromParent(true);
    autorelease();
  }
}

void ParticleEmitter::draw(DrawContext& ctx, const Affine& world) {
  Impl& m = *impl_;
  // Must come before anything reads place, colour or size, which may be many steps old.
  m.catchUp();
  BlendFunc blend = forPremultiplied(m.cfg.blend);
  // Free particles were born where the emitter stood then: shift them by how far it has moved.
  bool free = m.cfg.positionType == 0;
  // Takes a birthplace from world to current local space: born at world x 100 with the emitter now
  // at 130, unrotated and unscaled, a particle is shifted by -30.
  Affine toLocal = free ? worldTransform().inverse() : Affine::identity();
  for (const Particle& p : m.particles) {
    if (p.size <= 0) continue;
    Vec2 at0 = free ? toLocal.apply(p.origin) : Vec2();
    // Particle alpha and inherited opacity are joined, then multiplied into each channel: alpha
    // 0.5 at opacity 128 gives 0.251, so full white becomes 64 in all four channels.
    float a = std::clamp(p.colour.a, 0.0f, 1.0f) * ctx.opacity / 255.0f;
    auto ch = [&](float v, uint8_t tint) {
      return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * a * tint));
    };
    Color4B col{ch(p.colour.r, ctx.colour.r), ch(p.colour.g, ctx.colour.g), ch(p.colour.b, ctx.colour.b),
                uint8_t(std::lround(a * 255))};
    // Read right to left: centre the square on the origin, rotate it there, then move it to the
    // particle. Rotating before centring would swing it round its corner.
    Affine at = world * Affine::translate(at0.x + p.pos.x, at0.y + p.pos.y) *
                Affine::rotateClockwise(p.rotation) *
                Affine::translate(-p.size / 2, -p.size / 2);
    ctx.quad(m.texture, at, {p.size, p.size}, Rect(0, 0, 1, 1), col, blend, false, false);
  }
}

void ParticleEmitter::onEnter() {
  Node::onEnter();
  // The flag keeps the emitter from being added to the scheduler twice.
  if (!impl_->registered) {
    Scheduler::get().addAnimated(this);
    impl_->registered = true;
  }
}

// Particles are kept, so an emitter that leaves the tree and returns goes on from where it stood.
void ParticleEmitter::onExit() {
  if (impl_->registered) {
    Scheduler::get().removeAnimated(this);
    impl_->registered = false;
  }
  Node::onExit();
}

}  // namespace eng
