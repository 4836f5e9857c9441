#pragma once
// Parsed skeleton data: the setup pose, slots, skins and animations of one ".json" file with the
// pages and regions of its ".atlas". Immutable after parsing, so many nodes share one copy.
//
// What the readers take:
//   .json  bones (setup pose, parents), slots (setup colour, attachment, blend), skins with region
//          attachments (the object form {"skin": {...}} and the array form [{"name", ...}]),
//          animations with bone rotate / translate / scale timelines (also the split x / y
//          forms), slot attachment and colour timelines, linear, stepped and bezier curves.
//          Anything else (meshes, constraints, events, draw order, deform) is noted once per file
//          and skipped. A file that is not JSON, or whose bones or slots do not hold together,
//          gives an empty skeleton and one log line.
//   .atlas pages (file, size) and regions (position, size, rotation, offsets), in both the
//          older "xy:/size:" and the newer "bounds:" layouts.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/types.h"

namespace eng {

struct AtlasPage {
  std::string file;
  int width = 0, height = 0;
};

struct AtlasRegion {
  std::string name;
  int page = 0;
  int x = 0, y = 0;                          // top-left corner on the page, in pixels
  int width = 0, height = 0;                 // the upright picture's size
  bool rotated = false;                      // packed turned by 90°: spans height × width
  float offsetX = 0, offsetY = 0;            // whitespace trimmed off the original picture
  float originalWidth = 0, originalHeight = 0;
};

struct Atlas {
  std::vector<AtlasPage> pages;
  std::vector<AtlasRegion> regions;
  const AtlasRegion* find(const std::string& name) const;
};

struct BoneData {
  std::string name;
  int parent = -1;
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0, length = 0;
};

enum class SlotBlend : uint8_t { Normal, Additive, Multiply, Screen };

struct SlotData {
  std::string name;
  int bone = 0;
  Color4F colour{1, 1, 1, 1};
  std::string attachment;                    // setup attachment, "" for none
  SlotBlend blend = SlotBlend::Normal;
};

// A picture fixed to a bone: centred on (x, y) of the bone, turned and scaled there.
struct RegionAttachment {
  std::string name, path;                    // path names the atlas region
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
  Color4F colour{1, 1, 1, 1};
  int region = -1;                           // index into Atlas::regions, −1 when the atlas lacks it
};

struct SkinData {
  std::string name;
  std::vector<std::map<std::string, RegionAttachment>> slots;  // per slot: attachment name -> it
  const RegionAttachment* find(int slot, const std::string& name) const;
};

// One key of a one-value timeline and the curve that leads to the next key. Bezier control
// points are kept in absolute (time, value) coordinates of that segment.
struct CurveKey {
  enum Curve : uint8_t { Linear, Stepped, Bezier };
  float time = 0, value = 0;
  Curve curve = Linear;
  float cx1 = 0, cy1 = 0, cx2 = 0, cy2 = 0;
};

// The value of a timeline at time t; false before its first key (the property is not touched).
bool sampleCurve(const std::vector<CurveKey>& keys, float t, float& value);

enum class BoneProperty : uint8_t { Rotate, TranslateX, TranslateY, ScaleX, ScaleY };

struct BoneTimeline {
  int bone = 0;
  BoneProperty property = BoneProperty::Rotate;
  std::vector<CurveKey> keys;
};

struct ColourTimeline {
  int slot = 0;
  int channel = 0;                           // 0 r, 1 g, 2 b, 3 a
  std::vector<CurveKey> keys;
};

struct AttachmentKey {
  float time = 0;
  std::string name;                          // "" hides the slot's attachment
};

struct AttachmentTimeline {
  int slot = 0;
  std::vector<AttachmentKey> keys;
};

struct AnimationData {
  std::string name;
  float duration = 0;                        // the last key time of any timeline
  std::vector<BoneTimeline> bones;
  std::vector<ColourTimeline> colours;
  std::vector<AttachmentTimeline> attachments;
};

struct SkeletonData {
  std::string jsonFile, atlasFile;
  float scale = 1;
  bool loaded = false;                       // false: missing or broken, everything empty
  std::vector<BoneData> bones;               // parents before children
  std::vector<SlotData> slots;               // in draw order
  std::vector<SkinData> skins;
  std::vector<AnimationData> animations;     // in stored order
  Atlas atlas;
  std::string atlasDir;                      // folder of the atlas file, for its page pictures

  int findBone(const std::string& name) const;
  int findSlot(const std::string& name) const;
  int findSkin(const std::string& name) const;
  int findAnimation(const std::string& name) const;   // exact, case-sensitive
};

// Readers of file contents (no file access; the fuzzers call them directly). On a broken input
// they return false with a one-line reason in `error`; `notes` collects what was skipped.
bool readAtlas(const std::string& text, Atlas& out, std::string& error);
bool readSkeletonJson(const std::string& text, float scale, SkeletonData& out, std::string& error,
                      std::vector<std::string>& notes);

// The full load: files found through eng::Files (or the bundled stand-ins), both readers, and
// the log lines for what is missing, broken or unsupported. Never nullptr.
std::shared_ptr<SkeletonData> loadSkeletonData(const std::string& jsonFile,
                                               const std::string& atlasFile, float scale);

}  // namespace eng
