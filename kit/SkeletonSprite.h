#pragma once
// A sprite that rides one bone of a skeleton: added as a child of the skeleton node, it copies
// the bone's world position, its local rotation and its local scales every frame (each copy
// switchable, each with an offset). The scales are crossed: the sprite's X follows the bone's Y.
// The copy runs only when AttachBone found the bone; a missing bone leaves the sprite where it
// is (logged once). The per-frame update runs after the skeletons advance, so bones are current.
#include <string>
#include <vector>

#include "engine/render/sprite.h"

namespace eng {
class SkeletonNode;
class SkeletonBone;
}  // namespace eng

class SkeletonSprite : public eng::Sprite {
 public:
  // Creates the sprite on the skeleton (added as its child); nullptr when the picture cannot be
  // loaded.
  static SkeletonSprite* create(const std::string& file, eng::SkeletonNode* skeleton);
  static SkeletonSprite* create(const std::string& file, eng::Rect rect,
                                eng::SkeletonNode* skeleton);
  static SkeletonSprite* create();   // a plain empty sprite, attached to nothing

  using eng::Sprite::initWithFile;
  virtual bool initWithFile(const std::string& file, eng::SkeletonNode* skeleton);
  virtual bool initWithFile(const std::string& file, eng::Rect rect, eng::SkeletonNode* skeleton);
  void update(float dt) override;

  void AttachBone(const std::string& name);
  void AttachBone(const std::string& name, float offsetX, float offsetY);
  void AttachBone(const std::string& name, float offsetX, float offsetY, float offsetScaleX,
                  float offsetScaleY, float offsetRotation);

  void SetOffsetPosition(float x, float y) { offsetX = x; offsetY = y; }
  void SetOffsetRotation(float r) { offsetRotation = r; }
  void SetOffsetScaleX(float v) { offsetScaleX = v; }
  void SetOffsetScaleY(float v) { offsetScaleY = v; }
  float GetOffsetX() const { return offsetX; }
  float GetOffsetY() const { return offsetY; }
  float GetOffsetRotation() const { return offsetRotation; }
  float GetOffsetScaleX() const { return offsetScaleX; }
  float GetOffsetScaleY() const { return offsetScaleY; }
  void CanUpdateScaling(bool on) { canUpdateScaling = on; }
  void CanUpdateRotation(bool on) { canUpdateRotation = on; }
  void CanUpdatePosition(bool on) { canUpdatePosition = on; }
  bool GetAttachedScaling() const { return canUpdateScaling; }
  bool GetAttachedRotation() const { return canUpdateRotation; }
  bool GetAttachedPosition() const { return canUpdatePosition; }
  void SetForcedVisibility(bool on) { forcedVisibility = on; }
  bool GetForcedVisibility() const { return forcedVisibility; }
  void SetTrack(int n) { track = n; }
  int GetTrack() const { return track; }
  eng::SkeletonNode* getSkeletonNode() const { return skeletonNode; }
  eng::SkeletonBone* GetBone() const { return bone; }
  void ExcludedAnimationInList(const std::string& name) { excludedAnimations.push_back(name); }

 private:
  int track = 0;
  eng::SkeletonNode* skeletonNode = nullptr;
  std::string boneName;
  float offsetX = 0, offsetY = 0, offsetScaleX = 0, offsetScaleY = 0, offsetRotation = 0;
  bool canUpdateScaling = true, canUpdateRotation = true, canUpdatePosition = true;
  bool forcedVisibility = false;
  std::vector<std::string> excludedAnimations;
  eng::SkeletonBone* bone = nullptr;
};
