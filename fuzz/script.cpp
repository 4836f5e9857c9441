// Fuzzes the script parser: any text is either a list of checked commands or one error with
// its line, never a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/testing/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  auto parsed = eng::testing::parseScript(text);
  if (!parsed.ok && (parsed.errorLine < 1 || parsed.error.empty())) __builtin_trap();
  if (!parsed.ok && !parsed.commands.empty()) __builtin_trap();
  for (const auto& c : parsed.commands) {
    if (c.line < 1 || c.name.empty()) __builtin_trap();
    if (c.name == "entry")
      for (const auto& a : c.args) (void)eng::testing::toEntryValue(a).asStrings();
  }
  return 0;
}
