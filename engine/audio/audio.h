#pragma once
// Audio: sound effects with ids, and one background music.
//
// play() returns an id unique in the process, counting from 1, never 0, never reused, even for a
// missing or empty file (which plays nothing; logged once per name). Effects overlap freely;
// non-looped effects end after their length (from the file, else from the stand-in table of
// sound lengths; headless always the table, so timings are the same everywhere). Loops play until
// stopped and outlive scene changes. stop(id) is harmless for 0, unknown, ended and stopped ids.
// pauseAll/resumeAll touch only what pauseAll paused; an effect paused on its own stays paused,
// and resume never restarts a stopped or ended effect. At volume 0 music still plays.
// A sound missing on the search paths is played from its stand-in file where the build made one
// (engine/render/assets.h); the stand-in changes what is heard, never the event log.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// What actually makes sound (SDL2_mixer in the window build; nothing headless).
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void play(uint32_t id, const std::string& path, bool loop, float gain) {}
  virtual void stop(uint32_t id) {}
  virtual void pause(uint32_t id) {}
  virtual void resume(uint32_t id) {}
  virtual void setEffectsVolume(float v) {}
  virtual void playMusic(const std::string& path, bool loop) {}
  virtual void stopMusic() {}
  virtual void setMusicVolume(float v) {}
  virtual double lengthOf(const std::string& path) { return -1; }  // < 0: unknown
};

// What a test can ask of one live effect (playing or paused).
struct EffectInfo {
  std::string file;
  bool loop = false;
  float pitch = 1, pan = 0, gain = 1;
  bool paused = false;
  double length = 0;      // seconds, from the table (or the file)
};

class Audio {
 public:
  static Audio& get();
  uint32_t play(const std::string& file, bool loop = false, float pitch = 1, float pan = 0,
                float gain = 1);
  void stop(uint32_t id);
  void stopAll();
  void pause(uint32_t id);
  void resume(uint32_t id);
  void pauseAll();
  void resumeAll();
  void setEffectsVolume(float v);
  float effectsVolume() const;

  void playMusic(const std::string& file, bool loop = true);
  void stopMusic();
  void setMusicVolume(float v);
  float musicVolume() const;
  const std::string& music() const;         // "" when none plays
  bool isMusicPlaying() const;

  bool isPlaying(uint32_t id) const;        // started, not ended, stopped or paused
  bool isPaused(uint32_t id) const;         // paused on its own or by pauseAll
  bool isAudible(uint32_t id) const;        // playing a known sound, gain and effects volume > 0
  std::string fileOf(uint32_t id) const;
  bool effect(uint32_t id, EffectInfo& out) const;   // false once stopped or ended
  std::vector<uint32_t> playing() const;
  void advance(double now);                 // ends effects whose length has passed

  void setBackend(std::unique_ptr<AudioBackend> b);
  // Rows `file<TAB>seconds`. Every search path's sounds/*.tsv is read at first use after a reset.
  void loadLengths(const std::string& tablePath);   // file name -> seconds
  void loadLengthTables();                  // reads the asset folders' tables now
  double lengthOf(const std::string& file) const;
  void reset();                             // a new process: ids from 1 again
};

}  // namespace eng
