#pragma once
// The two ways the snugloft executable runs the game.
#include <string>
#include <vector>

// Whether frames are drawn headless: never, only for a script's `shot` lines, or every frame.
enum class DrawMode { Never, Shots, Always };

struct HostArgs {
  bool headless = false;
  std::string script;                  // --script FILE (headless)
  DrawMode draw = DrawMode::Shots;     // --draw never|shots|always
  std::string dataDir;                 // --data-dir DIR: the writable folder
  std::vector<std::string> assetDirs;  // --assets DIR (repeatable): the search path
};

int runWindow(const HostArgs& args);   // host/window.cpp: the SDL2 desktop window
int runScript(const HostArgs& args);   // host/runner.cpp: the headless script runner
