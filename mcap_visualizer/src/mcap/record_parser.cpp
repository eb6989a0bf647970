#include "mcap_visualizer/src/mcap/record_parser.h"

namespace mcap_visualizer {

std::optional<Opcode> opcodeFromValue(std::uint8_t value) {
  if (value >= 0x01 && value <= 0x0F) return static_cast<Opcode>(value);
  return std::nullopt;
}

std::string Schema::toString() const {
  return "Schema(id: " + std::to_string(id) + ", name: " + name + ", encoding: " + encoding + ")";
}

std::string Channel::toString() const {
  return "Channel(id: " + std::to_string(id) + ", topic: " + topic +
         ", messageEncoding: " + messageEncoding + ")";
}

std::optional<RecordFraming> RecordParser::readRecordFraming(ByteReader& reader) const {
  if (reader.remaining() == 0) return std::nullopt;
  const std::uint8_t opcode = reader.readUint8();
  if (opcode == 0) throw McapParseException("Invalid record opcode 0x00");
  const std::uint64_t length = reader.readUint64BigInt();
  Bytes body = reader.readBytes(length);
  return RecordFraming{opcode, std::move(body)};
}

std::optional<ParsedRecord> RecordParser::readRecord(ByteReader& reader) const {
  auto framing = readRecordFraming(reader);
  if (!framing) return std::nullopt;
  return ParsedRecord{framing->opcode, deserializeRecord(framing->opcode, framing->body)};
}

void RecordParser::validateMagic(ByteReader& reader) const {
  for (std::uint8_t expected : kMcapMagic) {
    if (reader.readUint8() != expected) throw McapParseException("Invalid MCAP magic bytes");
  }
}

namespace {

Header parseHeader(ByteReader& r) {
  r.readPrefixedString();  // profile
  r.readPrefixedString();  // library
  return {};
}

Footer parseFooter(ByteReader& r) {
  Footer f;
  f.summaryStart = r.readUint64();
  r.readUint64();  // summary offset start
  f.summaryCrc = r.readUint32();
  return f;
}

Schema parseSchema(ByteReader& r) {
  Schema s;
  s.id = r.readUint16();
  s.name = r.readPrefixedString();
  s.encoding = r.readPrefixedString();
  s.data = r.readPrefixedBytes();
  return s;
}

Channel parseChannel(ByteReader& r) {
  Channel c;
  c.id = r.readUint16();
  c.schemaId = r.readUint16();
  c.topic = r.readPrefixedString();
  c.messageEncoding = r.readPrefixedString();
  c.metadata = r.readPrefixedStringMap();
  return c;
}

Message parseMessageBody(ByteReader& r) {
  Message m;
  m.channelId = r.readUint16();
  m.sequence = r.readUint32();
  m.logTime = r.readUint64();
  m.publishTime = r.readUint64();
  m.data = r.readRemainingBytes();
  return m;
}

Chunk parseChunk(ByteReader& r) {
  Chunk c;
  r.readUint64();  // message start time
  r.readUint64();  // message end time
  c.uncompressedSize = r.readUint64();
  c.uncompressedCrc = r.readUint32();
  c.compression = r.readPrefixedString();
  c.records = r.readUint64PrefixedBytes();
  return c;
}

MessageIndex parseMessageIndex(ByteReader& r, const Bytes& body) {
  MessageIndex m;
  m.channelId = r.readUint16();
  m.records = r.readPrefixedTupleArray();
  if (r.remaining() > 0) {
    throw McapParseException("MessageIndex body not fully consumed: " +
                             std::to_string(r.remaining()) + " trailing bytes");
  }
  ByteReader again(body, 6);
  m.logTimes.reserve(m.records.size());
  for (std::size_t i = 0; i < m.records.size(); ++i) {
    m.logTimes.push_back(again.readUint64BigInt());
    again.readBytes(8);
  }
  return m;
}

ChunkIndex parseChunkIndex(ByteReader& r) {
  ChunkIndex c;
  c.messageStartTime = r.readUint64();
  c.messageEndTime = r.readUint64();
  c.chunkStartOffset = r.readUint64();
  c.chunkLength = r.readUint64();
  c.messageIndexOffsets = r.readPrefixedUint16Uint64Map();
  c.messageIndexLength = r.readUint64();
  c.compression = r.readPrefixedString();
  c.compressedSize = r.readUint64();
  c.uncompressedSize = r.readUint64();
  return c;
}

Statistics parseStatistics(ByteReader& r) {
  Statistics s;
  s.messageCount = r.readUint64();
  r.readUint16();  // schema count
  r.readUint32();  // channel count
  r.readUint32();  // attachment count
  r.readUint32();  // metadata count
  r.readUint32();  // chunk count
  s.messageStartTime = r.readUint64();
  s.messageEndTime = r.readUint64();
  s.channelMessageCounts = r.readPrefixedUint16Uint64Map();
  return s;
}

SummaryOffset parseSummaryOffset(ByteReader& r) {
  SummaryOffset s;
  r.readUint8();  // group opcode
  s.groupStart = r.readUint64();
  r.readUint64();  // group length
  return s;
}

}  // namespace

Message RecordParser::parseMessage(const Bytes& body) const {
  if (body.size() < 22) {
    ByteReader r(body, 0);
    return parseMessageBody(r);  // fails with the bounds error of the first short field
  }
  // The hot path of chunk walks: fixed fields straight from the body.
  const std::uint8_t* p = body.data();
  Message m;
  m.channelId = static_cast<std::uint16_t>(loadLittleEndian(p, 2));
  m.sequence = static_cast<std::uint32_t>(loadLittleEndian(p + 2, 4));
  m.logTime = static_cast<std::int64_t>(loadLittleEndian(p + 6, 8));
  m.publishTime = static_cast<std::int64_t>(loadLittleEndian(p + 14, 8));
  m.data = body.slice(22, body.size());
  return m;
}

Record RecordParser::deserializeRecord(std::uint8_t opcode, const Bytes& body) const {
  ByteReader r(body, 0);
  const auto op = opcodeFromValue(opcode);
  if (!op) return UnknownRecord{body};
  switch (*op) {
    case Opcode::header: return parseHeader(r);
    case Opcode::footer: return parseFooter(r);
    case Opcode::schema: return parseSchema(r);
    case Opcode::channel: return parseChannel(r);
    case Opcode::message: return parseMessageBody(r);
    case Opcode::chunk: return parseChunk(r);
    case Opcode::messageIndex: return parseMessageIndex(r, body);
    case Opcode::chunkIndex: return parseChunkIndex(r);
    case Opcode::statistics: return parseStatistics(r);
    case Opcode::summaryOffset: return parseSummaryOffset(r);
    case Opcode::dataEnd:
      r.readUint32();  // data section CRC
      return DataEnd{};
    case Opcode::attachment:
    case Opcode::attachmentIndex:
    case Opcode::metadata:
    case Opcode::metadataIndex:
      break;
  }
  return UnknownRecord{body};
}

}  // namespace mcap_visualizer
