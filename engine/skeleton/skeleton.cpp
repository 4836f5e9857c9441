// The skeleton node: tracks, the pose of each frame, slots, bones, the pose box and drawing.
//
// Each pose starts from the setup pose of the bones and the setup attachments of the slots, then
// applies what every track shows, in track order (a higher track overrides what it keys).
// Slot colours are state: only a colour timeline changes them, so an alpha set by the game
// survives animations that do not key that slot's colour.
#include "engine/skeleton/skeleton.h"

#include <algorithm>
#include <cmath>

#include "engine/core/clock.h"
#include "engine/platform/log.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/schedule/scheduler.h"
#include "engine/skeleton/skeleton_data.h"
#include "engine/skeleton/tracks.h"
#include "engine/storage/files.h"

namespace eng {

namespace {

SkeletonCache* gCache = nullptr;
int gParses = 0;

// A bone or an attachment's own transform: translate, turn counter-clockwise (with shear of
// each axis), scale.
Affine boneLocal(float x, float y, float rotation, float sx, float sy, float shx = 0,
                 float shy = 0) {
  float rx = (rotation + shx) * kDegToRad, ry = (rotation + 90 + shy) * kDegToRad;
  return {std::cos(rx) * sx, std::sin(rx) * sx, std::cos(ry) * sy, std::sin(ry) * sy, x, y};
}

BlendFunc blendOf(SlotBlend b) {
  switch (b) {
    case SlotBlend::Additive: return {BlendFactor::One, BlendFactor::One};
    case SlotBlend::Multiply: return {BlendFactor::DstColor, BlendFactor::OneMinusSrcAlpha};
    case SlotBlend::Screen: return {BlendFactor::One, BlendFactor::OneMinusSrcColor};
    default: return BlendFunc::normal();
  }
}

uint8_t byteOf(float v) { return uint8_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

void growBox(Rect& box, bool& any, Vec2 p) {
  if (!any) {
    box = Rect(p, Size());
    any = true;
    return;
  }
  float x0 = std::min(box.minX(), p.x), y0 = std::min(box.minY(), p.y);
  float x1 = std::max(box.maxX(), p.x), y1 = std::max(box.maxY(), p.y);
  box = Rect(x0, y0, x1 - x0, y1 - y0);
}

class BoneState final : public SkeletonBone {
 public:
  explicit BoneState(const BoneData* d) : data(d) { toSetup(); }
  const std::string& name() const override { return data->name; }
  float worldX() const override { return world.tx; }
  float worldY() const override { return world.ty; }
  float rotation() const override { return rot; }
  float scaleX() const override { return sx; }
  float scaleY() const override { return sy; }
  float worldRotation() const override { return std::atan2(world.b, world.a) / kDegToRad; }
  float worldScaleX() const override { return std::sqrt(world.a * world.a + world.b * world.b); }
  float worldScaleY() const override { return std::sqrt(world.c * world.c + world.d * world.d); }

  void toSetup() {
    x = data->x; y = data->y; rot = data->rotation; sx = data->scaleX; sy = data->scaleY;
  }
  const BoneData* data;
  float x = 0, y = 0, rot = 0, sx = 1, sy = 1;
  Affine world;
};

class SlotState final : public SkeletonSlot {
 public:
  explicit SlotState(const SlotData* d) : data(d) { toSetup(); }
  const std::string& name() const override { return data->name; }
  Color4F colour() const override { return colour_; }
  void setColour(Color4F c) override { colour_ = c; }
  void setAlpha(float a) override { colour_.a = a; }
  const std::string& attachment() const override { return attachmentName; }

  void toSetup() {
    colour_ = data->colour;
    attachmentName = data->attachment;
  }
  const SlotData* data;
  Color4F colour_;
  std::string attachmentName;
  // The attachment last looked up, for the name and skin it was looked up with.
  mutable const RegionAttachment* resolved = nullptr;
  mutable std::string resolvedName;
  mutable int resolvedSkin = -2;
};

}  // namespace

struct SkeletonNode::Impl {
  const SkeletonData* data = nullptr;
  std::vector<BoneState> bones;
  std::vector<SlotState> slots;
  int skin = -1;                       // −1: only the "default" skin
  int defaultSkin = -1;
  Tracks tracks;
  double now = 0;                      // the animation clock
  float timeScale = 1;
  bool registered = false;
  bool texturesLooked = false;
  std::vector<Retained<Texture>> pages;

  const RegionAttachment* attachmentOf(size_t slot) const {
    const SlotState& s = slots[slot];
    if (s.resolvedSkin != skin || s.resolvedName != s.attachmentName) {
      s.resolved = lookUp(slot, s.attachmentName);
      s.resolvedName = s.attachmentName;
      s.resolvedSkin = skin;
    }
    return s.resolved;
  }

