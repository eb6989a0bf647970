#include "mcap_visualizer/src/mcap/byte_reader.h"

#include "mcap_visualizer/src/utils/utf8_scalar.h"

namespace mcap_visualizer {

void ByteReader::check(std::uint64_t size) const {
  const std::uint64_t length = view_.size();
  if (offset_ > length || size > length - offset_) {
    throw RangeError("Read beyond bounds: offset=" + std::to_string(offset_) +
                     ", size=" + std::to_string(size) + ", length=" + std::to_string(length));
  }
}

std::uint64_t ByteReader::readLe(unsigned width) {
  check(width);
  const std::uint64_t v = loadLittleEndian(view_.data() + offset_, width);
  offset_ += width;
  return v;
}

std::uint8_t ByteReader::readUint8() { return static_cast<std::uint8_t>(readLe(1)); }
std::uint16_t ByteReader::readUint16() { return static_cast<std::uint16_t>(readLe(2)); }
std::uint32_t ByteReader::readUint32() { return static_cast<std::uint32_t>(readLe(4)); }
std::int64_t ByteReader::readUint64() { return static_cast<std::int64_t>(readLe(8)); }
std::uint64_t ByteReader::readUint64BigInt() { return readLe(8); }

Bytes ByteReader::readBytes(std::uint64_t n) {
  check(n);
  Bytes result = view_.slice(offset_, offset_ + n);
  offset_ += n;
  return result;
}

Bytes ByteReader::readRemainingBytes() {
  if (offset_ >= view_.size()) return view_.slice(view_.size(), view_.size());
  Bytes result = view_.slice(offset_, view_.size());
  offset_ = view_.size();
  return result;
}

std::string ByteReader::readPrefixedString() {
  const std::uint32_t n = readUint32();
  if (n == 0) return {};
  return decodeUtf8Scalar(readBytes(n).span());
}

Bytes ByteReader::readPrefixedBytes() { return readBytes(readUint32()); }

Bytes ByteReader::readUint64PrefixedBytes() { return readBytes(readUint64BigInt()); }

LinkedMap<std::string, std::string> ByteReader::readPrefixedStringMap() {
  LinkedMap<std::string, std::string> map;
  const std::uint32_t n = readUint32();
  if (n == 0) return map;
  const std::uint64_t end = static_cast<std::uint64_t>(offset_) + n;
  while (offset_ < end) {
    std::string key = readPrefixedString();
    std::string value = readPrefixedString();
    map.set(key, std::move(value));
  }
  return map;
}

LinkedMap<std::uint16_t, std::int64_t> ByteReader::readPrefixedUint16Uint64Map() {
  LinkedMap<std::uint16_t, std::int64_t> map;
  const std::uint32_t n = readUint32();
  const std::uint32_t count = n / 10;
  // Each entry is read with its own bounds check, so a hostile count fails at the end of the
  // bytes instead of allocating up front.
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint16_t key = readUint16();
    const std::int64_t value = readUint64();
    map.set(key, value);
  }
  return map;
}

std::vector<std::pair<std::int64_t, std::int64_t>> ByteReader::readPrefixedTupleArray() {
  std::vector<std::pair<std::int64_t, std::int64_t>> result;
  const std::uint32_t n = readUint32();
  if (n == 0) return result;
  if (n % 16 != 0) {
    throw RangeError("Tuple array length " + std::to_string(n) + " is not a multiple of 16");
  }
  check(n);
  result.reserve(n / 16);
  for (std::uint32_t i = 0; i < n / 16; ++i) {
    const std::int64_t a = readUint64();
    const std::int64_t b = readUint64();
    result.emplace_back(a, b);
  }
  return result;
}

}  // namespace mcap_visualizer
