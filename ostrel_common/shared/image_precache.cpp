#include "ostrel_common/shared/image_precache.h"

#include <chrono>

#include "ostrel_telemetry/telemetry.h"

namespace ostrel_common {

QCoro::Task<QImage> precacheAndReturnImage(std::function<QCoro::Task<QImage>()> load, std::string provider,
                                           platform::TimerService& timers) {
  for (int retriesLeft = 3;; --retriesLeft) {
    std::exception_ptr failure;
    try {
      auto attempt = load();
      QImage image = co_await std::move(attempt);
      co_return image;
    } catch (...) {
      failure = std::current_exception();
    }
    if (retriesLeft == 0) {
      ostrel_telemetry::debugPrintException(failure);
      std::rethrow_exception(failure);
    }
    ostrel_telemetry::debugPrint("Failed to precache and return " + provider + ". Retrying in 0:00:00.100000.");
    auto pause = timers.delay(std::chrono::milliseconds(100));
    co_await std::move(pause);
  }
}

}  // namespace ostrel_common
