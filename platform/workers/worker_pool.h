#pragma once
// Background workers with their own memory: each worker thread builds its own service (a table
// of numbered operations) and receives requests as copied messages of wire values; answers come
// back to the caller as futures completed from the worker. A pool grows from its minimum to its
// maximum number of workers as requests arrive and no worker is free; requests beyond the
// capacity wait in the pool.
#include <QFuture>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace platform::workers {

struct WireValue;
using WireMap = std::map<std::string, WireValue>;
using WireList = std::vector<WireValue>;

// A raw byte buffer handed over whole (as opposed to a list of bytes).
struct ByteBuffer {
  std::shared_ptr<const std::vector<std::uint8_t>> bytes;
};

struct WireValue {
  using Value = std::variant<std::monostate, bool, std::int64_t, double, std::string, std::vector<std::int64_t>,
                             std::vector<std::uint16_t>, std::vector<std::uint8_t>, ByteBuffer, std::shared_ptr<WireMap>,
                             std::shared_ptr<WireList>>;
  Value value;

  WireValue() = default;
  template <class T>
  WireValue(T v) : value(std::move(v)) {}
  // The kind of value, for error messages ("int", "String", "List<int>", "Uint8List", ...).
  std::string typeName() const;
};

// A request after the pool was stopped, or a worker state that cannot serve it.
class WorkerStateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct WorkerPoolSettings {
  int minWorkers = 1;
  int maxWorkers = 1;
  int maxParallelRequestsPerWorker = 1;  // one request at a time per worker thread
};

using WorkerOperation = std::function<WireValue(const std::vector<WireValue>& args)>;
using WorkerOperationTable = std::map<int, WorkerOperation>;

class WorkerPool {
 public:
  // `serviceFactory` runs on each worker thread when it starts.
  WorkerPool(WorkerPoolSettings settings, std::function<WorkerOperationTable()> serviceFactory);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Starts the minimum number of workers; nothing when started or stopped already.
  void start();
  // Runs the operation on a free worker (or queues it). The future fails with the operation's
  // error, with WorkerStateError for an unknown operation, or when the pool is stopped before
  // the request ran.
  QFuture<WireValue> execute(int operation, std::vector<WireValue> args);
  // Fails queued requests and lets the workers end after their current request, without
  // waiting for them. Idempotent.
  void stop();
  bool isStopped() const;
  int workerCount() const;

 private:
  struct Job;
  // Shared with the worker threads, which may outlive the pool by their last request.
  struct Shared {
    WorkerPoolSettings settings;
    std::function<WorkerOperationTable()> serviceFactory;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::shared_ptr<Job>> queue;
    int workers = 0;
    int idle = 0;
    bool started = false;
    bool stopped = false;
  };
  static void workerLoop(std::shared_ptr<Shared> shared);
  static void spawnLocked(const std::shared_ptr<Shared>& shared);

  std::shared_ptr<Shared> shared_;
};

}  // namespace platform::workers
