#pragma once
// The analytics interface: forwards to the host app's analytics class. A method the host app
// lacks is skipped and logged "Failed to find static method of <name>" (tag
// "GoogleAnalyticsJni"). Every screen name also goes to the event log (kind "analytics").
#include <string>

class GoogleAnalytics {
 public:
  static void setTrackerWithTrackingId(const std::string& id);
  static void sendScreen(const std::string& name);
  static void setTrackUncaughtExceptions(bool on);
  static void setDispatchInterval(int seconds);
  static void setCustomDimension(int index, const std::string& value);
  static void sendEvent(const std::string& category, const std::string& action,
                        const std::string& label, long value);
};

// "Snugloft :: <className>", the screen name every scene build reports.
std::string screenName(const std::string& className);
// GoogleAnalytics::sendScreen(screenName(className)).
void reportScreen(const std::string& className);
