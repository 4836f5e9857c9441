#include "engine/skeleton/skeleton.h"

#include "engine/skeleton/skeleton_data.h"

namespace eng {

struct SkeletonNode::Impl {};

namespace {
SkeletonCache* gCache = nullptr;
int gParses = 0;
}  // namespace

SkeletonNode* SkeletonNode::create(const std::string& jsonFile, const std::string& atlasFile,
                                   float scale) {
  return createWithData(parse(jsonFile, atlasFile, scale), true);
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
  data_ = data ? std::move(data) : std::make_shared<SkeletonData>();
  ownsData_ = ownsData;
  impl_ = std::make_unique<Impl>();
  return true;
}
SkeletonNode::~SkeletonNode() = default;
void SkeletonNode::setCache(SkeletonCache* cache) { gCache = cache; }
std::shared_ptr<SkeletonData> SkeletonNode::parse(const std::string& jsonFile,
                                                  const std::string& atlasFile, float) {
  ++gParses;
  auto d = std::make_shared<SkeletonData>();
  d->jsonFile = jsonFile;
  d->atlasFile = atlasFile;
  return d;
}
int SkeletonNode::parseCount() { return gParses; }
void SkeletonNode::resetCounters() { gParses = 0; }
std::string SkeletonNode::resourceName() const { return data_ ? data_->jsonFile : std::string(); }

bool SkeletonNode::setAnimation(int, const std::string&, bool) { return false; }
bool SkeletonNode::addAnimation(int, const std::string&, bool, float) { return false; }
void SkeletonNode::clearTrack(int) {}
void SkeletonNode::clearTracks() {}
void SkeletonNode::setTimeScale(float) {}
float SkeletonNode::timeScale() const { return 1; }
TrackEntryInfo SkeletonNode::currentEntry(int) const { return {}; }
std::vector<TrackEntryInfo> SkeletonNode::queuedEntries(int) const { return {}; }
std::vector<AnimationInfo> SkeletonNode::animations() const { return {}; }
float SkeletonNode::animationDuration(const std::string&) const { return 0; }
bool SkeletonNode::hasAnimation(const std::string&) const { return false; }
bool SkeletonNode::setSkin(const std::string&) { return false; }
SkeletonSlot* SkeletonNode::findSlot(const std::string&) { return nullptr; }
SkeletonBone* SkeletonNode::findBone(const std::string&) { return nullptr; }
std::vector<SkeletonSlot*> SkeletonNode::slots() { return {}; }
std::vector<SkeletonBone*> SkeletonNode::bones() { return {}; }
Rect SkeletonNode::poseBoundingBox() const { return Rect(position(), Size()); }
Rect SkeletonNode::boundingBox() const { return poseBoundingBox(); }
void SkeletonNode::advance(float) {}
void SkeletonNode::draw(DrawContext&, const Affine&) {}
void SkeletonNode::onEnter() { Node::onEnter(); }
void SkeletonNode::onExit() { Node::onExit(); }

}  // namespace eng
