// Chunk decoding with integrity checks, and the attested re-decode from message indexes.
// Corrupt bytes are never decoded as records: with a CRC mismatch, or without a CRC where the
// file offers message indexes, only what the indexes attest is returned.
#include <algorithm>
#include <map>

#include "mcap_visualizer/src/mcap/indexed_reader.h"
#include "mcap_visualizer/src/telemetry/playback_telemetry.h"
#include "mcap_visualizer/src/utils/log.h"
#include "ostrel_binary/chunk_decompression.h"
#include "ostrel_binary/crc32.h"

namespace mcap_visualizer {

namespace {

const DecodedChunkPtr& emptyDecodedChunk() {
  static const DecodedChunkPtr empty = std::make_shared<const DecodedChunk>();
  return empty;
}

std::string str(std::int64_t v) { return std::to_string(v); }

struct Walk {
  std::shared_ptr<DecodedChunk> chunk = std::make_shared<DecodedChunk>();
  bool stopped = false;
  std::size_t stopOffset = 0;
  std::string stopError;
  std::int64_t unexpected = 0;  // E
  std::int64_t unreadable = 0;  // K
  std::string firstFailure;
  // While telemetry is active: time spent on the CRC, and on the walk itself.
  std::int64_t crcMicros = 0;
  std::int64_t parseMicros = 0;
};

// A first guess at the number of message records, from the size of the first message record
// among the leading few that records[0, limit) hold (chunks mostly hold messages of one kind),
// so the result lists are allocated once in the common case without a pass over all records.
// At most 65536: past that the lists grow as needed.
std::size_t guessMessageRecords(const Bytes& records, std::size_t limit) {
  const std::size_t size = records.size();
  std::size_t at = 0;
  for (int i = 0; i < 16 && limit - at >= 9; ++i) {
    const std::uint64_t length = loadLittleEndian(records.data() + at + 1, 8);
    if (length > size - at - 9 || length > limit - at - 9) break;
    if (records[at] == static_cast<std::uint8_t>(Opcode::message)) {
      return std::min<std::size_t>(65536, (size - at) / (9 + static_cast<std::size_t>(length)) + 1);
    }
    at += 9 + static_cast<std::size_t>(length);
  }
  return std::min<std::size_t>(65536, size / 64 + 1);
}

// The chunk CRC is computed slice by slice just ahead of the walk, so that each slice is read
// from memory once for both.
constexpr std::size_t kCrcSliceBytes = 16 * 1024;
constexpr std::size_t kMessageHeadBytes = 9 + 22;  // framing and fields before the payload

// Walks the records as their bytes become final (advance), so that it can follow a decompressor
// block by block while the output is still in cache. With `crc`, the records are also
// checksummed into it, and the framing is trusted as the CRC will vouch for it: a caller whose
// CRC then does not match must discard the walk.
class RecordWalk {
 public:
  RecordWalk(const Bytes& records, ostrel_binary::Crc32* crc, std::int64_t chunkOffset)
      : records_(records),
        crc_(crc),
        base_(records.data()),
        size_(records.size()),
        reader_(records, 0),
        timed_(McapPlaybackTelemetry::active() != nullptr) {
    walk_.chunk->chunkOffset = chunkOffset;
    walk_.chunk->records = records;
  }

  // records[0, end) have their final content.
  void advance(std::size_t end) {
    if (!crc_) {
      timedWalkUpTo(end);
      return;
    }
    while (checked_ < end) {
      const std::int64_t started = timed_ ? telemetryNowUs() : 0;
      const std::size_t next = std::min(end, checked_ + kCrcSliceBytes);
      crc_->update(records_.span().subspan(checked_, next - checked_));
      checked_ = next;
      if (timed_) walk_.crcMicros += telemetryNowUs() - started;
      timedWalkUpTo(next);
    }
  }

  std::int64_t crcMicros() const { return walk_.crcMicros; }
  std::int64_t parseMicros() const { return walk_.parseMicros; }

  // After advance(records.size()).
  Walk finish() {
    walk_.chunk->payloadBytes += payloadBytes_;
    // A first guess far above the count would hold memory for as long as the chunk is cached.
    auto& messages = walk_.chunk->messages;
    if (messages.empty()) walk_.chunk->records = Bytes();  // nothing to keep alive for
    if (messages.capacity() > 2 * messages.size() + 64) {
      messages.shrink_to_fit();
      walk_.chunk->recordOffsets.shrink_to_fit();
    }
    return std::move(walk_);
  }

