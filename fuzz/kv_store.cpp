// Fuzzes the store file reader: any bytes on disk must either load as a store whose serialised
// form loads back to the same keys and values, or be refused without a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/platform/log.h"
#include "engine/storage/store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  eng::setLogQuiet(true);
  auto& kv = eng::KeyValueStore::get();
  std::string text(reinterpret_cast<const char*>(data), size);
  if (!kv.parse(text)) return 0;
  std::string once = kv.serialise();
  if (!kv.parse(once)) __builtin_trap();             // our own output must read back
  if (kv.serialise() != once) __builtin_trap();      // and be stable
  for (const auto& key : kv.keys()) {
    (void)kv.getBool(key);
    (void)kv.getInt(key);
    (void)kv.getFloat(key);
    (void)kv.getString(key);
  }
  return 0;
}
