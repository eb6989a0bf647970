#include "platform/workers/worker_pool.h"

#include <QPromise>
#include <algorithm>

namespace platform::workers {

std::string WireValue::typeName() const {
  static const char* const names[] = {"Null", "bool", "int", "double", "String", "List<int>",
                                      "Uint16List", "List<int> of bytes", "ByteBuffer", "Map<String, dynamic>", "List<dynamic>"};
  return names[value.index()];
}

struct WorkerPool::Job {
  int operation;
  std::vector<WireValue> args;
  QPromise<WireValue> promise;
};

WorkerPool::WorkerPool(WorkerPoolSettings settings, std::function<WorkerOperationTable()> serviceFactory)
    : shared_(std::make_shared<Shared>()) {
  settings.minWorkers = std::max(1, settings.minWorkers);
  settings.maxWorkers = std::max(settings.minWorkers, settings.maxWorkers);
  shared_->settings = settings;
  shared_->serviceFactory = std::move(serviceFactory);
}

WorkerPool::~WorkerPool() { stop(); }

void WorkerPool::start() {
  std::lock_guard lock(shared_->mutex);
  if (shared_->started || shared_->stopped) return;
  shared_->started = true;
  while (shared_->workers < shared_->settings.minWorkers) spawnLocked(shared_);
}

void WorkerPool::spawnLocked(const std::shared_ptr<Shared>& shared) {
  ++shared->workers;
  std::thread([shared] { workerLoop(shared); }).detach();
}

QFuture<WireValue> WorkerPool::execute(int operation, std::vector<WireValue> args) {
  auto job = std::make_shared<Job>();
  job->operation = operation;
  job->args = std::move(args);
  job->promise.start();
  QFuture<WireValue> future = job->promise.future();
  std::lock_guard lock(shared_->mutex);
  if (shared_->stopped) {
    job->promise.setException(std::make_exception_ptr(WorkerStateError("Worker pool is stopped")));
    job->promise.finish();
    return future;
  }
  if (!shared_->started) {
    shared_->started = true;
    while (shared_->workers < shared_->settings.minWorkers) spawnLocked(shared_);
  }
  shared_->queue.push_back(job);
  // Waiting requests beyond the idle workers make the pool grow up to its maximum.
  if (static_cast<int>(shared_->queue.size()) > shared_->idle && shared_->workers < shared_->settings.maxWorkers) {
    spawnLocked(shared_);
  }
  shared_->wake.notify_one();
  return future;
}

void WorkerPool::workerLoop(std::shared_ptr<Shared> shared) {
  WorkerOperationTable table;
  std::exception_ptr startError;
  try {
    table = shared->serviceFactory();
  } catch (...) {
    startError = std::current_exception();
  }
  for (;;) {
    std::shared_ptr<Job> job;
    {
      std::unique_lock lock(shared->mutex);
      ++shared->idle;
      shared->wake.wait(lock, [&shared] { return shared->stopped || !shared->queue.empty(); });
      --shared->idle;
      if (shared->stopped) {
        --shared->workers;
        return;
      }
      job = shared->queue.front();
      shared->queue.pop_front();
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
  std::deque<std::shared_ptr<Job>> dropped;
  {
    std::lock_guard lock(shared_->mutex);
    if (shared_->stopped) return;
    shared_->stopped = true;
    dropped.swap(shared_->queue);
  }
  shared_->wake.notify_all();
  for (auto& job : dropped) {
    job->promise.setException(std::make_exception_ptr(WorkerStateError("Worker pool is stopped")));
    job->promise.finish();
  }
}

bool WorkerPool::isStopped() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->stopped;
}

int WorkerPool::workerCount() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->workers;
}

}  // namespace platform::workers
