// The snugloft executable: the desktop window with no arguments, the headless script runner
// with --headless --script FILE.
#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/render/standin.h"
#include "engine/storage/files.h"
#include "host/host.h"

namespace {

// Returns 2 so that a caller can write `return usage();` and end the process with it, the code the
// runner also gives for a bad script. The text goes to standard error because standard output
// carries the event log.
int usage() {
  std::fprintf(stderr,
               "usage: snugloft                      play in a window\n"
               "       snugloft --headless --script FILE [--data-dir DIR] [--assets DIR]...\n"
               "                [--draw never|shots|always]\n"
               "       snugloft --monkey SEED --events N [--script PREFIX]...\n"
               "       --full-names: every stand-in picture shows its whole file name\n"
               "       snugloft --help\n");
  return 2;
}

// --help: every option with the default it has on this machine, on standard output.
int help() {
  std::string assets;
  // The separator is left out while the list is still empty, so folders a and b come out as "a,
  // b".
  for (const std::string& dir : eng::Files::get().assetFolders())
    assets += (assets.empty() ? "" : ", ") + dir;
  // The two %s are filled in order by the writable path and the joined folders. A --data-dir or
  // --assets given before --help does not show here, since those are only stored in HostArgs.
  std::printf(
      "usage: snugloft [OPTION]...\n"
      "Plays Snugloft in a desktop window; with --script, plays a script headlessly and prints\n"
      "the event log (exit code 0: every line ran and every expect held, 1: an expect failed,\n"
      "2: the script is unreadable or wrong).\n"
      "\n"
      "  --script FILE        the script to play (implies --headless)\n"
      "  --headless           no window (needs --script or --monkey)\n"
      "  --data-dir DIR       the writable folder: the store and saved pictures\n"
      "                       (default: %s)\n"
      "  --assets DIR         an asset folder: real files and the stand-ins; repeatable, searched\n"
      "                       in order (default: %s)\n"
      "  --draw WHEN          frames the script runner draws: never, shots or always\n"
      "                       (default: shots)\n"
      "  --monkey SEED        a random child plays from the seed (implies --headless), after\n"
      "                       the --script if one is given, then lifts every finger and checks\n"
      "                       the scene can still be left (exit code 1 if not)\n"
      "  --events N           how many input events the random child sends (default: 10000)\n"
      "  --full-names         every stand-in picture shows its whole file name (default: off)\n"
      "  -h, --help           this text\n"
      "\n"
      "Without a display the window cannot open: run it under xvfb-run -a. For a check without\n"
      "a person at the screen, SNUG_WINDOW_SHOT=FILE.png saves the window's picture at frame\n"
      "SNUG_WINDOW_FRAMES (default: 150) and quits.\n",
      eng::Files::get().writablePath().c_str(), assets.c_str());
  return 0;
}

}  // namespace

// Arguments are read left to right and the first wrong one ends the run, so --help answers only if
// all before it was right. An option given twice keeps its last value, except --assets, which
// collects.
int main(int argc, char** argv) {
  // Pictures and framebuffers are megabytes each and come and go with the scenes: a fixed
  // threshold keeps them out of the heap (which glibc would otherwise grow to hold them, and
  // keep), so memory goes back when they do.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  HostArgs args;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the next word as the option's value and moves i past it, so the loop does not read it
    // as an option. With no word left it returns false and leaves out alone. A word starting with
    // dashes is taken too: "--script --headless" names a script called --headless.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      args.headless = true;
    } else if (a == "--script") {
      if (!value(args.script)) return usage();
    } else if (a == "--draw") {
      if (!value(v)) return usage();
      if (v == "never") args.draw = DrawMode::Never;
      else if (v == "shots") args.draw = DrawMode::Shots;
      else if (v == "always") args.draw = DrawMode::Always;
      else return usage();
    } else if (a == "--monkey" || a == "--events") {
      // std::stoull throws on text without a number and accepts signs and leading spaces, so only
      // plain digits get through. Twelve digits at most, up to 999999999999, always fit in 64
      // bits.
      if (!value(v) || v.empty() || v.find_first_not_of("0123456789") != std::string::npos ||
          v.size() > 12)
        return usage();
      if (a == "--monkey") {
        args.monkey = true;
        // Only the low 32 bits are kept: 4294967297 plays the same as seed 1.
        args.monkeySeed = uint32_t(std::stoull(v));
      } else {
        args.monkeyEvents = std::stoull(v);
      }
    } else if (a == "--data-dir") {
      if (!value(args.dataDir)) return usage();
    } else if (a == "--assets") {
      if (!value(v)) return usage();
      args.assetDirs.push_back(v);
    } else if (a == "--full-names") {
      // Set in the engine at once rather than carried in HostArgs, so it holds for the window and
      // the headless runner alike.
      eng::setFullStandInNames(true);
    } else if (a == "--help" || a == "-h") {
      return help();
    } else {
      std::fprintf(stderr, "snugloft: unknown argument %s\n", a.c_str());
      return usage();
    }
  }
  // Decided after the loop, so the order of the options does not matter. An empty --script value
  // counts as none given.
  if (!args.script.empty() || args.monkey) args.headless = true;   // these only run headless
  if (args.headless) {
    if (args.script.empty() && !args.monkey) {
      std::fprintf(stderr, "snugloft: --headless needs --script FILE or --monkey SEED\n");
      return usage();
    }
    return runScript(args);
  }
  return runWindow(args);
}
