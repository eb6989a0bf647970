#pragma once
// Splits bytes into MCAP records and decodes record bodies.
#include <array>
#include <cstdint>
#include <optional>

#include "mcap_visualizer/src/mcap/byte_reader.h"
#include "mcap_visualizer/src/mcap/records.h"

namespace mcap_visualizer {

inline constexpr std::array<std::uint8_t, 8> kMcapMagic = {0x89, 0x4D, 0x43, 0x41,
                                                           0x50, 0x30, 0x0D, 0x0A};

struct RecordFraming {
  std::uint8_t opcode = 0;
  Bytes body;
};

struct ParsedRecord {
  std::uint8_t opcode = 0;
  Record record;
};

// Stateless; one constant instance serves every caller.
class RecordParser {
 public:
  // None when no byte remains; else the opcode and the body window.
  std::optional<RecordFraming> readRecordFraming(ByteReader& reader) const;
  std::optional<ParsedRecord> readRecord(ByteReader& reader) const;
  // Consumes 8 bytes; fails with McapParseException "Invalid MCAP magic bytes".
  void validateMagic(ByteReader& reader) const;
  Record deserializeRecord(std::uint8_t opcode, const Bytes& body) const;
  // The body of a Message record (opcode 0x05); the fast path of chunk walks.
  Message parseMessage(const Bytes& body) const;
};

inline constexpr RecordParser kRecordParser{};

}  // namespace mcap_visualizer
