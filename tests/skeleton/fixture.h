/*
 * Builds skeleton nodes from JSON text and steps them by hand, so tests need neither files nor a
 * running scene. The text is parsed into shared data, a node is made on top of it, and the test
 * then advances that node in fixed steps and looks at its pose, its tracks or the log. The test
 * class resets the engine before each test and undoes shared state afterwards, which is what lets
 * a log count refer to one test alone.
 */
#pragma once
// Small skeletons written inline, and helpers to run a skeleton node frame by frame without a
// scene (the scheduler does the same each frame: advance by 1/60 s).
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/platform/log.h"
#include "engine/platform/trace.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_data.h"
#include "engine/testing/driver.h"

namespace skeleton_test {

constexpr float kFrame = 1.0f / 60.0f;

inline std::shared_ptr<eng::SkeletonData> fromJson(const std::string& json,
                                                   const std::string& name = "test.json") {
  auto d = std::make_shared<eng::SkeletonData>();
  d->jsonFile = name;
  std::string error;
  std::vector<std::string> notes;
  // EXPECT and not ASSERT, because ASSERT returns without a value and would not compile in this
  // function. Bad JSON fails the test and prints the reader's error.
  EXPECT_TRUE(eng::readSkeletonJson(json, 1, *d, error, notes)) << error;
  d->loaded = true;
  return d;
}

inline eng::Retained<eng::SkeletonNode> nodeOf(const std::string& json) {
  return eng::Retained<eng::SkeletonNode>(eng::SkeletonNode::createWithData(fromJson(json), true));
}

inline void frames(eng::SkeletonNode* n, int count) {
  // Thirty calls make half a second, at a time scale of 1.
  for (int i = 0; i < count; ++i) n->advance(kFrame);
}

// Log lines of this test (tag "engine") that contain `part`.
inline int logLines(const std::string& part) {
  // Counts matching log entries and not occurrences, so an entry containing the text twice adds 1.
  int n = 0;
  for (const auto& e : eng::Trace::get().ofKind("log"))
    if (e.details.find(part) != std::string::npos) ++n;
  return n;
}

class SkeletonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::setLogQuiet(true);
    eng::testing::resetEngine();
  }
  void TearDown() override {
    // The cache pointer is static and would carry over into the next test.
    eng::SkeletonNode::setCache(nullptr);
    // Releases objects that the pool still holds, so they do not linger into a later test.
    eng::AutoreleasePool::current().drain();
  }
};

// One bone, one 100 × 50 box whose lower-left corner is the origin; timelines on the root.
inline const char* kBoxSkeleton = R"({
  "skeleton": {"spine": "3.8.99"},
  "bones": [{"name": "root"}],
  "slots": [{"name": "box", "bone": "root", "attachment": "box"},
            {"name": "tint", "bone": "root", "color": "ffffff80", "attachment": "dot"}],
  "skins": [{"name": "default", "attachments": {
              "box": {"box": {"x": 50, "y": 25, "width": 100, "height": 50}},
              "tint": {"dot": {"x": 50, "y": 25, "width": 10, "height": 10}}}},
            {"name": "tall", "attachments": {
              "box": {"box": {"x": 50, "y": 50, "width": 100, "height": 100}}}}],
  "animations": {
    "A": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 10}]}}},
    "B": {"bones": {"root": {"rotate": [{"time": 0, "angle": 20}, {"time": 0.5, "angle": 20}]}}},
    "L": {"bones": {"root": {"translate": [{"time": 0, "x": 0}, {"time": 1, "x": 10}]}}},
    "Z": {"bones": {"root": {"rotate": [{"time": 0, "angle": 5}]}}},
    "K": {"slots": {"tint": {"color": [{"time": 0, "color": "ff000040"},
                                       {"time": 1, "color": "ff0000ff"}]}}},
    "Hide": {"slots": {"box": {"attachment": [{"time": 0, "name": null},
                                              {"time": 0.5, "name": "box"}]}}}
  }
})";

}  // namespace skeleton_test
