#pragma once
// Starting a coroutine nobody awaits. The task runs on the UI thread; any exception it throws
// is reported through telemetry and stops there, so nothing crosses the event loop.
//
//   platform::runDetached([this, alive = aliveToken()]() -> QCoro::Task<> { ... });
#include <qcoro/qcorotask.h>

#include <exception>
#include <type_traits>
#include <utility>

namespace platform {

namespace detail {
void reportDetachedError(std::exception_ptr error) noexcept;

template <typename T>
QCoro::Task<> guardTask(QCoro::Task<T> task) {
  try {
    co_await std::move(task);
  } catch (...) {
    reportDetachedError(std::current_exception());
  }
}

// The factory lives in this frame, so a lambda's captures outlive the coroutine it starts.
template <typename F>
QCoro::Task<> guardFactory(F factory) {
  try {
    co_await factory();
  } catch (...) {
    reportDetachedError(std::current_exception());
  }
}
}  // namespace detail

// Lets an already started task finish on its own.
template <typename T>
void runDetached(QCoro::Task<T> task) {
  detail::guardTask(std::move(task));
}

// Starts `factory()` (a callable returning a QCoro::Task) and lets it finish on its own. Prefer
// this form for lambdas with captures: the lambda is kept alive until its coroutine ends.
template <typename F>
  requires std::is_invocable_v<F&>
void runDetached(F factory) {
  detail::guardFactory(std::move(factory));
}

}  // namespace platform
