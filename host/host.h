#pragma once
// The two ways the snugloft executable runs the game.
#include <cstdint>
#include <string>
#include <vector>

// Whether frames are drawn headless: never, only for a script's `shot` lines, or every frame.
enum class DrawMode { Never, Shots, Always };

struct HostArgs {
  bool headless = false;
  std::string script;                  // --script FILE (headless)
  DrawMode draw = DrawMode::Shots;     // --draw never|shots|always
  bool monkey = false;                 // --monkey SEED --events N: a random child (headless)
  uint32_t monkeySeed = 0;
  uint64_t monkeyEvents = 10000;
  std::string dataDir;                 // --data-dir DIR: the writable folder
  std::vector<std::string> assetDirs;  // --assets DIR (repeatable): the search path
};

int runWindow(const HostArgs& args);   // host/window.cpp: the SDL2 desktop window
int runScript(const HostArgs& args);   // host/runner.cpp: the headless runner (script, monkey)
