// Sound effects as a child hears them: fresh ids for every play, effects that end after their
// stand-in length, and the background / foreground pause rules.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/audio.h"
#include "engine/platform/trace.h"
#include "engine/render/assets.h"
#include "engine/testing/driver.h"

using eng::Audio;
using eng::testing::Driver;
using eng::testing::DriverOptions;

namespace {

// A folder of assets holding only a sound-length table (names with their exact blanks).
class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    assets_ = std::filesystem::temp_directory_path() /
              ("snug-audio-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(assets_ / "sounds");
    std::ofstream(assets_ / "sounds" / "voices.tsv")
        << "# file<TAB>seconds\n"
        << "TIME TO WASH THEM WITH WATER  .mp3\t2.5\n"
        << "Other button.mp3\t0.4\n"
        << "not a row\n";
    std::ofstream(assets_ / "sounds" / "loops.tsv") << "water loop.mp3\t0.5\r\n";
    DriverOptions o;
    o.graphics = false;
    o.assetDirs = {assets_.string()};
    d_ = std::make_unique<Driver>(o);
  }
  void TearDown() override {
    d_.reset();
    std::filesystem::remove_all(assets_);
  }
  std::filesystem::path assets_;
  std::unique_ptr<Driver> d_;
};

}  // namespace

TEST_F(AudioTest, IdsCountFromOneAndAreNeverReused) {
  auto& a = Audio::get();
  uint32_t first = a.play("Other button.mp3");
  uint32_t second = a.play("Other button.mp3");
  a.stop(first);
  a.stopAll();
  uint32_t missing = a.play("no such sound.mp3");   // silence, but a fresh id all the same
  EXPECT_EQ(first, 1u);
  EXPECT_EQ(second, 2u);
  EXPECT_EQ(missing, 3u);
  d_->newProcess();
  EXPECT_EQ(a.play("Other button.mp3"), 1u);   // a new process counts from 1 again
}

TEST_F(AudioTest, StaleStopsAreHarmless) {
  auto& a = Audio::get();
  uint32_t voice = a.play("TIME TO WASH THEM WITH WATER  .mp3");
  uint32_t click = a.play("Other button.mp3");
  a.advance(0.5);   // the click has ended
  for (uint32_t stale : {0u, 999u, click}) a.stop(stale);
  a.stop(voice);
  a.stop(voice);
  a.resume(voice);   // a stopped effect never starts again
  EXPECT_TRUE(a.playing().empty());
  EXPECT_FALSE(a.isPlaying(voice));
}

TEST_F(AudioTest, EffectsEndAfterTheirStandInLength) {
  auto& a = Audio::get();
  struct Case { const char* file; bool loop; double stillAt, goneAt; };
  const Case cases[] = {
      {"TIME TO WASH THEM WITH WATER  .mp3", false, 2.45, 2.5},
      {"Other button.mp3", false, 0.35, 0.4},
      {"sounds/Other button.mp3", false, 0.35, 0.4},   // a path finds its file's row
      {"unknown.mp3", false, 0.95, 1.0},               // no row: one second
      {"water loop.mp3", true, 0.45, -1},              // loops until stopped
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    d_->newProcess();
    uint32_t id = a.play(c.file, c.loop);
    a.advance(c.stillAt);
    EXPECT_TRUE(a.isPlaying(id));
    if (c.goneAt > 0) {
      a.advance(c.goneAt);
      EXPECT_FALSE(a.isPlaying(id));
    } else {
      a.advance(3600);
      EXPECT_TRUE(a.isPlaying(id));
    }
  }
  EXPECT_EQ(a.lengthOf("TIME TO WASH THEM WITH WATER .mp3"), 1.0);   // one blank: another file
}

// A real sound file's own length wins where the backend can read it (the window build); without
// such a backend (headless) the stand-in table decides, so test timings are the same everywhere.
TEST_F(AudioTest, ARealFilesLengthWinsOverTheTableWhereItCanBeRead) {
  std::ofstream(assets_ / "Other button.mp3") << "not really a sound";
  auto& a = Audio::get();
  EXPECT_EQ(a.lengthOf("Other button.mp3"), 0.4) << "headless: the table";
  struct Mixer : eng::AudioBackend {
    double lengthOf(const std::string& path) override {
      return path.find("Other button.mp3") != std::string::npos ? 1.25 : -1;
    }
  };
  a.setBackend(std::make_unique<Mixer>());
  EXPECT_EQ(a.lengthOf("Other button.mp3"), 1.25);
  EXPECT_EQ(a.lengthOf("TIME TO WASH THEM WITH WATER  .mp3"), 2.5) << "no file: the table";
  a.setBackend(nullptr);
}

// A sound missing on the search paths is played from the build's stand-in, a real file from
// where it is; either way the event log and the headless timing are the table's.
TEST_F(AudioTest, TheBuildsStandInsPlayWhereNoRealFileIs) {
  const std::filesystem::path generated = assets_ / "generated";
  std::filesystem::create_directories(generated / "sounds");
  for (const char* name : {"Other button.mp3", "water loop.mp3"})
    std::ofstream(generated / "sounds" / name) << "RIFF";
  std::ofstream(assets_ / "Other button.mp3") << "the studio's own";
  const std::string before = eng::generatedStandIns();
  eng::setGeneratedStandIns(generated.string());
  struct Recorder : eng::AudioBackend {
    std::vector<std::string>* paths;
    void play(uint32_t, const std::string& path, bool, float) override { paths->push_back(path); }
    void playMusic(const std::string& path, bool) override { paths->push_back(path); }
  };
  std::vector<std::string> paths;
  auto recorder = std::make_unique<Recorder>();
  recorder->paths = &paths;
  auto& a = Audio::get();
  a.setBackend(std::move(recorder));
  a.play("Other button.mp3");
  a.play("water loop.mp3");
  a.play("TIME TO WASH THEM WITH WATER  .mp3");   // in the table, made by no build here
  a.playMusic("water loop.mp3");
  a.setBackend(nullptr);
  eng::setGeneratedStandIns(before);
  EXPECT_EQ(paths, (std::vector<std::string>{(assets_ / "Other button.mp3").string(),
                                             (generated / "sounds" / "water loop.mp3").string(),
                                             (generated / "sounds" / "water loop.mp3").string()}));
  EXPECT_EQ(a.lengthOf("water loop.mp3"), 0.5);
  for (const auto& e : eng::Trace::get().ofKind("log"))
    EXPECT_EQ(e.details.find("missing"), std::string::npos) << e.details;
}

