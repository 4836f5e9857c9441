/*
 * Forwards analytics calls to static Java methods of the class named by settings::kAnalyticsClass.
 * The wrappers turn their arguments into text and pass them with a JNI signature to callAnalytics,
 * which logs the method name when the call reports failure. reportScreen builds the prefixed name
 * with screenName and hands it to sendScreen, which also records it in the trace.
 */
#include "bridge/GoogleAnalytics.h"

#include "bridge/settings.h"
#include "engine/platform/host.h"
#include "engine/platform/log.h"
#include "engine/platform/trace.h"

using namespace eng;

namespace {
constexpr const char* kTag = "GoogleAnalyticsJni";

void callAnalytics(const char* method, const char* signature, std::vector<std::string> args) {
  if (!Host::get().callStatic(settings::kAnalyticsClass, method, signature, args))
    log(kTag, LogPriority::Debug, "Failed to find static method of %s", method);
}
}  // namespace

void GoogleAnalytics::setTrackerWithTrackingId(const std::string& id) {
  callAnalytics("setTrackerWithTrackingId", "(Ljava/lang/String;)V", {id});
}

void GoogleAnalytics::sendScreen(const std::string& name) {
  log(kTag, LogPriority::Debug, "called");
  callAnalytics("sendScreen", "(Ljava/lang/String;)V", {name});
  // Recorded whether or not the Java call succeeded, so the trace doesn't depend on the host app.
  Trace::get().record("analytics", {name}, quoted(name));
}

void GoogleAnalytics::setTrackUncaughtExceptions(bool on) {
  callAnalytics("setTrackUncaughtExceptions", "(Z)V", {on ? "true" : "false"});
}

void GoogleAnalytics::setDispatchInterval(int seconds) {
  callAnalytics("setDispatchInterval", "(I)V", {std::to_string(seconds)});
}

void GoogleAnalytics::setCustomDimension(int index, const std::string& value) {
  callAnalytics("setCustomDimension", "(ILjava/lang/String;)V", {std::to_string(index), value});
}

void GoogleAnalytics::sendEvent(const std::string& category, const std::string& action,
                                const std::string& label, long value) {
  callAnalytics("sendEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V",
                {category, action, label, std::to_string(static_cast<int32_t>(value))});
}

std::string screenName(const std::string& className) {
  return std::string(settings::kProductName) + " :: " + className;
}

void reportScreen(const std::string& className) { GoogleAnalytics::sendScreen(screenName(className)); }
