#pragma once
// A booted game for the app-shell tests, and the places a child taps on the title and level
// screens (both squeezed to X 0.8 about the window centre, so layer points are converted).
#include <string>
#include <vector>

#include "app/game_app.h"
#include "engine/core/types.h"
#include "engine/platform/trace.h"
#include "engine/testing/driver.h"

namespace apptest {

using eng::Vec2;
using eng::testing::squeezed;

// Title screen (layer points).
inline constexpr Vec2 kPlay{294, 243};
inline constexpr Vec2 kTitle{498, 610};
inline constexpr Vec2 kShare{50 - 127.6f, 720};
inline constexpr Vec2 kMusic{50 - 127.6f, 638};
inline constexpr Vec2 kVoice{50 - 127.6f, 555};
inline constexpr Vec2 kPrivacy{70, 230};
inline constexpr Vec2 kGirl{846, 180};

// Level screen (layer points).
inline constexpr Vec2 kHome{60 - 127.6f, 708};
inline constexpr Vec2 kNextArrow{961 + 127.6f, 571};
inline constexpr Vec2 kPreviousArrow{63 - 127.6f, 571};
inline constexpr Vec2 kIcons[11] = {{321, 657}, {170, 433}, {176, 215}, {736, 659},
                                    {842, 434}, {855, 208}, {487, 672}, {167, 479},
                                    {194, 236}, {863, 486}, {866, 253}};

// The stand-in entry scenes' Level button (unsqueezed layer).
inline constexpr Vec2 kLevelButton{80, 690};
// The tool wall's Level button (layer point of its squeezed layer); its press takes 0.5 s.
inline constexpr Vec2 kToolsLevelButton{45 - 127.6f, 723};
// The shoe and sofa room's Level button (layer point of its squeezed layer).
inline constexpr Vec2 kShoeRoomLevelButton{45 - 127.6f, 723};
// The room repair's Level button (layer point of its squeezed layer).
inline constexpr Vec2 kRepairLevelButton{50 - 127.6f, 720};
// The bedroom's Level button (layer point of its squeezed layer).
inline constexpr Vec2 kBedroomLevelButton{50 - 127.6f, 720};
// The washing scene's Level button (layer point of its squeezed layer).
inline constexpr Vec2 kWashLevelButton{50 - 127.6f, 720};
// The park's and the road's Level button (layer point of their squeezed layers).
inline constexpr Vec2 kParkLevelButton{45 - 127.6f, 723};
inline constexpr Vec2 kRoadLevelButton{45 - 127.6f, 723};

// The pool's Level button (layer point of its squeezed layer); its press leaves at once.
inline constexpr Vec2 kPoolLevelButton{225 - 127.6f, 723};

// Screen point of a title or level-screen layer point.
constexpr Vec2 onScreen(Vec2 layerPoint) { return squeezed(layerPoint); }

// Where the Level button of a level's entry scene is on screen (levels 4-11).
constexpr Vec2 levelButtonOf(int level) {
  switch (level) {
    case 4: return onScreen(kRepairLevelButton);
    case 5: return onScreen(kBedroomLevelButton);
    case 6: return onScreen(kShoeRoomLevelButton);
    case 7: return onScreen(kToolsLevelButton);
    case 8: return onScreen(kParkLevelButton);
    case 9: return onScreen(kPoolLevelButton);
    case 10: return onScreen(kWashLevelButton);
    case 11: return onScreen(kRoadLevelButton);
    default: return kLevelButton;
  }
}

struct Booted {
  eng::testing::Driver driver;
  explicit Booted(eng::testing::DriverOptions o = {}) : driver(o) { driver.boot(makeGameApp); }
};

// Events of one kind, an event repeated in the same frame counted once (the scene and transition
// observers may both report one change).
inline std::vector<eng::TraceEvent> once(const std::vector<eng::TraceEvent>& events) {
  std::vector<eng::TraceEvent> out;
  for (const auto& e : events)
    if (out.empty() || out.back().frame != e.frame || out.back().details != e.details ||
        out.back().kind != e.kind)
      out.push_back(e);
  return out;
}
inline std::vector<eng::TraceEvent> once(const eng::testing::Driver& d, const std::string& kind) {
  return once(d.events(kind));
}

// Events of one kind with their times, as "time detail" strings, for readable failures.
inline std::vector<std::string> timeline(const eng::testing::Driver& d, const std::string& kind) {
  std::vector<std::string> out;
  for (const auto& e : d.events(kind)) {
    char t[32];
    std::snprintf(t, sizeof t, "%.3f ", e.time);
    out.push_back(t + e.details);
  }
  return out;
}

}  // namespace apptest

namespace apptest {

// Runs frames until the clock reaches `t` (seconds since boot).
inline void until(eng::testing::Driver& d, double t) {
  while (d.time() < t - 1e-9) d.frames(1);
}

// Boots and waits for the title; returns the clock time at which the title became the scene.
inline double bootToTitle(eng::testing::Driver& d) {
  d.boot(makeGameApp);
  d.advance(1.1);
  for (const auto& e : once(d, "scene"))
    if (e.fields.at(0) == "MainScreen") return e.time;
  return -1;
}

// Clock time at which the last scene change to `cls` became visible through a transition's start
// (transition) or a plain replacement (scene).
inline double lastTransitionTo(const eng::testing::Driver& d, const std::string& cls) {
  double t = -1;
  for (const auto& e : once(d, "transition"))
    if (e.fields.size() >= 3 && e.fields[2] == cls) t = e.time;
  return t;
}

}  // namespace apptest
