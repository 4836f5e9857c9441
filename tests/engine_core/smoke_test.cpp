/*
 * Creates a node without any fixture, proving the engine library links.
 */
#include <gtest/gtest.h>

#include "engine/scene/node.h"

TEST(Smoke, NodeLinks) {
  eng::Node* n = eng::Node::create();
  EXPECT_NE(n, nullptr);
}
