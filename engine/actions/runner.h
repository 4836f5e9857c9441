#pragma once
// Engine-internal: the list of top-level running actions and the action phase of the frame.
#include <cstdint>
#include <vector>

#include "engine/core/object.h"

namespace eng {
class Node;
class Action;
}

namespace eng::detail {

class ActionRunner {
 public:
  static ActionRunner& get();
  void add(Node* target, Action* a);
  void stopAll(Node* target);                // no stop steps
  void stop(Node* target, Action* a);        // runs the stop step
  void stopByTag(Node* target, int tag);     // runs the stop step
  Action* byTag(const Node* target, int tag) const;
  int count(const Node* target) const;
  std::vector<Action*> of(const Node* target) const;
  void pauseTarget(Node* target);
  void resumeTarget(Node* target);
  void removeTarget(Node* target);           // the node is being destroyed
  void tick(double now);                     // the action phase
  void reset();

  // True while the action being stepped has been stopped from inside its own call-back: the
  // composites then finish only the steps beginning at the current instant.
  bool currentAborted() const { return currentAborted_; }

 private:
  struct Record;
  ActionRunner() = default;
  Record* find(const Node* target, const Action* a) const;
  void kill(Record* r);
  void compact();
  std::vector<Record*> records_;             // in order of starting
  Record* current_ = nullptr;
  bool currentAborted_ = false;
  bool dirty_ = false;
  bool ticking_ = false;
};

}  // namespace eng::detail