TEST_F(AudioTest, PausedTimeDoesNotCountTowardsTheEnd) {
  auto& a = Audio::get();
  uint32_t id = a.play("Other button.mp3");
  a.advance(0.2);
  a.pause(id);
  a.advance(10);
  EXPECT_TRUE(a.isPaused(id));
  a.resume(id);   // 0.2 s left
  a.advance(10.15);
  EXPECT_TRUE(a.isPlaying(id));
  a.advance(10.2);
  EXPECT_FALSE(a.isPlaying(id));
}

// Pause-all and resume-all touch only what pause-all paused.
TEST_F(AudioTest, ResumeAllWakesOnlyWhatPauseAllPaused) {
  auto& a = Audio::get();
  enum Step { PauseOwn, PauseAll, ResumeAll, Stop, ResumeOwn };
  struct Case { const char* name; std::vector<Step> steps; bool playing, paused; };
  const Case cases[] = {
      {"paused by pause-all", {PauseAll, ResumeAll}, true, false},
      {"paused on its own first", {PauseOwn, PauseAll, ResumeAll}, false, true},
      {"paused on its own after pause-all", {PauseAll, PauseOwn, ResumeAll}, false, true},
      {"stopped while paused", {PauseAll, Stop, ResumeAll}, false, false},
      {"resumed on its own, then all", {PauseAll, ResumeOwn, ResumeAll}, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    d_->newProcess();
    uint32_t loop = a.play("water loop.mp3", true);
    for (Step s : c.steps) {
      switch (s) {
        case PauseOwn: a.pause(loop); break;
        case PauseAll: a.pauseAll(); break;
        case ResumeAll: a.resumeAll(); break;
        case Stop: a.stop(loop); break;
        case ResumeOwn: a.resume(loop); break;
      }
    }
    EXPECT_EQ(a.isPlaying(loop), c.playing);
    EXPECT_EQ(a.isPaused(loop), c.paused);
  }
}

TEST_F(AudioTest, EveryCallIsInTheEventLog) {
  auto& a = Audio::get();
  a.play("Other button.mp3");
  a.play("water loop.mp3", true);
  a.stop(1);
  a.pause(2);
  a.resume(2);
  a.pauseAll();
  a.resumeAll();
  a.setEffectsVolume(0);
  a.stopAll();
  a.playMusic("bg music.mp3", true);
  a.setMusicVolume(0.5f);
  a.stopMusic();
  std::vector<std::string> lines;
  for (const auto& e : d_->events())
    if (e.kind == "sound" || e.kind == "music") lines.push_back(e.kind + " " + e.details);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "sound play 1 \"Other button.mp3\"", "sound play 2 \"water loop.mp3\" loop",
                       "sound stop 1", "sound pause 2", "sound resume 2", "sound pauseall",
                       "sound resumeall", "sound volume 0", "sound stopall",
                       "music play \"bg music.mp3\" loop", "music volume 0.5", "music stop"}));
  EXPECT_EQ(d_->soundsPlayed(), (std::vector<std::string>{"Other button.mp3", "water loop.mp3"}));
}

TEST_F(AudioTest, AudibleNeedsAKnownSoundAndVolume) {
  auto& a = Audio::get();
  uint32_t voice = a.play("Other button.mp3");
  uint32_t quiet = a.play("Other button.mp3", false, 1, 0, 0);
  uint32_t missing = a.play("no such voice.mp3");
  EXPECT_TRUE(a.isAudible(voice));
  EXPECT_FALSE(a.isAudible(quiet));
  EXPECT_FALSE(a.isAudible(missing));
  EXPECT_TRUE(a.isPlaying(missing));   // it still takes its time, in silence
  eng::EffectInfo info;
  ASSERT_TRUE(a.effect(quiet, info));
  EXPECT_EQ(info.file, "Other button.mp3");
  EXPECT_EQ(info.gain, 0);
  EXPECT_EQ(info.length, 0.4);
  a.setEffectsVolume(0);               // the background handler's mute
  EXPECT_FALSE(a.isAudible(voice));
  EXPECT_TRUE(a.isPlaying(voice));
  a.play("no such voice.mp3");
  int notes = 0;
  for (const auto& e : d_->events("log"))
    notes += e.details == "engine missing sound no such voice.mp3";
  EXPECT_EQ(notes, 1);   // logged once per name
}

TEST_F(AudioTest, MusicReplacesAndStillPlaysAtVolumeZero) {
  auto& a = Audio::get();
  a.playMusic("title.mp3");
  a.playMusic("level.mp3", false);
  a.setMusicVolume(0);
  EXPECT_EQ(a.music(), "level.mp3");
  EXPECT_TRUE(a.isMusicPlaying());
  a.stopMusic();
  EXPECT_EQ(a.music(), "");
  EXPECT_FALSE(a.isMusicPlaying());
}
