#pragma once
// Drives a coroutine to completion from a test, with a time-out (tests never hang).
#include <QCoroTask>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

#include "platform/testing/qt_test_env.h"

namespace platform::http::test {

template <typename T>
struct Outcome {
  std::optional<T> value;
  std::exception_ptr error;
  bool done = false;
};

template <typename T>
QCoro::Task<void> capture(QCoro::Task<T> task, std::shared_ptr<Outcome<T>> out) {
  try {
    out->value.emplace(co_await std::move(task));
  } catch (...) {
    out->error = std::current_exception();
  }
  out->done = true;
}

// Runs `task` on the event loop until it completes; rethrows its exception.
template <typename T>
T run(QCoro::Task<T> task, int timeoutMs = 10000) {
  auto out = std::make_shared<Outcome<T>>();
  capture(std::move(task), out);
  if (!platform::testing::waitUntil([&] { return out->done; }, timeoutMs)) {
    throw std::runtime_error("task did not complete in time");
  }
  if (out->error) std::rethrow_exception(out->error);
  return std::move(*out->value);
}

}  // namespace platform::http::test
