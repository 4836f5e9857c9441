/*
 * Turns a named moment of a level test into a PNG, treating an empty SNUG_SHOTS_DIR like an unset
 * one.
 */
#include "tests/support/shots.h"

#include <cstdlib>

#include "engine/testing/driver.h"

namespace testsupport {

bool shotForEyes(eng::testing::Driver& d, const std::string& name) {
  const char* dir = std::getenv("SNUG_SHOTS_DIR");
  if (!dir || !*dir) return true;
  return d.saveScreenshot(std::string(dir) + "/" + name + ".png");
}

}  // namespace testsupport
