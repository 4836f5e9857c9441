#pragma once
// What every random-input run tells at its end: how many events its child sent (a property of
// the test, and a line on standard output).
#include "engine/testing/monkey.h"

namespace testsupport {

void reportEvents(const eng::testing::Monkey& child);

}  // namespace testsupport
