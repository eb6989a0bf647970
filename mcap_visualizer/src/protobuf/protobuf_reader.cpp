#include "mcap_visualizer/src/protobuf/protobuf_reader.h"

#include <bit>
#include <cstring>
#include <limits>

#include "mcap_visualizer/src/utils/utf8_scalar.h"

namespace mcap_visualizer {

WireType wireTypeFromInt(std::int64_t n) {
  if (n < 0 || n > 5) throw ArgumentError("Unknown wire type: " + std::to_string(n));
  return static_cast<WireType>(n);
}

void ProtobufReader::need(std::uint64_t n) const {
  const std::uint64_t length = view_.size();
  if (pos_ > length || n > length - pos_) {
    throw RangeError("Read beyond bounds: offset=" + std::to_string(pos_) + ", size=" +
                     std::to_string(n) + ", length=" + std::to_string(length));
  }
}

// Moves the position without reading; a position past the end is allowed (later reads fail),
// a negative step is not (it would re-read bytes and could loop forever).
void ProtobufReader::advance(std::int64_t n) {
  if (n < 0) {
    throw RangeError("Read beyond bounds: offset=" + std::to_string(pos_) + ", size=" +
                     std::to_string(n) + ", length=" + std::to_string(view_.size()));
  }
  const auto step = static_cast<std::uint64_t>(n);
  pos_ = step > std::numeric_limits<std::uint64_t>::max() / 2 - pos_
             ? std::numeric_limits<std::uint64_t>::max() / 2
             : pos_ + step;
}

std::int64_t ProtobufReader::readPlainVarint() {
  std::uint64_t value = 0;
  unsigned shift = 0;
  while (true) {
    need(1);
    const std::uint8_t b = view_[pos_++];
    if (shift < 64) value |= static_cast<std::uint64_t>(b & 0x7F) << shift;
    if ((b & 0x80) == 0) break;
    shift += 7;
  }
  return static_cast<std::int64_t>(value);
}

std::int64_t ProtobufReader::readVarint32() { return readPlainVarint(); }
std::int64_t ProtobufReader::readVarint64() { return readPlainVarint(); }

ProtobufReader::Words ProtobufReader::readVarintWords() {
  std::uint64_t value = 0;
  for (int i = 0; i < 10; ++i) {
    if (pos_ >= view_.size()) throw FormatException("Truncated protobuf signed varint");
    const std::uint8_t b = view_[pos_++];
    if (i == 9 && b > 1) throw FormatException("Protobuf signed varint exceeds 64 bits");
    value |= static_cast<std::uint64_t>(b & 0x7F) << (7 * i);
    if ((b & 0x80) == 0) break;
  }
  return {static_cast<std::uint32_t>(value), static_cast<std::uint32_t>(value >> 32)};
}

std::int32_t ProtobufReader::readInt32() {
  return static_cast<std::int32_t>(readVarintWords().low);
}

std::int32_t ProtobufReader::readSignedVarint32() {
  const std::uint32_t w = readVarintWords().low;
  return static_cast<std::int32_t>((w >> 1) ^ (0u - (w & 1u)));
}

std::int64_t ProtobufReader::readSignedVarint64() {
  const Words words = readVarintWords();
  const std::uint64_t v = (static_cast<std::uint64_t>(words.high) << 32) | words.low;
  return static_cast<std::int64_t>((v >> 1) ^ (0ull - (v & 1ull)));
}

std::uint32_t ProtobufReader::readFixed32() {
  need(4);
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | view_[pos_ + i];
  pos_ += 4;
  return v;
}

std::int32_t ProtobufReader::readSfixed32() { return static_cast<std::int32_t>(readFixed32()); }

std::int64_t ProtobufReader::readFixed64() {
  need(8);
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | view_[pos_ + i];
  pos_ += 8;
  return static_cast<std::int64_t>(v);
}

std::int64_t ProtobufReader::readSfixed64() { return readFixed64(); }

double ProtobufReader::readFloat() {
  return static_cast<double>(std::bit_cast<float>(readFixed32()));
}

double ProtobufReader::readDouble() {
  return std::bit_cast<double>(static_cast<std::uint64_t>(readFixed64()));
}

Bytes ProtobufReader::readRawBytes(std::uint64_t n) {
  need(n);
  Bytes result = view_.slice(pos_, pos_ + n);
  pos_ += n;
  return result;
}

Bytes ProtobufReader::readBytes() {
  return readRawBytes(static_cast<std::uint64_t>(readVarint32()));
}

std::string ProtobufReader::readString() { return decodeUtf8Scalar(readBytes().span()); }

Bytes ProtobufReader::readPackedBytes() {
  Words length{};
  try {
    length = readVarintWords();
  } catch (const FormatException&) {
    throw ProtobufPackedFieldException();
  }
  if (length.high != 0 || pos_ > view_.size() || length.low > view_.size() - pos_) {
    throw ProtobufPackedFieldException();
  }
  return readRawBytes(length.low);
}

void ProtobufReader::skipScalar(WireType wireType) {
  switch (wireType) {
    case WireType::varint:
      readVarint64();
      break;
    case WireType::fixed64:
      advance(8);
      break;
    case WireType::lengthDelimited:
      advance(readVarint32());
      break;
    case WireType::fixed32:
      advance(4);
      break;
    case WireType::startGroup:
    case WireType::endGroup:
      break;
  }
}

void ProtobufReader::skipField(WireType wireType) {
  if (wireType != WireType::startGroup) {
    skipScalar(wireType);
    return;
  }
  // Nested groups are tracked with a depth counter rather than recursion, so hostile input
  // of many nested group starts cannot exhaust the stack.
  std::uint64_t depth = 1;
  while (depth > 0) {
    const WireType inner = wireTypeFromInt(readVarint32() & 7);
    if (inner == WireType::startGroup) {
      ++depth;
    } else if (inner == WireType::endGroup) {
      --depth;
    } else {
      skipScalar(inner);
    }
  }
}

}  // namespace mcap_visualizer
