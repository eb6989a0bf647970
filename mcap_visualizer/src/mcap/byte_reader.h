#pragma once
// Little-endian cursor over a byte window that checks its bounds on every read.
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "mcap_visualizer/src/utils/bytes.h"
#include "mcap_visualizer/src/utils/linked_map.h"

namespace mcap_visualizer {

// The `width` bytes at p (1 to 8) as a little-endian unsigned number.
inline std::uint64_t loadLittleEndian(const std::uint8_t* p, unsigned width) {
  if constexpr (std::endian::native == std::endian::little) {
    std::uint64_t v = 0;
    std::memcpy(&v, p, width);
    return v;
  } else {
    std::uint64_t v = 0;
    for (unsigned i = width; i-- > 0;) v = (v << 8) | p[i];
    return v;
  }
}

class ByteReader {
 public:
  explicit ByteReader(Bytes view, std::size_t offset = 0) : view_(std::move(view)), offset_(offset) {}

  std::size_t offset() const { return offset_; }
  void setOffset(std::size_t offset) { offset_ = offset; }
  std::size_t length() const { return view_.size(); }
  std::size_t remaining() const { return offset_ >= view_.size() ? 0 : view_.size() - offset_; }
  const Bytes& view() const { return view_; }

  std::uint8_t readUint8();
  std::uint16_t readUint16();
  std::uint32_t readUint32();
  // The u64's bits in a signed integer: values of 2^63 and more read as negative.
  std::int64_t readUint64();
  // The exact unsigned value.
  std::uint64_t readUint64BigInt();
  Bytes readBytes(std::uint64_t n);
  Bytes readRemainingBytes();
  std::string readPrefixedString();
  Bytes readPrefixedBytes();
  Bytes readUint64PrefixedBytes();
  LinkedMap<std::string, std::string> readPrefixedStringMap();
  LinkedMap<std::uint16_t, std::int64_t> readPrefixedUint16Uint64Map();
  std::vector<std::pair<std::int64_t, std::int64_t>> readPrefixedTupleArray();

 private:
  void check(std::uint64_t size) const;
  std::uint64_t readLe(unsigned width);

  Bytes view_;
  std::size_t offset_;
};

}  // namespace mcap_visualizer
