#pragma once
// The way into a level the way a child goes: boot, the title's Play, the level screen (its second
// page for levels 7 to 11, through its next arrow), and the level's icon.
//
// openLevel returns the time the iris into the level starts, which is when the level's build
// timers begin to count; −1 when none starts within a second of the tap.
namespace eng::testing {
class Driver;
}

namespace testsupport {

double openLevel(eng::testing::Driver& d, int level);

}  // namespace testsupport
