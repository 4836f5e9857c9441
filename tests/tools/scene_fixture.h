#pragma once
// One scene of level 7 built directly (no launch) with the phone layout the launch would set,
// and the chores that bring it to the step a test starts from.
#include <gtest/gtest.h>

#include <memory>

#include "engine/testing/driver.h"
#include "state/globals.h"
#include "tests/tools/floor_play.h"
#include "tests/tools/tools_play.h"

namespace tools_test {

// Most tests need no pixels: without drawing the logic is the same and a driver starts quicker.
enum class Pixels { Drawn, None };
inline eng::testing::DriverOptions optionsFor(Pixels pixels) {
  eng::testing::DriverOptions o;
  o.graphics = pixels == Pixels::Drawn;
  return o;
}

template <class Scene>
struct Built {
  eng::testing::Driver d;
  Scene* view = nullptr;
  double start = 0;
  explicit Built(Pixels pixels = Pixels::None) : d(optionsFor(pixels)) {
    isIphone5 = true;
    I5_Width = 44;
    d.runScene(Scene::scene());
    view = dynamic_cast<Scene*>(d.layer());
    start = d.time() - 1.0 / 60;   // runScene has run the first frame
  }
  double elapsed() const { return d.time() - start; }
};

// One of the three scenes, for tables whose cases start in any.
struct Level7Scene {
  std::unique_ptr<Built<Phase3_Jigsaw>> wall;
  std::unique_ptr<Built<Phase3_BulbView>> bulbs;
  std::unique_ptr<Built<Floor_Cleaning>> floor;
  static Level7Scene toolWall(Pixels p = Pixels::None) {
    return {std::make_unique<Built<Phase3_Jigsaw>>(p), nullptr, nullptr};
  }
  static Level7Scene bulbScene(Pixels p = Pixels::None) {
    return {nullptr, std::make_unique<Built<Phase3_BulbView>>(p), nullptr};
  }
  static Level7Scene floorScene(Pixels p = Pixels::None) {
    return {nullptr, nullptr, std::make_unique<Built<Floor_Cleaning>>(p)};
  }
  eng::testing::Driver& d() { return wall ? wall->d : bulbs ? bulbs->d : floor->d; }
  // The Level button on the screen: the floor's layer is not squeezed.
  Vec2 levelButton() const { return floor ? kFloorLevelButton : squeezed(kLevelButton); }
};

// The wall with its six tools placed and the tool cleaner up, its touch on.
inline Phase3_ToolCleanerView* toCleaner(Built<Phase3_Jigsaw>& wall) {
  wall.d.advance(1.1);
  for (int i = 0; i < 6; ++i) placeTool(wall.d, i);
  wall.d.advance(2.6);
  return wall.view->cleaner();
}

// The wall at its shelf stage: the cleaner has handed the towel back.
inline void toShelf(Built<Phase3_Jigsaw>& wall) {
  toCleaner(wall);
  playCleanerStages(wall.d, 4);
  wall.d.advance(1.6);
}

// The bulb scene with every cracked bulb in the bin and the tray slid in.
inline void toTray(Built<Phase3_BulbView>& bulbs) {
  bulbs.d.advance(1.1);
  dropAllBulbs(bulbs.d);
  bulbs.d.advance(2.8);
}

// The bulb scene at its mirror stage: the bulbs glow and the bottle waits at its place.
inline void toMirror(Built<Phase3_BulbView>& bulbs) {
  toTray(bulbs);
  placeAllBulbs(bulbs.d);
  bulbs.d.advance(0.9);
}

}  // namespace tools_test
