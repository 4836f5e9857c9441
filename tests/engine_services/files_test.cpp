// File utilities: the writable folder, search paths that replace each other, whole writes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/storage/files.h"
#include "engine/testing/driver.h"

using eng::Files;
namespace fs = std::filesystem;

namespace {

// Each test gets its own folder tree and its own Driver. The text in every picture file names the
// folder it lies in, so reading both.png shows which of the two copies a lookup reached.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::testing::DriverOptions o;
    o.graphics = false;
    // The process id and the test's name make the root unique, so tests running side by side
    // neither share files nor delete each other's in TearDown.
    root_ = fs::temp_directory_path() /
            ("snug-files-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(root_ / "bundle");
    fs::create_directories(root_ / "obb" / "Zorb");
    std::ofstream(root_ / "bundle" / "bg.png") << "bundle";
    std::ofstream(root_ / "bundle" / "both.png") << "bundle";
    std::ofstream(root_ / "obb" / "Zorb" / "both.png") << "obb";
    // Just the bundle is handed to the driver. obb/Zorb exists on disk but stays out of the search
    // until a test sets it as a path.
    o.assetDirs = {(root_ / "bundle").string()};
    d_ = std::make_unique<eng::testing::Driver>(o);
  }
  void TearDown() override {
    // The driver goes first, while the folder it was given still exists.
    d_.reset();
    fs::remove_all(root_);
  }
  std::string at(const std::string& rel) const { return (root_ / rel).string(); }
  fs::path root_;
  std::unique_ptr<eng::testing::Driver> d_;
};

}  // namespace

TEST_F(FilesTest, TheWritableFolderEndsInASeparator) {
  auto& f = Files::get();
  EXPECT_EQ(f.writablePath(), d_->dataDir());
  EXPECT_EQ(f.writablePath().back(), '/');
  // The path is given without a slash and comes back with one, which is what lets other tests
  // append a file name directly to writablePath().
  f.setWritablePath(at("data"));
  EXPECT_EQ(f.writablePath(), at("data") + "/");
}

TEST_F(FilesTest, SettingSearchPathsReplacesTheList) {
  auto& f = Files::get();
  EXPECT_EQ(*f.readText("both.png"), "bundle");
  f.setSearchPaths({at("obb/Zorb")});
  // One entry is left, so the bundle was dropped and not merely moved behind the new folder.
  // Search paths gain the closing slash too.
  EXPECT_EQ(f.searchPaths(), std::vector<std::string>{at("obb/Zorb") + "/"});
  struct Case { const char* name; bool found; };
  const Case cases[] = {
      {"both.png", true},     // from the new folder only
      {"bg.png", false},      // the bundle is no longer searched
      {"both.png ", false},   // names are exact: no trimming
      {"Both.png", false},    // nor case folding
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(f.exists(c.name), c.found);
    // The two lookups must agree: a name that exists() denies has an empty full path.
    EXPECT_EQ(!f.fullPath(c.name).empty(), c.found);
  }
  EXPECT_EQ(*f.readText("both.png"), "obb");
  EXPECT_TRUE(f.exists(at("bundle/bg.png")));   // absolute paths bypass the list
  EXPECT_EQ(f.fullPath(at("bundle/bg.png")), at("bundle/bg.png"));
  d_->newProcess();   // a new process starts from the host's folders again
  EXPECT_EQ(*f.readText("both.png"), "bundle");
}

TEST_F(FilesTest, WritesAreWholeAndCanBeMadeToFail) {
  auto& f = Files::get();
  std::string path = f.writablePath() + "Image_Save.png";
  ASSERT_TRUE(f.write(path, {1, 2, 3}));
  EXPECT_EQ(*f.read(path), (std::vector<uint8_t>{1, 2, 3}));
  f.failWritesForTests(true);
  // The forced failure has to show in the return value and leave the three bytes of the earlier
  // write in place, not an empty or half-written file.
  EXPECT_FALSE(f.writeText(path, "new"));
  f.failWritesForTests(false);
  EXPECT_EQ(*f.read(path), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_TRUE(f.writeText(f.writablePath() + "sub/dir/file.txt", "made"));   // folders made
  // Nothing can be created under /proc, so this write fails by itself, with the test switch off.
  EXPECT_FALSE(f.writeText("/proc/no/such/place", "x"));
  // This comes last so that it covers the forced failure as well as the good writes. The iterator
  // does not descend, so sub/dir is not looked into.
  for (const auto& e : fs::directory_iterator(f.writablePath()))   // no temporary left behind
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

TEST_F(FilesTest, ExistsAnswersCanBeForcedForTests) {
  auto& f = Files::get();
  // bg.png is on disk and later.png is not, so the forced answers are shown to win in both
  // directions. The new process below drops both.
  f.forceExistsForTests("bg.png", false);
  f.forceExistsForTests("later.png", true);
  EXPECT_FALSE(f.exists("bg.png"));
  EXPECT_TRUE(f.exists("later.png"));
  d_->newProcess();
  EXPECT_TRUE(f.exists("bg.png"));
  EXPECT_FALSE(f.exists("later.png"));
  // A missing file gives an empty optional, which differs from a file that exists with no content.
  EXPECT_FALSE(f.read("missing.png").has_value());
}
