// The key-value store as the game sees it across launches: typed values with defaults, flushes
// that survive a new process, a broken file set aside, and a kill at any moment of a flush.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/platform/trace.h"
#include "engine/storage/files.h"
#include "engine/storage/store.h"
#include "engine/testing/driver.h"

using eng::KeyValueStore;
using eng::testing::Driver;
using eng::testing::DriverOptions;

namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TEST(KeyValueStore, EachTypeReadsBackAndOtherTypesReadAsTheDefault) {
  Driver d(eng::testing::logicOnly());
  auto& kv = KeyValueStore::get();
  kv.setBool("isObbLoaded", true);
  kv.setInt("SpineIndex", -7);
  kv.setFloat("AdScaleRatio", 0.1f);
  kv.setString("1000", "Girl.atlas");

  struct Case { const char* key; bool b; int i; float f; const char* s; };
  const Case cases[] = {
      {"isObbLoaded", true, 42, 4.5f, "dflt"},
      {"SpineIndex", false, -7, 4.5f, "dflt"},
      {"AdScaleRatio", false, 42, 0.1f, "dflt"},
      {"1000", false, 42, 4.5f, "Girl.atlas"},
      {"absent key", false, 42, 4.5f, "dflt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(kv.getBool(c.key, false), c.b);
    EXPECT_EQ(kv.getInt(c.key, 42), c.i);
    EXPECT_EQ(kv.getFloat(c.key, 4.5f), c.f);
    EXPECT_EQ(kv.getString(c.key, "dflt"), c.s);
  }
  // The caller's defaults when nothing says otherwise.
  EXPECT_FALSE(kv.getBool("absent key"));
  EXPECT_EQ(kv.getInt("absent key"), 0);
  EXPECT_EQ(kv.getFloat("absent key"), 0.0f);
  EXPECT_EQ(kv.getString("absent key"), "");

  // Writing another type replaces the value and its type.
  kv.setString("SpineIndex", "one");
  EXPECT_EQ(kv.getInt("SpineIndex", 9), 9);
  EXPECT_EQ(kv.typeOf("SpineIndex"), "string");
}

TEST(KeyValueStore, EverySetIsInTheEventLog) {
  Driver d(eng::testing::logicOnly());
  auto& kv = KeyValueStore::get();
  kv.setBool("isAdColonyAdAvailable", false);
  kv.setInt("Completlevel", 5);
  kv.setFloat("Scale_Ratio", 1.0f);
  kv.setString("SpineDataFlag_ a b", "say \"hi\"");
  kv.setFloat("percent", 99.996f);
  kv.setFloat("big", 1234567.0f);
  auto kvs = d.events("kv");
  ASSERT_EQ(kvs.size(), 6u);
  EXPECT_EQ(kvs[0].details, "\"isAdColonyAdAvailable\" bool false");
  EXPECT_EQ(kvs[1].details, "\"Completlevel\" int 5");
  EXPECT_EQ(kvs[2].details, "\"Scale_Ratio\" float 1");
  EXPECT_EQ(kvs[3].details, "\"SpineDataFlag_ a b\" string \"say \\\"hi\\\"\"");
  EXPECT_EQ(kvs[3].fields, (std::vector<std::string>{"SpineDataFlag_ a b", "string", "say \"hi\""}));
  EXPECT_EQ(kvs[4].details, "\"percent\" float 99.996");   // floats shown exactly
  EXPECT_EQ(kvs[5].details, "\"big\" float 1234567");
}

TEST(KeyValueStore, FlushedValuesSurviveANewProcessUnflushedOnesDoNot) {
  Driver d(eng::testing::logicOnly());
  auto& kv = KeyValueStore::get();
  kv.setInt("SpineResetData", 1000);
  kv.setFloat("AdScaleRatio", 99.96f);
  kv.setString("1001", "UI_Girl.atlas");
  kv.setBool("Ad_Gravity_Bottom", false);
  ASSERT_TRUE(kv.flush());
  kv.setInt("written but never flushed", 1);

  d.newProcess();
  EXPECT_EQ(kv.getInt("SpineResetData"), 1000);
  EXPECT_EQ(kv.getFloat("AdScaleRatio"), 99.96f);   // floats come back exactly
  EXPECT_EQ(kv.getString("1001"), "UI_Girl.atlas");
  EXPECT_EQ(kv.typeOf("Ad_Gravity_Bottom"), "bool");
  EXPECT_FALSE(kv.has("written but never flushed"));
  EXPECT_TRUE(std::filesystem::exists(d.dataDir() + "store.json"));
}

TEST(KeyValueStore, ACorruptFileIsKeptAsideAndTheStoreStartsEmpty) {
  const std::vector<std::string> broken = {
      "{\"SpineIndex\": 3,",        // cut off mid-write by an old version
      "[1, 2, 3]",                  // not an object
      "{\"a\": {\"nested\": 1}}",   // a value of no store type
      "{\"big\": 99999999999}",     // an integer out of range
      std::string("\0\0\0\0", 4),   // zeroed blocks after a power cut
  };
  for (const auto& text : broken) {
    SCOPED_TRACE(text);
    Driver d(eng::testing::logicOnly());
    std::string file = d.dataDir() + "store.json";
    ASSERT_TRUE(eng::Files::get().writeText(file, text));
    d.newProcess();
    auto& kv = KeyValueStore::get();
    EXPECT_TRUE(kv.keys().empty());
    EXPECT_EQ(kv.getInt("SpineIndex", 1), 1);
    EXPECT_EQ(slurp(file + ".corrupt"), text);
    bool logged = false;
    for (const auto& e : d.events("log"))
      logged = logged || e.details.find("corrupt") != std::string::npos;
    EXPECT_TRUE(logged);
    // The next flush writes a good store again.
    kv.setInt("SpineIndex", 2);
    ASSERT_TRUE(kv.flush());
    d.newProcess();
    EXPECT_EQ(kv.getInt("SpineIndex"), 2);
  }
}

// A failed write keeps the old file. An unwritable folder fails every flush of a run: that is
// said once, and again only after a flush got through in between.
TEST(KeyValueStore, AFailedWriteKeepsTheOldFileAndIsSaidOnce) {
  Driver d(eng::testing::logicOnly());
  auto& kv = KeyValueStore::get();
  auto said = [] {
    int n = 0;
    for (const auto& e : eng::Trace::get().ofKind("log"))
      n += e.details.find("cannot save the store to " + KeyValueStore::get().path()) != std::string::npos;
    return n;
  };
  kv.setInt("Completlevel_2", 6);
  ASSERT_TRUE(kv.flush());
  eng::Files::get().failWritesForTests(true);
  for (int i = 7; i < 10; ++i) {
    kv.setInt("Completlevel_2", i);
    EXPECT_FALSE(kv.flush());
  }
  EXPECT_EQ(said(), 1);
  eng::Files::get().failWritesForTests(false);
  ASSERT_TRUE(kv.flush());
  eng::Files::get().failWritesForTests(true);
  EXPECT_FALSE(kv.flush());
  EXPECT_EQ(said(), 2);
  eng::Files::get().failWritesForTests(false);
  kv.setInt("Completlevel_2", 6);
  ASSERT_TRUE(kv.flush());
  eng::Files::get().failWritesForTests(true);
  kv.setInt("Completlevel_2", 7);
  EXPECT_FALSE(kv.flush());
  eng::Files::get().failWritesForTests(false);
  d.newProcess();
  EXPECT_EQ(kv.getInt("Completlevel_2"), 6);
}

TEST(KeyValueStore, ParseAndSerialiseRoundTrip) {
  Driver d(eng::testing::logicOnly());
  auto& kv = KeyValueStore::get();
  kv.setString("ключ\twith tab", "é\n");
  kv.setFloat("f", -0.0f);
  kv.setInt("min", -2147483647 - 1);
  std::string text = kv.serialise();
  kv.setInt("min", 0);
  ASSERT_TRUE(kv.parse(text));
  EXPECT_EQ(kv.getString("ключ\twith tab"), "é\n");
  EXPECT_EQ(kv.typeOf("f"), "float");
  EXPECT_EQ(kv.getInt("min"), -2147483647 - 1);
  EXPECT_FALSE(kv.parse("not json"));
  EXPECT_EQ(kv.getInt("min"), -2147483647 - 1);   // a failed parse changes nothing
}

// A child process rewrites the store as fast as it can and is killed at a random moment; the
// file it leaves always reads back whole, with a counter and its matching payload.
TEST(KeyValueStore, AKillDuringAFlushLeavesTheOldOrTheNewStore) {
  Driver d(eng::testing::logicOnly());
  std::string file = d.dataDir() + "store.json";
  auto& kv = KeyValueStore::get();
  kv.setInt("n", 0);
  kv.setString("payload", std::string(4096, 'a'));
  ASSERT_TRUE(kv.flush());

  std::mt19937 pick(20261226);
  int lastSeen = 0;
  for (int round = 0; round < 50; ++round) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ready[0]);
      for (int n = lastSeen + 1;; ++n) {
        kv.setInt("n", n);
        kv.setString("payload", std::string(4096 + n % 977, char('a' + n % 26)));
        kv.flush();
        if (n == lastSeen + 1) {   // one whole flush done: the parent may start its clock
          char c = 1;
          (void)!write(ready[1], &c, 1);
          close(ready[1]);
        }
      }
    }
    close(ready[1]);
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    close(ready[0]);
    usleep(pick() % 4000);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);

    std::string text = slurp(file);
    ASSERT_TRUE(kv.parse(text)) << "round " << round << ": torn store file";
    int n = kv.getInt("n", -1);
    ASSERT_GT(n, lastSeen);
    EXPECT_EQ(kv.getString("payload"), std::string(4096 + n % 977, char('a' + n % 26)));
    lastSeen = n;
  }
  EXPECT_GE(lastSeen, 50);
}

