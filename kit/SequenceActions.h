#pragma once
// Small actions that let one action sequence carry voices, picture swaps and re-ordering.
//
// SoundAction plays its effect when it starts and stops it in its stop step, so the sound lasts
// at most the action's duration. The stop step runs when the action's time is up inside a
// sequence or when the holding action is stopped by object or tag; Node::stopAllActions() runs
// no stop steps, so a sound started that way plays on.
// ImageChangeAction runs its own wait-then-swap on the target when it starts: stopping all the
// target's actions before the delay cancels the swap; stopping only the holding sequence does not.
#include <cstdint>
#include <string>

#include "engine/actions/action.h"

namespace eng { class SkeletonNode; }

class SoundAction : public eng::IntervalAction {
 public:
  static SoundAction* create(const std::string& file, float duration, int loop);
  bool init(const std::string& file, float duration, int loop);
  void start(eng::Node* target) override;
  void stop() override;
  eng::Action* clone() const override;
  eng::Action* reverse() const override;
  std::string describe() const override;

  const std::string& getFileName() const { return fileName; }
  uint32_t getID() const { return soundId; }
  int getIDD() const { return loop; }

 private:
  std::string fileName;
  uint32_t soundId = 0;
  int loop = 0;
};

class ImageChangeAction : public eng::IntervalAction {
 public:
  static ImageChangeAction* create(const std::string& file, float delay);
  static ImageChangeAction* create(const std::string& file);  // swaps on the next frame
  bool init(const std::string& file, float delay);
  bool init(const std::string& file);
  void start(eng::Node* target) override;
  eng::Action* clone() const override;
  std::string describe() const override;
  const std::string& getFileName() const { return fileName; }

 private:
  std::string fileName;
};

// Sets the target's local z-order when it starts; takes no time.
class ZorderChangeAction : public eng::InstantAction {
 public:
  static ZorderChangeAction* create(const uint32_t& zOrder);
  bool init(uint32_t z);
  void start(eng::Node* target) override;
  eng::Action* clone() const override;
  uint32_t getFileName() const { return zOrder; }

 private:
  uint32_t zOrder = 0;
};

// --- the rest of the family (no scene creates them) ---------------------------------------------

// What the two track actions hold: the skeleton, the animation and its loop flag.
class TrackAnimationAction : public eng::InstantAction {
 public:
  bool initWithAniamtion(eng::SkeletonNode* skeleton, const std::string& name, bool loop);

 protected:
  eng::SkeletonNode* skeleton = nullptr;
  std::string animation;
  bool loop = false;
};

// Each update queues the animation on track 1 with the loop flag and no delay.
class AddAnimationAction : public TrackAnimationAction {
 public:
  static AddAnimationAction* create(eng::SkeletonNode* skeleton, const std::string& name, bool loop);
  void update(float p) override;
  eng::Action* clone() const override;
};

// Each update sets the animation on track 1, replacing the current one.
class SetAnimationAction : public TrackAnimationAction {
 public:
  static SetAnimationAction* create(eng::SkeletonNode* skeleton, const std::string& name, bool loop);
  void update(float p) override;
  eng::Action* clone() const override;
};

// Sets one whole number of the target when it starts (Self::apply says which); takes no time.
template <class Self>
class NumberSetAction : public eng::InstantAction {
 public:
  static Self* create(int value) { return eng::makeObject<Self>(value); }
  bool init(int v) {
    value = v;
    return true;
  }
  void start(eng::Node* target) override {
    InstantAction::start(target);
    if (target) Self::apply(target, value);
  }
  eng::Action* clone() const override { return create(value); }

 protected:
  int value = 0;
};

class TagChangeAction : public NumberSetAction<TagChangeAction> {
 public:
  static void apply(eng::Node* target, int tag);
};

class ZorderGlobalAction : public NumberSetAction<ZorderGlobalAction> {
 public:
  static void apply(eng::Node* target, int z);
};

class ZorderLocalAction : public NumberSetAction<ZorderLocalAction> {
 public:
  static void apply(eng::Node* target, int z);
};
