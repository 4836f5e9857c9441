// The stand-in sounds the build makes (tools/make_standin_sounds.py): one for every row of every
// sound table, as long as its row to within a frame and heard when decoded the way the window
// plays it (SDL2_mixer: effects as chunks, music through its music loader); the window's audio
// times them as headless runs do. The repository's tables say what every row is and agree on the
// files they share. And the generator remakes only the rows that changed, and without espeak-ng
// speaks nothing but says so once.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/audio/audio.h"
#include "engine/render/assets.h"
#include "engine/testing/driver.h"
#include "host/sdl_audio.h"
#include "tests/support/script_run.h"

namespace fs = std::filesystem;

namespace {

constexpr double kFrame = 1.0 / 60;

struct Row {
  double seconds = 0;
  std::string what;
  bool operator==(const Row&) const = default;
};

std::vector<fs::path> tablesIn(const fs::path& folder) {
  std::vector<fs::path> tables;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().extension() == ".tsv") tables.push_back(e.path());
  std::sort(tables.begin(), tables.end());
  return tables;
}

// One table's rows (name, row), in file order.
std::vector<std::pair<std::string, Row>> rowsOf(const fs::path& table) {
  std::vector<std::pair<std::string, Row>> rows;
  std::ifstream in(table);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> cols;
    std::stringstream ss(line);
    for (std::string c; std::getline(ss, c, '\t');) cols.push_back(c);
    if (cols.size() < 2) continue;
    rows.push_back({cols[0], {std::stod(cols[1]), cols.size() > 2 ? cols[2] : ""}});
  }
  return rows;
}

// Every row, as the engine reads the tables: in file order, a later row of a name wins.
std::map<std::string, Row> tableRows(const fs::path& folder) {
  std::map<std::string, Row> rows;
  for (const fs::path& t : tablesIn(folder))
    for (auto& [name, row] : rowsOf(t)) rows[name] = row;
  return rows;
}

fs::path repositoryTables() { return fs::path(testsupport::sourceDir()) / "assets" / "sounds"; }

std::set<std::string> silentIn(const fs::path& folder) {
  std::ifstream in(folder / ".manifest.json");
  std::set<std::string> names;
  if (!in) return names;
  for (const auto& n :
       nlohmann::json::parse(in, nullptr, false).value("silent", nlohmann::json::array()))
    names.insert(n.get<std::string>());
  return names;
}

const fs::path kGenerated = fs::path(SNUG_BINARY_DIR) / "generated" / "sounds";

// SDL2_mixer opened as the window opens it, on the dummy driver.
class Mixer : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0)
      GTEST_SKIP() << "no SDL2 audio: " << SDL_GetError();
    Mix_QuerySpec(&freq_, &format_, &channels_);
  }
  void TearDown() override {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  // Seconds and loudness (root mean square, 0..1) of a chunk in the mixer's S16 format.
  std::pair<double, double> measure(const Mix_Chunk* c) const {
    const size_t samples = c->alen / 2;
    const auto* s = reinterpret_cast<const int16_t*>(c->abuf);
    double sum = 0;
    for (size_t i = 0; i < samples; ++i) sum += double(s[i]) * s[i];
    return {double(samples) / (double(freq_) * channels_),
            std::sqrt(sum / std::max<size_t>(samples, 1)) / 32768};
  }
  int freq_ = 0, channels_ = 0;
  Uint16 format_ = 0;
};

}  // namespace

