/*
 * Runs the built program headless through a shell and gathers its exit code, output and error text
 * in a ScriptRun. Standard output comes through a pipe and is also split into lines, which
 * details() then searches by kind; standard error goes through a file.
 */
#include "tests/support/script_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace testsupport {

std::string sourceDir() {
  const char* env = std::getenv("SNUG_SOURCE_DIR");
  // An unset or empty variable falls back to the path compiled in.
  return env && *env ? env : SNUG_SOURCE_DIR;
}

std::vector<std::string> ScriptRun::details(const std::string& kind) const {
  std::vector<std::string> found;
  for (const std::string& l : lines) {
    std::istringstream f(l);
    std::string frame, time, k;
    if (!(f >> frame >> time >> k) || k != kind) continue;
    std::string rest;
    std::getline(f, rest);
    // getline leaves the space after the kind: "12 0.2 sound play" gives " play", stored as
    // "play". substr(1) on an empty string would throw, hence the test.
    found.push_back(rest.empty() ? rest : rest.substr(1));
  }
  return found;
}

std::string ScriptRun::tail(size_t chars) const {
  return out.size() > chars ? out.substr(out.size() - chars) : out;
}

ScriptRun runScript(const std::string& scriptPath, const std::string& workDir,
                    const std::string& extraArgs) {
  static std::atomic<int> runs{0};
  std::string dir = workDir;
  if (dir.empty()) {
    // The process id keeps parallel test processes apart, the counter the runs within one.
    dir = (fs::temp_directory_path() /
           ("snug-run-" + std::to_string(getpid()) + "-" + std::to_string(runs++))).string();
  }
  fs::create_directories(dir);
  const std::string errFile = dir + "/stderr.txt";
  const std::string script = scriptPath.empty() ? "" : "--script '" + scriptPath + "' ";
  const std::string cmd = "cd '" + dir + "' && '" + std::string(SNUG_BINARY_DIR) +
                          "/snugloft' --headless " + script + extraArgs + " 2>'" + errFile + "'";
  ScriptRun r;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    const int status = pclose(p);
    // -1 stands for a shell that did not exit normally.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::istringstream lines(r.out);
  for (std::string l; std::getline(lines, l);) r.lines.push_back(l);
  std::ifstream in(errFile);
  std::stringstream s;
  s << in.rdbuf();
  r.err = s.str();
  fs::remove(errFile);
  // Only the folder made here is removed; a caller's workDir keeps what the run wrote, apart from
  // stderr.txt. With the error code, a failed removal does not throw.
  if (workDir.empty()) {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  return r;
}

}  // namespace testsupport
