#pragma once
// A tiny MCAP writer for tests and benchmarks: record encoders and a file builder that lays
// out header, chunks with their message indexes, summary and footer the way MCAP writers do.
#include <lz4frame.h>
#include <zstd.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ostrel_binary/crc32.h"

namespace mcap_visualizer::testing {

using Buf = std::vector<std::uint8_t>;

inline void putU8(Buf& b, std::uint8_t v) { b.push_back(v); }
inline void putU16(Buf& b, std::uint16_t v) {
  for (int i = 0; i < 2; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
inline void putU32(Buf& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
inline void putU64(Buf& b, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
inline void putBytes(Buf& b, const Buf& bytes) { b.insert(b.end(), bytes.begin(), bytes.end()); }
inline void putStr(Buf& b, const std::string& s) {
  putU32(b, static_cast<std::uint32_t>(s.size()));
  b.insert(b.end(), s.begin(), s.end());
}
inline void putPrefixed(Buf& b, const Buf& bytes) {
  putU32(b, static_cast<std::uint32_t>(bytes.size()));
  putBytes(b, bytes);
}
inline void putMagic(Buf& b) { putBytes(b, {0x89, 0x4D, 0x43, 0x41, 0x50, 0x30, 0x0D, 0x0A}); }

inline Buf record(std::uint8_t opcode, const Buf& body) {
  Buf b;
  putU8(b, opcode);
  putU64(b, body.size());
  putBytes(b, body);
  return b;
}

inline Buf headerBody(const std::string& profile = "", const std::string& library = "test") {
  Buf b;
  putStr(b, profile);
  putStr(b, library);
  return b;
}
inline Buf schemaBody(std::uint16_t id, const std::string& name, const std::string& encoding,
                      const Buf& data) {
  Buf b;
  putU16(b, id);
  putStr(b, name);
  putStr(b, encoding);
  putPrefixed(b, data);
  return b;
}
inline Buf channelBody(std::uint16_t id, std::uint16_t schemaId, const std::string& topic,
                       const std::string& encoding,
                       const std::vector<std::pair<std::string, std::string>>& metadata = {}) {
  Buf b;
  putU16(b, id);
  putU16(b, schemaId);
  putStr(b, topic);
  putStr(b, encoding);
  Buf m;
  for (const auto& [k, v] : metadata) {
    putStr(m, k);
    putStr(m, v);
  }
  putPrefixed(b, m);
  return b;
}
inline Buf messageBody(std::uint16_t channel, std::uint32_t sequence, std::uint64_t logTime,
                       std::uint64_t publishTime, const Buf& data) {
  Buf b;
  putU16(b, channel);
  putU32(b, sequence);
  putU64(b, logTime);
  putU64(b, publishTime);
  putBytes(b, data);
  return b;
}
inline Buf chunkBody(std::uint64_t start, std::uint64_t end, std::uint64_t uncompressedSize,
                     std::uint32_t crc, const std::string& compression, const Buf& records) {
  Buf b;
  putU64(b, start);
  putU64(b, end);
  putU64(b, uncompressedSize);
  putU32(b, crc);
  putStr(b, compression);
  putU64(b, records.size());
  putBytes(b, records);
  return b;
}
inline Buf messageIndexBody(std::uint16_t channel,
                            const std::vector<std::pair<std::uint64_t, std::uint64_t>>& entries) {
  Buf b;
  putU16(b, channel);
  putU32(b, static_cast<std::uint32_t>(entries.size() * 16));
  for (const auto& [t, o] : entries) {
    putU64(b, t);
    putU64(b, o);
  }
  return b;
}
struct ChunkIndexFields {
  std::uint64_t start = 0, end = 0, chunkStartOffset = 0, chunkLength = 0;
  std::vector<std::pair<std::uint16_t, std::uint64_t>> messageIndexOffsets;
  std::uint64_t messageIndexLength = 0;
  std::string compression;
  std::uint64_t compressedSize = 0, uncompressedSize = 0;
};
inline Buf chunkIndexBody(const ChunkIndexFields& f) {
  Buf b;
  putU64(b, f.start);
  putU64(b, f.end);
  putU64(b, f.chunkStartOffset);
  putU64(b, f.chunkLength);
  putU32(b, static_cast<std::uint32_t>(f.messageIndexOffsets.size() * 10));
  for (const auto& [id, off] : f.messageIndexOffsets) {
    putU16(b, id);
    putU64(b, off);
  }
  putU64(b, f.messageIndexLength);
  putStr(b, f.compression);
  putU64(b, f.compressedSize);
  putU64(b, f.uncompressedSize);
  return b;
}
inline Buf statisticsBody(std::uint64_t messageCount, std::uint64_t start, std::uint64_t end) {
  Buf b;
  putU64(b, messageCount);
  putU16(b, 0);
  putU32(b, 0);
  putU32(b, 0);
  putU32(b, 0);
  putU32(b, 0);
  putU64(b, start);
  putU64(b, end);
  putU32(b, 0);
  return b;
}
inline Buf footerBody(std::uint64_t summaryStart, std::uint64_t summaryOffsetStart, std::uint32_t crc) {
  Buf b;
  putU64(b, summaryStart);
  putU64(b, summaryOffsetStart);
  putU32(b, crc);
  return b;
}

inline Buf compress(const std::string& compression, const Buf& data) {
  if (compression.empty()) return data;
  if (compression == "lz4") {
    Buf out(LZ4F_compressFrameBound(data.size(), nullptr));
    const std::size_t n = LZ4F_compressFrame(out.data(), out.size(), data.data(), data.size(), nullptr);
    if (LZ4F_isError(n)) throw std::runtime_error("lz4 compression failed");
    out.resize(n);
    return out;
  }
  if (compression == "zstd") {
    Buf out(ZSTD_compressBound(data.size()));
    const std::size_t n = ZSTD_compress(out.data(), out.size(), data.data(), data.size(), 1);
    if (ZSTD_isError(n)) throw std::runtime_error("zstd compression failed");
    out.resize(n);
    return out;
  }
  return data;  // an unknown name: stored as is
}

struct TestMessage {
  std::uint16_t channel = 1;
  std::uint32_t sequence = 0;
  std::uint64_t logTime = 0;
  std::uint64_t publishTime = 0;
  Buf data;
};

struct ChunkPlan {
  ChunkPlan(std::vector<TestMessage> list = {}, std::string codec = "")
      : messages(std::move(list)), compression(std::move(codec)) {}
  std::vector<TestMessage> messages;
  std::string compression;
  bool crc = true;
  bool messageIndexes = true;
  Buf leadingRecords;  // raw records before the messages inside the chunk (Schema, Channel)
  Buf extraRecords;  // raw records appended after the messages inside the chunk
  std::set<std::size_t> unindexed;  // positions of messages left out of the message indexes
};

// Where the builder put a chunk.
struct WrittenChunk {
  std::uint64_t chunkStartOffset = 0;
  std::uint64_t chunkLength = 0;
  std::uint64_t recordsFileOffset = 0;  // first byte of the (possibly compressed) records
  std::uint64_t messageIndexStart = 0;
  std::uint64_t messageIndexLength = 0;
  Buf uncompressed;
  std::vector<std::uint64_t> recordOffsets;  // of each message within `uncompressed`
  ChunkIndexFields index;
};

class McapFileBuilder {
 public:
  McapFileBuilder() {
    putMagic(out_);
    putBytes(out_, record(0x01, headerBody()));
  }
  McapFileBuilder& schema(std::uint16_t id, const std::string& name, const std::string& encoding,
                          const Buf& data = {}) {
    schemas_.push_back(record(0x03, schemaBody(id, name, encoding, data)));
    return *this;
  }
  McapFileBuilder& channel(std::uint16_t id, std::uint16_t schemaId, const std::string& topic,
                           const std::string& encoding = "protobuf") {
    channels_.push_back(record(0x04, channelBody(id, schemaId, topic, encoding)));
    return *this;
  }
  // Raw bytes in the data section (before the next chunk).
  McapFileBuilder& raw(const Buf& bytes) {
    putBytes(out_, bytes);
    return *this;
  }

  WrittenChunk& chunk(const ChunkPlan& plan) {
    WrittenChunk w;
    Buf records;
    std::vector<std::uint16_t> channelOrder;
    std::map<std::uint16_t, std::vector<std::pair<std::uint64_t, std::uint64_t>>> entries;
    std::uint64_t start = UINT64_MAX, end = 0;
    putBytes(records, plan.leadingRecords);
    for (std::size_t i = 0; i < plan.messages.size(); ++i) {
      const TestMessage& m = plan.messages[i];
      w.recordOffsets.push_back(records.size());
      if (!entries.count(m.channel)) channelOrder.push_back(m.channel);
      if (!plan.unindexed.count(i)) entries[m.channel].emplace_back(m.logTime, records.size());
      putBytes(records, record(0x05, messageBody(m.channel, m.sequence, m.logTime, m.publishTime, m.data)));
      start = std::min(start, m.logTime);
      end = std::max(end, m.logTime);
    }
    if (plan.messages.empty()) start = 0;
    putBytes(records, plan.extraRecords);
    const Buf compressed = compress(plan.compression, records);
    const std::uint32_t crc = plan.crc ? ostrel_binary::crc32(records) : 0;
    w.chunkStartOffset = out_.size();
    const Buf chunkRecord =
        record(0x06, chunkBody(start, end, records.size(), crc, plan.compression, compressed));
    w.recordsFileOffset = out_.size() + chunkRecord.size() - compressed.size();
    putBytes(out_, chunkRecord);
    w.chunkLength = chunkRecord.size();
    w.messageIndexStart = out_.size();
    ChunkIndexFields& f = w.index;
    if (plan.messageIndexes) {
      for (auto id : channelOrder) {
        f.messageIndexOffsets.emplace_back(id, out_.size());
        putBytes(out_, record(0x07, messageIndexBody(id, entries[id])));
      }
    }
    w.messageIndexLength = out_.size() - w.messageIndexStart;
    f.start = start;
    f.end = end;
    f.chunkStartOffset = w.chunkStartOffset;
    f.chunkLength = w.chunkLength;
    f.messageIndexLength = w.messageIndexLength;
    f.compression = plan.compression;
    f.compressedSize = compressed.size();
    f.uncompressedSize = records.size();
    w.uncompressed = records;
    messageCount_ += plan.messages.size();
    if (!plan.messages.empty()) {
      timeStart_ = std::min(timeStart_, start);
      timeEnd_ = std::max(timeEnd_, end);
    }
    chunks_.push_back(std::move(w));
    return chunks_.back();
  }

  struct Options {
    bool summary = true;
    bool summaryCrc = true;
    bool statistics = true;
    bool summarySchemasAndChannels = true;  // MCAP lets a summary leave them out
    Buf extraSummary;  // raw records appended to the summary section
  };

  Buf build(const Options& options) {
    Buf out = out_;
    putBytes(out, record(0x0F, Buf{0, 0, 0, 0}));
    std::uint64_t summaryStart = 0;
    if (options.summary) {
      summaryStart = out.size();
      if (options.summarySchemasAndChannels) {
        for (const auto& s : schemas_) putBytes(out, s);
        for (const auto& c : channels_) putBytes(out, c);
      }
      if (options.statistics) {
        putBytes(out, record(0x0B, statisticsBody(messageCount_, messageCount_ ? timeStart_ : 0, timeEnd_)));
      }
      for (const auto& c : chunks_) putBytes(out, record(0x08, chunkIndexBody(c.index)));
      putBytes(out, options.extraSummary);
    }
    const std::uint64_t footerStart = out.size();
    putBytes(out, record(0x02, footerBody(summaryStart, 0, 0)));
    if (options.summary && options.summaryCrc) {
      const std::uint32_t crc = ostrel_binary::crc32(
          std::span<const std::uint8_t>(out.data() + summaryStart, footerStart + 25 - summaryStart));
      for (int i = 0; i < 4; ++i) out[footerStart + 25 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
    }
    putMagic(out);
    return out;
  }
  Buf build() { return build(Options{}); }

  std::vector<WrittenChunk>& chunks() { return chunks_; }

 private:
  Buf out_;
  std::vector<Buf> schemas_;
  std::vector<Buf> channels_;
  std::vector<WrittenChunk> chunks_;
  std::uint64_t messageCount_ = 0;
  std::uint64_t timeStart_ = UINT64_MAX;
  std::uint64_t timeEnd_ = 0;
};

}  // namespace mcap_visualizer::testing
