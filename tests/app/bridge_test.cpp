// The platform bridge: calls into the host app (skipped when a method is missing), the
// analytics interface, and the native entry points (queued onto the engine thread).
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "bridge/GoogleAnalytics.h"
#include "bridge/demoClass.h"
#include "bridge/entry_points.h"
#include "engine/core/director.h"
#include "engine/platform/entry_points.h"
#include "engine/platform/host.h"
#include "engine/storage/files.h"
#include "engine/storage/store.h"
#include "state/globals.h"

using namespace apptest;
using eng::Host;
using eng::testing::Driver;

namespace {

// Picks the log events whose first field is `tag` and returns their second field, in order. An
// event with a tag but no text gives an empty string, so it still counts as a line.
std::vector<std::string> logLines(const Driver& d, const std::string& tag) {
  std::vector<std::string> out;
  for (const auto& e : d.events("log"))
    if (!e.fields.empty() && e.fields[0] == tag) out.push_back(e.fields.size() > 1 ? e.fields[1] : "");
  return out;
}

}  // namespace

// The events of the boot are dropped first, so the method list below holds exactly the seven calls
// made here, in call order.
TEST(Bridge, CallsIntoTheHostAppAndReleasesWhatTheyMade) {
  Booted game;
  Driver& d = game.driver;
  d.clearEvents();
  demoClass::ShowFullScreenAd();
  demoClass::Open_Share_Sheet();
  demoClass::ZorbPromotion_ShowMoreButton();
  demoClass::ZorbPromotion_HideMoreButton();
  demoClass::setMultiTouchOn(false);
  demoClass::setMultiTouchOn(true);
  demoClass::getInstance();
  EXPECT_EQ(d.hostMethods(),
            (std::vector<std::string>{"showInterstitialAd", "SaveImageAndroidJNI", "showMore",
                                      "hideMore", "multitouchoff", "multitouchon", "getInstance"}));
  const auto& calls = Host::get().calls();
  // Searched by name, so the check does not depend on where the call stands in the list.
  auto share = std::find_if(calls.begin(), calls.end(),
                            [](const auto& c) { return c.method == "SaveImageAndroidJNI"; });
  // Must be fatal: the next lines dereference `share`, which is not allowed for end().
  ASSERT_NE(share, calls.end());
  EXPECT_EQ(share->args, std::vector<std::string>{"Image_Save.png"});
  // JNI notation for a method that takes one String and returns void.
  EXPECT_EQ(share->signature, "(Ljava/lang/String;)V");
  EXPECT_EQ(Host::get().liveObjects(), 0);

  // An answer of 2 has to count as true, which a comparison with 1 would get wrong.
  Host::get().setIntResult("isBoxLoaded", 2);
  EXPECT_TRUE(demoClass::Is_Small_Ad_Loaded());
  Host::get().markMissing("isBoxLoaded");
  EXPECT_FALSE(demoClass::Is_Small_Ad_Loaded());
  EXPECT_EQ(Host::get().liveObjects(), 0);
}

// Uses a bare Driver because Booted boots in its constructor, and the methods must be missing
// before the boot makes its first analytics calls.
TEST(Bridge, MissingMethodsAreSkippedAndTheAnalyticsLogThem) {
  Driver d;
  for (const char* m : {"sendScreen", "setTrackerWithTrackingId", "hideMore", "showMore"})
    Host::get().markMissing(m);
  d.boot(makeGameApp);
  d.advance(2.2);
  ASSERT_EQ(d.layerClass(), "MainScreen") << "the game carries on";
  auto lines = logLines(d, "GoogleAnalyticsJni");
  EXPECT_EQ(lines, (std::vector<std::string>{"Failed to find static method of setTrackerWithTrackingId",
                                             "called", "Failed to find static method of sendScreen"}));
  // The screen is still recorded on the game's side although the host method that would receive it
  // is missing.
  EXPECT_EQ(d.analytics(), std::vector<std::string>{"Snugloft :: MainScreen"});
  EXPECT_TRUE(d.hostMethods().empty());

  d.clearEvents();
  demoClass::ShowFullScreenAd();   // present: still called
  Host::get().markMissing("showInterstitialAd");
  demoClass::ShowFullScreenAd();   // missing: skipped without a word
  EXPECT_EQ(d.hostMethods(), std::vector<std::string>{"showInterstitialAd"});
  EXPECT_TRUE(logLines(d, "GoogleAnalyticsJni").empty());
}

// The form checked is two capitals, a dash, nine characters, a dash and one last character: 2 + 1
// + 9 + 1 + 1 = 14. The length is asserted first so that index 12 exists.
TEST(Bridge, TrackingIdHasThePropertyForm) {
  Booted game;
  const auto& calls = Host::get().calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front().method, "setTrackerWithTrackingId");
  const std::string id = calls.front().args.at(0);
  ASSERT_EQ(id.size(), 14u);
  EXPECT_TRUE(std::isupper(id[0]) && std::isupper(id[1]) && id[2] == '-' && id[12] == '-');
}

