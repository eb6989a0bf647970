#pragma once
// Runs a coroutine to its end from plain test code, pumping the event loop while it waits,
// and gives its value or rethrows its failure.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <exception>
#include <optional>
#include <stdexcept>

#include <qcoro/qcorotask.h>

namespace mcap_visualizer::testing {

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

template <class T>
QCoro::Task<void> captureOutcome(QCoro::Task<T> task, std::shared_ptr<Outcome<T>> out) {
  try {
    if constexpr (std::is_void_v<T>) {
      co_await task;
    } else {
      out->value = co_await task;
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
  captureOutcome(std::move(task), out);
  return out;
}

template <class T>
T run(QCoro::Task<T> task, int timeoutMs = 5000) {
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

}  // namespace mcap_visualizer::testing
