/*
 * Writes the child's event total both to the test's recorded properties and to standard output.
 */
#include "tests/support/random_run.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace testsupport {

void reportEvents(const eng::testing::Monkey& child) {
  ::testing::Test::RecordProperty("events", std::to_string(child.events()));
  std::printf("[   child  ] %llu events\n", (unsigned long long)child.events());
}

}  // namespace testsupport
