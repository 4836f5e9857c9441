#pragma once
// The event log: one record per thing a player or the host app would notice. The script runner
// prints it line by line as
//   FRAME TIME KIND DETAILS          (TIME in seconds with three decimals)
// and tests query it. Kinds: scene, transition, sound, music, host, analytics, kv, log, msgbox,
// url. Keep the DETAILS formats stable: tools read them.
//   scene      <LayerClass>
//   transition <kind> <duration> <TargetLayerClass>
//   sound      play <id> "<file>" [loop] | stop <id> | stopall | pauseall | resumeall |
//              pause <id> | resume <id> | volume <v>
//   music      play "<file>" [loop] | stop | volume <v>
//   host       <method> <signature> [args...]          (args in double quotes)
//   analytics  "<screen name>"
//   kv         <key> <type> <value>
//   log        <tag> <text>
//   msgbox     "<title>" "<text>"
//   url        "<address>"
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

struct TraceEvent {
  uint64_t frame = 0;
  double time = 0;
  std::string kind;
  std::string details;
  std::vector<std::string> fields;   // the details split into their parts (unquoted)
};

class Trace {
 public:
  static Trace& get();
  void record(const std::string& kind, std::vector<std::string> fields, std::string details);
  const std::vector<TraceEvent>& events() const;
  std::vector<TraceEvent> ofKind(const std::string& kind) const;
  size_t size() const;
  void clear();
  std::function<void(const TraceEvent&)> onEvent;   // the runner prints as they come
  static std::string format(const TraceEvent& e);   // "FRAME TIME KIND DETAILS"

 private:
  mutable std::mutex mutex_;      // entry points may log from the host app's threads
  std::vector<TraceEvent> events_;
};

// Quotes a string for DETAILS: "text" with \" and \\ escaped.
std::string quoted(const std::string& s);
// Numbers in DETAILS (volumes, durations, float values): shortest "%g" form, "0.5", "1".
std::string formatNumber(double v);
// A float exactly: the shortest "%g" form that reads back as the same float ("99.996", "0.1").
std::string formatFloat(float v);

}  // namespace eng
