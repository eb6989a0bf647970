// Batched chunk prefetch: neighbouring chunks are read with one request together with the
// message indexes that trail the run, and each chunk is delivered as soon as it is decoded.
#include <algorithm>

#include "mcap_visualizer/src/mcap/file_provider/cache/mcap_warmable_source.h"
#include "mcap_visualizer/src/mcap/indexed_reader.h"
#include "mcap_visualizer/src/utils/log.h"
#include "ostrel_telemetry/telemetry.h"

namespace mcap_visualizer {

namespace {

// Awaits a task and records its failure instead of raising it, so that a batch can await
// everything and then report the first failure that occurred.
QCoro::Task<void> settle(QCoro::Task<void> task, std::shared_ptr<std::vector<std::exception_ptr>> failures) {
  try {
    co_await task;
  } catch (...) {
    failures->push_back(std::current_exception());
  }
}

QCoro::Task<void> awaitAll(std::vector<QCoro::Task<void>> tasks) {
  auto failures = std::make_shared<std::vector<std::exception_ptr>>();
  std::vector<QCoro::Task<void>> settled;
  settled.reserve(tasks.size());
  for (auto& task : tasks) settled.push_back(settle(std::move(task), failures));
  for (auto& task : settled) co_await task;
  if (!failures->empty()) std::rethrow_exception(failures->front());
}

std::int64_t chunkEnd(const ChunkIndex& c) { return wrapAdd(c.chunkStartOffset, c.chunkLength); }

}  // namespace

void McapIndexedReader::safeInvokeOnChunk(const OnChunk& onChunk, std::int64_t offset,
                                          const std::vector<Message>& messages) {
  if (!onChunk) return;
  try {
    onChunk(offset, messages);
  } catch (...) {
    log("[IndexedReader] onChunk callback threw for offset " + std::to_string(offset) + ": " +
        ostrel_telemetry::exceptionText(std::current_exception()) + "\n" + ostrel_telemetry::currentStackTrace());
  }
}

QCoro::Task<void> McapIndexedReader::streamFromInFlight_(std::int64_t offset,
                                                         SharedResult<DecodedChunkPtr> pending,
                                                         OnChunk onChunk) {
  auto self = keepAlive();
  DecodedChunkPtr decoded = co_await pending.wait();
  safeInvokeOnChunk(onChunk, offset, decoded->messages);
}

QCoro::Task<void> McapIndexedReader::prefetchChunks(std::vector<ChunkIndex> chunks, OnChunk onChunk) {
  auto self = keepAlive();
  if (chunks.empty()) co_return;
  summary();

  std::vector<QCoro::Task<void>> tasks;
  std::vector<ChunkIndex> toFetch;
  std::set<std::int64_t> fetchOffsets;
  for (const ChunkIndex& chunk : chunks) {
    const std::int64_t offset = chunk.chunkStartOffset;
    if (DecodedChunkPtr hit = cachedChunk_(offset)) {
      safeInvokeOnChunk(onChunk, offset, hit->messages);
    } else if (auto it = inFlight_.find(offset); it != inFlight_.end()) {
      tasks.push_back(streamFromInFlight_(offset, it->second, onChunk));
    } else if (fetchOffsets.insert(offset).second) {
      toFetch.push_back(chunk);
    }
  }
  if (toFetch.empty()) {
    co_await awaitAll(std::move(tasks));
    co_return;
  }

  std::map<std::int64_t, SharedResult<DecodedChunkPtr>> completers;
  for (const ChunkIndex& chunk : toFetch) {
    SharedResult<DecodedChunkPtr> completer;
    completers.emplace(chunk.chunkStartOffset, completer);
    inFlight_.emplace(chunk.chunkStartOffset, completer);
  }

  // Chunks held whole by the source's warm cache are read alone and exactly, so that the read
  // is served from that cache.
  std::vector<ChunkIndex> warm;
  std::set<std::int64_t> warmOffsets;
  if (McapWarmableSource* source = provider_->warmableSource()) {
    std::string probeFailure;
    bool probeFailed = false;
    try {
      const bool usable = co_await source->ensureWarmCache();
      if (usable) {
        for (const ChunkIndex& chunk : toFetch) {
          if (chunk.chunkStartOffset >= kSecondaryOffsetTag) continue;
          const bool cached = co_await source->isRangeCached(chunk.chunkStartOffset, chunkEnd(chunk));
          if (cached) {
            warm.push_back(chunk);
            warmOffsets.insert(chunk.chunkStartOffset);
          }
        }
      }
    } catch (...) {
      probeFailed = true;
      probeFailure = ostrel_telemetry::exceptionText(std::current_exception());
    }
    if (probeFailed) {
      log("[IndexedReader] warm-cache probe failed, treating batch as uncached: " + probeFailure +
          "\n" + ostrel_telemetry::currentStackTrace());
      warm.clear();
      warmOffsets.clear();
    }
  }

  std::vector<std::pair<std::vector<ChunkIndex>, bool>> runs;  // (chunks, includeMessageIndexes)
  for (const ChunkIndex& chunk : warm) runs.push_back({{chunk}, false});
  std::vector<ChunkIndex> current;
  for (const ChunkIndex& chunk : toFetch) {
    if (warmOffsets.count(chunk.chunkStartOffset)) continue;
    if (!current.empty()) {
      const std::int64_t end = chunkEnd(current.back());
      const std::int64_t gap = wrapSub(chunk.chunkStartOffset, end);
      const bool warmInGap = std::any_of(warm.begin(), warm.end(), [&](const ChunkIndex& w) {
        return w.chunkStartOffset >= end && w.chunkStartOffset < chunk.chunkStartOffset;
      });
      const bool fits = wrapSub(chunkEnd(chunk), current.front().chunkStartOffset) <= kRunMaxBytes;
      if (gap >= 0 && gap <= kRunMaxGap && !warmInGap && fits) {
        current.push_back(chunk);
        continue;
      }
      runs.push_back({std::move(current), true});
      current.clear();
    }
    current.push_back(chunk);
  }
  if (!current.empty()) runs.push_back({std::move(current), true});

  for (auto& [run, includeIndexes] : runs) {
    std::map<std::int64_t, SharedResult<DecodedChunkPtr>> runCompleters;
    for (const ChunkIndex& chunk : run) {
      runCompleters.emplace(chunk.chunkStartOffset, completers.at(chunk.chunkStartOffset));
    }
    tasks.push_back(fetchAndDecodeRun_(std::move(run), std::move(runCompleters), includeIndexes, onChunk));
  }
  co_await awaitAll(std::move(tasks));
}

QCoro::Task<void> McapIndexedReader::fetchAndDecodeRun_(
    std::vector<ChunkIndex> run, std::map<std::int64_t, SharedResult<DecodedChunkPtr>> completers,
    bool includeMessageIndexes, OnChunk onChunk) {
  auto self = keepAlive();
  const std::int64_t start = run.front().chunkStartOffset;
  std::int64_t end = chunkEnd(run.back());
  const ChunkIndex& last = run.back();
  if (includeMessageIndexes && !last.messageIndexOffsets.empty() && last.messageIndexLength > 0) {
    std::int64_t first = last.messageIndexOffsets.begin()->second;
    for (const auto& [id, offset] : last.messageIndexOffsets) first = std::min(first, offset);
    if (first == end) end = wrapAdd(end, std::min(last.messageIndexLength, kRunIndexExtension));
  }
  if (auto fileEnd = fileEndFor_(start)) end = std::min(end, *fileEnd);

  std::optional<Bytes> bytes;
  std::exception_ptr readFailure;
  try {
    bytes = co_await readBytes_(start, end);
  } catch (...) {
    readFailure = std::current_exception();
  }
  if (readFailure) {
    for (const ChunkIndex& chunk : run) {
      auto& completer = completers.at(chunk.chunkStartOffset);
      removeInFlight(chunk.chunkStartOffset, completer);
      completer.fail(readFailure);
    }
    std::rethrow_exception(readFailure);
  }

  std::exception_ptr firstFailure;
  for (const ChunkIndex& chunk : run) {
    const std::int64_t o = chunk.chunkStartOffset;
    auto& completer = completers.at(o);
    std::exception_ptr failure;
    try {
      const std::int64_t from = wrapSub(o, start);
      if (from < 0) throw RangeError("Chunk at " + std::to_string(o) + " starts before its run");
      Bytes view = bytes->slice(static_cast<std::size_t>(from),
                                static_cast<std::size_t>(wrapAdd(from, chunk.chunkLength)));
      DecodedChunkPtr decoded = co_await decode_(chunk, std::move(view), bytes, start);
      admitToCache_(o, decoded);
      completer.complete(decoded);
      safeInvokeOnChunk(onChunk, o, decoded->messages);
    } catch (...) {
      failure = std::current_exception();
    }
    if (failure) {
      completer.fail(failure);
      if (!firstFailure) firstFailure = failure;
    }
    removeInFlight(o, completer);
  }
  if (firstFailure) std::rethrow_exception(firstFailure);
}

}  // namespace mcap_visualizer
