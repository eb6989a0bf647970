#include "platform/workers/worker_pool.h"

#include <QPromise>
#include <algorithm>

namespace platform::workers {

std::string WireValue::typeName() const {
  static const char* const names[] = {"Null", "bool", "int", "double", "String", "List<int>",
                                      "Uint16List", "List<int> of bytes", "ByteBuffer", "Map<String, dynamic>"};
  return names[value.index()];
}

struct WorkerPool::Job {
  int operation;
  std::vector<WireValue> args;
  QPromise<WireValue> promise;
};

WorkerPool::WorkerPool(WorkerPoolSettings settings, std::function<WorkerOperationTable()> serviceFactory)
    : settings_(settings), serviceFactory_(std::move(serviceFactory)) {
  settings_.minWorkers = std::max(1, settings_.minWorkers);
  settings_.maxWorkers = std::max(settings_.minWorkers, settings_.maxWorkers);
}

WorkerPool::~WorkerPool() { stop(); }

void WorkerPool::start() {
  std::lock_guard lock(mutex_);
  if (started_ || stopped_) return;
  started_ = true;
  while (static_cast<int>(threads_.size()) < settings_.minWorkers) spawnLocked();
}

void WorkerPool::spawnLocked() {
  threads_.emplace_back([this] { workerLoop(); });
}

QFuture<WireValue> WorkerPool::execute(int operation, std::vector<WireValue> args) {
  auto job = std::make_shared<Job>();
  job->operation = operation;
  job->args = std::move(args);
  job->promise.start();
  QFuture<WireValue> future = job->promise.future();
  std::lock_guard lock(mutex_);
  if (stopped_) {
    job->promise.setException(std::make_exception_ptr(WorkerStateError("Worker pool is stopped")));
    job->promise.finish();
    return future;
  }
  if (!started_) {
    started_ = true;
    while (static_cast<int>(threads_.size()) < settings_.minWorkers) spawnLocked();
  }
  queue_.push_back(job);
  // Waiting requests beyond the idle workers make the pool grow up to its maximum.
  if (static_cast<int>(queue_.size()) > idle_ && static_cast<int>(threads_.size()) < settings_.maxWorkers) {
    spawnLocked();
  }
  wake_.notify_one();
  return future;
}

void WorkerPool::workerLoop() {
  WorkerOperationTable table;
  std::exception_ptr startError;
  try {
    table = serviceFactory_();
  } catch (...) {
    startError = std::current_exception();
  }
  for (;;) {
    std::shared_ptr<Job> job;
    {
      std::unique_lock lock(mutex_);
      ++idle_;
      wake_.wait(lock, [this] { return stopped_ || !queue_.empty(); });
      --idle_;
      if (queue_.empty()) return;  // stopped
      job = queue_.front();
      queue_.pop_front();
    }
    try {
      if (startError) std::rethrow_exception(startError);
      const auto it = table.find(job->operation);
      if (it == table.end()) {
        throw WorkerStateError("Unknown worker operation: " + std::to_string(job->operation));
      }
      job->promise.addResult(it->second(job->args));
    } catch (...) {
      job->promise.setException(std::current_exception());
    }
    job->promise.finish();
  }
}

void WorkerPool::stop() {
  std::vector<std::thread> threads;
  std::deque<std::shared_ptr<Job>> dropped;
  {
    std::lock_guard lock(mutex_);
    if (stopped_) return;
    stopped_ = true;
    threads.swap(threads_);
    dropped.swap(queue_);
  }
  wake_.notify_all();
  for (auto& job : dropped) {
    job->promise.setException(std::make_exception_ptr(WorkerStateError("Worker pool is stopped")));
    job->promise.finish();
  }
  for (auto& t : threads) t.join();
}

bool WorkerPool::isStopped() const {
  std::lock_guard lock(mutex_);
  return stopped_;
}

int WorkerPool::workerCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(threads_.size());
}

}  // namespace platform::workers
