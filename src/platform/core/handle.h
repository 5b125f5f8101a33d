#pragma once
// Weak handles: references that may outlive what they point at.
//
// An object that others may remember (a view, a component, a panel kept by a static `single`)
// derives from Trackable. Trackable owns one small token; a Weak<T> observes that token and reads
// empty as soon as the object is destroyed. There is still exactly one owner of the object itself:
// the token only answers "is it still there?".
#include <memory>

namespace lantern {

class View;

class Trackable {
 public:
  Trackable() : token_(std::make_shared<char>(0)) {}
  Trackable(const Trackable&) : token_(std::make_shared<char>(0)) {}
  Trackable& operator=(const Trackable&) { return *this; }
  virtual ~Trackable() = default;

  // The token a Weak<T> watches; expires with this object.
  std::weak_ptr<void> lifeToken() const { return token_; }
  // The view whose being shown shows this object: a view itself, a component's view; none for
  // anything else. (Tweens ask it on every frame: cheaper than finding out the object's type.)
  virtual const View* trackedView() const { return nullptr; }

 protected:
  // For objects whose destruction is deferred: from this call on, every Weak reads empty, even
  // though the object itself is freed later.
  void expireHandles() { token_.reset(); }

 private:
  std::shared_ptr<char> token_;
};

template <class T>
class Weak {
 public:
  Weak() = default;
  Weak(std::nullptr_t) {}
  Weak(T* target) { reset(target); }

  void reset(T* target = nullptr) {
    ptr_ = target;
    token_ = target ? static_cast<const Trackable*>(target)->lifeToken() : std::weak_ptr<void>{};
  }

  T* get() const { return token_.expired() ? nullptr : ptr_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const T* other) const { return get() == other; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<void> token_;
};

}  // namespace lantern
