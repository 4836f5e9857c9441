// The skeleton ".json" reader. Written for the layouts of the 3.x and 4.x exporters: rotate keys
// as "angle" or "value", colours as "color" / "rgba" / "rgb" / "alpha", curves as "stepped", four
// normalised numbers (3.x, also split as curve/c2/c3/c4) or absolute control points per value
// (4.x). The file's objects keep their order, so animations are listed as stored.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/skeleton/skeleton_data.h"

namespace eng {

namespace {

using Json = nlohmann::ordered_json;

// Values are clamped so that nothing later turns into an infinity or a NaN.
float finite(double v, float lo = -1e9f, float hi = 1e9f) {
  if (!(v == v)) return 0;
  return float(std::clamp(v, double(lo), double(hi)));
}

float number(const Json& o, const char* key, float fallback) {
  if (!o.is_object()) return fallback;
  auto it = o.find(key);
  if (it == o.end() || !it->is_number()) return fallback;
  return finite(it->get<double>());
}

std::string text(const Json& o, const char* key, const std::string& fallback = {}) {
  if (!o.is_object()) return fallback;
  auto it = o.find(key);
  if (it == o.end() || !it->is_string()) return fallback;
  return it->get<std::string>();
}

bool hexColour(const std::string& s, Color4F& c) {
  if (s.size() != 8 && s.size() != 6) return false;
  float ch[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < s.size() / 2; ++i) {
    char buf[3] = {s[2 * i], s[2 * i + 1], 0};
    char* end = nullptr;
    long v = std::strtol(buf, &end, 16);
    if (end != buf + 2) return false;
    ch[i] = float(v) / 255.0f;
  }
  c = {ch[0], ch[1], ch[2], ch[3]};
  return true;
}

// A member by reference (null when absent): deep files are never copied, so nesting costs no
// stack.
const Json& field(const Json& o, const char* key) {
  static const Json none;
  if (!o.is_object()) return none;
  auto it = o.find(key);
  return it == o.end() ? none : *it;
}

float keyTime(const Json& k) { return finite(number(k, "time", 0), 0, 1e6f); }

// The latest key time anywhere under an animation, unsupported timelines included, so that
// durations match what the exporter meant.
float lastTime(const Json& j, int depth = 0) {
  if (depth > 32) return 0;
  float t = 0;
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.key() == "time" && it->is_number()) t = std::max(t, finite(it->get<double>(), 0, 1e6f));
      else if (it->is_structured()) t = std::max(t, lastTime(*it, depth + 1));
    }
  } else if (j.is_array()) {
    for (const auto& e : j)
      if (e.is_structured()) t = std::max(t, lastTime(e, depth + 1));
  }
  return t;
}

using Keys = std::vector<const Json*>;

struct Reader {
  float scale;
  int major = 3;
  SkeletonData& out;
  std::set<std::string> notes;

  void note(const std::string& what) { notes.insert(what); }

  // One value channel of a timeline: values[i] of key i, curves read from the keys.
  std::vector<CurveKey> curve(const Keys& keys, int channels, int channel,
                              const std::vector<float>& values) {
    std::vector<CurveKey> result;
    for (size_t i = 0; i < keys.size(); ++i) {
      CurveKey k;
      k.time = keyTime(*keys[i]);
      k.value = values[i];
      result.push_back(k);
    }
    for (size_t i = 0; i + 1 < result.size(); ++i) {
      const Json& key = *keys[i];
      CurveKey& k = result[i];
      const CurveKey& next = result[i + 1];
      auto c = key.is_object() ? key.find("curve") : key.end();
      if (!key.is_object() || c == key.end()) continue;
      if (c->is_string()) {
        if (c->get<std::string>() == "stepped") k.curve = CurveKey::Stepped;
        continue;
      }
      float p[4];
      bool absolute = false;
      if (c->is_number()) {  // curve, c2, c3, c4
        p[0] = finite(c->get<double>());
        p[1] = number(key, "c2", 0);
        p[2] = number(key, "c3", 1);
        p[3] = number(key, "c4", 1);
      } else if (c->is_array() && c->size() >= 4) {
        size_t base = 0;
        absolute = major >= 4 || c->size() > 4;
        if (absolute && c->size() >= size_t(4 * channels)) base = size_t(4 * channel);
        for (int n = 0; n < 4; ++n) {
          const Json& e = (*c)[base + n];
          p[n] = e.is_number() ? finite(e.get<double>()) : 0;
        }
      } else {
        continue;
      }
      float dt = next.time - k.time, dv = next.value - k.value;
      k.curve = CurveKey::Bezier;
      if (absolute) {
        k.cx1 = p[0]; k.cy1 = p[1]; k.cx2 = p[2]; k.cy2 = p[3];
      } else {
        k.cx1 = k.time + p[0] * dt; k.cy1 = k.value + p[1] * dv;
        k.cx2 = k.time + p[2] * dt; k.cy2 = k.value + p[3] * dv;
      }
      // Control times outside the segment would make time run backwards inside it.
      k.cx1 = std::clamp(k.cx1, k.time, std::max(k.time, next.time));
      k.cx2 = std::clamp(k.cx2, k.time, std::max(k.time, next.time));
    }
    return result;
  }

