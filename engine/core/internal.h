#pragma once
// Engine-internal plumbing shared by the core modules (not for game code): the clock the
// director advances, and the call-back scope that keeps a node alive while its code runs.
#include <cstdint>
#include <string>
#include <typeinfo>

namespace eng {
class Node;
}

namespace eng::detail {

void setClock(uint64_t frame, double now);

// Held around every call into game code (timer, action step, listener, menu item): retains the
// node for the scope and remembers whose code is running, so the director can tell requests
// from a dying scene.
class CallbackScope {
 public:
  explicit CallbackScope(Node* n);
  ~CallbackScope();
  CallbackScope(const CallbackScope&) = delete;
  CallbackScope& operator=(const CallbackScope&) = delete;

 private:
  Node* node_;
  Node* previous_;
};
Node* currentCallbackNode();

// A type's name without namespaces ("KitchenView"), for class names in dumps and the event log.
std::string shortTypeName(const std::type_info& t);

}  // namespace eng::detail