  // The current skin's attachment of that name, else the default skin's.
  const RegionAttachment* lookUp(size_t slot, const std::string& name) const {
    if (name.empty()) return nullptr;
    if (skin >= 0)
      if (auto* a = data->skins[size_t(skin)].find(int(slot), name)) return a;
    if (defaultSkin >= 0 && defaultSkin != skin)
      return data->skins[size_t(defaultSkin)].find(int(slot), name);
    return nullptr;
  }

  void apply(const AnimationData& a, float t) {
    float v;
    for (const auto& tl : a.bones) {
      if (!sampleCurve(tl.keys, t, v)) continue;
      BoneState& b = bones[size_t(tl.bone)];
      switch (tl.property) {
        case BoneProperty::Rotate: b.rot = b.data->rotation + v; break;
        case BoneProperty::TranslateX: b.x = b.data->x + v; break;
        case BoneProperty::TranslateY: b.y = b.data->y + v; break;
        case BoneProperty::ScaleX: b.sx = b.data->scaleX * v; break;
        case BoneProperty::ScaleY: b.sy = b.data->scaleY * v; break;
      }
    }
    for (const auto& tl : a.colours) {
      if (!sampleCurve(tl.keys, t, v)) continue;
      Color4F& c = slots[size_t(tl.slot)].colour_;
      float* ch[4] = {&c.r, &c.g, &c.b, &c.a};
      *ch[tl.channel & 3] = std::clamp(v, 0.f, 1.f);
    }
    for (const auto& tl : a.attachments) {
      const AttachmentKey* key = nullptr;
      for (const auto& k : tl.keys)
        if (k.time <= t) key = &k;
      if (key) slots[size_t(tl.slot)].attachmentName = key->name;
    }
  }

  void pose() {
    for (auto& b : bones) b.toSetup();
    for (auto& s : slots) s.attachmentName = s.data->attachment;
    for (int i = 0; i < tracks.count(); ++i) {
      int anim;
      float t;
      if (tracks.shown(i, now, anim, t)) apply(data->animations[size_t(anim)], t);
    }
    for (auto& b : bones) {
      Affine local = boneLocal(b.x, b.y, b.rot, b.sx, b.sy, b.data->shearX, b.data->shearY);
      b.world = b.data->parent >= 0 ? bones[size_t(b.data->parent)].world * local : local;
    }
  }

  // The attachment's rect (0, 0, width, height) in node space.
  Affine attachmentTransform(size_t slot, const RegionAttachment& a) const {
    const BoneState& b = bones[size_t(slots[slot].data->bone)];
    return b.world * boneLocal(a.x, a.y, a.rotation, a.scaleX, a.scaleY) *
           Affine::translate(-a.width / 2, -a.height / 2);
  }

