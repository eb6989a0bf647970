#pragma once
// Timers as the app schedules them. Retry, back-off, polling and expiry code takes a
// TimerService so tests can run it with FakeTimerService instead of sleeping.
//
// Callbacks run on the UI thread; an exception escaping one is reported through telemetry.
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>

namespace platform {

namespace detail {
struct TimerControl {
  virtual ~TimerControl() = default;
  virtual void cancel() = 0;
  virtual bool isActive() const = 0;
};
}  // namespace detail

// Owns one scheduled timer: destroying or cancelling the handle stops it. A single-shot timer
// is inactive once it has fired. Safe to destroy inside the timer's own callback.
class TimerHandle {
 public:
  TimerHandle() = default;
  explicit TimerHandle(std::shared_ptr<detail::TimerControl> control) : control_(std::move(control)) {}
  ~TimerHandle() { cancel(); }
  TimerHandle(TimerHandle&&) noexcept = default;
  TimerHandle& operator=(TimerHandle&& other) noexcept {
    if (this != &other) {
      cancel();
      control_ = std::move(other.control_);
    }
    return *this;
  }
  TimerHandle(const TimerHandle&) = delete;
  TimerHandle& operator=(const TimerHandle&) = delete;

  void cancel() {
    if (auto control = std::move(control_)) control->cancel();
  }
  bool isActive() const { return control_ && control_->isActive(); }

 private:
  std::shared_ptr<detail::TimerControl> control_;
};

class TimerService {
 public:
  virtual ~TimerService() = default;

  // Runs `callback` once after `delay` (negative delays count as zero).
  [[nodiscard]] virtual TimerHandle singleShot(std::chrono::milliseconds delay,
                                               std::function<void()> callback) = 0;
  // Runs `callback` every `interval` (at least 1 ms) until the handle is cancelled.
  [[nodiscard]] virtual TimerHandle periodic(std::chrono::milliseconds interval,
                                             std::function<void()> callback) = 0;

  // Completes after `duration`. The wait cannot be cancelled: check for staleness afterwards.
  // A service destroyed before the delay ends never resumes the waiting coroutine.
  QCoro::Task<> delay(std::chrono::milliseconds duration);
};

// The real service over QTimer.
class QtTimerService final : public TimerService {
 public:
  TimerHandle singleShot(std::chrono::milliseconds delay, std::function<void()> callback) override;
  TimerHandle periodic(std::chrono::milliseconds interval, std::function<void()> callback) override;

  // One shared instance for code that does not need its own.
  static QtTimerService& instance();
};

}  // namespace platform
