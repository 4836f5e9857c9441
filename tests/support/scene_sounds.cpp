/*
 * Reads the audio engine's playing effects and the driver's sound log to tell what sounds and
 * when. LoopWatch hooks the Director's scene-shown callback and collects looped effects as text;
 * the other functions answer on the spot.
 */
#include "tests/support/scene_sounds.h"

#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/scene/node.h"
#include "engine/testing/driver.h"

namespace testsupport {

namespace {

std::string layerClassOf(eng::Scene* scene) {
  // The first child that is a layer names the scene; without one the scene's own class does.
  for (eng::Node* child : scene->children())
    if (child->isLayer()) return child->className();
  return scene->className();
}

}  // namespace

LoopWatch::LoopWatch() {
  // The callback holds `this` and there is one slot, so a second LoopWatch would replace the
  // first, and the destructor must empty it.
  eng::Director::get().onSceneShown = [this](eng::Scene* shown) {
    for (uint32_t id : eng::Audio::get().playing()) {
      eng::EffectInfo info;
      if (eng::Audio::get().effect(id, info) && info.loop)
        outlived_.push_back(info.file + " (scene shown: " + layerClassOf(shown) + ")");
    }
  };
}

LoopWatch::~LoopWatch() { eng::Director::get().onSceneShown = nullptr; }

bool anyLoopPlaying() {
  for (uint32_t id : eng::Audio::get().playing()) {
    eng::EffectInfo info;
    if (eng::Audio::get().effect(id, info) && info.loop) return true;
  }
  return false;
}

int timesPlayed(const eng::testing::Driver& d, const std::string& file) {
  int n = 0;
  for (const auto& e : d.events("sound"))
    n += e.fields.size() >= 3 && e.fields[0] == "play" && e.fields[2] == file ? 1 : 0;
  return n;
}

std::vector<std::string> soundsAfterPress(eng::testing::Driver& d,
                                          const std::function<void()>& press, double seconds) {
  const size_t before = d.soundsPlayed().size();
  press();
  d.advance(seconds);
  std::vector<std::string> all = d.soundsPlayed();
  // With 5 sounds logged before the press, the result starts at index 5.
  return {all.begin() + long(before), all.end()};
}

}  // namespace testsupport
