// The event log's line format, which other tools read.
#include <gtest/gtest.h>

#include <thread>

#include "engine/platform/log.h"
#include "engine/platform/trace.h"
#include "engine/testing/driver.h"

using eng::Trace;
using eng::TraceEvent;

// Each row pins one rule of the line: single spaces between the parts, time rounded to three
// decimals (61 / 60.0 = 1.01666... gives 1.017), and no trailing space when details is empty.
TEST(Trace, LinesAreFrameTimeKindDetails) {
  struct Case {
    uint64_t frame;
    double time;
    const char *kind, *details, *line;
  };
  const Case cases[] = {
      {0, 0, "scene", "SplashScreen", "0 0.000 scene SplashScreen"},
      {61, 61 / 60.0, "sound", "play 3 \"Other button.mp3\"",
       "61 1.017 sound play 3 \"Other button.mp3\""},
      {7, 0.1, "sound", "stopall", "7 0.100 sound stopall"},
      {9, 0.15, "music", "", "9 0.150 music"},
  };
  for (const auto& c : cases) {
    TraceEvent e;
    e.frame = c.frame;
    e.time = c.time;
    e.kind = c.kind;
    e.details = c.details;
    EXPECT_EQ(Trace::format(e), c.line);
  }
  EXPECT_EQ(eng::quoted("TIME TO WASH THEM WITH WATER  .mp3"),
            "\"TIME TO WASH THEM WITH WATER  .mp3\"");
  // A quote and a backslash inside the text each gain a leading backslash.
  EXPECT_EQ(eng::quoted("a \"b\" \\c"), "\"a \\\"b\\\" \\\\c\"");
}

TEST(Trace, TheObserverSeesEveryRecordAsItComesFromAnyThread) {
  eng::testing::Driver d(eng::testing::logicOnly());
  std::vector<std::string> seen;
  Trace::get().onEvent = [&](const TraceEvent& e) { seen.push_back(e.kind + " " + e.details); };
  eng::log("GoogleAnalyticsJni", eng::LogPriority::Debug, "called %d", 1);
  // Joining at once fixes the order of the records and keeps two threads from pushing into the
  // unlocked vector together.
  std::thread([] { eng::logOnce("main", "from the host thread"); }).join();
  eng::logOnce("main", "from the host thread");   // once per text
  // The lambda holds a reference to the local vector, so it must be detached before the test
  // returns.
  Trace::get().onEvent = nullptr;
  EXPECT_EQ(seen, (std::vector<std::string>{"log GoogleAnalyticsJni called 1",
                                            "log main from the host thread"}));
  auto logs = d.events("log");
  ASSERT_EQ(logs.size(), 2u);
  // The priority letter shows up in the fields, though the details text seen above lacks it.
  EXPECT_EQ(logs[0].fields, (std::vector<std::string>{"GoogleAnalyticsJni", "called 1", "D"}));
}