  // Keys sorted by time (stable), objects only.
  static Keys sortedKeys(const Json& keys) {
    Keys sorted;
    for (const auto& k : keys)
      if (k.is_object()) sorted.push_back(&k);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Json* a, const Json* b) { return keyTime(*a) < keyTime(*b); });
    return sorted;
  }

  void boneChannel(AnimationData& a, int bone, BoneProperty p, const Keys& keys, int channels,
                   int channel, const char* name, float fallback, float factor) {
    std::vector<float> values;
    for (const Json* k : keys) values.push_back(number(*k, name, fallback) * factor);
    BoneTimeline t{bone, p, curve(keys, channels, channel, values)};
    if (!t.keys.empty()) a.bones.push_back(std::move(t));
  }

  void boneTimelines(AnimationData& a, const std::string& animName, const Json& bones) {
    if (!bones.is_object()) return;
    for (auto it = bones.begin(); it != bones.end(); ++it) {
      int bone = out.findBone(it.key());
      if (bone < 0) {
        note("animation \"" + animName + "\" keys the unknown bone \"" + it.key() + "\"");
        continue;
      }
      if (!it->is_object()) continue;
      for (auto tl = it->begin(); tl != it->end(); ++tl) {
        if (!tl->is_array()) continue;
        Keys keys = sortedKeys(*tl);
        const std::string& kind = tl.key();
        if (kind == "rotate") {
          std::vector<float> values;
          for (const Json* k : keys) values.push_back(number(*k, "value", number(*k, "angle", 0)));
          BoneTimeline t{bone, BoneProperty::Rotate, curve(keys, 1, 0, values)};
          if (!t.keys.empty()) a.bones.push_back(std::move(t));
        } else if (kind == "translate") {
          boneChannel(a, bone, BoneProperty::TranslateX, keys, 2, 0, "x", 0, scale);
          boneChannel(a, bone, BoneProperty::TranslateY, keys, 2, 1, "y", 0, scale);
        } else if (kind == "translatex") {
          boneChannel(a, bone, BoneProperty::TranslateX, keys, 1, 0, "value", 0, scale);
        } else if (kind == "translatey") {
          boneChannel(a, bone, BoneProperty::TranslateY, keys, 1, 0, "value", 0, scale);
        } else if (kind == "scale") {
          boneChannel(a, bone, BoneProperty::ScaleX, keys, 2, 0, "x", 1, 1);
          boneChannel(a, bone, BoneProperty::ScaleY, keys, 2, 1, "y", 1, 1);
        } else if (kind == "scalex") {
          boneChannel(a, bone, BoneProperty::ScaleX, keys, 1, 0, "value", 1, 1);
        } else if (kind == "scaley") {
          boneChannel(a, bone, BoneProperty::ScaleY, keys, 1, 0, "value", 1, 1);
        } else {
          note("bone timeline \"" + kind + "\"");
        }
      }
    }
  }

  void colourChannels(AnimationData& a, int slot, const Keys& keys, int first, int count) {
    for (int ch = first; ch < first + count; ++ch) {
      std::vector<float> values;
      for (const Json* k : keys) {
        Color4F c{1, 1, 1, 1};
        hexColour(text(*k, "color"), c);
        float v[4] = {c.r, c.g, c.b, c.a};
        values.push_back(v[ch]);
      }
      ColourTimeline t{slot, ch, curve(keys, count, ch - first, values)};
      if (!t.keys.empty()) a.colours.push_back(std::move(t));
    }
  }

  void slotTimelines(AnimationData& a, const std::string& animName, const Json& slots) {
    if (!slots.is_object()) return;
    for (auto it = slots.begin(); it != slots.end(); ++it) {
      int slot = out.findSlot(it.key());
      if (slot < 0) {
        note("animation \"" + animName + "\" keys the unknown slot \"" + it.key() + "\"");
        continue;
      }
      if (!it->is_object()) continue;
      for (auto tl = it->begin(); tl != it->end(); ++tl) {
        if (!tl->is_array()) continue;
        Keys keys = sortedKeys(*tl);
        const std::string& kind = tl.key();
        if (kind == "attachment") {
          AttachmentTimeline t{slot, {}};
          for (const Json* k : keys) t.keys.push_back({keyTime(*k), text(*k, "name")});
          if (!t.keys.empty()) a.attachments.push_back(std::move(t));
        } else if (kind == "color" || kind == "rgba") {
          colourChannels(a, slot, keys, 0, 4);
        } else if (kind == "rgb") {
          colourChannels(a, slot, keys, 0, 3);
        } else if (kind == "alpha") {
          std::vector<float> values;
          for (const Json* k : keys) values.push_back(std::clamp(number(*k, "value", 1), 0.f, 1.f));
          ColourTimeline t{slot, 3, curve(keys, 1, 0, values)};
          if (!t.keys.empty()) a.colours.push_back(std::move(t));
        } else {
          note("slot timeline \"" + kind + "\"");
        }
      }
    }
  }

  bool bones(const Json& j, std::string& error) {
    if (!j.is_array()) {
      error = "\"bones\" is not a list";
      return false;
    }
    for (const auto& b : j) {
      BoneData d;
      d.name = text(b, "name");
      if (d.name.empty()) {
        error = "a bone without a name";
        return false;
      }
      std::string parent = text(b, "parent");
      if (!parent.empty()) {
        d.parent = out.findBone(parent);
        if (d.parent < 0) {
          error = "bone \"" + d.name + "\" names the unknown parent \"" + parent + "\"";
          return false;
        }
      }
      d.x = number(b, "x", 0) * scale;
      d.y = number(b, "y", 0) * scale;
      d.rotation = number(b, "rotation", 0);
      d.scaleX = number(b, "scaleX", 1);
      d.scaleY = number(b, "scaleY", 1);
      d.shearX = number(b, "shearX", 0);
      d.shearY = number(b, "shearY", 0);
      d.length = number(b, "length", 0) * scale;
      std::string mode = text(b, "inherit", text(b, "transform", "normal"));
      if (mode != "normal") note("bone transform mode \"" + mode + "\"");
      if (b.is_object() && (b.contains("inheritRotation") || b.contains("inheritScale")))
        note("bone inheritance switches");
      out.bones.push_back(std::move(d));
    }
    return true;
  }

  bool slots(const Json& j, std::string& error) {
    if (j.is_null()) return true;
    if (!j.is_array()) {
      error = "\"slots\" is not a list";
      return false;
    }
    for (const auto& s : j) {
      SlotData d;
      d.name = text(s, "name");
      std::string bone = text(s, "bone");
      d.bone = out.findBone(bone);
      if (d.name.empty() || d.bone < 0) {
        error = "slot \"" + d.name + "\" has no known bone";
        return false;
      }
      std::string colour = text(s, "color");
      if (!colour.empty() && !hexColour(colour, d.colour)) note("slot colour \"" + colour + "\"");
      d.attachment = text(s, "attachment");
      std::string blend = text(s, "blend", "normal");
      if (blend == "additive") d.blend = SlotBlend::Additive;
      else if (blend == "multiply") d.blend = SlotBlend::Multiply;
      else if (blend == "screen") d.blend = SlotBlend::Screen;
      if (s.is_object() && s.contains("dark")) note("two-colour tint");
      out.slots.push_back(std::move(d));
    }
    return true;
  }

  void skin(const std::string& name, const Json& attachments) {
    SkinData skin;
    skin.name = name;
    skin.slots.resize(out.slots.size());
    if (attachments.is_object()) {
      for (auto s = attachments.begin(); s != attachments.end(); ++s) {
        int slot = out.findSlot(s.key());
        if (slot < 0) {
          note("skin \"" + name + "\" names the unknown slot \"" + s.key() + "\"");
          continue;
        }
        if (!s->is_object()) continue;
        for (auto a = s->begin(); a != s->end(); ++a) {
          const Json& att = *a;
          std::string type = text(att, "type", "region");
          if (type != "region") {
            note(type + " attachments");
            continue;
          }
          RegionAttachment r;
          r.name = a.key();
          r.path = text(att, "path", text(att, "name", r.name));
          r.x = number(att, "x", 0) * scale;
          r.y = number(att, "y", 0) * scale;
          r.rotation = number(att, "rotation", 0);
          r.scaleX = number(att, "scaleX", 1);
          r.scaleY = number(att, "scaleY", 1);
          r.width = number(att, "width", 32) * scale;
          r.height = number(att, "height", 32) * scale;
          std::string colour = text(att, "color");
          if (!colour.empty()) hexColour(colour, r.colour);
          if (const AtlasRegion* reg = out.atlas.find(r.path)) {
            r.region = int(reg - out.atlas.regions.data());
          } else if (!out.atlas.pages.empty()) {
            note("region \"" + r.path + "\" missing from the atlas");
          }
          skin.slots[slot].emplace(r.name, std::move(r));
        }
      }
    }
    out.skins.push_back(std::move(skin));
  }

  void skins(const Json& j) {
    if (j.is_object()) {  // older layout: {"default": {slot: {name: attachment}}}
      for (auto it = j.begin(); it != j.end(); ++it) skin(it.key(), *it);
    } else if (j.is_array()) {  // newer layout: [{"name": "default", "attachments": {...}}]
      for (const auto& s : j) {
        if (!s.is_object()) continue;
        skin(text(s, "name", "default"), field(s, "attachments"));
        for (const char* extra : {"bones", "ik", "transform", "path"})
          if (s.contains(extra)) note("skin constraints");
      }
    }
  }

  void animations(const Json& j) {
    if (!j.is_object()) return;
    for (auto it = j.begin(); it != j.end(); ++it) {
      AnimationData a;
      a.name = it.key();
      a.duration = lastTime(*it);
      if (it->is_object()) {
        for (auto part = it->begin(); part != it->end(); ++part) {
          if (part.key() == "bones") boneTimelines(a, a.name, *part);
          else if (part.key() == "slots") slotTimelines(a, a.name, *part);
          else note("\"" + part.key() + "\" timelines");
        }
      }
      out.animations.push_back(std::move(a));
    }
  }
};

}  // namespace

