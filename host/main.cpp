// The snugloft executable: the desktop window with no arguments, the headless script runner
// with --headless --script FILE.
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/render/standin.h"
#include "host/host.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: snugloft                      play in a window\n"
               "       snugloft --headless --script FILE [--data-dir DIR] [--assets DIR]...\n"
               "                [--draw never|shots|always]\n"
               "       --full-names: every stand-in picture shows its whole file name\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  HostArgs args;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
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
    } else if (a == "--data-dir") {
      if (!value(args.dataDir)) return usage();
    } else if (a == "--assets") {
      if (!value(v)) return usage();
      args.assetDirs.push_back(v);
    } else if (a == "--full-names") {
      eng::setFullStandInNames(true);
    } else if (a == "--help" || a == "-h") {
      usage();
      return 0;
    } else {
      std::fprintf(stderr, "snugloft: unknown argument %s\n", a.c_str());
      return usage();
    }
  }
  if (!args.script.empty()) args.headless = true;   // a script only runs headless
  if (args.headless) {
    if (args.script.empty()) {
      std::fprintf(stderr, "snugloft: --headless needs --script FILE\n");
      return usage();
    }
    return runScript(args);
  }
  return runWindow(args);
}
