#pragma once
// In-memory MCAP records. The reader only reads recordings; fields a record does not need
// are consumed from the wire and dropped.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "mcap_visualizer/src/utils/bytes.h"
#include "mcap_visualizer/src/utils/format_errors.h"
#include "mcap_visualizer/src/utils/linked_map.h"

namespace mcap_visualizer {

enum class Opcode : std::uint8_t {
  header = 0x01,
  footer = 0x02,
  schema = 0x03,
  channel = 0x04,
  message = 0x05,
  chunk = 0x06,
  messageIndex = 0x07,
  chunkIndex = 0x08,
  attachment = 0x09,
  attachmentIndex = 0x0A,
  statistics = 0x0B,
  metadata = 0x0C,
  metadataIndex = 0x0D,
  summaryOffset = 0x0E,
  dataEnd = 0x0F,
};

// The member with this value, or none.
std::optional<Opcode> opcodeFromValue(std::uint8_t value);

// Malformed MCAP content; what() is "McapParseException: " + message.
class McapParseException : public FormatException {
 public:
  explicit McapParseException(const std::string& message)
      : FormatException("McapParseException: " + message), message_(message) {}
  const std::string& message() const { return message_; }

 private:
  std::string message_;
};

struct Header {
  bool operator==(const Header&) const = default;
};

struct Footer {
  std::int64_t summaryStart = 0;  // 0 = no summary section
  std::uint32_t summaryCrc = 0;   // 0 = not computed
};

struct Schema {
  std::uint16_t id = 0;
  std::string name;
  std::string encoding;
  Bytes data;
  std::string toString() const;
};

struct Channel {
  std::uint16_t id = 0;
  std::uint16_t schemaId = 0;  // 0 = no schema
  std::string topic;
  std::string messageEncoding;
  LinkedMap<std::string, std::string> metadata;
  std::string toString() const;
};

struct Message {
  std::uint16_t channelId = 0;
  std::uint32_t sequence = 0;
  std::int64_t logTime = 0;
  std::int64_t publishTime = 0;
  Bytes data;
};

struct Chunk {
  std::int64_t uncompressedSize = 0;
  std::uint32_t uncompressedCrc = 0;  // 0 = not computed
  std::string compression;            // "" = stored uncompressed
  Bytes records;
};

struct MessageIndex {
  std::uint16_t channelId = 0;
  // (log time, offset within the uncompressed chunk records), as signed 64-bit values.
  std::vector<std::pair<std::int64_t, std::int64_t>> records;
  // The same entries' exact log times.
  std::vector<std::uint64_t> logTimes;
};

struct ChunkIndex {
  std::int64_t messageStartTime = 0;
  std::int64_t messageEndTime = 0;
  std::int64_t chunkStartOffset = 0;  // file offset of the Chunk record's opcode byte
  std::int64_t chunkLength = 0;       // whole Chunk record, framing included
  LinkedMap<std::uint16_t, std::int64_t> messageIndexOffsets;
  std::int64_t messageIndexLength = 0;
  std::string compression;
  std::int64_t compressedSize = 0;
  std::int64_t uncompressedSize = 0;
};

struct Statistics {
  std::int64_t messageCount = 0;
  std::int64_t messageStartTime = 0;
  std::int64_t messageEndTime = 0;
  LinkedMap<std::uint16_t, std::int64_t> channelMessageCounts;
};

struct SummaryOffset {
  std::int64_t groupStart = 0;
};

struct DataEnd {};

// Attachments, metadata, their indexes and unknown opcodes: the body as received.
struct UnknownRecord {
  Bytes data;
};

using Record = std::variant<Header, Footer, Schema, Channel, Message, Chunk, MessageIndex,
                            ChunkIndex, Statistics, SummaryOffset, DataEnd, UnknownRecord>;

// Offsets and lengths in records are outside input; sums of them wrap instead of overflowing.
inline std::int64_t wrapAdd(std::int64_t a, std::int64_t b) {
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}
inline std::int64_t wrapSub(std::int64_t a, std::int64_t b) {
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b));
}

}  // namespace mcap_visualizer
