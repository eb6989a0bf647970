#pragma once
// An RAII handle on a listener: destroying or cancelling it removes the listener. Safe to
// destroy inside the listener's own callback and after the source is gone.
#include <functional>
#include <utility>
#include <vector>

namespace platform {

class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  ~Subscription() { cancel(); }

  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, nullptr)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      cancel();
      cancel_ = std::exchange(other.cancel_, nullptr);
    }
    return *this;
  }

  // Removes the listener; later calls do nothing.
  void cancel() {
    if (auto fn = std::exchange(cancel_, nullptr)) fn();
  }
  // Whether this handle still holds a listener (it may be one of a closed source).
  bool isActive() const { return static_cast<bool>(cancel_); }

 private:
  std::function<void()> cancel_;
};

// Holds many subscriptions for one owner (a view, a state holder) and cancels them together.
class SubscriptionBag {
 public:
  void add(Subscription subscription) { items_.push_back(std::move(subscription)); }
  SubscriptionBag& operator+=(Subscription subscription) {
    add(std::move(subscription));
    return *this;
  }
  void clear() {
    auto items = std::move(items_);
    items_.clear();
  }
  bool empty() const { return items_.empty(); }

 private:
  std::vector<Subscription> items_;
};

}  // namespace platform
