#pragma once
// The shared coroutine runner of the tests, under this package's test namespace.
#include "platform/testing/task_runner.h"

namespace mcap_visualizer::testing {

using platform::testing::Outcome;
using platform::testing::start;

template <class T>
T run(QCoro::Task<T> task, int timeoutMs = 5000) {
  return platform::testing::run(std::move(task), timeoutMs);
}

}  // namespace mcap_visualizer::testing
