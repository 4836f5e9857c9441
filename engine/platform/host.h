#pragma once
// The host app: the native side calls its methods by class path, method name and JNI-style
// signature; a lookup that fails skips the call. The desktop host logs the calls on the console;
// tests use a recording host that can mark any method missing. Every call is recorded in the
// event log (kind "host").
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct HostCall {
  std::string classPath, method, signature;
  std::vector<std::string> args;
  bool isStatic = true;
};

class Host {
 public:
  static Host& get();

  // Looks the method up; when found, calls it and returns true. A missing method is skipped.
  bool callStatic(const std::string& classPath, const std::string& method,
                  const std::string& signature, const std::vector<std::string>& args = {});
  // A static call that returns an object; the returned handle (0 when none) can take instance
  // calls. Released by the bridge after use.
  int callStaticObject(const std::string& classPath, const std::string& method,
                       const std::string& signature);
  bool callInstance(int object, const std::string& method, const std::string& signature,
                    const std::vector<std::string>& args = {}, int* intResult = nullptr);
  void releaseObject(int object);

  void openUrl(const std::string& address);
  void messageBox(const std::string& title, const std::string& text);

  // Test and host control.
  void markMissing(const std::string& method, bool missing = true);
  bool isMissing(const std::string& method) const;
  void setIntResult(const std::string& method, int value);
  const std::vector<HostCall>& calls() const;
  std::function<void(const HostCall&)> onCall;   // the desktop host prints
  int liveObjects() const;                        // references not yet released
  void reset();
};

}  // namespace eng
