/*
 * Keeps a row of invisible markers and finds which of them a moving stamp has reached. build and
 * buildBoxes choose the form, and box() hides the difference from the flagging and meeting tests,
 * while the counting methods loop over sprites and so return 0 for a rectangle set. Flags,
 * visibility, position and scale are separate records: clearFlags, restoreScale and layOut each
 * re-arm a different kind of count.
 */
#include "kit/CheckpointSet.h"

#include "engine/render/sprite.h"

void CheckpointSet::build(eng::Node* parent, const std::string& picture, const eng::Vec2* places,
                          size_t count, float scale, int z) {
  build(parent, picture, places, count, eng::Vec2(scale, scale), z);
}

void CheckpointSet::build(eng::Node* parent, const std::string& picture, const eng::Vec2* places,
                          size_t count, eng::Vec2 scaleXY, int z) {
  // Only the pointers are dropped here: sprites of an earlier build belong to the node tree and
  // stay under their parent.
  sprites_.clear();
  boxes_.clear();
  flags_.assign(count, false);
  for (size_t i = 0; i < count; ++i) {
    auto* point = eng::Sprite::create(picture);
    point->setPosition(places[i]);
    point->setScale(scaleXY.x, scaleXY.y);
    point->setVisible(false);
    parent->addChild(point, z);
    sprites_.push_back(point);
  }
}

void CheckpointSet::buildBoxes(const eng::Vec2* corners, size_t count, eng::Size size) {
  sprites_.clear();
  boxes_.clear();
  flags_.assign(count, false);
  for (size_t i = 0; i < count; ++i) boxes_.emplace_back(corners[i], size);
}

eng::Rect CheckpointSet::box(size_t i) const {
  // An empty sprite list is what marks the rectangle form. The index is not checked, so i must be
  // below size().
  return sprites_.empty() ? boxes_[i] : sprites_[i]->boundingBox();
}

size_t CheckpointSet::flagMeeting(const eng::Rect& stampBox,
                                  const std::function<void(size_t)>& onMeet) {
  for (size_t i = 0; i < flags_.size(); ++i) {
    if (!box(i).intersects(stampBox)) continue;
    // The callback runs before the flag is set, so isFlagged(i) inside it still tells a first
    // meeting from a repeat.
    if (onMeet) onMeet(i);
    flags_[i] = true;
  }
  return flaggedCount();
}

int CheckpointSet::firstMeeting(const eng::Rect& stampBox, Among among) const {
  for (size_t i = 0; i < flags_.size(); ++i) {
    // Rectangles have no visibility, so in that form Hidden gives the same answer as All.
    if (among == Among::Hidden && !sprites_.empty() && sprites_[i]->isVisible()) continue;
    if (box(i).intersects(stampBox)) return int(i);
  }
  return -1;
}

int CheckpointSet::flagFirstMeeting(const eng::Rect& stampBox) {
  for (size_t i = 0; i < flags_.size(); ++i) {
    if (flags_[i] || !box(i).intersects(stampBox)) continue;
    flags_[i] = true;
    return int(i);
  }
  return -1;
}

size_t CheckpointSet::flaggedCount() const {
  size_t n = 0;
  for (bool f : flags_) n += f ? 1 : 0;
  return n;
}

void CheckpointSet::clearFlags() { flags_.assign(flags_.size(), false); }

int CheckpointSet::countHeld(const eng::Rect& stampBox,
                             const std::function<void(size_t)>& onCount) {
  int counted = 0;
  for (size_t i = 0; i < sprites_.size(); ++i) {
    eng::Sprite* point = sprites_[i];
    if (point->isVisible() || !stampBox.contains(point->position())) continue;
    // The callback still finds the checkpoint hidden and at its old place, because showing and
    // parking follow it.
    if (onCount) onCount(i);
    ++counted;
    point->setVisible(true);
    point->setPosition(kParked);
  }
  return counted;
}

int CheckpointSet::countAndPark(const eng::Rect& stampBox, eng::Vec2 park,
                                const std::function<void(size_t)>& onCount) {
  int counted = 0;
  for (size_t i = 0; i < sprites_.size(); ++i) {
    eng::Sprite* point = sprites_[i];
    // Position is the only test, so park must lie outside the stamp's box or the next call counts
    // the same checkpoint again.
    if (!stampBox.contains(point->position())) continue;
    if (onCount) onCount(i);
    ++counted;
    point->setPosition(park);
  }
  return counted;
}

int CheckpointSet::countAndShrink(const eng::Node& stamp,
                                  const std::function<void(size_t)>& onCount) {
  int counted = 0;
  for (size_t i = 0; i < sprites_.size(); ++i) {
    eng::Sprite* point = sprites_[i];
    if (point->scaleX() == 0 || !point->boundingBox().intersects(stamp.boundingBox())) continue;
    point->setScale(0);
    ++counted;
    if (onCount) onCount(i);
  }
  return counted;
}

void CheckpointSet::restoreScale(float scale) {
  // One factor serves both axes, so a set built with different x and y scales comes back uniform.
  for (eng::Sprite* point : sprites_) point->setScale(scale);
}

void CheckpointSet::layOut(const eng::Vec2* places, size_t count, eng::Vec2 waiting) {
  for (size_t i = 0; i < sprites_.size(); ++i) {
    // With 5 sprites and a count of 3, sprites 0 to 2 take their places and 3 and 4 go to waiting.
    // Flags and scales are left alone.
    sprites_[i]->setPosition(i < count ? places[i] : waiting);
    sprites_[i]->setVisible(false);
  }
}

bool DirtPoints::wipeFirstInside(const eng::Rect& box) {
  for (auto it = points_.begin(); it != points_.end(); ++it) {
    if (box.contains(*it)) {
      // Erasing invalidates the iterator, so the loop must end here.
      points_.erase(it);
      return true;
    }
  }
  return false;
}
