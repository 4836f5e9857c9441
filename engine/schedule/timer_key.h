#pragma once
// Timers are keyed by (target node, key). A key is made from a member function pointer (so a
// scene writes scheduleOnce(&KitchenView::EnableTouch, 1.0f)) or from a plain string.
#include <cstring>
#include <string>
#include <typeinfo>

namespace eng {

struct TimerKey {
  std::string id;
  bool operator==(const TimerKey&) const = default;

  static TimerKey named(std::string name) { return TimerKey{"s:" + std::move(name)}; }
  template <class M>
  static TimerKey member(M m) {
    std::string bytes(sizeof(M), '\0');
    std::memcpy(bytes.data(), &m, sizeof(M));
    return TimerKey{std::string("m:") + typeid(M).name() + ":" + bytes};
  }
};

}  // namespace eng
