#pragma once
// Random access to one MCAP recording through a byte source. Start-up reads only the head and
// the last 128 KiB; chunks are then loaded on demand, verified, decoded into messages and
// kept in a size-bounded cache. Damaged chunks never fail a load: they give a partial or empty
// result and a ChunkDecodeAnomaly.
//
// Everything runs on the caller's (UI) thread. The reader may be owned by a std::shared_ptr;
// then it stays alive until its running operations end.
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <qcoro/qcorotask.h>

#include "mcap_visualizer/src/mcap/file_provider/file_provider.h"
#include "mcap_visualizer/src/mcap/record_parser.h"
#include "mcap_visualizer/src/mcap/records.h"
#include "mcap_visualizer/src/mcap/shared_result.h"

namespace mcap_visualizer {

// Chunk offsets of a secondary file merged into a reader carry this tag.
inline constexpr std::int64_t kSecondaryOffsetTag = std::int64_t{1} << 48;

struct McapSummary {
  Header header;
  LinkedMap<std::uint16_t, Schema> schemas;
  LinkedMap<std::uint16_t, Channel> channels;
  std::optional<Statistics> statistics;
  std::vector<ChunkIndex> chunkIndexes;

  // From the statistics record; without one, the span of the chunk indexes; none without either.
  std::optional<std::pair<std::int64_t, std::int64_t>> timeRange() const;
};

struct LocatedMcapMessage {
  Message message;
  std::uint64_t logTime = 0;      // exact u64 log time
  std::uint64_t publishTime = 0;  // exact u64 publish time
  std::int64_t chunkOffset = 0;   // chunkStartOffset of the chunk (tagged for a secondary file)
  std::int64_t recordOffset = 0;  // offset of the record within the decompressed records
};

// Payloads are windows into the chunk's decompressed records (or the bytes read, uncompressed).
// Per message only the record offset is kept beside the message: the exact u64 times are the
// message's own bits and the chunk offset is the chunk's.
struct DecodedChunk {
  // The records the payloads are windows of (empty without messages). Declared first so that it
  // outlives `messages`: payloads made by the walk are uncounted windows of it
  // (Bytes::assignUncounted), so the message list is moved or swapped only together with it.
  // Copies of messages are ordinary.
  Bytes records;
  std::vector<Message> messages;
  std::vector<std::int64_t> recordOffsets;  // recordOffsets[i] belongs to messages[i]
  std::int64_t chunkOffset = 0;
  std::int64_t payloadBytes = 0;  // sum of the messages' payload sizes
  // Schema and Channel records the chunk carries, when its content could be trusted.
  std::vector<Schema> schemas;
  std::vector<Channel> channels;

  void add(LocatedMcapMessage message) {
    chunkOffset = message.chunkOffset;
    payloadBytes += static_cast<std::int64_t>(message.message.data.size());
    messages.push_back(std::move(message.message));
    recordOffsets.push_back(message.recordOffset);
  }
  LocatedMcapMessage located(std::size_t i) const {
    const Message& m = messages[i];
    return {m, static_cast<std::uint64_t>(m.logTime), static_cast<std::uint64_t>(m.publishTime), chunkOffset,
            recordOffsets[i]};
  }
};
using DecodedChunkPtr = std::shared_ptr<const DecodedChunk>;

struct ChunkDecodeAnomaly {
  std::int64_t chunkOffset = 0;
  std::int64_t decoded = 0;
  std::optional<std::int64_t> skipped;  // none when the loss cannot be counted
  bool recoveredViaIndex = false;
  bool truncated = false;
  std::string detail;