  // Page pictures are real files on the search paths or beside the atlas; a skeleton without
  // them (the stand-ins) draws its regions as boxes in the attachments' colours.
  void lookUpTextures() {
    texturesLooked = true;
    Files& files = Files::get();
    for (const auto& page : data->atlas.pages) {
      Texture* t = nullptr;
      if (!files.fullPath(page.file).empty()) {
        t = TextureCache::get().load(page.file);
      } else if (!data->atlasDir.empty() && files.exists(data->atlasDir + page.file)) {
        t = TextureCache::get().loadAbsolute(data->atlasDir + page.file);
      }
      if (t && (t->isMissing() || t->isStandIn())) t = nullptr;
      pages.emplace_back(t);
    }
  }
};

// --- creation and the data cache ----------------------------------------------------------------

SkeletonNode* SkeletonNode::create(const std::string& jsonFile, const std::string& atlasFile,
                                   float scale) {
  if (gCache) {
    if (auto cached = gCache->find(atlasFile)) return createWithData(std::move(cached), false);
  }
  auto data = parse(jsonFile, atlasFile, scale);
  bool taken = gCache && gCache->publish(atlasFile, data);
  return createWithData(std::move(data), !taken);
}

SkeletonNode* SkeletonNode::createWithData(std::shared_ptr<SkeletonData> data, bool ownsData) {
  auto* n = new SkeletonNode();
  if (!n->init(std::move(data), ownsData)) {
    delete n;
    return nullptr;
  }
  n->autorelease();
  return n;
}

bool SkeletonNode::init(std::shared_ptr<SkeletonData> data, bool ownsData) {
  if (!Node::init()) return false;
  if (!data) data = std::make_shared<SkeletonData>();
  data_ = std::move(data);
  ownsData_ = ownsData;
  impl_ = std::make_unique<Impl>();
  impl_->data = data_.get();
  impl_->bones.reserve(data_->bones.size());
  for (const auto& b : data_->bones) impl_->bones.emplace_back(&b);
  impl_->slots.reserve(data_->slots.size());
  for (const auto& s : data_->slots) impl_->slots.emplace_back(&s);
  impl_->defaultSkin = data_->findSkin("default");
  impl_->now = Clock::now();
  impl_->pose();
  return true;
}

SkeletonNode::SkeletonNode() = default;
bool SkeletonNode::init() { return init(nullptr, true); }

SkeletonNode::~SkeletonNode() {
  if (impl_ && impl_->registered) Scheduler::get().removeAnimated(this);
}

void SkeletonNode::setCache(SkeletonCache* cache) { gCache = cache; }

std::shared_ptr<SkeletonData> SkeletonNode::parse(const std::string& jsonFile,
                                                  const std::string& atlasFile, float scale) {
  ++gParses;
  return loadSkeletonData(jsonFile, atlasFile, scale);
}

int SkeletonNode::parseCount() { return gParses; }
void SkeletonNode::resetCounters() { gParses = 0; }
std::string SkeletonNode::resourceName() const { return data_ ? data_->jsonFile : std::string(); }

// --- tracks -------------------------------------------------------------------------------------

namespace {
bool trackInRange(const SkeletonData& d, int track) {
  if (track >= 0 && track < Tracks::kMaxTracks) return true;
  logOnce("engine", "skeleton " + d.jsonFile + ": track " + std::to_string(track) +
                        " out of range, ignored");
  return false;
}
int animationOrLog(const SkeletonData& d, const std::string& name) {
  int i = d.findAnimation(name);
  if (i < 0) logOnce("engine", "skeleton " + d.jsonFile + " has no animation \"" + name + "\"");
  return i;
}
}  // namespace

bool SkeletonNode::setAnimation(int track, const std::string& name, bool loop) {
  if (!trackInRange(*data_, track)) return false;
  int a = animationOrLog(*data_, name);
  if (a < 0) return false;
  impl_->tracks.set(track, {a, loop, 0, data_->animations[size_t(a)].duration}, impl_->now);
  impl_->pose();
  return true;
}

bool SkeletonNode::addAnimation(int track, const std::string& name, bool loop, float delay) {
  if (!trackInRange(*data_, track)) return false;
  int a = animationOrLog(*data_, name);
  if (a < 0) return false;
  impl_->tracks.add(track, {a, loop, 0, data_->animations[size_t(a)].duration}, delay,
                    impl_->now);
  impl_->pose();
  return true;
}

void SkeletonNode::clearTrack(int track) { impl_->tracks.clear(track, impl_->now); }
void SkeletonNode::clearTracks() { impl_->tracks.clearAll(impl_->now); }
void SkeletonNode::setTimeScale(float s) { impl_->timeScale = s > 0 ? s : 0; }
float SkeletonNode::timeScale() const { return impl_->timeScale; }

namespace {
TrackEntryInfo infoOf(const SkeletonData& d, const TrackEntry& e) {
  return {d.animations[size_t(e.animation)].name, e.loop, e.start, e.duration};
}
}  // namespace

TrackEntryInfo SkeletonNode::currentEntry(int track) const {
  const Track* t = impl_->tracks.track(track);
  if (!t || !t->current) return {};
  return infoOf(*data_, *t->current);
}

std::vector<TrackEntryInfo> SkeletonNode::queuedEntries(int track) const {
  std::vector<TrackEntryInfo> out;
  if (const Track* t = impl_->tracks.track(track))
    for (const auto& e : t->queued) out.push_back(infoOf(*data_, e));
  return out;
}

// --- animations, skins, slots, bones ------------------------------------------------------------

std::vector<AnimationInfo> SkeletonNode::animations() const {
  std::vector<AnimationInfo> out;
  for (const auto& a : data_->animations) out.push_back({a.name, a.duration});
  return out;
}

float SkeletonNode::animationDuration(const std::string& name) const {
  int i = data_->findAnimation(name);
  return i < 0 ? 0.f : data_->animations[size_t(i)].duration;
}

bool SkeletonNode::hasAnimation(const std::string& name) const {
  return data_->findAnimation(name) >= 0;
}

bool SkeletonNode::setSkin(const std::string& name) {
  int i = data_->findSkin(name);
  if (i < 0) {
    logOnce("engine", "skeleton " + data_->jsonFile + " has no skin \"" + name + "\"");
    return false;
  }
  impl_->skin = i;
  return true;
}

std::string SkeletonNode::skin() const {
  return impl_->skin >= 0 ? data_->skins[size_t(impl_->skin)].name : std::string();
}

void SkeletonNode::setSlotsToSetupPose() {
  for (auto& s : impl_->slots) s.toSetup();
}

void SkeletonNode::setToSetupPose() {
  setSlotsToSetupPose();
  impl_->tracks.forgetHeld();
  impl_->pose();
}

SkeletonSlot* SkeletonNode::findSlot(const std::string& name) {
  int i = data_->findSlot(name);
  return i < 0 ? nullptr : &impl_->slots[size_t(i)];
}

SkeletonBone* SkeletonNode::findBone(const std::string& name) {
  int i = data_->findBone(name);
  return i < 0 ? nullptr : &impl_->bones[size_t(i)];
}

std::vector<SkeletonSlot*> SkeletonNode::slots() {
  std::vector<SkeletonSlot*> out;
  for (auto& s : impl_->slots) out.push_back(&s);
  return out;
}

std::vector<SkeletonBone*> SkeletonNode::bones() {
  std::vector<SkeletonBone*> out;
  for (auto& b : impl_->bones) out.push_back(&b);
  return out;
}

// --- pose box -----------------------------------------------------------------------------------

Rect SkeletonNode::poseBoundingBox() const {
  Rect box;
  bool any = false;
  for (size_t i = 0; i < impl_->slots.size(); ++i) {
    const RegionAttachment* a = impl_->attachmentOf(i);
    if (!a) continue;
    Affine m = localTransform() * impl_->attachmentTransform(i, *a);
    for (Vec2 corner : {Vec2(0, 0), Vec2(a->width, 0), Vec2(0, a->height), Vec2(a->width, a->height)})
      growBox(box, any, m.apply(corner));
  }
  return any ? box : Rect(position(), Size());
}

Rect SkeletonNode::boundingBox() const { return poseBoundingBox(); }

// --- frame --------------------------------------------------------------------------------------

void SkeletonNode::advance(float dt) {
  if (!(dt > 0)) dt = 0;
  impl_->now += double(dt) * impl_->timeScale;
  impl_->tracks.update(impl_->now);
  impl_->pose();
}

void SkeletonNode::draw(DrawContext& ctx, const Affine& world) {
  if (!impl_->texturesLooked) impl_->lookUpTextures();
  const Atlas& atlas = data_->atlas;
  float nodeAlpha = ctx.opacity / 255.f;
  for (size_t i = 0; i < impl_->slots.size(); ++i) {
    const SlotState& slot = impl_->slots[i];
    const RegionAttachment* a = impl_->attachmentOf(i);
    if (!a) continue;
    Color4F c = slot.colour_;
    float alpha = c.a * a->colour.a * nodeAlpha;
    if (alpha <= 0) continue;
    float r = c.r * a->colour.r * ctx.colour.r / 255.f;
    float g = c.g * a->colour.g * ctx.colour.g / 255.f;
    float b = c.b * a->colour.b * ctx.colour.b / 255.f;
    Color4B tint{byteOf(r * alpha), byteOf(g * alpha), byteOf(b * alpha), byteOf(alpha)};
    Affine m = world * impl_->attachmentTransform(i, *a);
    BlendFunc blend = blendOf(slot.data->blend);
    const AtlasRegion* region = a->region >= 0 ? &atlas.regions[size_t(a->region)] : nullptr;
    Texture* tex = region && size_t(region->page) < impl_->pages.size()
                       ? impl_->pages[size_t(region->page)].get()
                       : nullptr;
    if (!tex) {
      ctx.colouredQuad(m, Size(a->width, a->height), tint, blend);
      continue;
    }
    // The packed part of the picture, inside the attachment's rect (trimmed whitespace aside).
    float ow = region->originalWidth > 0 ? region->originalWidth : float(region->width);
    float oh = region->originalHeight > 0 ? region->originalHeight : float(region->height);
    float fx = a->width / ow, fy = a->height / oh;
    Size size(region->width * fx, region->height * fy);
    m = m * Affine::translate(region->offsetX * fx, region->offsetY * fy);
    float pw = float(std::max(1, tex->pixelWidth())), ph = float(std::max(1, tex->pixelHeight()));
    if (region->rotated) {
      // Packed turned a quarter: draw the packed rect and turn it back.
      Rect uv(region->x / pw, region->y / ph, region->height / pw, region->width / ph);
      m = m * Affine{0, 1, -1, 0, size.width, 0};
      ctx.quad(tex, m, Size(size.height, size.width), uv, tint, blend, false, false);
    } else {
      Rect uv(region->x / pw, region->y / ph, region->width / pw, region->height / ph);
      ctx.quad(tex, m, size, uv, tint, blend, false, false);
    }
  }
}

void SkeletonNode::onEnter() {
  Node::onEnter();
  if (!impl_->registered) {
    Scheduler::get().addAnimated(this);
    impl_->registered = true;
  }
}

void SkeletonNode::onExit() {
  if (impl_->registered) {
    Scheduler::get().removeAnimated(this);
    impl_->registered = false;
  }
  Node::onExit();
}

}  // namespace eng