 private:
  void timedWalkUpTo(std::size_t limit) {
    if (!timed_) {
      walkUpTo(limit);
      return;
    }
    const std::int64_t started = telemetryNowUs();
    walkUpTo(limit);
    walk_.parseMicros += telemetryNowUs() - started;
  }

  // Walks the records that records[0, limit) hold.
  void walkUpTo(std::size_t limit) {
    const bool whole = limit == size_;
    auto& messages = walk_.chunk->messages;
    auto& recordOffsets = walk_.chunk->recordOffsets;
    if (!sized_) {
      sized_ = true;
      const std::size_t guess = guessMessageRecords(records_, limit);
      messages.reserve(guess);
      recordOffsets.reserve(guess);
    }
    while (!done_ && at_ < size_) {
      // Well-formed message records are taken straight from the buffer: one payload window each
      // (the payload may still be on its way), no intermediate record body. Anything else goes
      // through the parser below for its exact error.
      std::size_t at = at_;
      std::int64_t payloadBytes = 0;
      const std::uint8_t* const base = base_;
      const std::size_t size = size_;
      const Bytes& holder = walk_.chunk->records;
      while (at + kMessageHeadBytes <= limit && base[at] == static_cast<std::uint8_t>(Opcode::message)) {
        const std::uint8_t* p = base + at;
        const std::uint64_t length = loadLittleEndian(p + 1, 8);
        if (length < 22 || length > size - at - 9) break;
        const std::size_t dataEnd = at + 9 + static_cast<std::size_t>(length);
        // The list grows into memory that is rarely in cache: ask for it a few messages ahead.
        __builtin_prefetch(messages.data() + messages.size() + 4, 1);
        Message& message = messages.emplace_back();
        message.channelId = static_cast<std::uint16_t>(loadLittleEndian(p + 9, 2));
        message.sequence = static_cast<std::uint32_t>(loadLittleEndian(p + 11, 4));
        message.logTime = static_cast<std::int64_t>(loadLittleEndian(p + 15, 8));
        message.publishTime = static_cast<std::int64_t>(loadLittleEndian(p + 23, 8));
        message.data.assignUncounted(holder, at + kMessageHeadBytes, dataEnd);  // length checked above
        payloadBytes += static_cast<std::int64_t>(length - 22);
        recordOffsets.push_back(static_cast<std::int64_t>(at));
        at = dataEnd;
      }
      at_ = at;
      payloadBytes_ += payloadBytes;
      if (at_ >= size_) return;
      if (!whole) {
        // The parser reads the whole record: wait until it is final.
        if (limit - std::min(limit, at_) < 9) return;
        if (loadLittleEndian(base_ + at_ + 1, 8) > limit - at_ - 9) return;
      }
      parseOne();
    }
  }

  void parseOne() {
    const std::size_t recordOffset = at_;
    reader_.setOffset(at_);
    std::optional<RecordFraming> framing;
    try {
      framing = kRecordParser.readRecordFraming(reader_);
    } catch (const std::exception& error) {
      stop(recordOffset, error.what());
      return;
    }
    if (!framing) {
      done_ = true;
      return;
    }
    try {
      if (framing->opcode == static_cast<std::uint8_t>(Opcode::message)) {
        Message message = kRecordParser.parseMessage(framing->body);
        const auto logTime = static_cast<std::uint64_t>(message.logTime);
        const auto publishTime = static_cast<std::uint64_t>(message.publishTime);
        walk_.chunk->add(LocatedMcapMessage{std::move(message), logTime, publishTime, walk_.chunk->chunkOffset,
                                            static_cast<std::int64_t>(recordOffset)});
      } else {
        Record record = kRecordParser.deserializeRecord(framing->opcode, framing->body);
        if (auto* channel = std::get_if<Channel>(&record)) {
          walk_.chunk->channels.push_back(std::move(*channel));
        } else if (auto* schema = std::get_if<Schema>(&record)) {
          walk_.chunk->schemas.push_back(std::move(*schema));
        } else {
          ++walk_.unexpected;
        }
      }
    } catch (const std::exception& error) {
      if (!crc_) {
        stop(recordOffset, error.what());
        return;
      }
      // The CRC vouches for the framing, so one bad body does not end the walk.
      if (walk_.unreadable++ == 0) {
        walk_.firstFailure = "record at chunk-relative offset " + std::to_string(recordOffset) + ": " + error.what();
      }
    }
    at_ = reader_.offset();
  }

