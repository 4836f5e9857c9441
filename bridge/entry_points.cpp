/*
 * Receives the host app's calls and turns them into changes of game state. An entry point with
 * work to do captures its arguments by value and posts a job through onEngineThread; the job then
 * updates the globals, the director, the file search path or the key-value store.
 * registerNativeEntryPoints makes the same functions callable by name, unpacking loosely typed
 * arguments and filling in defaults for absent ones.
 */
#include "bridge/entry_points.h"

#include <cctype>
#include <climits>
#include <cstdlib>

#include "bridge/settings.h"
#include "engine/core/director.h"
#include "engine/platform/entry_points.h"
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

// Stored at once; written with the other entry points' keys of the frame, in one flush.
void storeBool(const char* key, bool value) {
  KeyValueStore::get().setBool(key, value);
  // Several keys stored in one frame share a single write, so a crash before that flush can lose
  // them.
  KeyValueStore::get().flushSoon();
}

// One list refill: logs each entry with `format` when given.
void refill(std::vector<std::string>& list, const std::vector<std::string>& from,
            const char* format) {
  // Replaces the old contents rather than appending, so a repeated call leaves no duplicates and
  // an empty source empties the list. A non-null format needs exactly one %s, for the item.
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
  // The vectors are captured by value because the caller's may be gone by the time the job runs.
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
    // The first three values also set named rates, by position. A shorter list leaves the
    // remaining rates as they were: {5, 10} sets the interstitial display and refresh rates and
    // keeps MoreBTNRefreshRate.
    if (values.size() >= 1) MoreInterstitialDisplayRate = values[0];
    if (values.size() >= 2) MoreInterstitialRefreshRate = values[1];
    if (values.size() >= 3) MoreBTNRefreshRate = values[2];
    log(kTag, LogPriority::Debug, "img Path 2");
    log(kTag, LogPriority::Debug, "img Path over");
  });
}

// Stops at the first character that isn't a digit, so " -42px" gives -42 and "abc" gives 0.
long long readLeadingInteger(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  // The magnitude is built up as a positive number, so the negative limit is one larger:
  // 2147483648 against 2147483647. The cast comes before the minus because -INT_MIN doesn't fit in
  // an int.
  const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    value = value * 10 + (text[i] - '0');
    // Clamping after each digit keeps value * 10 + 9 far inside long long, however many digits
    // follow. "-2147483649" reaches 2147483649, is cut to 2147483648 and returns INT_MIN.
    if (value > limit) value = limit;   // clamp instead of overflowing; keep reading digits
  }
  return negative ? -value : value;
}

void ScaleMyView(const std::string& number) {
  // Parsed on the calling thread, so the job needs only the number and not the string.
  const long long n = readLeadingInteger(number);
  onEngineThread([n] {
    IsScaleWithAnimation = true;
    // The addition is done in long long, so even INT_MAX + 1 doesn't overflow. "49" gives 50, and
    // text without digits gives 1.
    ScalePixels = static_cast<float>(n + 1);
    if (!Director::get().runningScene())
      Host::get().callStatic(settings::kBridgeClass, "taskbarRemoveCallback", "()V");
  });
}

void getMountFilePath(const std::string& folder) {
  onEngineThread([folder] {
    // The list holds this one folder, so "/data" makes "/data/Zorb" the search path. It is set
    // before the flag that reports it loaded.
    Files::get().setSearchPaths({folder + "/Zorb"});
    storeBool("isObbLoaded", true);
  });
}

void isAdColonyAdAvailable() {
  onEngineThread([] {
    Host::get().messageBox("AdColony ad Available", "AdColony ad Available");
    // demoClass::isAdcolonyAdAvailable reads this key; AdColonyVideoShown sets it back to false.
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

// --- registration by name (the script runner's `entry`, tests) --------------------------------------

void registerNativeEntryPoints() {
  // The initializer of a function-local static runs once, even with concurrent callers, so later
  // calls register nothing.
  static const bool registered = [] {
    using eng::EntryArgs;
    // A missing argument becomes an empty list, so calling with paths alone clears the matching
    // URL list.
    auto list = [](const EntryArgs& a, size_t i) {
      return i < a.size() ? a[i].asStrings() : std::vector<std::string>{};
    };
    // A missing argument becomes an empty string, which ScaleMyView reads as 0.
    auto text = [](const EntryArgs& a) { return a.empty() ? std::string() : a[0].asString(); };
    registerEntryPoint("PauseView", [](const EntryArgs&) { PauseView(); });
    registerEntryPoint("ResumeView", [](const EntryArgs&) { ResumeView(); });
    registerEntryPoint("FullAdClosedCallback",
                       [](const EntryArgs& a) { FullAdClosedCallback(!a.empty() && a[0].asBool()); });
    registerEntryPoint("getMoreAppImgPath",
                       [list](const EntryArgs& a) { getMoreAppImgPath(list(a, 0), list(a, 1)); });
    registerEntryPoint("getMoreAppBtnImgPath",
                       [list](const EntryArgs& a) { getMoreAppBtnImgPath(list(a, 0), list(a, 1)); });
    registerEntryPoint("getMoreAppExtras", [](const EntryArgs& a) {
      getMoreAppExtras(a.empty() ? std::vector<int>{} : a[0].asInts());
    });
    registerEntryPoint("ScaleMyView", [text](const EntryArgs& a) { ScaleMyView(text(a)); });
    registerEntryPoint("getMountFilePath", [text](const EntryArgs& a) { getMountFilePath(text(a)); });
    registerEntryPoint("isAdColonyAdAvailable", [](const EntryArgs&) { isAdColonyAdAvailable(); });
    registerEntryPoint("AdColonyVideoShown", [](const EntryArgs&) { AdColonyVideoShown(); });
    registerEntryPoint("saveShareCallback", [](const EntryArgs&) { saveShareCallback(); });
    return true;
  }();
  (void)registered;
}