TEST(EntryPoints, ListsAreRefilledNeverAppended) {
  Booted game;
  Driver& d = game.driver;
  getMoreAppBtnImgPath({"a.png", "b.png"}, {"http://a", "http://b"});
  d.frames(1);
  // One picture and no links, after two of each: appending would leave three pictures and the two
  // old links.
  getMoreAppBtnImgPath({"c.png"}, {});
  getMoreAppImgPath({"p.png"}, {"http://p"});
  EXPECT_TRUE(MoreAppImgPath.empty()) << "work waits for the engine thread";
  d.frames(1);
  EXPECT_EQ(MoreAppBTNImgPath, std::vector<std::string>{"c.png"});
  EXPECT_TRUE(MoreAppBTNImgUrl.empty());
  EXPECT_EQ(MoreAppImgPath, std::vector<std::string>{"p.png"});
  EXPECT_EQ(MoreAppImgUrl, std::vector<std::string>{"http://p"});
  auto lines = logLines(d, "NativeBridge");
  // The marker lines appear even when a list is empty, as in the second button call. The picture
  // call logs its picture but not its link, and has no "img Path 2" line.
  const std::vector<std::string> expected = {
      "img Path", "MoreAppBTNImgPath : a.png", "MoreAppBTNImgPath : b.png", "img Path 1",
      "MoreAppBTNImgUrl : http://a", "MoreAppBTNImgUrl : http://b", "img Path 2", "img Path over",
      "img Path", "MoreAppBTNImgPath : c.png", "img Path 1", "img Path 2", "img Path over",
      "img Path", "MoreAppImgPath : p.png", "img Path 1", "img Path over"};
  EXPECT_EQ(lines, expected);
}

// Values are taken by position: display, refresh, button. {5, 6} sets the first two and leaves the
// button rate at 3; in {5, 6, 7, 8} the 8 stays in the list but changes no rate.
TEST(EntryPoints, ExtrasSetTheRatesTheyHoldValuesFor) {
  struct Case {
    std::vector<int> values;
    int display, refresh, button;
  };
  const Case cases[] = {
      {{}, 3, 3, 3}, {{5}, 5, 3, 3}, {{5, 6}, 5, 6, 3}, {{5, 6, 7}, 5, 6, 7}, {{5, 6, 7, 8}, 5, 6, 7}};
  for (const Case& c : cases) {
    // A new game for each case, so a rate that the case does not set is expected at its load value
    // of 3.
    Booted game;
    getMoreAppExtras(c.values);
    game.driver.frames(1);
    EXPECT_EQ(MoreAppExtras, c.values);
    EXPECT_EQ(MoreInterstitialDisplayRate, c.display);
    EXPECT_EQ(MoreInterstitialRefreshRate, c.refresh);
    EXPECT_EQ(MoreBTNRefreshRate, c.button);
  }
}

// The stored size is the parsed number plus one: "24" gives 25, "7px" stops at the letter and
// gives 8, and text without a number counts as 0 and gives 1. Numbers out of range stop at the int
// limits, so the largest gives 2147483647 + 1 = 2147483648, which shows that the addition does not
// wrap.
TEST(EntryPoints, ScaleMyViewReadsTheNumberLikeTheCLibrary) {
  struct Case {
    const char* text;
    float pixels;
  };
  const Case cases[] = {{"24", 25}, {" 24", 25},  {"-3", -2},        {"abc", 1},
                        {"", 1},    {"7px", 8},   {"+12", 13},       {"99999999999", 2147483648.0f},
                        {"-99999999999", -2147483647.0f}};
  Booted game;
  game.driver.frames(1);   // the splash runs
  for (const Case& c : cases) {
    ScaleMyView(c.text);
    game.driver.frames(1);
    EXPECT_FLOAT_EQ(ScalePixels, c.pixels) << c.text;
    EXPECT_TRUE(IsScaleWithAnimation);
  }
  const auto methods = game.driver.hostMethods();
  EXPECT_EQ(std::count(methods.begin(), methods.end(), "taskbarRemoveCallback"), 0)
      << "a scene runs: no call back";
}

// Nothing is booted, so no scene is running. The host is called back, and the size is still
// stored: 3 + 1 = 4.
TEST(EntryPoints, ScaleMyViewBeforeTheFirstSceneCallsBack) {
  Driver d;
  ScaleMyView("3");
  d.frames(1);
  EXPECT_EQ(d.hostMethods(), std::vector<std::string>{"taskbarRemoveCallback"});
  EXPECT_FLOAT_EQ(ScalePixels, 4);
}

