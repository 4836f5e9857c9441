// Skeleton data lookups, curve sampling and the file loader (search paths, then the bundled
// stand-ins under assets/skeletons/).
#include "engine/skeleton/skeleton_data.h"

#include <fstream>
#include <sstream>

#include "engine/platform/log.h"
#include "engine/render/assets.h"

namespace eng {

namespace {

// Linear scan, so when names repeat the lowest index wins; −1 means no element has that name.
template <class T>
int indexOf(const std::vector<T>& v, const std::string& name) {
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i].name == name) return int(i);
  return -1;
}

// Cubic Bernstein form on one axis: u = 0 gives p0 and u = 1 gives p3. sampleCurve runs it once
// over times and once over values with the same u.
float bezierAt(float p0, float p1, float p2, float p3, float u) {
  float v = 1 - u;
  return v * v * v * p0 + 3 * v * v * u * p1 + 3 * v * u * u * p2 + u * u * u * p3;
}

struct Found {
  bool ok = false;
  std::string text, dir;
};

// Keeps the trailing slash so a file name can be appended directly: "a/b.atlas" gives "a/", a bare
// "b.atlas" gives "".
std::string dirOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The file by exact name on the search paths, else the bundled stand-in of that name.
Found findFile(const std::string& name) {
  Found f;
  std::string path = findAsset(name, "skeletons");
  if (path.empty()) return f;
  std::ifstream in(path, std::ios::binary);
  if (!in) return f;
  std::ostringstream ss;
  ss << in.rdbuf();
  return {true, ss.str(), dirOf(path)};
}

}  // namespace

int SkeletonData::findBone(const std::string& name) const { return indexOf(bones, name); }
int SkeletonData::findSlot(const std::string& name) const { return indexOf(slots, name); }
int SkeletonData::findSkin(const std::string& name) const { return indexOf(skins, name); }
int SkeletonData::findAnimation(const std::string& name) const { return indexOf(animations, name); }

// The pointer refers into the skin's own map, so it must not outlive the skin data.
const RegionAttachment* SkinData::find(int slot, const std::string& name) const {
  if (slot < 0 || size_t(slot) >= slots.size()) return nullptr;
  auto it = slots[slot].find(name);
  return it == slots[slot].end() ? nullptr : &it->second;
}

bool sampleCurve(const std::vector<CurveKey>& keys, float t, float& value) {
  // value is left untouched here, so the caller's own value stands.
  if (keys.empty() || t < keys.front().time) return false;
  // Holds the last value after the end. It also takes the single-key case, so the search below has
  // at least two keys and lo + 1 exists.
  if (t >= keys.back().time) {
    value = keys.back().value;
    return true;
  }
  // Last key at or before t (keys are sorted).
  size_t lo = 0, hi = keys.size() - 1;
  // Invariant: keys[lo].time <= t < keys[hi].time. With times 0, 1, 2, 4 and t = 2.5, lo goes 0,
  // 1, 2 and stops beside hi = 3.
  while (hi - lo > 1) {
    size_t mid = (lo + hi) / 2;
    (keys[mid].time <= t ? lo : hi) = mid;
  }
  const CurveKey& a = keys[lo];
  const CurveKey& b = keys[lo + 1];
  float span = b.time - a.time;
  // The span test keeps the divisions below from dividing by zero.
  if (a.curve == CurveKey::Stepped || span <= 0 || t == a.time) {
    value = a.value;
    return true;
  }
  if (a.curve == CurveKey::Linear) {
    value = a.value + (b.value - a.value) * ((t - a.time) / span);
    return true;
  }
  // Bezier: find the parameter whose time is t (time grows along the curve), then its value.
  float u0 = 0, u1 = 1;
  // Each pass halves the interval, so 24 leave u within about 6e-8, near float precision.
  for (int i = 0; i < 24; ++i) {
    float u = (u0 + u1) * 0.5f;
    (bezierAt(a.time, a.cx1, a.cx2, b.time, u) < t ? u0 : u1) = u;
  }
  value = bezierAt(a.value, a.cy1, a.cy2, b.value, (u0 + u1) * 0.5f);
  return true;
}

std::shared_ptr<SkeletonData> loadSkeletonData(const std::string& jsonFile,
                                               const std::string& atlasFile, float scale) {
  auto data = std::make_shared<SkeletonData>();
  data->jsonFile = jsonFile;
  data->atlasFile = atlasFile;
  data->scale = scale;
  Found json = findFile(jsonFile);
  if (!json.ok) {
    logOnce("engine", "missing skeleton " + jsonFile);
    return data;
  }
  Found atlas = findFile(atlasFile);
  std::string error;
  if (!atlas.ok) {
    logOnce("engine", "missing atlas " + atlasFile + " (skeleton " + jsonFile + " drawn as boxes)");
  } else if (!readAtlas(atlas.text, data->atlas, error)) {
    logOnce("engine", "broken atlas " + atlasFile + ": " + error);
    // Drops whatever was read before the error; loading goes on without regions.
    data->atlas = Atlas();
  }
  data->atlasDir = atlas.dir;
  std::vector<std::string> notes;
  // Runs after the atlas is read, so the data handed over already holds its regions.
  if (!readSkeletonJson(json.text, scale, *data, error, notes)) {
    logOnce("engine", "broken skeleton " + jsonFile + ": " + error + "; it has no bones");
    // A fresh object, because the failed read may have left data partly filled; loaded stays
    // false.
    auto empty = std::make_shared<SkeletonData>();
    empty->jsonFile = jsonFile;
    empty->atlasFile = atlasFile;
    empty->scale = scale;
    return empty;
  }
  data->loaded = true;
  if (!notes.empty()) {
    std::string line = "skeleton " + jsonFile + " skips what it does not support:";
    for (size_t i = 0; i < notes.size(); ++i) line += (i ? "; " : " ") + notes[i];
    logOnce("engine", line);
  }
  return data;
}

}  // namespace eng
