#pragma once
// Logging: log(tag, priority, printf-style text). Every line goes to the event log (trace.h;
// fields: tag, text, priority letter V/D/I/W/E; the details leave the priority out) and to
// standard error unless quiet. Engine notes are warnings; logOnce lines are info.
#include <string>

namespace eng {

enum class LogPriority { Verbose = 2, Debug = 3, Info = 4, Warn = 5, Error = 6 };

void log(const char* tag, LogPriority priority, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// The engine's own notes (missing assets and the like), tag "engine".
void logEngine(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Logs once per (tag, text); later identical lines are dropped.
void logOnce(const char* tag, const std::string& text);
void setLogQuiet(bool quiet);
// A new process logs its once-only lines again.
void resetLogOnce();

}  // namespace eng
