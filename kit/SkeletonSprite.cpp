/*
 * Keeps a sprite aligned with a skeleton bone. Initialisation remembers the skeleton and schedules
 * the per-frame update; AttachBone then looks the bone up by name and keeps the pointer, which
 * update reads each frame. The skeleton must therefore be set before AttachBone is called, since
 * the lookup is not repeated later.
 */
#include "kit/SkeletonSprite.h"

#include "engine/platform/log.h"
#include "engine/render/texture.h"
#include "engine/skeleton/skeleton.h"

using namespace eng;

SkeletonSprite* SkeletonSprite::create(const std::string& file, SkeletonNode* skeleton) {
  auto* sprite = new SkeletonSprite();
  if (!sprite->initWithFile(file, skeleton)) {
    delete sprite;
    return nullptr;
  }
  sprite->autorelease();
  if (skeleton) skeleton->addChild(sprite);
  return sprite;
}

SkeletonSprite* SkeletonSprite::create(const std::string& file, Rect rect, SkeletonNode* skeleton) {
  auto* sprite = new SkeletonSprite();
  if (!sprite->initWithFile(file, rect, skeleton)) {
    delete sprite;
    return nullptr;
  }
  sprite->autorelease();
  if (skeleton) skeleton->addChild(sprite);
  return sprite;
}

SkeletonSprite* SkeletonSprite::create() {
  auto* sprite = new SkeletonSprite();
  sprite->init();
  sprite->autorelease();
  return sprite;
}

bool SkeletonSprite::initWithFile(const std::string& file, SkeletonNode* skeleton) {
  if (!TextureCache::get().canLoad(file)) return false;
  if (!Sprite::initWithFile(file)) return false;
  skeletonNode = skeleton;
  scheduleUpdate();
  return true;
}

// Only the size of the rect is used: it replaces the content size after the whole picture has
// loaded.
bool SkeletonSprite::initWithFile(const std::string& file, Rect rect, SkeletonNode* skeleton) {
  if (!initWithFile(file, skeleton)) return false;
  setContentSize(rect.size);
  return true;
}

void SkeletonSprite::AttachBone(const std::string& name) {
  boneName = name;
  bone = skeletonNode ? skeletonNode->findBone(name) : nullptr;
  if (!bone) logOnce("game", "SkeletonSprite: no bone \"" + name + "\" to follow");
}

// The offsets are stored even when the bone is not found; the name-only overload leaves earlier
// offsets as they were.
void SkeletonSprite::AttachBone(const std::string& name, float x, float y) {
  AttachBone(name);
  offsetX = x;
  offsetY = y;
}

void SkeletonSprite::AttachBone(const std::string& name, float x, float y, float scaleX,
                                float scaleY, float rotationOffset) {
  AttachBone(name, x, y);
  offsetScaleX = scaleX;
  offsetScaleY = scaleY;
  offsetRotation = rotationOffset;
}

void SkeletonSprite::update(float) {
  if (boneName.empty() || !bone) return;
  // Offsets are added, not multiplied, and cross over with the scales: a bone scaled (1.2, 0.8)
  // with offsets (0, 0.1) gives the sprite (0.9, 1.2).
  if (canUpdateScaling) setScale(bone->scaleY() + offsetScaleY, bone->scaleX() + offsetScaleX);
  // The bone's angle is subtracted, so a bone at 30 with an offset of 90 turns the sprite to 60.
  if (canUpdateRotation) setRotation(offsetRotation - bone->rotation());
  if (canUpdatePosition) setPosition(bone->worldX() + offsetX, bone->worldY() + offsetY);
}
