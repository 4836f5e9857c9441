#pragma once
// Frame animations: a list of whole pictures shown one after another on a sprite. Each frame
// shows its picture the way Sprite::setPicture does (content size follows). The original picture
// is never restored. One FrameAnimation may be run by many Animate actions.
#include <string>
#include <vector>

#include "engine/actions/action.h"

namespace eng {

class FrameAnimation : public Object {
 public:
  static FrameAnimation* create(std::vector<std::string> pictureFiles, float delayPerFrame);
  bool init(std::vector<std::string> files, float delayPerFrame);
  const std::vector<std::string>& frames() const { return frames_; }
  float delayPerFrame() const { return delay_; }

 private:
  std::vector<std::string> frames_;
  float delay_ = 0.1f;
};

// Plays the animation once (ending on its last frame).
Action* animate(FrameAnimation* animation);

}  // namespace eng