TEST(EntryPoints, FromAnotherThreadActOnTheEngineThread) {
  Booted game;
  Driver& d = game.driver;
  d.advance(1.1);
  // Six calls of different kinds are posted together; the checks before the frame show that none
  // has acted yet, and those after it that one frame carries them all out.
  d.fromOtherThread([] {
    FullAdClosedCallback(true);
    getMoreAppBtnImgPath({"x.png"}, {"http://x"});
    getMoreAppExtras({1, 2, 9});
    ScaleMyView("41");
    isAdColonyAdAvailable();
    PauseView();
  });
  EXPECT_FALSE(FullAdClosed);
  EXPECT_FALSE(eng::Director::get().isPaused());
  d.frames(1);
  EXPECT_TRUE(FullAdClosed);
  EXPECT_EQ(MoreAppBTNImgPath, std::vector<std::string>{"x.png"});
  // The third extra is the button rate, hence 9.
  EXPECT_EQ(MoreBTNRefreshRate, 9);
  EXPECT_FLOAT_EQ(ScalePixels, 42);
  EXPECT_TRUE(eng::KeyValueStore::get().getBool("isAdColonyAdAvailable"));
  EXPECT_TRUE(eng::Director::get().isPaused());
  // The director is paused at this point, so this also shows that posted work still runs during a
  // pause; otherwise the game could not be resumed this way.
  d.fromOtherThread([] { ResumeView(); });
  d.frames(1);
  EXPECT_FALSE(eng::Director::get().isPaused());
}

TEST(EntryPoints, VideoNoticesAndTheExpansionFolder) {
  Booted game;
  Driver& d = game.driver;
  isAdColonyAdAvailable();
  AdColonyVideoShown();
  d.frames(1);
  auto boxes = d.events("msgbox");
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].fields, (std::vector<std::string>{"AdColony ad Available", "AdColony ad Available"}));
  EXPECT_EQ(boxes[1].fields,
            (std::vector<std::string>{"AdColony Video Compelte", "AdColony Video Compelte"}));
  // The default passed is true, so false can only come from a stored value, not from an absent
  // key.
  EXPECT_FALSE(eng::KeyValueStore::get().getBool("isAdColonyAdAvailable", true));

  getMountFilePath("/sdcard/obb");
  d.frames(1);
  auto paths = eng::Files::get().searchPaths();
  ASSERT_EQ(paths.size(), 1u);
  // rfind with position 0 tests only the beginning of the path; the rest of the folder name is
  // left open.
  EXPECT_EQ(paths[0].rfind("/sdcard/obb/Zorb", 0), 0u) << "the only search path";
  EXPECT_TRUE(eng::KeyValueStore::get().getBool("isObbLoaded"));
}

// A host app calling the advertisement notices often: what they store is written once a frame,
// not once a call, and the file reads back whole with the last value.
TEST(EntryPoints, NoticesPostedBeforeAFrameAreWrittenOnce) {
  Booted game;
  Driver& d = game.driver;
  d.advance(1.1);
  // Taken after the start-up so that writes made by the boot do not count.
  const int before = eng::KeyValueStore::get().flushCount();
  d.fromOtherThread([] {
    for (int i = 0; i < 200; ++i) {
      isAdColonyAdAvailable();
      AdColonyVideoShown();
    }
    // The loop ends with the call that stores false, so this one makes true the last value and
    // lets the file check below tell the two apart.
    isAdColonyAdAvailable();
  });
  d.frames(1);
  EXPECT_EQ(eng::KeyValueStore::get().flushCount() - before, 1);
  // Only the writing is merged; the notices are not: 200 × 2 + 1 = 401 boxes.
  EXPECT_EQ(d.events("msgbox").size(), 401u);
  eng::KeyValueStore::get().reset();   // read the file again
  EXPECT_TRUE(eng::KeyValueStore::get().getBool("isAdColonyAdAvailable"));
  d.frames(1);
  EXPECT_EQ(eng::KeyValueStore::get().flushCount(), 0);   // nothing more to write
}

// Checks that each name is known, then calls two of them with arguments wrapped as EntryValue: two
// arrays of strings for the button lists, one string for the size.
TEST(EntryPoints, RegisteredByNameForTheScriptRunner) {
  Booted game;
  for (const char* name : {"PauseView", "ResumeView", "FullAdClosedCallback", "getMoreAppImgPath",
                           "getMoreAppBtnImgPath", "getMoreAppExtras", "ScaleMyView",
                           "getMountFilePath", "isAdColonyAdAvailable", "AdColonyVideoShown",
                           "saveShareCallback"})
    EXPECT_TRUE(eng::hasEntryPoint(name)) << name;
  using V = eng::EntryValue;
  EXPECT_TRUE(eng::callEntryPoint(
      "getMoreAppBtnImgPath",
      {V::ofArray({V::ofString("m.png")}), V::ofArray({V::ofString("http://m")})}));
  EXPECT_TRUE(eng::callEntryPoint("ScaleMyView", {V::ofString(" 9")}));
  // Calls by name are queued like direct ones, so their effect is read after a frame; " 9" becomes
  // 9 + 1 = 10.
  game.driver.frames(1);
  EXPECT_EQ(MoreAppBTNImgUrl, std::vector<std::string>{"http://m"});
  EXPECT_FLOAT_EQ(ScalePixels, 10);
}
