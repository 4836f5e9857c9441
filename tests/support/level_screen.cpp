/*
 * Drives the app from boot through the title and the level screen by taps, then watches the
 * driver's events for the transition that the level's icon starts.
 */
#include "tests/support/level_screen.h"

#include "app/LevelScreen.h"
#include "app/game_app.h"
#include "engine/render/sprite.h"
#include "engine/testing/driver.h"

namespace testsupport {

using eng::testing::squeezed;

double openLevel(eng::testing::Driver& d, int level) {
  d.boot(makeGameApp);
  d.advance(3.6);
  d.tap(squeezed({294, 243}));   // Play
  d.advance(3.5);
  auto* screen = dynamic_cast<LevelScreen*>(d.layer());
  if (!screen) return -1;
  if (level >= 7) {
    d.tap(squeezed(screen->nextArrow->position()));
    d.advance(0.3);
  }
  // Counted before the tap, so that transitions already logged on the way here are not taken for
  // the level's.
  const size_t before = d.events("transition").size();
  d.tap(squeezed(LevelScreen::iconPlace(level)));
  for (int i = 0; i < 60; ++i) {
    d.frames(1);
    const auto transitions = d.events("transition");
    if (transitions.size() > before) return transitions.back().time;
  }
  return -1;
}

}  // namespace testsupport
