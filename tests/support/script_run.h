#pragma once
// Runs the snugloft executable's headless script runner the way CI and tools run it, and hands
// back its exit code, its event log (standard output) and its standard error.
#include <string>
#include <vector>

namespace testsupport {

std::string sourceDir();                      // the repository, for scripts/ and assets/

struct ScriptRun {
  int code = -1;                              // the runner's exit code; -1 if it did not exit
  std::string out;                            // the event log
  std::string err;
  std::vector<std::string> lines;             // the event log, one entry per line
  // The DETAILS of every event of one kind, in order ("scene" gives the layer classes).
  std::vector<std::string> details(const std::string& kind) const;
  std::string tail(size_t chars = 3000) const;  // the end of the log, for failure messages
};

// workDir: where the runner runs (its `shot` files land there); "" = a fresh temporary folder.
// An empty scriptPath runs without --script (a random child's run, say).
// extraArgs go to the command line as they are (e.g. "--data-dir '/tmp/x'").
ScriptRun runScript(const std::string& scriptPath, const std::string& workDir = "",
                    const std::string& extraArgs = "");

}  // namespace testsupport