  std::string toString() const;
  bool operator==(const ChunkDecodeAnomaly&) const = default;
};

struct McapSecondarySource {
  std::function<QCoro::Task<std::shared_ptr<McapFileProvider>>()> open;
  std::set<std::string> topics;
};

// One frame of loadChunkFrames: each channel's latest message at or before `time`.
struct McapFrame {
  std::map<std::uint16_t, Message> messages;
  std::int64_t time = 0;
};

class McapIndexedReader : public std::enable_shared_from_this<McapIndexedReader> {
 public:
  static constexpr std::int64_t kHeadReadBytes = 4096;
  static constexpr std::int64_t kSuffixReadBytes = 131072;
  static constexpr std::int64_t kFooterTailBytes = 37;
  static constexpr std::int64_t kCacheLimitBytes = 268'435'456;
  static constexpr int kFirstMessagesMaxChunks = 24;
  static constexpr std::int64_t kRunMaxGap = 65535;
  // A prefetch run reads at most this many bytes (a single larger chunk still forms its own
  // run), so the bytes in flight stay a few chunks whatever the batch.
  static constexpr std::int64_t kRunMaxBytes = 8'388'608;
  static constexpr std::int64_t kRunIndexExtension = 524'288;

  explicit McapIndexedReader(std::shared_ptr<McapFileProvider> provider,
                             std::optional<McapSecondarySource> secondary = std::nullopt);

  // Reads the head and tail and sets the summary; may be called once.
  QCoro::Task<void> initialize();

  // Fails with StateError before a successful initialize.
  const McapSummary& summary() const;
  bool isInitialized() const { return summary_.has_value(); }
  std::optional<std::int64_t> fileSizeBytes() const { return fileSize_; }
  bool summaryCorrupt() const { return summaryCorrupt_; }
  bool summaryCrcVerified() const { return summaryCrcVerified_; }
  const std::map<std::int64_t, ChunkDecodeAnomaly>& anomalies() const { return anomalies_; }

  // Set by the owner after construction.
  std::function<void(const std::string& detail, std::int64_t chunkOffset)> onDecompressionFailure;
  std::function<void(const ChunkDecodeAnomaly&)> onAnomaly;
  // Called after decoded chunks added schemas or channels that the summary did not list.
  std::function<void()> onSummaryChanged;

  // For files whose summary leaves out Channel records: decodes the first chunk in file order,
  // then the first chunk naming each channel still unknown (at most 24 chunks), so that the
  // channel list is known before anything else is read. Does nothing when channels are known.
  QCoro::Task<void> loadChannelsFromChunks();

  // A copy of the summary's chunk indexes sorted by messageStartTime.
  std::vector<ChunkIndex> sortedChunkIndexes() const;

  // Messages of the chunk on the given channels, in record order.
  QCoro::Task<std::vector<Message>> loadChunkChannelMessages(ChunkIndex chunk,
                                                             std::set<std::uint16_t> channelIds);
  // The chunk's messages on the given channels as frames in ascending log time.
  QCoro::Task<std::vector<McapFrame>> loadChunkFrames(ChunkIndex chunk,
                                                      std::set<std::uint16_t> channelIds);
  // The first messages of each channel, scanning chunks in time order (at most 24 chunks).
  QCoro::Task<std::map<std::uint16_t, std::vector<Message>>> loadFirstMessagesForChannels(
      std::set<std::uint16_t> channelIds, std::set<std::uint16_t> accumulatingChannelIds);

  using OnChunk = std::function<void(std::int64_t chunkOffset, const std::vector<Message>& messages)>;
  // Loads a batch of chunks with merged reads, handing each chunk's messages to onChunk as soon
  // as it is decoded. Completes when every chunk has been delivered or has failed.
  QCoro::Task<void> prefetchChunks(std::vector<ChunkIndex> chunks, OnChunk onChunk);

  // ---- Internals, public so tests can reach each step on its own. ----

