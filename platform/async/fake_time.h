#pragma once
// Manual time for tests. Time moves only through advance(); advancing fires the due timers in
// time order (ties in the order they were scheduled), moving the clock to each timer's time
// before it fires, including timers scheduled by callbacks during the advance, and resumes
// coroutines waiting in TimerService::delay().
//
//   platform::FakeClock clock;
//   platform::FakeTimerService timers(clock);
//   Repository repository(clock, timers);
//   timers.advance(std::chrono::seconds(30));
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/async/clock.h"
#include "platform/async/timer_service.h"

namespace platform {

class FakeTimerService;

class FakeClock final : public Clock {
 public:
  // 2023-11-14T22:13:20Z: a fixed, recognisable start.
  static constexpr std::int64_t kDefaultStartEpochMs = 1'700'000'000'000;

  explicit FakeClock(std::int64_t startEpochMs = kDefaultStartEpochMs) : wallMs_(startEpochMs) {}
  FakeClock(const FakeClock&) = delete;
  FakeClock& operator=(const FakeClock&) = delete;

  std::int64_t nowEpochMs() const override { return wallMs_; }
  std::chrono::milliseconds monotonic() const override { return monotonic_; }

  // Moves both readings forward, firing the due timers of the attached FakeTimerService.
  void advance(std::chrono::milliseconds duration);
  // Sets the wall clock only (a clock jump); the monotonic reading and timers are unaffected.
  void setNowEpochMs(std::int64_t epochMs) { wallMs_ = epochMs; }

 private:
  friend class FakeTimerService;
  void moveTo(std::chrono::milliseconds monotonic);

  std::int64_t wallMs_;
  std::chrono::milliseconds monotonic_{0};
  FakeTimerService* timers_ = nullptr;
};

class FakeTimerService final : public TimerService {
 public:
  // Attaches to the clock, which must outlive the service: clock.advance() and advance() fire
  // this service's timers.
  explicit FakeTimerService(FakeClock& clock);
  ~FakeTimerService() override;
  FakeTimerService(const FakeTimerService&) = delete;
  FakeTimerService& operator=(const FakeTimerService&) = delete;

  TimerHandle singleShot(std::chrono::milliseconds delay, std::function<void()> callback) override;
  TimerHandle periodic(std::chrono::milliseconds interval, std::function<void()> callback) override;

  void advance(std::chrono::milliseconds duration) { clock_.advance(duration); }
  // Fires what is due now (zero-delay timers) without moving time.
  void flush() { clock_.advance(std::chrono::milliseconds(0)); }
  // The number of timers still scheduled.
  std::size_t pendingCount() const;
  // The monotonic time of the next timer, if any.
  std::optional<std::chrono::milliseconds> nextDue() const;

 private:
  friend class FakeClock;
  struct Timer;
  TimerHandle schedule(std::chrono::milliseconds delay, std::chrono::milliseconds interval,
                       bool periodic, std::function<void()> callback);
  // Fires the earliest timer due at or before `until`; false when none is.
  bool fireNext(std::chrono::milliseconds until);

  FakeClock& clock_;
  std::vector<std::shared_ptr<Timer>> timers_;
  std::uint64_t nextSeq_ = 0;
};

}  // namespace platform
