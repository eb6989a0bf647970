// Decoded-chunk cache and the chunk queries built on it.
#include <algorithm>

#include "mcap_visualizer/src/mcap/indexed_reader.h"

namespace mcap_visualizer {

std::int64_t McapIndexedReader::estimateChunkBytes_(const DecodedChunk& chunk) {
  return 64 + chunk.payloadBytes + 160 * static_cast<std::int64_t>(chunk.messages.size());
}

void McapIndexedReader::admitToCache_(std::int64_t offset, DecodedChunkPtr chunk) {
  if (auto it = cache_.find(offset); it != cache_.end()) {
    cacheTotal_ -= it->second.size;
    cacheOrder_.erase(it->second.order);
    cache_.erase(it);
  }
  const std::int64_t size = estimateChunkBytes_(*chunk);
  // First admitted, first evicted; a hit does not refresh an entry.
  while (cacheTotal_ + size > kCacheLimitBytes && !cacheOrder_.empty()) {
    auto oldest = cache_.find(cacheOrder_.front());
    cacheTotal_ -= oldest->second.size;
    cache_.erase(oldest);
    cacheOrder_.pop_front();
  }
  cacheOrder_.push_back(offset);
  cache_.emplace(offset, CacheEntry{std::move(chunk), size, std::prev(cacheOrder_.end())});
  cacheTotal_ += size;
}

DecodedChunkPtr McapIndexedReader::cachedChunk_(std::int64_t offset) const {
  auto it = cache_.find(offset);
  return it == cache_.end() ? nullptr : it->second.chunk;
}

std::vector<std::int64_t> McapIndexedReader::cacheOffsetsInAdmissionOrder_() const {
  return {cacheOrder_.begin(), cacheOrder_.end()};
}

void McapIndexedReader::removeInFlight(std::int64_t offset,
                                       const SharedResult<DecodedChunkPtr>& pending) {
  auto it = inFlight_.find(offset);
  if (it != inFlight_.end() && it->second.sameAs(pending)) inFlight_.erase(it);
}

QCoro::Task<DecodedChunkPtr> McapIndexedReader::loadDecodedChunk_(ChunkIndex chunk) {
  auto self = keepAlive();
  summary();  // chunk access needs a completed initialize
  const std::int64_t offset = chunk.chunkStartOffset;
  if (DecodedChunkPtr hit = cachedChunk_(offset)) co_return hit;
  if (auto it = inFlight_.find(offset); it != inFlight_.end()) {
    SharedResult<DecodedChunkPtr> shared = it->second;
    co_return co_await shared.wait();
  }
  SharedResult<DecodedChunkPtr> pending;
  inFlight_.emplace(offset, pending);
  DecodedChunkPtr result;
  std::exception_ptr failure;
  try {
    result = co_await doLoadChunk_(std::move(chunk));
  } catch (...) {
    failure = std::current_exception();
  }
  removeInFlight(offset, pending);
  if (failure) {
    pending.fail(failure);
    std::rethrow_exception(failure);
  }
  pending.complete(result);
  co_return result;
}

QCoro::Task<DecodedChunkPtr> McapIndexedReader::doLoadChunk_(ChunkIndex chunk) {
  auto self = keepAlive();
  const std::int64_t offset = chunk.chunkStartOffset;
  Bytes bytes = co_await readBytes_(offset, wrapAdd(offset, chunk.chunkLength));
  DecodedChunkPtr decoded = co_await decode_(std::move(chunk), std::move(bytes));
  admitToCache_(offset, decoded);
  co_return decoded;
}

bool McapIndexedReader::cannotHold_(const ChunkIndex& chunk,
                                    const std::set<std::uint16_t>& channelIds) const {
  if (chunk.chunkStartOffset < kSecondaryOffsetTag) return false;
  return std::none_of(channelIds.begin(), channelIds.end(),
                      [&](std::uint16_t id) { return chunk.messageIndexOffsets.contains(id); });
}

QCoro::Task<void> McapIndexedReader::loadChannelsFromChunks() {
  auto self = keepAlive();
  if (!summary().channels.empty() || summary().chunkIndexes.empty()) co_return;
  std::vector<ChunkIndex> chunks = summary().chunkIndexes;
  std::stable_sort(chunks.begin(), chunks.end(), [](const ChunkIndex& a, const ChunkIndex& b) {
    return a.chunkStartOffset < b.chunkStartOffset;
  });
  // A Channel record precedes the channel's first message, so the first chunk that holds one of
  // its messages is where to look.
  int loaded = 0;
  for (const ChunkIndex& chunk : chunks) {
    if (loaded >= kFirstMessagesMaxChunks) break;
    const auto& known = summary().channels;
    const bool first = loaded == 0;
    const bool namesUnknown = std::any_of(chunk.messageIndexOffsets.begin(), chunk.messageIndexOffsets.end(),
                                          [&](const auto& entry) { return !known.contains(entry.first); });
    if (!first && !namesUnknown) continue;
    co_await loadDecodedChunk_(chunk);
    ++loaded;
  }
}

QCoro::Task<std::vector<Message>> McapIndexedReader::loadChunkChannelMessages(
    ChunkIndex chunk, std::set<std::uint16_t> channelIds) {
  auto self = keepAlive();
  std::vector<Message> result;
  if (cannotHold_(chunk, channelIds)) co_return result;
  DecodedChunkPtr decoded = co_await loadDecodedChunk_(std::move(chunk));
  for (const auto& message : decoded->messages) {
    if (channelIds.count(message.channelId)) result.push_back(message);
  }
  co_return result;
}

QCoro::Task<std::vector<McapFrame>> McapIndexedReader::loadChunkFrames(
    ChunkIndex chunk, std::set<std::uint16_t> channelIds) {
  auto self = keepAlive();
  std::vector<McapFrame> frames;
  if (cannotHold_(chunk, channelIds)) co_return frames;
  DecodedChunkPtr decoded = co_await loadDecodedChunk_(std::move(chunk));

  // Per channel, in the order channels were first met: messages keyed by log time (a later
  // message at the same time replaces the earlier one), hence sorted.
  std::vector<std::uint16_t> channelOrder;
  std::map<std::uint16_t, std::map<std::int64_t, const Message*>> byChannel;
  std::set<std::int64_t> times;
  for (const auto& message : decoded->messages) {
    if (!channelIds.count(message.channelId)) continue;
    auto [it, inserted] = byChannel.try_emplace(message.channelId);
    if (inserted) channelOrder.push_back(message.channelId);
    it->second[message.logTime] = &message;
    times.insert(message.logTime);
  }
  std::map<std::uint16_t, std::map<std::int64_t, const Message*>::const_iterator> cursors;
  for (auto id : channelOrder) cursors.emplace(id, byChannel[id].cbegin());
  std::map<std::uint16_t, Message> current;
  frames.reserve(times.size());
  for (std::int64_t t : times) {
    for (auto id : channelOrder) {
      auto& cursor = cursors[id];
      const auto& list = byChannel[id];
      while (cursor != list.cend() && cursor->first <= t) {
        current[id] = *cursor->second;
        ++cursor;
      }
    }
    frames.push_back(McapFrame{current, t});
  }
  co_return frames;
}

QCoro::Task<std::map<std::uint16_t, std::vector<Message>>>
McapIndexedReader::loadFirstMessagesForChannels(std::set<std::uint16_t> channelIds,
                                                std::set<std::uint16_t> accumulatingChannelIds) {
  auto self = keepAlive();
  std::map<std::uint16_t, std::vector<Message>> result;
  if (channelIds.empty()) co_return result;
  std::set<std::uint16_t> pending;
  for (auto id : channelIds) {
    result[id];
    if (!accumulatingChannelIds.count(id)) pending.insert(id);
  }
  int loaded = 0;
  const std::vector<ChunkIndex> chunks = sortedChunkIndexes();
  for (const ChunkIndex& chunk : chunks) {
    const bool relevant =
        chunk.messageIndexOffsets.empty() ||
        std::any_of(channelIds.begin(), channelIds.end(),
                    [&](std::uint16_t id) { return chunk.messageIndexOffsets.contains(id); });
    if (!relevant) continue;
    DecodedChunkPtr decoded = co_await loadDecodedChunk_(chunk);
    bool hadAccumulating = false;
    for (const auto& message : decoded->messages) {
      if (!channelIds.count(message.channelId)) continue;
      result[message.channelId].push_back(message);
      if (accumulatingChannelIds.count(message.channelId)) hadAccumulating = true;
    }
    for (auto it = pending.begin(); it != pending.end();) {
      it = result[*it].empty() ? std::next(it) : pending.erase(it);
    }
    ++loaded;
    if (pending.empty() &&
        (accumulatingChannelIds.empty() || (loaded >= 2 && !hadAccumulating))) {
      break;
    }
    if (loaded >= kFirstMessagesMaxChunks) break;
  }
  for (auto& [id, list] : result) {
    std::stable_sort(list.begin(), list.end(),
                     [](const Message& a, const Message& b) { return a.logTime < b.logTime; });
  }
  co_return result;
}

}  // namespace mcap_visualizer
