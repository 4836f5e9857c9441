/*
 * Stands in for the native side by recording calls instead of making them. A call whose method is
 * not marked missing goes to the call list, the event log and the onCall callback, in that order.
 * Results are simulated: object handles come from a counter and integers from a table filled by
 * setIntResult. All of this sits in one shared HostState, which reset replaces as a whole.
 */
#include "engine/platform/host.h"

#include <map>
#include <set>

#include "engine/platform/trace.h"

namespace eng {
namespace {

struct HostState {
  std::set<std::string> missing;
  std::map<std::string, int> intResults;
  std::vector<HostCall> calls;
  std::set<int> live;
  // Starts at 1 because 0 is the "no object" result of callStaticObject.
  int nextObject = 1;
};

HostState& state() {
  static HostState s;
  return s;
}

void recordCall(const HostCall& c) {
  // Stored before the callback runs, so onCall already finds the call in calls(). The class path
  // is kept here but left out of the event log entry.
  state().calls.push_back(c);
  std::vector<std::string> fields{c.method, c.signature};
  std::string details = c.method + " " + c.signature;
  for (const auto& a : c.args) {
    fields.push_back(a);
    details += " " + eng::quoted(a);
  }
  Trace::get().record("host", std::move(fields), std::move(details));
  if (Host::get().onCall) Host::get().onCall(c);
}

}  // namespace

Host& Host::get() {
  static Host h;
  return h;
}

bool Host::callStatic(const std::string& classPath, const std::string& method,
                      const std::string& signature, const std::vector<std::string>& args) {
  // Missing is keyed by method name alone, so a marked name fails for every class path and
  // signature, and the skipped call leaves no record.
  if (isMissing(method)) return false;
  recordCall({classPath, method, signature, args, true});
  return true;
}

int Host::callStaticObject(const std::string& classPath, const std::string& method,
                           const std::string& signature) {
  if (isMissing(method)) return 0;
  recordCall({classPath, method, signature, {}, true});
  int handle = state().nextObject++;
  state().live.insert(handle);
  return handle;
}

bool Host::callInstance(int object, const std::string& method, const std::string& signature,
                        const std::vector<std::string>& args, int* intResult) {
  // The handle must come from callStaticObject and not be released yet. On failure nothing is
  // recorded and *intResult keeps its old value.
  if (object == 0 || !state().live.count(object) || isMissing(method)) return false;
  recordCall({"", method, signature, args, false});
  if (intResult) {
    // A method without a scripted result reports 0.
    auto it = state().intResults.find(method);
    *intResult = it == state().intResults.end() ? 0 : it->second;
  }
  return true;
}

// Releasing an unknown or already released handle does nothing. Numbers are not reused until
// reset, so a stale handle cannot match a newer object.
void Host::releaseObject(int object) { state().live.erase(object); }

void Host::openUrl(const std::string& address) {
  Trace::get().record("url", {address}, eng::quoted(address));
}

void Host::messageBox(const std::string& title, const std::string& text) {
  Trace::get().record("msgbox", {title, text}, eng::quoted(title) + " " + eng::quoted(text));
}

void Host::markMissing(const std::string& method, bool missing) {
  if (missing)
    state().missing.insert(method);
  else
    state().missing.erase(method);
}

bool Host::isMissing(const std::string& method) const { return state().missing.count(method) > 0; }

void Host::setIntResult(const std::string& method, int value) { state().intResults[method] = value; }

const std::vector<HostCall>& Host::calls() const { return state().calls; }

int Host::liveObjects() const { return int(state().live.size()); }

// The desktop printer (onCall) belongs to the host program, not to the process state: kept.
void Host::reset() { state() = HostState{}; }

}  // namespace eng
