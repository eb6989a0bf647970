#pragma once
// Measures how long the user actively works on a figure: the time between ticks counts, but a
// gap longer than five seconds counts as five seconds.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace annotation_editor {

class ActiveDurationTracker {
 public:
  using Clock = std::function<std::int64_t()>;  // milliseconds
  static constexpr std::int64_t maxGapMs = 5000;

  // Without a clock the tracker reads its own stopwatch, started now.
  explicit ActiveDurationTracker(Clock clock = defaultClock()) : clock_(std::move(clock)) {}

  void start();
  void tick();
  // One last tick; answers the total in milliseconds.
  std::int64_t stop();

  std::int64_t totalMs() const { return totalMs_; }
  bool isRunning() const { return isRunning_; }

 private:
  static Clock defaultClock();

  Clock clock_;
  std::int64_t totalMs_ = 0;
  std::optional<std::int64_t> lastTickMs_;
  bool isRunning_ = false;
};

}  // namespace annotation_editor