TEST_F(Mixer, EveryRowIsHeardForItsLengthAsTheWindowDecodesIt) {
  ASSERT_EQ(format_, AUDIO_S16SYS);
  const auto rows = tableRows(repositoryTables());
  const auto silent = silentIn(kGenerated);
  ASSERT_GT(rows.size(), 60u);
  for (const auto& [name, row] : rows) {
    SCOPED_TRACE(name);
    const std::string path = (kGenerated / name).string();
    ASSERT_TRUE(fs::is_regular_file(path)) << "the build made no stand-in for this row";
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    ASSERT_NE(chunk, nullptr) << Mix_GetError();
    auto [seconds, loudness] = measure(chunk);
    Mix_FreeChunk(chunk);
    EXPECT_NEAR(seconds, row.seconds, kFrame);
    if (!silent.count(name)) {
      EXPECT_GT(loudness, 0.01) << "heard";
    }
    if (row.what.rfind("music:", 0) == 0) {
      Mix_Music* music = Mix_LoadMUSType_RW(SDL_RWFromFile(path.c_str(), "rb"), MUS_NONE, 1);
      ASSERT_NE(music, nullptr) << Mix_GetError();
      EXPECT_NEAR(Mix_MusicDuration(music), row.seconds, kFrame);
      EXPECT_EQ(Mix_PlayMusic(music, -1), 0) << Mix_GetError();
      Mix_HaltMusic();
      Mix_FreeMusic(music);
    }
  }
  if (!silent.empty())
    std::printf("%zu stand-ins were made silent (tools missing)\n", silent.size());
}

