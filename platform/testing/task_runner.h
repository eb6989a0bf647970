#pragma once
// Drives a coroutine from plain test code: pumps the event loop while it waits, gives the value
// or rethrows the failure, and never hangs (QCoro::waitFor does not return when a task throws).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>

#include <qcoro/qcorotask.h>

namespace platform::testing {

template <class T>
struct Outcome {
  bool done = false;
  std::optional<T> value;
  std::exception_ptr error;
};
template <>
struct Outcome<void> {
  bool done = false;
  std::exception_ptr error;
};

// Awaits `task` and records how it ended in `out`.
template <class T>
QCoro::Task<void> capture(QCoro::Task<T> task, std::shared_ptr<Outcome<T>> out) {
  try {
    if constexpr (std::is_void_v<T>) {
      co_await task;
    } else {
      out->value.emplace(co_await task);
    }
  } catch (...) {
    out->error = std::current_exception();
  }
  out->done = true;
}

// Starts the task and returns its outcome holder; `done` turns true when it ends.
template <class T>
std::shared_ptr<Outcome<T>> start(QCoro::Task<T> task) {
  auto out = std::make_shared<Outcome<T>>();
  capture(std::move(task), out);
  return out;
}

// Runs the task to its end; throws std::runtime_error when it takes longer than `timeoutMs`.
template <class T>
T run(QCoro::Task<T> task, int timeoutMs = 10000) {
  auto out = start(std::move(task));
  QElapsedTimer timer;
  timer.start();
  while (!out->done) {
    if (timer.elapsed() > timeoutMs) throw std::runtime_error("task did not finish");
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  if (out->error) std::rethrow_exception(out->error);
  if constexpr (!std::is_void_v<T>) return std::move(*out->value);
}

}  // namespace platform::testing
