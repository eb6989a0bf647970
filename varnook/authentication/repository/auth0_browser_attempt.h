#pragma once
// A cancellable browser step bound to an is-current check: once cancelled, or once the check
// turns false, its body is not run.
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <stdexcept>

#include "platform/async/shared_future.h"

namespace varnook {

// The transport error of a step that is no longer current.
class BrowserAttemptTransportException : public std::runtime_error {
 public:
  BrowserAttemptTransportException()
      : std::runtime_error("Unable to complete sign-in transport. Please try again.") {}
};

class Auth0BrowserAttempt {
 public:
  explicit Auth0BrowserAttempt(std::function<bool()> isCurrentCheck) : isCurrentCheck_(std::move(isCurrentCheck)) {}

  bool isCurrent() const { return !cancelled_ && (!isCurrentCheck_ || isCurrentCheck_()); }
  // Completes at once; later calls share the first preparation.
  QCoro::Task<> prepare() {
    if (!preparation_) {
      auto ready = platform::SharedFuture<void>::pending();
      ready.complete();
      preparation_ = ready;
    }
    auto preparation = *preparation_;
    co_await preparation.get();
  }
  // Runs the body while the step is current; fails with the transport error otherwise.
  template <typename T>
  QCoro::Task<T> run(std::function<QCoro::Task<T>()> body) {
    auto preparation = prepare();
    co_await std::move(preparation);
    if (!isCurrent()) throw BrowserAttemptTransportException();
    auto work = body();
    co_return co_await std::move(work);
  }
  void cancel() { cancelled_ = true; }

 private:
  std::function<bool()> isCurrentCheck_;
  bool cancelled_ = false;
  std::optional<platform::SharedFuture<void>> preparation_;
};

}  // namespace varnook
