// The host app's registry: calls the game makes into the host, with any method markable missing.
#include <gtest/gtest.h>

#include "engine/platform/entry_points.h"
#include "engine/platform/host.h"
#include "engine/testing/driver.h"

using eng::Host;
using eng::testing::Driver;
using eng::testing::DriverOptions;

namespace {
const char* kBridge = "com/example/host/Bridge";
}  // namespace

TEST(Host, AMissingMethodIsSkippedAndTheOthersStillRun) {
  Driver d(eng::testing::logicOnly());
  auto& h = Host::get();
  h.markMissing("showFullAd");
  // A skipped call returns false and leaves no record: further down, the call list and the host
  // events each hold one entry, for the other method.
  EXPECT_FALSE(h.callStatic(kBridge, "showFullAd", "()V"));
  EXPECT_TRUE(h.callStatic(kBridge, "SaveImageAndroidJNI", "(Ljava/lang/String;)V",
                           {"Image_Save.png"}));
  EXPECT_EQ(d.hostMethods(), std::vector<std::string>{"SaveImageAndroidJNI"});
  ASSERT_EQ(h.calls().size(), 1u);
  EXPECT_EQ(h.calls()[0].classPath, kBridge);
  auto host = d.events("host");
  ASSERT_EQ(host.size(), 1u);
  // The logged details are the method name, its signature and then the argument in quotes.
  EXPECT_EQ(host[0].details, "SaveImageAndroidJNI (Ljava/lang/String;)V \"Image_Save.png\"");

  // Passing false takes the mark off again, so the same call now succeeds.
  h.markMissing("showFullAd", false);
  EXPECT_TRUE(h.callStatic(kBridge, "showFullAd", "()V"));
  d.newProcess();   // a new process has no marks and no record
  EXPECT_TRUE(h.calls().empty());
  EXPECT_FALSE(h.isMissing("showFullAd"));
}

TEST(Host, InstanceCallsGoToAnObjectAStaticCallReturned) {
  Driver d(eng::testing::logicOnly());
  auto& h = Host::get();
  // The result is set by method name alone, before there is any object to call it on.
  h.setIntResult("isBoxLoaded", 3);
  int ad = h.callStaticObject(kBridge, "getAd", "()Ljava/lang/Object;");
  // 0 stands for no object, so a real handle must differ from it.
  ASSERT_NE(ad, 0);
  // Starting from -1 shows that the 3 was written by the call.
  int answer = -1;
  EXPECT_TRUE(h.callInstance(ad, "isBoxLoaded", "()I", {}, &answer));
  EXPECT_EQ(answer, 3);
  EXPECT_EQ(h.liveObjects(), 1);
  // The object counts as live until it is released by hand; after that its handle is refused.
  h.releaseObject(ad);
  EXPECT_EQ(h.liveObjects(), 0);
  EXPECT_FALSE(h.callInstance(ad, "adshow", "()V"));   // released: nothing to call on

  h.markMissing("getAd");
  // A missing method yields handle 0, and an instance call on 0 returns false like one on a
  // released handle.
  EXPECT_EQ(h.callStaticObject(kBridge, "getAd", "()Ljava/lang/Object;"), 0);
  EXPECT_FALSE(h.callInstance(0, "adshow", "()V"));
  // The refused calls add nothing here: neither adshow attempt is listed, nor the getAd made after
  // it was marked missing.
  EXPECT_EQ(d.hostMethods(), (std::vector<std::string>{"getAd", "isBoxLoaded"}));
}

TEST(Host, AddressesAndMessageBoxesAreLogged) {
  Driver d(eng::testing::logicOnly());
  Host::get().openUrl("https://example.org/privacy");
  Host::get().messageBox("AdColony ad Available", "AdColony ad Available");
  ASSERT_EQ(d.events("url").size(), 1u);
  // Details carry the text in quotes, while the fields checked below hold the bare strings.
  EXPECT_EQ(d.events("url")[0].details, "\"https://example.org/privacy\"");
  ASSERT_EQ(d.events("msgbox").size(), 1u);
  EXPECT_EQ(d.events("msgbox")[0].fields,
            (std::vector<std::string>{"AdColony ad Available", "AdColony ad Available"}));
}

TEST(EntryPoints, RegisteredByNameAndCalledWithHostValues) {
  // The handlers capture these by reference, so what they received can be checked once the calls
  // return.
  std::vector<std::string> paths;
  std::vector<int> extras;
  bool closed = false;
  eng::registerEntryPoint("test_getMoreAppImgPath", [&](const eng::EntryArgs& a) {
    paths = a.at(0).asStrings();
  });
  eng::registerEntryPoint("test_getMoreAppExtras", [&](const eng::EntryArgs& a) {
    extras = a.at(0).asInts();
  });
  eng::registerEntryPoint("test_FullAdClosedCallback", [&](const eng::EntryArgs& a) {
    closed = a.at(0).asBool();
  });
  using V = eng::EntryValue;
  // The whole array is a single argument, which is why the handler reads at(0) and finds both
  // names there. "b c.png" keeps its space.
  EXPECT_TRUE(eng::callEntryPoint("test_getMoreAppImgPath",
                                  {V::ofArray({V::ofString("a.png"), V::ofString("b c.png")})}));
  EXPECT_TRUE(eng::callEntryPoint("test_getMoreAppExtras",
                                  {V::ofArray({V::ofNumber(1), V::ofNumber(-2)})}));
  EXPECT_TRUE(eng::callEntryPoint("test_FullAdClosedCallback", {V::ofBool(true)}));
  // An unregistered name is reported by the return value.
  EXPECT_FALSE(eng::callEntryPoint("no such entry"));
  EXPECT_EQ(paths, (std::vector<std::string>{"a.png", "b c.png"}));
  EXPECT_EQ(extras, (std::vector<int>{1, -2}));
  EXPECT_TRUE(closed);
  // The conversion takes the leading digits and stops at the first letter.
  EXPECT_EQ(V::ofString("12abc").asInt(), 12);   // atoi's reading of "12abc"
}
