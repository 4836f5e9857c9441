// Engine-internal plumbing: the call-back scope and type names (see internal.h).
#include "engine/core/internal.h"

#include <cxxabi.h>

#include <cstdlib>
#include <regex>
#include <typeindex>
#include <unordered_map>

#include "engine/scene/node.h"

namespace eng {

namespace detail {
namespace {
Node* gCurrent = nullptr;
}  // namespace
// Scopes nest: each remembers the node that was current before it. A null node is allowed and
// makes currentCallbackNode() return null inside the scope.
CallbackScope::CallbackScope(Node* n) : node_(n), previous_(gCurrent) {
  if (node_) node_->retain();
  gCurrent = n;
}
CallbackScope::~CallbackScope() {
  // Restored before the release, which may destroy the node, so gCurrent does not point at a dead
  // one.
  gCurrent = previous_;
  if (node_) node_->release();
}
Node* currentCallbackNode() { return gCurrent; }
}  // namespace detail

}  // namespace eng

namespace eng::detail {

std::string shortTypeName(const std::type_info& t) {
  static auto* cache = new std::unordered_map<std::type_index, std::string>();
  auto hit = cache->find(std::type_index(t));
  if (hit != cache->end()) return hit->second;
  int status = 0;
  // The demangled name is malloc'd, hence the free() below; on failure the raw name is used.
  char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
  std::string full = (status == 0 && d) ? d : t.name();
  std::free(d);
  // Drop every namespace qualifier, template arguments included.
  static const std::regex qualifier(R"((\(anonymous namespace\)|[A-Za-z_][A-Za-z0-9_]*)::)");
  // For example, "eng::Retained<eng::Node>" becomes "Retained<Node>".
  std::string name = std::regex_replace(full, qualifier, "");
  cache->emplace(std::type_index(t), name);
  return name;
}

}  // namespace eng::detail
