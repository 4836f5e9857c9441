#pragma once
// What a scene leaves sounding behind when the child leaves it.
//
// LoopWatch: from its construction until it goes, every time a new scene is shown (the old one
// torn down) it notes each looped sound effect still playing. No scene of the game starts a loop
// before the child has touched it, and the dispatcher is off during a transition, so whatever
// loop plays then came from the scene that has gone. Used by the random-input runs.
//
// soundsAfterPress: runs `press` (a navigation press), then lets `seconds` pass, and returns
// the sound effects played from the press on, in order.
//
// timesPlayed: how often a sound effect started.
#include <functional>
#include <string>
#include <vector>

namespace eng::testing {
class Driver;
}

namespace testsupport {

class LoopWatch {
 public:
  LoopWatch();
  ~LoopWatch();
  LoopWatch(const LoopWatch&) = delete;
  LoopWatch& operator=(const LoopWatch&) = delete;
  // "file (scene shown: LayerClass)" for every loop that outlived its scene.
  const std::vector<std::string>& outlived() const { return outlived_; }

 private:
  std::vector<std::string> outlived_;
};

// True when a looped sound effect plays now.
bool anyLoopPlaying();

int timesPlayed(const eng::testing::Driver& d, const std::string& file);

std::vector<std::string> soundsAfterPress(eng::testing::Driver& d,
                                          const std::function<void()>& press, double seconds);

}  // namespace testsupport
