#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/workers/worker_pool.h"

namespace platform::workers {
namespace {

TEST(WorkerPool, FiveRequestsRunOnAtMostFourWorkersOneEach) {
  std::atomic<int> running{0}, peak{0};
  std::atomic<bool> release{false};
  WorkerPool pool({.minWorkers = 1, .maxWorkers = 4}, [&] {
    return WorkerOperationTable{{1, [&](const std::vector<WireValue>& args) -> WireValue {
                                   const int now = ++running;
                                   int seen = peak.load();
                                   while (now > seen && !peak.compare_exchange_weak(seen, now)) {
                                   }
                                   while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                                   --running;
                                   return std::get<std::int64_t>(args.at(0).value) * 2;
                                 }}};
  });
  pool.start();
  EXPECT_EQ(pool.workerCount(), 1);
  std::vector<QFuture<WireValue>> futures;
  for (std::int64_t i = 0; i < 5; ++i) futures.push_back(pool.execute(1, {i}));
  for (int spin = 0; spin < 2000 && running < 4; ++spin) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(running.load(), 4);  // the fifth waits in the pool
  EXPECT_EQ(pool.workerCount(), 4);
  release = true;
  for (std::int64_t i = 0; i < 5; ++i) EXPECT_EQ(std::get<std::int64_t>(futures[i].result().value), i * 2);
  EXPECT_EQ(peak.load(), 4);
}

TEST(WorkerPool, ErrorsReachTheCallerAndStopFailsLaterRequests) {
  WorkerPool pool({}, [] {
    return WorkerOperationTable{{1, [](const std::vector<WireValue>&) -> WireValue { throw std::runtime_error("boom"); }}};
  });
  auto failing = pool.execute(1, {});
  EXPECT_THROW(failing.waitForFinished(), std::runtime_error);
  auto unknown = pool.execute(7, {});
  EXPECT_THROW(unknown.waitForFinished(), WorkerStateError);
  pool.stop();
  pool.stop();
  auto late = pool.execute(1, {});
  EXPECT_THROW(late.waitForFinished(), WorkerStateError);
  EXPECT_EQ(WireValue(std::string("x")).typeName(), "String");
}

}  // namespace
}  // namespace platform::workers
