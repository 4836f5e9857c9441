#pragma once
// Inside the render module: an emitter description read from a ".plist" (an XML property list
// with the usual emitter keys). Values missing from the file keep the defaults below; values out
// of range are clamped so a broken file can not stall or flood the simulation.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/types.h"

namespace eng {

struct ParticleConfig {
  int maxParticles = 40;
  float duration = 0.25f;              // −1: emits until stopped
  int emitterType = 0;                 // 0 gravity, 1 radius
  int positionType = 0;                // 0 free: particles stay where they were emitted when the
                                       // emitter moves; 1 relative, 2 grouped: they move with it
  float angle = 90, angleVar = 180;
  float speed = 160, speedVar = 60;
  Vec2 gravity{0, -300};
  float radialAccel = 0, radialAccelVar = 0, tangentialAccel = 0, tangentialAccelVar = 0;
  float life = 0.7f, lifeVar = 0.2f;
  float startSize = 24, startSizeVar = 8, endSize = 6, endSizeVar = 0;   // endSize −1: as start
  Color4F startColour{1, 0.9f, 0.4f, 1}, startColourVar{0, 0.1f, 0.3f, 0};
  Color4F endColour{1, 1, 1, 0}, endColourVar{0, 0, 0, 0};
  Vec2 sourceVar{8, 8};
  float spinStart = 0, spinStartVar = 0, spinEnd = 0, spinEndVar = 0;
  float maxRadius = 100, maxRadiusVar = 0, minRadius = 0, minRadiusVar = 0;
  float rotatePerSecond = 0, rotatePerSecondVar = 0;
  BlendFunc blend{BlendFactor::SrcAlpha, BlendFactor::One};
  std::string textureFile;
  std::vector<uint8_t> textureData;    // an embedded picture (PNG bytes), when the file has one
};

// False (with a reason) when the text is not a property list with an emitter dictionary.
bool parseParticlePlist(const std::string& xml, ParticleConfig& out, std::string& why);

}  // namespace eng
