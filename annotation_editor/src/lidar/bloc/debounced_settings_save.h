#pragma once
// Saving of user settings a while after the last change, so a burst of changes (a slider drag,
// quick toggles) is written once; and once more at close, so nothing changed is lost.
#include <chrono>
#include <functional>

#include "platform/async/timer_service.h"

namespace annotation_editor {

class DebouncedSettingsSave {
 public:
  // `timers` defaults to the Qt timers.
  DebouncedSettingsSave(platform::TimerService* timers, std::chrono::milliseconds delay, std::function<void()> save)
      : timers_(timers ? *timers : platform::QtTimerService::instance()), delay_(delay), save_(std::move(save)) {}

  // Starts the delay again; the save runs when it ends.
  void schedule() {
    scheduledOnce_ = true;
    timer_ = timers_.singleShot(delay_, save_);
  }
  // Once anything was scheduled (pending or saved long ago), saves now and drops a pending save.
  void flush() {
    if (!scheduledOnce_) return;
    timer_.cancel();
    save_();
  }

 private:
  platform::TimerService& timers_;
  std::chrono::milliseconds delay_;
  std::function<void()> save_;
  platform::TimerHandle timer_;
  bool scheduledOnce_ = false;
};

}  // namespace annotation_editor
