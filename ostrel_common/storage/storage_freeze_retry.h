#pragma once
// The shared policy for writes refused while object storage is frozen: how to recognise the
// refusal, how long to wait before repeating the write, one pending retry per writer, and
// keeping the refusal out of crash reports.
#include <chrono>
#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "platform/async/timer_service.h"

namespace ostrel_common {

// HTTP 409 whose JSON body object has "code" "s3_write_frozen".
bool isStorageWriteFrozenError(const std::exception_ptr& error);
// The server's Retry-After within 5 to 120 s, else 30 s.
std::chrono::milliseconds storageFreezeRetryDelay(const std::exception_ptr& error);

class StorageFreezeRetryTimer {
 public:
  using DelayRule = std::function<std::chrono::milliseconds(const std::exception_ptr&)>;
  explicit StorageFreezeRetryTimer(platform::TimerService& timers, DelayRule delay = storageFreezeRetryDelay)
      : timers_(timers), delay_(std::move(delay)) {}

  // Replaces any pending retry by one that calls `retry` once after the error's delay.
  void schedule(const std::exception_ptr& error, std::function<void()> retry);
  void cancel() { pending_.cancel(); }
  bool isPending() const { return pending_.isActive(); }

 private:
  platform::TimerService& timers_;
  DelayRule delay_;
  platform::TimerHandle pending_;
};

// A freeze is only printed; every other error is printed and sent to crash reporting.
void debugPrintAndCaptureUnlessStorageFrozen(const std::exception_ptr& error,
                                             std::optional<std::string> stackTrace = std::nullopt);

}  // namespace ostrel_common
