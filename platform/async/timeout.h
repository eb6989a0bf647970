#pragma once
// Waiting for a task at most a given time, on an injectable TimerService.
//
//   auto done = co_await platform::withTimeout(timers, repository.submitAll(), 5s);
//   if (!done) { /* gave up waiting; the task goes on by itself */ }
//
// On time-out the task is not cancelled: it runs to its end and its result or exception is
// dropped. An exception thrown before the limit reaches the caller.
#include <qcoro/qcorotask.h>

#include <chrono>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

#include "platform/async/timer_service.h"

namespace platform {

namespace detail {

template <typename T>
struct TimeoutState {
  bool settled = false;
  std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
  std::exception_ptr error;
  std::coroutine_handle<> waiter;
  TimerHandle timer;

  void settle() {
    if (settled) return;
    settled = true;
    timer.cancel();
    if (auto w = std::exchange(waiter, nullptr)) w.resume();
  }
};

template <typename T>
QCoro::Task<> runForTimeout(std::shared_ptr<TimeoutState<T>> state, QCoro::Task<T> task) {
  try {
    if constexpr (std::is_void_v<T>) {
      co_await std::move(task);
      if (!state->settled) state->value = true;
    } else {
      auto result = co_await std::move(task);
      if (!state->settled) state->value = std::move(result);
    }
  } catch (...) {
    if (!state->settled) state->error = std::current_exception();
  }
  state->settle();
}

// Owns nothing (GCC 12 mishandles co_awaited temporaries with non-trivial destructors); the
// awaiting frame keeps the state alive.
template <typename T>
struct TimeoutAwaiter {
  TimeoutState<T>* state;
  bool await_ready() const noexcept { return state->settled; }
  void await_suspend(std::coroutine_handle<> h) noexcept { state->waiter = h; }
  void await_resume() const noexcept {}
};

}  // namespace detail

// The task's value, or none when `limit` passed first.
template <typename T>
  requires(!std::is_void_v<T>)
QCoro::Task<std::optional<T>> withTimeout(TimerService& timers, QCoro::Task<T> task,
                                          std::chrono::milliseconds limit) {
  auto state = std::make_shared<detail::TimeoutState<T>>();
  state->timer = timers.singleShot(limit, [weak = std::weak_ptr(state)] {
    if (auto s = weak.lock()) s->settle();
  });
  detail::runForTimeout(state, std::move(task));
  co_await detail::TimeoutAwaiter<T>{state.get()};
  if (state->error) std::rethrow_exception(state->error);
  co_return std::move(state->value);
}

// Whether the task finished within `limit`.
inline QCoro::Task<bool> withTimeout(TimerService& timers, QCoro::Task<> task, std::chrono::milliseconds limit) {
  auto state = std::make_shared<detail::TimeoutState<void>>();
  state->timer = timers.singleShot(limit, [weak = std::weak_ptr(state)] {
    if (auto s = weak.lock()) s->settle();
  });
  detail::runForTimeout(state, std::move(task));
  co_await detail::TimeoutAwaiter<void>{state.get()};
  if (state->error) std::rethrow_exception(state->error);
  co_return state->value;
}

}  // namespace platform
