#pragma once
// Screenshots for checking a level by eye: with SNUG_SHOTS_DIR set, shotForEyes saves the
// running scene as <dir>/<name>.png and reports whether it did; without it, it does nothing and
// says true. The level tests call it at the moments their notes describe.
#include <string>

namespace eng::testing {
class Driver;
}

namespace testsupport {

bool shotForEyes(eng::testing::Driver& d, const std::string& name);

}  // namespace testsupport
