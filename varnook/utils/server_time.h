#pragma once
// The server's clock: the server's time at the last synchronisation plus half its round trip,
// advanced by a local monotonic stopwatch and renewed every 30 minutes. Features whose
// timestamps must agree with the server (analytics, page sessions, watermarks) read it instead
// of the device clock.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "ostrel_api/client/generated/swagger.h"
#include "platform/async/alive_guard.h"
#include "platform/async/clock.h"
#include "platform/async/timer_service.h"

namespace varnook {

class ServerTime {
 public:
  static constexpr std::chrono::seconds kResyncInterval{1800};

  // Sends nothing and arms no timer: the first consumer that finds no time calls syncTime().
  explicit ServerTime(ostrel_api::Swagger swagger, platform::Clock& clock = platform::SystemClock::instance(),
                      platform::TimerService& timers = platform::QtTimerService::instance());
  ~ServerTime();
  ServerTime(const ServerTime&) = delete;
  ServerTime& operator=(const ServerTime&) = delete;

  // Server epoch milliseconds now; none before the first successful synchronisation.
  std::optional<std::int64_t> millisecondsSinceEpoch() const;

  // Asks the server for its time. Concurrent callers share one request; completes when it
  // ends, successful or not, and never fails. Each call (re)arms the resync 1,800 s ahead.
  QCoro::Task<> syncTime();

  // Stops the stopwatch and the resync timer; nothing is sent afterwards.
  void dispose();

 private:
  struct Flight;
  QCoro::Task<> runSync(std::shared_ptr<Flight> flight);
  std::chrono::milliseconds elapsedSinceLastSync() const;

  ostrel_api::Swagger swagger_;
  platform::Clock& clock_;
  platform::TimerService& timers_;
  platform::TimerHandle resyncTimer_;
  std::chrono::milliseconds stopwatchStart_;
  std::optional<std::chrono::milliseconds> stoppedElapsed_;
  std::optional<std::int64_t> serverTimeAtLastSync_;
  std::shared_ptr<Flight> inFlight_;
  bool disposed_ = false;
  platform::AliveGuard alive_;
};

}  // namespace varnook
