/*
 * Keeps the account of sound effects and one music track, while a replaceable backend makes them
 * heard. Each effect gets an id and a length when it is played; from then on clock time, not the
 * backend, decides when it is over, and advance() drops the ones whose time is up. Requests to
 * play, stop, pause or change volume are traced first, then change the shared state and reach the
 * backend. Length tables are read when a length or name is first looked up.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/clock.h"
#include "engine/platform/log.h"
#include "engine/platform/trace.h"
#include "engine/render/assets.h"
#include "engine/storage/files.h"

namespace eng {
namespace {

constexpr double kUnknownLength = 1.0;   // a sound in no table and unreadable: one second

// PausedByAll is kept apart from Paused because resumeAll() wakes only the former, while resume()
// accepts both.
enum class EffectState { Playing, Paused, PausedByAll, Ended, Stopped };

// Time heard is played plus, while Playing, the time since startedAt. Started at 10, paused at 12
// and resumed at 20, an effect at 21 has played 2 + 1 = 3 seconds.
struct Effect {
  std::string file;
  bool loop = false;
  double length = kUnknownLength;
  double startedAt = 0;   // clock time the current stretch of playing began
  double played = 0;      // seconds played before that stretch (pauses)
  float gain = 1, pitch = 1, pan = 0;
  bool missing = false;   // no file and no stand-in row: plays silence
  EffectState state = EffectState::Playing;
};

struct AudioState {
  // Never null between calls: setBackend() turns null into a plain AudioBackend and reset() puts
  // the old one back, so callers use it unchecked.
  std::unique_ptr<AudioBackend> backend = std::make_unique<AudioBackend>();
  uint32_t nextId = 1;
  std::map<uint32_t, Effect> effects;   // live effects only (playing or paused)
  // Seconds by name as written in the tables. Lookups try the full name first, then the part after
  // the last slash.
  std::map<std::string, double> lengths;
  bool lengthsLoaded = false;
  float effectsVolume = 1, musicVolume = 1;
  std::string music;
  bool musicLoop = false;
  double lastAdvance = 0;
};

// Built on first use, so the order in which other statics are set up does not matter.
AudioState& st() {
  static AudioState s;
  return s;
}

void traceSound(std::vector<std::string> fields, std::string details) {
  Trace::get().record("sound", std::move(fields), std::move(details));
}

void traceMusic(std::vector<std::string> fields, std::string details) {
  Trace::get().record("music", std::move(fields), std::move(details));
}

std::string baseName(const std::string& file) {
  auto slash = file.find_last_of('/');
  return slash == std::string::npos ? file : file.substr(slash + 1);
}

// Reads the stand-in length tables of every asset folder's sounds/ folder (the host's folders,
// not the game's search paths: the tables are stand-ins, see engine/render/assets.h).
void loadTables() {
  // Set even if no table turns up, so that the folders are not searched again for each sound.
  st().lengthsLoaded = true;
  for (const auto& dir : Files::get().assetFolders()) {
    // With an error code, a folder that is absent or unreadable is passed over, where the plain
    // overloads would throw.
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::path(dir) / "sounds";
    if (!std::filesystem::is_directory(folder, ec)) continue;
    std::vector<std::string> tables;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
      if (entry.path().extension() == ".tsv") tables.push_back(entry.path().string());
    // Directory order is not specified. Sorting makes the same row win everywhere when two tables
    // name one sound, since a later row replaces an earlier one.
    std::sort(tables.begin(), tables.end());
    for (const auto& t : tables) Audio::get().loadLengths(t);
  }
}

void ensureTables() {
  if (!st().lengthsLoaded) loadTables();
}

// What the backend plays: the real file on the search paths, else the stand-in the build made
// (a sound's stand-in changes what is heard, never what is logged or timed headless).
std::string playablePath(const std::string& file) {
  std::string real = Files::get().fullPath(file);
  return real.empty() ? findStandInFile(file, "sounds") : real;
}

// The time effects are measured in: the clock, or the last advance() if that is later.
double audioNow() { return std::max(Clock::now(), st().lastAdvance); }

}  // namespace

Audio& Audio::get() {
  static Audio a;
  return a;
}

uint32_t Audio::play(const std::string& file, bool loop, float pitch, float pan, float gain) {
  ensureTables();
  uint32_t id = st().nextId++;
  Effect e;
  e.file = file;
  e.loop = loop;
  // Fixed at this moment; lengths loaded later do not change an effect that is already playing.
  e.length = lengthOf(file);
  e.startedAt = audioNow();
  std::string path = Files::get().fullPath(file);
  // A table row is enough to make a sound known, even with no file behind it.
  bool known = !path.empty() || st().lengths.count(file) || st().lengths.count(baseName(file));
  if (!known) logOnce("engine", "missing sound " + file);
  e.gain = gain;
  e.pitch = pitch;
  e.pan = pan;
  e.missing = !known;
  // Entered even when the sound is missing, so the id behaves as usual and the silence runs its
  // length, one second if nothing gives another.
  st().effects[id] = e;
  std::vector<std::string> fields{"play", std::to_string(id), file};
  std::string details = "play " + std::to_string(id) + " " + eng::quoted(file);
  if (loop) {
    fields.push_back("loop");
    details += " loop";
  }
  traceSound(std::move(fields), std::move(details));
  if (std::string sound = playablePath(file); !sound.empty())
    st().backend->play(id, sound, loop, gain);
  return id;
}

void Audio::stop(uint32_t id) {
  // Traced before the lookup, so the trace shows what was asked for even if the effect has already
  // ended.
  traceSound({"stop", std::to_string(id)}, "stop " + std::to_string(id));
  auto it = st().effects.find(id);
  if (it == st().effects.end()) return;
  st().effects.erase(it);
  st().backend->stop(id);
}

void Audio::stopAll() {
  traceSound({"stopall"}, "stopall");
  for (const auto& [id, e] : st().effects) st().backend->stop(id);
  st().effects.clear();
}

void Audio::pause(uint32_t id) {
  traceSound({"pause", std::to_string(id)}, "pause " + std::to_string(id));
  auto it = st().effects.find(id);
  if (it == st().effects.end()) return;
  Effect& e = it->second;
  // An effect held by pauseAll() has its time banked already; adding it again would count the
  // pause as playing.
  if (e.state == EffectState::Playing) {
    e.played += audioNow() - e.startedAt;
    st().backend->pause(id);
  }
  // Paused on its own now, even if pause-all paused it first: resume-all leaves it alone.
  e.state = EffectState::Paused;
}

void Audio::resume(uint32_t id) {
  traceSound({"resume", std::to_string(id)}, "resume " + std::to_string(id));
  auto it = st().effects.find(id);
  if (it == st().effects.end()) return;   // stopped or ended: never restarted
  Effect& e = it->second;
  // Resuming an effect that is already playing must change nothing: a new startedAt would throw
  // away the time since the old one.
  if (e.state != EffectState::Paused && e.state != EffectState::PausedByAll) return;
  e.state = EffectState::Playing;
  e.startedAt = audioNow();
  st().backend->resume(id);
}

void Audio::pauseAll() {
  traceSound({"pauseall"}, "pauseall");
  for (auto& [id, e] : st().effects) {
    // Effects already paused keep their state, so one paused on its own stays silent through a
    // later resumeAll().
    if (e.state != EffectState::Playing) continue;
    e.played += audioNow() - e.startedAt;
    e.state = EffectState::PausedByAll;
    st().backend->pause(id);
  }
}

void Audio::resumeAll() {
  traceSound({"resumeall"}, "resumeall");
  for (auto& [id, e] : st().effects) {
    if (e.state != EffectState::PausedByAll) continue;
    e.state = EffectState::Playing;
    e.startedAt = audioNow();
    st().backend->resume(id);
  }
}

void Audio::setEffectsVolume(float v) {
  traceSound({"volume", formatNumber(v)}, "volume " + formatNumber(v));
  // Stored and passed on as given, without clamping.
  st().effectsVolume = v;
  st().backend->setEffectsVolume(v);
}

float Audio::effectsVolume() const { return st().effectsVolume; }

void Audio::playMusic(const std::string& file, bool loop) {
  std::vector<std::string> fields{"play", file};
  std::string details = "play " + eng::quoted(file);
  if (loop) {
    fields.push_back("loop");
    details += " loop";
  }
  traceMusic(std::move(fields), std::move(details));
  // Noted before the file is looked for, so music() and isMusicPlaying() report the request even
  // when no file is found.
  st().music = file;
  st().musicLoop = loop;
  if (Files::get().fullPath(file).empty()) {
    ensureTables();
    if (!st().lengths.count(file) && !st().lengths.count(baseName(file)))
      logOnce("engine", "missing music " + file);
  }
  std::string path = playablePath(file);
  // With nothing to play, the earlier track is stopped so that it does not go on under the new
  // name.
  if (path.empty())
    st().backend->stopMusic();
  else
    st().backend->playMusic(path, loop);
}

void Audio::stopMusic() {
  traceMusic({"stop"}, "stop");
  // The empty name is what marks that no music is on; isMusicPlaying() tests just that.
  st().music.clear();
  st().backend->stopMusic();
}

void Audio::setMusicVolume(float v) {
  traceMusic({"volume", formatNumber(v)}, "volume " + formatNumber(v));
  st().musicVolume = v;
  st().backend->setMusicVolume(v);
}

float Audio::musicVolume() const { return st().musicVolume; }
const std::string& Audio::music() const { return st().music; }
bool Audio::isMusicPlaying() const { return !st().music.empty(); }

bool Audio::isPlaying(uint32_t id) const {
  auto it = st().effects.find(id);
  return it != st().effects.end() && it->second.state == EffectState::Playing;
}

bool Audio::isPaused(uint32_t id) const {
  auto it = st().effects.find(id);
  return it != st().effects.end() && (it->second.state == EffectState::Paused ||
                                      it->second.state == EffectState::PausedByAll);
}

// Worked out from the account alone, not from the backend, so the answer does not depend on a
// sound device.
bool Audio::isAudible(uint32_t id) const {
  auto it = st().effects.find(id);
  return it != st().effects.end() && it->second.state == EffectState::Playing &&
         !it->second.missing && it->second.gain > 0 && st().effectsVolume > 0;
}

std::string Audio::fileOf(uint32_t id) const {
  auto it = st().effects.find(id);
  return it == st().effects.end() ? std::string() : it->second.file;
}

// On false, out is left as it was.
bool Audio::effect(uint32_t id, EffectInfo& out) const {
  auto it = st().effects.find(id);
  if (it == st().effects.end()) return false;
  const Effect& e = it->second;
  out = {e.file, e.loop, e.pitch, e.pan, e.gain,
         e.state == EffectState::Paused || e.state == EffectState::PausedByAll, e.length};
  return true;
}

std::vector<uint32_t> Audio::playing() const {
  std::vector<uint32_t> out;
  for (const auto& [id, e] : st().effects)
    if (e.state == EffectState::Playing) out.push_back(id);
  return out;
}

void Audio::advance(double now) {
  // Never moves back, so a call with an earlier time cannot make effects younger.
  st().lastAdvance = std::max(st().lastAdvance, now);
  now = audioNow();
  for (auto it = st().effects.begin(); it != st().effects.end();) {
    const Effect& e = it->second;
    // Looping effects never run out and paused ones do not age. With length 2, 1.5 seconds banked
    // and a resume at 10, the effect is over at 10.5.
    bool over = !e.loop && e.state == EffectState::Playing &&
                e.played + (now - e.startedAt) >= e.length - 1e-6;
    if (over) {
      st().backend->stop(it->first);
      // Erasing invalidates this iterator, so the loop goes on from the one erase() returns.
      it = st().effects.erase(it);
    } else {
      ++it;
    }
  }
}

void Audio::setBackend(std::unique_ptr<AudioBackend> b) {
  st().backend = b ? std::move(b) : std::make_unique<AudioBackend>();
}

void Audio::loadLengths(const std::string& tablePath) {
  std::ifstream in(tablePath);
  if (!in) {
    logOnce("engine", "cannot read sound lengths " + tablePath);
    return;
  }
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    // Files with Windows line ends leave a carriage return, which would keep a blank line from
    // being recognised as empty.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    auto tab = line.find('\t');
    char* end = nullptr;
    // A row without a tab gets -1 and fails the test below, which is written as a negation so that
    // NaN fails too. Text after the number is ignored: "1.5 s" reads as 1.5.
    double seconds = tab == std::string::npos ? -1 : std::strtod(line.c_str() + tab + 1, &end);
    if (tab == std::string::npos || end == line.c_str() + tab + 1 || !(seconds >= 0)) {
      logOnce("engine", tablePath + ":" + std::to_string(lineNo) + ": not a sound length row");
      continue;
    }
    st().lengths[line.substr(0, tab)] = seconds;   // names exact: blanks are part of them
  }
}

// Reads the tables again even if they were loaded: rows found replace old values, and names no
// longer listed keep theirs.
void Audio::loadLengthTables() { loadTables(); }

// A file's own length wins where the backend can read it (the window build); headless the
// backend knows no lengths, so the stand-in table decides and timings are the same everywhere.
// The build fits its generated stand-ins to their rows, so the two agree for those.
double Audio::lengthOf(const std::string& file) const {
  ensureTables();
  std::string path = playablePath(file);
  if (!path.empty()) {
    double real = st().backend->lengthOf(path);
    // A negative answer means the backend does not know the length, and the tables are asked next.
    if (real >= 0) return real;
  }
  auto it = st().lengths.find(file);
  if (it == st().lengths.end()) it = st().lengths.find(baseName(file));
  if (it != st().lengths.end()) return it->second;
  return kUnknownLength;
}

void Audio::reset() {
  for (const auto& [id, e] : st().effects) st().backend->stop(id);
  if (!st().music.empty()) st().backend->stopMusic();
  // The backend outlives the reset, so it is moved out first; assigning the fresh state would
  // destroy it. Everything else starts over: ids from 1, volumes at 1, and the tables are read
  // again on next need.
  auto backend = std::move(st().backend);
  st() = AudioState{};
  st().backend = std::move(backend);
}

}  // namespace eng
