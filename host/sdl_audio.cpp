// Sound through SDL2_mixer for the desktop window.
#include "host/sdl_audio.h"

#include <map>
#include <string>

#include "engine/platform/log.h"

#if defined(SNUG_HAVE_SDL2) && defined(SNUG_HAVE_SDL2_MIXER)
#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace {

// Without a sound device the libraries under SDL (ALSA) print a dozen errors of their own on
// standard error; we say it in one line, so their output is held back while SDL looks.
class QuietStandardError {
 public:
  // Flushing first sends text already buffered to the real standard error.
  QuietStandardError() {
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    // Redirects only if the old descriptor was saved, otherwise there would be no way back.
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  // The flush comes before the restore, so whatever was buffered meanwhile is dropped with the
  // rest.
  ~QuietStandardError() {
    std::fflush(stderr);
    if (saved_ < 0) return;
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }

 private:
  int saved_ = -1;
};

// The result is worked out before quiet is destroyed, so both calls run silenced and the caller's
// own log line is printed normally.
bool openAudio() {
  QuietStandardError quiet;
  return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
         Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
}

class SdlAudio : public eng::AudioBackend {
 public:
  SdlAudio() {
    if (!openAudio()) {
      eng::logOnce("engine", std::string("audio: no sound device (") + SDL_GetError() + "), playing silently");
      return;
    }
    Mix_AllocateChannels(32);
    open_ = true;
  }
  // Playback stops before the music and chunks are freed, and the mixer closes last. Failed loads
  // sit in chunks_ as null.
  ~SdlAudio() override {
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& [path, chunk] : chunks_)
      if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
  }

  void play(uint32_t id, const std::string& path, bool loop, float gain) override {
    Mix_Chunk* c = chunk(path);
    if (!c) return;
    int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    // With all 32 channels busy the new effect is dropped.
    if (ch < 0) return;
    // A channel serves one effect at a time: forget whoever had it before.
    for (auto it = channels_.begin(); it != channels_.end();)
      it = it->second == ch ? channels_.erase(it) : std::next(it);
    // If id 7 finished on channel 3 and id 9 now gets it, 7 has been erased, so a late stop(7)
    // cannot cut off 9.
    channels_[id] = ch;
    Mix_Volume(ch, int(gain * volume_ * MIX_MAX_VOLUME));
  }
  void stop(uint32_t id) override {
    // The check matters because the mixer reads channel -1 as all channels, so an unknown id would
    // silence everything.
    if (int ch = channelOf(id); ch >= 0) Mix_HaltChannel(ch);
    channels_.erase(id);
  }
  void pause(uint32_t id) override {
    if (int ch = channelOf(id); ch >= 0) Mix_Pause(ch);
  }
  void resume(uint32_t id) override {
    if (int ch = channelOf(id); ch >= 0) Mix_Resume(ch);
  }
  void setEffectsVolume(float v) override {
    // Kept even without a device, and used by each later play().
    volume_ = v;
    if (open_) Mix_Volume(-1, int(v * MIX_MAX_VOLUME));
  }
  void playMusic(const std::string& path, bool loop) override {
    if (!open_) return;
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    // By content, not by name: a stand-in's WAV data under an ".mp3" name plays too.
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    // The last argument hands the file to the mixer, which closes it, also when loading fails.
    music_ = file ? Mix_LoadMUSType_RW(file, MUS_NONE, 1) : nullptr;
    if (!music_) {
      eng::logOnce("engine", "audio: cannot play " + path + " (" + Mix_GetError() + ")");
      return;
    }
    // Here 1 means play once, while Mix_PlayChannel counts extra repeats and takes 0 for that.
    Mix_PlayMusic(music_, loop ? -1 : 1);
  }
  void stopMusic() override {
    if (open_) Mix_HaltMusic();
  }
  void setMusicVolume(float v) override {
    if (open_) Mix_VolumeMusic(int(v * MIX_MAX_VOLUME));
  }
  // Chunks are converted to the device's format on loading, so bytes divided by bytes per second
  // give the length: 176400 bytes at 44100 Hz, stereo, 16 bits, last one second. Returns -1 when
  // it cannot tell.
  double lengthOf(const std::string& path) override {
    Mix_Chunk* c = chunk(path);
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (!c || !Mix_QuerySpec(&freq, &format, &channels) || freq <= 0 || channels <= 0) return -1;
    int bytes = SDL_AUDIO_BITSIZE(format) / 8;
    return double(c->alen) / (double(freq) * channels * (bytes > 0 ? bytes : 2));
  }

 private:
  Mix_Chunk* chunk(const std::string& path) {
    if (!open_) return nullptr;
    auto it = chunks_.find(path);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) eng::logOnce("engine", "audio: cannot play " + path + " (" + Mix_GetError() + ")");
    // A failure is stored as well, so a bad file is tried once and not at every play.
    chunks_[path] = c;
    return c;
  }
  int channelOf(uint32_t id) const {
    auto it = channels_.find(id);
    return it == channels_.end() ? -1 : it->second;
  }

  bool open_ = false;
  float volume_ = 1;
  std::map<std::string, Mix_Chunk*> chunks_;
  // Effect id to channel, at most one id per channel. An effect that ends by itself stays listed
  // until its channel is reused or stop() is called.
  std::map<uint32_t, int> channels_;
  Mix_Music* music_ = nullptr;
};

}  // namespace

std::unique_ptr<eng::AudioBackend> makeSdlAudio() { return std::make_unique<SdlAudio>(); }

#else

// Built without the mixer, the base class itself serves, so callers still get an object.
std::unique_ptr<eng::AudioBackend> makeSdlAudio() { return std::make_unique<eng::AudioBackend>(); }

#endif
