/*
 * Formats printf-style text and hands each line to the event log and, unless quiet, to standard
 * error. The three logging functions all end in emit; they differ in the tag and priority they
 * pass, and logOnce first checks a mutex-guarded set of lines already seen.
 */
#include "engine/platform/log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <set>
#include <utility>

#include "engine/platform/trace.h"

namespace eng {
namespace {

std::atomic<bool> quiet{false};

std::mutex& onceMutex() {
  static std::mutex m;
  return m;
}
std::set<std::pair<std::string, std::string>>& onceSeen() {
  static std::set<std::pair<std::string, std::string>> seen;
  return seen;
}

std::string vformat(const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  // This pass only measures the text. It works on a copy because vsnprintf uses up its va_list,
  // and the writing pass below needs the original unread.
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  // Negative means a formatting error and zero an empty text; both become an empty string, which
  // is still logged as a line.
  if (n <= 0) return {};
  // One extra byte for the terminator, trimmed again below: "abc" measures 3, gets a buffer of 4
  // and ends at length 3.
  std::string text(size_t(n) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), format, args);
  text.resize(size_t(n));
  return text;
}

char letter(LogPriority p) {
  switch (p) {
    case LogPriority::Verbose: return 'V';
    case LogPriority::Debug: return 'D';
    case LogPriority::Info: return 'I';
    case LogPriority::Warn: return 'W';
    case LogPriority::Error: return 'E';
  }
  return 'I';
}

void emit(const char* tag, LogPriority priority, const std::string& text) {
  Trace::get().record("log", {tag, text, std::string(1, letter(priority))},
                      std::string(tag) + " " + text);
  if (!quiet) std::fprintf(stderr, "[%s] %s\n", tag, text.c_str());
}

}  // namespace

void log(const char* tag, LogPriority priority, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = vformat(format, args);
  va_end(args);
  emit(tag, priority, text);
}

void logEngine(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = vformat(format, args);
  va_end(args);
  emit("engine", LogPriority::Warn, text);
}

void logOnce(const char* tag, const std::string& text) {
  {
    std::lock_guard<std::mutex> lock(onceMutex());
    // emplace reports false when the pair is already present. The lock ends with this block, so a
    // trace observer reached through emit can call logOnce itself without deadlocking.
    if (!onceSeen().emplace(tag, text).second) return;
  }
  emit(tag, LogPriority::Info, text);
}

void setLogQuiet(bool on) { quiet = on; }

void resetLogOnce() {
  std::lock_guard<std::mutex> lock(onceMutex());
  onceSeen().clear();
}

}  // namespace eng
