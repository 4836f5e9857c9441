/*
 * Collects events in one process-wide list and turns values into text for them. record stamps an
 * event with the current frame and time, stores it under the mutex and then passes it to the
 * observer, if one is set. The free functions quote strings and print numbers for the details
 * text.
 */
#include "engine/platform/trace.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/clock.h"

namespace eng {

Trace& Trace::get() {
  static Trace t;
  return t;
}

void Trace::record(const std::string& kind, std::vector<std::string> fields, std::string details) {
  TraceEvent e;
  e.frame = Clock::frame();
  e.time = Clock::now();
  e.kind = kind;
  e.details = std::move(details);
  e.fields = std::move(fields);
  std::function<void(const TraceEvent&)> observer;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back(e);
    observer = onEvent;   // a copy: it may replace itself while printing
  }
  // Called with the lock released, so an observer may record further events or query the list
  // without deadlocking.
  if (observer) observer(e);
}

// Refers to the live list, which later records extend and clear empties; ofKind returns copies.
const std::vector<TraceEvent>& Trace::events() const { return events_; }

std::vector<TraceEvent> Trace::ofKind(const std::string& kind) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<TraceEvent> out;
  for (const auto& e : events_)
    if (e.kind == kind) out.push_back(e);
  return out;
}

size_t Trace::size() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return events_.size();
}

void Trace::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  events_.clear();
}

std::string Trace::format(const TraceEvent& e) {
  char head[64];
  std::snprintf(head, sizeof head, "%llu %.3f ", static_cast<unsigned long long>(e.frame), e.time);
  std::string line = head + e.kind;
  if (!e.details.empty()) line += " " + e.details;
  return line;
}

std::string quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    // Escapes only quotes and backslashes, so a"b becomes "a\"b"; line breaks pass through
    // unchanged.
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string formatNumber(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

std::string formatFloat(float v) {
  char buf[48];
  // Tries increasing precision until the text reads back as the same float. 0.1f stops at 6 digits
  // as "0.1", while 16777216 needs 8. Nine digits are enough for any finite float.
  for (int digits = 6; digits <= 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, double(v));
    if (std::strtof(buf, nullptr) == v) break;
  }
  return buf;
}

}  // namespace eng
