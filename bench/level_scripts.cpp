// Whole level scripts through the script runner, as CI and tools run them: every script in
// scripts/ (or those named) with drawing off (--draw never), with the scripts' screenshots
// (--draw shots) and, with --always, every frame drawn. Each is run --rounds times; the table
// gives the best of them, read from the runner's end-of-run line: frames, game seconds, the
// frames' wall time per frame and its ratio to real time, processor seconds, peak memory.
//
//   bench_level_scripts [--rounds R] [--always] [SCRIPT...]
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Run {
  bool ok = false;
  long frames = 0;
  double game = 0, wall = 0, cpu = 0, peakMb = 0;
};

// The runner's last line on standard error:
// "snugloft: F frames, G s of game in W s (Rx real time, U us a frame; C s of processor), peak M MB resident, D frames drawn"
Run parse(const std::string& err) {
  Run r;
  size_t at = err.rfind("snugloft: ");
  while (at != std::string::npos && err.find(" frames, ", at) == std::string::npos)
    at = at ? err.rfind("snugloft: ", at - 1) : std::string::npos;
  if (at == std::string::npos) return r;
  double ratio = 0, us = 0;
  r.ok = std::sscanf(err.c_str() + at,
                     "snugloft: %ld frames, %lf s of game in %lf s (%lfx real time, %lf us a frame; "
                     "%lf s of processor), peak %lf MB",
                     &r.frames, &r.game, &r.wall, &ratio, &us, &r.cpu, &r.peakMb) == 7;
  return r;
}

Run runOnce(const std::string& binary, const std::string& script, const char* draw) {
  const fs::path work = fs::temp_directory_path() / ("snug-bench-" + std::to_string(getpid()));
  fs::create_directories(work);
  const std::string cmd = "cd '" + work.string() + "' && '" + binary + "' --headless --script '" +
                          script + "' --draw " + draw + " 2>&1 >/dev/null";
  std::string err;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) err.append(buf, n);
    if (pclose(p) != 0) err += "\n(failed)";
  }
  std::error_code ec;
  fs::remove_all(work, ec);
  Run r = parse(err);
  if (err.find("(failed)") != std::string::npos) r.ok = false;
  return r;
}

Run best(const std::string& binary, const std::string& script, const char* draw, int rounds) {
  Run b;
  for (int i = 0; i < rounds; ++i) {
    Run r = runOnce(binary, script, draw);
    if (!r.ok) return r;
    if (!b.ok || r.wall < b.wall) {
      const double cpu = b.ok ? std::min(b.cpu, r.cpu) : r.cpu;
      const double peak = b.ok ? std::min(b.peakMb, r.peakMb) : r.peakMb;
      b = r;
      b.cpu = cpu;
      b.peakMb = peak;
    } else {
      b.cpu = std::min(b.cpu, r.cpu);
      b.peakMb = std::min(b.peakMb, r.peakMb);
    }
  }
  return b;
}

std::string cell(const Run& r, bool perFrame) {
  if (!r.ok) return "failed";
  char s[96];
  if (perFrame)
    std::snprintf(s, sizeof s, "%.2f us %5.0fx %.3fs %3.0fMB", r.wall * 1e6 / double(r.frames),
                  r.game / r.wall, r.cpu, r.peakMb);
  else
    std::snprintf(s, sizeof s, "%.3fs %5.0fx %.3fs %3.0fMB", r.wall, r.game / r.wall, r.cpu, r.peakMb);
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 3;
  bool always = false;
  std::vector<std::string> scripts;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--rounds" && i + 1 < argc) rounds = std::max(1, std::atoi(argv[++i]));
    else if (a == "--always") always = true;
    else scripts.push_back(fs::absolute(a).string());
  }
  const char* src = std::getenv("SNUG_SOURCE_DIR");
  const fs::path source = src && *src ? src : SNUG_SOURCE_DIR;
  if (scripts.empty()) {
    for (const auto& e : fs::directory_iterator(source / "scripts"))
      if (e.path().extension() == ".script") scripts.push_back(e.path().string());
    std::sort(scripts.begin(), scripts.end());
  }
  const std::string binary = std::string(SNUG_BINARY_DIR) + "/snugloft";
  std::printf("best of %d; per frame: the frames' wall time after boot, its ratio to real time, "
              "processor seconds, peak resident memory\n", rounds);
  std::printf("%-12s %6s %8s  %-34s  %-34s%s\n", "script", "frames", "game s", "--draw never (per frame)",
              "--draw shots (whole run)", always ? "  --draw always (per frame)" : "");
  for (const std::string& s : scripts) {
    const Run never = best(binary, s, "never", rounds);
    const Run shots = best(binary, s, "shots", rounds);
    std::string line = cell(never, true);
    std::printf("%-12s %6ld %8.1f  %-34s  %-34s", fs::path(s).stem().c_str(), never.frames, never.game,
                line.c_str(), cell(shots, false).c_str());
    if (always) std::printf("  %s", cell(best(binary, s, "always", 1), true).c_str());
    std::printf("\n");
    std::fflush(stdout);
  }
  return 0;
}
