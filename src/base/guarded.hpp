#pragma once
// A value behind its own lock. Held only to read or change the value, never across a request.

#include <mutex>
#include <optional>
#include <utility>

namespace vexmoor {

template <class T>
class Guarded {
 public:
  Guarded() = default;
  explicit Guarded(T value) : value_(std::move(value)) {}

  T get() const {
    std::lock_guard lock(mutex_);
    return value_;
  }
  void set(T value) {
    std::lock_guard lock(mutex_);
    value_ = std::move(value);
  }
  template <class F>
  auto with(F&& f) {
    std::lock_guard lock(mutex_);
    return f(value_);
  }
  template <class F>
  auto with(F&& f) const {
    std::lock_guard lock(mutex_);
    return f(value_);
  }

 private:
  mutable std::mutex mutex_;
  T value_{};
};

// Set at most once; readers see either nothing or the final value.
template <class T>
class OnceCell {
 public:
  std::optional<T> get() const {
    std::lock_guard lock(mutex_);
    return value_;
  }
  // Runs `make` only when empty; concurrent callers wait for the first one.
  template <class F>
  auto get_or_try_init(F&& make) -> decltype(make()) {
    std::lock_guard lock(mutex_);
    if (value_) return *value_;
    auto made = make();
    if (made) value_ = *made;
    return made;
  }

 private:
  mutable std::mutex mutex_;
  std::optional<T> value_;
};

}  // namespace vexmoor
