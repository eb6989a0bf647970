// Fuzz target: open any bytes as an MCAP recording, then load every chunk it lists, one by one,
// as frames, and as one prefetch batch.
#include <QCoreApplication>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>

#include "mcap_visualizer/src/mcap/file_provider/memory_file_provider.h"
#include "mcap_visualizer/src/mcap/indexed_reader.h"
#include "ostrel_telemetry/telemetry.h"

namespace {

using namespace mcap_visualizer;

template <class T>
QCoro::Task<void> swallow(QCoro::Task<T> task, bool* done) {
  try {
    co_await task;
  } catch (const std::exception&) {
  }
  *done = true;
}

// The memory source never suspends, so every task here ends before it returns.
template <class T>
void drive(QCoro::Task<T> task) {
  bool done = false;
  swallow(std::move(task), &done);
  while (!done) QCoreApplication::processEvents();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static int argc = 1;
  static char name[] = "fuzz";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  static const bool quiet = [] {
    ostrel_telemetry::setDebugPrintSink([](std::string_view) {});
    return true;
  }();
  (void)quiet;

  auto provider = std::make_shared<MemoryFileProvider>(Bytes::borrowed({data, size}));
  auto reader = std::make_shared<McapIndexedReader>(provider);
  drive(reader->initialize());
  if (!reader->isInitialized()) return 0;

  std::set<std::uint16_t> ids;
  for (const auto& [id, channel] : reader->summary().channels) ids.insert(id);
  std::vector<ChunkIndex> chunks = reader->summary().chunkIndexes;
  if (chunks.size() > 64) chunks.resize(64);
  for (const ChunkIndex& chunk : chunks) {
    drive(reader->loadDecodedChunk_(chunk));
    drive(reader->loadChunkFrames(chunk, ids));
  }
  auto fresh = std::make_shared<McapIndexedReader>(provider);
  drive(fresh->initialize());
  if (fresh->isInitialized()) drive(fresh->prefetchChunks(chunks, {}));
  drive(reader->loadFirstMessagesForChannels(ids, {}));
  return 0;
}
