#include "mcap_ros1/src/ros1_reader.h"

#include "ostrel_binary/errors.h"

namespace mcap_ros1 {

std::uint8_t Ros1Reader::readUint8() {
  if (position_ >= bytes_.size()) {
    throw ostrel_binary::RangeError("ROS1 read of 1 byte at " + std::to_string(position_) +
                                    " is outside a message of " + std::to_string(bytes_.size()) + " bytes");
  }
  return bytes_[position_++];
}

std::uint32_t Ros1Reader::readUint32() {
  if (bytes_.size() - position_ < 4) {
    throw ostrel_binary::RangeError("ROS1 read of 4 bytes at " + std::to_string(position_) +
                                    " is outside a message of " + std::to_string(bytes_.size()) + " bytes");
  }
  const std::uint8_t* p = bytes_.data() + position_;
  position_ += 4;
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

void Ros1Reader::seek(std::int64_t offset) {
  if (offset < 0 || static_cast<std::uint64_t>(offset) > bytes_.size()) {
    throw ostrel_binary::RangeError("Offset " + std::to_string(offset) + " is out of range [0, " +
                                    std::to_string(bytes_.size()) + "]");
  }
  position_ = static_cast<std::size_t>(offset);
}

std::uint32_t CheckedRos1ImageReader::readUint32() {
  if (reader_.remaining() < 4) throw Ros1FormatException("Truncated ROS1 scalar");
  return reader_.readUint32();
}

std::string CheckedRos1ImageReader::readString(std::uint32_t maxLength) {
  const std::uint32_t length = readUint32();
  if (length > maxLength || length > reader_.remaining()) {
    throw Ros1FormatException("ROS1 image string exceeds bounds");
  }
  const std::size_t start = reader_.position();
  std::string text = decodeRos1Utf8(bytes_.subspan(start, length));
  reader_.seek(static_cast<std::int64_t>(start + length));
  return text;
}

Ros1Header CheckedRos1ImageReader::readHeader() {
  readUint32();  // sequence number
  const std::uint32_t seconds = readUint32();
  const std::uint32_t nanoseconds = readUint32();
  if (nanoseconds > 999'999'999u) throw Ros1FormatException("Invalid ROS1 Header nanoseconds");
  Ros1Header header;
  header.frameId = readString(kMaxFrameIdLength);
  header.stampNs = std::uint64_t{seconds} * 1'000'000'000u + nanoseconds;
  return header;
}

std::span<const std::uint8_t> CheckedRos1ImageReader::readTerminalBytes() {
  const std::uint32_t length = readUint32();
  if (length == 0 || length > kMaxTerminalBytes || length != reader_.remaining()) {
    throw Ros1FormatException("Invalid terminal ROS1 image bytes");
  }
  const std::size_t start = reader_.position();
  reader_.seek(static_cast<std::int64_t>(bytes_.size()));
  return bytes_.subspan(start);
}

std::string decodeRos1Utf8(std::span<const std::uint8_t> bytes) {
  const auto fail = [] { return Ros1FormatException("Invalid UTF-8 in ROS1 string"); };
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::uint8_t b = bytes[i];
    if (b < 0x80) {
      ++i;
      continue;
    }
    std::size_t n;
    std::uint32_t cp;
    if ((b & 0xE0) == 0xC0) {
      n = 1;
      cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      n = 2;
      cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      n = 3;
      cp = b & 0x07;
    } else {
      throw fail();
    }
    if (bytes.size() - i <= n) throw fail();
    for (std::size_t k = 1; k <= n; ++k) {
      const std::uint8_t c = bytes[i + k];
      if ((c & 0xC0) != 0x80) throw fail();
      cp = cp << 6 | (c & 0x3F);
    }
    static constexpr std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) throw fail();
    i += n + 1;
  }
  // Valid UTF-8 is its own text; a leading EF BB BF stays as the character U+FEFF.
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace mcap_ros1
