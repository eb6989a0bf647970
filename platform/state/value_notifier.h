#pragma once
// A value with listeners that hear about every change (not the value current when they
// subscribe). Setting an equal value notifies nobody. UI thread only.
#include <functional>
#include <memory>
#include <utility>

#include "platform/state/stream.h"

namespace platform {

template <typename T>
class ValueNotifier {
 public:
  explicit ValueNotifier(T initial) : value_(std::move(initial)) {}
  ~ValueNotifier() { changes_->detach(); }
  ValueNotifier(const ValueNotifier&) = delete;
  ValueNotifier& operator=(const ValueNotifier&) = delete;

  const T& value() const { return value_; }
  void set(T next) {
    if (next == value_) return;
    value_ = std::move(next);
    auto changes = changes_;  // a listener may destroy this notifier
    changes->add(value_);
  }
  [[nodiscard]] Subscription listen(std::function<void(const T&)> onChange) const {
    return changes_->subscribe(std::move(onChange), {}, {});
  }

 private:
  T value_;
  std::shared_ptr<detail::StreamCore<T>> changes_ = std::make_shared<detail::StreamCore<T>>();
};

}  // namespace platform
