#include "engine/core/object.h"

namespace eng {

Object::~Object() = default;

void Object::release() {
  if (--refs_ == 0) delete this;
}

Object* Object::autorelease() {
  AutoreleasePool::current().add(this);
  return this;
}

AutoreleasePool& AutoreleasePool::current() {
  static AutoreleasePool* pool = new AutoreleasePool();  // outlives every static object
  return *pool;
}

void AutoreleasePool::drain() {
  // Releasing may destroy objects whose destructors autorelease others: drain until empty.
  while (!objects_.empty()) {
    std::vector<Object*> batch;
    batch.swap(objects_);
    for (Object* o : batch) o->release();
  }
}

}  // namespace eng
