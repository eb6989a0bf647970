#include "mcap_visualizer/src/mcap/indexed_reader.h"

#include <algorithm>

#include "mcap_visualizer/src/utils/log.h"
#include "ostrel_binary/crc32.h"

namespace mcap_visualizer {

std::string ChunkDecodeAnomaly::toString() const {
  return "ChunkDecodeAnomaly(chunk@" + std::to_string(chunkOffset) + ", decoded=" +
         std::to_string(decoded) + ", skipped=" + (skipped ? std::to_string(*skipped) : "unknown") +
         ", recoveredViaIndex=" + (recoveredViaIndex ? "true" : "false") +
         ", truncated=" + (truncated ? "true" : "false") + ": " + detail + ")";
}

std::optional<std::pair<std::int64_t, std::int64_t>> McapSummary::timeRange() const {
  if (statistics) return std::make_pair(statistics->messageStartTime, statistics->messageEndTime);
  if (chunkIndexes.empty()) return std::nullopt;
  std::int64_t start = chunkIndexes.front().messageStartTime;
  std::int64_t end = chunkIndexes.front().messageEndTime;
  for (const auto& c : chunkIndexes) {
    start = std::min(start, c.messageStartTime);
    end = std::max(end, c.messageEndTime);
  }
  return std::make_pair(start, end);
}

McapIndexedReader::McapIndexedReader(std::shared_ptr<McapFileProvider> provider,
                                     std::optional<McapSecondarySource> secondary)
    : provider_(std::move(provider)), secondary_(std::move(secondary)) {}

std::shared_ptr<McapIndexedReader> McapIndexedReader::keepAlive() { return weak_from_this().lock(); }

const McapSummary& McapIndexedReader::summary() const {
  if (!summary_) throw StateError("McapIndexedReader has not been initialized");
  return *summary_;
}

std::vector<ChunkIndex> McapIndexedReader::sortedChunkIndexes() const {
  std::vector<ChunkIndex> sorted = summary().chunkIndexes;
  std::sort(sorted.begin(), sorted.end(), [](const ChunkIndex& a, const ChunkIndex& b) {
    return a.messageStartTime < b.messageStartTime;
  });
  return sorted;
}

QCoro::Task<void> McapIndexedReader::initialize() {
  auto self = keepAlive();
  if (initializeStarted_) throw StateError("McapIndexedReader.initialize may be called only once");
  initializeStarted_ = true;

  // The head read runs alongside the suffix read; its failure matters only once awaited.
  QCoro::Task<Bytes> headRead = provider_->readBytes(0, kHeadReadBytes);
  McapSuffix suffixRead = co_await provider_->readSuffix(kSuffixReadBytes);
  const Bytes suffix = suffixRead.bytes;
  const std::int64_t fileSize = suffixRead.fileSize;
  fileSize_ = fileSize;
  const auto n = static_cast<std::int64_t>(suffix.size());

  if (n < kFooterTailBytes) {
    throw StateError("File too short to contain MCAP footer (" + std::to_string(n) + " bytes)");
  }
  if (!std::equal(kMcapMagic.begin(), kMcapMagic.end(), suffix.end() - 8)) {
    throw StateError("Invalid trailing MCAP magic bytes");
  }
  ByteReader footerReader(suffix, static_cast<std::size_t>(n - kFooterTailBytes));
  auto footerRecord = kRecordParser.readRecord(footerReader);
  const Footer* footer = footerRecord ? std::get_if<Footer>(&footerRecord->record) : nullptr;
  if (!footer) throw StateError("Failed to read MCAP footer");
  const Footer foot = *footer;

  Bytes head = co_await headRead;
  std::int64_t headerEnd = 0;
  if (head.size() >= 17) {
    ByteReader lengthReader(head, 9);
    headerEnd = wrapAdd(lengthReader.readUint64(), 17);
  }
  if (static_cast<std::int64_t>(head.size()) < headerEnd && fileSize >= headerEnd) {
    head = co_await provider_->readBytes(0, headerEnd);
  }
  ByteReader headReader(head, 0);
  kRecordParser.validateMagic(headReader);
  Header header;
  auto first = kRecordParser.readRecord(headReader);
  if (first) {
    if (const Header* h = std::get_if<Header>(&first->record)) header = *h;
  }

  McapSummary summary;
  const std::int64_t s = foot.summaryStart;
  if (s > 0 && s < fileSize) {
    const std::int64_t a = fileSize - n;
    const std::size_t tailStart = static_cast<std::size_t>(n - kFooterTailBytes);
    Bytes summaryBytes;
    if (s < a) {
      Bytes prefix = co_await provider_->readBytes(s, a);
      std::vector<std::uint8_t> joined;
      joined.reserve(prefix.size() + tailStart);
      joined.insert(joined.end(), prefix.begin(), prefix.end());
      joined.insert(joined.end(), suffix.begin(), suffix.begin() + tailStart);
      summaryBytes = Bytes::fromVector(std::move(joined));
    } else {
      summaryBytes = suffix.slice(static_cast<std::size_t>(s - a), tailStart);
    }
    if (foot.summaryCrc != 0) {
      const Bytes footerHead = suffix.slice(tailStart, static_cast<std::size_t>(n - 12));
      const std::uint32_t computed =
          ostrel_binary::crc32OfParts({summaryBytes.span(), footerHead.span()});
      if (computed == foot.summaryCrc) {
        summaryCrcVerified_ = true;
      } else {
        summaryCorrupt_ = true;
        log("[IndexedReader] Summary CRC mismatch (stored " + std::to_string(foot.summaryCrc) +
            ", computed " + std::to_string(computed) +
            ") — the summary is corrupt; chunk indexes may be incomplete.");
      }
    }
    summary = parseSummary(summaryBytes, header);
  } else {
    log("[IndexedReader] No summary section found. File may not be indexed.");
    summary.header = header;
  }

  summary = co_await withSecondary_(std::move(summary));
  summary_ = std::move(summary);

  log(initializedLine(*summary_));
}

std::string McapIndexedReader::initializedLine(const McapSummary& summary) {
  std::string line = "[IndexedReader] Initialized: ";
  line += std::to_string(summary.schemas.size());
  line += " schemas, ";
  line += std::to_string(summary.channels.size());
  line += " channels, ";
  line += std::to_string(summary.chunkIndexes.size());
  line += " chunk indexes, timeRange=";
  if (const auto range = summary.timeRange()) {
    line += '(';
    line += std::to_string(range->first);
    line += ", ";
    line += std::to_string(range->second);
    line += ')';
  } else {
    line += "null";
  }
  return line;
}

McapSummary McapIndexedReader::parseSummary(const Bytes& bytes, const Header& header) {
  McapSummary summary;
  summary.header = header;
  ByteReader reader(bytes, 0);
  try {
    while (true) {
      auto record = kRecordParser.readRecord(reader);
      if (!record) break;
      if (auto* schema = std::get_if<Schema>(&record->record)) {
        summary.schemas.set(schema->id, std::move(*schema));
      } else if (auto* channel = std::get_if<Channel>(&record->record)) {
        summary.channels.set(channel->id, std::move(*channel));
      } else if (auto* stats = std::get_if<Statistics>(&record->record)) {
        summary.statistics = std::move(*stats);
      } else if (auto* index = std::get_if<ChunkIndex>(&record->record)) {
        summary.chunkIndexes.push_back(std::move(*index));
      }
    }
  } catch (const std::exception& error) {
    summaryCorrupt_ = true;
    log("[IndexedReader] Summary parsing stopped at a corrupt record (offset " +
        std::to_string(reader.offset()) + "): " + error.what() + ". Keeping " +
        std::to_string(summary.schemas.size()) + " schemas, " +
        std::to_string(summary.channels.size()) + " channels, " +
        std::to_string(summary.chunkIndexes.size()) + " chunk indexes parsed so far.");
  }
  return summary;
}

QCoro::Task<Bytes> McapIndexedReader::readBytes_(std::int64_t start, std::int64_t end) {
  if (start >= kSecondaryOffsetTag && secondaryProvider_) {
    auto provider = secondaryProvider_;
    co_return co_await provider->readBytes(start - kSecondaryOffsetTag,
                                           wrapSub(end, kSecondaryOffsetTag));
  }
  auto provider = provider_;
  co_return co_await provider->readBytes(start, end);
}

QCoro::Task<Bytes> McapIndexedReader::readBytesWithRetry_(std::int64_t start, std::int64_t end) {
  std::optional<Bytes> first;
  try {
    first = co_await readBytes_(start, end);
  } catch (...) {
  }
  if (first) co_return std::move(*first);
  co_return co_await readBytes_(start, end);
}

std::optional<std::int64_t> McapIndexedReader::fileEndFor_(std::int64_t offset) const {
  if (offset < kSecondaryOffsetTag) return fileSize_;
  if (!secondaryFileSize_) return std::nullopt;
  return wrapAdd(*secondaryFileSize_, kSecondaryOffsetTag);
}

}  // namespace mcap_visualizer
