#pragma once
// Particle emitters read from ".plist" descriptions (gravity and radius modes, life, speed,
// angle, colours, sizes, duration, blend, texture). Duration −1 emits until stopped; otherwise
// the emitter runs its duration and then only lets its particles die out (finished bursts stay
// in the tree unless auto-remove is asked for). Emitters run from entering the tree, visible or
// not, and use their own seeded random source. A missing file gives a small default burst and
// one log line.
#include <string>

#include "engine/scene/node.h"

namespace eng {

class Texture;

class ParticleEmitter : public Node {
 public:
  static ParticleEmitter* create(const std::string& plistFile);
  bool init(const std::string& plistFile);
  // The same from a description's text (no file); a broken text gives the small default burst.
  bool initWithText(const std::string& plistText, const std::string& name);
  using Node::init;
  ~ParticleEmitter() override;

  void stop();                       // no new particles
  void reset();                      // start again from the beginning
  bool isActive() const;             // still emitting
  bool isFinished() const;           // not emitting and no live particle left
  void setAutoRemoveOnFinish(bool on);
  void setTexture(Texture* t);
  bool isContinuous() const;         // duration −1
  int liveParticles() const;
  int resetCount() const;            // for tests
  std::string resourceName() const override { return file_; }

  void advance(float dt) override;            // called by the scheduler's first phase
  void draw(class DrawContext& ctx, const Affine& world) override;
  void onEnter() override;
  void onExit() override;

 private:
  std::string file_;
  struct Impl;
  Impl* impl_ = nullptr;
};

}  // namespace eng
