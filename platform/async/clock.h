#pragma once
// Time as the app reads it. Code that depends on the time of day or measures durations takes a
// Clock so tests can drive time with FakeClock.
#include <QDateTime>

#include <chrono>
#include <cstdint>

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;
  // Wall-clock time in milliseconds since the Unix epoch (UTC).
  virtual std::int64_t nowEpochMs() const = 0;
  // A monotonic reading for measuring durations; its origin is arbitrary.
  virtual std::chrono::milliseconds monotonic() const = 0;

  std::chrono::system_clock::time_point now() const {
    return std::chrono::system_clock::time_point(std::chrono::milliseconds(nowEpochMs()));
  }
  QDateTime nowUtc() const { return QDateTime::fromMSecsSinceEpoch(nowEpochMs(), Qt::UTC); }
};

// The real clock: QDateTime for the wall clock, QElapsedTimer's steady clock for durations.
class SystemClock final : public Clock {
 public:
  std::int64_t nowEpochMs() const override;
  std::chrono::milliseconds monotonic() const override;

  // One shared instance for code that does not need its own.
  static SystemClock& instance();
};

}  // namespace platform