  // Decodes the whole Chunk record `chunkBytes`. `containingBuffer`, when given, was read with
  // the chunk and starts at file offset `containingBufferStart`.
  QCoro::Task<DecodedChunkPtr> decode_(ChunkIndex chunk, Bytes chunkBytes,
                                       std::optional<Bytes> containingBuffer = std::nullopt,
                                       std::int64_t containingBufferStart = 0);
  QCoro::Task<DecodedChunkPtr> decodeChunkRecord_(ChunkIndex chunk, Bytes chunkBytes,
                                                  std::optional<Bytes> containingBuffer,
                                                  std::int64_t containingBufferStart);
  struct Attested {
    std::shared_ptr<DecodedChunk> chunk;
    std::int64_t skipped = 0;
  };
  QCoro::Task<std::optional<Attested>> attestedRedecode_(ChunkIndex chunk, Bytes records,
                                                         std::optional<Bytes> containingBuffer,
                                                         std::int64_t containingBufferStart);
  static bool sameMessages_(const DecodedChunk& a, const DecodedChunk& b);
  void reportAnomaly_(ChunkDecodeAnomaly anomaly);
  // Adds the chunk's schemas and channels that the summary lacks; listed ones are kept as they are.
  void learnFromChunk_(const DecodedChunk& chunk);

  QCoro::Task<Bytes> readBytes_(std::int64_t start, std::int64_t end);
  QCoro::Task<Bytes> readBytesWithRetry_(std::int64_t start, std::int64_t end);
  std::optional<std::int64_t> fileEndFor_(std::int64_t offset) const;

  QCoro::Task<DecodedChunkPtr> loadDecodedChunk_(ChunkIndex chunk);
  QCoro::Task<DecodedChunkPtr> doLoadChunk_(ChunkIndex chunk);
  void admitToCache_(std::int64_t offset, DecodedChunkPtr chunk);
  static std::int64_t estimateChunkBytes_(const DecodedChunk& chunk);
  bool cannotHold_(const ChunkIndex& chunk, const std::set<std::uint16_t>& channelIds) const;
  DecodedChunkPtr cachedChunk_(std::int64_t offset) const;
  bool isInFlight_(std::int64_t offset) const { return inFlight_.count(offset) != 0; }
  std::int64_t cacheTotalBytes_() const { return cacheTotal_; }
  std::vector<std::int64_t> cacheOffsetsInAdmissionOrder_() const;

 private:
  struct CacheEntry {
    DecodedChunkPtr chunk;
    std::int64_t size = 0;
    std::list<std::int64_t>::iterator order;
  };

  std::shared_ptr<McapIndexedReader> keepAlive();
  McapSummary parseSummary(const Bytes& bytes, const Header& header);
  static std::string initializedLine(const McapSummary& summary);
  QCoro::Task<McapSummary> withSecondary_(McapSummary primary);
  void removeInFlight(std::int64_t offset, const SharedResult<DecodedChunkPtr>& pending);
  QCoro::Task<void> fetchAndDecodeRun_(std::vector<ChunkIndex> run,
                                       std::map<std::int64_t, SharedResult<DecodedChunkPtr>> completers,
                                       bool includeMessageIndexes, OnChunk onChunk);
  QCoro::Task<void> streamFromInFlight_(std::int64_t offset, SharedResult<DecodedChunkPtr> pending,
                                        OnChunk onChunk);
  static void safeInvokeOnChunk(const OnChunk& onChunk, std::int64_t offset,
                                const std::vector<Message>& messages);

  std::shared_ptr<McapFileProvider> provider_;
  std::optional<McapSecondarySource> secondary_;
  std::shared_ptr<McapFileProvider> secondaryProvider_;
  std::optional<std::int64_t> secondaryFileSize_;
  std::map<std::int64_t, ChunkIndex> secondaryChunkViews_;
  std::map<std::uint16_t, std::uint16_t> secondaryChannelRemap_;
  std::optional<McapSummary> summary_;
  std::optional<std::int64_t> fileSize_;
  bool initializeStarted_ = false;

  std::unordered_map<std::int64_t, CacheEntry> cache_;
  std::list<std::int64_t> cacheOrder_;
  std::int64_t cacheTotal_ = 0;
  std::map<std::int64_t, SharedResult<DecodedChunkPtr>> inFlight_;

  std::map<std::int64_t, ChunkDecodeAnomaly> anomalies_;
  bool summaryCorrupt_ = false;
  bool summaryCrcVerified_ = false;
};

}  // namespace mcap_visualizer
