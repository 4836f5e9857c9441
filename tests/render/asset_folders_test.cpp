// Where the loaders find their files: real files only on the search paths, stand-ins (catalogue,
// bundled files, sound lengths) only in the host's asset folders, and a line for every stand-in
// used once the game has named its own folders.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/audio/audio.h"
#include "engine/platform/trace.h"
#include "engine/render/image.h"
#include "engine/render/particles.h"
#include "engine/skeleton/skeleton_data.h"
#include "engine/storage/files.h"
#include "render_fixture.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

int logLines(const std::string& text) {
  int n = 0;
  for (const TraceEvent& e : Trace::get().ofKind("log"))
    if (e.details.find(text) != std::string::npos) ++n;
  return n;
}

fs::path freshFolder(const std::string& what) {
  fs::path p = fs::temp_directory_path() /
               ("snug-" + what + "-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

void writePng(const fs::path& path, int w, int h) {
  Image* img = Image::create(w, h);
  ASSERT_TRUE(img->savePng(path.string(), true));
}

const fs::path kBundled = fs::path(SNUG_SOURCE_DIR) / "assets";

// One loader as a scene meets it: does the name give something real or a stand-in (true), or
// nothing at all (false)?
struct Loader {
  const char* kind;
  std::function<bool(const std::string&)> gives;
};

const Loader kLoaders[] = {
    {"picture", [](const std::string& n) { return !Sprite::create(n)->texture()->isMissing(); }},
    // The files used here are continuous; the burst made for a missing file is not.
    {"particles", [](const std::string& n) { return ParticleEmitter::create(n)->isContinuous(); }},
    {"skeleton", [](const std::string& n) { return loadSkeletonData(n, "", 1)->loaded; }},
};

}  // namespace

// --assets names the folder every stand-in comes from, in the window and headless alike: its
// own catalogue, sound lengths, particle descriptions and skeletons, and nothing of the bundle's.
TEST(AssetFolders, TheHostsFolderIsWhereEveryStandInComesFrom) {
  fs::path mine = freshFolder("assets");
  for (const char* sub : {"standins", "sounds", "particles", "skeletons"})
    fs::create_directories(mine / sub);
  std::ofstream(mine / "standins" / "mine.tsv") << "Mine.png\t50\t60\n";
  std::ofstream(mine / "sounds" / "mine.tsv") << "Mine.mp3\t1.5\n";
  fs::copy_file(kBundled / "particles" / "continuous.plist", mine / "particles" / "Mine.plist");
  fs::copy_file(kBundled / "skeletons" / "Girl.json", mine / "skeletons" / "Mine.json");
  {
    eng::testing::DriverOptions o;
    o.assetDirs = {mine.string()};
    eng::testing::Driver d(o);
    ASSERT_TRUE(Renderer::get().isReady());
    EXPECT_EQ(Sprite::create("Mine.png")->contentSize(), (Size{50, 60}));
    EXPECT_DOUBLE_EQ(Audio::get().lengthOf("Mine.mp3"), 1.5);
    EXPECT_DOUBLE_EQ(Audio::get().lengthOf("Other button.mp3"), 1.0);   // not the bundle's 0.3
    struct Case { const Loader& loader; const char* ours; const char* bundles; };
    const Case cases[] = {
        {kLoaders[0], "Mine.png", "MainScreen_bg.png"},
        {kLoaders[1], "Mine.plist", "snow.plist"},
        {kLoaders[2], "Mine.json", "Girl.json"},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.loader.kind);
      EXPECT_TRUE(c.loader.gives(c.ours));
      EXPECT_FALSE(c.loader.gives(c.bundles));
    }
    EXPECT_EQ(logLines("missing picture MainScreen_bg.png"), 1);
  }
  fs::remove_all(mine);
}

// The game names its folders (the bridge's getMountFilePath): real files come only from there;
// everything else is its stand-in, said once per name, and no real file of the old folders is
// read any more.
TEST(AssetFolders, ReplacedSearchPathsServeRealFilesOnlyFromTheListedFolders) {
  fs::path old = freshFolder("old"), obb = freshFolder("obb");
  writePng(old / "Old.png", 3, 3);
  writePng(obb / "Real.png", 6, 4);
  eng::testing::DriverOptions o;
  o.assetDirs = {old.string(), kBundled.string()};
  eng::testing::Driver d(o);
  ASSERT_TRUE(Renderer::get().isReady());
  EXPECT_TRUE(TextureCache::get().canLoad("Old.png"));
  EXPECT_EQ(Sprite::create("RoundFade_Mask.png")->contentSize(), (Size{1100, 1100}));
  EXPECT_EQ(logLines("using its stand-in"), 0);   // stand-ins are the bundle's normal state

  Files::get().setSearchPaths({obb.string()});
  TextureCache::get().purge();
  Sprite* real = Sprite::create("Real.png");
  EXPECT_EQ(real->contentSize(), (Size{6, 4}));
  EXPECT_FALSE(real->texture()->isStandIn());
  EXPECT_FALSE(TextureCache::get().canLoad("Old.png"));
  EXPECT_TRUE(Sprite::create("Old.png")->texture()->isMissing());
  struct Case { const Loader& loader; const char* name; };
  const Case cases[] = {
      {kLoaders[0], "RoundFade_Mask.png"},   // a bundled picture file
      {kLoaders[0], "MainScreen_bg.png"},    // a catalogue picture
      {kLoaders[1], "snow.plist"},
      {kLoaders[2], "Girl.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Trace::get().clear();
    EXPECT_TRUE(c.loader.gives(c.name));
    TextureCache::get().purge();
    EXPECT_TRUE(c.loader.gives(c.name));
    EXPECT_EQ(logLines(std::string("missing ") + c.name + " on the search paths, using its stand-in"),
              1);
  }
  EXPECT_EQ(logLines("Real.png"), 0);
}
