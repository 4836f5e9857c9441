/*
 * Turns the XML text of an emitter description into a ParticleConfig. The top dictionary is first
 * flattened into a map of strings; each field is then looked up by key, converted and clamped,
 * with the value already in the config as its fallback. An embedded picture passes through base64
 * decoding and, when its header says so, decompression, and is stored as bytes without being
 * decoded as an image. A failed parse returns before the config is touched.
 */
#include "engine/render/particle_config.h"

#include <pugixml.hpp>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

namespace eng {

namespace {

// Collects six bits per character and emits a byte whenever eight are waiting. Line breaks, '='
// padding and other foreign characters are skipped, and leftover bits at the end are dropped. "TW"
// gives 19 and 22: (19 << 6 | 22) >> 4 = 77, the letter M.
std::vector<uint8_t> base64(const std::string& s) {
  std::vector<uint8_t> out;
  uint32_t acc = 0;
  int bits = 0;
  for (char c : s) {
    int v;
    if (c >= 'A' && c <= 'Z') v = c - 'A';
    else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
    else if (c >= '0' && c <= '9') v = c - '0' + 52;
    else if (c == '+') v = 62;
    else if (c == '/') v = 63;
    else continue;
    // Old bits fall off the top of acc; at most 12 unread bits are ever needed, so 32 are plenty.
    acc = (acc << 6) | uint32_t(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(uint8_t(acc >> bits));
    }
  }
  return out;
}

// Embedded pictures are PNG bytes, often gzip- or zlib-compressed first.
std::vector<uint8_t> inflateIfNeeded(std::vector<uint8_t> in) {
  bool gz = in.size() > 2 && in[0] == 0x1f && in[1] == 0x8b;
  // A zlib header names method 8 in its low nibble and is a multiple of 31 as a big-endian pair:
  // 0x78 0x9c is 30876 = 31 * 996. A PNG starts with 0x89, low nibble 9, and so passes through
  // unchanged.
  bool zl = in.size() > 2 && (in[0] & 0x0f) == 8 && ((in[0] << 8) | in[1]) % 31 == 0;
  if (!gz && !zl) return in;
  z_stream z{};
  // Adding 32 to the window bits makes zlib detect gzip or zlib framing itself.
  if (inflateInit2(&z, 15 + 32) != Z_OK) return {};
  std::vector<uint8_t> out;
  uint8_t buf[16384];
  z.next_in = in.data();
  z.avail_in = uInt(in.size());
  int rc = Z_OK;
  // The 16 MiB bound keeps a small input from expanding without limit.
  while (rc == Z_OK && out.size() < (16u << 20)) {
    z.next_out = buf;
    z.avail_out = sizeof buf;
    rc = inflate(&z, Z_NO_FLUSH);
    out.insert(out.end(), buf, buf + (sizeof buf - z.avail_out));
    if (rc == Z_BUF_ERROR && z.avail_in == 0) break;
  }
  inflateEnd(&z);
  // Truncated, corrupt or oversized data has not reached the stream's end and gives an empty
  // result, not a partial picture.
  return rc == Z_STREAM_END ? out : std::vector<uint8_t>();
}

// Maps the numeric OpenGL blend constants, written in decimal in a plist (770 is 0x302, SrcAlpha);
// other numbers give the fallback.
BlendFactor glFactor(long v, BlendFactor fallback) {
  switch (v) {
    case 0: return BlendFactor::Zero;
    case 1: return BlendFactor::One;
    case 0x300: return BlendFactor::SrcColor;
    case 0x301: return BlendFactor::OneMinusSrcColor;
    case 0x302: return BlendFactor::SrcAlpha;
    case 0x303: return BlendFactor::OneMinusSrcAlpha;
    case 0x304: return BlendFactor::DstAlpha;
    case 0x305: return BlendFactor::OneMinusDstAlpha;
    case 0x306: return BlendFactor::DstColor;
    case 0x307: return BlendFactor::OneMinusDstColor;
    default: return fallback;
  }
}

}  // namespace

bool parseParticlePlist(const std::string& xml, ParticleConfig& c, std::string& why) {
  pugi::xml_document doc;
  pugi::xml_parse_result r = doc.load_buffer(xml.data(), xml.size());
  if (!r) {
    why = r.description();
    return false;
  }
  pugi::xml_node dict = doc.child("plist").child("dict");
  // A bare <dict> without the <plist> wrapper is accepted too.
  if (!dict) dict = doc.child("dict");
  if (!dict) {
    why = "no <dict> in the property list";
    return false;
  }
  // Only direct children of the dictionary are read; a repeated key keeps its last value.
  std::map<std::string, std::string> v;
  for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key")) {
    pugi::xml_node val = k.next_sibling();
    if (!val) break;
    std::string name = val.name();
    if (name == "key") continue;   // a key without a value
    if (name == "true" || name == "false") v[k.text().get()] = name == "true" ? "1" : "0";
    else v[k.text().get()] = val.text().get();
  }
  // Missing, non-numeric or non-finite values give the fallback unclamped; others are clamped to
  // lo..hi. With maxParticles, "1e9" becomes 4000 and "abc" keeps the default.
  auto num = [&](const char* key, float fallback, float lo, float hi) {
    auto it = v.find(key);
    if (it == v.end()) return fallback;
    char* end = nullptr;
    double d = std::strtod(it->second.c_str(), &end);
    if (end == it->second.c_str() || !std::isfinite(d)) return fallback;
    return float(std::clamp(d, double(lo), double(hi)));
  };
  constexpr float kBig = 1e6f;
  c.maxParticles = int(num("maxParticles", float(c.maxParticles), 0, 4000));
  c.duration = num("duration", c.duration, -1, kBig);
  // Every negative duration means endless, so -0.5 becomes -1 as well.
  if (c.duration < 0) c.duration = -1;
  c.emitterType = num("emitterType", float(c.emitterType), 0, 1) >= 0.5f ? 1 : 0;
  c.positionType = int(num("positionType", float(c.positionType), 0, 2));
  c.angle = num("angle", c.angle, -kBig, kBig);
  c.angleVar = num("angleVariance", c.angleVar, -kBig, kBig);
  c.speed = num("speed", c.speed, -kBig, kBig);
  c.speedVar = num("speedVariance", c.speedVar, -kBig, kBig);
  c.gravity = {num("gravityx", c.gravity.x, -kBig, kBig), num("gravityy", c.gravity.y, -kBig, kBig)};
  c.radialAccel = num("radialAcceleration", c.radialAccel, -kBig, kBig);
  c.radialAccelVar = num("radialAccelVariance", c.radialAccelVar, -kBig, kBig);
  c.tangentialAccel = num("tangentialAcceleration", c.tangentialAccel, -kBig, kBig);
  c.tangentialAccelVar = num("tangentialAccelVariance", c.tangentialAccelVar, -kBig, kBig);
  c.life = num("particleLifespan", c.life, 0, 1000);
  c.lifeVar = num("particleLifespanVariance", c.lifeVar, 0, 1000);
  c.startSize = num("startParticleSize", c.startSize, 0, 4096);
  c.startSizeVar = num("startParticleSizeVariance", c.startSizeVar, 0, 4096);
  // The range reaches down to -1 because a negative end size tells emitOne to keep the start size.
  c.endSize = num("finishParticleSize", c.endSize, -1, 4096);
  c.endSizeVar = num("finishParticleSizeVariance", c.endSizeVar, 0, 4096);
  // Builds four keys from one prefix: "startColor" reads startColorRed, startColorGreen,
  // startColorBlue and startColorAlpha.
  auto colour = [&](const char* prefix, Color4F fallback) {
    std::string p(prefix);
    return Color4F{num((p + "Red").c_str(), fallback.r, 0, 1), num((p + "Green").c_str(), fallback.g, 0, 1),
                   num((p + "Blue").c_str(), fallback.b, 0, 1), num((p + "Alpha").c_str(), fallback.a, 0, 1)};
  };
  c.startColour = colour("startColor", c.startColour);
  c.startColourVar = colour("startColorVariance", c.startColourVar);
  c.endColour = colour("finishColor", c.endColour);
  c.endColourVar = colour("finishColorVariance", c.endColourVar);
  c.sourceVar = {num("sourcePositionVariancex", c.sourceVar.x, -kBig, kBig),
                 num("sourcePositionVariancey", c.sourceVar.y, -kBig, kBig)};
  c.spinStart = num("rotationStart", c.spinStart, -kBig, kBig);
  c.spinStartVar = num("rotationStartVariance", c.spinStartVar, -kBig, kBig);
  c.spinEnd = num("rotationEnd", c.spinEnd, -kBig, kBig);
  c.spinEndVar = num("rotationEndVariance", c.spinEndVar, -kBig, kBig);
  c.maxRadius = num("maxRadius", c.maxRadius, -kBig, kBig);
  c.maxRadiusVar = num("maxRadiusVariance", c.maxRadiusVar, -kBig, kBig);
  c.minRadius = num("minRadius", c.minRadius, -kBig, kBig);
  c.minRadiusVar = num("minRadiusVariance", c.minRadiusVar, -kBig, kBig);
  c.rotatePerSecond = num("rotatePerSecond", c.rotatePerSecond, -kBig, kBig);
  c.rotatePerSecondVar = num("rotatePerSecondVariance", c.rotatePerSecondVar, -kBig, kBig);
  // -1 matches no case in glFactor, so an absent key leaves the configured factor in place.
  c.blend.src = glFactor(long(num("blendFuncSource", -1, -1, 1e5f)), c.blend.src);
  c.blend.dst = glFactor(long(num("blendFuncDestination", -1, -1, 1e5f)), c.blend.dst);
  if (auto it = v.find("textureFileName"); it != v.end()) c.textureFile = it->second;
  // Data that fails to decompress leaves textureData empty, which initWithText treats as having no
  // embedded picture.
  if (auto it = v.find("textureImageData"); it != v.end() && !it->second.empty())
    c.textureData = inflateIfNeeded(base64(it->second));
  return true;
}

}  // namespace eng