// A flush killed mid-write leaves "<file>.tmp<pid>" behind: the next open removes it, unless
// the process that was writing it still runs. Other files beside the store stay.
TEST(KeyValueStoreFiles, OpeningRemovesTheTemporariesOfWritesThatDidNotFinish) {
  eng::testing::Driver d(eng::testing::logicOnly());
  const std::string dir = d.dataDir();
  auto touch = [&](const std::string& name) { std::ofstream(dir + name) << "{\"half\": tr"; };
  const pid_t dead = 999999999;   // beyond any pid the kernel hands out
  touch("store.json.tmp" + std::to_string(dead));
  touch("store.json.tmp" + std::to_string(getpid()));
  touch("store.json.tmp1");   // the system's first process: still running
  touch("store.json.tmpx");
  touch("other.json.tmp" + std::to_string(dead));
  eng::KeyValueStore::get().open(dir + "store.json");
  EXPECT_FALSE(std::filesystem::exists(dir + "store.json.tmp" + std::to_string(dead)));
  EXPECT_FALSE(std::filesystem::exists(dir + "store.json.tmp" + std::to_string(getpid())));
  EXPECT_TRUE(std::filesystem::exists(dir + "store.json.tmp1"));
  EXPECT_TRUE(std::filesystem::exists(dir + "store.json.tmpx"));
  EXPECT_TRUE(std::filesystem::exists(dir + "other.json.tmp" + std::to_string(dead)));
}
