#pragma once
// Intrusive reference counting with an auto-release pool.
//
// Every engine object starts with one reference owned by the pool (create functions call
// autorelease()); the pool is drained once per frame, after drawing, so an object nobody retained
// dies then. add-child, running an action, registering a listener and the director's scenes
// retain; removal releases. During a call-back (timer, action step, listener, menu item) the
// engine holds an extra reference on the node and the running action, so code after a removal
// still runs on a live object.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace eng {

class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  void retain() { ++refs_; }
  void release();                // deletes at zero
  Object* autorelease();         // hands one reference to the current pool
  int referenceCount() const { return refs_; }

 private:
  int refs_ = 1;
};

// A strong reference: retains on copy, releases on destruction.
template <class T>
class Retained {
 public:
  Retained() = default;
  Retained(T* p) : p_(p) { if (p_) p_->retain(); }  // NOLINT: implicit on purpose
  Retained(const Retained& o) : Retained(o.p_) {}
  Retained(Retained&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  ~Retained() { if (p_) p_->release(); }
  Retained& operator=(Retained o) { std::swap(p_, o.p_); return *this; }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }
  operator T*() const { return p_; }  // NOLINT
  void reset(T* p = nullptr) { *this = Retained(p); }

 private:
  T* p_ = nullptr;
};

// The pool the create functions hand their objects to. drain() releases each pooled reference.
class AutoreleasePool {
 public:
  static AutoreleasePool& current();
  void add(Object* o) { objects_.push_back(o); }
  void drain();
  size_t size() const { return objects_.size(); }

 private:
  std::vector<Object*> objects_;
};

// Allocates T, runs init(args...) and auto-releases it; returns nullptr (and destroys the
// object) when init() fails. The game's create functions are written with it.
template <class T, class... Args>
T* makeObject(Args&&... args) {
  T* o = new T();
  if (!o->init(std::forward<Args>(args)...)) {
    delete o;
    return nullptr;
  }
  o->autorelease();
  return o;
}

}  // namespace eng
