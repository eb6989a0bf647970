#pragma once
// The application-wide queue for images from the network: requests for one address that is
// still waiting share one load, and at most ten loads run at once; each finished load starts the
// oldest waiting one. And a debouncer that runs only the last of several quick calls.
#include <QCoroTask>
#include <QImage>
#include <QString>
#include <chrono>
#include <functional>
#include <list>
#include <memory>
#include <set>
#include <stdexcept>

#include "platform/async/alive_guard.h"
#include "platform/async/shared_future.h"
#include "platform/async/timer_service.h"

namespace platform::http {
class HttpClient;
}

namespace varnook::common {

// A waiting load was cancelled; its callers get this instead of an image.
class ImageLoadCancelled : public std::runtime_error {
 public:
  ImageLoadCancelled() : std::runtime_error("Image load cancelled") {}
};

// The answer could not be fetched or decoded.
class ImageLoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class NetworkImageLoader {
 public:
  static constexpr std::size_t kMaxConcurrentLoads = 10;

  explicit NetworkImageLoader(std::shared_ptr<platform::http::HttpClient> http);
  ~NetworkImageLoader();

  // Throws ImageLoadError (or ImageLoadCancelled after cancelLoad).
  QCoro::Task<QImage> loadImage(QString address);
  // Drops a waiting load; a running one goes on.
  void cancelLoad(const QString& address);

  std::size_t inFlightCount() const { return inFlight_.size(); }
  std::size_t pendingCount() const { return pending_.size(); }

 private:
  struct Pending {
    QString address;
    platform::SharedFuture<QImage> result;
  };
  void start(Pending pending);
  QCoro::Task<> run(QString address, platform::SharedFuture<QImage> result);

  std::shared_ptr<platform::http::HttpClient> http_;
  std::list<Pending> pending_;  // oldest first
  // A multiset: the same address may be loading twice (a request made while it was in flight).
  std::multiset<QString> inFlight_;
  platform::AliveGuard alive_;
};

class Debouncer {
 public:
  Debouncer(std::chrono::milliseconds delay, platform::TimerService& timers) : delay_(delay), timers_(timers) {}
  // Replaces any waiting action; `action` runs one delay after the last call.
  void call(std::function<void()> action);
  void cancel() { timer_.cancel(); }

 private:
  std::chrono::milliseconds delay_;
  platform::TimerService& timers_;
  platform::TimerHandle timer_;
};

}  // namespace varnook::common
