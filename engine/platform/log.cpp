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
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n <= 0) return {};
  std::string text(size_t(n) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), format, args);
  text.resize(size_t(n));
  return text;
}

void emit(const char* tag, const std::string& text) {
  Trace::get().record("log", {tag, text}, std::string(tag) + " " + text);
  if (!quiet) std::fprintf(stderr, "[%s] %s\n", tag, text.c_str());
}

}  // namespace

void log(const char* tag, LogPriority priority, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = vformat(format, args);
  va_end(args);
  emit(tag, text);
}

void logEngine(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = vformat(format, args);
  va_end(args);
  emit("engine", text);
}

void logOnce(const char* tag, const std::string& text) {
  {
    std::lock_guard<std::mutex> lock(onceMutex());
    if (!onceSeen().emplace(tag, text).second) return;
  }
  emit(tag, text);
}

void setLogQuiet(bool on) { quiet = on; }

void resetLogOnce() {
  std::lock_guard<std::mutex> lock(onceMutex());
  onceSeen().clear();
}

}  // namespace eng