// The window's audio takes a sound's length from its file; for the build's stand-ins that is the
// row's length, so headless runs and the window time every sound alike.
TEST(WindowAudio, TimesTheStandInsAsTheirRows) {
  eng::testing::Driver d({.graphics = false});
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto& audio = eng::Audio::get();
  const auto rows = tableRows(repositoryTables());
  std::map<std::string, double> headless;
  for (const auto& [name, row] : rows) headless[name] = audio.lengthOf(name);
  auto window = makeSdlAudio();
  for (const auto& [name, row] : rows) {
    const std::string standIn = eng::findStandInFile(name, "sounds");
    ASSERT_FALSE(standIn.empty()) << name;
    EXPECT_NEAR(window->lengthOf(standIn), row.seconds, kFrame) << name;
  }
  audio.setBackend(std::move(window));
  for (const auto& [name, row] : rows) {
    EXPECT_EQ(headless[name], row.seconds) << name;
    EXPECT_NEAR(audio.lengthOf(name), row.seconds, kFrame) << name;
  }
  audio.setBackend(nullptr);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// --- the repository's tables ------------------------------------------------------------------

namespace {

std::string describe(const Row& row) {
  std::ostringstream s;
  s << row.seconds << " s, \"" << row.what << '"';
  return s.str();
}

}  // namespace

// A file is one recording: every table that names it gives it the same length and the same words
// or effect, or which table is read last would decide how long a level waits for it.
TEST(SoundTables, EveryFileNamedInSeveralTablesHasOneRow) {
  std::map<std::string, std::pair<Row, std::string>> first;   // name: its row, the table
  for (const fs::path& t : tablesIn(repositoryTables()))
    for (const auto& [name, row] : rowsOf(t)) {
      const std::string table = t.filename().string();
      auto [at, added] = first.try_emplace(name, row, table);
      EXPECT_TRUE(added || at->second.first == row)
          << '"' << name << "\" is " << describe(row) << " in " << table << " but "
          << describe(at->second.first) << " in " << at->second.second;
    }
}

// Every row says what it is: a guess from the name makes voice lines named in small letters
// ("bravo.mp3") pops and effects named in capitals ("PARTICLE.mp3") spoken words.
TEST(SoundTables, EveryRowSaysWhatToSpeakOrWhichEffect) {
  for (const fs::path& t : tablesIn(repositoryTables()))
    for (const auto& [name, row] : rowsOf(t))
      EXPECT_FALSE(row.what.empty()) << t.filename().string() << ": \"" << name
                                     << "\" has no words, effect or music column";
}

// --- the generator -------------------------------------------------------------------------------

namespace {

struct Generator {
  fs::path dir = fs::temp_directory_path() / ("snug-sounds-" + std::to_string(getpid()));
  fs::path tables = dir / "tables", out = dir / "out";
  Generator() {
    fs::remove_all(dir);
    fs::create_directories(tables);
  }
  ~Generator() { fs::remove_all(dir); }
  void table(const std::string& text) { std::ofstream(tables / "level.tsv") << text; }
  // Runs it; `path` replaces PATH (the python found by the build is called by its own file).
  std::string run(const std::string& path = "") const {
    std::string err = (dir / "err.txt").string();
    std::string cmd = (path.empty() ? std::string() : "PATH='" + path + "' ") + "'" + python() +
                      "' '" + testsupport::sourceDir() +
                      "/tools/make_standin_sounds.py' --tables '" + tables.string() + "' --out '" +
                      out.string() + "' 2>'" + err + "' >/dev/null";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(err);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static std::string python() {
    static const std::string real = [] {
      std::string cmd = std::string("'") + SNUG_PYTHON + "' -c 'import sys; print(sys.executable)'";
      FILE* p = popen(cmd.c_str(), "r");
      char buf[4096] = {};
      if (p && fgets(buf, sizeof buf, p)) buf[strcspn(buf, "\n")] = 0;
      if (p) pclose(p);
      return std::string(buf);
    }();
    return real;
  }
  fs::file_time_type madeAt(const std::string& name) const {
    return fs::last_write_time(out / name);
  }
  double seconds(const std::string& name) const {
    std::ifstream in(out / name, std::ios::binary);
    std::string data{std::istreambuf_iterator<char>(in), {}};
    return data.size() < 44 ? 0 : double(data.size() - 44) / (44100 * 2);
  }
};

}  // namespace

TEST(SoundGenerator, RemakesOnlyTheRowsThatChanged) {
  Generator g;
  g.table("HELLO THERE .mp3\t1.2\ntap.mp3\t0.3\teffect:click\nsplash one.mp3\t0.8\n");
  g.run();
  for (const char* n : {"HELLO THERE .mp3", "tap.mp3", "splash one.mp3"})
    ASSERT_TRUE(fs::exists(g.out / n)) << n;
  const auto hello = g.madeAt("HELLO THERE .mp3"), tap = g.madeAt("tap.mp3");
  g.table("HELLO THERE .mp3\t1.2\ntap.mp3\t0.5\teffect:click\n");
  g.run();
  EXPECT_EQ(g.madeAt("HELLO THERE .mp3"), hello) << "unchanged: left alone";
  EXPECT_NE(g.madeAt("tap.mp3"), tap) << "a new length: made again";
  EXPECT_NEAR(g.seconds("tap.mp3"), 0.5, 1e-4);
  EXPECT_FALSE(fs::exists(g.out / "splash one.mp3")) << "a row that is gone takes its file along";
}

TEST(SoundGenerator, WithoutEspeakTheVoicesAreSilentAndItSaysSoOnce) {
  Generator g;
  g.table("HELLO THERE .mp3\t1.2\nOTHER WORDS .mp3\t0.9\ttwo other words\ntap.mp3\t0.3\n");
  const fs::path bin = g.dir / "bin";  // sox, but no espeak-ng
  fs::create_directories(bin);
  const char* sox = "/usr/bin/sox";
  if (!fs::exists(sox)) GTEST_SKIP() << "no sox";
  fs::create_symlink(sox, bin / "sox");
  const std::string err = g.run(bin.string());
  size_t said = 0;
  for (size_t at = err.find("espeak-ng not found"); at != std::string::npos;
       at = err.find("espeak-ng not found", at + 1))
    ++said;
  EXPECT_EQ(said, 1u) << err;
  EXPECT_EQ(silentIn(g.out), (std::set<std::string>{"HELLO THERE .mp3", "OTHER WORDS .mp3"}));
  EXPECT_NEAR(g.seconds("HELLO THERE .mp3"), 1.2, 1e-4);
  EXPECT_NEAR(g.seconds("OTHER WORDS .mp3"), 0.9, 1e-4);
  // With espeak-ng back the voices are spoken: their recipe changed.
  const auto tap = g.madeAt("tap.mp3");
  g.run();
  EXPECT_TRUE(silentIn(g.out).empty());
  EXPECT_EQ(g.madeAt("tap.mp3"), tap);
}