bool readSkeletonJson(const std::string& source, float scale, SkeletonData& out,
                      std::string& error, std::vector<std::string>& notes) {
  Json root = Json::parse(source, nullptr, false);
  if (root.is_discarded()) {
    error = "not valid JSON";
    return false;
  }
  if (!root.is_object()) {
    error = "the top level is not an object";
    return false;
  }
  if (!(scale > 0 && scale < 1e6f)) scale = 1;
  Reader r{scale, 3, out, {}};
  std::string version = text(field(root, "skeleton"), "spine");
  if (!version.empty()) r.major = int(std::clamp(std::strtol(version.c_str(), nullptr, 10), 0L, 99L));
  out.bones.clear();
  out.slots.clear();
  out.skins.clear();
  out.animations.clear();
  auto bones = root.find("bones");
  if (bones == root.end()) {
    error = "no \"bones\" list";
    return false;
  }
  if (!r.bones(*bones, error) || !r.slots(field(root, "slots"), error)) {
    out.bones.clear();
    out.slots.clear();
    return false;
  }
  r.skins(field(root, "skins"));
  r.animations(field(root, "animations"));
  for (const char* c : {"ik", "transform", "path"}) {
    auto it = root.find(c);
    if (it != root.end() && !it->empty()) r.note(std::string(c) + " constraints");
  }
  if (root.contains("events")) r.note("events");
  notes.assign(r.notes.begin(), r.notes.end());
  return true;
}

}  // namespace eng
