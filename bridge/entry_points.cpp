#include "bridge/entry_points.h"

#include <cctype>
#include <climits>
#include <cstdlib>

#include "bridge/settings.h"
#include "engine/core/director.h"
#include "engine/platform/host.h"
#include "engine/platform/log.h"
#include "engine/storage/files.h"
#include "engine/storage/store.h"
#include "state/globals.h"

using namespace eng;

namespace {
constexpr const char* kTag = "NativeBridge";

// Every entry's work runs on the engine thread, at the start of the next frame.
void onEngineThread(std::function<void()> work) { Director::get().post(std::move(work)); }

void storeBool(const char* key, bool value) {
  KeyValueStore::get().setBool(key, value);
  KeyValueStore::get().flush();
}

// One list refill: logs each entry with `format` when given.
void refill(std::vector<std::string>& list, const std::vector<std::string>& from,
            const char* format) {
  list.clear();
  for (const auto& item : from) {
    list.push_back(item);
    if (format) log(kTag, LogPriority::Debug, format, item.c_str());
  }
}
}  // namespace

void PauseView() {
  onEngineThread([] { Director::get().pause(); });
}

void ResumeView() {
  onEngineThread([] { Director::get().resume(); });
}

void FullAdClosedCallback(bool closed) {
  onEngineThread([closed] { FullAdClosed = closed; });
}

void getMoreAppImgPath(const std::vector<std::string>& paths,
                       const std::vector<std::string>& urls) {
  onEngineThread([paths, urls] {
    log(kTag, LogPriority::Debug, "img Path");
    refill(MoreAppImgPath, paths, "MoreAppImgPath : %s");
    log(kTag, LogPriority::Debug, "img Path 1");
    refill(MoreAppImgUrl, urls, nullptr);
    log(kTag, LogPriority::Debug, "img Path over");
  });
}

void getMoreAppBtnImgPath(const std::vector<std::string>& paths,
                          const std::vector<std::string>& urls) {
  onEngineThread([paths, urls] {
    log(kTag, LogPriority::Debug, "img Path");
    refill(MoreAppBTNImgPath, paths, "MoreAppBTNImgPath : %s");
    log(kTag, LogPriority::Debug, "img Path 1");
    refill(MoreAppBTNImgUrl, urls, "MoreAppBTNImgUrl : %s");
    log(kTag, LogPriority::Debug, "img Path 2");
    log(kTag, LogPriority::Debug, "img Path over");
  });
}

void getMoreAppExtras(const std::vector<int>& values) {
  onEngineThread([values] {
    log(kTag, LogPriority::Debug, "img Path");
    MoreAppExtras.clear();
    for (int v : values) {
      MoreAppExtras.push_back(v);
      log(kTag, LogPriority::Debug, "MoreAppExtras : %d", v);
    }
    if (values.size() >= 1) MoreInterstitialDisplayRate = values[0];
    if (values.size() >= 2) MoreInterstitialRefreshRate = values[1];
    if (values.size() >= 3) MoreBTNRefreshRate = values[2];
    log(kTag, LogPriority::Debug, "img Path 2");
    log(kTag, LogPriority::Debug, "img Path over");
  });
}

long long readLeadingInteger(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > limit) value = limit;   // clamp instead of overflowing; keep reading digits
  }
  return negative ? -value : value;
}

void ScaleMyView(const std::string& number) {
  const long long n = readLeadingInteger(number);
  onEngineThread([n] {
    IsScaleWithAnimation = true;
    ScalePixels = static_cast<float>(n + 1);
    if (!Director::get().runningScene())
      Host::get().callStatic(settings::kBridgeClass, "taskbarRemoveCallback", "()V");
  });
}

void getMountFilePath(const std::string& folder) {
  onEngineThread([folder] {
    Files::get().setSearchPaths({folder + "/Zorb"});
    storeBool("isObbLoaded", true);
  });
}

void isAdColonyAdAvailable() {
  onEngineThread([] {
    Host::get().messageBox("AdColony ad Available", "AdColony ad Available");
    storeBool("isAdColonyAdAvailable", true);
  });
}

void AdColonyVideoShown() {
  onEngineThread([] {
    Host::get().messageBox("AdColony Video Compelte", "AdColony Video Compelte");
    storeBool("isAdColonyAdAvailable", false);
  });
}

void saveShareCallback() {}

// --- by name, for the script runner ---------------------------------------------------------------

namespace {
std::vector<int> toInts(const std::vector<std::string>& items, bool& ok) {
  std::vector<int> out;
  for (const auto& s : items) {
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end != '\0') ok = false;
    out.push_back(static_cast<int>(v));
  }
  return out;
}

bool toBool(const std::string& s, bool& ok) {
  if (s == "true" || s == "1") return true;
  if (s == "false" || s == "0") return false;
  ok = false;
  return false;
}
}  // namespace

bool callEntryPoint(const std::string& name, const std::vector<EntryArg>& args) {
  auto count = [&](size_t n) { return args.size() == n; };
  auto lists = [&](size_t n) {
    if (!count(n)) return false;
    for (const auto& a : args)
      if (!a.isList) return false;
    return true;
  };
  bool ok = true;
  if (name == "PauseView" && count(0)) {
    PauseView();
  } else if (name == "ResumeView" && count(0)) {
    ResumeView();
  } else if (name == "FullAdClosedCallback" && count(1) && !args[0].isList) {
    bool v = toBool(args[0].text, ok);
    if (ok) FullAdClosedCallback(v);
  } else if (name == "getMoreAppImgPath" && lists(2)) {
    getMoreAppImgPath(args[0].list, args[1].list);
  } else if (name == "getMoreAppBtnImgPath" && lists(2)) {
    getMoreAppBtnImgPath(args[0].list, args[1].list);
  } else if (name == "getMoreAppExtras" && lists(1)) {
    auto values = toInts(args[0].list, ok);
    if (ok) getMoreAppExtras(values);
  } else if (name == "ScaleMyView" && count(1) && !args[0].isList) {
    ScaleMyView(args[0].text);
  } else if (name == "getMountFilePath" && count(1) && !args[0].isList) {
    getMountFilePath(args[0].text);
  } else if (name == "isAdColonyAdAvailable" && count(0)) {
    isAdColonyAdAvailable();
  } else if (name == "AdColonyVideoShown" && count(0)) {
    AdColonyVideoShown();
  } else if (name == "saveShareCallback" && count(0)) {
    saveShareCallback();
  } else {
    ok = false;
  }
  if (!ok) log(kTag, LogPriority::Warn, "unknown entry point or arguments: %s", name.c_str());
  return ok;
}