  void stop(std::size_t recordOffset, const char* error) {
    walk_.stopped = true;
    walk_.stopOffset = recordOffset;
    walk_.stopError = error;
    done_ = true;
  }

  const Bytes& records_;
  ostrel_binary::Crc32* const crc_;
  const std::uint8_t* const base_;
  const std::size_t size_;
  bool sized_ = false;  // the result lists are allocated
  Walk walk_;
  ByteReader reader_;
  const bool timed_;
  std::size_t at_ = 0;       // next record
  std::size_t checked_ = 0;  // records[0, checked_) are in the CRC
  std::int64_t payloadBytes_ = 0;
  bool done_ = false;
};

}  // namespace

QCoro::Task<DecodedChunkPtr> McapIndexedReader::decode_(ChunkIndex chunk, Bytes chunkBytes,
                                                        std::optional<Bytes> containingBuffer,
                                                        std::int64_t containingBufferStart) {
  auto self = keepAlive();
  auto view = secondaryChunkViews_.find(chunk.chunkStartOffset);
  if (view == secondaryChunkViews_.end()) {
    DecodedChunkPtr decoded = co_await decodeChunkRecord_(std::move(chunk), std::move(chunkBytes),
                                                          std::move(containingBuffer), containingBufferStart);
    learnFromChunk_(*decoded);
    co_return decoded;
  }
  // A chunk of the secondary file: decode with its own channel ids, keep the taken channels
  // under their merged ids.
  ChunkIndex decodeView = view->second;
  DecodedChunkPtr decoded = co_await decodeChunkRecord_(
      std::move(decodeView), std::move(chunkBytes), std::move(containingBuffer), containingBufferStart);
  auto result = std::make_shared<DecodedChunk>();
  result->chunkOffset = decoded->chunkOffset;
  for (std::size_t i = 0; i < decoded->messages.size(); ++i) {
    auto remapped = secondaryChannelRemap_.find(decoded->messages[i].channelId);
    if (remapped == secondaryChannelRemap_.end()) continue;
    result->messages.push_back(decoded->messages[i]);
    result->messages.back().channelId = remapped->second;
    result->payloadBytes += static_cast<std::int64_t>(decoded->messages[i].data.size());
    result->recordOffsets.push_back(decoded->recordOffsets[i]);
  }
  co_return result;
}

void McapIndexedReader::learnFromChunk_(const DecodedChunk& chunk) {
  if (!summary_ || (chunk.schemas.empty() && chunk.channels.empty())) return;
  bool changed = false;
  for (const Schema& schema : chunk.schemas) {
    if (schema.id == 0 || summary_->schemas.contains(schema.id)) continue;  // id 0 means no schema
    summary_->schemas.set(schema.id, schema);
    changed = true;
  }
  for (const Channel& channel : chunk.channels) {
    if (summary_->channels.contains(channel.id)) continue;
    summary_->channels.set(channel.id, channel);
    changed = true;
  }
  if (!changed) return;
  log("[IndexedReader] Learned from chunks: " + std::to_string(summary_->schemas.size()) + " schemas, " +
      std::to_string(summary_->channels.size()) + " channels");
  if (!onSummaryChanged) return;
  try {
    onSummaryChanged();
  } catch (const std::exception& error) {
    log(std::string("[IndexedReader] onSummaryChanged callback threw: ") + error.what());
  }
}

void McapIndexedReader::reportAnomaly_(ChunkDecodeAnomaly anomaly) {
  const bool known = anomalies_.count(anomaly.chunkOffset) != 0;
  anomalies_[anomaly.chunkOffset] = anomaly;
  if (known) return;
  log("[IndexedReader] " + anomaly.toString());
  if (onAnomaly) onAnomaly(anomaly);
}

QCoro::Task<DecodedChunkPtr> McapIndexedReader::decodeChunkRecord_(
    ChunkIndex chunk, Bytes chunkBytes, std::optional<Bytes> containingBuffer,
    std::int64_t containingBufferStart) {
  auto self = keepAlive();
  const std::int64_t o = chunk.chunkStartOffset;
  auto drop = [&](std::string detail) {
    reportAnomaly_({o, 0, std::nullopt, false, true, std::move(detail)});
  };

  // 1. The bytes must hold a Chunk record.
  Chunk record;
  {
    std::optional<ParsedRecord> parsed;
    std::string failure;
    bool failed = false;
    try {
      ByteReader reader(chunkBytes, 0);
      parsed = kRecordParser.readRecord(reader);
    } catch (const std::exception& error) {
      failed = true;
      failure = error.what();
    }
    if (failed) {
      drop("Chunk record unreadable: " + failure);
      co_return emptyDecodedChunk();
    }
    const Chunk* c = parsed ? std::get_if<Chunk>(&parsed->record) : nullptr;
    if (!c) {
      drop("Expected a Chunk record at offset " + str(o) + ", found " +
           (parsed ? "opcode " + std::to_string(parsed->opcode) : std::string("nothing")));
      co_return emptyDecodedChunk();
    }
    record = *c;
  }

  // 2. Decompression, and 3. the linear walk with the CRC computed alongside when the chunk has
  // one. An LZ4 frame is walked block by block as it is decoded, while each block is in cache.
  const bool hasCrc = record.uncompressedCrc != 0;
  ostrel_binary::Crc32 crc;
  Bytes records;
  std::optional<RecordWalk> walker;
  const auto declaredSize = static_cast<std::uint64_t>(record.uncompressedSize);
  const bool walkWhileDecoding = record.compression == "lz4" && ostrel_binary::lz4::isLz4Frame(record.records.span()) &&
                                 declaredSize <= ostrel_binary::lz4::outputBound(record.records.size());
  if (record.compression.empty()) {
    records = record.records;
  } else {
    const std::int64_t started = telemetryNowUs();
    std::optional<ostrel_binary::Bytes> out;
    std::string failure;
    bool failed = false;
    try {
      if (walkWhileDecoding) {
        std::span<std::uint8_t> writable;
        records = Bytes::uninitialised(static_cast<std::size_t>(declaredSize), writable);
        walker.emplace(records, hasCrc ? &crc : nullptr, o);
        ostrel_binary::lz4::decompressLz4FrameInto(record.records.span(), writable,
                                                   [&](std::size_t end) { walker->advance(end); });
      } else {
        out = ostrel_binary::decompress(record.compression, record.records.span(), declaredSize);
      }
    } catch (const std::exception& error) {
      failed = true;
      failure = error.what();
    }
    if (auto telemetry = McapPlaybackTelemetry::active()) {
      const std::int64_t walked = walker ? walker->crcMicros() + walker->parseMicros() : 0;
      telemetry->collector().addStage(PlaybackStage::decompress, telemetryNowUs() - started - walked);
    }
    if (failed) {
      if (onDecompressionFailure) onDecompressionFailure(record.compression + ": " + failure, o);
      drop("Chunk decompression failed (" + record.compression + "): " + failure + " — chunk dropped");
      co_return emptyDecodedChunk();
    }
    if (!walker && !out) {
      if (onDecompressionFailure) onDecompressionFailure(record.compression + ": returned null", o);
      drop("Chunk decompression returned null (" + record.compression + ") — chunk dropped");
      co_return emptyDecodedChunk();
    }
    if (!walker) records = Bytes::fromVector(std::move(*out));
  }
  if (!walker) {
    walker.emplace(records, hasCrc ? &crc : nullptr, o);
    walker->advance(records.size());
  }
  Walk walk = walker->finish();
  walker.reset();
  const bool crcVerified = hasCrc && crc.value() == record.uncompressedCrc;
  if (auto telemetry = McapPlaybackTelemetry::active()) {
    if (hasCrc) telemetry->collector().addStage(PlaybackStage::crc, walk.crcMicros);
    telemetry->collector().addStage(PlaybackStage::parse, walk.parseMicros);
  }

  // 4. CRC mismatch: only what the message indexes attest; the walk is discarded.
  if (hasCrc && !crcVerified) {
    walk.chunk.reset();  // not vouched for: let go of it before the re-decode
    auto attested = co_await attestedRedecode_(chunk, records, containingBuffer, containingBufferStart);
    if (!attested) {
      drop("Chunk CRC mismatch (corrupt data) and no readable message indexes — chunk dropped "
           "rather than risk decoding corrupt bytes as records");
      co_return emptyDecodedChunk();
    }
    const auto a = static_cast<std::int64_t>(attested->chunk->messages.size());
    reportAnomaly_({o, a, attested->skipped, true, false,
                    "Chunk CRC mismatch (corrupt data); recovered " + str(a) +
                        " messages from message indexes, " + str(attested->skipped) + " unreadable"});
    co_return attested->chunk;
  }

  // 5. The walk's result.
  const auto w = static_cast<std::int64_t>(walk.chunk->messages.size());
  const std::int64_t e = walk.unexpected;
  const std::int64_t k = walk.unreadable;
  const std::string stopText = "chunk-relative offset " + std::to_string(walk.stopOffset);

  // 6. CRC verified.
  if (crcVerified) {
    if (walk.stopped || e > 0 || k > 0) {
      std::vector<std::string> parts;
      if (k > 0) {
        parts.push_back(str(k) + " unreadable record(s) skipped (chunk CRC verified, framing intact; first: " +
                        walk.firstFailure + ")");
      }
      if (e > 0) {
        parts.push_back(str(e) + " unexpected record type(s) in chunk (only Schema/Channel/Message are valid)");
      }
      if (walk.stopped) {
        parts.push_back("walk stopped at " + stopText + " despite intact CRC: " + walk.stopError);
      }
      std::string detail;
      for (std::size_t i = 0; i < parts.size(); ++i) detail += (i ? "; " : "") + parts[i];
      reportAnomaly_({o, w, walk.stopped ? std::nullopt : std::optional<std::int64_t>(k), false,
                      walk.stopped, detail});
    }
    co_return walk.chunk;
  }

  // 7. No CRC and no message indexes: the walk is all there is.
  if (chunk.messageIndexOffsets.empty() && chunk.messageIndexLength < 1) {
    if (walk.stopped) {
      reportAnomaly_({o, w, std::nullopt, false, true,
                      "Corrupt record at " + stopText + " (" + walk.stopError +
                          "); no chunk CRC and no readable message indexes — remainder of chunk "
                          "discarded, decoded prefix unverifiable"});
    } else if (e > 0) {
      reportAnomaly_({o, w, std::nullopt, false, false,
                      str(e) + " unexpected record(s) in chunk (only Schema/Channel/Message are valid); "
                               "no chunk CRC and no readable message indexes to verify against"});
    }
    co_return walk.chunk;
  }

  // 8. No CRC but message indexes advertised: trust what they attest.
  auto attested = co_await attestedRedecode_(chunk, records, containingBuffer, containingBufferStart);
  if (!attested) {
    drop("Chunk advertises message indexes that are unreadable or inconsistent; without a CRC the "
         "decoded content cannot be verified — chunk dropped rather than risk decoding corrupt bytes "
         "as records");
    co_return emptyDecodedChunk();
  }
  const auto a = static_cast<std::int64_t>(attested->chunk->messages.size());
  const std::int64_t u = attested->skipped;
  if (!walk.stopped && e == 0 && u == 0 && sameMessages_(*attested->chunk, *walk.chunk)) {
    // The indexes vouch for the walk's framing, so its Schema and Channel records count too.
    attested->chunk->schemas = std::move(walk.chunk->schemas);
    attested->chunk->channels = std::move(walk.chunk->channels);
    co_return attested->chunk;
  }
  std::optional<std::int64_t> skipped = u;
  std::string detail;
  if (walk.stopped) {
    detail = "Corrupt record at " + stopText + " (" + walk.stopError + "); recovered " + str(a) +
             " messages from message indexes, " + str(u) + " unreadable";
  } else if (e > 0) {
    detail = str(e) + " unexpected record(s) in chunk; recovered " + str(a) +
             " messages from message indexes, " + str(u) + " unreadable";
  } else if (a < w) {
    skipped = std::nullopt;
    detail = "Linear walk found " + str(w) + " messages but the index attests only " + str(a) +
             "; the index may be incomplete and the true loss is unknown — emitting the " + str(a) +
             " verifiable messages";
  } else {
    detail = "Linear walk disagrees with message indexes (walk: " + str(w) + " messages, attested: " +
             str(a) + " + " + str(u) + " unreadable) — trusting the indexes";
  }
  reportAnomaly_({o, a, skipped, true, false, detail});
  co_return attested->chunk;
}

QCoro::Task<std::optional<McapIndexedReader::Attested>> McapIndexedReader::attestedRedecode_(
    ChunkIndex chunk, Bytes records, std::optional<Bytes> containingBuffer,
    std::int64_t containingBufferStart) {
  auto self = keepAlive();
  const auto& m = chunk.messageIndexOffsets;
  const std::int64_t l = chunk.messageIndexLength;
  if (m.empty() || l <= 0) co_return std::nullopt;
  std::int64_t e = m.begin()->second;
  for (const auto& [id, offset] : m) e = std::min(e, offset);
  // The indexes must follow the chunk directly; an offset before the file start holds nothing.
  if (e < 0 || wrapAdd(chunk.chunkStartOffset, chunk.chunkLength) != e) co_return std::nullopt;
  const std::optional<std::int64_t> end = fileEndFor_(e);
  if (end && e >= *end) co_return std::nullopt;

  const auto f = static_cast<std::int64_t>(records.size());
  std::int64_t g = wrapAdd(wrapAdd(e, 64), wrapAdd(64 * static_cast<std::int64_t>(m.size()), 16 * (f / 31 + 1)));
  g = std::min(g, wrapAdd(e, l));
  if (end) g = std::min(g, *end);
  if (e >= g) co_return std::nullopt;

  Bytes indexBytes;
  if (containingBuffer && containingBufferStart <= e &&
      wrapAdd(containingBufferStart, static_cast<std::int64_t>(containingBuffer->size())) >= g) {
    indexBytes = containingBuffer->slice(static_cast<std::size_t>(e - containingBufferStart),
                                         static_cast<std::size_t>(g - containingBufferStart));
  } else {
    indexBytes = co_await readBytesWithRetry_(e, g);
  }

  std::map<std::int64_t, std::pair<std::uint16_t, std::uint64_t>> attested;
  std::set<std::uint16_t> seen;
  std::int64_t unreadable = 0;
  try {
    ByteReader reader(indexBytes, 0);
    while (reader.remaining() > 0) {
      const std::size_t position = reader.offset();
      auto framing = kRecordParser.readRecordFraming(reader);
      if (!framing) break;
      Record record = kRecordParser.deserializeRecord(framing->opcode, framing->body);
      const auto* index = std::get_if<MessageIndex>(&record);
      if (!index) co_return std::nullopt;
      const std::int64_t* expected = m.find(index->channelId);
      if (!expected || *expected != wrapAdd(e, static_cast<std::int64_t>(position))) co_return std::nullopt;
      seen.insert(index->channelId);
      if (index->records.size() != index->logTimes.size()) co_return std::nullopt;
      for (std::size_t j = 0; j < index->records.size(); ++j) {
        const std::int64_t offset = index->records[j].second;
        if (offset < 0 || offset >= f) {
          ++unreadable;
        } else if (attested.count(offset) != 0) {
          co_return std::nullopt;  // two entries claim one record
        } else {
          attested.emplace(offset, std::make_pair(index->channelId, index->logTimes[j]));
        }
      }
    }
  } catch (const std::exception&) {
    co_return std::nullopt;
  }
  if (seen.size() != m.size()) co_return std::nullopt;
  if (attested.empty() && unreadable == 0) co_return std::nullopt;

  auto result = std::make_shared<DecodedChunk>();
  for (auto it = attested.begin(); it != attested.end(); ++it) {
    const std::int64_t o = it->first;
    auto nextIt = std::next(it);
    const std::int64_t next = nextIt == attested.end() ? f : nextIt->first;
    try {
      ByteReader reader(records, static_cast<std::size_t>(o));
      auto framing = kRecordParser.readRecordFraming(reader);
      if (!framing || next < o + static_cast<std::int64_t>(framing->body.size()) + 9 ||
          framing->opcode != static_cast<std::uint8_t>(Opcode::message)) {
        ++unreadable;
        continue;
      }
      Message message = kRecordParser.parseMessage(framing->body);
      const auto logTime = static_cast<std::uint64_t>(message.logTime);
      if (message.channelId != it->second.first || logTime != it->second.second) {
        ++unreadable;
        continue;
      }
      const auto publishTime = static_cast<std::uint64_t>(message.publishTime);
      result->add(LocatedMcapMessage{std::move(message), logTime, publishTime, chunk.chunkStartOffset, o});
    } catch (const std::exception&) {
      ++unreadable;
    }
  }
  co_return Attested{result, unreadable};
}

bool McapIndexedReader::sameMessages_(const DecodedChunk& a, const DecodedChunk& b) {
  if (a.messages.size() != b.messages.size() || a.recordOffsets.size() != b.recordOffsets.size()) return false;
  for (std::size_t i = 0; i < a.messages.size(); ++i) {
    const Message& x = a.messages[i];
    const Message& y = b.messages[i];
    if (x.channelId != y.channelId || x.sequence != y.sequence || x.logTime != y.logTime ||
        x.publishTime != y.publishTime || x.data.size() != y.data.size()) {
      return false;
    }
    if (a.recordOffsets[i] != b.recordOffsets[i]) return false;
  }
  return true;
}

}  // namespace mcap_visualizer
