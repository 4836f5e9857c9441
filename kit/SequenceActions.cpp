/*
 * Gives a sequence steps that play a sound, swap a picture, change a tag or z-order, or drive a
 * skeleton track. The skeleton steps act in update, the others in start. Each clone goes back
 * through create with the stored settings, so a copy carries no run state, such as the id of a
 * playing sound.
 */
#include "kit/SequenceActions.h"

#include "engine/actions/frame_animation.h"
#include "engine/audio/audio.h"
#include "engine/core/object.h"
#include "engine/scene/node.h"
#include "engine/skeleton/skeleton.h"

using namespace eng;

// --- SoundAction ---------------------------------------------------------------------------------------

SoundAction* SoundAction::create(const std::string& file, float duration, int loopFlag) {
  return makeObject<SoundAction>(file, duration, loopFlag);
}

bool SoundAction::init(const std::string& file, float duration, int loopFlag) {
  fileName = file;
  setDuration(duration);
  loop = loopFlag;
  return true;
}

void SoundAction::start(Node* target) {
  IntervalAction::start(target);
  // The id is kept for stop. Any nonzero loop flag loops the file.
  soundId = Audio::get().play(fileName, loop != 0, 1, 0, 1);
}

void SoundAction::stop() { Audio::get().stop(soundId); }

Action* SoundAction::clone() const { return create(fileName, float(duration()), loop); }

// A sound has no backward form here, so the reverse is a plain copy.
Action* SoundAction::reverse() const { return clone(); }

std::string SoundAction::describe() const { return "SoundAction \"" + fileName + "\""; }

// --- ImageChangeAction ---------------------------------------------------------------------------------

ImageChangeAction* ImageChangeAction::create(const std::string& file, float delaySeconds) {
  return makeObject<ImageChangeAction>(file, delaySeconds);
}

ImageChangeAction* ImageChangeAction::create(const std::string& file) {
  return makeObject<ImageChangeAction>(file);
}

bool ImageChangeAction::init(const std::string& file, float delaySeconds) {
  fileName = file;
  setDuration(delaySeconds);
  return true;
}

bool ImageChangeAction::init(const std::string& file) { return init(file, 0); }

void ImageChangeAction::start(Node* target) {
  IntervalAction::start(target);
  if (!target) return;
  // An animation of one frame does the swap. Its wait equals this action's own duration: with a
  // delay of 2 the sequence moves on after 2 seconds, about when the picture changes.
  auto* frames = FrameAnimation::create({fileName}, 0.1f);
  target->runAction(sequence({delay(duration()), animate(frames)}));
}

Action* ImageChangeAction::clone() const { return create(fileName, float(duration())); }

std::string ImageChangeAction::describe() const {
  return "ImageChangeAction \"" + fileName + "\"";
}

// --- ZorderChangeAction ---------------------------------------------------------------------------------

ZorderChangeAction* ZorderChangeAction::create(const uint32_t& z) {
  return makeObject<ZorderChangeAction>(z);
}

bool ZorderChangeAction::init(uint32_t z) {
  zOrder = z;
  return true;
}

void ZorderChangeAction::start(Node* target) {
  InstantAction::start(target);
  // The cast brings back a negative order passed through the unsigned field: -1 is stored as
  // 4294967295 and comes out as -1.
  if (target) target->setLocalZOrder(static_cast<int>(zOrder));
}

Action* ZorderChangeAction::clone() const { return create(zOrder); }

// --- skeleton track actions ---------------------------------------------------------------------------

bool TrackAnimationAction::initWithAniamtion(SkeletonNode* sk, const std::string& name, bool lp) {
  // A plain pointer that is not retained here, so the skeleton must outlive the action and its
  // clones.
  skeleton = sk;
  animation = name;
  loop = lp;
  return true;
}

AddAnimationAction* AddAnimationAction::create(SkeletonNode* sk, const std::string& name, bool lp) {
  auto* a = new AddAnimationAction();
  a->initWithAniamtion(sk, name, lp);
  a->autorelease();
  return a;
}

void AddAnimationAction::update(float) {
  // Queues behind what track 1 already holds, so a second update would queue the animation twice.
  if (skeleton) skeleton->addAnimation(1, animation, loop, 0);
}

Action* AddAnimationAction::clone() const { return create(skeleton, animation, loop); }

SetAnimationAction* SetAnimationAction::create(SkeletonNode* sk, const std::string& name, bool lp) {
  auto* a = new SetAnimationAction();
  a->initWithAniamtion(sk, name, lp);
  a->autorelease();
  return a;
}

void SetAnimationAction::update(float) {
  if (skeleton) skeleton->setAnimation(1, animation, loop);
}

Action* SetAnimationAction::clone() const { return create(skeleton, animation, loop); }

// --- tag and z-order actions ------------------------------------------------------------------------

void TagChangeAction::apply(Node* target, int tag) { target->setTag(tag); }
// NumberSetAction::start has checked the target for null before any apply runs. A float holds
// whole numbers exactly up to 16777216; beyond that, neighbouring orders can come out equal.
void ZorderGlobalAction::apply(Node* target, int z) { target->setGlobalZOrder(float(z)); }
void ZorderLocalAction::apply(Node* target, int z) { target->setLocalZOrder(z); }
