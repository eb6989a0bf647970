#include "varnook/utils/server_time.h"

#include <coroutine>
#include <exception>
#include <utility>
#include <vector>

#include "ostrel_common/utils/production_print.h"
#include "ostrel_telemetry/telemetry.h"
#include "platform/async/detached.h"

namespace varnook {

// One synchronisation that later callers wait for.
struct ServerTime::Flight {
  bool done = false;
  std::vector<std::coroutine_handle<>> waiters;

  void complete() {
    done = true;
    for (auto waiter : std::exchange(waiters, {})) waiter.resume();
  }
};

namespace {
// Holds a raw pointer only: the awaiting frame keeps the flight alive.
struct FlightAwaiter {
  std::vector<std::coroutine_handle<>>* waiters;
  bool done;
  bool await_ready() const noexcept { return done; }
  void await_suspend(std::coroutine_handle<> h) noexcept { waiters->push_back(h); }
  void await_resume() const noexcept {}
};
}  // namespace

ServerTime::ServerTime(ostrel_api::Swagger swagger, platform::Clock& clock, platform::TimerService& timers)
    : swagger_(std::move(swagger)), clock_(clock), timers_(timers), stopwatchStart_(clock.monotonic()) {}

ServerTime::~ServerTime() { dispose(); }

std::chrono::milliseconds ServerTime::elapsedSinceLastSync() const {
  if (stoppedElapsed_) return *stoppedElapsed_;
  return clock_.monotonic() - stopwatchStart_;
}

std::optional<std::int64_t> ServerTime::millisecondsSinceEpoch() const {
  if (!serverTimeAtLastSync_) return std::nullopt;
  return *serverTimeAtLastSync_ + elapsedSinceLastSync().count();
}

void ServerTime::dispose() {
  if (disposed_) return;
  disposed_ = true;
  stoppedElapsed_ = elapsedSinceLastSync();
  resyncTimer_.cancel();
}

QCoro::Task<> ServerTime::syncTime() {
  if (inFlight_) {
    auto flight = inFlight_;
    co_await FlightAwaiter{&flight->waiters, flight->done};
    co_return;
  }
  auto flight = std::make_shared<Flight>();
  inFlight_ = flight;
  co_await runSync(flight);
}

QCoro::Task<> ServerTime::runSync(std::shared_ptr<Flight> flight) {
  const auto alive = alive_.token();
  // Armed before the request: the next synchronisation comes 1,800 s after this one began,
  // whatever its outcome.
  if (!disposed_) {
    resyncTimer_ = timers_.singleShot(kResyncInterval, [this] { platform::runDetached(syncTime()); });
  }
  try {
    const auto sent = clock_.monotonic();
    const auto response = co_await swagger_.timeSyncGet();
    if (!alive) {
      flight->complete();
      co_return;
    }
    if (!response.isSuccessful()) {
      ostrel_common::productionPrint("Time sync failed");
    } else {
      const auto roundTrip = (clock_.monotonic() - sent).count();
      if (!response.body || !response.body->server_unix_ms) {
        throw std::runtime_error("Time sync answer without \"server_unix_ms\"");
      }
      serverTimeAtLastSync_ = *response.body->server_unix_ms + roundTrip / 2;
      stopwatchStart_ = clock_.monotonic();
      if (stoppedElapsed_) stoppedElapsed_ = std::chrono::milliseconds(0);
    }
  } catch (const std::exception& error) {
    ostrel_telemetry::debugPrintException(error);
  } catch (...) {
    ostrel_telemetry::debugPrintException(std::current_exception());
  }
  if (alive && inFlight_ == flight) inFlight_.reset();
  flight->complete();
}

}  // namespace varnook
